/*
 * Holds the state of the Art. 47e entry screen: one Editor per part, with the fields it has
 * opened, its chosen correction and type, its typed texts, its rows and the row under edit. The
 * screen calls the setters in form order. SetCorrection opens the type, SetType opens the
 * identifier, and leaving field 3 looks the person up and opens the rest. Leave checks each field
 * as it is left, and Add checks them all again before it stores or replaces a row. Rows stay in
 * memory until Save passes both parts to SaveChl47. Each refusal goes through Fail, which also
 * records the part and field that the screen should focus.
 */
#include "art47e/add_chl47.h"

#include <algorithm>
#include <cstdlib>

#include "checks/identifiers.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

namespace {

// Tolerance of the cent comparisons: amounts are typed with at most a few decimals.
constexpr double kChl47Epsilon = 1e-7;

// Indexed by field number minus 4; Label and CheckName's message share these texts.
const char* const kChl47NameLabels[3] = {"4.Собствено име", "5.Презиме", "6.Фамилно име"};

}  // namespace

// The chosen correction index points into this array: Add stores the text and Edit maps it back.
const std::array<const char*, 3> CAddChl47::kCorrections = {"0", "1", "8"};
// The list position is the stored type, because Add stores std::to_string(e.type).
const std::array<const char*, 2> CAddChl47::kTypes = {
    "0-ЕГН", "1-ЛН, ЛНЧ или Сл. № от регистъра на ГЪФ"};

CAddChl47::CAddChl47(Database& db, Prompter& prompter, std::string employer_eik,
                     int current_year, int64_t id, std::string year)
    : db_(db), prompter_(prompter), eik_(std::move(employer_eik)), id_(id),
      year_(std::move(year)) {
  // The offered years come from Chl47Years.
  years_ = Chl47Years(current_year);
  if (!year_.empty() && std::find(years_.begin(), years_.end(), year_) == years_.end()) {
    years_.push_back(year_);  // a stored statement keeps the year it was made for
  }
}

bool CAddChl47::Open() {
  // A new statement has nothing to load, and its year stays selectable.
  if (id_ < 0) return true;
  try {
    // Part II loads first. A DbError from either load is shown, and Open returns false before it
    // locks the year or opens field 1.
    part2_.rows = LoadChl47Rows(db_, id_, kChl47Part2);
    part3_.rows = LoadChl47Rows(db_, id_, kChl47Part3);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  // A stored statement already has its year, so the year locks and field 1 of both parts opens at
  // once.
  year_on_ = false;
  part2_.on[1] = part3_.on[1] = true;
  return true;
}

int CAddChl47::YearNumber() const {
  // With no year chosen, the first offered year gives the threshold texts and amounts. atoi yields
  // 0 for text that does not start with digits.
  return std::atoi((year_.empty() ? years_.front() : year_).c_str());
}

// Only fields 7 and 8 differ between the parts. Any number outside 1..8 gives an empty label.
std::string CAddChl47::Label(Chl47Part part, int field) const {
  const std::string limit = Chl47LimitLabel(YearNumber());
  switch (field) {
    case 1: return "1.Код корекция";
    case 2: return "2.Тип идентификатор";
    case 3: return "3.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ";
    case 4: case 5: case 6: return kChl47NameLabels[field - 4];
    case 7:
      return part == kChl47Part2
                 ? "7.Годишен размер на изплатените печалби, превишаващ " + limit
                 : "7.Брой на изплатените печалби на участника в размер, превишаващ " + limit;
    case 8:
      return part == kChl47Part2
                 ? std::string("8. Годишен размер на изтеглените суми от игралната сметка")
                 : "8. Общ размер на изплатените печалби, всяка от които превишава " + limit;
    default: return {};
  }
}

std::vector<std::string> CAddChl47::Headers(Chl47Part part) const {
  const bool two = part == kChl47Part2;
  return {"Пор.№", "Кор.", "Тип И", "Идентификатор", "Собствено име", "Презиме", "Фамилно име",
          two ? "Годишен размер на изплатените печалби" : "Брой на изпл.печалби",
          two ? "Годишен размер на изтеглените суми" : "Общ размер на изплатените печалби", ""};
}

void CAddChl47::SetYear(const std::string& year) {
  // Once the year is locked, a choice changes nothing. An empty year closes field 1 of both parts,
  // but fields that are already open stay open.
  if (!year_on_) return;
  year_ = year;
  part2_.on[1] = part3_.on[1] = !year_.empty();
}

// This is ignored while field 1 is closed. An index of -1 clears the choice without opening the
// type.
void CAddChl47::SetCorrection(Chl47Part part, int index) {
  Editor& e = Ed(part);
  if (!e.on[1]) return;
  e.corr = index;
  if (index < 0) return;
  e.on[2] = true;
  focus_part_ = part;
  focus_ = 2;
}

// A new type clears the identifier and the names, because the identifier must be typed and checked
// again for that type.
void CAddChl47::SetType(Chl47Part part, int index) {
  Editor& e = Ed(part);
  if (!e.on[2]) return;
  e.type = index;
  if (index < 0) return;
  for (int f = 3; f <= 6; ++f) e.text[f].clear();
  // The fields after the identifier open again only once the new identifier passes.
  for (int f = 4; f <= kAdd; ++f) e.on[f] = false;
  e.on[3] = true;
  focus_part_ = part;
  focus_ = 3;
}

// This returns false, so that callers can end with `return Fail(...)`.
bool CAddChl47::Fail(Chl47Part part, const std::string& text, int field) {
  prompter_.Message(text, kCaption, MessageIcon::kError);
  focus_part_ = part;
  focus_ = field;
  return false;
}

// Fields 1 and 2 and any other number have no check here.
bool CAddChl47::Leave(Chl47Part part, int field) {
  switch (field) {
    case 3: return CheckIdentifier(part);
    case 4: case 5: case 6: return CheckName(part, field);
    case 7: case 8:
      return part == kChl47Part2 ? CheckPart2Amount(field) : CheckPart3Amount(field);
    default: return true;
  }
}

bool CAddChl47::CheckIdentifier(Chl47Part part) {
  Editor& e = Ed(part);
  const std::string id = e.text[3];
  // An empty identifier passes here and opens nothing; Add is where it is refused.
  if (id.empty()) return true;
  // The length counts code points, so a 9- or 10-character identifier passes whatever its UTF-8
  // byte count.
  const size_t n = Utf8ToCodePoints(id).size();
  if (n != 9 && n != 10) return Fail(part, "Невалидна дължина на поле 3!", 3);
  // The names are cleared before the lookup, so that a previous person's names cannot stay when
  // this identifier is unknown.
  for (int f = 4; f <= 6; ++f) e.text[f].clear();
  // This takes the oldest PEOPLE row with this identifier and type. FAMILY fills field 6, NAME_P
  // fills field 4 and SURNAME fills field 5, and a NULL column leaves its field empty.
  Recordset rs = db_.Query(
      "SELECT FAMILY, NAME_P, SURNAME FROM PEOPLE WHERE EGN = ? AND TYPE_IDENT = ? "
      "ORDER BY rowid LIMIT 1",
      {id, std::to_string(e.type)});
  if (!rs.IsEOF()) {
    e.text[6] = rs.Text("FAMILY");
    if (!rs.GetField("NAME_P").IsNull()) e.text[4] = rs.Text("NAME_P");
    if (!rs.GetField("SURNAME").IsNull()) e.text[5] = rs.Text("SURNAME");
  } else if (e.type == 0 && CheckEGN(prompter_, id, nullptr, true) == kEgnRefused) {
    return Fail(part, "Невалидно ЕГН!", 3);
  }
  // A passed identifier opens fields 4..8 and the add button, and moves the focus to the first
  // name.
  for (int f = 4; f <= kAdd; ++f) e.on[f] = true;
  focus_part_ = part;
  focus_ = 4;
  return true;
}

bool CAddChl47::CheckName(Chl47Part part, int field) {
  // Each code point must be an uppercase Cyrillic letter (U+0410..U+042F), a hyphen or a space. An
  // empty name passes, while "Иван" fails on its lowercase letters.
  for (char32_t c : Utf8ToCodePoints(Ed(part).text[field])) {
    if ((c >= 0x410 && c <= 0x42F) || c == '-' || c == ' ') continue;
    return Fail(part,
                std::string("В полето '") + kChl47NameLabels[field - 4] +
                    "' е допустимо само големи букви на кирилица и символа тире \"-\" и интервал",
                field);
  }
  return true;
}

// The comma becomes a dot in the caller's text, so "12,50" is kept as "12.50" and passes. "1.2.3",
// signs and spaces fail, and empty text passes.
bool CAddChl47::AmountCharactersOk(std::string& text) {
  std::replace(text.begin(), text.end(), ',', '.');
  int separators = 0;
  for (char c : text) {
    if (c == '.') ++separators;
    else if (c < '0' || c > '9') return false;
  }
  return separators <= 1;
}

bool CAddChl47::CheckPart2Amount(int field) {
  std::string& t = part2_.text[field];
  if (field == 7) {
    // The trimmed text is written back, so the field keeps it.
    t = TrimSpaces(t);
    if (t.empty()) return true;
    const std::string limit = Chl47LimitLabel(YearNumber());
    if (!AmountCharactersOk(t)) {
      return Fail(kChl47Part2,
                  "Некоректна стойност в поле: Годишен размер на изплатените печалби, "
                  "превишаващ " + limit,
                  7);
    }
    // The value must exceed the threshold by at least a cent; the epsilon absorbs rounding in the
    // parse. With a threshold of 5000, "5000" fails and "5000.01" passes.
    if (ParseCDouble(t) < Chl47Threshold(YearNumber()) + 0.01 - kChl47Epsilon) {
      return Fail(kChl47Part2,
                  "Стойноста на поле 7 трябва да превишава " + Chl47LimitAmount(YearNumber()), 7);
    }
    return true;
  }
  // Part II's field 8 may stay empty and has no lower bound.
  if (t.empty() || AmountCharactersOk(t)) return true;
  return Fail(kChl47Part2,
              "Некоректна стойност в поле:  Годишен размер на изтеглените суми от игралната "
              "сметка",
              8);
}

// An empty count is taken as 0, so any total of at least 0.01 passes. With a count of 2 and a
// threshold of 5000, the total must reach 10000.01.
bool CAddChl47::Part3TotalOk() const {
  const std::string& count = part3_.text[7];
  const double n = count.empty() ? 0 : ParseCDouble(count);
  const double s = ParseCDouble(part3_.text[8]);
  return s >= n * Chl47Threshold(YearNumber()) + 0.01 - kChl47Epsilon;
}

bool CAddChl47::CheckPart3Amount(int field) {
  std::string& t = part3_.text[field];
  const std::string limit = Chl47LimitLabel(YearNumber());
  if (field == 7) {
    t = TrimSpaces(t);
    if (t.empty()) return true;
    // The count needs the amount characters and a value of at least 1.
    if (!AmountCharactersOk(t) || ParseCDouble(t) < 1) {
      return Fail(kChl47Part3,
                  "Некоректна стойност в поле Брой на изплатените печалби на участника в "
                  "размер, превишаващ " + limit,
                  7);
    }
    return true;
  }
  const std::string message =
      "Некоректна стойност в поле Общ размер на изплатените печалби, всяка от които превишава " +
      limit;
  // An empty or malformed total puts the focus on field 8, but a total too small for the count
  // puts it on field 7, the count.
  if (t.empty() || !AmountCharactersOk(t)) return Fail(kChl47Part3, message, 8);
  if (!Part3TotalOk()) return Fail(kChl47Part3, message, 7);
  return true;
}

bool CAddChl47::SaveEnabled() const {
  // Only a Part II row under edit blocks the save; a Part III edit does not.
  return (!part2_.rows.empty() || !part3_.rows.empty()) && !Editing(kChl47Part2);
}

// Field 1 keeps its state. Rows and edit_row are left alone; callers that end an edit clear
// edit_row themselves.
void CAddChl47::Reset(Chl47Part part) {
  Editor& e = Ed(part);
  e.corr = e.type = -1;
  for (std::string& t : e.text) t.clear();
  for (int f = 2; f <= kAdd; ++f) e.on[f] = false;
}

// The checks run again here because Add can be pressed without leaving a field. The order is
// identifier, first name, then the amounts, and Part II's field 8 is not checked again.
bool CAddChl47::Add(Chl47Part part) {
  Editor& e = Ed(part);
  const bool two = part == kChl47Part2;
  const std::string limit = Chl47LimitLabel(YearNumber());
  if (e.text[3].empty()) {
    return Fail(part, "Поле 3.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ трябва да е попълнено!", 3);
  }
  if (e.text[4].empty()) return Fail(part, "Поле 4.Собствено име трябва да е попълнено!", 4);
  if (two) {
    const std::string name = "Поле Годишен размер на изплатените печалби, превишаващ " + limit;
    if (e.text[7].empty()) return Fail(part, name + " трябва да е попълнен!", 7);
    const double threshold = Chl47Threshold(YearNumber());
    if (ParseCDouble(e.text[7]) < threshold + 0.01 - kChl47Epsilon) {
      return Fail(part, name + " не може да бъде по-малък от " + FormatFixed(threshold, 2) + "!",
                  7);
    }
  } else {
    if (e.text[7].empty() || ParseCDouble(e.text[7]) < 1) {
      return Fail(part,
                  "Некоректна стойност в поле Брой на изплатените печалби на участника в "
                  "размер, превишаващ " + limit + "!",
                  7);
    }
    if (e.text[8].empty() || !Part3TotalOk()) {
      return Fail(part,
                  "Некоректна стойност в поле Общ размер на изплатените печалби, всяка от които "
                  "превишава " + limit + "!",
                  8);
    }
  }
  // Fields 3..7 are trimmed before the duplicate comparison and before they are stored; field 8 is
  // stored as typed.
  for (int f = 3; f <= 7; ++f) e.text[f] = TrimSpaces(e.text[f]);
  const std::string type = e.type >= 0 ? std::to_string(e.type) : std::string();
  // Two rows with the same type text and identifier in the same part count as duplicates, but the
  // same person may appear in both parts. The row under edit is skipped, so updating it unchanged
  // passes, and focus 0 leaves the focus where it is.
  for (size_t i = 0; i < e.rows.size(); ++i) {
    if (static_cast<int>(i) == e.edit_row) continue;
    if (e.rows[i][kC47Type] == type && e.rows[i][kC47Ident] == e.text[3]) {
      return Fail(part,
                  two ? "Вече има въведен ред с това ЗЛ в част II!"
                      : "Вече има въведен ред с това ЗЛ в част III!",
                  0);
    }
  }
  Chl47Row row;
  row[kC47Corr] = e.corr >= 0 ? kCorrections[e.corr] : "";
  row[kC47Type] = type;
  // Row columns 3..8 use the same numbers as form fields 3..8; kC47Ident is column 3.
  for (int f = 3; f <= 8; ++f) row[f] = e.text[f];
  // An empty Part II field 8 is stored as "0.00".
  if (two && row[kC47YearProfit].empty()) row[kC47YearProfit] = "0.00";
  if (Editing(part)) {
    // An edited row keeps its number, and a new row gets size+1. Together with the renumbering in
    // Remove, the rows stay numbered 1..n.
    row[kC47Por] = e.rows[e.edit_row][kC47Por];
    e.rows[e.edit_row] = row;
    e.edit_row = -1;
  } else {
    row[kC47Por] = std::to_string(e.rows.size() + 1);
    e.rows.push_back(row);
  }
  Reset(part);
  // After the first row is added, the year locks, so rows checked against that year's threshold
  // keep it.
  year_on_ = false;
  focus_part_ = part;
  focus_ = 1;
  return true;
}

void CAddChl47::Edit(Chl47Part part, int selected) {
  Editor& e = Ed(part);
  // While a row is under edit, this button acts as "Отказ": the typed changes are dropped and the
  // stored row is kept.
  if (Editing(part)) {
    e.edit_row = -1;
    Reset(part);
    focus_part_ = part;
    focus_ = 1;
    return;
  }
  if (selected < 0 || selected >= static_cast<int>(e.rows.size())) return;
  // Only a non-empty identifier counts as typed data worth the question.
  if (!e.text[3].empty() &&
      prompter_.Message("Имате въведени данни! При редакция на въведения запис ще ги "
                        "загубите!\r\nДа редактирам ли въведния запис?",
                        kCaption, MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return;
  }
  const Chl47Row& row = e.rows[selected];
  e.corr = -1;
  // A correction or type text outside the known values loads as -1, that is, no choice.
  for (size_t i = 0; i < kCorrections.size(); ++i) {
    if (row[kC47Corr] == kCorrections[i]) e.corr = static_cast<int>(i);
  }
  e.type = row[kC47Type] == "0" ? 0 : row[kC47Type] == "1" ? 1 : -1;
  for (int f = 3; f <= 8; ++f) e.text[f] = row[f];
  // Every field opens for the edit, field 1 included.
  for (int f = 1; f <= kAdd; ++f) e.on[f] = true;
  e.edit_row = selected;
  focus_part_ = part;
  focus_ = 1;
}

bool CAddChl47::Remove(Chl47Part part, int selected) {
  Editor& e = Ed(part);
  // Removal is refused during an edit, because erasing a row would shift the index that edit_row
  // holds.
  if (selected < 0 || selected >= static_cast<int>(e.rows.size()) || Editing(part)) return false;
  if (prompter_.Message("Потвърждавате ли изтриването на записа?", kCaption,
                        MessageIcon::kQuestion, MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  e.rows.erase(e.rows.begin() + selected);
  // The rows after the removed one move up by one number: if row 2 of 4 is removed, the old rows 3
  // and 4 become 2 and 3.
  for (size_t i = static_cast<size_t>(selected); i < e.rows.size(); ++i) {
    e.rows[i][kC47Por] = std::to_string(i + 1);
  }
  return true;
}

bool CAddChl47::Save() {
  if (!SaveEnabled()) return false;
  try {
    // A new statement takes the ID that SaveChl47 returns. On a DbError, id_ and the rows stay as
    // they were, so the save can be tried again.
    id_ = SaveChl47(db_, id_, eik_, year_, part2_.rows, part3_.rows);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCaption);
    return false;
  }
  return true;
}

}  // namespace tarv
