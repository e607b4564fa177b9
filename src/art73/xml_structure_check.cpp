/*
 * Checks a parsed statement's element tree against a per-kind table of allowed children and their
 * occurrence limits. XmlStructureCheck first compares the root name, then runs each group of the
 * table in order. For each group, CheckAlongPath follows the group's path down from the root,
 * entering the first or every matching child at each step. At the end of the path, CheckChildren
 * counts that element's children against the group's rules. A Trail of (name, 1-based occurrence)
 * pairs is pushed and popped along the way and turned into text by TrailText only when a violation
 * is found; the first violation ends the whole check.
 */
#include "art73/xml_structure_check.h"

#include <libxml/tree.h>

#include <cstring>

namespace tarv {
namespace {

constexpr PathStepMode kFirst = PathStepMode::kFirst;
constexpr PathStepMode kEach = PathStepMode::kEach;

// Shared by the part1 groups of the dec731 and dec736 tables.
const std::vector<ChildRule> kPart1Children = {{"eik", 1, 1},      {"name", 1, 1},
                                               {"phone", 0, 1},    {"mail", 0, 1},
                                               {"reprname", 0, 1}, {"reprident", 0, 1}};

// The root's children for dec731 and dec736: isterm may be absent, and the other three must appear
// exactly once.
const std::vector<ChildRule> kStatementTop = {
    {"isterm", 0, 1}, {"year", 1, 1}, {"part1", 1, 1}, {"part2", 1, 1}};

// Used for the rows of both part2 and part3 in the dec47e table.
const std::vector<ChildRule> k47eRowChildren = {
    {"correctioncode", 1, 1}, {"identtype", 1, 1}, {"ident", 1, 1},  {"firstname", 1, 1},
    {"secondname", 0, 1},     {"thirdname", 0, 1}, {"profit", 1, 1}, {"yearprofit", 1, 1}};

using Trail = std::vector<std::pair<const char*, int>>;

// "dec736/part2[1]/rowsenum[3]": where a violation stands, made only when one is found.
std::string TrailText(const char* root, const Trail& trail) {
  std::string out = root;
  for (const auto& [name, n] : trail) out += "/" + std::string(name) + "[" + std::to_string(n) + "]";
  return out;
}

// The element children of `element`, counted by name in table order; false with `reason` at
// the first child that is not allowed or the first count outside its limits.
bool CheckChildren(const xmlNode* element, const std::vector<ChildRule>& rules, const char* root,
                   const Trail& trail, std::string& reason) {
  // One counter per rule, in the same order as `rules`.
  int counts[32] = {};
  const size_t n_rules = rules.size() < 32 ? rules.size() : 32;
  for (const xmlNode* c = element->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    // Text nodes, comments and the like are skipped above; only element children are matched
    // against the rules.
    const XmlElement child(c);
    size_t i = 0;
    while (i < n_rules && !child.NameIs(rules[i].name)) ++i;
    if (i == n_rules) {
      reason = TrailText(root, trail) + ": " + child.Name() + " не е допустим";
      return false;
    }
    ++counts[i];
  }
  // Limits are checked only after every child has been counted, so the children may come in any
  // order. The first rule in table order whose count is off is the one reported. For example, two
  // ident children in the third row of a dec736 give "dec736/part2[1]/rowsenum[3]: ident 2
  // (1..1)", and a required child that is missing gives a count of 0.
  for (size_t i = 0; i < n_rules; ++i) {
    if (counts[i] < rules[i].min_occurs || counts[i] > rules[i].max_occurs) {
      reason = TrailText(root, trail) + ": " + rules[i].name + " " + std::to_string(counts[i]) +
               " (" + std::to_string(rules[i].min_occurs) + ".." +
               std::to_string(rules[i].max_occurs) + ")";
      return false;
    }
  }
  return true;
}

// Walks the path from `element` one step at a time, checking every element it reaches.
bool CheckAlongPath(const xmlNode* element, const std::vector<PathStep>& path, size_t step,
                    const std::vector<ChildRule>& rules, const char* root, Trail& trail,
                    std::string& reason) {
  // Base case: the whole path has been followed, so `element` is one of the elements the group
  // describes.
  if (step == path.size()) return CheckChildren(element, rules, root, trail, reason);
  const PathStep& s = path[step];
  // The 1-based occurrence of s.name among the element children, so the trail can point at one
  // repeated row.
  int n = 0;
  for (const xmlNode* c = element->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE || !XmlElement(c).NameIs(s.name)) continue;
    // The step is pushed before descending and popped right after, so a passing walk leaves the
    // trail as the caller gave it; on failure `reason` has already been built from the full trail.
    trail.emplace_back(s.name, ++n);
    const bool ok = CheckAlongPath(c, path, step + 1, rules, root, trail, reason);
    trail.pop_back();
    if (!ok) return false;
    // kFirst stops after the first match. If there is no match the loop ends with true, and
    // presence is left to the parent group's min_occurs.
    if (s.mode == kFirst) break;
  }
  return true;
}

}  // namespace

// Built once on the first call as a function-local static and returned by reference.
const StructureTable& Dec731Structure() {
  static const StructureTable table{
      "dec731",
      {
          {{}, kStatementTop},
          {{{"part1", kFirst}}, kPart1Children},
          {{{"part2", kFirst}}, {{"rowsenum", 1, 50000}}},
          {{{"part2", kFirst}, {"rowsenum", kEach}},
           {{"correctioncode", 1, 1},
            {"foreign", 0, 1},
            {"identtype", 0, 1},
            {"ident", 0, 1},
            {"birthdate", 0, 1},
            {"firstname", 0, 1},
            {"secondname", 0, 1},
            {"thirdname", 0, 1},
            {"countrycode", 0, 1},
            {"incomecode", 1, 1},
            {"income", 1, 1},
            {"healthins", 0, 1},
            {"tax", 0, 1},
            {"persons", 0, 1},
            {"eiktransfrom", 0, 1}}},
      }};
  return table;
}

const StructureTable& Dec736Structure() {
  static const StructureTable table{
      "dec736",
      {
          {{}, kStatementTop},
          {{{"part1", kFirst}}, kPart1Children},
          {{{"part2", kFirst}}, {{"rowsenum", 1, 50000}}},
          {{{"part2", kFirst}, {"rowsenum", kEach}},
           {{"correctioncode", 1, 1},
            {"firstname", 1, 1},
            {"secondname", 0, 1},
            {"thirdname", 1, 1},
            {"identtype", 1, 1},
            {"ident", 1, 1},
            {"ismainemployer", 0, 1},
            {"incomedata", 0, 1}}},
          {{{"part2", kFirst}, {"rowsenum", kEach}, {"incomedata", kFirst}},
           {{"incomerows", 1, 1},
            {"taxbase251", 0, 1},
            {"taxbase253", 0, 1},
            {"taxbase49", 0, 1},
            {"sumtaxdeducted", 1, 1}}},
          {{{"part2", kFirst}, {"rowsenum", kEach}, {"incomedata", kFirst}, {"incomerows", kFirst}},
           {{"rowsenum", 1, 5000}}},
          {{{"part2", kFirst},
            {"rowsenum", kEach},
            {"incomedata", kFirst},
            {"incomerows", kFirst},
            {"rowsenum", kEach}},
           {{"incomecode", 1, 1},
            {"employereik", 1, 1},
            {"employername", 1, 1},
            {"income", 1, 1},
            {"healthinsbg", 0, 1},
            {"healthinsforeign", 0, 1},
            {"advancetax", 0, 1},
            {"refundamount", 0, 1},
            {"deductedtax", 0, 1},
            {"taxreductiondisabled", 0, 1},
            {"taxreductionins", 0, 1},
            {"taxreductionhealthins", 0, 1},
            {"eiktransfrom", 0, 1}}},
          {{{"part2", kFirst}, {"rowsenum", kEach}, {"incomedata", kFirst}, {"taxbase49", kFirst}},
           {{"taxbase", 0, 1},
            {"taxreductiondisabled", 0, 1},
            {"taxreductionins", 0, 1},
            {"taxreductionhealthins", 0, 1},
            {"taxreductionretire", 0, 1},
            {"taxreductiondonation01", 0, 1},
            {"taxreductiondonation02", 0, 1},
            {"taxreductiondonation03", 0, 1},
            {"taxreductionchildren", 0, 1},
            {"taxreductionchildrendisab", 0, 1},
            {"taxbase491", 0, 1},
            {"tax", 0, 1},
            {"diff18", 0, 1},
            {"sum19deducted", 0, 1},
            {"sum19refund", 0, 1}}},
      }};
  return table;
}

const StructureTable& Dec47eStructure() {
  static const StructureTable table{
      "dec47e",
      {
          {{}, {{"year", 1, 1}, {"part1", 1, 1}, {"part2", 0, 1}, {"part3", 0, 1}}},
          {{{"part1", kEach}}, {{"eik", 1, 1}, {"name", 1, 1}}},
          {{{"part2", kFirst}}, {{"rowsenum", 1, 50000}}},
          {{{"part2", kFirst}, {"rowsenum", kEach}}, k47eRowChildren},
          {{{"part3", kFirst}}, {{"rowsenum", 1, 50000}}},
          {{{"part3", kFirst}, {"rowsenum", kEach}}, k47eRowChildren},
      }};
  return table;
}

const StructureTable& StructureTableOf(StatementKind kind) {
  switch (kind) {
    case StatementKind::k731: return Dec731Structure();
    case StatementKind::k736: return Dec736Structure();
    case StatementKind::k47e: return Dec47eStructure();
  }
  // A value outside the three enumerators falls through the switch and gets the dec731 table.
  return Dec731Structure();
}

StructureVerdict XmlStructureCheck(const XmlDocument& doc, const StructureTable& table) {
  StructureVerdict verdict;
  const XmlElement root = doc.Root();
  // Group paths start below the root, so the root's own name is checked first.
  if (!root || !root.NameIs(table.root)) {
    verdict.reason = "корен " + root.Name() + " вместо " + table.root;
    return verdict;
  }
  // One trail is reused for all groups; each group that passes leaves it empty again.
  Trail trail;
  // Groups run in table order, so a fault found by an earlier group hides any fault in a later
  // one.
  for (const StructureGroup& group : table.groups) {
    if (!CheckAlongPath(root.node(), group.path, 0, group.children, table.root, trail,
                        verdict.reason)) {
      return verdict;
    }
  }
  // Reached only when every group passed; pass otherwise keeps its default of false.
  verdict.pass = true;
  return verdict;
}

}  // namespace tarv
