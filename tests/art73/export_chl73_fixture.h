// Art. 73 statements for the export tests: the employer, one paragraph 1 statement of three
// rows and one paragraph 6 statement of four persons, written straight into the tables, and
// the hand-written files of tests/data/art73 they must give.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/database.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kChl73ExportEik = "121212121";
// The employer's name: both characters that XML must escape.
inline constexpr const char* kChl73EmployerName = "Търговия & Услуги <Запад> ООД";

struct Chl73ExportData {
  int64_t paragraph1 = 0;        // CHL73 ID of the paragraph 1 statement (2024)
  int64_t paragraph6 = 0;        // CHL73 ID of the paragraph 6 statement (2022)
  std::vector<int64_t> persons;  // its CHL73_DETAILS6 IDs in order
};

inline Chl73ExportData AddChl73ExportData(Database& db) {
  Chl73ExportData out;
  db.Execute(
      "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, REPRESANT_NAME, REPRESANT_EGN, "
      "LAST) VALUES (?, ?, 'office@example.bg', '02 9876543', '', 'Иван Петров', NULL, -1)",
      {kChl73ExportEik, kChl73EmployerName});
  db.Execute("INSERT INTO CHL73 (EIK, YEAR_D, IS_TERM, TYPE_D) VALUES (?, '2024', 0, 0)",
             {kChl73ExportEik});
  out.paragraph1 = db.LastInsertRowId();
  db.Execute("INSERT INTO CHL73 (EIK, YEAR_D, IS_TERM, TYPE_D) VALUES (?, '2022', 0, -1)",
             {kChl73ExportEik});
  out.paragraph6 = db.LastInsertRowId();

  // Paragraph 1: a person, a row without a person, a foreign person without an identifier.
  const char* row1 =
      "INSERT INTO CHL73_DETAILS1 (ID_P, POR, C01, C02, C03, C04, C05, C06, C07, C08, C09, C10, "
      "C11, C12, C13, C14, C15) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const Variant null;
  db.Execute(row1, {out.paragraph1, 1, 0, 0, 0, "7501010010", "1975-01-01", "Петър", " ", "Иванов",
                    "BG", "901", 1234.5, 100.0, 113.45, null, null});
  db.Execute(row1, {out.paragraph1, 2, 1, null, null, null, null, null, null, null, null, "8141",
                    500.0, null, 50.0, 3, "123456789"});
  db.Execute(row1, {out.paragraph1, 3, 0, -1, 3, null, "1980-12-31", "Anna & <Co.>", null, "Muller",
                    "DE", "901", 0.0, 0.0, 0.0, null, ""});

  // Paragraph 6 persons: C01, C02, C03..C06, C07, C81, C82, C83, C08..C22.
  const char* person =
      "INSERT INTO CHL73_DETAILS6 (ID_P, C01, C02, C03, C04, C05, C06, C07, C81, C82, C83, C08, "
      "C09, C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20, C21, C22) VALUES (?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const char* income =
      "INSERT INTO CHL736_EMPL (ID_D, C01, C021, C022, C03, C04, C05, C07, C07A, C07B, C08, C09, "
      "C10, C23) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  auto add_person = [&](Params p) {
    p.insert(p.begin(), out.paragraph6);
    db.Execute(person, p);
    out.persons.push_back(db.LastInsertRowId());
  };
  // Main employer, difference 0: both sums of column 19.
  add_person({0,       -1,   "Мария", "Петрова", "Георгиева", "8001011234", -1,
              24000.0, null, 24000.0, 0.0,       120.5,       null,         null,
              0.0,     null, null,    100.0,     0.0,         23779.5,      2377.95,
              0.0,     0.0,  0.0,     2160.0});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 20000.0, 2000.0,
                      0.0, 1800.0, 50.0, 1750.0, 0.0, null, 0.0, null});
  db.Execute(income, {out.persons.back(), "103", "131313131", "Друг работодател ЕООД", 4000.0,
                      400.0, 10.5, 360.0, null, null, 5.0, 6.0, 7.0, "141414141"});
  // Not the main employer: the totals of the main employer stay out of the file.
  add_person({1,    0,    "John", null, "Smith", "1000000001", 0,    null, null,
              50.0, null, null,   null, null,    null,         null, null, 30.0,
              0.0,  null, null,   -5.0, null,    null,         90.0});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 900.75, 0.0, null,
                      90.0, 0.0, 90.0, null, 0.0, null, ""});
  // Correction code 8: the person alone, nothing of its income or totals.
  add_person({8,     -1,  "Стефан", "Колев", "Ненов", "7002029999", -1,  100.0, 100.0,
              100.0, 1.0, 1.0,      1.0,     1.0,     1.0,          1.0, 1.0,   1.0,
              1.0,   1.0, 1.0,      1.0,     1.0,     1.0,          1.0});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 500.0, 1.0, 1.0,
                      1.0, 1.0, 1.0, 1.0, 1.0, 1.0, "151515151"});
  // Main employer, difference 120.00: only the sum withheld.
  add_person({0,       -1,      "Анна", "",    "Димова", "9001015555", -1,    null, 1000.0,
              12000.0, 50.0,    null,   0.0,   10.0,     1.0,          2.0,   3.0,  0.0,
              40.0,    11894.0, 1189.4, 120.0, 120.0,    5.0,          1309.4});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 12000.0, null,
                      null, null, 1.0, 2.0, null, null, null, null});
  return out;
}

inline std::string ExpectedChl73File(const std::string& name) {
  return ReadFileBytes(TestDataDir() + "/art73/" + name);
}

// ---- The element structure of the statements, walked over a parsed document

struct ChildLimit {
  const char* name;
  int min, max;
};
// The allowed element children of the element at `path` (names from the root, joined by "/").
using XmlStructure = std::map<std::string, std::vector<ChildLimit>>;

inline const XmlStructure& Dec731Structure() {
  static const XmlStructure s = {
      {"dec731", {{"isterm", 0, 1}, {"year", 1, 1}, {"part1", 1, 1}, {"part2", 1, 1}}},
      {"dec731/part1",
       {{"eik", 1, 1},
        {"name", 1, 1},
        {"phone", 0, 1},
        {"mail", 0, 1},
        {"reprname", 0, 1},
        {"reprident", 0, 1}}},
      {"dec731/part2", {{"rowsenum", 1, 50000}}},
      {"dec731/part2/rowsenum",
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
  };
  return s;
}

inline const XmlStructure& Dec736Structure() {
  static const XmlStructure s = {
      {"dec736", {{"isterm", 0, 1}, {"year", 1, 1}, {"part1", 1, 1}, {"part2", 1, 1}}},
      {"dec736/part1",
       {{"eik", 1, 1},
        {"name", 1, 1},
        {"phone", 0, 1},
        {"mail", 0, 1},
        {"reprname", 0, 1},
        {"reprident", 0, 1}}},
      {"dec736/part2", {{"rowsenum", 1, 50000}}},
      {"dec736/part2/rowsenum",
       {{"correctioncode", 1, 1},
        {"firstname", 1, 1},
        {"secondname", 0, 1},
        {"thirdname", 1, 1},
        {"identtype", 1, 1},
        {"ident", 1, 1},
        {"ismainemployer", 0, 1},
        {"incomedata", 0, 1}}},
      {"dec736/part2/rowsenum/incomedata",
       {{"incomerows", 1, 1},
        {"taxbase251", 0, 1},
        {"taxbase253", 0, 1},
        {"taxbase49", 0, 1},
        {"sumtaxdeducted", 1, 1}}},
      {"dec736/part2/rowsenum/incomedata/incomerows", {{"rowsenum", 1, 5000}}},
      {"dec736/part2/rowsenum/incomedata/incomerows/rowsenum",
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
      {"dec736/part2/rowsenum/incomedata/taxbase49",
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
  };
  return s;
}

// Checks every element of the tree (every person, not only the first): element children only
// as the structure allows, within their limits; an element without an entry has no element
// children. Returns the first violation, "" when there is none.
inline std::string StructureViolation(xmlNodePtr node, const std::string& path,
                                      const XmlStructure& structure) {
  std::map<std::string, int> counts;
  std::vector<std::pair<xmlNodePtr, std::string>> children;
  for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(c->name);
    ++counts[name];
    children.emplace_back(c, path + "/" + name);
  }
  const auto rule = structure.find(path);
  if (rule == structure.end()) {
    return children.empty() ? "" : path + " has child " + children.front().second;
  }
  for (const auto& [name, count] : counts) {
    bool allowed = false;
    for (const ChildLimit& limit : rule->second) allowed = allowed || name == limit.name;
    if (!allowed) return path + " may not have " + name;
  }
  for (const ChildLimit& limit : rule->second) {
    const int n = counts.count(limit.name) ? counts.at(limit.name) : 0;
    if (n < limit.min || n > limit.max) {
      return path + " has " + std::to_string(n) + " " + limit.name;
    }
  }
  for (const auto& [child, child_path] : children) {
    const std::string v = StructureViolation(child, child_path, structure);
    if (!v.empty()) return v;
  }
  return "";
}

// Parses `bytes` as libxml2 does for the checker (no network, no entity substitution) and
// checks the root name and the structure; "" when the file passes.
inline std::string CheckStatementFile(const std::string& bytes, const std::string& root,
                                      const XmlStructure& structure) {
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return "not well-formed";
  xmlNodePtr top = xmlDocGetRootElement(doc);
  std::string result;
  if (top == nullptr || root != reinterpret_cast<const char*>(top->name)) {
    result = "root is not " + root;
  } else {
    result = StructureViolation(top, root, structure);
  }
  xmlFreeDoc(doc);
  return result;
}

}  // namespace tarv::test
