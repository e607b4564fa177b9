/*
 * Lays out the printed form 6 page as plain data: BuildD6PrintPage fills a D6PrintPage with the
 * frame, the grid lines of the header bands and field rows, then one D6PrintText per label and per
 * non-empty value, all in twips. Cell positions come from ColumnLeft and FieldTop, which
 * D6ValueCell shares with the page builder. Each text names a D6Font, and Fitting gives the sample
 * text and box that font is sized to.
 */
#include "form6/d6_print_page.h"

#include <cstdio>

namespace tarv {

namespace {

// The frame's right edge is where column 4 ends: ColumnLeft(4) + kColumnWidth = 8784 + 2160 =
// 10944.
constexpr int kLeft = 144, kTop = 144, kRight = 10944, kBottom = 8076;
// The left column of labels, then four value columns of 2160 twips.
constexpr int kValuesLeft = 2304;
constexpr int kColumnWidth = 2160;
constexpr int kRowHeight = 480;
constexpr int kCodeRowTop = 1836;  // the row of 7.n and 8.n
constexpr int kField9Top = 2316;   // field 9; fields 10 .. 18 follow, then signature and stamp

// Column 1 starts at 2304 and column 3 at 2304 + 2 * 2160 = 6624.
int ColumnLeft(int n) { return kValuesLeft + kColumnWidth * (n - 1); }
// Field 18 lies at 2316 + 9 * 480 = 6636 to 7116, where the signature row begins.
int FieldTop(int field) { return kField9Top + kRowHeight * (field - 9); }

// Indexed by field - 9; the null entry for field 16 is replaced by D6PrintedField16Label.
constexpr const char* kLeftLabels[] = {
    "9.Месец и година",
    "10.Дължими вноски за ДОО",
    "11. Дължими вноски за\r\nУчителски пенсионен фонд",
    "12. Дължими вноски за ДЗПО -\r\nУниверсален пенсионен фонд",
    "13. Дължими вноски за ДЗПО -\r\nПрофесионален пенсионен фонд",
    "14. Дължими вноски\r\nза здравно осигуряване",
    "15. Дължими вноски за фонд\r\n\"ГВРС\"",
    nullptr,  // 16: by the years of the columns
    "17. Авансов данък по чл. 42,\r\nал. 6 от ЗДДФЛ",
    "18. Дата на изплащане/\r\nНачисляване",
};

}  // namespace

D6FontFit Fitting(D6Font font) {
  switch (font) {
    case D6Font::kLabel:
      // The longest label, in a box the size of a label cell: kValuesLeft - kLeft = 2160 wide and
      // one 480-twip row high.
      return {"13. Дължими вноски за ДЗПО -\r\nПрофесионален пенсионен фонд", 2160, 480, false};
    case D6Font::kIdentifier:
      return {"99999999999.99", 2160, 432, true};
    case D6Font::kValue:
    case D6Font::kOwn:
      return {"99999999999.99", 1920, 264, false};
  }
  // Reached only for a value outside the enum.
  return {"", 0, 0, false};
}

// Field 7 sits in the code row, between the labels 7.n and 8.n. Field 8 shares the field 9 row,
// taking its right part from x + 1296 while field 9 takes the left part. Fields 10 to 18 fill the
// whole column width of their row.
TwipRect D6ValueCell(int field, int n) {
  const int x = ColumnLeft(n);
  switch (field) {
    case 7:
      return {x + 864, kCodeRowTop, x + 1296, kCodeRowTop + kRowHeight};
    case 8:
      return {x + 1296, kField9Top, x + kColumnWidth, kField9Top + kRowHeight};
    case 9:
      return {x, kField9Top, x + 1296, kField9Top + kRowHeight};
    default:
      return {x, FieldTop(field), x + kColumnWidth, FieldTop(field) + kRowHeight};
  }
}

D6PrintPage BuildD6PrintPage(const D6PrintSource& source) {
  D6PrintPage page;
  page.frame = {kLeft, kTop, kRight, kBottom};
  // The header band borders, then the row borders from the code row down to the stamp row: 13
  // lines, 480 twips apart.
  for (int y : {1116, 1596}) page.lines.push_back({kLeft, y, kRight, y});
  for (int y = 1836; y <= 7596; y += kRowHeight) page.lines.push_back({kLeft, y, kRight, y});
  // Each vertical runs only through the bands it divides, so header cells can span several value
  // columns.
  static constexpr TwipLine kVertical[] = {
      {744, 1596, 744, 1836},     {1764, 1116, 1764, 1596},  {2304, 1836, 2304, 8076},
      {3168, 1836, 3168, 2316},   {3600, 1596, 3600, 2796},  {4464, 1596, 4464, 7116},
      {5328, 1836, 5328, 2316},   {5760, 1836, 5760, 2796},  {6624, 144, 6624, 1116},
      {6624, 1836, 6624, 7116},   {7488, 1836, 7488, 2316},  {7920, 144, 7920, 1116},
      {7920, 1596, 7920, 2796},   {8784, 1116, 8784, 7116},  {9648, 1836, 9648, 2316},
      {10080, 1116, 10080, 1596}, {10080, 1836, 10080, 2796}};
  for (const TwipLine& line : kVertical) page.lines.push_back(line);

  auto label = [&page](TwipRect cell, std::string text) {
    page.texts.push_back({cell, std::move(text), D6Font::kLabel, false, false});
  };
  // Empty text adds nothing, so a missing value leaves its cell blank; values are right-aligned
  // unless stated otherwise.
  auto value = [&page](TwipRect cell, std::string text, D6Font font, bool right = true,
                       bool bold = false) {
    if (!text.empty()) page.texts.push_back({cell, std::move(text), font, right, bold});
  };

  // The header: the name across the first band with the fund flag and the e-mail beside it;
  // the identifier with the telephone in the second band; the mobile in the third.
  label({144, 1116, 1764, 1596}, "1.Код на \r\nосигурителя");
  label({144, 144, 2304, 624}, "2.Наименование на \r\nосигурителя");
  label({6624, 144, 7920, 624}, "3.Член на \r\nосиг. каса");
  label({7920, 144, 10944, 624}, "4.E-mail");
  label({8784, 1116, 10080, 1596}, "5.Телефон");
  label({144, 1596, 744, 1836}, "6.GSM");
  bool from_2024 = false;
  // Every column counts here, including those with code 0 that print nothing.
  for (const D6ColumnInput& c : source.columns) from_2024 = from_2024 || c.year >= 2024;
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    const int x = ColumnLeft(n);
    const std::string digit = std::to_string(n);
    label({x, kCodeRowTop, x + 864, kCodeRowTop + kRowHeight}, "7." + digit + " Код\r\nкорекция");
    label({x + 1296, kCodeRowTop, x + kColumnWidth, kCodeRowTop + kRowHeight},
          "8." + digit + " Вид\r\nплащане");
  }
  for (int field = 9; field <= 18; ++field) {
    const char* text = kLeftLabels[field - 9];
    label({kLeft, FieldTop(field), kValuesLeft, FieldTop(field) + kRowHeight},
          text ? std::string(text) : D6PrintedField16Label(from_2024));
  }
  label({kLeft, 7116, kValuesLeft, 7596}, "Подпис:");
  label({kLeft, 7596, kValuesLeft, 8076}, "Печат:");

  value({1764, 1116, 8784, 1596}, source.EIK, D6Font::kIdentifier, false, true);
  value({2304, 144, 6624, 1116}, source.NAME, D6Font::kOwn, false);
  value({6624, 624, 7920, 1116}, source.fund_member ? "1" : "0", D6Font::kValue);
  value({7920, 624, 10944, 1116}, source.EMAIL, D6Font::kOwn, false);
  value({10080, 1116, 10944, 1596}, source.PHONE, D6Font::kOwn, false);
  value({744, 1596, 3600, 1836}, source.MOBIL, D6Font::kOwn, false);

  for (int n = 1; n <= kD6ColumnCount; ++n) {
    const D6ColumnInput& c = source.columns[n - 1];
    // Code 0 leaves the whole column blank.
    if (c.code == 0) continue;
    // A blank cell for "0" keeps the cell drawn; only "K" shows.
    value(D6ValueCell(7, n), c.code == 2 ? "K" : " ", D6Font::kValue);
    // Kind 0 gives empty text, so nothing is drawn.
    value(D6ValueCell(8, n), c.kind ? std::to_string(c.kind) : "", D6Font::kValue);
    // Printed only when both month and year are non-zero, e.g. "13/2023".
    if (c.month && c.year) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%d/%d", c.month, c.year);
      value(D6ValueCell(9, n), buf, D6Font::kValue);
    }
    // Amount texts go as they are; value drops an empty one.
    for (int f = 0; f < kD6AmountCount; ++f) {
      value(D6ValueCell(kD6FirstAmountField + f, n), c.amounts[f], D6Font::kValue);
    }
    if (c.date) value(D6ValueCell(18, n), FormatD6Date(*c.date), D6Font::kValue);
  }
  return page;
}

}  // namespace tarv
