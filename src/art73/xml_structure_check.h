// The table-driven structure check of a statement's element tree (dec731, dec736, dec47e):
// which element children each element may have, and how often.
//
// A table is a list of groups. Group 0 names the root. Every later group names the path to the
// elements whose children it checks and the children allowed there with their minOccurs and
// maxOccurs. A path step either takes the first child of its name (a missing one means the
// group has nothing to check there) or every child of its name, so that a group below a
// repeated element (a row, a person, an income row of a person) is checked for every
// occurrence, never for the first one alone.
#pragma once

#include <string>
#include <vector>

#include "art73/statement_xml_file.h"

namespace tarv {

enum class PathStepMode { kFirst, kEach };

struct PathStep {
  const char* name;
  PathStepMode mode;
};

struct ChildRule {
  const char* name;
  int min_occurs;
  int max_occurs;
};

struct StructureGroup {
  std::vector<PathStep> path;  // from inside the root; empty = the root itself
  std::vector<ChildRule> children;
};

struct StructureTable {
  const char* root;
  std::vector<StructureGroup> groups;  // groups 1 .. n (group 0 is `root`)
};

const StructureTable& Dec731Structure();
const StructureTable& Dec736Structure();
const StructureTable& Dec47eStructure();
const StructureTable& StructureTableOf(StatementKind kind);

struct StructureVerdict {
  bool pass = false;
  // The first violation, for diagnostics: "part2/rowsenum[3]: ident 2 > 1" and the like.
  std::string reason;
};

// Pass, or the first violation: a root of another name, an element child not allowed where it
// stands, or a count outside minOccurs..maxOccurs.
StructureVerdict XmlStructureCheck(const XmlDocument& doc, const StructureTable& table);

}  // namespace tarv
