// The Art. 73 statements of an employer in the store: the headers of both kinds, the
// paragraph 1 rows, the years a statement may be for, and the questions the paragraph 1 rows
// ask of the income codes (TypeIncome) and of their field rules (V73_2019).
//
// Every value is bound as a parameter. A rule cell of V73_2019 holding kAnyMarker ("*") stands
// for a column whose rule is not known: it admits every value, in every query below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"

namespace tarv {

inline constexpr const char* kAnyMarker = "*";

// ---- Years

// The years a new statement may be for: every past year from 2019 to the year before
// `current_year`, and `current_year` itself only for an enterprise terminated within the
// period of art. 162 ЗКПО (`is_term`).
std::vector<std::string> StatementYears(int current_year, bool is_term);
// The same rule for a year read from a file: true when `year` is one of StatementYears.
bool StatementYearAllowed(int year, int current_year, bool is_term);
// The rule year of V73_2019: "2022" for every statement year before 2023, else the year.
std::string RuleYear(const std::string& statement_year);

// ---- Headers and the list

struct Chl73ListEntry {
  int64_t ID = 0;
  std::string YEAR_D;
  bool IS_TERM = false;
  int64_t rows1 = 0;  // CHL73_DETAILS1 rows
  int64_t rows6 = 0;  // CHL73_DETAILS6 rows
  bool paragraph6() const { return rows6 > 0; }
};

// The live statements of `eik` that have rows, ordered by YEAR_D, then ID descending. The
// kind follows the rows, never TYPE_D.
std::vector<Chl73ListEntry> ListStatements(Database& db, const std::string& eik);
// Hides the statement for good (DELETED = -1); its rows stay.
void DeleteStatement(Database& db, int64_t id);
// Adds a header and returns its ID.
int64_t AddStatementHeader(Database& db, const std::string& eik, const std::string& year,
                           bool is_term, bool paragraph6);

// ---- Paragraph 1 rows

// One row of a paragraph 1 statement as the screen holds it: texts, one per list column
// ("Пор.№" .. "ЕИК на преобр.предприятие"). `person` rows have ЧФЛ and type filled.
enum Chl731Column {
  kP1Por = 0, kP1Corr, kP1Foreign, kP1Type, kP1Ident, kP1Birth, kP1First, kP1Middle,
  kP1Family, kP1Country, kP1Code, kP1Gross, kP1Contrib, kP1Tax, kP1Persons, kP1Eik,
  kP1ColumnCount
};
using Chl731Row = std::array<std::string, kP1ColumnCount>;
inline bool HasPerson(const Chl731Row& row) { return !row[kP1Foreign].empty(); }

// The rows of statement `id` in POR order, as the list shows them (amounts "%.2f"; a column
// stored NULL reads "").
std::vector<Chl731Row> LoadChl731Rows(Database& db, int64_t id);

// Writes a paragraph 1 statement in one transaction: the header when `id` < 0 (returned),
// every row (rewritten in place by POR, added when missing), the persons into PEOPLE, and
// drops stored rows past the last one. On a failure nothing is written (DbError).
int64_t SaveChl731(Database& db, int64_t id, const std::string& eik, const std::string& year,
                   bool is_term, const std::vector<Chl731Row>& rows);

// ---- Income codes and their field rules

struct TypeIncomeRow {
  std::string TYPE, NAME;
};
// The codes of the year, ordered by the code as a number.
std::vector<TypeIncomeRow> TypeIncomeOfYear(Database& db, int year);
bool IncomeCodeExists(Database& db, const std::string& code, int year);

// Rule cells of V73_2019 by form column (index 2..15; 10 unused). "" = NULL.
using V73Cells = std::array<std::string, 16>;
// Code rules: the maximum of each column over the rows of the code and rule year.
V73Cells CodeRules(Database& db, const std::string& code, const std::string& rule_year);
// Type rules: the same over the rows whose c2 matches ЧФЛ and, when `type` >= 0, whose c3
// allows that identifier type.
V73Cells TypeRules(Database& db, const std::string& code, const std::string& rule_year,
                   bool foreign, int type);

// What FieldRuleQuery asks about a row: which fields are enabled / filled.
struct V73RowFacts {
  bool foreign_enabled = false, foreign = false;
  int type = -1;
  bool ident = false, birth = false, first = false, middle = false, family = false;
  bool country = false;
  bool correction8 = false, gross = false, contrib = false, tax = false, persons = false;
  bool eik = false;
};
// FieldRuleQuery: the number of rule rows of the code and rule year that admit the row.
int64_t FieldRuleQuery(Database& db, const std::string& code, const std::string& rule_year,
                       const V73RowFacts& facts);

}  // namespace tarv
