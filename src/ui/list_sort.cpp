/*
 * Computes the order in which a list shows its rows after a header click. Click first updates the
 * column and direction, then builds one Windows-1251 key per row, from one column or several
 * joined, and stable-sorts row indices by those keys. The rows themselves are never moved; the
 * caller applies the returned order.
 */
#include "ui/list_sort.h"

#include <algorithm>
#include <numeric>

#include "text/cp1251.h"

namespace tarv {
namespace {

std::string Cell(const std::vector<std::string>& row, int column) {
  // A negative column or a short row gives an empty cell, which sorts first when ascending.
  if (column < 0 || static_cast<size_t>(column) >= row.size()) return {};
  return row[static_cast<size_t>(column)];
}

}  // namespace

ListSort ListSort::Remembering(int column) {
  ListSort s;
  s.remembers_ = true;
  s.column_ = column;
  return s;
}

void ListSort::JoinColumns(std::vector<int> columns) { joined_ = std::move(columns); }

std::vector<size_t> ListSort::Click(int column, const std::vector<std::vector<std::string>>& rows) {
  // Without remembers_ every click resets to ascending, so the default sorter never reverses.
  if (remembers_ && column == column_) {
    ascending_ = !ascending_;
  } else {
    column_ = column;
    ascending_ = true;
  }

  // Joining applies only when the clicked column is listed; the key follows joined_'s order, e.g.
  // year "2024" and month "03" give "202403".
  const bool joined = std::find(joined_.begin(), joined_.end(), column) != joined_.end();
  // Keys in Windows-1251, whose byte order (unsigned, as std::string compares) is the order of
  // the list; UTF-8 order differs for Ё, ё, № and the like.
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  for (const auto& row : rows) {
    std::string text;
    if (joined) {
      for (int c : joined_) text += Cell(row, c);
    } else {
      text = Cell(row, column);
    }
    keys.push_back(Utf8ToCp1251(text));
  }

  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (ascending_) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  } else {
    // Descending swaps the comparison rather than reversing the ascending result, so rows with
    // equal keys keep their original order in both directions.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[b] < keys[a]; });
  }
  return order;
}

}  // namespace tarv
