// The interaction interface on a terminal: messages go to the error stream, questions take
// the answer given on the command line (default: the safe answer), progress is silent, and
// files "opened for the user" are printed.
#pragma once

#include <ostream>

#include "ui/prompter.h"

namespace tarv {

class TerminalPrompter : public Prompter {
 public:
  TerminalPrompter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  Answer Show(const std::string& text, const std::string& caption, MessageIcon icon,
              MessageButtons buttons) override;
  std::optional<std::string> OpenFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::unique_ptr<Progress> StartProgress(const std::string& caption, long long maximum) override;
  void OpenForUser(const std::string& path) override;

  // Questions answered yes (for --yes); otherwise the answer is No / Cancel.
  void set_answer_yes(bool yes) { answer_yes_ = yes; }
  int messages_shown() const { return messages_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool answer_yes_ = false;
  int messages_ = 0;
};

}  // namespace tarv
