// The printed form 6 page as data: the grid, and each value in the cell of its field and
// column; the Qt print test reads the same page back from a PDF.
#include <gtest/gtest.h>

#include "form6/d6_print_page.h"

namespace tarv {
namespace {

// Matches on the cell's left and top edges only, skips labels, and returns the first hit.
const D6PrintText* TextIn(const D6PrintPage& page, const TwipRect& cell) {
  for (const D6PrintText& t : page.texts) {
    if (t.cell.left == cell.left && t.cell.top == cell.top && t.font != D6Font::kLabel) return &t;
  }
  return nullptr;
}

// rfind(prefix, 0) == 0 tests that the text starts with prefix.
const D6PrintText* LabelWith(const D6PrintPage& page, const std::string& prefix) {
  for (const D6PrintText& t : page.texts) {
    if (t.font == D6Font::kLabel && t.text.rfind(prefix, 0) == 0) return &t;
  }
  return nullptr;
}

// columns[0] is form column 1 and columns[2] is column 3, while columns 2 and 4 stay default.
D6PrintSource Source() {
  D6PrintSource s;
  s.EIK = "121212121";
  s.NAME = "Фирма ООД";
  s.EMAIL = "a@b.bg";
  s.PHONE = "02 1";
  s.MOBIL = "0888";
  s.fund_member = true;
  // Column 1 has a payment date, while column 3, with month 13, has none.
  s.columns[0] = {1, 4, 5, 2023, {"150.00", "", "20", "", "48.6", "", "", ""}, D6Date{2023, 5, 31}};
  s.columns[2] = {2, 0, 13, 2024, {"7", "", "", "", "", "", "", ""}, std::nullopt};
  return s;
}

TEST(D6PrintPageTest, GridOfTheForm) {
  const D6PrintPage page = BuildD6PrintPage(Source());
  EXPECT_EQ(page.frame.left, 144);
  EXPECT_EQ(page.frame.bottom, 8076);
  EXPECT_EQ(page.lines.size(), 2u + 13u + 17u);  // 1116, 1596, 1836 .. 7596; 17 segments
}

TEST(D6PrintPageTest, ValuesStandInTheCellsOfTheirColumns) {
  const D6PrintPage page = BuildD6PrintPage(Source());
  const struct {
    int field, column;
    const char* text;
  } cases[] = {
      {7, 1, " "},  // code "0" prints a blank
      {8, 1, "4"},           {9, 1, "5/2023"}, {10, 1, "150.00"}, {12, 1, "20"}, {14, 1, "48.6"},
      {18, 1, "31/05/2023"}, {7, 3, "K"},      {9, 3, "13/2024"}, {10, 3, "7"},
  };
  for (const auto& c : cases) {
    const D6PrintText* t = TextIn(page, D6ValueCell(c.field, c.column));
    ASSERT_TRUE(t) << c.field << "/" << c.column;
    EXPECT_EQ(t->text, c.text) << c.field << "/" << c.column;
    EXPECT_TRUE(t->right_aligned);
  }
  // Columns 2 and 4 have no code; column 3 (month 13) no kind and no date.
  for (int field = 7; field <= 18; ++field) {
    EXPECT_FALSE(TextIn(page, D6ValueCell(field, 2))) << field;
    EXPECT_FALSE(TextIn(page, D6ValueCell(field, 4))) << field;
  }
  EXPECT_FALSE(TextIn(page, D6ValueCell(8, 3)));
  EXPECT_FALSE(TextIn(page, D6ValueCell(18, 3)));
}

TEST(D6PrintPageTest, HeaderAndTheLabelOfField16) {
  D6PrintPage page = BuildD6PrintPage(Source());
  const D6PrintText* eik = nullptr;
  for (const D6PrintText& t : page.texts) {
    if (t.text == "121212121") eik = &t;
  }
  ASSERT_TRUE(eik);
  EXPECT_TRUE(eik->bold);
  EXPECT_EQ(eik->font, D6Font::kIdentifier);
  const D6PrintText* label16 = LabelWith(page, "16.");
  ASSERT_TRUE(label16);
  EXPECT_EQ(label16->text, "16.Удържан данък по чл. 41а, чл. 42\r\nи чл.49, ал.5 от ЗДДФЛ");
  // Label 16 sits seven 480-twip rows below 2316, at 5676.
  EXPECT_EQ(label16->cell.top, 2316 + 7 * 480);

  D6PrintSource before = Source();
  // Emptying column 3 drops "чл. 41а" from label 16, so its text depends on whether that column
  // holds data.
  before.columns[2] = {};
  page = BuildD6PrintPage(before);
  EXPECT_EQ(LabelWith(page, "16.")->text, "16.Удържан данък по чл. 42\r\nи чл.49, ал.5 от ЗДДФЛ");
  EXPECT_TRUE(LabelWith(page, "Подпис:"));
  EXPECT_TRUE(LabelWith(page, "7.4 Код"));
}

}  // namespace
}  // namespace tarv
