// The command line in Bulgarian: every --help, every parse error, and the README's command
// reference checked against what --help lists.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "cli/export_command.h"
#include "support/cli_run.h"

namespace tarv {
namespace {

using test::RunCliCaptured;

// Splits a command path such as "export d1" at whitespace into separate arguments. An empty path
// gives no words, so only --help reaches the program itself.
std::vector<std::string> Words(const std::string& path) {
  std::vector<std::string> words;
  std::istringstream in(path);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Latin words of `text` that are neither a command's or option's name nor one of the file and
// setting names the descriptions mention. CLI11's English ("Usage", "Print this help message")
// is caught here.
std::vector<std::string> ForeignWords(const std::string& text) {
  // Built once. It holds the fixed names plus every Latin token of each command's path and options
  // from DescribeCli; for example, "--employer" contributes "employer".
  static const std::set<std::string> allowed = [] {
    std::set<std::string> names = {"tarv", "cli",    "Report", "Report_Errors", "txt",  "Report6",
                                   "JSON", "DATA",   "DOUT",   "IMPORT",        "VIDUZA1",
                                   "MDB",  "README", "md"};
    // A token is a Latin letter followed by letters, digits or underscores. So "Report_Errors"
    // stays one token, and "--out" yields "out".
    const std::regex latin("[A-Za-z][A-Za-z0-9_]*");
    for (const CliCommandSummary& c : DescribeCli()) {
      std::string all = c.path;
      for (const std::string& o : c.options) all += " " + o;
      for (std::sregex_iterator it(all.begin(), all.end(), latin), end; it != end; ++it) {
        names.insert(it->str());
      }
    }
    return names;
  }();
  std::vector<std::string> foreign;
  const std::regex latin("[A-Za-z][A-Za-z0-9_]*");
  // Every token missing from the allowed set is kept in order, repeats included. An empty result
  // means the text has no stray English.
  for (std::sregex_iterator it(text.begin(), text.end(), latin), end; it != end; ++it) {
    if (!allowed.count(it->str())) foreign.push_back(it->str());
  }
  return foreign;
}

// Each word is followed by a space, trailing one included. It is used only to label failures.
std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += w + " ";
  return out;
}

TEST(BulgarianCli, EveryHelpIsBulgarianAndListsItsOptions) {
  const std::vector<CliCommandSummary> commands = DescribeCli();
  // The lower bound keeps the loop from passing vacuously on a short or empty command list.
  ASSERT_GE(commands.size(), 10u);
  for (const CliCommandSummary& c : commands) {
    std::vector<std::string> args = Words(c.path);
    args.push_back("--help");
    const auto r = RunCliCaptured(args);
    const std::string shown = "tarv-cli " + c.path;
    EXPECT_EQ(r.status, 0) << shown;
    EXPECT_EQ(r.err, "") << shown;
    // When the path is empty, no space follows "tarv-cli", so the usage line of the program itself
    // matches too.
    EXPECT_NE(r.out.find("Употреба: tarv-cli" + (c.path.empty() ? "" : " " + c.path)),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Опции:\n"), std::string::npos) << r.out;
    // Leftover CLI11 English such as "Usage" fails here.
    EXPECT_EQ(ForeignWords(r.out), std::vector<std::string>{}) << shown << "\n" << r.out;
    // Every option name DescribeCli reports must appear in the help text.
    for (const std::string& option : c.options) {
      EXPECT_NE(r.out.find(option), std::string::npos) << shown << " " << option;
    }
  }
}

TEST(BulgarianCli, ParseErrorsInOurOwnWords) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case must end with status kCliUsage, and its error text must contain the given fragment.
  const std::vector<Case> cases = {
      {{}, "tarv-cli: липсва подкоманда; възможни: install, info, check-id, check, export"},
      {{"check"}, "tarv-cli check: липсва подкоманда; възможни: d1"},
      {{"check-id", "egn"}, "tarv-cli check-id egn: липсва задължителен аргумент СТОЙНОСТ"},
      {{"export", "d1", "--period", "202101", "--out", "x"},
       "tarv-cli export d1: липсва задължителна опция --employer"},
      {{"export", "d1", "--employer", "121212121", "--period", "202101", "--out"},
       "tarv-cli export d1: опцията --out изисква стойност"},
      {{"export", "d1", "--employer", "1", "--period", "202113", "--out", "x"},
       "Невалиден месец в периода: 202113"},
      {{"--colour"}, "tarv-cli: непозната опция --colour"},
      {{"info", "--verbose", "extra"},
       "tarv-cli info: непозната опция --verbose\nнепознат аргумент extra"},
      {{"no-such-command"}, "tarv-cli: непознат аргумент no-such-command"},
  };
  for (const Case& c : cases) {
    const auto r = RunCliCaptured(c.args);
    const std::string shown = Joined(c.args);
    EXPECT_EQ(r.status, kCliUsage) << shown;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n" << r.err;
    // What the user typed is echoed; everything else is ours.
    std::string ours = r.err;
    // Removes every occurrence of each argument from the error text. Words the user typed, like
    // "--colour" or "no-such-command", therefore do not count as foreign, while the program's own
    // wording still must be Bulgarian.
    for (const std::string& arg : c.args) {
      for (size_t at; (at = ours.find(arg)) != std::string::npos;) ours.erase(at, arg.size());
    }
    EXPECT_EQ(ForeignWords(ours), std::vector<std::string>{}) << r.err;
  }
}

// The README's reference: a heading "### `tarv-cli <command>`" for the program and for every
// command without subcommands of its own, each naming the command's options and its exit
// statuses; no heading for a command that does not exist.
TEST(BulgarianCli, ReadmeReferenceNamesEveryCommandAndOption) {
  // The README is found relative to the data folder path compiled into the tests.
  std::ifstream in(TARV_DATA_DIR_FOR_TESTS "/../README.md");
  ASSERT_TRUE(in) << "README.md";
  // Maps a command path (empty for the program itself) to the text under its heading.
  std::map<std::string, std::string> sections;
  std::optional<std::string> current;
  std::string line;
  bool in_reference = false;
  const std::regex heading("### `tarv-cli ?([^`]*)`");
  std::smatch m;
  while (std::getline(in, line)) {
    // Every "## " heading switches the reference on or off. Only the exact title "## Команден ред
    // (tarv-cli)" switches it on. current is cleared so text before the first "###" heading is not
    // attributed to any command.
    if (line.rfind("## ", 0) == 0) {
      in_reference = line == "## Команден ред (tarv-cli)";
      current.reset();
    } else if (!in_reference) {
      continue;
    } else if (std::regex_match(line, m, heading)) {
      current = m[1].str();
      // operator[] creates an empty entry, so a heading with no text below it still counts as
      // present.
      sections[*current];
    } else if (line.rfind("### ", 0) == 0) {
      // Any other "###" heading ends the current section, so its text is not credited to the
      // command above it.
      current.reset();
    } else if (current) {
      sections[*current] += line + "\n";
    }
  }
  ASSERT_FALSE(sections.empty()) << "no reference section in README.md";

  std::set<std::string> leaves;
  for (const CliCommandSummary& c : DescribeCli()) {
    // Commands with subcommands are skipped, except the program itself, whose path is empty.
    if (c.has_subcommands && !c.path.empty()) continue;
    leaves.insert(c.path);
    ASSERT_TRUE(sections.count(c.path)) << "README has no heading for tarv-cli " << c.path;
    const std::string& text = sections[c.path];
    for (const std::string& option : c.options) {
      // -h and --help are required only in the program's own section.
      if (!c.path.empty() && (option == "-h" || option == "--help")) continue;  // said once
      EXPECT_NE(text.find(option), std::string::npos)
          << "README, tarv-cli " << c.path << ": no " << option;
    }
    if (!c.path.empty()) {
      // Every command section must state its exit statuses under "Изход:". The program's own
      // section is exempt.
      EXPECT_NE(text.find("Изход:"), std::string::npos) << "README, tarv-cli " << c.path;
    }
  }
  // This is the reverse check: each README heading must match a command found above.
  for (const auto& [path, text] : sections) {
    EXPECT_TRUE(leaves.count(path)) << "README names a command that does not exist: " << path;
  }
}

}  // namespace
}  // namespace tarv
