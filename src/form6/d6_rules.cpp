/*
 * Applies the form 6 entry rules: which payment kinds a year offers, how a kind carries over when
 * the year changes, which fields a kind allows, date parsing, the amount check and the save-time
 * validation. ValidateD6 walks columns 1 to 4 in order and returns the first refusal, with the
 * column and control to focus. It calls CheckD6Amount on copies, so the screen text is not
 * rewritten. D6ColumnOf then turns an accepted screen column into stored texts and numbers.
 */
#include "form6/d6_rules.h"

#include <algorithm>
#include <cstdio>

#include "text/format.h"

namespace tarv {

namespace {

// The years of the tables below stop at 2025; later years keep the rules of 2025.
constexpr int kD6LastTableYear = 2025;

// Clamps the year so the rows ending at 2025 also match later years, e.g. 2030 is looked up as
// 2025.
int TableYear(int year) { return std::min(year, kD6LastTableYear); }

// A row of the fields allowed: years from..to, a kind, the fields 10 .. 17 as a bit mask
// (bit 0 = field 10) and whether the date is allowed.
struct AllowedRow {
  int from, to, kind;
  unsigned fields;
  bool date;
};

// The bit of a field counted from the first amount field, so with field 10 as bit 0, F(16) is 1 <<
// 6.
constexpr unsigned F(int field) { return 1u << (field - kD6FirstAmountField); }

// For any one kind the year ranges do not overlap, so a kind and year match at most one row; a
// year before 2005 matches none and allows nothing.
constexpr AllowedRow kAllowedRows[] = {
    {2005, 2010, 1, F(10) | F(11) | F(12) | F(13) | F(14) | F(15) | F(17), true},
    {2005, 2010, 2, F(10) | F(11) | F(12) | F(13) | F(14) | F(15), true},
    {2005, 2010, 3, F(10) | F(11) | F(12) | F(13) | F(14) | F(15) | F(16) | F(17), true},
    {2005, 2012, 4, F(10) | F(12) | F(13) | F(14), true},
    {2011, 2012, 1, F(10) | F(11) | F(12) | F(13) | F(14) | F(17), true},
    {2011, 2012, 2, F(10) | F(11) | F(12) | F(13) | F(14), true},
    {2011, 2012, 3, F(10) | F(11) | F(12) | F(13) | F(14) | F(16) | F(17), true},
    {2012, 2013, 9, F(16), true},
    {2013, 2025, 4, F(10) | F(12) | F(14), true},
    {2013, 2013, 5, F(10) | F(11) | F(12) | F(13) | F(14) | F(16) | F(17), true},
    {2013, 2013, 6, F(10) | F(11) | F(12) | F(13) | F(14) | F(16) | F(17), true},
    {2014, 2025, 5, F(10) | F(11) | F(12) | F(13) | F(14), true},
    {2014, 2025, 6, F(10) | F(11) | F(12) | F(13) | F(14), true},
    {2024, 2025, 7, F(10) | F(12) | F(14) | F(16), true},
    {2014, 2025, 8, F(16) | F(17), true},
    {2014, 2025, 9, F(16), true},
};

// Appends the column number to a message, e.g. "Некоректен вид плащане.(Колона 2)".
std::string InColumn(const char* text, int n) {
  return std::string(text) + "(Колона " + std::to_string(n) + ")";
}

// An amount box as a number: "," or "." as the separator, empty as 0.
double AmountValue(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return ParseCDouble(text);
}

// Only spaces count as blank; a tab or any other character makes the box typed.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

int D6DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 has 0 days, so ParseD6Date rejects every day of it.
  if (month < 1 || month > 12) return 0;
  // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsLastDayOfMonth(const D6Date& date) {
  return date.day == D6DaysInMonth(date.year, date.month);
}

std::string FormatD6Date(const D6Date& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day, date.month, date.year);
  return buf;
}

std::optional<D6Date> ParseD6Date(const std::string& text) {
  const size_t first = text.find('/');
  // A slash at position 0 means an empty day.
  if (first == std::string::npos || first == 0) return std::nullopt;
  const size_t second = text.find('/', first + 1);
  // Refuses a second slash at the end, which would leave the year empty.
  if (second == std::string::npos || second + 1 >= text.size()) return std::nullopt;
  const std::string d = text.substr(0, first), m = text.substr(first + 1, second - first - 1),
                    y = text.substr(second + 1);
  // "5/3/2024" passes; "5/3/24" fails on the year length, and a third slash fails because the year
  // text then holds a non-digit.
  if (d.empty() || m.empty() || d.size() > 2 || m.size() > 2 || y.size() != 4 || !AllDigits(d) ||
      !AllDigits(m) || !AllDigits(y)) {
    return std::nullopt;
  }
  // Every part is at most four digits, so stoi cannot overflow here.
  const D6Date date{std::stoi(y), std::stoi(m), std::stoi(d)};
  // Rejects dates that do not exist, e.g. "31/04/2024" or "29/02/2023".
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > D6DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::vector<int> D6KindsOfYear(int year) {
  if (year == 0 || year <= 2011) return {1, 2, 3, 4};
  if (year == 2012) return {1, 2, 3, 4, 9};
  if (year == 2013) return {4, 5, 6, 9};
  if (year <= 2023) return {4, 5, 6, 8, 9};
  return {4, 5, 6, 7, 8, 9};
}

// Kind 0 stays 0 whatever the years.
int D6KindAfterYearChange(int kind, int old_year, int new_year) {
  if (kind == 0) return 0;
  // Year 0 counts as before 2013, so setting a first year of 2013 or later takes the crossing
  // branch.
  const auto late = [](int year) { return year >= 2013; };
  if (late(old_year) != late(new_year)) {
    if (late(new_year)) {
      // Kind 3 moved from 2012 to 2013 becomes 5; kind 1 moved into 2013 or later becomes 0.
      if (kind == 2 || kind == 3) return 5;
      return kind == 4 || kind == 9 ? kind : 0;
    }
    if (kind == 5 || kind == 6) return 3;
    if (kind == 4) return 4;
    // Below 2013 only 2012 offers kind 9, so moving kind 9 from 2013 to 2011 gives 0.
    return kind == 9 && new_year == 2012 ? 9 : 0;
  }
  // On one side of the boundary a kind survives only if offered, e.g. kind 8 moved from 2015 to
  // 2013 becomes 0.
  const std::vector<int> offered = D6KindsOfYear(new_year);
  return std::find(offered.begin(), offered.end(), kind) != offered.end() ? kind : 0;
}

bool D6Allowed::Any() const {
  return date || std::find(amount.begin(), amount.end(), true) != amount.end();
}

D6Allowed D6AllowedFields(int year, int kind, int month) {
  D6Allowed out;
  // Month 13 ignores year and kind and never allows the date.
  if (month == kD6Month13) {
    for (int field : {10, 12, 14}) out.amount[field - kD6FirstAmountField] = true;
    return out;
  }
  if (kind == 0 || year == 0) return out;
  const int y = TableYear(year);
  for (const AllowedRow& row : kAllowedRows) {
    if (row.kind != kind || y < row.from || y > row.to) continue;
    // Expands the row's mask; kind 4 in 2020 sets entries 0, 2 and 4, i.e. fields 10, 12 and 14.
    for (int f = 0; f < kD6AmountCount; ++f) out.amount[f] = (row.fields & (1u << f)) != 0;
    out.date = row.date;
    break;
  }
  return out;
}

std::string D6Field16Label(int year) {
  return year >= 2024 ? "16.Удържан данък по чл.41а, чл.42 и чл.49, ал.5 от ЗДДФЛ"
                      : "16.Удържан данък по чл.42 и чл.49, ал.5 от ЗДДФЛ";
}

std::string D6PrintedField16Label(bool from_2024) {
  return from_2024 ? "16.Удържан данък по чл. 41а, чл. 42\r\nи чл.49, ал.5 от ЗДДФЛ"
                   : "16.Удържан данък по чл. 42\r\nи чл.49, ал.5 от ЗДДФЛ";
}

std::optional<std::string> CheckD6Amount(std::string& text) {
  // The length and character refusals leave `text` unchanged; only an accepted string reaches the
  // comma replacement.
  if (text.size() > 13) return std::string(kD6BadLength);
  int separators = 0;
  for (char c : text) {
    if (c == '.' || c == ',') {
      ++separators;
    } else if (c < '0' || c > '9') {
      return std::string(kD6BadValue);
    }
  }
  if (separators > 1) return std::string(kD6BadValue);
  std::replace(text.begin(), text.end(), ',', '.');
  // "12345678901.5" passes the 13-character limit, but "%.2f" writes "12345678901.50", 14
  // characters, so it is refused as too large.
  if (FormatAmount(ParseCDouble(text)).size() > 13) return std::string(kD6TooLarge);
  return std::nullopt;
}

std::optional<D6Refusal> ValidateD6(const std::array<D6ColumnInput, kD6ColumnCount>& columns,
                                    const std::string& eik) {
  int filled = 0, month13 = 0;
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    const D6ColumnInput& c = columns[n - 1];
    const auto refuse = [n](const char* text, D6Control control, int field = 0) {
      return D6Refusal{InColumn(text, n), {n, control, field}};
    };
    // A column without a code may carry only a date; when no column has a code the refusal points
    // at column 1.
    if (c.code == 0) {
      const bool none = std::none_of(columns.begin(), columns.end(),
                                     [](const D6ColumnInput& x) { return x.code != 0; });
      if (n == 1 && none) {
        return D6Refusal{"Не е попълнена нито една колона ('Код корекция')", {1, D6Control::kCode}};
      }
      const bool typed = std::any_of(c.amounts.begin(), c.amounts.end(),
                                     [](const std::string& a) { return !Blank(a); });
      if (c.kind != 0 || c.month != 0 || c.year != 0 || typed) {
        return refuse("Не е попълнен Код корекция.", D6Control::kCode);
      }
      continue;  // a wholly blank column (a date alone is ignored)
    }
    // Kind is required for months 1..12 and forbidden for month 13; a coded column with nothing
    // else therefore gets the kind message before the month one.
    if ((c.kind == 0 && c.month != kD6Month13) || (c.kind != 0 && c.month == kD6Month13)) {
      return refuse("Некоректен вид плащане.", D6Control::kKind);
    }
    if (c.month == 0) return refuse("Непопълнен месец на осигуряване.", D6Control::kMonth);
    if (c.year == 0) return refuse("Непопълнена година на осигуряване.", D6Control::kYear);
    // Only the length of the identifier is checked here.
    if (c.month == kD6Month13 && eik.size() != 10) {
      // The file of month 13 is accepted only for a person.
      return refuse(
          "Месец 13 се попълва само от физическо лице (ЕГН, ЛНЧ или служебен номер с 10 "
          "цифри).",
          D6Control::kMonth);
    }
    if (c.month != kD6Month13) {
      if (!c.date) return refuse("Некоректна дата на изплащане / начисляване.", D6Control::kDate);
      const D6Date& d = *c.date;
      // Months as year*100+month: a payment on 15/02/2024 gives 202402, below a period of 202403,
      // so it is refused unless the kind is 6.
      const int paid = d.year * 100 + d.month;
      const int period = c.year * 100 + c.month;
      if (c.kind != 6 && paid < period) {
        return refuse(
            "Датата на изплащане в поле 18 трябва да бъде по-голяма или равна на месеца, за "
            "който се отнася- поле 9.",
            D6Control::kDate);
      }
      // January needs its own case: 202401 - 1 is 202400, not a month, so January 2024 gives
      // 202312.
      const int before = c.month == 1 ? (c.year - 1) * 100 + 12 : period - 1;
      if (c.kind == 6 && paid < before) {
        return refuse(
            "Датата на изплащане в поле 18 трябва да бъде не по-малка от 1 месец предхождащ "
            "месеца и годината в поле 9.",
            D6Control::kDate);
      }
      // True only for the last day of the field 9 month itself, e.g. 30/04/2024 for April 2024.
      const bool last_of_period =
          d.year == c.year && d.month == c.month && d.day == D6DaysInMonth(c.year, c.month);
      switch (c.kind) {
        case 1:
        case 2:
        case 3:
        case 6:
          // Entered amounts above 0.001 count as filled; the focus goes to field 16 even when only
          // field 17 holds an amount.
          if (d.year >= 2014 && (AmountValue(c.amounts[16 - kD6FirstAmountField]) > 0.001 ||
                                 AmountValue(c.amounts[17 - kD6FirstAmountField]) > 0.001)) {
            return refuse(
                "В случаите, в които датата на изплащане (поле 18) е по-голяма от 2013г. поле "
                "16 и/или 17 не следва да се попълва.",
                D6Control::kAmount, 16);
          }
          break;
        case 4:
          // Together with the earlier check, the date must be the last day of the period month or
          // of a later month.
          if (d.year >= 2015 && !IsLastDayOfMonth(d)) {
            return refuse(
                "Когато датата на изплащане (поле 18) е по-голяма от 2014г. то тя трябва да е "
                "равна на последния календарен ден от месеца.",
                D6Control::kDate);
          }
          break;
        case 5: {
          // A payment of 2016 or later follows the rule too, whatever the month it is for.
          if (c.year < 2016 && d.year < 2016) break;
          // The month after the period; for December 2016 it is January 2017, so 25/01/2017 is
          // accepted.
          const int next_year = c.month == 12 ? c.year + 1 : c.year;
          const int next_month = c.month == 12 ? 1 : c.month + 1;
          const bool the_25th = d.year == next_year && d.month == next_month && d.day == 25;
          // For March 2016, 25/04/2016, 31/03/2016 and 30/04/2016 pass; 25/03/2016 is refused.
          if (!IsLastDayOfMonth(d) && !the_25th) {
            return refuse(
                "При вид на плащане 5 допустими дати за плащане са:\r\n1. 25 число на месеца "
                "следващ месца в поле 9.\r\n2. Последния календарен ден на месеца по-голям или "
                "равен на месеца в поле 9.",
                D6Control::kDate);
          }
          break;
        }
        case 7:
          if (!last_of_period) {
            return refuse(
                "Датата в поле 18 трябва да бъде последният календарен ден от месеца попълнен в "
                "поле 9.",
                D6Control::kDate);
          }
          break;
        case 8:
          if (!last_of_period) {
            return refuse(
                "За код плащане '8' Датата в поле 18 трябва да бъде последният календарен ден "
                "от месеца в поле 9.",
                D6Control::kDate);
          }
          break;
        default:
          break;
      }
    }
    // The boxes are checked as the focus leaves them; a text that never left its box (or
    // came from elsewhere) is checked here, so nothing unwritable is stored.
    for (int f = 0; f < kD6AmountCount; ++f) {
      // A copy, because CheckD6Amount rewrites its argument; all eight boxes are checked whether
      // or not the kind allows them.
      std::string text = c.amounts[f];
      if (const auto message = CheckD6Amount(text)) {
        return D6Refusal{*message, {n, D6Control::kAmount, kD6FirstAmountField + f}};
      }
    }
    ++filled;
    if (c.month == kD6Month13) ++month13;
  }
  // Month 13 must then appear in every filled column; any mix is refused with the focus on column
  // 1.
  if (month13 > 0 && month13 != filled) {
    return D6Refusal{
        "Когато в една от колонките на декларацията месецът е 13,\r\nне се допуска в другите "
        "колонки да има месец от 1 до 12!",
        {1, D6Control::kCode}};
  }
  return std::nullopt;
}

D6Column D6ColumnOf(const D6ColumnInput& in) {
  D6Column c;
  if (in.code == 0) return c;
  // Code 1 is stored as "0" and any other nonzero code as "1".
  c.KOD_K = in.code == 1 ? "0" : "1";
  c.KOD_PAYMENT = in.kind == 0 ? "" : std::to_string(in.kind);
  c.MONTH_I = std::to_string(in.month);
  c.YEAR_I = std::to_string(in.year);
  // Month 13 stores no date even if one was entered.
  if (in.month >= 1 && in.month <= 12 && in.date) c.DATE_PAYMENT = FormatD6Date(*in.date);
  // Commas become points, and an empty box is stored as 0.
  for (int f = 0; f < kD6AmountCount; ++f) c.C[f] = AmountValue(in.amounts[f]);
  return c;
}

}  // namespace tarv
