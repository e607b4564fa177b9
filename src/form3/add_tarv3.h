// The form 3 entry screen "Декларация 3": one declaration of the current employer (correction
// code, month, year and kind of insured), filled person by person; every "Добави" stores its
// person at once in TARV3 and PEOPLE. The Qt screen shows this state and forwards every
// choice, every box left and every button; every message goes through the Prompter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form3/d3_lists.h"
#include "form3/d3_record.h"
#include "form3/d3_rules.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CInsured3;

// A row of the entry screen's person list, as its columns show it.
struct D3EntryRow {
  std::string egn, flag, family, initials, day_from, day_to, income, percent;
  int64_t id = 0;
  std::string created, modified, sent;
  // The cells in column order (12 columns).
  std::vector<std::string> Cells() const;
};

class CAddTarv3 {
 public:
  static constexpr const char* kCaption = "Декларация 3";
  // The "?" picker: the period "%d%02d" and the kind typed; the kind chosen, or none.
  using KindPicker =
      std::function<std::optional<std::string>(const std::string& period, const std::string& kind)>;
  // "Персонал": runs the screen "Осигурени"; true when it closed with "Добави".
  using StaffScreen = std::function<bool(CInsured3& screen)>;

  // The lists start at the current month and year; years run from 2000 to `current_year`.
  CAddTarv3(Database& db, Prompter& prompter, Employer employer, int current_year,
            int current_month);

  void set_kind_picker(KindPicker picker) { pick_ = std::move(picker); }
  void set_staff_screen(StaffScreen screen) { staff_ = std::move(screen); }

  const Employer& employer() const { return employer_; }
  static const std::array<const char*, 3>& CorrectionEntries();  // "0", "1", "3"
  static const std::array<const char*, 12>& MonthEntries();      // "Януари" .. "Декември"
  std::vector<std::string> YearEntries() const;                  // "2000" .. current year
  static const std::vector<std::string>& Headers();

  int CorrectionIndex() const { return correction_; }
  int Month() const { return month_; }  // 1 .. 12
  int Year() const { return year_; }
  const std::string& Kind() const { return kind_; }
  D3Declaration Declaration() const;
  // "%d%02d" of the year and month.
  std::string Period() const;
  int DaysInMonth() const;

  // The lists (each refreshes the screen).
  void SetCorrection(int index);
  void SetMonth(int month);
  void SetYear(int year);
  // Typing in "5.Вид осигурен" (digits only are kept). True when the text reached two
  // characters: the focus moves on to "?".
  bool TypeKind(const std::string& text);
  // Leaving the kind: refresh.
  void LeaveKind() { Refresh(); }
  // "?": the picker; a kind chosen is put into the field and the screen refreshed.
  void PickKind();
  bool PickEnabled() const { return year_ != 0; }
  // "Персонал": opens "Осигурени"; refreshed after "Добави" there.
  void OpenStaff();

  // Refresh: the percent list, the income maximum, the person list and the default days.
  void Refresh();

  // Person fields, "Персонал" and "Добави" work while a kind is typed.
  bool PersonFieldsEnabled() const { return !kind_.empty(); }
  D3PersonInput& person() { return person_; }
  const D3PersonInput& person() const { return person_; }
  // Leaving "6.ЕГН": family name and initials from PEOPLE.
  void LeaveEgn();
  // Leaving "11.Доход": false (message shown, focus kept) for a text not accepted.
  bool LeaveIncome();

  const std::vector<std::string>& Percents() const { return percents_; }
  double Maximum() const { return maximum_; }

  // "Добави": the checks, then the person is written. True when a row was inserted or replaced.
  bool Add();

  const std::vector<D3EntryRow>& Rows() const { return rows_; }
  D3Field Focus() const { return focus_; }
  void ClearFocus() { focus_ = D3Field::kNone; }

 private:
  void ShowError(const std::string& text, D3Field field);
  D3EntryRow RowOf(const D3Record& record) const;

  Database& db_;
  Prompter& prompter_;
  Employer employer_;
  int current_year_;
  int correction_ = 0;
  int month_ = 1;
  int year_ = 0;
  std::string kind_;
  D3PersonInput person_;
  std::vector<std::string> percents_;
  double maximum_ = -1;
  std::vector<D3EntryRow> rows_;
  KindPicker pick_;
  StaffScreen staff_;
  D3Field focus_ = D3Field::kNone;
};

}  // namespace tarv
