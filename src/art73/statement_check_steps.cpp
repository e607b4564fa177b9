/*
 * Shared helpers for the statement checks. They show a read refusal once, run the check steps with
 * progress, test for the end of the rows (writing the success text), and word a row's error line.
 */
#include "art73/statement_check_steps.h"

namespace tarv {

bool StatementReadAccepted(const StatementReadResult& read, Prompter& prompter,
                           const std::string& caption) {
  if (read.ok) return true;
  prompter.Error(read.message, caption);
  return false;
}

bool StepLeavesRows(const RowPacing& pacing, bool& checking, bool& finished, std::string& errors) {
  // Done means every row was counted by RowPacing::Next, so an empty file (count 0) finishes on
  // the first call.
  if (!pacing.Done()) return true;
  checking = false;
  finished = true;
  if (errors.empty()) errors = kStatementValidMessage;
  return false;
}

void RunCheckSteps(Prompter& prompter, const std::string& title, const RowPacing& pacing,
                   const std::function<bool()>& step) {
  auto progress = prompter.StartProgress(title, 100);
  while (step()) {
    if (progress) progress->SetPosition(pacing.Percent());
  }
  if (progress) progress->SetPosition(100);
}

void AppendRowText(std::string& errors, size_t r, std::string_view text, bool colon) {
  // With colon the line is "На ред:5 text", with no space before the number; without it the line
  // is "На ред 5 text".
  errors += (colon ? "На ред:" : "На ред ") + std::to_string(r) + " ";
  errors += text;
  errors += "\r\n";
}

void AppendRowFieldLine(std::string& errors, size_t r, std::string_view field, bool colon) {
  AppendRowText(errors, r, "липсва/некоректна стойност в поле " + std::string(field), colon);
}

}  // namespace tarv
