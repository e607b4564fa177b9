/*
 * Implements TerminalPrompter. Each message is counted and written to the error stream as
 * "caption: text". The answer depends on the buttons and on answer_yes_. Progress is an object
 * that does nothing, and "opening" a file prints its path on the output stream.
 */
#include "cli/terminal_prompter.h"

namespace tarv {

namespace {
class SilentProgress : public Progress {
 public:
  // Returning true means progress never asks the work to stop.
  bool SetPosition(long long) override { return true; }
  void SetText(const std::string&) override {}
};
}  // namespace

Answer TerminalPrompter::Show(const std::string& text, const std::string& caption,
                                 MessageIcon, MessageButtons buttons) {
  ++messages_;
  err_ << caption << ": " << text << "\n";
  // kOk always answers Ok. OkCancel gives Ok or Cancel, and YesNoCancel gives Yes or Cancel, never
  // No. Any other button set gives Yes or No.
  switch (buttons) {
    case MessageButtons::kOk:
      return Answer::kOk;
    case MessageButtons::kOkCancel:
      return answer_yes_ ? Answer::kOk : Answer::kCancel;
    case MessageButtons::kYesNoCancel:
      return answer_yes_ ? Answer::kYes : Answer::kCancel;
    default:
      return answer_yes_ ? Answer::kYes : Answer::kNo;
  }
}

std::unique_ptr<Progress> TerminalPrompter::StartProgress(const std::string&, long long) {
  return std::make_unique<SilentProgress>();
}

void TerminalPrompter::OpenForUser(const std::string& path) { out_ << path << "\n"; }

}  // namespace tarv
