// The form 1 submission file: the export list, the check of a selection and the writer of the
// five layouts ("Empl2000", "Empl2015", "Empl2017", "Empl2019", "Empl2021").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "form1/period_choice.h"
#include "form1/recap.h"
#include "store/atomic_export.h"
#include "store/database.h"

namespace tarv {

// The caption of every box of the form 1 export.
inline constexpr const char* kD1ExportCaption = "Декларация Обр.1";

inline constexpr const char* kIncompatiblePeriodsMessage = "Има несъвместими периоди!";

// The source tag of employer mode; in fund mode the fund's EIK stands in its place.
inline constexpr std::string_view kD1SourceTag = "QPXD12008";

// One row of the export list: one TARV1 row of a chosen employer and period.
struct ExportRow {
  int64_t ID = 0;
  std::string EIK, YEAR, MONTH, EGN, C12, K_KOR;          // K_KOR as stored ("8" for deleting)
  std::string SEND, ERROR_C, DATE_CREATE, DATE_MODIFIED;  // NULL read as ""

  // The list columns: 0 "ЗАПИС" (empty), 1 "ГОДИНА", 2 "МЕСЕЦ", 3 "ЕГН", 4 "ВИД ОСИГ.",
  // 5 "КОД КОР." ("8" shown as "3"), 6 "ИЗПРАТЕН" ("Да" when sent), 7 "ГРЕШЕН" ("Да" when
  // ERROR_C is "1"), 8 "IDN", 9 "Дата създаване", 10 "Дата промяна", 11 "ЕИК".
  std::string Text(int column) const;
  // The row shows the error icon: ERROR_C is "1".
  bool HasErrorIcon() const { return ERROR_C == "1"; }
  bool Sent() const { return SEND == "1"; }
};

inline constexpr int kExportColumnCount = 12;
extern const char* const kExportHeaders[kExportColumnCount];

// The rows of every employer and period, employer by employer in the order given, for each
// the periods in the order given and within a period by ascending EGN.
std::vector<ExportRow> LoadExportRows(Database& db, const std::vector<std::string>& employers,
                                      const std::vector<D1Period>& periods);

// The layout variant of a declaration's year: 1 up to 2014, 2 for 2015-2016, 3 for
// 2017-2018, 4 for 2019-2020, 5 from 2021.
int D1FileVariant(int year);
// "Empl2000_%s.txt", "Empl2015_%s.txt", "Empl2017_%s.txt", "Empl2019_%s.txt" or
// "Empl2021_%s.txt" with the submitter's EIK (the fund's in fund mode).
std::string D1FileName(int variant, std::string_view eik);

// The outcome of the check before writing: the file's variant, or the message that refuses
// the selection.
struct ExportSelectionCheck {
  int variant = 0;
  std::string message;  // empty when the selection may be written
  bool ok() const { return message.empty(); }
};

// Checks the ticked rows, in list order: they must share one layout variant, and no person
// may have, for one employer, month, year and kind, a regular and a corrective declaration,
// a deleting and a corrective one, or two deleting ones in the same file. An empty selection
// passes with variant 0.
ExportSelectionCheck CheckExportSelection(const std::vector<ExportRow>& ticked);

// Whose file it is: an employer's own (marker 0, tag "QPXD12008") or an insurance fund's
// (marker 999, the fund's EIK as the tag).
struct ExportMode {
  std::string fund_eik;  // empty: employer mode
  bool FundMode() const { return !fund_eik.empty(); }
};

struct SubmissionResult {
  // false: the file could not be created or written; nothing was marked and no file is left.
  bool written = false;
  // When not written: why, when it is something the user can mend (a target that is not a
  // regular file, a stored text the file cannot carry); empty for a failure of the system.
  std::string refusal;
  int records = 0;                          // records written
  std::vector<int64_t> written_ids;         // their IDs, in file order
  std::vector<RecapGroup> groups;           // ordered for showing (OrderRecapGroups)
  int least_month = 0, greatest_month = 0;  // of the records written
  int year = 0;                             // of the first record written
};

// Writes the rows `ids` (the ticked rows in list order) to `path`: each row still in TARV1 as
// one record in its year's layout, Windows-1251, CR LF after every record and the byte 0x1A at
// the end; a row deleted meanwhile is skipped. Every written row gets SEND "1" and is summed
// into its recap group when CountsInRecap says so.
//
// All or nothing, across a kill at any moment (see store/atomic_export.h): the file is written
// under a temporary name in the target folder, SEND is set in one transaction, and the file
// takes its name after the commit. On failure no new file is left, an earlier file of that name
// is untouched and no row is marked: a file failure or a refusal returns written = false, a
// database failure raises DbError. A stored text with a double quote, a comma, CR or LF
// refuses the whole file (`refusal` names the person and the column). Must not be called
// inside a transaction.
SubmissionResult WriteSubmissionFile(Database& db, const std::vector<int64_t>& ids,
                                     const std::string& path, const ExportMode& mode);

// The recap groups of the rows `ids` as "Изчисли" forms them: the same sums as the writer,
// without writing or marking anything; ordered for showing.
std::vector<RecapGroup> SumExportRecap(Database& db, const std::vector<int64_t>& ids);

}  // namespace tarv
