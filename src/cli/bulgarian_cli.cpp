#include "cli/bulgarian_cli.h"

#include "text/format.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tarv {
namespace {

// The deepest subcommand that the parser entered.
const CLI::App* DeepestParsed(const CLI::App& app) {
  const CLI::App* current = &app;
  for (;;) {
    const std::vector<CLI::App*> parsed = current->get_subcommands();
    if (parsed.empty()) return current;
    current = parsed.front();
  }
}

// CLI11 names the subject of most errors at the start of its message: "X is required",
// "--out: 1 required TEXT missing". The part before `marker`, or "" when it is not there.
std::string SubjectBefore(std::string_view message, std::string_view marker) {
  const size_t at = message.find(marker);
  return at == std::string_view::npos ? std::string() : std::string(message.substr(0, at));
}

std::string SubcommandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (!names.empty()) names += ", ";
    names += sub->get_name();
  }
  return names;
}

std::string UnexpectedArguments(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) {
    if (!text.empty()) text += "\n";
    text += (!arg.empty() && arg[0] == '-') ? "непозната опция " : "непознат аргумент ";
    text += arg;
  }
  return text;
}

constexpr const char* kOptionsGroup = "Опции";

// Characters, not bytes: the help's columns line up in Cyrillic too.
size_t Utf8Width(std::string_view text) {
  size_t width = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

// "  name    description\n", the description on a line of its own when the name is too long.
std::string HelpLine(const std::string& name, const std::string& description, size_t column) {
  std::string line = "  " + name;
  const size_t used = 2 + Utf8Width(name);
  if (description.empty()) return line + "\n";
  if (used >= column) {
    line += "\n";
    line.append(column, ' ');
  } else {
    line.append(column - used, ' ');
  }
  return line + description + "\n";
}

}  // namespace

BulgarianHelpFormatter::BulgarianHelpFormatter() {
  label("Usage", "Употреба");
  label("OPTIONS", "ОПЦИИ");
  label("SUBCOMMAND", "ПОДКОМАНДА");
  label("SUBCOMMANDS", "ПОДКОМАНДИ");
  label("Positionals", "Аргументи");
  label("REQUIRED", "(задължителна)");
  label("TEXT", "ТЕКСТ");
  label("INT", "ЧИСЛО");
  column_width(34);
}

std::string BulgarianHelpFormatter::make_option(const CLI::Option* opt, bool is_positional) const {
  std::string name = make_option_name(opt, is_positional);
  // An argument's requirement shows in the usage line; "(задължителна)" speaks of options.
  if (is_positional) {
    if (opt->get_expected_max() == CLI::detail::expected_max_vector_size) name += " ...";
  } else {
    name += make_option_opts(opt);
  }
  return HelpLine(name, make_option_desc(opt), column_width_);
}

std::string BulgarianHelpFormatter::make_subcommand(const CLI::App* sub) const {
  return HelpLine(sub->get_display_name(true), sub->get_description(), column_width_);
}

std::string BulgarianHelpFormatter::make_option_opts(const CLI::Option* opt) const {
  std::string out;
  if (opt->get_type_size() == 0) return out;  // a flag takes no value
  if (!opt->get_type_name().empty()) out += " " + get_label(opt->get_type_name());
  if (opt->get_expected_max() == CLI::detail::expected_max_vector_size) out += " ...";
  if (opt->get_required()) out += " " + get_label("REQUIRED");
  return out;
}

std::string BulgarianHelpFormatter::make_description(const CLI::App* app) const {
  // The English notes CLI11 adds for option groups never apply: no command requires a group.
  const std::string& desc = app->get_description();
  return desc.empty() ? std::string() : desc + "\n";
}

void MakeBulgarian(CLI::App& app) {
  app.formatter(std::make_shared<BulgarianHelpFormatter>());
  app.option_defaults()->group(kOptionsGroup);
  app.group("Подкоманди");
  // Made again so that it joins the group above.
  app.set_help_flag();
  app.set_help_flag("-h,--help", "Показва тази помощ и излиза");
}

void FinishBulgarian(CLI::App& app) {
  for (CLI::Option* opt : app.get_options()) {
    if (!opt->get_positional()) opt->group(kOptionsGroup);
  }
  for (CLI::App* sub : app.get_subcommands({})) FinishBulgarian(*sub);
}

std::string ParsedCommandPath(const CLI::App& app) {
  std::string path = app.get_name();
  const CLI::App* current = &app;
  for (;;) {
    const std::vector<CLI::App*> parsed = current->get_subcommands();
    if (parsed.empty()) return path;
    current = parsed.front();
    path += " " + current->get_name();
  }
}

std::string BulgarianParseError(const CLI::App& app, const CLI::ParseError& error) {
  const std::string message = error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    if (message.rfind("A subcommand", 0) == 0 || message.rfind("Requires at least", 0) == 0) {
      return "липсва подкоманда; възможни: " + SubcommandNames(*DeepestParsed(app));
    }
    const std::string name = SubjectBefore(message, " is required");
    if (!name.empty() && name[0] == '-') return "липсва задължителна опция " + name;
    if (!name.empty()) return "липсва задължителен аргумент " + name;
    return "липсва задължителна опция";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    const std::vector<std::string> extras = app.remaining(true);
    return extras.empty() ? "непознат аргумент" : UnexpectedArguments(extras);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    const std::string name = SubjectBefore(message, ":");
    return name.empty() ? "неправилен брой стойности на опция"
                        : "опцията " + name + " изисква стойност";
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    // Our validators speak Bulgarian: "--period: Периодът трябва да е ...".
    return message;
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    const std::string name = SubjectBefore(message, ":");
    return name.empty() ? "неправилна стойност" : "неправилна стойност на " + name;
  }
  return "неправилен команден ред";
}

std::string CheckStatementYear(const std::string& text) {
  return text.size() == 4 && AllDigits(text) ? std::string()
                                             : "Годината трябва да е във вида ГГГГ: " + text;
}

}  // namespace tarv
