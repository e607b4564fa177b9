/*
 * Holds the state of the employer form between a screen front end and the database. The
 * constructor fills the text slots from a starting Employer. Open loads the work-accident
 * percents, the fund flag and the per-year activity codes, and SetText and the list setters take
 * input through their rules. CheckEik, CheckRepresentative, Confirm and CheckFund refuse bad input
 * by showing a message and recording the field in focus_; Confirm may run a nested kFund form and
 * insert that fund at once. Record turns the accepted state into an Employer for the caller to
 * store, while EditActivity and Delete write to the database directly.
 */
#include "registers/employer_form.h"

#include "checks/characters.h"
#include "checks/identifiers.h"
#include "registers/activity_picker.h"
#include "registers/employer_store.h"
#include "store/reference_tables.h"
#include "text/cp1251.h"
#include "ui/message_boxes.h"

namespace tarv {
namespace {

// Record cuts the representative's name to this many code points, not bytes.
constexpr size_t kRepresentativeNameLimit = 254;

// Counts code points, so a 50-letter Cyrillic name (100 bytes in UTF-8) has length 50 and passes
// the name limit in Confirm.
size_t Length(std::string_view text) { return Utf8ToCodePoints(text).size(); }

// Keeps the first `count` code points; text that already fits is returned as given without
// re-encoding. Example: 300 code points with count 254 give the first 254.
std::string FirstCharacters(std::string_view text, size_t count) {
  std::u32string chars = Utf8ToCodePoints(text);
  if (chars.size() <= count) return std::string(text);
  chars.resize(count);
  return CodePointsToUtf8(chars);
}

// The fields whose typed text SetText reduces to ASCII digits.
bool IsDigitsOnlyField(EmployerField field) {
  switch (field) {
    case EmployerField::kEIK:
    case EmployerField::kPkod:
    case EmployerField::kPhone:
    case EmployerField::kMobil:
    case EmployerField::kFundEIK:
      return true;
    default:
      return false;
  }
}

// The fields whose typed letters SetText turns into capitals; every other text field keeps what
// was typed.
bool IsCapitalsField(EmployerField field) {
  return field == EmployerField::kName || field == EmployerField::kCity ||
         field == EmployerField::kAddress;
}

}  // namespace

// Works on code points so multi-byte Cyrillic letters are converted whole; example: "sofia ул."
// becomes "SOFIA УЛ.". Digits, punctuation and letters outside the listed ranges pass through
// unchanged.
std::string TypedCapitals(std::string_view text) {
  std::u32string chars = Utf8ToCodePoints(text);
  for (char32_t& c : chars) {
    if (c >= U'a' && c <= U'z') {
      // Example: 'a' (0x61) minus 0x20 gives 'A' (0x41).
      c -= U'a' - U'A';
    } else if (c >= 0x430 && c <= 0x44F) {  // а..я
      c -= 0x20;
    } else if (c >= 0x450 && c <= 0x45F) {  // ѐ..џ (ё, ђ, ѓ, є, ѕ, і, ї, ј, љ, њ, ћ, ќ, ў, џ)
      c -= 0x50;
    } else if (c == 0x491) {  // ґ
      c = 0x490;
    }
  }
  return CodePointsToUtf8(chars);
}

// Drops every byte that is not '0'..'9', including every byte of a non-ASCII character; example:
// "02/981-12" gives "0298112".
std::string DigitsOnly(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

// Seeds one activity row per year with empty code and name, and always stores the starting EIK.
// kAdd and kFund stop there, so only kEdit copies the other columns. A ZGVRS other than 1 is kept
// as 0, and the check box starts ticked exactly when OK holds 9 characters.
CAddEmployer::CAddEmployer(Database& db, Prompter& prompter, EmployerFormMode mode,
                           const Employer& start)
    : db_(db), prompter_(prompter), mode_(mode), original_eik_(start.EIK) {
  for (int y = kFirstActivityYear; y <= kLastActivityYear; ++y) {
    activities_.push_back({std::to_string(y), "", ""});
  }
  // Every field passed here has a slot, so dereferencing Slot's result holds.
  auto put = [this](EmployerField field, const std::string& text) { texts_[*Slot(field)] = text; };
  put(EmployerField::kEIK, start.EIK);
  if (mode_ != EmployerFormMode::kEdit) return;
  put(EmployerField::kName, start.NAME);
  put(EmployerField::kCity, start.CITY);
  put(EmployerField::kPkod, start.PKOD);
  put(EmployerField::kAddress, start.ADDRES);
  put(EmployerField::kEmail, start.EMAIL);
  put(EmployerField::kPhone, start.PHONE);
  put(EmployerField::kMobil, start.MOBIL);
  put(EmployerField::kRepresentativeId, start.REPRESANT_EGN);
  put(EmployerField::kRepresentativeName, start.REPRESANT_NAME);
  put(EmployerField::kFundEIK, start.OK);
  zgvrs_ = start.ZGVRS == 1 ? 1 : 0;
  stored_tr_zl_ = start.TR_ZL;
  member_ = start.IsFundMember();
}

// Maps kEIK..kRepresentativeName to their enum values 0..9 and kFundEIK to 10, the last element of
// texts_; kZgvrs, kTrZl, kMember and kActivities get no slot.
std::optional<size_t> CAddEmployer::Slot(EmployerField field) {
  if (field == EmployerField::kFundEIK) return 10;
  const int index = static_cast<int>(field);
  if (index >= 0 && index < 10) return static_cast<size_t>(index);
  return std::nullopt;  // a list, the check box or the activity list
}

bool CAddEmployer::Open() {
  try {
    tr_zl_entries_ = WorkAccidentPercents(db_);
    // The first percent (index 0) is the default when the table has any, -1 when it is empty. In
    // kEdit the stored TR_ZL moves it to the matching entry; a stored value missing from the table
    // leaves 0.
    tr_zl_ = tr_zl_entries_.empty() ? -1 : 0;
    for (size_t i = 0; i < tr_zl_entries_.size(); ++i) {
      if (mode_ == EmployerFormMode::kEdit && tr_zl_entries_[i] == stored_tr_zl_) {
        tr_zl_ = static_cast<int>(i);
        break;
      }
    }
    if (mode_ == EmployerFormMode::kEdit) {
      fund_ = IsInsuranceFund(db_, original_eik_);
      // Codes go into the row of the same year. Years outside
      // kFirstActivityYear..kLastActivityYear have no row and are not shown. When a year appears
      // twice, the later row in YEAR, rowid order wins.
      for (const auto& [year, code] : LoadActivityCodes(db_, original_eik_)) {
        for (ActivityRow& row : activities_) {
          if (row.year != year) continue;
          row.code = code;
          row.name = ActivityNameForYear(db_, year, code);
        }
      }
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
    return false;
  }
  return true;
}

// Fields without a slot read as a shared empty string, so the returned reference stays valid.
const std::string& CAddEmployer::Text(EmployerField field) const {
  static const std::string kNoText;
  const std::optional<size_t> slot = Slot(field);
  return slot ? texts_[*slot] : kNoText;
}

const std::string& CAddEmployer::SetText(EmployerField field, std::string_view typed) {
  const std::optional<size_t> slot = Slot(field);
  // A refused change returns the field's current text, so the caller can put the unchanged value
  // back on screen.
  if (!slot || (field == EmployerField::kEIK && eik_read_only())) return Text(field);
  std::string& text = texts_[*slot];
  if (IsDigitsOnlyField(field)) {
    text = DigitsOnly(typed);
  } else if (IsCapitalsField(field)) {
    text = TypedCapitals(typed);
  } else {
    text = std::string(typed);
  }
  return text;
}

const std::vector<std::string>& CAddEmployer::ZgvrsEntries() {
  static const std::vector<std::string> entries = {"0 - не дължи", "1 - дължи"};
  return entries;
}

// Any index other than 1, including -1 for no selection, stores 0.
void CAddEmployer::SetZgvrs(int index) { zgvrs_ = index == 1 ? 1 : 0; }

void CAddEmployer::SetTrZl(int index) {
  // Out-of-range indexes are ignored and the previous choice stays; with no percents loaded
  // nothing can be chosen.
  if (index >= 0 && static_cast<size_t>(index) < tr_zl_entries_.size()) tr_zl_ = index;
}

bool CAddEmployer::SetMember(bool ticked) {
  // CheckEik(false) lets an empty EIK through but in kAdd still refuses one already registered.
  // After a refusal the box keeps its state and focus_ is on the EIK.
  if (CheckEik(false)) member_ = ticked;
  return member_;
}

const std::vector<std::string>& CAddEmployer::ActivityHeaders() {
  static const std::vector<std::string> headers = {"Година", "ПН",
                                                   "Наименование на икономическата дейност"};
  return headers;
}

void CAddEmployer::SelectActivity(std::optional<size_t> row) {
  // A row past the end of the activity list clears the selection rather than keeping an invalid
  // index.
  selected_activity_ = row && *row < activities_.size() ? row : std::nullopt;
}

// Shows the message, records the field for focus() and returns false, so callers can return its
// result directly.
bool CAddEmployer::Refuse(EmployerField field, std::string_view message) {
  prompter_.Error(std::string(message), kMainCaption);
  focus_ = field;
  return false;
}

bool CAddEmployer::CheckEik(bool saving) {
  const std::string& eik = Text(EmployerField::kEIK);
  if (!CheckEmployerEIK(prompter_, eik, saving)) {
    focus_ = EmployerField::kEIK;
    return false;
  }
  // Only kAdd looks for duplicates: in kEdit and kFund the EIK is read-only, and an empty EIK has
  // nothing to look up. A failing lookup refuses with the database text instead of letting the EIK
  // through.
  if (mode_ != EmployerFormMode::kAdd || eik.empty()) return true;
  try {
    if (EmployerExists(db_, eik)) return Refuse(EmployerField::kEIK, kEmployerEikExistsMessage);
  } catch (const DbError& e) {
    return Refuse(EmployerField::kEIK, e.ShownText());
  }
  return true;
}

bool CAddEmployer::CheckRepresentative() {
  // On refusal CheckRepresentativeId has already shown its message; only the focus is set here.
  if (CheckRepresentativeId(prompter_, Text(EmployerField::kRepresentativeId))) return true;
  focus_ = EmployerField::kRepresentativeId;
  return false;
}

bool CAddEmployer::EditActivity(EmployerScreens& screens) {
  // The code is stored under the EIK at once, so an empty EIK is refused here as on saving.
  if (!CheckEik(true)) return false;
  // With no selected row there is nothing to edit, yet this is no refusal, so true.
  if (!selected_activity_) return true;
  ActivityRow& row = activities_[*selected_activity_];
  CAddPNID picker(db_, prompter_, row.year, row.code);
  // A picker that fails to open or is cancelled leaves the row as it was.
  if (!picker.Open() || !screens.RunActivityPicker(picker)) return true;
  try {
    // Written before the row changes: when the store fails the error is shown and the list keeps
    // the old code, so screen and PNOID stay alike.
    StoreActivityCode(db_, Text(EmployerField::kEIK), row.year, picker.chosen().code);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kMainCaption);
    return true;
  }
  row.code = picker.chosen().code;
  row.name = picker.chosen().name;
  return true;
}

bool CAddEmployer::Confirm(EmployerScreens& screens) {
  // Every EIK refusal, not only an empty field: a value typed just before pressing "Запиши"
  // has not been checked on leaving the field.
  if (!CheckEik(true)) return false;

  // Each check returns at the first refusal, so one message is shown per press and focus() names
  // the first failing field in form order.
  const std::string& name = Text(EmployerField::kName);
  if (name.empty()) return Refuse(EmployerField::kName, kNameEmptyMessage);
  if (Length(name) > 50) return Refuse(EmployerField::kName, kNameTooLongMessage);
  if (!FitsCharacterRule(name, CharacterRule::kEmployerName)) {
    return Refuse(EmployerField::kName, kEmployerNameCharsMessage);
  }

  const std::string& city = Text(EmployerField::kCity);
  if (city.empty()) return Refuse(EmployerField::kCity, kCityEmptyMessage);
  if (!FitsCharacterRule(city, CharacterRule::kSettlement)) {
    return Refuse(EmployerField::kCity, kSettlementCharsMessage);
  }

  // The postcode holds digits only, so it needs at least 4 digits; an empty postcode (length 0) is
  // refused here too.
  if (Length(Text(EmployerField::kPkod)) <= 3) {
    return Refuse(EmployerField::kPkod, kPkodShortMessage);
  }

  const std::string& address = Text(EmployerField::kAddress);
  if (address.empty()) return Refuse(EmployerField::kAddress, kAddressEmptyMessage);
  if (!FitsCharacterRule(address, CharacterRule::kAddress)) {
    return Refuse(EmployerField::kAddress, kAddressCharsMessage);
  }

  // Email, telephone and mobile may be empty; only their lengths are limited.
  if (Length(Text(EmployerField::kEmail)) > 50) {
    return Refuse(EmployerField::kEmail, kEmailTooLongMessage);
  }
  if (Length(Text(EmployerField::kPhone)) > 20) {
    return Refuse(EmployerField::kPhone, kPhoneTooLongMessage);
  }
  if (Length(Text(EmployerField::kMobil)) > 20) {
    return Refuse(EmployerField::kMobil, kMobilTooLongMessage);
  }
  // Checked on leaving the field as well; pressing "Запиши" from the field skips that.
  if (!CheckRepresentative()) return false;

  // Only a ticked box checks the fund; with the box clear Record stores OK empty.
  if (member_ && !CheckFund(screens)) return false;
  return true;
}

bool CAddEmployer::CheckFund(EmployerScreens& screens) {
  const std::string eik = Text(EmployerField::kEIK);
  const std::string fund = Text(EmployerField::kFundEIK);
  // Compares the first 9 characters, so the employer EIK 1234567890123 and the fund 123456789
  // count as the same. This runs before the length check, so the sameness message wins.
  if (eik.substr(0, 9) == fund.substr(0, 9)) {
    return Refuse(EmployerField::kFundEIK, kFundSameAsEmployerMessage);
  }
  // Exactly 9 code points; fewer or more, an empty fund EIK included, are refused.
  if (Length(fund) != 9) return Refuse(EmployerField::kFundEIK, kFundEikLengthMessage);
  if (!CheckEIK(prompter_, fund, false)) {
    return Refuse(EmployerField::kFundEIK, kWrongFundEikMessage);
  }
  std::optional<Employer> row;
  try {
    row = FindEmployer(db_, fund);
  } catch (const DbError& e) {
    return Refuse(EmployerField::kFundEIK, e.ShownText());
  }
  // A registered EIK is accepted only when it is neither a member of a fund itself nor the current
  // employer.
  if (row) {
    if (row->IsFundMember()) return Refuse(EmployerField::kFundEIK, kFundIsMemberMessage);
    if (row->LAST) return Refuse(EmployerField::kFundEIK, kCurrentCannotBeFundMessage);
    return true;
  }

  // Set before asking, so declining leaves the focus on the fund's EIK without a further message.
  focus_ = EmployerField::kFundEIK;
  if (BulgarianMessageBox(prompter_, kUnknownFundQuestion, kMainCaption, MessageButtons::kYesNo) !=
      Answer::kYes) {
    return false;
  }
  Employer start;
  start.EIK = fund;
  // The nested form runs in kFund mode: its EIK is fixed to the fund's and its membership starts
  // unticked and hidden. While it stays unticked, its Confirm does not reach CheckFund again.
  CAddEmployer fund_form(db_, prompter_, EmployerFormMode::kFund, start);
  if (!fund_form.Open() || !screens.RunEmployerForm(fund_form)) return false;
  try {
    // The fund row is inserted at once, before the caller stores this employer, so cancelling this
    // form afterwards keeps the fund.
    InsertEmployer(db_, fund_form.Record());
  } catch (const DbError& e) {
    return Refuse(EmployerField::kFundEIK, e.ShownText());
  }
  return true;
}

bool CAddEmployer::Delete() {
  if (mode_ != EmployerFormMode::kEdit) return false;
  // fund_ was read in Open and picks the warning that the members' links will be removed.
  const char* question = fund_ ? kDeleteFundQuestion : kDeleteEmployerQuestion;
  if (BulgarianMessageBox(prompter_, question, kDeleteEmployerCaption, MessageButtons::kYesNo) !=
      Answer::kYes) {
    return false;
  }
  try {
    DeleteEmployerProfile(db_, original_eik_, fund_);
  } catch (const DbError& e) {
    // Nothing was deleted (one transaction); the user learns why.
    prompter_.Error(e.ShownText(), kMainCaption);
  }
  return true;
}

// Values come through Text, so they are what SetText already filtered.
Employer CAddEmployer::Record() const {
  Employer e;
  e.EIK = Text(EmployerField::kEIK);
  e.NAME = Text(EmployerField::kName);
  e.CITY = Text(EmployerField::kCity);
  e.PKOD = Text(EmployerField::kPkod);
  e.ADDRES = Text(EmployerField::kAddress);
  e.EMAIL = Text(EmployerField::kEmail);
  e.PHONE = Text(EmployerField::kPhone);
  e.MOBIL = Text(EmployerField::kMobil);
  e.REPRESANT_EGN = Text(EmployerField::kRepresentativeId);
  e.REPRESANT_NAME =
      FirstCharacters(Text(EmployerField::kRepresentativeName), kRepresentativeNameLimit);
  e.ZGVRS = zgvrs_;
  // With no percent chosen (-1), TR_ZL stays empty.
  if (tr_zl_ >= 0) e.TR_ZL = tr_zl_entries_[static_cast<size_t>(tr_zl_)];
  // A clear box stores an empty OK even when the fund field still holds text.
  if (member_) e.OK = Text(EmployerField::kFundEIK);
  return e;
}

}  // namespace tarv
