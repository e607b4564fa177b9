// tarv --help and --version answer on the terminal; anything else opens the window.
#include "app/window_args.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarv {
namespace {

TEST(WindowArgs, HelpAndVersionAnswerEverythingElseOpensTheWindow) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string starts;  // the start of what is printed
  };
  const std::vector<Case> cases = {
      {{"--version"}, 0, "17.03\n"},
      {{"--help"}, 0, "Декларация Обр.1 и 6 - програмата с прозорец\nУпотреба: tarv"},
      {{"-platform", "offscreen", "-h"}, 0, "Декларация Обр.1 и 6"},
      {{}, std::nullopt, ""},
      {{"-platform", "offscreen"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(AnswerWindowArguments(c.args, out), c.status) << c.args.size();
    EXPECT_EQ(out.str().rfind(c.starts, 0), 0u) << out.str();
    if (!c.status) {
      EXPECT_EQ(out.str(), "");
    }
  }
}

}  // namespace
}  // namespace tarv
