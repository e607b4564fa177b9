// Runs one tarv-cli command line in-process and captures what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace tarv::test {

struct CliResult {
  int status;
  std::string out, err;
};

inline CliResult RunCliCaptured(const std::vector<std::string>& args,
                                const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunCli(args, {in, out, err});
  return {status, out.str(), err.str()};
}

}  // namespace tarv::test
