/*
 * Edits one form 6 declaration of an employer, laid out as kD6ColumnCount columns, each with a
 * code, month, year, payment kind, amounts and a date. Open loads a stored record into the
 * columns. SetMonth, SetYear and SetKind call Refresh, which decides which controls are on,
 * rebuilds the year's kind list and updates the field 16 label. Save validates Inputs with
 * ValidateD6, then inserts or updates the record. After that, saved_ disables every control until
 * Edit. Errors are shown with kD6Caption, and focus_ names the control to return to.
 */
#include "form6/add_tarv6.h"

#include <algorithm>
#include <cstdio>

#include "text/format.h"

namespace tarv {

// Kinds are matched to ID_PAYMENT as text, and the rows keep the order of kinds. A kind with no
// PAYMENT row keeps an empty description.
std::vector<PaymentKindRow> PaymentKindRows(Database& db, const std::vector<int>& kinds) {
  std::vector<PaymentKindRow> rows;
  for (int kind : kinds) rows.push_back({kind, ""});
  Recordset rs = db.Query("select * from PAYMENT order by ID_PAYMENT");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const std::string code = rs.Text("ID_PAYMENT");
    for (PaymentKindRow& row : rows) {
      if (std::to_string(row.code) == code) row.description = rs.Text("PAYMENT");
    }
  }
  return rows;
}

CAddTarv6::CAddTarv6(Database& db, Prompter& prompter, Employer employer, int current_year,
                     int64_t id)
    : db_(db),
      prompter_(prompter),
      employer_(std::move(employer)),
      current_year_(std::max(current_year, 2025)),
      id_(id),
      editing_(id >= 0) {
  // Each column starts with kinds 0 to 4 until Refresh replaces the list with the kinds of its
  // year.
  for (Column& c : columns_) c.kinds = {0, 1, 2, 3, 4};
  field16_label_ = D6Field16Label(0);
}

const std::array<const char*, 3>& CAddTarv6::CodeEntries() {
  static const std::array<const char*, 3> kEntries = {" ", "0", "K"};
  return kEntries;
}

const std::array<const char*, 14>& CAddTarv6::MonthEntries() {
  static const std::array<const char*, 14> kEntries = {
      " ",   "Януари", "Февруари",  "Март",     "Април",   "Май",      "Юни",
      "Юли", "Август", "Септември", "Октомври", "Ноември", "Декември", "13"};
  return kEntries;
}

std::vector<std::string> CAddTarv6::YearEntries() const {
  std::vector<std::string> out{" "};
  for (int y = kD6FirstYear; y <= current_year_; ++y) out.push_back(std::to_string(y));
  return out;
}

std::string CAddTarv6::Caption() const { return "Декларация Обр.6 - " + employer_.NAME; }

bool CAddTarv6::Open() {
  // A negative id means a new declaration, so there is nothing to load.
  if (id_ < 0) return true;
  try {
    const std::optional<D6Record> record = LoadD6Record(db_, id_);
    if (!record) {
      ShowError("Декларацията не е намерена.");
      return false;
    }
    Load(*record);
  } catch (const DbError& e) {
    ShowError(e.ShownText());
    return false;
  }
  return true;
}

void CAddTarv6::Load(const D6Record& record) {
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    const D6Column& stored = record.columns[n - 1];
    if (!stored.Used()) continue;
    Column& c = col(n);
    // KOD_K of up to three digits is parsed; anything else counts as 1. code = min(number + 1, 2),
    // so "0" gives 1, while "1", "5" or unreadable text gives 2.
    const int number =
        AllDigits(stored.KOD_K) && stored.KOD_K.size() < 4 ? std::stoi(stored.KOD_K) : 1;
    c.code = std::min(number + 1, 2);
    c.month_on = c.year_on = true;
    const int year =
        AllDigits(stored.YEAR_I) && stored.YEAR_I.size() == 4 ? std::stoi(stored.YEAR_I) : 0;
    // A year outside kD6FirstYear to current_year_ is shown blank (0).
    c.year = year >= kD6FirstYear && year <= current_year_ ? year : 0;
    c.list_year = c.year;
    c.kinds = D6KindsOfYear(c.year);
    // Kind 0 leads the list and stands for no kind.
    c.kinds.insert(c.kinds.begin(), 0);
    c.kind = 0;
    // The stored kind is kept only if it is in the year's list; otherwise the kind stays 0.
    for (int kind : c.kinds) {
      if (kind && std::to_string(kind) == stored.KOD_PAYMENT) c.kind = kind;
    }
    const int month =
        AllDigits(stored.MONTH_I) && !stored.MONTH_I.empty() && stored.MONTH_I.size() <= 2
            ? std::stoi(stored.MONTH_I)
            : 0;
    c.month = month >= 1 && month <= kD6Month13 ? month : 0;
    c.date = ParseD6Date(stored.DATE_PAYMENT);
    for (int f = 0; f < kD6AmountCount; ++f) {
      // Zero amounts show as empty boxes.
      c.amounts[f] = stored.C[f] != 0 ? FormatAmount(stored.C[f]) : "";
    }
  }
  // Refresh runs only after every column is loaded, so each column's check of the other columns'
  // years sees the full record.
  for (int n = 1; n <= kD6ColumnCount; ++n) Refresh(n);
}

const std::string& CAddTarv6::Amount(int n, int field) const {
  // Field numbers start at kD6FirstAmountField; at() throws for a field outside the amounts.
  return col(n).amounts.at(field - kD6FirstAmountField);
}

std::string CAddTarv6::DateText(int n) const {
  const std::optional<D6Date>& d = col(n).date;
  if (!d) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d->day, d->month, d->year);
  return buf;
}

bool CAddTarv6::Enabled(int n, D6Control control, int field) const {
  // A saved declaration is read-only until Edit.
  if (saved_) return false;
  const Column& c = col(n);
  switch (control) {
    case D6Control::kCode:
      return true;
    case D6Control::kMonth:
      return c.month_on;
    case D6Control::kYear:
      return c.year_on;
    case D6Control::kKind:
      return c.kind_on;
    case D6Control::kAmount:
      return c.amount_on.at(field - kD6FirstAmountField);
    case D6Control::kDate:
      return c.date_on;
    case D6Control::kNone:
      return false;
  }
  return false;
}

bool CAddTarv6::PickEnabled(int n) const { return Enabled(n, D6Control::kKind); }

void CAddTarv6::SetCode(int n, int code) {
  Column& c = col(n);
  c.code = std::clamp(code, 0, 2);
  // Choosing a code does not refresh the column: the kinds follow when a month or a year is
  // chosen.
  if (c.code == 0) {
    // Code 0 blanks and locks month and year. Any other code unlocks them and resets the year to
    // the current one, even if another year was chosen.
    c.month = c.year = 0;
    c.month_on = c.year_on = false;
  } else {
    c.month_on = c.year_on = true;
    c.year = current_year_;
  }
}

void CAddTarv6::SetMonth(int n, int month) {
  col(n).month = std::clamp(month, 0, kD6Month13);
  Refresh(n);
}

void CAddTarv6::SetYear(int n, int year) {
  // A year outside the list becomes 0, which blanks it.
  col(n).year = year >= kD6FirstYear && year <= current_year_ ? year : 0;
  Refresh(n);
}

void CAddTarv6::SetKind(int n, int kind) {
  Column& c = col(n);
  // A kind not in the column's list falls back to 0.
  c.kind = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end() ? kind : 0;
  Refresh(n);
}

void CAddTarv6::SetAmount(int n, int field, const std::string& text) {
  // The text is stored unchecked; LeaveAmount checks it when the box is left.
  col(n).amounts.at(field - kD6FirstAmountField) = text;
}

bool CAddTarv6::LeaveAmount(int n, int field) {
  std::string& text = col(n).amounts.at(field - kD6FirstAmountField);
  if (const auto message = CheckD6Amount(text)) {
    prompter_.Error(*message, kD6Caption);
    focus_ = {n, D6Control::kAmount, field};
    return false;
  }
  return true;
}

void CAddTarv6::SetDate(int n, std::optional<D6Date> date) { col(n).date = date; }

bool CAddTarv6::SetDateText(int n, const std::string& text) {
  // Text made only of spaces, dots and underscores, as in an empty "__.__.____" mask, clears the
  // date.
  if (text.find_first_not_of(" ._") == std::string::npos) {
    col(n).date.reset();
    return true;
  }
  std::string slashed = text;
  // Dots become slashes before parsing, so "05.03.2024" is read as "05/03/2024".
  std::replace(slashed.begin(), slashed.end(), '.', '/');
  const std::optional<D6Date> date = ParseD6Date(slashed);
  // The box takes 1 January 2005 to 1 January of the year after the last of the year list.
  const bool in_range = date && date->year >= kD6FirstYear &&
                        (date->year <= current_year_ ||
                         (date->year == current_year_ + 1 && date->month == 1 && date->day == 1));
  // With current_year_ 2025, 01.01.2026 is taken and 02.01.2026 is refused.
  if (!in_range) {
    prompter_.Error("Некоректна дата на изплащане / начисляване.(Колона " + std::to_string(n) + ")",
                    kD6Caption);
    focus_ = {n, D6Control::kDate};
    return false;
  }
  col(n).date = date;
  return true;
}

void CAddTarv6::PickKind(int n) {
  // Nothing happens while the kind control is off or no picker is set.
  if (!PickEnabled(n) || !pick_) return;
  std::vector<PaymentKindRow> rows;
  try {
    rows = PaymentKindRows(db_, D6KindsOfYear(col(n).year));
  } catch (const DbError& e) {
    ShowError(e.ShownText());
    return;
  }
  const std::optional<int> chosen = pick_(rows, col(n).kind);
  if (chosen) SetKind(n, *chosen);
}

void CAddTarv6::Refresh(int n) {
  Column& c = col(n);
  // 1. The label of field 16 follows this column while no other column has a year.
  bool others_blank = true;
  for (int m = 1; m <= kD6ColumnCount; ++m) {
    if (m != n && col(m).year != 0) others_blank = false;
  }
  if (others_blank) field16_label_ = D6Field16Label(c.year);
  // 2. A kind needs a year and a month 1 .. 12.
  c.kind_on = c.year != 0 && c.month >= 1 && c.month <= 12;
  // Dropping the kind here lets step 3 unlock the month again.
  if (!c.kind_on) c.kind = 0;
  // 3. Kind 9 is the tax of December.
  if (c.kind == 9) {
    c.month = 12;
    c.month_on = false;
  } else {
    c.month_on = c.code != 0;
  }
  // 4. The kinds of the year.
  c.kind = D6KindAfterYearChange(c.kind, c.list_year, c.year);
  c.kinds = D6KindsOfYear(c.year);
  c.kinds.insert(c.kinds.begin(), 0);
  c.list_year = c.year;
  // 5. Kind 8 is paid on the last day of its month.
  if (c.kind == 8 && c.year >= 2014 && c.month >= 1 && c.month <= 12) {
    c.date = D6Date{c.year, c.month, D6DaysInMonth(c.year, c.month)};
  }
  // 6. The fields the year and kind allow; the others are emptied.
  if (c.month != 0 && c.year != 0) {
    const D6Allowed allowed = D6AllowedFields(c.year, c.kind, c.month);
    for (int f = 0; f < kD6AmountCount; ++f) {
      c.amount_on[f] = allowed.amount[f];
      if (!allowed.amount[f]) c.amounts[f].clear();
    }
    c.date_on = allowed.date;
    if (!allowed.date) c.date.reset();
  }
}

std::array<D6ColumnInput, kD6ColumnCount> CAddTarv6::Inputs() const {
  std::array<D6ColumnInput, kD6ColumnCount> out;
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    const Column& c = col(n);
    out[n - 1] = {c.code, c.kind, c.month, c.year, c.amounts, c.date};
  }
  return out;
}

bool CAddTarv6::Save() {
  if (saved_) return false;
  const std::array<D6ColumnInput, kD6ColumnCount> inputs = Inputs();
  // The whole declaration is validated before any database work, and the refusal chooses where
  // focus goes.
  if (const std::optional<D6Refusal> refusal = ValidateD6(inputs, employer_.EIK)) {
    prompter_.Error(refusal->message, kD6Caption);
    focus_ = refusal->focus;
    return false;
  }
  D6Record record;
  record.ID = id_;
  record.EIK = employer_.EIK;
  for (int n = 0; n < kD6ColumnCount; ++n) record.columns[n] = D6ColumnOf(inputs[n]);
  try {
    if (editing_) {
      record.DATE_MODIFIED = RecordTimeStampNow();
      // A false result from UpdateD6Record is shown as the declaration not being found.
      if (!UpdateD6Record(db_, record)) {
        ShowError("Декларацията не е намерена.");
        return false;
      }
    } else {
      record.DATE_CREATE = RecordTimeStampNow();
      // After the first insert, id_ and editing_ make any later Save update this record.
      id_ = InsertD6Record(db_, record);
      editing_ = true;
    }
  } catch (const DbError& e) {
    ShowError(e.ShownText());
    return false;
  }
  saved_ = true;
  return true;
}

void CAddTarv6::Edit() {
  saved_ = false;
  editing_ = true;
}

D6PrintSource CAddTarv6::PrintSource() const {
  D6PrintSource s;
  s.EIK = employer_.EIK;
  s.NAME = employer_.NAME;
  s.EMAIL = employer_.EMAIL;
  s.PHONE = employer_.PHONE;
  s.MOBIL = employer_.MOBIL;
  s.fund_member = employer_.IsFundMember();
  s.columns = Inputs();
  return s;
}

void CAddTarv6::ShowError(const std::string& text) {
  // At most the first 255 bytes of the text are shown.
  prompter_.Error(text.substr(0, 255), kD6Caption);
}

}  // namespace tarv
