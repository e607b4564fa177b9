// The rows of an export screen's list with a tick each, and the work on the ticks that the
// screens of every form share: ticking with the selection, "Избор всички", "Непратени",
// "Откажи всички", the count, sorting by a header click and showing written rows as sent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/list_sort.h"

namespace tarv {

// `Entry` is a screen's list row: a member `row` with `ID` (the stored row) and `Text(column)`
// (a cell as stored), a member `bool ticked`, and `Sent()` / `MarkSent()` for the row's sent
// mark.
template <class Entry>
class TickList {
 public:
  std::vector<Entry>& items() { return items_; }
  const std::vector<Entry>& items() const { return items_; }
  size_t size() const { return items_.size(); }
  Entry& at(size_t row) { return items_.at(row); }
  const Entry& at(size_t row) const { return items_.at(row); }

  bool Ticked(size_t row) const { return items_.at(row).ticked; }
  // Ticks or unticks `row`; when it is among the `selected` rows, all of them get that state.
  void SetTicked(size_t row, bool ticked, const std::vector<size_t>& selected) {
    items_.at(row).ticked = ticked;
    if (std::find(selected.begin(), selected.end(), row) == selected.end()) return;
    for (size_t s : selected) {
      if (s < items_.size()) items_[s].ticked = ticked;
    }
  }
  void TickAll() {
    for (Entry& e : items_) e.ticked = true;
  }
  // Every row not yet sent is ticked; ticked rows stay ticked.
  void TickUnsent() {
    for (Entry& e : items_) {
      if (!e.Sent()) e.ticked = true;
    }
  }
  void UntickAll() {
    for (Entry& e : items_) e.ticked = false;
  }
  size_t TickedCount() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Entry& e) { return e.ticked; }));
  }
  bool CanTickAll() const {
    return std::any_of(items_.begin(), items_.end(), [](const Entry& e) { return !e.ticked; });
  }
  bool CanTickUnsent() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const Entry& e) { return !e.ticked && !e.Sent(); });
  }
  // The IDs of the ticked rows in list order.
  std::vector<int64_t> TickedIds() const {
    std::vector<int64_t> out;
    for (const Entry& e : items_) {
      if (e.ticked) out.push_back(e.row.ID);
    }
    return out;
  }

  // A header click on `column` through `sort` over the stored texts of the `column_count`
  // columns. Ticks move with their rows.
  void SortBy(ListSort& sort, int column, int column_count) {
    std::vector<std::vector<std::string>> texts;
    texts.reserve(items_.size());
    for (const Entry& e : items_) {
      std::vector<std::string> cells;
      cells.reserve(static_cast<size_t>(column_count));
      for (int c = 0; c < column_count; ++c) cells.push_back(e.row.Text(c));
      texts.push_back(std::move(cells));
    }
    const std::vector<size_t> order = sort.Click(column, texts);
    std::vector<Entry> sorted;
    sorted.reserve(items_.size());
    for (size_t i : order) sorted.push_back(std::move(items_[i]));
    items_ = std::move(sorted);
  }

  // The rows of `written` (IDs) show as sent; order and ticks stay.
  void MarkWritten(std::vector<int64_t> written) {
    std::sort(written.begin(), written.end());
    for (Entry& e : items_) {
      if (std::binary_search(written.begin(), written.end(), e.row.ID)) e.MarkSent();
    }
  }

 private:
  std::vector<Entry> items_;
};

}  // namespace tarv
