// The steps every statement file check shares (Art. 73 paragraphs 1 and 6, Art. 47e): a
// refused reading shown in a box, the rows checked a step at a time with progress, the end of
// the check, and the wording of a row's error line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art73/statement_xml_file.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kStatementValidMessage = "Файлът е валидиран успешно!";

// Rows are checked in steps so that a screen stays responsive: at least one row, up to
// count / 100 rows a step.
class RowPacing {
 public:
  void Start(size_t count) {
    count_ = count;
    done_ = 0;
    step_ = count / 100 > 0 ? count / 100 : 1;
  }
  size_t count() const { return count_; }
  size_t done() const { return done_; }
  size_t step() const { return step_; }
  bool Done() const { return done_ >= count_; }
  int Percent() const { return count_ ? static_cast<int>(done_ * 100 / count_) : 100; }
  // The rows [first, end) of the next step, counted as done.
  std::pair<size_t, size_t> Next() {
    const size_t first = done_;
    done_ = std::min(count_, done_ + step_);
    return {first, done_};
  }

 private:
  size_t count_ = 0, done_ = 0, step_ = 1;
};

// True when the file was read; otherwise its refusal is shown as an error box with `caption`.
bool StatementReadAccepted(const StatementReadResult& read, Prompter& prompter,
                           const std::string& caption);

// The end of a step: true while rows remain; otherwise the check is finished (`checking`
// false, `finished` true, and "Файлът е валидиран успешно!" as the text when no line was
// written) and false.
bool StepLeavesRows(const RowPacing& pacing, bool& checking, bool& finished, std::string& errors);

// Calls `step` until it returns false, with the prompter's progress titled `title` following
// `pacing`, and sets it to 100 at the end.
void RunCheckSteps(Prompter& prompter, const std::string& title, const RowPacing& pacing,
                   const std::function<bool()>& step);

// Appends "На ред <r> <text>" (with "ред:" where `colon`) and CR LF to `errors`.
void AppendRowText(std::string& errors, size_t r, std::string_view text, bool colon = false);
// Appends "На ред <r> липсва/некоректна стойност в поле <field>" the same way.
void AppendRowFieldLine(std::string& errors, size_t r, std::string_view field,
                        bool colon = false);

}  // namespace tarv
