// Reading and writing the employer register: EMPLOYER rows, their activity codes (PNOID), the
// current employer (LAST) and the rows deleted with an employer. Every value is bound; every
// failure arrives as DbError and writes of more than one statement are one transaction.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/employer_record.h"
#include "store/database.h"

namespace tarv {

// One row of the employer chooser as read from EMPLOYER.
struct EmployerListRow {
  std::string EIK, NAME, OK;
  bool fund = false;  // another row names this EIK in its OK
  bool LAST = false;
};

// Every EMPLOYER row, ordered by EIK.
std::vector<EmployerListRow> LoadEmployerList(Database& db);

bool EmployerExists(Database& db, std::string_view eik);
std::optional<Employer> FindEmployer(Database& db, std::string_view eik);

// An insurance fund: some other EMPLOYER row holds this EIK in its OK. An empty EIK is never a
// fund.
bool IsInsuranceFund(Database& db, std::string_view eik);

// Adds a row with LAST false: EIK, NAME, CITY, PKOD, ADDRES, EMAIL, PHONE, MOBIL,
// REPRESANT_EGN, REPRESANT_NAME, ZGVRS ("0"/"1"), TR_ZL and OK.
void InsertEmployer(Database& db, const Employer& e);
// Rewrites those columns (EIK included) of the row whose EIK is `eik`.
void UpdateEmployer(Database& db, std::string_view eik, const Employer& e);

// LAST false on every row that has it, then true on the row `eik`, in one transaction, so
// exactly one row is current afterwards.
void MakeCurrentEmployer(Database& db, std::string_view eik);

// Deletes the employer's profile in one transaction, all or nothing: for a fund, first the
// links to it (OK emptied in EMPLOYER and PAYMENTS_OK); then its Art. 73 statements with their
// rows, its form 1, form 3 and form 6 declarations, its activity codes and its EMPLOYER row.
// Art. 47e statements, CHL736_EMPL, EMPLOYER_73, the fund's own PAYMENTS_OK rows and
// DISTRIBUTION are kept.
void DeleteEmployerProfile(Database& db, std::string_view eik, bool fund);

// The activity codes of an employer: (YEAR, PNOID) ordered by YEAR.
std::vector<std::pair<std::string, std::string>> LoadActivityCodes(Database& db,
                                                                   std::string_view eik);
// Changes the PNOID row of the employer and year, or adds one when there is none.
void StoreActivityCode(Database& db, std::string_view eik, std::string_view year,
                       std::string_view code);

// The work-accident percents of ProcentTrZl in table order.
std::vector<std::string> WorkAccidentPercents(Database& db);

// The EIKs of the EMPLOYER rows whose OK (NULL read as "") equals `ok`, ordered by EIK.
std::vector<std::string> EmployersWithFund(Database& db, std::string_view ok);

}  // namespace tarv
