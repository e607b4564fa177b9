/*
 * Holds the state of the form 3 entry screen: the period, the correction index, the kind, the
 * person being typed, the percent and income maximum for the kind, and the listed rows. Each
 * change of period, correction or kind calls Refresh. Refresh looks the kind up in the reference
 * table for the period and rebuilds the rows from the database. Add checks the person against the
 * percent, maximum and days, writes the person and the record in one transaction, then updates the
 * list in place. Every error goes through ShowError, which also chooses the field to focus.
 */
#include "form3/add_tarv3.h"

#include <algorithm>
#include <cstdio>

#include "form3/insured3.h"
#include "store/reference_tables.h"
#include "text/format.h"

namespace tarv {


// The order here must match Headers().
std::vector<std::string> D3EntryRow::Cells() const {
  return {egn,     flag,    family,  initials, day_from, day_to,
          income,  percent, std::to_string(id), created, modified, sent};
}

// The current year is raised to at least kD3FirstYear, so the year list is never empty. The kind
// starts empty, so nothing is loaded until a kind is entered.
CAddTarv3::CAddTarv3(Database& db, Prompter& prompter, Employer employer, int current_year,
                     int current_month)
    : db_(db),
      prompter_(prompter),
      employer_(std::move(employer)),
      current_year_(std::max(current_year, kD3FirstYear)),
      month_(std::clamp(current_month, 1, 12)),
      year_(current_year_) {}

// The index into these entries is what correction_ stores; D3StoredCorrection turns it into the
// stored code.
const std::array<const char*, 3>& CAddTarv3::CorrectionEntries() {
  static const std::array<const char*, 3> entries = {"0", "1", "3"};
  return entries;
}

const std::array<const char*, 12>& CAddTarv3::MonthEntries() {
  static const std::array<const char*, 12> entries = {
      "Януари", "Февруари", "Март",      "Април",    "Май",      "Юни",
      "Юли",    "Август",   "Септември", "Октомври", "Ноември", "Декември"};
  return entries;
}

std::vector<std::string> CAddTarv3::YearEntries() const {
  std::vector<std::string> years;
  // Both ends are inclusive.
  for (int y = kD3FirstYear; y <= current_year_; ++y) years.push_back(std::to_string(y));
  return years;
}

const std::vector<std::string>& CAddTarv3::Headers() {
  static const std::vector<std::string> headers = {
      "ЕГН/ЛНЧ/Сл.№ ГЪФ", "Флаг",     "   ФАМИЛИЯ   ", "ИН.",           "НАЧ.ДЕН",
      "КР.ДЕН",           "  ДОХОД  ", "% ВНОСКА",     "IDN",           "Дата създаване",
      "Дата промяна",     "ИЗПРАТЕН"};
  return headers;
}

D3Declaration CAddTarv3::Declaration() const {
  return {employer_.EIK, kind_, D3TwoDigits(month_), std::to_string(year_),
          D3StoredCorrection(correction_)};
}

// The year is followed by the month padded to two digits.
std::string CAddTarv3::Period() const { return std::to_string(year_) + D3TwoDigits(month_); }

int CAddTarv3::DaysInMonth() const { return D3DaysInMonth(db_, year_, month_); }

void CAddTarv3::SetCorrection(int index) {
  // Clamped to the three correction entries.
  correction_ = std::clamp(index, 0, 2);
  Refresh();
}

void CAddTarv3::SetMonth(int month) {
  month_ = std::clamp(month, 1, 12);
  Refresh();
}

void CAddTarv3::SetYear(int year) {
  // Kept inside the years the year list offers.
  year_ = std::clamp(year, kD3FirstYear, current_year_);
  Refresh();
}

bool CAddTarv3::TypeKind(const std::string& text) {
  // Only the first two digits are kept, so "0a5x7" becomes "05" and makes this return true.
  kind_.clear();
  for (char c : text) {
    if (c >= '0' && c <= '9' && kind_.size() < 2) kind_ += c;
  }
  return kind_.size() >= 2;
}

void CAddTarv3::PickKind() {
  // Does nothing when no picker is set or picking is disabled.
  if (!pick_ || !PickEnabled()) return;
  if (std::optional<std::string> chosen = pick_(Period(), kind_)) {
    // A picked kind is taken as returned, without the digit filtering of TypeKind.
    kind_ = *chosen;
    Refresh();
  }
}

void CAddTarv3::OpenStaff() {
  if (!staff_ || !PersonFieldsEnabled()) return;
  CInsured3 screen(db_, prompter_, *this);
  // The list is rebuilt only when the staff screen reports "Добави".
  if (staff_(screen)) Refresh();
}

void CAddTarv3::Refresh() {
  // A list or a maximum of another period must not survive into this one.
  percents_.clear();
  maximum_ = -1;
  if (kind_.empty()) {
    rows_.clear();
    return;
  }
  try {
    // An empty table date for the period skips the kind lookup, and the kind is then not rejected.
    const std::string n_date = ResolveVidosigrDate(db_, Period());
    const std::optional<VidosigrRow> row =
        n_date.empty() ? std::nullopt : FindVidosigr(db_, n_date, kind_);
    // Kind kD3KindWithoutDays for employer kD3Kind58Employer is accepted even with no table row.
    const bool kind58_employer =
        kind_ == kD3KindWithoutDays && employer_.EIK == kD3Kind58Employer;
    if (!n_date.empty() && !row && !kind58_employer) {
      ShowError(kD3NoSuchKindMessage, D3Field::kKind);
      // Clearing the kind also disables the person fields and "Добави".
      kind_.clear();
      rows_.clear();
      return;
    }
    if (row) {
      percents_.push_back(row->PROCVN);
      // An empty S_MAX means no maximum and is kept as -1.
      maximum_ = row->S_MAX.empty() ? -1 : ParseCDouble(row->S_MAX);
    }
    rows_.clear();
    for (const D3ListedRow& listed : D3ListedRows(db_, Declaration())) {
      D3EntryRow entry = RowOf(listed.record);
      entry.flag = D3FlagCell(listed.person, " ");
      if (listed.person) {
        entry.family = listed.person->FAMILY;
        entry.initials = listed.person->INITIALS;
      }
      // Each row is inserted at the front, so the list shows them in the reverse of the
      // D3ListedRows order.
      rows_.insert(rows_.begin(), std::move(entry));
    }
    // After every successful refresh the days reset to the whole month, for example "01" to "30".
    person_.day_from = "01";
    person_.day_to = D3TwoDigits(DaysInMonth());
  } catch (const DbError& e) {
    ShowError(e.ShownText(), D3Field::kNone);
  }
}

// Fills only the record's own fields; the caller sets the flag and the names.
D3EntryRow CAddTarv3::RowOf(const D3Record& r) const {
  D3EntryRow row;
  row.egn = r.EGN;
  row.day_from = r.C9;
  row.day_to = r.C10;
  row.income = D3IncomeCell(r.C11);
  row.percent = D3PercentCell(r.C12);
  row.id = r.ID;
  row.created = r.DATE_CREATE;
  row.modified = r.DATE_MODIFIED;
  row.sent = D3SentCell(r.SEND);
  return row;
}

void CAddTarv3::LeaveEgn() {
  // Names are cleared first, so an EGN not found in PEOPLE leaves them empty; is_egn changes only
  // for a person found.
  person_.family.clear();
  person_.initials.clear();
  if (person_.egn.empty()) return;
  try {
    if (std::optional<D3Person> p = LoadD3Person(db_, person_.egn)) {
      person_.family = p->FAMILY;
      person_.initials = p->INITIALS;
      person_.is_egn = p->TYPE_IDENT == "0";
    }
  } catch (const DbError& e) {
    ShowError(e.ShownText(), D3Field::kEgn);
  }
}

bool CAddTarv3::LeaveIncome() {
  // A comma becomes a dot before the check, so "12,50" is checked and kept as "12.50".
  for (char& c : person_.income) {
    if (c == ',') c = '.';
  }
  if (D3IncomeAcceptable(person_.income, maximum_)) return true;
  ShowError(kD3IncomeMessage, D3Field::kIncome);
  return false;
}

bool CAddTarv3::Add() {
  if (!PersonFieldsEnabled()) return false;
  // No percent means the kind had no table row or the last refresh failed.
  if (percents_.empty()) {
    ShowError(D3NoPercentText(kind_), D3Field::kKind);
    return false;
  }
  if (std::optional<D3Refusal> refusal =
          CheckD3Person(person_, kind_, maximum_, DaysInMonth())) {
    ShowError(refusal->message, refusal->field);
    return false;
  }
  try {
    const D3Declaration declaration = Declaration();
    // An existing row for the same declaration and EGN turns this Add into a replace, once the
    // user confirms it.
    const std::optional<int64_t> existing = FindD3Row(db_, declaration, person_.egn);
    // The person is written only once the row is: "Не" leaves PEOPLE as it was.
    if (existing && prompter_.Message(kD3ReplaceQuestion, kD3Caption, MessageIcon::kQuestion,
                                      MessageButtons::kYesNo) != Answer::kYes) {
      return false;
    }
    D3Record r;
    r.EIK = declaration.EIK;
    r.C5 = declaration.C5;
    r.MONTH = declaration.MONTH;
    r.YEAR = declaration.YEAR;
    r.K_KOR = declaration.K_KOR;
    r.EGN = person_.egn;
    r.C9 = person_.day_from;
    r.C10 = person_.day_to;
    r.C11 = ParseD3Income(person_.income).value_or(0);
    // The contribution rate is the first entry of the percent list.
    r.C12 = ParseCDouble(percents_.front());
    const std::string now = RecordTimeStampNow();
    {
      // Commit is reached only after both the person and the record were written.
      Transaction tx(db_);
      SaveD3Person(db_, {person_.egn, person_.family, person_.initials,
                         person_.is_egn ? "0" : "1"});
      // A replace keeps the existing ID and sets the modified date; an insert sets the created
      // date and takes the new ID.
      if (existing) {
        r.ID = *existing;
        r.DATE_MODIFIED = now;
        ReplaceD3Record(db_, r);
      } else {
        r.DATE_CREATE = now;
        r.ID = InsertD3Record(db_, r);
      }
      tx.Commit();
    }
    D3EntryRow row = RowOf(r);
    // Flag " " marks an EGN and "2" any other identifier; the sent mark is cleared because the row
    // was just written.
    row.flag = person_.is_egn ? " " : "2";
    row.family = person_.family;
    row.initials = person_.initials;
    row.sent.clear();
    auto same = std::find_if(rows_.begin(), rows_.end(),
                             [&](const D3EntryRow& e) { return e.egn == r.EGN; });
    // A replaced row keeps the created date its old list entry showed; a row not yet listed is
    // appended.
    if (existing && same != rows_.end()) {
      row.created = same->created;
      *same = std::move(row);
    } else {
      rows_.push_back(std::move(row));
    }
  } catch (const DbError& e) {
    ShowError(e.ShownText(), D3Field::kNone);
    return false;
  }
  // Days and income stay for the next person; only the identity is cleared and the focus returns
  // to the EGN.
  person_.egn.clear();
  person_.family.clear();
  person_.initials.clear();
  focus_ = D3Field::kEgn;
  return true;
}

void CAddTarv3::ShowError(const std::string& text, D3Field field) {
  prompter_.Message(text, kD3Caption, MessageIcon::kError);
  focus_ = field;
}

}  // namespace tarv
