// The paragraph 6 statement screen "Член 73 ал.6" (CAddChl736), its income row editor
// "Данни за дохода по трудови правоотношения " (CAddChel736Empl) and the read-only list of a
// person's income rows "Детайли за работодатели, изплатили доходи" (CDlgChl736Details).
//
// Everything stays in memory until "Запис", which stores the statement in one transaction
// (chl736_store.h). Amounts are hundredths in int64 (chl736_person.h). Every refusal goes
// through the Prompter with the caption "Член 73" (the name checks keep the form 1 caption
// "Декларация Обр.1") and puts the focus on the field concerned, named by its form number.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "art73/chl736_person.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

// ---- The income list and the details screen

// Column headers of a person's income list for the statement year: 3 reads "3.Облагаем доход"
// up to 2021 and "3.Доход" later; 7a and 7б exist only in 2022; an empty column ends the list.
std::vector<std::string> Chl736IncomeHeaders(int year);
// The cells of one income row under those headers: texts as entered, amounts "%.2f".
std::vector<std::string> Chl736IncomeCells(const Chl736Income& row, int year);

// "Детайли за работодатели, изплатили доходи": a person's income rows, changed by nothing.
class CDlgChl736Details {
 public:
  static constexpr const char* kTitle = "Детайли за работодатели, изплатили доходи";
  CDlgChl736Details(int year, std::vector<Chl736Income> incomes)
      : year_(year), incomes_(std::move(incomes)) {}
  std::vector<std::string> Headers() const { return Chl736IncomeHeaders(year_); }
  size_t RowCount() const { return incomes_.size(); }
  std::vector<std::string> Cells(size_t row) const {
    return Chl736IncomeCells(incomes_.at(row), year_);
  }

 private:
  int year_;
  std::vector<Chl736Income> incomes_;
};

// The income codes the editor offers: "101"; "102" unless this is the person's first income
// row with box 7 ticked; "103"; then "104".."109" in 2022 and 2023 and "104".."111" from 2024.
std::vector<std::string> Chl736Codes(int year, bool first_row, bool main_employer);

// ---- The income row editor

class CAddChel736Empl {
 public:
  static constexpr const char* kTitle = "Данни за дохода по трудови правоотношения ";
  // Fields by form number; 7a, 7б and the button get numbers of their own.
  enum Field {
    kCode = 1,
    kPayerEik = 21,
    kPayerName = 22,
    kIncome = 3,
    kContribBg = 4,
    kContribAbroad = 5,
    kAdvance = 7,
    kRefund = 71,
    kWithheld = 72,
    kRelief8 = 8,
    kRelief9 = 9,
    kRelief10 = 10,
    kTransform = 23,
    kOk = 100
  };
  static const std::array<Field, 13> kFields;

  // `person_incomes`: the rows the person has (for the duplicate test); `main_employer`: box 7.
  CAddChel736Empl(Database& db, Prompter& prompter, int year, std::string employer_eik,
                  std::string employer_name, std::vector<Chl736Income> person_incomes,
                  bool main_employer);

  const std::vector<std::string>& Codes() const { return codes_; }
  int CodeIndex() const { return code_; }
  void SetCode(int index);

  const std::string& Label3() const { return label3_; }  // "3.Облагаем доход" or "3. Доход"
  bool Shows7a() const { return year_ == 2022; }  // 7a and 7б
  bool Enabled(Field f) const;
  const std::string& Text(Field f) const;
  void SetText(Field f, const std::string& text);
  // Leaving a field: its check; false keeps the focus there (message shown).
  bool Leave(Field f);
  // "OK": every check in order; true when Result() holds the accepted row.
  bool Ok();
  const Chl736Income& Result() const { return result_; }
  Field Focus() const { return focus_; }

 private:
  bool Fail(const std::string& text, Field f);
  bool CheckAmount(Field f);
  void LockPayerToEmployer();
  std::string& T(Field f) { return text_[f]; }

  Database& db_;
  Prompter& prompter_;
  int year_;
  std::string eik_, name_;
  std::vector<Chl736Income> incomes_;
  bool main_;
  std::vector<std::string> codes_;
  int code_ = -1;
  std::string label3_;
  std::map<int, std::string> text_;
  std::map<int, bool> on_;
  Chl736Income result_;
  Field focus_ = kCode;
};

// ---- The statement screen

class CAddChl736 {
 public:
  static constexpr const char* kCaption = "Член 73";
  static constexpr const char* kTitle = "Член 73 ал.6";
  static constexpr const char* kTermLabel =
      "заличаване/прекратяване на предприятие в срока по чл. 162 от ЗКПО ";
  static const std::array<const char*, 3> kCorrections;  // "0", "1", "8"
  // Headers of the person list.
  static const std::array<const char*, 26> kPersonHeaders;

  // Person fields and columns by their form numbers (2 first name, 3 middle, 4 family, 5 the
  // ЕГН box, 6 identifier, 7 box 7, 8..22 the columns, 81..83 columns 8.1..8.3), then buttons.
  enum Control {
    kCorrection = 1,
    kFirst = 2,
    kMiddle = 3,
    kFamily = 4,
    kIsEgn = 5,
    kIdent = 6,
    kBox7 = 7,
    kIncomeAdd = 100,
    kIncomeRemove,
    kIncomeClear,
    kPersonAdd,
    kPersonRemove,
    kDetails,
    kPersonEdit,
    kSave
  };
  // The columns typed by the user; the others (81, 82, 83, 17, 18, 19, 22) are computed.
  static const std::array<int, 11> kTypedColumns;
  static const std::array<int, 18> kAllColumns;
  static bool IsTyped(int column);
  // The label of a column (19 depends on the year).
  std::string ColumnLabel(int column) const;

  // A new statement (id < 0) or the stored one with this ID, year and flag.
  CAddChl736(Database& db, Prompter& prompter, std::string employer_eik, std::string employer_name,
             int current_year, int64_t id = -1, std::string year = {}, bool is_term = false);
  // Loads a stored statement and marks its rows; false when the store failed (shown).
  bool Open();
  // Leaving the screen without "Запис": the marks of a stored statement are cleared.
  void Close();

  // ---- Header
  const std::vector<std::string>& Years() const { return years_; }
  const std::string& Year() const { return year_; }
  int YearNumber() const;
  bool Term() const { return is_term_; }
  bool HeaderEnabled() const { return header_on_; }
  void SetTerm(bool on);
  void SetYear(const std::string& year);

  // ---- Person fields
  bool Enabled(int control) const;
  int Correction() const { return corr_; }  // index into kCorrections, -1 none
  void SetCorrection(int index);
  bool IsEgn() const { return current_.isEgn; }
  void SetIsEgn(bool on) { current_.isEgn = on; }
  bool Box7() const { return box7_; }
  void SetBox7(bool on);
  // Texts of fields 2, 3, 4, 6 and of every column.
  const std::string& Text(int control) const;
  void SetText(int control, const std::string& text);
  // Leaving a field or a typed column: its check; false keeps the focus there.
  bool Leave(int control);

  // ---- Income rows of the current person (oldest first, as the list shows them)
  const std::vector<std::string>& IncomeHeaders() const { return income_headers_; }
  size_t IncomeCount() const { return current_.incomes.size(); }
  std::vector<std::string> IncomeCells(size_t row) const;
  // "Добави": the editor for a new income row, set up for this person.
  CAddChel736Empl NewIncomeEditor();
  // The row the editor accepted.
  void AcceptIncome(const Chl736Income& row);
  bool RemoveIncome(int selected);
  bool ClearIncomes();

  // ---- Person rows
  size_t PersonCount() const { return persons_.size(); }
  std::vector<std::string> PersonCells(size_t row) const;
  const Chl736Person& Person(size_t row) const { return persons_.at(row); }
  const Chl736Person& Current() const { return current_; }
  bool Editing() const { return edit_index_ >= 0; }
  const char* PersonAddText() const { return Editing() ? "Актуализирай" : "Добави"; }
  const char* PersonEditText() const { return Editing() ? "Отказ" : "Редакция"; }
  bool AddPerson();
  void EditPerson(int selected);
  bool RemovePerson(int selected);
  // "Детайли": the details screen of the selected person.
  CDlgChl736Details Details(int selected) const;

  // Button states for the selected person row and income row (-1: none).
  bool ButtonEnabled(int button, int person_selected, int income_selected) const;

  // "Запис": stores the statement; true when stored (the screen then ends with OK).
  bool Save();
  int64_t ID() const { return id_; }
  // The control the last action put the focus on (0: no change).
  int Focus() const { return focus_; }
  void ClearFocus() { focus_ = 0; }

 private:
  bool Fail(const std::string& text, int control, const char* caption = kCaption);
  // Length and ЕГН of field 6; with `fill_names` the names of a person known in PEOPLE.
  bool CheckIdentifier(bool fill_names);
  bool CheckName(int control);
  // Takes a typed column's text into the person: its checks, then the recompute.
  bool TakeColumn(int column);
  bool ColumnLimit(int column, int64_t value);
  void Recompute();
  void ShowColumns();
  void EmptyColumns();
  void ClearCurrent();
  int64_t& Value(Chl736Person& p, int column) const;
  // The key of a person among the finished rows: identifier and the "5.ЕГН" box.
  static std::string PersonKey(const std::string& identifier, bool is_egn);
  void IndexPersons();
  void Unindex(const Chl736Person& p);

  Database& db_;
  Prompter& prompter_;
  std::string eik_, employer_name_;
  int current_year_;
  int64_t id_;
  std::string year_;
  bool is_term_;
  bool header_on_ = true;
  std::vector<std::string> years_;
  std::vector<std::string> income_headers_;
  int corr_ = -1;
  bool box7_ = false;
  Chl736Person current_;
  std::map<int, std::string> text_;
  std::map<int, bool> on_;
  std::vector<Chl736Person> persons_;
  // How many finished rows hold each person key: the duplicate check of "Добави" looks a
  // person up here instead of walking a list of up to 50,000 rows for every row added.
  std::unordered_map<std::string, int> person_keys_;
  Chl736Person saved_;  // the copy of the person taken out for editing
  int edit_index_ = -1;
  int focus_ = 0;
  bool income_add_ = false, person_add_ = false;
};

}  // namespace tarv
