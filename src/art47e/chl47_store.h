// The Art. 47e statements of an organiser of games of chance in the store: the headers (CHL47),
// their rows of Part II and Part III (CHL47_DETAILS), the persons' names (PEOPLE), the year a
// statement may be for and the threshold its amounts are judged against.
//
// Every value is bound as a parameter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/database.h"

namespace tarv {

// ---- Year and threshold

// The year a new statement is for: last year (the statement is filed after the year ends).
std::vector<std::string> Chl47Years(int current_year);
// The same rule for a year read from a file.
bool Chl47YearAllowed(const std::string& year, int current_year);

// The law's 5000 leva of the statement year: 5000.00 up to 2025, 2556.46 euro from 2026
// (converted by law, divided by 1.95583 and rounded to the cent).
double Chl47Threshold(int year);
// The threshold as the labels name it: "5000 лв." / "2556.46 евро".
std::string Chl47LimitLabel(int year);
// The threshold as the value messages name it: "5000.00 лв." / "2556.46 евро".
std::string Chl47LimitAmount(int year);

// ---- Rows

// The two row parts: Part II (persons with a gaming account) and Part III (without).
enum Chl47Part { kChl47Part2 = 2, kChl47Part3 = 3 };

// One row as the entry screen holds it: nine texts, one per list column.
enum Chl47Column {
  kC47Por = 0, kC47Corr, kC47Type, kC47Ident, kC47First, kC47Middle, kC47Family, kC47Profit,
  kC47YearProfit, kC47ColumnCount
};
using Chl47Row = std::array<std::string, kC47ColumnCount>;

// ---- Headers and the list

struct Chl47ListEntry {
  int64_t ID = 0;
  std::string YEAR_D;
};

// The live statements of `eik`, with or without rows, ordered by YEAR_D, then ID descending.
std::vector<Chl47ListEntry> ListChl47(Database& db, const std::string& eik);
// Hides the statement for good (DELETED = -1); its rows stay.
void DeleteChl47(Database& db, int64_t id);

// The rows of statement `id` in part `part`, in POR order, each with the names of its person
// in PEOPLE (empty when the person is missing); numbers "%d", amounts "%.2f", NULL as "".
std::vector<Chl47Row> LoadChl47Rows(Database& db, int64_t id, Chl47Part part);

// Writes a statement in one transaction: a new header when `id` < 0 (its ID returned), else
// the stored rows are replaced; every person into PEOPLE (by identifier and type), every row
// into CHL47_DETAILS (amount texts read as numbers, unreadable text as 0). On a failure
// nothing is written (DbError).
int64_t SaveChl47(Database& db, int64_t id, const std::string& eik, const std::string& year,
                  const std::vector<Chl47Row>& part2, const std::vector<Chl47Row>& part3);

}  // namespace tarv
