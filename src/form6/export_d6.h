// The form 6 submission file "QPX62007_%s.txt" and its monthly report "REP_%s_D6_%02d.csv":
// the export list and its periods, the writer of the 59-field lines, the summary rows of what
// was written and their order, and the report.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "form1/period_choice.h"
#include "form6/d6_record.h"
#include "store/atomic_export.h"
#include "store/database.h"

namespace tarv {

// The closing tag of a declaration of an employer outside any insurance fund; for a fund's
// member the fund's identifier stands in its place.
inline constexpr std::string_view kD6SourceTag = "QPXD62007";
inline constexpr int kD6FieldCount = 59;
// Said when the period choice mixes years for a fund's members; the box carries the form 1
// caption, as the period choice always has.
inline constexpr const char* kD6DifferentYearsMessage =
    "Не може да се подава декларации за различни години в един файл";

// A period of a form 6 column as stored: YEAR_I and MONTH_I texts ("2024", "5" or "13"). The
// same shape as the form 1 period, so that one period choice serves both forms.
using D6Period = D1Period;

// One row of the export list: one TARV6 row.
struct D6ExportRow {
  int64_t ID = 0;
  std::string EIK;
  bool sent = false;  // SEND is not NULL
  // Per payment column: KOD_K, KOD_PAYMENT, MONTH_I, YEAR_I as stored (NULL read as "").
  std::array<std::array<std::string, 4>, kD6ColumnCount> columns;
  std::string DATE_CREATE, DATE_MODIFIED;

  // Column 0 "ИЗПРАТЕН" ("Да" when sent), 1..16 the four fields of each payment column, 17
  // "IDN", 18 "Дата създаване", 19 "Дата промяна", 20 "ЕИК", 21 empty.
  std::string Text(int column) const;
};

inline constexpr int kD6ExportColumnCount = 22;
extern const char* const kD6ExportHeaders[kD6ExportColumnCount];

// The periods offered: for every employer and payment column the distinct (YEAR_I, MONTH_I)
// pairs, each pair once, sorted by the year text and then the month text padded to two
// characters, so month 13 follows December.
std::vector<D6Period> LoadD6Periods(Database& db, const std::vector<std::string>& employers);

// The list "За период" fills: for each employer, each period and each payment column n, every
// row whose column n holds that period, each row put in front of the rows found before it and
// listed once however many of its columns match.
std::vector<D6ExportRow> LoadD6ExportRows(Database& db, const std::vector<std::string>& employers,
                                          const std::vector<D6Period>& periods);

// Whose file it is: an employer's own, or one written in the name of the insurance fund the
// current employer belongs to (field 3 is then 1 and the fund's identifier closes every line).
struct D6ExportMode {
  std::string fund;  // the current employer's OK when it is a fund's member, else empty
  bool Linked() const { return !fund.empty(); }
  std::string Tag() const { return Linked() ? fund : std::string(kD6SourceTag); }
};

// "QPX62007_%s.txt" with the fund's identifier or the current employer's own.
std::string D6FileName(std::string_view submitter);

// One written payment column, for the monthly report and the protocol.
struct D6SummaryRow {
  std::string eik;  // of the declaration
  int month = 0, year = 0;
  int correction = 0;                            // KOD_K
  int payment = 0;                               // KOD_PAYMENT, 0 when empty
  std::string date;                              // DATE_PAYMENT as stored, "" when NULL
  std::array<double, kD6AmountCount> amounts{};  // fields 10..17
  // The employer's NAME and PHONE as the report writes them: a single space when NULL.
  std::string name = " ", phone = " ";
};

// Orders summary rows given in the order they were written: reversed (the last written column
// first), then one exchange pass: for every row and every row after it, the two change places
// when the later row's identifier (as a number, at most 2147483647), year and month are each
// at most those of the earlier row.
void OrderD6SummaryRows(std::vector<D6SummaryRow>& rows);

struct D6FileResult {
  // false: nothing was written or marked and no file is left.
  bool written = false;
  // When not written: what the user must mend (an employer's text the file cannot carry, a
  // declaration whose employer is missing, a target that is not a regular file); empty for a
  // failure of the system.
  std::string refusal;
  int declarations = 0;
  std::vector<int64_t> written_ids;   // in file order
  std::vector<D6SummaryRow> summary;  // ordered (OrderD6SummaryRows)
};

// Writes the rows `ids` (the checked rows in list order) to `path`, one line of 59 fields per
// row still in TARV6 (a row deleted meanwhile is skipped), Windows-1251, CR LF after every line
// and the byte 0x1A at the end; every written row gets SEND "1".
//
// All or nothing, across a kill at any moment (see store/atomic_export.h): the file is written
// under a temporary name, SEND is set in one transaction and the file takes its name after the
// commit. A declaration whose employer has no EMPLOYER row, or whose employer's name, e-mail,
// telephone or mobile holds a comma or a line break, refuses the whole file: nothing is
// written or marked and `refusal` names the employer and the field. A file failure returns
// written = false, a database failure raises DbError. Must not be called inside a transaction.
D6FileResult WriteD6File(Database& db, const std::vector<int64_t>& ids, const std::string& path,
                         const D6ExportMode& mode);

// The first line of the monthly report (UTF-8).
extern const char* const kD6ReportHeader;
// The report's bytes (Windows-1251): the header and one line per summary row, in the order
// given.
std::string D6ReportBytes(const std::vector<D6SummaryRow>& rows);
// Writes the report as "REP_<submitter>_D6_NN.csv" in `folder` with the first free NN from 00
// upwards; returns its path, or "" when it could not be made (a report is then left out).
std::string WriteD6Report(const std::string& folder, std::string_view submitter,
                          const std::vector<D6SummaryRow>& rows);

}  // namespace tarv
