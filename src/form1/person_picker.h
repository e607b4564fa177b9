// The person picker of the form 1 entry sheet ("Персонал"), "Осигурени": the persons the
// employer declared in the month before the sheet's period, so that this month's declaration
// of one of them starts from the identifier.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/database.h"
#include "ui/list_sort.h"

namespace tarv {

struct PickedPerson {
  std::string EGN;
  bool has_egn = false;  // the person's TYPE_IDENT is "0"
  bool operator==(const PickedPerson&) const = default;
};

class CPersonPicker {
 public:
  static constexpr const char* kCaption = "Осигурени";
  static constexpr size_t kColumnCount = 5;
  static const std::array<const char*, kColumnCount> kHeaders;

  struct Person {
    std::string EGN, FAMILY, INITIALS, TYPE_IDENT;
    bool entered = false;  // already declared in the sheet's period
  };

  // Reads the persons with a declaration of `employer_eik` in the month before year/month
  // (January: December of the year before), each once, ordered by identifier. Raises DbError.
  CPersonPicker(Database& db, const std::string& employer_eik, int year, int month);

  size_t RowCount() const { return rows_.size(); }
  const Person& Row(size_t row) const { return rows_.at(row); }
  // Columns "Въведен" ("Да" when entered), "ЕГН/ЛНЧ", "ТИП ИДЕНТ.", "ФАМИЛИЯ", "ИНИЦ".
  std::string Text(size_t row, size_t column) const;

  void SortBy(int column);

  void Select(size_t row) { selected_ = row < rows_.size() ? row : kNone; }
  bool HasSelection() const { return selected_ != kNone; }
  size_t Selected() const { return selected_; }
  // "Избери": the selected person; none without a selection.
  std::optional<PickedPerson> Choose() const;

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  std::vector<Person> rows_;
  ListSort sort_;
  size_t selected_ = kNone;
};

// The month before year/month: January gives December of the year before.
void PreviousMonth(int& year, int& month);

}  // namespace tarv
