// The form 6 entry screen "Декларация Обр.6 - <employer>": one declaration of the current
// employer with up to four payment columns, new or opened from the list, checked and stored
// in TARV6. The Qt screen shows this state and forwards every choice, every box left and every
// button; every message goes through the Prompter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form6/d6_print_page.h"
#include "form6/d6_record.h"
#include "form6/d6_rules.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

// A row of the payment-kind picker: the code and its description from PAYMENT.
struct PaymentKindRow {
  int code = 0;
  std::string description;
};

// The PAYMENT rows of the kinds, in code order; a kind PAYMENT lacks has no description.
std::vector<PaymentKindRow> PaymentKindRows(Database& db, const std::vector<int>& kinds);

class CAddTarv6 {
 public:
  // The "?" picker: the rows offered and the kind preselected; the chosen code, or none on
  // "Отказ". Unset: nothing is chosen.
  using KindPicker =
      std::function<std::optional<int>(const std::vector<PaymentKindRow>& rows, int current)>;

  // A new declaration of `employer` (id < 0) or the stored one with this ID. The year lists
  // run from 2005 to `current_year`, and the date box takes dates from 1 January 2005 to
  // 1 January of the year after it.
  CAddTarv6(Database& db, Prompter& prompter, Employer employer, int current_year, int64_t id = -1);

  // Reads the declaration to edit (nothing to read for a new one). False when it cannot be
  // read; the reason was shown.
  bool Open();

  void set_kind_picker(KindPicker picker) { pick_ = std::move(picker); }

  // "Декларация Обр.6 - " and the employer's name.
  std::string Caption() const;
  const Employer& employer() const { return employer_; }

  // ---- The fixed lists.
  static const std::array<const char*, 3>& CodeEntries();    // " ", "0", "K"
  static const std::array<const char*, 14>& MonthEntries();  // " ", "Януари" .. "13"
  // " ", "2005" .. the current year.
  std::vector<std::string> YearEntries() const;
  int LastYear() const { return current_year_; }

  // ---- A column n = 1 .. 4.
  int Code(int n) const { return col(n).code; }
  int Month(int n) const { return col(n).month; }
  int Year(int n) const { return col(n).year; }
  int Kind(int n) const { return col(n).kind; }
  // The kinds the list offers, the blank entry (0) first.
  const std::vector<int>& Kinds(int n) const { return col(n).kinds; }
  const std::string& Amount(int n, int field) const;
  const std::optional<D6Date>& Date(int n) const { return col(n).date; }
  // The date as the box shows it, "dd.MM.yyyy", or "" for none.
  std::string DateText(int n) const;
  // Whether a control can be used now (kAmount with the field 10 .. 17; kPick is the "?").
  bool Enabled(int n, D6Control control, int field = 0) const;
  bool PickEnabled(int n) const;

  // Choosing in the lists: the code (0 .. 2), the month (0 .. 13), the year (0 or the year),
  // the payment kind (its code, 0 blank). Month, year and kind refresh the column.
  void SetCode(int n, int code);
  void SetMonth(int n, int month);
  void SetYear(int n, int year);
  void SetKind(int n, int kind);
  // Typing in an amount box, and leaving it: the amount check; false keeps the focus there.
  void SetAmount(int n, int field, const std::string& text);
  bool LeaveAmount(int n, int field);
  // The date box: a date or none, or the text typed as "dd.MM.yyyy" ("" for none); a text
  // that is no date of the accepted range is refused with a message (false).
  void SetDate(int n, std::optional<D6Date> date);
  bool SetDateText(int n, const std::string& text);
  // "?": the picker over the kinds of the column's year.
  void PickKind(int n);

  // The label of field 16, shared by the four columns.
  const std::string& Field16Label() const { return field16_label_; }

  // ---- Buttons.
  // "Запис": the checks, then the row is inserted or updated. True when stored.
  bool Save();
  // "Редакция" after a save: the screen is editable again and the next save updates the row.
  void Edit();
  bool Saved() const { return saved_; }
  int64_t ID() const { return id_; }
  bool Editing() const { return editing_; }
  // What "Печат" prints: the screen as it stands, saved or not.
  D6PrintSource PrintSource() const;

  // The control the last action put the focus on (column 0: no change).
  D6Focus Focus() const { return focus_; }
  void ClearFocus() { focus_ = {}; }

  // The columns as the checks see them.
  std::array<D6ColumnInput, kD6ColumnCount> Inputs() const;

 private:
  struct Column {
    int code = 0, month = 0, year = 0, kind = 0;
    int list_year = 0;  // the year the kind list was built for
    std::vector<int> kinds;
    std::array<std::string, kD6AmountCount> amounts;
    std::optional<D6Date> date;
    bool month_on = false, year_on = false, kind_on = false;
    std::array<bool, kD6AmountCount> amount_on{};
    bool date_on = false;
  };
  Column& col(int n) { return columns_.at(n - 1); }
  const Column& col(int n) const { return columns_.at(n - 1); }
  void Refresh(int n);
  void Load(const D6Record& record);
  void ShowError(const std::string& text);

  Database& db_;
  Prompter& prompter_;
  Employer employer_;
  int current_year_;
  int64_t id_;
  bool editing_ = false;
  bool saved_ = false;
  std::array<Column, kD6ColumnCount> columns_;
  std::string field16_label_;
  KindPicker pick_;
  D6Focus focus_;
};

}  // namespace tarv
