// The period choice of form 1, "Избор на период": the months that have declarations of the
// employer (or of several employers), one of them or several chosen.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "store/database.h"
#include "ui/list_sort.h"

namespace tarv {

// A month of declarations as TARV1 stores it: YEAR and MONTH texts ("2021", "1").
struct D1Period {
  std::string YEAR, MONTH;
  bool operator==(const D1Period&) const = default;
};

// The distinct (YEAR, MONTH) pairs of the employers' TARV1 rows in calendar order (year, then
// month, as numbers; equal numbers by their texts). Each pair appears once however many of the
// employers have it.
std::vector<D1Period> LoadD1Periods(Database& db, const std::vector<std::string>& employers);

// The periods of `offered` with these (year, month) numbers, each once, in the order asked: a
// stored month matches by its number however it was written ("1" or "01").
std::vector<D1Period> PeriodsOfNumbers(const std::vector<D1Period>& offered,
                                       const std::vector<std::pair<int, int>>& year_months);

// The screen's logic. Single choice: "Избери" returns the selected row. Multiple choice (the
// export): rows carry check marks and "Избери" returns the ticked rows in list order.
class CPeriodChoice {
 public:
  enum class Mode { kSingle, kMultiple };

  static constexpr const char* kCaption = "Избор на период";
  static constexpr const char* kHeaders[2] = {"ГОДИНА", "МЕСЕЦ"};

  // The latest period (the last in calendar order) starts selected or ticked.
  CPeriodChoice(std::vector<D1Period> periods, Mode mode);

  Mode mode() const { return mode_; }
  size_t RowCount() const { return rows_.size(); }
  const D1Period& Row(size_t row) const { return rows_.at(row).period; }
  // The texts of a row: column 0 the year, 1 the month.
  std::string Text(size_t row, int column) const;

  // Single choice: the selected row, none when `row` is out of range.
  void Select(size_t row);
  void ClearSelection() { selected_ = kNone; }
  bool HasSelection() const { return selected_ != kNone; }
  size_t Selected() const { return selected_; }

  // Multiple choice: the check mark of a row.
  void SetTicked(size_t row, bool ticked);
  bool Ticked(size_t row) const { return rows_.at(row).ticked; }

  // A header click: sorted by the column's text (the selection and ticks move with the rows).
  void SortBy(int column);

  // "Избери" is enabled: a row selected (single) or at least one ticked (multiple).
  bool CanChoose() const;
  // The choice "Избери" returns: the selected period, or the ticked ones in list order; empty
  // when nothing is chosen.
  std::vector<D1Period> Chosen() const;

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  struct Row_ {
    D1Period period;
    bool ticked = false;
  };
  std::vector<Row_> rows_;
  Mode mode_;
  size_t selected_ = kNone;
  ListSort sort_;
};

}  // namespace tarv
