// Sorting a list when the user clicks a column header. Every list of the program uses this
// one helper; the widget hands it the texts it shows and reorders its rows as told.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarv {

class ListSort {
 public:
  // The common rule: every click sorts ascending by the clicked column.
  ListSort() = default;

  // A list that remembers its column (initially `column`) and direction: a click on the
  // remembered column reverses the direction, a click on another column makes that one the
  // remembered column, sorted ascending. (The employer chooser.)
  static ListSort Remembering(int column = 0);

  // A click on any of `columns` sorts by their texts joined in the given order, compared as one
  // text (the year and month columns of the form 1 export list).
  void JoinColumns(std::vector<int> columns);

  // Registers a click on `column` and returns the new order of the rows as indices into `rows`,
  // where rows[i][c] is the text shown in row i, column c (a missing cell counts as empty).
  // Texts are compared byte by byte as Windows-1251 text, so "10" sorts before "9"; rows with
  // equal keys keep their order.
  std::vector<size_t> Click(int column, const std::vector<std::vector<std::string>>& rows);

  int column() const { return column_; }
  bool ascending() const { return ascending_; }

 private:
  bool remembers_ = false;
  int column_ = 0;
  bool ascending_ = true;
  std::vector<int> joined_;
};

}  // namespace tarv
