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

// Runs one command line (args without the program name). Returns the exit status.
int RunCli(const std::vector<std::string>& args, CliStreams streams);

}  // namespace tarv
