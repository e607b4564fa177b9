// tarv-cli: batch work without a window. Every subcommand is a class in this folder; the
// whole command line runs in-process through RunCli so that tests drive it directly.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tarv {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Exit statuses of every subcommand.
inline constexpr int kCliOk = 0;       // done; every record or value accepted
inline constexpr int kCliRefused = 1;  // refused, or a record or value rejected
inline constexpr int kCliUsage = 2;    // a wrong command line, or a file that cannot be read

// Runs one command line (args without the program name). Returns the exit status.
int RunCli(const std::vector<std::string>& args, CliStreams streams);

// One command as its --help shows it: the words after "tarv-cli" that call it ("check d1";
// "" for the program itself), the names of its options and arguments as the help lists them
// ("--out", "-h", "ФАЙЛ") and whether it only leads to subcommands of its own.
struct CliCommandSummary {
  std::string path;
  std::vector<std::string> options;
  bool has_subcommands = false;
};
// Every command of tarv-cli, the program first, parents before their subcommands.
std::vector<CliCommandSummary> DescribeCli();

}  // namespace tarv
