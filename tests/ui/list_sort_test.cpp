#include "ui/list_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The texts of `column` in the order returned.
std::vector<std::string> Column(const Rows& rows, const std::vector<size_t>& order, int column) {
  std::vector<std::string> out;
  for (size_t i : order) out.push_back(rows[i][static_cast<size_t>(column)]);
  return out;
}

using V = std::vector<std::string>;

TEST(ListSortTest, SortsByTheShownTextAscendingOnEveryClick) {
  const Rows rows = {{"20", "Б"}, {"100", "А"}, {"9", "В"}, {"10", "Г"}};
  ListSort sort;
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"10", "100", "20", "9"}));
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"10", "100", "20", "9"}));
  EXPECT_TRUE(sort.ascending());
  // The other columns travel with their row.
  const auto order = sort.Click(1, rows);
  EXPECT_EQ(Column(rows, order, 1), V({"А", "Б", "В", "Г"}));
  EXPECT_EQ(Column(rows, order, 0), V({"100", "20", "9", "10"}));
}

TEST(ListSortTest, ComparesWindows1251Bytes) {
  // Windows-1251 order: Latin < "Ё" (0xA8) < "ё" (0xB8) < "№" (0xB9) < "А".."Я" < "а".."я".
  // In UTF-8 order "ё" and "№" would come after every Cyrillic letter.
  const Rows rows = {{"а"}, {"№ 5"}, {"Я"}, {"ё"}, {"Z"}, {"А"}, {"Ё"}};
  ListSort sort;
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"Z", "Ё", "ё", "№ 5", "А", "Я", "а"}));
}

TEST(ListSortTest, EqualKeysKeepTheirOrderAndMissingCellsAreEmpty) {
  const Rows rows = {{"Б", "1"}, {"А", "2"}, {"Б", "3"}, {"А"}};
  ListSort sort;
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"А", "А", "Б", "Б"}));
  const auto order = sort.Click(1, rows);
  EXPECT_EQ(order, std::vector<size_t>({3, 0, 1, 2}));
}

TEST(ListSortTest, RememberingListReversesOnItsColumnAndResetsOnAnother) {
  const Rows rows = {{"Б", "2"}, {"А", "3"}, {"В", "1"}};
  ListSort sort = ListSort::Remembering();
  EXPECT_EQ(sort.column(), 0);
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"В", "Б", "А"}));  // reversed
  EXPECT_FALSE(sort.ascending());
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"А", "Б", "В"}));
  EXPECT_EQ(Column(rows, sort.Click(1, rows), 1), V({"1", "2", "3"}));  // new column: ascending
  EXPECT_EQ(sort.column(), 1);
  EXPECT_EQ(Column(rows, sort.Click(1, rows), 1), V({"3", "2", "1"}));
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"А", "Б", "В"}));
  EXPECT_TRUE(sort.ascending());
}

TEST(ListSortTest, JoinedColumnsSortAsOneText) {
  // Year and month: sorted by "year" followed directly by "month", whichever header is clicked.
  const Rows rows = {{"Б", "2024", "2"}, {"А", "2023", "11"}, {"В", "2024", "10"}};
  ListSort sort;
  sort.JoinColumns({1, 2});
  const V expected = {"А", "В", "Б"};  // "202311" < "202410" < "20242"
  EXPECT_EQ(Column(rows, sort.Click(1, rows), 0), expected);
  EXPECT_EQ(Column(rows, sort.Click(2, rows), 0), expected);
  EXPECT_EQ(Column(rows, sort.Click(0, rows), 0), V({"А", "Б", "В"}));
}

}  // namespace
}  // namespace tarv
