// The paragraph 1 statement screen "Член 73 ал.1": the header (year, termination flag), the
// row editor of Part II with its enabling rules, field checks and duplicate checks, the row
// list, and the save into CHL73, CHL73_DETAILS1 and PEOPLE. Nothing reaches the database
// before Save. The Qt screen shows this state and forwards every choice, every field left
// and every button; every message goes through the Prompter with the caption "Член 73".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "art73/chl73_store.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

struct CountryEntry {
  std::string NAME_C, KOD;
};
// The first 245 countries in ID order.
std::vector<CountryEntry> Chl73Countries(Database& db);

class CAddChl731 {
 public:
  static constexpr const char* kCaption = "Член 73";
  static constexpr const char* kTitle = "Член 73 ал.1";
  static constexpr const char* kTermLabel =
      "заличаване/прекратяване на предприятие в срока по чл. 162 от ЗКПО ";
  static const std::array<const char*, 3> kCorrections;  // "0", "1", "8"
  static const std::array<const char*, 4> kTypes;        // the four identifier types
  static const std::array<const char*, kP1ColumnCount + 1> kHeaders;

  // Editor fields by their form numbers 1..15; kAdd is "Добави"/"Актуализирай", kPick the "?".
  enum Control { kAdd = 16, kPick = 17 };

  // Code picker: the codes of the year and the code typed; the code chosen or none.
  using CodePicker = std::function<std::optional<std::string>(
      const std::vector<TypeIncomeRow>& rows, const std::string& current)>;

  // A new statement (id < 0) or the stored one with this ID, year and flag.
  CAddChl731(Database& db, Prompter& prompter, std::string employer_eik, int current_year,
             int64_t id = -1, std::string year = {}, bool is_term = false);
  // Loads the rows of a stored statement; false when the store failed (shown).
  bool Open();
  void set_code_picker(CodePicker picker) { pick_ = std::move(picker); }

  // ---- Header
  const std::vector<std::string>& Years() const { return years_; }
  const std::string& Year() const { return year_; }
  bool Term() const { return is_term_; }
  bool HeaderEnabled() const { return header_on_; }
  void SetTerm(bool on);
  void SetYear(const std::string& year);

  // ---- Editor
  bool Enabled(int control) const { return on_.at(control); }
  int Correction() const { return corr_; }  // index into kCorrections, -1 none
  bool Foreign() const { return foreign_; }
  int TypeCount() const { return foreign_ ? 4 : 3; }
  int Type() const { return type_; }  // -1 none
  int Country() const { return country_; }  // index into Countries(), -1 none
  const std::vector<CountryEntry>& Countries() const { return countries_; }
  // Text of fields 4..8 and 10..15.
  const std::string& Text(int field) const { return text_.at(field); }

  void SetCorrection(int index);
  void SetForeign(bool on);
  void SetType(int type);
  void SetCountry(int index) { country_ = index; }
  void SetText(int field, const std::string& text) { text_.at(field) = text; }
  // Leaving a field: its check; false keeps the focus there (message shown).
  bool Leave(int field);
  // "?": the code picker.
  void PickCode();

  // ---- Buttons
  bool Editing() const { return edit_row_ >= 0; }
  const char* AddText() const { return Editing() ? "Актуализирай" : "Добави"; }
  const char* EditText() const { return Editing() ? "Отказ" : "Редакция"; }
  bool SaveEnabled() const { return !rows_.empty() && !Editing(); }
  bool RemoveEnabled(int selected) const { return selected >= 0 && !Editing(); }
  bool EditEnabled(int selected) const { return selected >= 0 || Editing(); }
  bool Add();
  void Edit(int selected);
  bool Remove(int selected);
  // "Запис": stores the statement; true when stored (the screen then ends with OK).
  bool Save();

  const std::vector<Chl731Row>& Rows() const { return rows_; }
  int64_t ID() const { return id_; }
  // The field the last action put the focus on (0: no change).
  int Focus() const { return focus_; }
  void ClearFocus() { focus_ = 0; }

 private:
  int YearNumber() const;
  void ApplyCodeRules();
  void ApplyTypeRules();
  void ClearField(int field);
  void ClearEditor();
  bool Fail(const std::string& text, int field);
  bool CheckIdentifier();
  bool CheckName(int field);
  bool CheckBirth();
  bool CheckAmount(int field);
  bool CheckGross();
  void LoadRow(const Chl731Row& row);
  Chl731Row RowFromEditor() const;

  Database& db_;
  Prompter& prompter_;
  std::string eik_;
  int current_year_;
  int64_t id_;
  std::string year_;
  bool is_term_;
  bool header_on_ = true;
  std::vector<std::string> years_;
  std::vector<CountryEntry> countries_;
  std::array<bool, 18> on_{};
  int corr_ = -1;
  bool foreign_ = false;
  int type_ = -1;
  int country_ = -1;
  std::array<std::string, 16> text_;
  std::vector<Chl731Row> rows_;
  int edit_row_ = -1;
  int focus_ = 0;
  CodePicker pick_;
};

}  // namespace tarv
