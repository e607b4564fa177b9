/*
 * Builds the code pickers' rows from the reference tables in force for a period. Each constructor
 * resolves the change date of its table family from the period key and leaves the list empty when
 * no date is found. The NKID search steps forward from the current selection. The form 3 picker
 * keeps empty-code rows as continuations of the coded row above them, so it selects and skips
 * whole groups.
 */
#include "form1/code_pickers.h"

#include <cstdio>

namespace tarv {
namespace {

// Year 2014 and month 3 give "201403"; the month is zero-padded to two digits.
std::string PeriodKeyOf(int year, int month) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%02d", year, month);
  return buf;
}

}  // namespace

std::optional<std::string> CodeList::Choose() const {
  if (!HasSelection()) return std::nullopt;
  return rows_[selected_].code;
}

CKind12Picker::CKind12Picker(Database& db, int year, int month) {
  const ChangeDate date = ResolveChangeDate(db, ChangeFamily::kC120, PeriodKeyOf(year, month));
  if (!date.empty()) rows_ = Cell120Rows(db, date);
}

CNkidPicker::CNkidPicker(Database& db, int year, int month) {
  const ChangeDate date = ResolveChangeDate(db, ChangeFamily::kC122, PeriodKeyOf(year, month));
  if (!date.empty()) rows_ = Cell122Rows(db, date);
}

void CNkidPicker::SetSearchText(std::string text) {
  if (text != search_) found_once_ = false;
  search_ = std::move(text);
}

bool CNkidPicker::Search() {
  if (search_.empty()) return false;
  // Starting after the selection lets repeated searches step through successive matches; the
  // search does not wrap to the top.
  const size_t start = HasSelection() ? selected_ + 1 : 0;
  for (size_t row = start; row < rows_.size(); ++row) {
    if (rows_[row].name.find(search_) != std::string::npos) {
      selected_ = row;
      found_once_ = true;
      return true;
    }
  }
  return false;
}

CD3KindPicker::CD3KindPicker(Database& db, const std::string& period,
                             const std::string& employer_eik, const std::string& typed) {
  const ChangeDate date = ResolveChangeDate(db, ChangeFamily::kD3, period);
  if (date.empty()) return;
  const bool offers_58 = employer_eik == kKind58Employer;
  bool skipping = false;  // inside the group of a kind left out
  for (const VidosigrRow& row : VidosigrRows(db, date.text())) {
    // Only a coded row decides skipping, so its continuation rows follow that decision.
    if (!row.C120.empty()) skipping = row.C120 == "58" && !offers_58;
    if (skipping) continue;
    rows_.push_back({row.C120, row.NAME});
  }
  if (typed.empty()) return;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].code == typed) {
      Select(i);
      break;
    }
  }
}

void CD3KindPicker::Select(size_t row) {
  if (row >= rows_.size()) return;
  // Walks back to the group's coded row: a click on an empty-code row 5, under a coded row 3,
  // gives first 3 and then extends past the empty-code rows that follow.
  size_t first = row;
  while (first > 0 && rows_[first].code.empty()) --first;
  size_t end = first + 1;
  while (end < rows_.size() && rows_[end].code.empty()) ++end;
  first_ = first;
  count_ = end - first;
}

std::optional<std::string> CD3KindPicker::Choose() const {
  if (!HasSelection()) return std::nullopt;
  return rows_[first_].code;
}

}  // namespace tarv
