// CLI11 in Bulgarian: the help layout with our own labels and the parse errors in our own
// words, so that nothing the command line prints is English.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tarv {

// The help text of CLI11 with Bulgarian labels; an option shows its placeholder (its type
// name), "..." when it repeats and "(задължителна)" when it must be given.
class BulgarianHelpFormatter : public CLI::Formatter {
 public:
  BulgarianHelpFormatter();
  std::string make_option(const CLI::Option* opt, bool is_positional) const override;
  std::string make_option_opts(const CLI::Option* opt) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_description(const CLI::App* app) const override;
};

// Puts the formatter, the help flag and the group names on `app`. Call it before any option
// or subcommand is added: subcommands copy these from their parent when they are made.
void MakeBulgarian(CLI::App& app);
// Puts the options that CLI11 made itself (each subcommand's help flag) into the Bulgarian
// group. Call it once every subcommand has been added.
void FinishBulgarian(CLI::App& app);

// The words that call the subcommand that was being parsed, e.g. "tarv-cli check d1".
std::string ParsedCommandPath(const CLI::App& app);

// The Bulgarian text of a parse error (without a trailing line end).
std::string BulgarianParseError(const CLI::App& app, const CLI::ParseError& error);

// A validator of a statement year option: empty when `text` is four digits, else the
// Bulgarian reason.
std::string CheckStatementYear(const std::string& text);

}  // namespace tarv
