/*
 * Hands every argument after the program name, and the standard streams, to RunCli and returns its
 * status.
 */
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tarv::RunCli(args, {std::cin, std::cout, std::cerr});
}
