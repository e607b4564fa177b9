// Start-up for the subcommands that open the database: the same sequence as the window
// program, with messages on the terminal.
#pragma once

#include <memory>

#include "app/startup.h"
#include "app/tarv1_doc.h"
#include "cli/cli.h"
#include "cli/terminal_prompter.h"

namespace tarv {

class CliSession {
 public:
  explicit CliSession(CliStreams& io) : prompter_(io.out, io.err), io_(io) {}
  // Runs start-up; false when it refused (the message is on the error stream).
  bool Start();
  Application& app() { return app_; }
  CTARV1Doc& doc() { return *doc_; }
  TerminalPrompter& prompter() { return prompter_; }

 private:
  TerminalPrompter prompter_;
  CliStreams& io_;
  Application app_;
  std::unique_ptr<CTARV1Doc> doc_;
};

}  // namespace tarv
