// The window program's own command line. "--help" (or "-h") and "--version" are answered on
// the terminal and end the program before any window or display is needed; every other
// argument (Qt's own options among them) is left to Qt.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarv {

// The exit status when the arguments were answered here; nullopt when the window is to open.
std::optional<int> AnswerWindowArguments(const std::vector<std::string>& args, std::ostream& out);

}  // namespace tarv
