// The Art. 47e statement screen "Член 47е": the year, the two row parts (Part II: persons with
// a registered gaming account; Part III: persons without one), each with its row editor, field
// checks, duplicate check and row list, and the save into CHL47, CHL47_DETAILS and PEOPLE.
// Nothing reaches the database before Save. The Qt screen shows this state and forwards every
// choice, every field left and every button; every message goes through the Prompter with the
// caption "Член 47", refusals with the error icon and the focus on the field concerned.
//
// The parts are addressed by Chl47Part; the editor's fields by their form numbers 1..8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art47e/chl47_store.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CAddChl47 {
 public:
  static constexpr const char* kCaption = "Член 47";
  static constexpr const char* kTitle = "Член 47е";
  static constexpr const char* kGroup2 =
      "Част II - ДАННИ ЗА ИЗПЛАТЕНИТЕ ПАРИЧНИ И ПРЕДМЕТНИ ПЕЧАЛБИ НА МЕСТНИ ФЛ ПО СМИСЪЛА НА "
      "ЗДДФЛ, КОИТО ИМАТ РЕГИСТРИРАНА ИГРАЛНА СМЕТКА ";
  static constexpr const char* kGroup3 =
      "Част III - ДАННИ ЗА ИЗПЛАТЕНИТЕ ПАРИЧНИ И ПРЕДМЕТНИ ПЕЧАЛБИ НА МЕСТНИ ФЛ ПО СМИСЪЛА НА "
      "ЗДДФЛ, КОИТО НЯМАТ РЕГИСТРИРАНА ИГРАЛНА СМЕТКА ";
  static const std::array<const char*, 3> kCorrections;  // "0", "1", "8"
  static const std::array<const char*, 2> kTypes;        // list position = stored value

  // "Добави" / "Актуализирай" of a part, next to its fields 1..8.
  static constexpr int kAdd = 9;

  // A new statement (id < 0) or the stored one with this ID and year. `current_year` decides
  // the year offered (last year).
  CAddChl47(Database& db, Prompter& prompter, std::string employer_eik, int current_year,
            int64_t id = -1, std::string year = {});
  // Loads the rows of a stored statement (Part II, then Part III); false when the store failed
  // (shown).
  bool Open();

  // Texts that name the threshold follow the statement year's currency.
  std::string Label(Chl47Part part, int field) const;
  std::vector<std::string> Headers(Chl47Part part) const;  // list columns 0..9

  // ---- Year
  const std::vector<std::string>& Years() const { return years_; }
  const std::string& Year() const { return year_; }
  bool YearEnabled() const { return year_on_; }
  void SetYear(const std::string& year);

  // ---- Editors
  bool Enabled(Chl47Part part, int control) const { return Ed(part).on.at(control); }
  int Correction(Chl47Part part) const { return Ed(part).corr; }  // into kCorrections, -1 none
  int Type(Chl47Part part) const { return Ed(part).type; }        // into kTypes, -1 none
  const std::string& Text(Chl47Part part, int field) const { return Ed(part).text.at(field); }

  void SetCorrection(Chl47Part part, int index);
  void SetType(Chl47Part part, int index);
  void SetText(Chl47Part part, int field, const std::string& text) {
    Ed(part).text.at(field) = text;
  }
  // Leaving field 3..8: its check; false keeps the focus where Focus() says (message shown).
  bool Leave(Chl47Part part, int field);

  // ---- Buttons
  bool Editing(Chl47Part part) const { return Ed(part).edit_row >= 0; }
  const char* AddText(Chl47Part part) const { return Editing(part) ? "Актуализирай" : "Добави"; }
  const char* EditText(Chl47Part part) const { return Editing(part) ? "Отказ" : "Редакция"; }
  bool RemoveEnabled(Chl47Part part, int selected) const {
    return selected >= 0 && !Editing(part);
  }
  bool EditEnabled(Chl47Part part, int selected) const {
    return selected >= 0 || Editing(part);
  }
  // At least one row, and no Part II row under edit.
  bool SaveEnabled() const;

  bool Add(Chl47Part part);
  void Edit(Chl47Part part, int selected);
  bool Remove(Chl47Part part, int selected);
  // "Запис": stores the statement; true when stored (the screen then ends with "Запис").
  bool Save();

  const std::vector<Chl47Row>& Rows(Chl47Part part) const { return Ed(part).rows; }
  int64_t ID() const { return id_; }

  // Where the last action put the focus: a part and a field (0: no change).
  Chl47Part FocusPart() const { return focus_part_; }
  int Focus() const { return focus_; }
  void ClearFocus() { focus_ = 0; }

 private:
  struct Editor {
    std::array<bool, 10> on{};  // fields 1..8, kAdd
    int corr = -1;
    int type = -1;
    std::array<std::string, 9> text;  // fields 3..8
    std::vector<Chl47Row> rows;
    int edit_row = -1;
  };
  Editor& Ed(Chl47Part part) { return part == kChl47Part2 ? part2_ : part3_; }
  const Editor& Ed(Chl47Part part) const { return part == kChl47Part2 ? part2_ : part3_; }

  int YearNumber() const;
  bool Fail(Chl47Part part, const std::string& text, int field);
  void Reset(Chl47Part part);
  bool CheckIdentifier(Chl47Part part);
  bool CheckName(Chl47Part part, int field);
  // The shared character rule of the amount fields; normalises the separator in place.
  static bool AmountCharactersOk(std::string& text);
  bool CheckPart2Amount(int field);
  bool CheckPart3Amount(int field);
  // Part III: field 8 holds more than field 7 times the threshold.
  bool Part3TotalOk() const;

  Database& db_;
  Prompter& prompter_;
  std::string eik_;
  int64_t id_;
  std::string year_;
  std::vector<std::string> years_;
  bool year_on_ = true;
  Editor part2_, part3_;
  Chl47Part focus_part_ = kChl47Part2;
  int focus_ = 0;
};

}  // namespace tarv
