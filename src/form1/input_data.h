// The form 1 entry sheet "ДЕКЛАРАЦИЯ Обр.1": one declaration typed page by page (identity,
// kind and periods, days, incomes and rates, pay and tax) or an entered one edited, judged by
// the rule engine of d1_rules.h and stored in PEOPLE and TARV1.
//
// CInputData holds the state the pages share: the texts of every field, the enabling of the
// controls, the lists of the drop-downs and the mode of the sheet. The pages CPage0 (page 1) to
// CPage4 (page 5) hold what each page does when it is shown, when the user leaves one of its
// fields and when "Следващ", "Предходен" or "Запази" is pressed. The Qt sheet shows this state
// and forwards every edit and click; every message goes through the Prompter, every list the
// pages open through the SheetDialogs hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form1/d1_record.h"
#include "form1/d1_rules.h"
#include "form1/person_picker.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "store/people.h"
#include "store/reference_tables.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kInputSheetCaption = "ДЕКЛАРАЦИЯ Обр.1";
// The question of "Отказ" on a sheet with entered data.
inline constexpr const char* kDiscardSheetQuestion =
    "Въведените данни няма да бъдат запазени.\r\nДа се откажа ли от декларацията?";

// The check boxes of the sheet (and the list of field 5.3, which holds "0" or "1").
enum class SheetBox {
  kPreviousMonth,  // "Данни от предх.месец"
  kUniversalFund,  // "Осигуряване за ДЗПО в УПФ или за фонд "Пенсии" в размера за УПФ"
  kInvalid,        // 5.3
  kOnlyHealth,  // "Само за здравно" ("Без социална част" for kind 90)
  kOnlyZgvrs,   // "Само за ЗГВРС"
  kContinue,    // "Продължение"
};

// A row of the duplicate window "Дублирани".
struct DuplicateRow {
  int64_t ID = 0;
  bool error = false;  // ERROR_C is "1"
  // "ГОДИНА", "МЕСЕЦ", "ЕГН", "ВИД ОСИГ.", "КОД КОР.", "ИЗПРАТЕН", "ID".
  std::vector<std::string> texts;
};
inline constexpr std::array<const char*, 7> kDuplicateHeaders = {
    "ГОДИНА", "МЕСЕЦ", "ЕГН", "ВИД ОСИГ.", "КОД КОР.", "ИЗПРАТЕН", "ID"};
inline constexpr const char* kDuplicateCaption = "Дублирани";

// The answer of "Дублирани": "Редакция" of a row, "Нов" or "Отказ".
struct DuplicateChoice {
  enum Kind { kEdit, kNew, kCancel } kind = kCancel;
  int64_t id = 0;  // kEdit: the row chosen
};

// The windows the pages open; an unset hook counts as cancelled.
struct SheetDialogs {
  // "Персонал": the person picker over the employer's persons of the month before.
  std::function<std::optional<PickedPerson>(CPersonPicker&)> person;
  // "?" of field 12 (and an unknown code of field 12): a code of CELL120 of the period.
  std::function<std::optional<std::string>(int year, int month)> kind;
  // "?" of field 12.2: a code of CELL122 of the period.
  std::function<std::optional<std::string>(int year, int month)> nkid;
  // "?" of field 12.3 (and an unknown code): the employer's main activity for the year.
  std::function<std::optional<std::string>(int year, int month, const std::string& current)>
      activity;
  // "Дублирани" with the declarations already entered for the person and period.
  std::function<DuplicateChoice(const std::vector<DuplicateRow>&)> duplicates;
};

struct ControlState {
  bool enabled = true;
  bool visible = true;
};

class CInputData;

// The TARV1 row of a declaration as the entry sheet stores it: identity, codes, periods, days
// and amounts. Rates, time stamps, SEND and ERROR_C are left to the caller.
D1Record DeclarationRecord(const D1Declaration& d);

// Page 1: fields 1 to 11.
class CPage0 {
 public:
  explicit CPage0(CInputData& sheet) : s_(sheet) {}
  void Initialize();
  void OnSetActive() {}
  bool OnWizardNext();
  void OnYearChanged();
  void OnIdentKindChanged();
  bool OnLeaveIdentifier();
  void OnPersonal();

 private:
  void LoadPerson();
  CInputData& s_;
};

// Page 2: fields 12 to 15.1.
class CPage1 {
 public:
  explicit CPage1(CInputData& sheet) : s_(sheet) {}
  void OnSetActive();
  bool OnWizardNext();
  bool OnWizardFinish();  // a deleting declaration
  bool OnLeaveKind();
  bool OnLeaveActivity();
  void OnPickKind();
  void OnPickNkid();
  void OnPickActivity();
  // The enabling that follows the kind of field 12.
  void ApplyKind();

 private:
  void Load(const D1Record& row);
  CInputData& s_;
  bool defaulted_ = false;
};

// Page 3: field 16.
class CPage2 {
 public:
  explicit CPage2(CInputData& sheet) : s_(sheet) {}
  void OnSetActive();
  bool OnWizardNext();
  void OnOnlyZgvrsChanged();

 private:
  void Load(const D1Record& row);
  void ApplyBoxes();
  CInputData& s_;
};

// Page 4: fields 17 to 28.
class CPage3 {
 public:
  explicit CPage3(CInputData& sheet) : s_(sheet) {}
  void OnSetActive();
  bool OnWizardNext();
  bool OnWizardFinish();  // 2003 and 2004

 private:
  CInputData& s_;
};

// Page 5: fields 29 to 34.
class CPage4 {
 public:
  explicit CPage4(CInputData& sheet) : s_(sheet) {}
  void OnSetActive();
  bool OnWizardFinish();

 private:
  CInputData& s_;
};

class CInputData {
 public:
  enum class Mode {
    kNew,           // "Нови декларации Обр.1"
    kEditFromList,  // "Редакция" in the declaration list
  };

  // `id` is the row edited (kEditFromList); `locale_decimal` the separator amounts are shown
  // with.
  CInputData(Database& db, Prompter& prompter, Employer employer, Mode mode, int64_t id = -1,
             char locale_decimal = '.');
  ~CInputData();

  SheetDialogs& dialogs() { return dialogs_; }
  // The period a new sheet starts with (the current month by default); before Open.
  void SetToday(int year, int month);

  // Opens the sheet on page 1. False when the row to edit cannot be read (the reason was
  // shown); the sheet is then closed.
  bool Open();

  // ---- Navigation
  int Page() const { return page_; }  // 0 (page 1) .. 4 (page 5)
  // 4 pages for 2003 and 2004, 5 otherwise.
  int PageCount() const;
  bool NextVisible() const;
  bool FinishVisible() const;
  bool BackEnabled() const { return page_ > 0; }
  void Next();
  void Back();
  void Finish();
  // "Отказ": a sheet with data the user entered asks "Да/Не" before discarding it. True when
  // the sheet is closed.
  bool Cancel();
  // The user typed, chose or ticked something since the sheet opened.
  bool Edited() const { return edited_; }
  bool Closed() const { return closed_; }
  bool Saved() const { return saved_; }
  // The sheet ended with "Запази" and a fresh sheet is to open (new declarations only, with
  // "Продължение" ticked).
  bool FurtherEntry() const;
  // The control the last action put the focus on (kNone: no change).
  D1Field Focus() const { return focus_; }
  void ClearFocus() { focus_ = D1Field::kNone; }
  // The first field of the current page the user can type in or choose from.
  D1Field FirstEditableField() const;

  // ---- Fields
  const std::string& Text(D1Field field) const;
  // Typing or choosing in a control. The year, the identifier kind and the second character
  // of field 12 act at once.
  void SetText(D1Field field, const std::string& text);
  // Leaving a control: its field-level check. False keeps the focus on it.
  bool Leave(D1Field field);
  ControlState State(D1Field field) const;
  // The entries of a drop-down.
  const std::vector<std::string>& Entries(D1Field field) const;
  // The label of a field whose text changes with the year; "" for the others.
  std::string Label(D1Field field) const;
  // The field's number and a short name of what it holds ("21.Осигурителен доход",
  // "22.2.ТЗПБ"), as a refusal names it.
  std::string FieldName(D1Field field) const;
  // The column headings of page 4 for the year: the social and health rate columns and the
  // two payers ("За сметка на осигурителя", "За сметка на осигуряващия" from 2015).
  std::array<std::string, 4> RateHeadings() const;

  bool Box(SheetBox box) const;
  void SetBox(SheetBox box, bool ticked);
  ControlState BoxState(SheetBox box) const;
  std::string BoxLabel(SheetBox box) const;

  // Fields 8 to 11 of the person (shown up to 2014, never editable).
  std::array<std::string, 4> PersonAddress() const { return address_; }
  // The caption of the group of the birth date: "За ЛНЧ" or "За ЛНЧ/Сл.номер" from 2012.
  std::string GroupCaption() const;
  // The sheet's caption on the current page.
  std::string Caption() const;
  // The title of each page's tab: "СТРАНИЦА 1" .. "СТРАНИЦА 5".
  static std::string PageTitle(int page);

  // ---- Buttons
  void Personal();
  void PickKind();
  void PickNkid();
  void PickActivity();

  // The values of all pages as the rules see them.
  D1Declaration Declaration() const;
  int Year() const;
  int Month() const;
  bool IsDeletingDeclaration() const;
  int64_t ID() const { return id_; }
  // The person was born before 1960 (an EGN says it; a foreigner from 2015 is not insured for
  // a universal pension fund; before 2015 the birth year typed): VT01_d_1, else VT01_d_2.
  bool BornBefore1960() const;

 private:
  friend class CPage0;
  friend class CPage1;
  friend class CPage2;
  friend class CPage3;
  friend class CPage4;

  // Shows a failed rule: its message (when any) and the focus.
  void ShowFailure(const D1RuleFailure& failure);
  void ShowError(const std::string& text);
  void ShowDbError(const DbError& e);
  void GoTo(int page);
  // Runs a page operation; a database failure is shown and counts as a refusal.
  bool Guarded(const std::function<bool()>& operation);

  void Put(D1Field field, std::string text) { text_[field] = std::move(text); }
  void Enable(D1Field field, bool enabled) { enabled_[field] = enabled; }
  bool Enabled(D1Field field) const;
  bool Visible(D1Field field) const;
  int Number(D1Field field) const;  // the digits of a field, 0 when empty
  ReferenceCache& cache() { return *cache_; }

  // The row pages 2 to 5 load (the edited row or the template); none for a new declaration.
  const D1Record* SourceRow() const { return source_ ? &*source_ : nullptr; }
  bool LoadSource(int64_t id);

  // Saving.
  bool SaveDeclaration();  // the last page's "Запази"
  bool SaveDeleting();     // "Запази" of a deleting declaration on page 2
  InsuredPerson Person() const;
  D1Record BuildRecord(bool error) const;
  D1Record BuildDeletingRecord() const;
  void WriteRecord(D1Record record);

  Database& db_;
  Prompter& prompter_;
  Employer employer_;
  Mode mode_;
  char locale_decimal_;
  std::unique_ptr<ReferenceCache> cache_;
  SheetDialogs dialogs_;
  int today_year_ = 0, today_month_ = 0;

  // The sheet's mode: the row ID (-1 new), insert on save, the load flags of pages 2, 3 and 4,
  // 5, and whether the sheet was opened from the declaration list.
  int64_t id_ = -1;
  bool insert_ = true;
  bool load2_ = true, load3_ = true, load4_ = true, load5_ = true;
  std::optional<D1Record> source_;
  int64_t previous_month_id_ = -1;  // the person's declaration of the month before

  std::map<D1Field, std::string> text_;
  std::map<D1Field, bool> enabled_;
  std::map<D1Field, std::vector<std::string>> entries_;
  std::map<SheetBox, bool> boxes_;
  std::map<SheetBox, bool> box_enabled_;
  std::array<std::string, 4> address_;

  int page_ = 0;
  bool closed_ = false;
  bool saved_ = false;
  bool edited_ = false;
  D1Field focus_ = D1Field::kNone;

  CPage0 page0_{*this};
  CPage1 page1_{*this};
  CPage2 page2_{*this};
  CPage3 page3_{*this};
  CPage4 page4_{*this};
};

// "Януари" .. "Декември".
const std::array<const char*, 12>& MonthNames();
// "ЕГН", "ЛНЧ,Служебен номер от ГЪФ", "ФЛ с Булстат".
const std::array<const char*, 3>& IdentKindNames();

}  // namespace tarv
