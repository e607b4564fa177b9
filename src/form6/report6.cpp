/*
 * Loads every TARV6 declaration of one employer, ordered by ID, as rows of texts laid out as
 * kHeaders, and deletes a declaration from the store and the list after a confirmation.
 */
#include "form6/report6.h"

#include "form6/d6_rules.h"
#include "ui/message_boxes.h"

namespace tarv {

const std::array<const char*, CReport6::kColumnCount> CReport6::kHeaders = {
    "ИЗПРАТЕН", "КОД КОР.1", "ПЛАЩАНЕ1",  "МЕСЕЦ1",   "ГОДИНА1",        "КОД КОР.2",    "ПЛАЩАНЕ2",
    "МЕСЕЦ2",   "ГОДИНА2",   "КОД КОР.3", "ПЛАЩАНЕ3", "МЕСЕЦ3",         "ГОДИНА3",      "КОД КОР.4",
    "ПЛАЩАНЕ4", "МЕСЕЦ4",    "ГОДИНА4",   "IDN",      "Дата създаване", "Дата промяна", ""};

namespace {

constexpr const char* kReport6Query =
    "SELECT ID, SEND, KOD_K1, KOD_PAYMENT1, MONTH_I1, YEAR_I1, KOD_K2, KOD_PAYMENT2, MONTH_I2, "
    "YEAR_I2, KOD_K3, KOD_PAYMENT3, MONTH_I3, YEAR_I3, KOD_K4, KOD_PAYMENT4, MONTH_I4, YEAR_I4, "
    "DATE_CREATE, DATE_MODIFIED FROM TARV6 WHERE EIK = ? ORDER BY ID";

}  // namespace

CReport6::CReport6(Database& db, Prompter& prompter, std::string employer_eik)
    : db_(db), prompter_(prompter), eik_(std::move(employer_eik)) {}

bool CReport6::Fill() {
  rows_.clear();
  try {
    Recordset rs = db_.Query(kReport6Query, {eik_});
    rows_.reserve(rs.RecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) {
      D6ListRow row;
      row.ID = rs.GetField(0).AsInt();
      row.texts.reserve(kColumnCount);
      // Fields 1 to 17 are SEND and the four fields of the four payment columns, as stored; SEND's
      // text is shown as it stands.
      for (int f = 1; f <= 17; ++f) row.texts.push_back(rs.GetField(f).AsText());
      // The ID, then the two stamps and an empty text, complete the 21 texts of kColumnCount.
      row.texts.push_back(std::to_string(row.ID));
      row.texts.push_back(rs.GetField(18).AsText());
      row.texts.push_back(rs.GetField(19).AsText());
      row.texts.emplace_back();
      rows_.push_back(std::move(row));
    }
    return true;
  } catch (const DbError& e) {
    // Rows read before the failure are dropped.
    rows_.clear();
    prompter_.Error(e.ShownText(), kD6Caption);
    return false;
  }
}

bool CReport6::Delete(size_t row) {
  // An index outside the list is refused before anything is asked.
  if (row >= rows_.size()) return false;
  if (BulgarianMessageBox(prompter_, kDeleteQuestion, kDeleteCaption, MessageButtons::kYesNo) !=
      Answer::kYes) {
    return false;
  }
  try {
    DeleteD6Record(db_, rows_[row].ID);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD6Caption);
    return false;
  }
  // The list row goes only after the store delete succeeded, so a failure keeps the list matching
  // the store.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  return true;
}

}  // namespace tarv
