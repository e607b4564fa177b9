/*
 * Reads the months in which one or more employers have TARV1 rows, merges them into one list in
 * calendar order, and lets the screen pick one month or tick several. LoadD1Periods builds the
 * list and PeriodsOfNumbers maps numeric (year, month) pairs back onto those stored texts.
 * CPeriodChoice owns the rows and their ticks and remembers one selected index. SortBy reorders
 * the rows, carrying the ticks with them and moving the selection to its new position.
 */
#include "form1/period_choice.h"

#include <algorithm>
#include <tuple>

#include "text/format.h"

namespace tarv {

std::vector<D1Period> LoadD1Periods(Database& db, const std::vector<std::string>& employers) {
  std::vector<D1Period> periods;
  for (const std::string& eik : employers) {
    Recordset rs = db.Query("SELECT DISTINCT YEAR, MONTH FROM TARV1 WHERE EIK = ?", {eik});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      D1Period p{rs.Text("YEAR"), rs.Text("MONTH")};
      // Duplicates are matched by exact text, so "1" and "01" for the same month both stay in the
      // list.
      if (std::find(periods.begin(), periods.end(), p) == periods.end()) {
        periods.push_back(std::move(p));
      }
    }
  }
  // Months are stored without a leading zero: as texts "10" would come before "9".
  auto key = [](const D1Period& p) {
    // The numbers decide the order. The texts only break ties between spellings of the same
    // number, so the result does not depend on the order of the employers or the query.
    return std::make_tuple(ParseCDouble(p.YEAR), ParseCDouble(p.MONTH), p.YEAR, p.MONTH);
  };
  std::sort(periods.begin(), periods.end(),
            [&](const D1Period& a, const D1Period& b) { return key(a) < key(b); });
  return periods;
}

std::vector<D1Period> PeriodsOfNumbers(const std::vector<D1Period>& offered,
                                       const std::vector<std::pair<int, int>>& year_months) {
  std::vector<D1Period> chosen;
  for (const auto& [year, month] : year_months) {
    for (const D1Period& o : offered) {
      // Every offered spelling with these numbers is taken. For example, stored "1" and "01" both
      // match (2021, 1), while a period already chosen by an earlier pair is skipped.
      if (ParseCDouble(o.YEAR) == year && ParseCDouble(o.MONTH) == month &&
          std::find(chosen.begin(), chosen.end(), o) == chosen.end()) {
        chosen.push_back(o);
      }
    }
  }
  return chosen;
}

CPeriodChoice::CPeriodChoice(std::vector<D1Period> periods, Mode mode) : mode_(mode) {
  rows_.reserve(periods.size());
  for (auto& p : periods) rows_.push_back({std::move(p), false});
  // The latest month is offered at once: selected, or ticked in a multiple choice.
  if (rows_.empty()) return;
  // Relies on `periods` being in calendar order, as LoadD1Periods returns it, so the last row is
  // the latest month.
  if (mode_ == Mode::kSingle) {
    selected_ = rows_.size() - 1;
  } else {
    rows_.back().ticked = true;
  }
}

std::string CPeriodChoice::Text(size_t row, int column) const {
  const D1Period& p = rows_.at(row).period;
  return column == 0 ? p.YEAR : column == 1 ? p.MONTH : std::string();
}

// An index past the end clears the selection instead of throwing.
void CPeriodChoice::Select(size_t row) { selected_ = row < rows_.size() ? row : kNone; }

void CPeriodChoice::SetTicked(size_t row, bool ticked) { rows_.at(row).ticked = ticked; }

void CPeriodChoice::SortBy(int column) {
  std::vector<std::vector<std::string>> texts;
  texts.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) texts.push_back({Text(i, 0), Text(i, 1)});
  // `order[i]` is the old index of the row that goes to position i. The ticks travel inside Row_,
  // and the selected index is translated separately below.
  const std::vector<size_t> order = sort_.Click(column, texts);
  std::vector<Row_> sorted;
  sorted.reserve(rows_.size());
  size_t selected = kNone;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(rows_[order[i]]));
    // If nothing was selected, `selected_` is kNone and never equals an index, so the selection
    // stays empty.
    if (order[i] == selected_) selected = i;
  }
  rows_ = std::move(sorted);
  selected_ = selected;
}

bool CPeriodChoice::CanChoose() const {
  if (mode_ == Mode::kSingle) return HasSelection();
  return std::any_of(rows_.begin(), rows_.end(), [](const Row_& r) { return r.ticked; });
}

std::vector<D1Period> CPeriodChoice::Chosen() const {
  std::vector<D1Period> out;
  if (mode_ == Mode::kSingle) {
    if (HasSelection()) out.push_back(rows_[selected_].period);
    return out;
  }
  for (const Row_& r : rows_) {
    if (r.ticked) out.push_back(r.period);
  }
  return out;
}

}  // namespace tarv
