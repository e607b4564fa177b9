/*
 * Runs the five-page data sheet for one form 1 declaration. CInputData keeps each control's text,
 * enabled flag, list entries and tick boxes in maps keyed by field or box. The page objects CPage0
 * to CPage4 fill and judge these maps when a page opens, when a field is left, and when a page is
 * passed. Next, Back and Finish call a page's OnWizardNext or OnWizardFinish before moving on and
 * the new page's OnSetActive after it, most calls going through Guarded. The year on page 1
 * decides the page count and which fields show. Declaration() turns the controls into a
 * D1Declaration for the checks and the saved row. When editing, or using last month as a template,
 * source_ holds the stored row, and the load flags let each page copy its part once.
 */
#include "form1/input_data.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "form1/d1_codes.h"
#include "form1/d1_field_facts.h"
#include "form1/d1_person.h"
#include "form1/d1_rule_pieces.h"
#include "registers/employer_form.h"
#include "registers/employer_store.h"
#include "text/cp1251.h"
#include "text/format.h"
#include "ui/message_boxes.h"

namespace tarv {
namespace {

// The years the sheet offers.
constexpr int kFirstYear = 2003;
// Initialize lists the years from kFirstYear to kLastYear, and a clock year outside that range
// starts the sheet at kLastYear.
constexpr int kLastYear = 2026;

// Text and Entries return references, so a missing key needs objects that outlive the call. These
// static empties serve that purpose.
const std::string kEmpty;
const std::vector<std::string> kNoEntries;

constexpr const char* kSexMan = "0 - мъж";
constexpr const char* kSexWoman = "1 - жена";

// Kinds whose field 15.1 is "0" and cannot be changed.
constexpr std::string_view kNoTerminationCode[] = {"09", "12", "13", "14", "18", "19",
                                                   "22", "25", "27", "28", "72", "86",
                                                   "87", "90", "91", "94", "96", "97"};

// The value kind of a control of the sheet.
bool SheetFieldKindIs(D1Field field, D1ValueKind kind) {
  // A field without facts has no value kind, so every kind test on it is false.
  const D1FieldFacts* facts = D1FieldFactsOf(field);
  return facts && facts->kind == kind;
}

// The number the digits of a text make; 0 for an empty or non-numeric text.
int ParseNumber(std::string_view text) {
  // Texts longer than 9 digits are refused, so the sum cannot overflow an int (999999999 still
  // fits). "07" gives 7, while "", "12a" and "-3" give 0.
  if (text.empty() || text.size() > 9 || !AllDigits(text)) return 0;
  int v = 0;
  for (char c : text) v = v * 10 + (c - '0');
  return v;
}

// Zero shows as an empty text, so a stored count of 0 leaves the box blank. 5 gives "5".
std::string CountText(int value) { return value == 0 ? std::string() : std::to_string(value); }

// Returns -1 when the text is not an entry. Callers that test `<= 0` or fall through to the first
// case treat an unknown identifier kind like the EGN kind.
int IndexOf(const std::vector<std::string>& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<int>(i);
  }
  return -1;
}

// A stored amount as the field shows it: "%.2f" with the user's separator.
std::string AmountText(double value, char decimal) {
  // With ',' as the user's separator, 12.5 shows as "12,50".
  std::string text = FormatAmount(value);
  for (char& c : text) {
    if (c == '.') c = decimal;
  }
  return text;
}

// The entry of a rate list that admits a stored rate.
std::string EntryFor(const std::vector<std::string>& entries, double value) {
  // The first entry that admits the rate wins. With no match the result is empty, which clears the
  // rate field when put.
  for (const std::string& e : entries) {
    if (RateListAdmits(e, value)) return e;
  }
  return {};
}

}  // namespace

// January comes first, so index + 1 is the month number. Month(), Declaration(), Initialize and
// LoadPerson all rely on this order.
const std::array<const char*, 12>& MonthNames() {
  static const std::array<const char*, 12> kNames = {
      "Януари", "Февруари", "Март",      "Април",    "Май",     "Юни",
      "Юли",    "Август",   "Септември", "Октомври", "Ноември", "Декември"};
  return kNames;
}

// The index is the identifier kind: 0 the EGN, 1 the foreign kinds, 2 a person with Bulstat.
// Declaration() maps to IdentKind by this index, and LoadPerson maps TYPE_IDENT by it. Before 2017
// only the first two are offered.
const std::array<const char*, 3>& IdentKindNames() {
  static const std::array<const char*, 3> kNames = {"ЕГН", "ЛНЧ,Служебен номер от ГЪФ",
                                                    "ФЛ с Булстат"};
  return kNames;
}

// =============================================================================================
// CInputData

CInputData::CInputData(Database& db, Prompter& prompter, Employer employer, Mode mode, int64_t id,
                       char locale_decimal)
    : db_(db),
      prompter_(prompter),
      employer_(std::move(employer)),
      mode_(mode),
      locale_decimal_(locale_decimal),
      cache_(std::make_unique<ReferenceCache>(db)),
      id_(mode == Mode::kEditFromList ? id : -1),
      insert_(mode != Mode::kEditFromList) {
  // The default period of a new declaration comes from the local clock. SetToday replaces it.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  today_year_ = local.tm_year + 1900;
  today_month_ = local.tm_mon + 1;
}

CInputData::~CInputData() = default;

// Takes effect only when called before Open, because Initialize reads today_year_ and
// today_month_.
void CInputData::SetToday(int year, int month) {
  today_year_ = year;
  today_month_ = month;
}

bool CInputData::Open() {
  // Starts on page index 0 with no focus. A database failure in Initialize, or a stored row that
  // could not be loaded in edit mode, closes the sheet, and Open returns false.
  page_ = 0;
  focus_ = D1Field::kNone;
  const bool ok = Guarded([this] {
    page0_.Initialize();
    return true;
  });
  if (!ok || (mode_ == Mode::kEditFromList && !source_)) {
    closed_ = true;
    return false;
  }
  // The sheet starts unedited whatever Initialize put, so a Cancel right after opening asks
  // nothing.
  edited_ = false;
  focus_ = FirstEditableField();
  return true;
}

int CInputData::Year() const {
  // 0 when the year is blank or not digits. Page count, visibility and many checks treat 0 as an
  // unknown year.
  const int y = ParseNumber(Text(D1Field::kYear));
  return y;
}

int CInputData::Month() const {
  // Matched by the shown name. A text that is not one of the twelve names gives 0.
  const auto& names = MonthNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (Text(D1Field::kMonth) == names[i]) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool CInputData::IsDeletingDeclaration() const {
  return Text(D1Field::kCorrection) == kDeletingDeclarationShown;
}

// Years 2003 and 2004 have four pages. Every other year, and an unknown year 0, has five.
int CInputData::PageCount() const { return Year() != 0 && Year() <= 2004 ? 4 : 5; }

bool CInputData::FinishVisible() const {
  // The Finish button shows on the last page, or on page index 1 when the correction is the
  // deleting one, because a deleting declaration ends there (CPage1::OnWizardFinish saves it).
  return page_ == PageCount() - 1 || (page_ == 1 && IsDeletingDeclaration());
}

bool CInputData::NextVisible() const { return !FinishVisible(); }

bool CInputData::FurtherEntry() const {
  // True only after a new declaration was saved with "Продължение" ticked, which Initialize ticks
  // by default.
  return saved_ && mode_ == Mode::kNew && Box(SheetBox::kContinue);
}

const std::string& CInputData::Text(D1Field field) const {
  auto it = text_.find(field);
  return it == text_.end() ? kEmpty : it->second;
}

int CInputData::Number(D1Field field) const { return ParseNumber(Text(field)); }

bool CInputData::Enabled(D1Field field) const {
  auto it = enabled_.find(field);
  // A field never enabled or disabled counts as enabled.
  return it == enabled_.end() || it->second;
}

bool CInputData::Visible(D1Field field) const {
  // A field without facts always shows. Otherwise its facts decide by year, so changing the year
  // can hide or show it.
  const D1FieldFacts* facts = D1FieldFactsOf(field);
  return !facts || facts->ShownIn(Year());
}

ControlState CInputData::State(D1Field field) const { return {Enabled(field), Visible(field)}; }

const std::vector<std::string>& CInputData::Entries(D1Field field) const {
  auto it = entries_.find(field);
  return it == entries_.end() ? kNoEntries : it->second;
}

bool CInputData::Box(SheetBox box) const {
  // A box never set counts as unticked.
  auto it = boxes_.find(box);
  return it != boxes_.end() && it->second;
}

ControlState CInputData::BoxState(SheetBox box) const {
  // For example, year 2014 shows "5.3" and hides the pension-fund box. An unknown year 0 shows
  // only "5.3": both "Продължение" and the pension-fund box hide.
  auto it = box_enabled_.find(box);
  ControlState state{it == box_enabled_.end() || it->second, true};
  const int y = Year();
  if (box == SheetBox::kUniversalFund) state.visible = y >= 2015;
  if (box == SheetBox::kInvalid) state.visible = y <= 2014;
  if (box == SheetBox::kContinue) state.visible = y >= 2005;
  return state;
}

void CInputData::SetBox(SheetBox box, bool ticked) {
  // A change to a disabled box is ignored. edited_ is set only when the tick really changes.
  if (!BoxState(box).enabled) return;
  if (Box(box) != ticked) edited_ = true;
  boxes_[box] = ticked;
  // Ticking or clearing "Само за ЗГВРС" makes page index 2 lock or reopen its fields at once.
  if (box == SheetBox::kOnlyZgvrs)
    Guarded([this] {
      page2_.OnOnlyZgvrsChanged();
      return true;
    });
}

std::string CInputData::BoxLabel(SheetBox box) const {
  switch (box) {
    case SheetBox::kPreviousMonth:
      return "Данни от предх.месец";
    case SheetBox::kUniversalFund:
      return "Осигуряване за ДЗПО в УПФ или за фонд \"Пенсии\" в размера за УПФ";
    case SheetBox::kInvalid:
      return "5.3.Лице с трайно намалена работоспособност от 50 до 100%";
    case SheetBox::kOnlyHealth:
      // The label follows the kind: with kind "90", which CPage2 ticks this box for, the wording
      // changes.
      return Text(D1Field::kC12) == "90" ? "Без социална част" : "Само за здравно";
    case SheetBox::kOnlyZgvrs:
      return "Само за ЗГВРС";
    case SheetBox::kContinue:
      return "Продължение";
  }
  return {};
}

std::string CInputData::GroupCaption() const {
  return Year() >= 2012 ? "За ЛНЧ/Сл.номер" : "За ЛНЧ";
}

// Pages count from 0 here, titles from 1: page 2 gives "СТРАНИЦА 3".
std::string CInputData::PageTitle(int page) { return "СТРАНИЦА " + std::to_string(page + 1); }

std::string CInputData::Caption() const {
  if (page_ == 0) return kInputSheetCaption;
  // The period is yyyymm: 2015 and March give "201503". An unknown month gives "201500".
  char period[16];
  std::snprintf(period, sizeof period, "%d%02d", Year(), Month());
  return "Обр.1 - " + PageTitle(page_) + " - ЕГН:" + Text(D1Field::kIdentifier) + " Име " +
         Text(D1Field::kFamily) + " " + Text(D1Field::kInitials) + " за период:" + period;
}

std::string CInputData::Label(D1Field field) const {
  const D1FieldFacts* facts = D1FieldFactsOf(field);
  return facts ? std::string(facts->LabelIn(Year())) : std::string();
}

void CInputData::SetText(D1Field field, const std::string& typed) {
  const std::string before = Text(field);
  // Names are held in capitals, as the employer's screen holds them.
  const std::string text =
      field == D1Field::kFamily || field == D1Field::kInitials ? TypedCapitals(typed) : typed;
  // edited_, like the reactions below, fires only when the text really changed, so putting the
  // same text twice is harmless.
  if (text != before) edited_ = true;
  Put(field, text);
  switch (field) {
    case D1Field::kYear:
      // A new year rebuilds the identifier kinds and the enabling of the birth fields. It runs
      // through Guarded like the other page handlers.
      if (text != before)
        Guarded([this] {
          page0_.OnYearChanged();
          return true;
        });
      break;
    case D1Field::kIdentKind:
      // A new identifier kind can clear an identifier that does not fit it and changes which birth
      // fields are open.
      if (text != before) page0_.OnIdentKindChanged();
      break;
    case D1Field::kC12:
      // The second character acts as leaving the field.
      if (text != before && Utf8ToCodePoints(text).size() == 2) Leave(D1Field::kC12);
      break;
    default:
      break;
  }
}

bool CInputData::Leave(D1Field field) {
  // Leaving a disabled field always succeeds. The identifier, kind and activity fields have their
  // own handlers; every other field is judged by its value kind. A false return keeps the user in
  // the field.
  if (!State(field).enabled) return true;
  switch (field) {
    case D1Field::kIdentifier:
      return Guarded([this] { return page0_.OnLeaveIdentifier(); });
    case D1Field::kC12:
      return Guarded([this] { return page1_.OnLeaveKind(); });
    case D1Field::kC123:
      return Guarded([this] { return page1_.OnLeaveActivity(); });
    default:
      break;
  }
  const std::string& text = Text(field);
  if (SheetFieldKindIs(field, D1ValueKind::kAmount)) {
    // The refusal names this field through AmountFieldMessage, and ShowFailure puts the focus on
    // it.
    if (!ParseAmountField(text)) {
      ShowFailure({AmountFieldMessage(field), field});
      return false;
    }
    // The other separator becomes the user's.
    std::string normal = text;
    // Both separators become the user's: with ',' as the separator, "12.50" becomes "12,50". With
    // '.', "12,50" becomes "12.50".
    for (char& c : normal) {
      if (c == '.' || c == ',') c = locale_decimal_;
    }
    Put(field, normal);
    return true;
  }
  if (SheetFieldKindIs(field, D1ValueKind::kDigitBox)) {
    // The width passed to ParseDigitBox is 2 for kP1 and 9 for every other digit box.
    if (!ParseDigitBox(text, field == D1Field::kP1 ? 2 : 9)) {
      focus_ = field;
      return false;
    }
    return true;
  }
  // A count field must be all digits. On failure only the focus moves; no message is shown here.
  if (SheetFieldKindIs(field, D1ValueKind::kCount) && !AllDigits(text)) {
    focus_ = field;
    return false;
  }
  return true;
}

void CInputData::ShowFailure(const D1RuleFailure& failure) {
  // An empty message shows nothing, but the focus still moves to the named field.
  if (!failure.message.empty()) {
    std::string text = failure.message;
    // On the pages of amounts the refusal names its field and the limit it broke.
    if (page_ >= 3 && failure.focus != D1Field::kNone) {
      // page_ counts from 0, so this covers the fourth and fifth pages.
      text += "\r\n\r\nПоле " + FieldName(failure.focus);
      if (!failure.limit.empty()) text += ": " + failure.limit;
    }
    prompter_.Message(text, failure.caption, MessageIcon::kError);
  }
  if (failure.focus != D1Field::kNone) focus_ = failure.focus;
}

void CInputData::ShowError(const std::string& text) {
  prompter_.Message(text, std::string(kD1Caption), MessageIcon::kError);
}

void CInputData::ShowDbError(const DbError& e) { ShowError(e.ShownText()); }

// Only DbError is caught: it is shown and becomes false, so a failed query leaves the sheet open
// on its page. Other exceptions pass through.
bool CInputData::Guarded(const std::function<bool()>& operation) {
  try {
    return operation();
  } catch (const DbError& e) {
    ShowDbError(e);
    return false;
  }
}

void CInputData::GoTo(int page) {
  // page_ changes before OnSetActive runs, so the page's handlers and FirstEditableField see the
  // new page. A failure inside OnSetActive is shown, but the page still changes.
  page_ = page;
  Guarded([this, page] {
    switch (page) {
      case 0:
        page0_.OnSetActive();
        break;
      case 1:
        page1_.OnSetActive();
        break;
      case 2:
        page2_.OnSetActive();
        break;
      case 3:
        page3_.OnSetActive();
        break;
      case 4:
        page4_.OnSetActive();
        break;
      default:
        break;
    }
    return true;
  });
  // A page opens with the focus on its first field, never on a button.
  if (focus_ == D1Field::kNone) focus_ = FirstEditableField();
}

void CInputData::Next() {
  // The focus is cleared, so a passed page opens on its first field. A failed check sets the focus
  // through ShowFailure and the page stays.
  if (closed_ || !NextVisible()) return;
  focus_ = D1Field::kNone;
  switch (page_) {
    case 0:
      if (Guarded([this] { return page0_.OnWizardNext(); })) GoTo(1);
      break;
    case 1:
      if (Guarded([this] { return page1_.OnWizardNext(); })) GoTo(2);
      break;
    case 2:
      if (!Guarded([this] { return page2_.OnWizardNext(); })) break;
      GoTo(3);
      // "Само за ЗГВРС" passes page 4 through at once, with its own checks.
      if (Box(SheetBox::kOnlyZgvrs) && NextVisible()) Next();
      break;
    case 3:
      if (Guarded([this] { return page3_.OnWizardNext(); })) GoTo(4);
      break;
    default:
      break;
  }
}

void CInputData::Back() {
  if (closed_ || page_ == 0) return;
  focus_ = D1Field::kNone;
  // Going back from page index 4 skips the page index 3 that "Само за ЗГВРС" passed through.
  if (page_ == 4 && Box(SheetBox::kOnlyZgvrs)) {
    GoTo(2);
  } else {
    GoTo(page_ - 1);
  }
}

void CInputData::Finish() {
  if (closed_ || !FinishVisible()) return;
  focus_ = D1Field::kNone;
  // Each handler refuses when its case does not apply: page index 1 only for a deleting
  // declaration, page index 3 only in a four-page year.
  if (page_ == 1) {
    Guarded([this] { return page1_.OnWizardFinish(); });
  } else if (page_ == 3) {
    Guarded([this] { return page3_.OnWizardFinish(); });
  } else if (page_ == 4) {
    Guarded([this] { return page4_.OnWizardFinish(); });
  }
}

bool CInputData::Cancel() {
  if (closed_) return true;
  // Asks only when something was edited. Any answer but Yes keeps the sheet open.
  if (edited_ && BulgarianMessageBox(prompter_, kDiscardSheetQuestion, kInputSheetCaption,
                                     MessageButtons::kYesNo) != Answer::kYes) {
    return false;
  }
  closed_ = true;
  return true;
}

D1Field CInputData::FirstEditableField() const {
  // Facts number pages from 1 and page_ from 0. The first field in table order that shows and is
  // enabled wins; when there is none, the result is kNone.
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    if (f.page == page_ + 1 && Visible(f.field) && Enabled(f.field)) return f.field;
  }
  return D1Field::kNone;
}

std::string CInputData::FieldName(D1Field field) const {
  const D1FieldFacts* facts = D1FieldFactsOf(field);
  if (!facts) return {};
  // A short name gives "<number>.<short name>". Without one, the year's label is used.
  if (!facts->short_name.empty()) {
    return std::string(facts->number) + "." + std::string(facts->short_name);
  }
  const std::string label(facts->LabelIn(Year()));
  // A label that is only the number ("5.") gets nothing more.
  return label.size() > facts->number.size() + 1 ? label : std::string(facts->number);
}

std::array<std::string, 4> CInputData::RateHeadings() const {
  // The headings change wording from 2015 onward.
  if (Year() <= 2014) {
    return {"Процент ос.вноски за соц.осигуряване", "Процент ос.вноски за здр.осигуряване",
            "За сметка на работодателя", "За сметка на осиг. лице"};
  }
  return {"Размер ос.вноски за соц.осигуряване", "Размер ос.вноски за здр.осигуряване",
          "За сметка на осигурителя", "За сметка на осигуряващия"};
}

void CInputData::Personal() {
  // Ignored while the identifier is locked (editing a stored row). edited_ is set even when the
  // picker is then cancelled; the three pickers below do the same.
  if (!State(D1Field::kIdentifier).enabled) return;
  edited_ = true;
  Guarded([this] {
    page0_.OnPersonal();
    return true;
  });
}

void CInputData::PickKind() {
  if (!State(D1Field::kC12).enabled) return;
  edited_ = true;
  Guarded([this] {
    page1_.OnPickKind();
    return true;
  });
}

void CInputData::PickNkid() {
  if (!State(D1Field::kC122).enabled) return;
  edited_ = true;
  Guarded([this] {
    page1_.OnPickNkid();
    return true;
  });
}

void CInputData::PickActivity() {
  if (!State(D1Field::kC123).enabled) return;
  edited_ = true;
  Guarded([this] {
    page1_.OnPickActivity();
    return true;
  });
}

bool CInputData::LoadSource(int64_t id) {
  // All four page load flags are set even when the row is missing, in which case the function
  // returns false.
  source_ = LoadD1Record(db_, id);
  load2_ = load3_ = load4_ = load5_ = true;
  return source_.has_value();
}

D1Declaration CInputData::Declaration() const {
  D1Declaration d;
  d.correction = Text(D1Field::kCorrection);
  d.month = Month();
  d.year = Year();
  d.EIK = Text(D1Field::kEik);
  // A kind text not in the current list (-1) falls to the EGN kind.
  const int kind = IndexOf(Entries(D1Field::kIdentKind), Text(D1Field::kIdentKind));
  d.ident_kind = kind == 2   ? IdentKind::kBulstat
                 : kind == 1 ? IdentKind::kForeign
                             : IdentKind::kEgn;
  d.EGN = Text(D1Field::kIdentifier);
  // Birth data is read only in the years where those fields show. An unmatched month name leaves
  // birth_month at its default.
  if (Visible(D1Field::kBirthDay)) {
    d.birth_day = Number(D1Field::kBirthDay);
    const std::string& month = Text(D1Field::kBirthMonth);
    for (size_t i = 0; i < MonthNames().size(); ++i) {
      if (month == MonthNames()[i]) d.birth_month = static_cast<int>(i) + 1;
    }
    d.birth_year = Text(D1Field::kBirthYear);
    const std::string& sex = Text(D1Field::kSex);
    // Only the two listed entries map, to "0" and "1". Any other text gives "".
    d.sex = sex == kSexMan ? "0" : sex == kSexWoman ? "1" : "";
  }
  d.invalid = Box(SheetBox::kInvalid);
  d.universal_fund = Box(SheetBox::kUniversalFund);
  d.FAMILY = Text(D1Field::kFamily);
  d.INITIALS = Text(D1Field::kInitials);
  d.born_before_1960 = BornBefore1960();

  d.C12 = Text(D1Field::kC12);
  d.C121 = Text(D1Field::kC121);
  d.C122 = Text(D1Field::kC122);
  d.C123 = Text(D1Field::kC123);
  // A blank 12.4 is saved as "0". 13 is "0" when it is hidden or blank.
  d.C124 = Text(D1Field::kC124).empty() ? "0" : Text(D1Field::kC124);
  d.C13 = Visible(D1Field::kC13) && !Text(D1Field::kC13).empty() ? Text(D1Field::kC13) : "0";
  if (Visible(D1Field::kC13_1)) {
    d.summed = {Number(D1Field::kC13_1), Number(D1Field::kC13_2)};
  }
  for (int k = 1; k <= 5; ++k) {
    d.starts[static_cast<size_t>(k - 1)] = Number(StartDayField(k));
    d.ends[static_cast<size_t>(k - 1)] = Number(EndDayField(k));
  }
  d.code15_1 = Visible(D1Field::kCode15_1) ? Number(D1Field::kCode15_1) : 0;

  d.only_health = Box(SheetBox::kOnlyHealth);
  d.only_zgvrs = Box(SheetBox::kOnlyZgvrs);
  // Hidden counts read as 0. The P2..P5 boxes are read even when hidden.
  auto count = [this](D1Field f) { return Visible(f) ? Number(f) : 0; };
  d.days.c16.code = count(D1Field::kP1);
  // Field 16's days come from two digit boxes: P2 2 and P3 1 give 21.
  d.days.c16.days = Number(D1Field::kP2) * 10 + Number(D1Field::kP3);
  d.days.c16.statutory_hours = Number(D1Field::kP4);
  d.days.c16.contract_hours = Number(D1Field::kP5);
  d.days.C161 = count(D1Field::kC161);
  d.days.C162 = count(D1Field::kC162);
  d.days.C163 = count(D1Field::kC163);
  d.days.C164 = count(D1Field::kC164);
  d.days.C165 = count(D1Field::kC165);
  d.days.C166 = count(D1Field::kC166);
  d.days.C16A = count(D1Field::kC16A);
  d.days.C167 = count(D1Field::kC167);
  d.days.C168 = count(D1Field::kC168);

  auto amount = [this](D1Field f) {
    // A hidden amount, or one that does not parse, counts as 0.0.
    return Visible(f) ? ParseAmountField(Text(f)).value_or(0) : 0.0;
  };
  D1Amounts& a = d.amounts;
  a.C17 = amount(D1Field::kC17);
  a.C171 = amount(D1Field::kC171);
  a.C172 = amount(D1Field::kC172);
  a.C19 = amount(D1Field::kC19);
  a.C21 = amount(D1Field::kC21);
  a.C24 = amount(D1Field::kC24);
  a.C27 = amount(D1Field::kC27);
  a.C29 = amount(D1Field::kC29);
  a.C31 = amount(D1Field::kC31);
  a.C31A = amount(D1Field::kC31A);
  a.C32 = amount(D1Field::kC32);
  a.C33 = amount(D1Field::kC33);
  a.C34 = amount(D1Field::kC34);

  // Rates stay as their shown entry text here. A hidden rate is empty.
  auto rate = [this](D1Field f) { return Visible(f) ? Text(f) : std::string(); };
  D1RateTexts& r = d.rates;
  r.C18 = rate(D1Field::kC18);
  r.C1801 = rate(D1Field::kC1801);
  r.C1802 = rate(D1Field::kC1802);
  r.C2001 = rate(D1Field::kC2001);
  r.C2002 = rate(D1Field::kC2002);
  r.C2201 = rate(D1Field::kC2201);
  r.C2202 = rate(D1Field::kC2202);
  r.C2211 = rate(D1Field::kC2211);
  r.C2212 = rate(D1Field::kC2212);
  r.C2221 = rate(D1Field::kC2221);
  r.C2301 = rate(D1Field::kC2301);
  r.C2501 = rate(D1Field::kC2501);
  r.C2601 = rate(D1Field::kC2601);
  r.C2602 = rate(D1Field::kC2602);
  r.C2801 = rate(D1Field::kC2801);
  r.C30 = rate(D1Field::kC30);
  return d;
}

bool CInputData::BornBefore1960() const {
  const int kind = IndexOf(Entries(D1Field::kIdentKind), Text(D1Field::kIdentKind));
  // For an EGN, or an unknown kind, IdentifierFitsKind reports the answer through its out flag.
  // `before` starts false in case it sets nothing.
  if (kind <= 0) {
    bool before = false;
    IdentifierFitsKind(IdentKind::kEgn, Text(D1Field::kIdentifier), &before);
    return before;
  }
  // A foreign person: from 2015 the pension-fund box says it, before that the birth year.
  if (Year() >= 2015) return !Box(SheetBox::kUniversalFund);
  const int birth = ParseNumber(Text(D1Field::kBirthYear));
  return birth == 0 || birth < 1960;
}

InsuredPerson CInputData::Person() const {
  // Built from Declaration(), so it carries the same identifier kind and birth data. Any sex but
  // "1" becomes 0, and a blank birth year becomes 0.
  const D1Declaration d = Declaration();
  InsuredPerson p;
  p.egn = d.EGN;
  p.family = d.FAMILY;
  p.initials = d.INITIALS;
  p.kind = static_cast<int>(d.ident_kind);
  p.birth_day = d.birth_day;
  p.birth_month = d.birth_month;
  p.birth_year = ParseNumber(d.birth_year);
  p.sex = d.sex == "1" ? 1 : 0;
  p.declaration_year = d.year;
  return p;
}

// Uses nothing of the sheet, only the declaration. Blank 12.1 and 12.3 are stored as "0", which
// CPage1::Load turns back into blanks.
D1Record DeclarationRecord(const D1Declaration& d) {
  D1Record r;
  r.EIK = d.EIK;
  r.EGN = d.EGN;
  r.YEAR = std::to_string(d.year);
  r.MONTH = std::to_string(d.month);
  r.K_KOR = StoredCorrectionCode(d.correction);
  r.C12 = d.C12;
  r.C121 = d.C121.empty() ? "0" : d.C121;
  r.C122 = d.C122;
  r.C123 = d.C123.empty() ? "0" : d.C123;
  r.C124 = d.C124;
  r.C13 = d.C13;
  // 13.1 is encoded only from 2015. Earlier years store it empty.
  r.C131 = d.year >= 2015 ? EncodeC131(d.year, d.summed) : std::string();
  r.C14 = EncodePeriodDays(d.starts);
  r.C15 = EncodePeriodDays(d.ends);
  Field16 c16 = d.days.c16;
  // The code of field 16 comes from the P1 box up to 2016, from code 15.1 for 2017 to 2020, and is
  // 0 from 2021. For example, year 2018 with code 15.1 set to 2 gives code 2.
  c16.code = d.year <= 2016 ? d.days.c16.code : (d.year <= 2020 ? d.code15_1 : 0);
  r.C16 = EncodeC16(c16);
  r.C161 = EncodeDayCount(d.days.C161);
  r.C162 = EncodeDayCount(d.days.C162);
  r.C163 = EncodeDayCount(d.days.C163);
  r.C164 = EncodeDayCount(d.days.C164);
  r.C165 = EncodeDayCount(d.days.C165);
  r.C166 = EncodeDayCount(d.days.C166);
  r.C16A = EncodeDayCount(d.days.C16A);
  // 16.7 and 16.8 are encoded as hours; the others as day counts.
  r.C167 = EncodeHourCount(d.days.C167);
  r.C168 = EncodeHourCount(d.days.C168);
  const D1Amounts& a = d.amounts;
  r.C17 = a.C17;
  r.C171 = a.C171;
  r.C172 = a.C172;
  r.C19 = a.C19;
  r.C21 = a.C21;
  r.C24 = a.C24;
  r.C27 = a.C27;
  r.C29 = a.C29;
  r.C31 = a.C31;
  r.C31A = a.C31A;
  r.C32 = a.C32;
  r.C33 = a.C33;
  r.C34 = a.C34;
  return r;
}

D1Record CInputData::BuildRecord(bool error) const {
  const D1Declaration d = Declaration();
  const std::string now = RecordTimeStampNow();
  D1Record r = DeclarationRecord(d);
  // A new row, or one saved from last month's template, gets a fresh creation stamp, no ID and no
  // SEND.
  if (!insert_ && source_) {
    // Keeps ID, SEND and DATE_CREATE of the row being edited.
    r.ID = source_->ID;
    r.SEND = source_->SEND;
    r.DATE_CREATE = source_->DATE_CREATE;
    r.DATE_MODIFIED = now;
  } else {
    r.DATE_CREATE = now;
  }
  // A disabled 12.2 (inactive kind or deleting declaration) clears the activity fields of the
  // stored row.
  if (!Enabled(D1Field::kC122)) ClearActivityFields(r);
  // Rates are stored as numbers parsed from the shown entry, into the record column that the
  // facts' member pointer names. A hidden rate is stored as 0.
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    if (f.kind == D1ValueKind::kRate)
      r.*(f.stored) = Visible(f.field) ? ParseCDouble(Text(f.field)) : 0;
  }
  r.ERROR_C = error ? "1" : "";
  return r;
}

// Unlike BuildRecord, the edited row's SEND is not carried over. From 2017 field 16 is stored as
// "0"; earlier it is empty.
D1Record CInputData::BuildDeletingRecord() const {
  const D1Declaration d = Declaration();
  const std::string now = RecordTimeStampNow();
  D1Record r;
  if (!insert_ && source_) {
    r.ID = source_->ID;
    r.DATE_CREATE = source_->DATE_CREATE;
    r.DATE_MODIFIED = now;
  } else {
    r.DATE_CREATE = now;
  }
  r.EIK = d.EIK;
  r.EGN = d.EGN;
  r.YEAR = std::to_string(d.year);
  r.MONTH = std::to_string(d.month);
  r.K_KOR = std::string(kDeletingDeclaration);
  r.C12 = d.C12;
  r.C16 = d.year >= 2017 ? "0" : "";
  return r;  // every other code and day empty, every amount 0, SEND and ERROR_C empty
}

void CInputData::WriteRecord(D1Record record) {
  // A new declaration, including one built from last month's template (insert_ stays true then),
  // is inserted, and id_ takes the new ID.
  if (insert_ || !source_) {
    id_ = InsertD1Record(db_, record, D1Columns::kYearForm);
    return;
  }
  if (!UpdateD1Record(db_, record, D1Columns::kYearForm)) {
    // The row is gone: the declaration is kept as a new row rather than lost.
    id_ = InsertD1Record(db_, record, D1Columns::kYearForm);
  }
}

bool CInputData::SaveDeclaration() {
  const D1Declaration d = Declaration();
  // A failed combination check still allows saving when the user answers Yes; the row is then
  // marked with ERROR_C "1". Runs under the page handler's Guarded, so a DbError is shown and
  // leaves saved_ and closed_ unchanged.
  const CombinationFailure failure = FinalCombinationCheck(d, cache());
  bool error = false;
  if (failure != CombinationFailure::kNone) {
    if (BulgarianMessageBox(prompter_, CombinationQuestion(failure),
                            std::string(kD1ErrorQuestionCaption), MessageButtons::kYesNo,
                            MessageIcon::kQuestion) != Answer::kYes) {
      return false;
    }
    error = true;
  }
  // The person and the declaration are stored together or not at all.
  Transaction tx(db_);
  SaveD1Person(db_, Person(), d.universal_fund);
  WriteRecord(BuildRecord(error));
  tx.Commit();
  // saved_ lets FurtherEntry offer another entry, and closed_ makes every later button a no-op.
  saved_ = closed_ = true;
  return true;
}

bool CInputData::SaveDeleting() {
  Transaction tx(db_);
  // The deleting path saves the person without the pension-fund flag that SaveDeclaration passes.
  SaveInsuredPerson(db_, Person());
  WriteRecord(BuildDeletingRecord());
  tx.Commit();
  saved_ = closed_ = true;
  return true;
}

// =============================================================================================
// Page 1

void CPage0::Initialize() {
  // The fixed lists are filled first, because OnYearChanged and the later Put calls read them.
  // Defaults for a new declaration come next, and in edit-from-list mode the stored row then
  // overwrites them.
  CInputData& s = s_;
  s.entries_[D1Field::kCorrection] = {"0", "1", std::string(kDeletingDeclarationShown)};
  s.entries_[D1Field::kMonth].assign(MonthNames().begin(), MonthNames().end());
  auto& years = s.entries_[D1Field::kYear];
  years.clear();
  char buf[8];
  // Four-digit years from 2003 to 2026.
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    std::snprintf(buf, sizeof buf, "%04d", y);
    years.push_back(buf);
  }
  auto& days = s.entries_[D1Field::kBirthDay];
  days.clear();
  for (int d = 1; d <= 31; ++d) {
    std::snprintf(buf, sizeof buf, "%02d", d);
    days.push_back(buf);
  }
  s.entries_[D1Field::kBirthMonth].assign(MonthNames().begin(), MonthNames().end());
  s.entries_[D1Field::kSex] = {kSexMan, kSexWoman};
  s.entries_[D1Field::kC124] = {"0", "1"};
  s.entries_[D1Field::kC13] = {"0", "1"};
  s.entries_[D1Field::kCode15_1] = {"0", "1", "2"};
  s.entries_[D1Field::kC121] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

  int year = s.today_year_;
  // A clock outside the offered years starts at kLastYear. An invalid month starts at January.
  if (year < kFirstYear || year > kLastYear) year = kLastYear;
  const int month = s.today_month_ >= 1 && s.today_month_ <= 12 ? s.today_month_ : 1;
  s.Put(D1Field::kCorrection, "0");
  s.Put(D1Field::kMonth, MonthNames()[static_cast<size_t>(month - 1)]);
  s.Put(D1Field::kYear, std::to_string(year));
  s.Put(D1Field::kEik, s.employer_.EIK);
  s.Put(D1Field::kIdentKind, IdentKindNames()[0]);
  s.Put(D1Field::kC13, "0");
  s.Put(D1Field::kCode15_1, "0");
  // The EIK is locked to the employer's. In edit mode it shows the stored row's EIK instead.
  s.Enable(D1Field::kEik, false);
  // "Продължение" starts ticked. "Данни от предх.месец" stays disabled until LoadPerson finds a
  // month to offer.
  s.boxes_[SheetBox::kContinue] = true;
  s.box_enabled_[SheetBox::kPreviousMonth] = false;
  OnYearChanged();

  if (s.mode_ != CInputData::Mode::kEditFromList) return;
  // A missing row leaves the defaults in place, and Open then closes the sheet because source_ is
  // empty.
  if (!s.LoadSource(s.id_)) return;
  const D1Record& row = *s.source_;
  s.Put(D1Field::kCorrection, ShownCorrectionCode(row.K_KOR));
  const int row_month = ParseNumber(row.MONTH);
  // A stored month of "3" or "03" both give March. A month out of range keeps the default month.
  if (row_month >= 1 && row_month <= 12) {
    s.Put(D1Field::kMonth, MonthNames()[static_cast<size_t>(row_month - 1)]);
  }
  s.Put(D1Field::kYear, row.YEAR);
  s.Put(D1Field::kEik, row.EIK);
  s.Put(D1Field::kIdentifier, row.EGN);
  // Run again for the stored year before the identity is locked, so that the kinds list and birth
  // fields match that year.
  OnYearChanged();
  s.Enable(D1Field::kIdentKind, false);
  s.Enable(D1Field::kIdentifier, false);
  LoadPerson();
  // Editing never offers the previous month as a template.
  s.box_enabled_[SheetBox::kPreviousMonth] = false;
}

void CPage0::OnYearChanged() {
  CInputData& s = s_;
  const int y = s.Year();
  auto& kinds = s.entries_[D1Field::kIdentKind];
  // Two kinds are offered before 2017 and three from 2017.
  kinds.assign(IdentKindNames().begin(), IdentKindNames().begin() + (y >= 2017 ? 3 : 2));
  // A Bulstat kind left in place when the year moves to 2016 or earlier falls back to kind 1 and
  // loses the identifier and name.
  if (y <= 2016 && s.Text(D1Field::kIdentKind) == IdentKindNames()[2]) {
    s.Put(D1Field::kIdentKind, IdentKindNames()[1]);
    s.Put(D1Field::kIdentifier, "");
    s.Put(D1Field::kFamily, "");
    s.Put(D1Field::kInitials, "");
  }
  OnIdentKindChanged();
}

void CPage0::OnIdentKindChanged() {
  CInputData& s = s_;
  const int y = s.Year();
  const int kind = IndexOf(s.Entries(D1Field::kIdentKind), s.Text(D1Field::kIdentKind));
  const bool foreign = kind > 0;
  for (D1Field f : {D1Field::kBirthDay, D1Field::kBirthMonth, D1Field::kBirthYear, D1Field::kSex}) {
    // Birth data is open only for kind 1 up to 2014: 2014 with kind 1 opens it, 2015 with kind 1
    // closes it.
    s.Enable(f, y <= 2014 && kind == 1);
  }
  s.box_enabled_[SheetBox::kInvalid] = y <= 2014 && kind == 1;
  // The pension-fund box opens from 2015 for both non-EGN kinds.
  s.box_enabled_[SheetBox::kUniversalFund] = y >= 2015 && foreign;
  const std::string& id = s.Text(D1Field::kIdentifier);
  const IdentKind k = kind == 2 ? IdentKind::kBulstat
                      : foreign ? IdentKind::kForeign
                                : IdentKind::kEgn;
  // An identifier that no longer fits the kind is cleared with the name. A locked identifier (edit
  // mode) is kept.
  if (!id.empty() && s.Enabled(D1Field::kIdentifier) && !IdentifierFitsKind(k, id, nullptr)) {
    s.Put(D1Field::kIdentifier, "");
    s.Put(D1Field::kFamily, "");
    s.Put(D1Field::kInitials, "");
  }
}

bool CPage0::OnLeaveIdentifier() {
  CInputData& s = s_;
  const std::string& id = s.Text(D1Field::kIdentifier);
  if (id.empty()) return true;  // the check of page 1 asks for it on "Следващ"
  const int kind = IndexOf(s.Entries(D1Field::kIdentKind), s.Text(D1Field::kIdentKind));
  const IdentKind k = kind == 2   ? IdentKind::kBulstat
                      : kind == 1 ? IdentKind::kForeign
                                  : IdentKind::kEgn;
  // An identifier that does not fit keeps the focus, and the person is not loaded.
  if (!IdentifierFitsKind(k, id, nullptr)) {
    s.focus_ = D1Field::kIdentifier;
    return false;
  }
  LoadPerson();
  return true;
}

void CPage0::LoadPerson() {
  CInputData& s = s_;
  const std::string egn = s.Text(D1Field::kIdentifier);
  const int y = s.Year();
  // With no stored person, the typed name stays as it is.
  const std::optional<D1Person> person = LoadD1Person(s.db_, egn);
  if (person) {
    s.Put(D1Field::kFamily, person->FAMILY);
    s.Put(D1Field::kInitials, person->INITIALS);
    const int type = ParseNumber(person->TYPE_IDENT);
    // TYPE_IDENT is an index into the current list, and a blank value parses to 0, the first kind.
    // An index the year does not offer, such as 2 before 2017, leaves the kind unchanged.
    if (type >= 0 && static_cast<size_t>(type) < s.Entries(D1Field::kIdentKind).size()) {
      s.Put(D1Field::kIdentKind, s.Entries(D1Field::kIdentKind)[static_cast<size_t>(type)]);
      OnIdentKindChanged();
    }
    s.address_ = {person->PKOD, person->DISTRICT, person->CITY, person->ADDRES};
  }
  // An EGN kind, or a kind not in the list.
  const bool has_egn = IndexOf(s.Entries(D1Field::kIdentKind), s.Text(D1Field::kIdentKind)) <= 0;
  if (y >= 2015) {
    std::string birth_year =
        has_egn ? BirthDataFromEgn(egn).year : (person ? person->YEAR_B : std::string());
    // An unknown birth year counts as 1959, which leaves the box unticked. An EGN of a person born
    // in 1975 ticks it.
    if (birth_year.empty()) birth_year = "1959";
    s.boxes_[SheetBox::kUniversalFund] = ParseNumber(birth_year) > 1959;
  } else if (!has_egn && person) {
    const int day = ParseNumber(person->DAY_B);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", day);
    s.Put(D1Field::kBirthDay, day >= 1 && day <= 31 ? buf : "");
    const int month = ParseNumber(person->MONTH_B);
    s.Put(D1Field::kBirthMonth,
          month >= 1 && month <= 12 ? MonthNames()[static_cast<size_t>(month - 1)] : "");
    s.Put(D1Field::kBirthYear, person->YEAR_B);
    s.Put(D1Field::kSex, person->SEX == "0" ? kSexMan : person->SEX == "1" ? kSexWoman : "");
    s.boxes_[SheetBox::kInvalid] = person->INVALID;
  }

  // "Данни от предх.месец": the person's declaration of the month before, not a deleting one.
  int prev_year = y, prev_month = s.Month();
  // PreviousMonth adjusts both values in place before the query.
  PreviousMonth(prev_year, prev_month);
  const Variant prev = s.db_.Scalar(
      "SELECT ID FROM TARV1 WHERE EIK = ? AND YEAR = ? AND MONTH = ? AND EGN = ? AND "
      "(K_KOR IS NULL OR K_KOR <> '8') ORDER BY ID LIMIT 1",
      {s.Text(D1Field::kEik), std::to_string(prev_year), std::to_string(prev_month), egn});
  s.previous_month_id_ = prev.IsNull() ? -1 : prev.AsInt();
  // Offered only for a new declaration. A tick left from another person is cleared when nothing is
  // offered.
  const bool offer = s.previous_month_id_ > 0 && s.mode_ == CInputData::Mode::kNew;
  s.box_enabled_[SheetBox::kPreviousMonth] = offer;
  if (!offer) s.boxes_[SheetBox::kPreviousMonth] = false;
}

void CPage0::OnPersonal() {
  CInputData& s = s_;
  // Without a person dialog the button does nothing.
  if (!s.dialogs_.person) return;
  CPersonPicker picker(s.db_, s.Text(D1Field::kEik), s.Year(), s.Month());
  const std::optional<PickedPerson> chosen = s.dialogs_.person(picker);
  if (!chosen) return;
  const auto& kinds = s.Entries(D1Field::kIdentKind);
  size_t kind = 0;
  if (!chosen->has_egn) {
    // A person without an EGN gets kind 1 when the identifier has 10 characters or the year offers
    // only two kinds; otherwise kind 2.
    kind = Utf8ToCodePoints(chosen->EGN).size() == 10 || kinds.size() < 3 ? 1 : 2;
  }
  s.Put(D1Field::kIdentKind, kinds[kind]);
  s.Put(D1Field::kIdentifier, chosen->EGN);
  OnIdentKindChanged();
  // Put again because OnIdentKindChanged can clear an identifier that did not fit the previous
  // kind.
  s.Put(D1Field::kIdentifier, chosen->EGN);
  LoadPerson();
}

bool CPage0::OnWizardNext() {
  CInputData& s = s_;
  const D1Declaration d = s.Declaration();
  if (const D1Verdict v = ValidateDeclarationPage(1, d, s.cache())) {
    s.ShowFailure(*v);
    return false;
  }
  // Loads the month's calendar into the cache for the pages that follow.
  s.cache().Calendar(d.year, d.month);  // the month's KALENDAR, for the pages that follow
  // Editing a stored row skips the search for duplicates.
  if (!s.insert_) return true;

  // A new declaration: the person's declarations already entered for the period.
  Recordset rs = s.db_.Query(
      "SELECT * FROM TARV1 WHERE YEAR = ? AND MONTH = ? AND EIK = ? AND EGN = ? ORDER BY ID",
      {std::to_string(d.year), std::to_string(d.month), d.EIK, d.EGN});
  std::vector<DuplicateRow> rows;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const D1Record r = ReadD1Record(rs);
    // Each row is shown with year, month, EGN, kind, shown correction, "Да" when sent, and its ID.
    // ERROR_C "1" marks it as an error row.
    rows.push_back({r.ID,
                    r.ERROR_C == "1",
                    {r.YEAR, r.MONTH, r.EGN, r.C12, ShownCorrectionCode(r.K_KOR),
                     r.SEND == "1" ? "Да" : "", std::to_string(r.ID)}});
  }
  if (!rows.empty()) {
    // Without a duplicates dialog a default-constructed choice is used.
    const DuplicateChoice choice =
        s.dialogs_.duplicates ? s.dialogs_.duplicates(rows) : DuplicateChoice{};
    if (choice.kind == DuplicateChoice::kCancel) return false;
    // Choosing a row turns the sheet into editing that row: its ID, no insert, and pages that load
    // from it.
    if (choice.kind == DuplicateChoice::kEdit) {
      if (!s.LoadSource(choice.id)) return false;
      s.id_ = choice.id;
      s.insert_ = false;
      return true;
    }
  }
  if (s.Box(SheetBox::kPreviousMonth) && s.BoxState(SheetBox::kPreviousMonth).enabled &&
      s.previous_month_id_ > 0) {
    // The template: pages 2 to 5 show its values; the save still adds a row.
    s.LoadSource(s.previous_month_id_);
  }
  return true;
}

// =============================================================================================
// Page 2

void CPage1::Load(const D1Record& row) {
  // Stored "0" in 12.1 and 12.3 shows as blank. A blank 12.4 keeps the sheet's value.
  CInputData& s = s_;
  const int row_year = ParseNumber(row.YEAR);
  s.Put(D1Field::kC12, row.C12);
  s.Put(D1Field::kC121, row.C121 == "0" ? "" : row.C121);
  s.Put(D1Field::kC122, row.C122);
  s.Put(D1Field::kC123, row.C123 == "0" ? "" : row.C123);
  if (!row.C124.empty()) s.Put(D1Field::kC124, row.C124);
  s.Put(D1Field::kC13, row.C13.empty() ? "0" : row.C13);
  const SummedWorkingTime summed = DecodeC131(row_year, row.C131);
  s.Put(D1Field::kC13_1, CountText(summed.period_months));
  s.Put(D1Field::kC13_2, CountText(summed.month_in_period));
  const PeriodDays starts = DecodePeriodDays(row.C14), ends = DecodePeriodDays(row.C15);
  for (int k = 1; k <= 5; ++k) {
    s.Put(StartDayField(k), CountText(starts[static_cast<size_t>(k - 1)]));
    s.Put(EndDayField(k), CountText(ends[static_cast<size_t>(k - 1)]));
  }
  // Code 15.1 is read back from field 16 only for 2017 to 2020, the years BuildRecord writes it
  // there.
  if (row_year >= 2017 && row_year <= 2020) {
    s.Put(D1Field::kCode15_1, std::to_string(DecodeC16(row.C16).code));
  }
  // Set so OnSetActive does not overwrite the loaded 12.4 with the employer's default.
  defaulted_ = true;
}

void CPage1::OnSetActive() {
  CInputData& s = s_;
  // The source row is copied once. A later return to this page keeps what the user typed.
  if (s.load2_) {
    if (const D1Record* row = s.SourceRow()) Load(*row);
    s.load2_ = false;
  }
  if (!defaulted_) {
    // A new declaration starts 12.4 at "1" when the employer's ZGVRS is nonzero, else "0".
    s.Put(D1Field::kC124, s.employer_.ZGVRS != 0 ? "1" : "0");
    defaulted_ = true;
  }
  const bool deleting = s.IsDeletingDeclaration();
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    // Facts number this page 2. For a deleting declaration only the kind stays open.
    if (f.page == 2) s.Enable(f.field, !deleting || f.field == D1Field::kC12);
  }
  if (deleting) return;
  if (!s.Text(D1Field::kC12).empty()) ApplyKind();
  // A blank activity code takes the employer's code for the sheet's year. When several match, the
  // last one wins.
  if (s.Text(D1Field::kC123).empty() && s.Enabled(D1Field::kC123)) {
    const std::string year = std::to_string(s.Year());
    for (const auto& [code_year, code] : LoadActivityCodes(s.db_, s.Text(D1Field::kEik))) {
      if (code_year == year) s.Put(D1Field::kC123, code);
    }
  }
}

void CPage1::ApplyKind() {
  CInputData& s = s_;
  if (s.IsDeletingDeclaration()) return;
  const std::string kind = s.Text(D1Field::kC12);
  // A kind that is not active blanks and locks 12.1 to 12.3.
  const bool active = s.cache().IsActiveKind(kind);
  for (D1Field f : {D1Field::kC121, D1Field::kC122, D1Field::kC123}) {
    if (!active) s.Put(f, "");
    s.Enable(f, active);
  }
  auto& groups = s.entries_[D1Field::kC121];
  groups = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  if (kind == "94") groups.insert(groups.begin(), "");  // may stay blank
  // 13.1 and 13.2 open only for kind "16". Every other kind sets them to "0".
  const bool summed = kind == "16";
  for (D1Field f : {D1Field::kC13_1, D1Field::kC13_2}) {
    s.Enable(f, summed);
    if (!summed) s.Put(f, "0");
  }
  // Kind "97" fixes 12.1 at "9" and locks it.
  if (kind == "97") {
    s.Put(D1Field::kC121, "9");
    s.Enable(D1Field::kC121, false);
  }
  // A kind in kNoTerminationCode sets code 15.1 to "0" and locks it. Any other kind unlocks it.
  const bool fixed15_1 = std::find(std::begin(kNoTerminationCode), std::end(kNoTerminationCode),
                                   kind) != std::end(kNoTerminationCode);
  if (fixed15_1) s.Put(D1Field::kCode15_1, "0");
  s.Enable(D1Field::kCode15_1, !fixed15_1);
}

bool CPage1::OnLeaveKind() {
  CInputData& s = s_;
  std::string code = s.Text(D1Field::kC12);
  if (code.empty()) return true;
  // The check may rewrite the code, which is put back before the verdict is acted on.
  const CodeFieldVerdict verdict = CheckKindField(code, s.Year(), s.Month(), s.cache());
  s.Put(D1Field::kC12, code);
  if (!verdict.ok) {
    s.ShowFailure({verdict.message, D1Field::kC12});
    // Leaving is allowed when a kind stands after the optional picker.
    if (verdict.open_picker) OnPickKind();
    return !s.Text(D1Field::kC12).empty();
  }
  ApplyKind();
  return true;
}

bool CPage1::OnLeaveActivity() {
  CInputData& s = s_;
  std::string code = s.Text(D1Field::kC123);
  if (code.empty()) return true;
  const CodeFieldVerdict verdict = CheckActivityField(code, s.Year(), s.Month(), s.cache());
  s.Put(D1Field::kC123, code);
  if (!verdict.ok) {
    s.ShowFailure({verdict.message, D1Field::kC123});
    if (verdict.open_picker) OnPickActivity();
    return !s.Text(D1Field::kC123).empty();
  }
  return true;
}

void CPage1::OnPickKind() {
  CInputData& s = s_;
  if (!s.dialogs_.kind) return;
  // A picked kind applies its locks at once. A cancelled picker changes nothing.
  if (const auto code = s.dialogs_.kind(s.Year(), s.Month())) {
    s.Put(D1Field::kC12, *code);
    ApplyKind();
  }
}

void CPage1::OnPickNkid() {
  CInputData& s = s_;
  if (!s.dialogs_.nkid) return;
  if (const auto code = s.dialogs_.nkid(s.Year(), s.Month())) s.Put(D1Field::kC122, *code);
}

void CPage1::OnPickActivity() {
  CInputData& s = s_;
  if (!s.dialogs_.activity) return;
  // The activity picker receives the current text.
  if (const auto code = s.dialogs_.activity(s.Year(), s.Month(), s.Text(D1Field::kC123))) {
    s.Put(D1Field::kC123, *code);
  }
}

bool CPage1::OnWizardNext() {
  CInputData& s = s_;
  if (const D1Verdict v = ValidateDeclarationPage(2, s.Declaration(), s.cache())) {
    s.ShowFailure(*v);
    return false;
  }
  return true;
}

bool CPage1::OnWizardFinish() {
  CInputData& s = s_;
  // Only a deleting declaration can finish on this page.
  if (!s.IsDeletingDeclaration()) return false;
  if (const D1Verdict v = ValidateDeclarationPage(2, s.Declaration(), s.cache())) {
    s.ShowFailure(*v);
    return false;
  }
  return s.SaveDeleting();
}

// =============================================================================================
// Page 3

void CPage2::Load(const D1Record& row) {
  CInputData& s = s_;
  const int row_year = ParseNumber(row.YEAR);
  // Days split into two boxes: 21 shows as P2 "2" and P3 "1". P1 shows the stored code only up to
  // 2016.
  const Field16 c16 = DecodeC16(row.C16);
  s.Put(D1Field::kP1, row_year <= 2016 ? std::to_string(c16.code) : "0");
  s.Put(D1Field::kP2, std::to_string(c16.days / 10));
  s.Put(D1Field::kP3, std::to_string(c16.days % 10));
  s.Put(D1Field::kP4, std::to_string(c16.statutory_hours));
  s.Put(D1Field::kP5, std::to_string(c16.contract_hours));
  s.Put(D1Field::kC161, std::to_string(DecodeCount(row.C161)));
  s.Put(D1Field::kC162, std::to_string(DecodeCount(row.C162)));
  s.Put(D1Field::kC163, std::to_string(DecodeCount(row.C163)));
  s.Put(D1Field::kC164, std::to_string(DecodeCount(row.C164)));
  s.Put(D1Field::kC165, std::to_string(DecodeCount(row.C165)));
  s.Put(D1Field::kC166, std::to_string(DecodeCount(row.C166)));
  s.Put(D1Field::kC16A, std::to_string(DecodeCount(row.C16A)));
  s.Put(D1Field::kC167, std::to_string(DecodeCount(row.C167)));
  s.Put(D1Field::kC168, std::to_string(DecodeCount(row.C168)));
}

void CPage2::OnSetActive() {
  CInputData& s = s_;
  if (s.load3_) {
    if (const D1Record* row = s.SourceRow()) Load(*row);
    s.load3_ = false;
  }
  // From 2017 P1 is always "0", even when a loaded row said otherwise.
  if (s.Year() >= 2017) s.Put(D1Field::kP1, "0");
  const std::string kind = s.Text(D1Field::kC12);
  const ChangeDate social =
      s.cache().ResolveChangeDate(ChangeFamily::kSocial, PeriodKey(s.Year(), s.Month()));
  // The box opens when the kind is not "85" and the social rules have a row for the kind with
  // field 16 matching kPatternZero. With no change date found, it stays closed.
  bool health = kind != "85" && !social.empty() &&
                s.cache().HasMatchingRuleRow(SocialTable(s.BornBefore1960()), social, kind,
                                             {Equals(RuleColumn::kC16, kPatternZero)});
  // Kind "90" always opens the box and ticks it.
  if (kind == "90") {
    health = true;
    s.boxes_[SheetBox::kOnlyHealth] = true;
  }
  s.box_enabled_[SheetBox::kOnlyHealth] = health;
  if (!health) s.boxes_[SheetBox::kOnlyHealth] = false;
  // The box opens when the kind is listed for ZGVRS and 12.4 is "1". Otherwise it is unticked.
  const bool zgvrs =
      s.cache().NotNullListed(NotNullColumn::kZGVRS, kind) && s.Text(D1Field::kC124) == "1";
  s.box_enabled_[SheetBox::kOnlyZgvrs] = zgvrs;
  if (!zgvrs) s.boxes_[SheetBox::kOnlyZgvrs] = false;
  ApplyBoxes();
}

void CPage2::ApplyBoxes() {
  CInputData& s = s_;
  // "Само за ЗГВРС" zeroes and locks every field of this page and clears the health box.
  if (s.Box(SheetBox::kOnlyZgvrs)) {
    for (const D1FieldFacts& f : D1FieldFactsTable()) {
      if (f.page != 3) continue;
      s.Put(f.field, "0");
      s.Enable(f.field, false);
    }
    s.box_enabled_[SheetBox::kOnlyHealth] = false;
    s.boxes_[SheetBox::kOnlyHealth] = false;
    return;
  }
  // Otherwise every field opens again before the kind's own locks. Kind "23" with correction "0"
  // from 2009 locks P1, 16.1 and 16A; kind "98" locks 16A.
  for (const D1FieldFacts& f : D1FieldFactsTable()) {
    if (f.page == 3) s.Enable(f.field, true);
  }
  const std::string& kind = s.Text(D1Field::kC12);
  if (kind == "23" && s.Text(D1Field::kCorrection) == "0" && s.Year() >= 2009) {
    for (D1Field f : {D1Field::kP1, D1Field::kC161, D1Field::kC16A}) {
      s.Put(f, "0");
      s.Enable(f, false);
    }
  }
  if (kind == "98") {
    s.Put(D1Field::kC16A, "0");
    s.Enable(D1Field::kC16A, false);
  }
}

void CPage2::OnOnlyZgvrsChanged() {
  CInputData& s = s_;
  if (!s.Box(SheetBox::kOnlyZgvrs)) {
    // Cleared: the positions are open again and "Само за здравно" as the kind allows.
    OnSetActive();
    return;
  }
  ApplyBoxes();
}

bool CPage2::OnWizardNext() {
  CInputData& s = s_;
  if (const D1Verdict v = ValidateDeclarationPage(3, s.Declaration(), s.cache())) {
    s.ShowFailure(*v);
    return false;
  }
  return true;
}

// =============================================================================================
// Page 4

void CPage3::OnSetActive() {
  CInputData& s = s_;
  // The stored amounts are copied once, shown with the user's separator.
  const D1Record* row = s.load4_ ? s.SourceRow() : nullptr;
  s.load4_ = false;
  if (row) {
    for (const D1FieldFacts& a : D1FieldFactsTable()) {
      if (a.page == 4 && a.kind == D1ValueKind::kAmount) {
        s.Put(a.field, AmountText(row->*(a.stored), s.locale_decimal_));
      }
    }
  }
  const D1Declaration d = s.Declaration();
  for (const D1FieldFacts& rate : D1FieldFactsTable()) {
    if (rate.page != 4 || rate.kind != D1ValueKind::kRate || !s.Visible(rate.field)) continue;
    // A single entry is chosen automatically. A loaded row is matched by its value, a typed entry
    // still offered is kept, and a new 22.21 starts from the employer's rate.
    std::vector<std::string> entries = DeclarationRateEntries(d, s.cache(), rate.field);
    std::string chosen;
    if (entries.size() == 1) {
      chosen = entries.front();
    } else if (row) {
      chosen = EntryFor(entries, row->*(rate.stored));
    } else if (IndexOf(entries, s.Text(rate.field)) >= 0) {
      chosen = s.Text(rate.field);
    } else if (rate.field == D1Field::kC2221 && !s.employer_.TR_ZL.empty()) {
      // A new declaration starts from the employer's work-accident rate.
      chosen = EntryFor(entries, ParseCDouble(s.employer_.TR_ZL));
    }
    // A previous choice no longer offered becomes empty.
    s.entries_[rate.field] = std::move(entries);
    s.Put(rate.field, chosen);
  }
  // An amount is open when the kind has a VT01 row with the day pattern in which its column
  // is not "0".
  const ChangeDate social =
      s.cache().ResolveChangeDate(ChangeFamily::kSocial, PeriodKey(d.year, d.month));
  D1DayCounts days = d.days;
  // From 2017 the code of field 16 is left out of the day pattern.
  if (d.year >= 2017) days.c16.code = 0;
  const std::vector<RuleCondition> pattern = DayPatternConditions(d.year, days);
  for (const D1FieldFacts& a : D1FieldFactsTable()) {
    if (a.page != 4 || a.kind != D1ValueKind::kAmount || !s.Visible(a.field)) continue;
    bool open = false;
    if (!social.empty()) {
      std::vector<RuleCondition> conditions = pattern;
      conditions.push_back(NotEquals(*a.rule_column, kPatternZero));
      open =
          s.cache().HasMatchingRuleRow(SocialTable(d.born_before_1960), social, d.C12, conditions);
    }
    s.Enable(a.field, open);
    // A closed amount is blanked, so it counts as 0 in Declaration().
    if (!open) s.Put(a.field, "");
  }
}

bool CPage3::OnWizardNext() {
  CInputData& s = s_;
  if (const D1Verdict v = ValidateDeclarationPage(4, s.Declaration(), s.cache())) {
    s.ShowFailure(*v);
    return false;
  }
  return true;
}

bool CPage3::OnWizardFinish() {
  CInputData& s = s_;
  // Finishes on this page only in four-page years.
  if (s.PageCount() != 4) return false;
  if (!OnWizardNext()) return false;
  return s.SaveDeclaration();
}

// =============================================================================================
// Page 5

void CPage4::OnSetActive() {
  CInputData& s = s_;
  const D1Record* row = s.load5_ ? s.SourceRow() : nullptr;
  s.load5_ = false;
  if (row) {
    for (const D1FieldFacts& a : D1FieldFactsTable()) {
      if (a.page == 5 && a.kind == D1ValueKind::kAmount) {
        s.Put(a.field, AmountText(row->*(a.stored), s.locale_decimal_));
      }
    }
  }
  const D1Declaration d = s.Declaration();
  std::vector<std::string> entries = DeclarationRateEntries(d, s.cache(), D1Field::kC30);
  std::string chosen;
  if (entries.size() == 1) {
    chosen = entries.front();
  } else if (row) {
    chosen = EntryFor(entries, row->C30);
  } else if (IndexOf(entries, s.Text(D1Field::kC30)) >= 0) {
    chosen = s.Text(D1Field::kC30);
  }
  // Rate 30 is locked when the kind offers a single entry.
  s.Enable(D1Field::kC30, entries.size() != 1);
  s.entries_[D1Field::kC30] = std::move(entries);
  s.Put(D1Field::kC30, chosen);

  const ChangeDate social =
      s.cache().ResolveChangeDate(ChangeFamily::kSocial, PeriodKey(d.year, d.month));
  // A column is open when a rule row allows either any value or a positive one for it.
  auto has_any = [&](RuleColumn column) {
    return !social.empty() &&
           s.cache().HasMatchingRuleRow(SocialTable(d.born_before_1960), social, d.C12,
                                        {EqualsEither(column, kPatternAny, kPatternPositive)});
  };
  for (D1Field f : {D1Field::kC29, D1Field::kC34})
    s.Enable(f, has_any(*D1FieldFactsOf(f)->rule_column));
  // 31 to 33 open only for kinds listed for C31, and kind "41" then closes 31 again.
  const bool taxed = s.cache().NotNullListed(NotNullColumn::kC31, d.C12);
  for (D1Field f : {D1Field::kC31, D1Field::kC31A, D1Field::kC32, D1Field::kC33}) {
    s.Enable(f, taxed);
  }
  if (d.C12 == "41") {
    s.Put(D1Field::kC31, "");
    s.Enable(D1Field::kC31, false);
  }
}

bool CPage4::OnWizardFinish() {
  CInputData& s = s_;
  if (const D1Verdict v = ValidateDeclarationPage(5, s.Declaration(), s.cache())) {
    s.ShowFailure(*v);
    return false;
  }
  return s.SaveDeclaration();
}

}  // namespace tarv
