#include "cli/check_id_command.h"

#include <string_view>

#include "checks/identifiers.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// The value without the spaces, tabs and line ends around it.
std::string_view TrimBlanks(std::string_view value) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return value.substr(first, value.find_last_not_of(kBlanks) - first + 1);
}

// The value as it is echoed: valid UTF-8 whatever the input held.
void AppendEcho(std::string& line, std::string_view value) {
  for (char c : value) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      line += CodePointsToUtf8(Utf8ToCodePoints(value));
      return;
    }
  }
  line += value;
}

// Judges one value, appends its output line and tells whether it was accepted.
bool JudgeOne(std::string_view value, bool egn, bool service_number, std::string& line) {
  AppendEcho(line, value);
  line += '\t';
  bool accepted = false;
  if (egn) {
    const EgnVerdict v = JudgeEGN(value, service_number);
    accepted = v.result >= kEgnValid;
    line += std::to_string(v.result);
    line += '\t';
    line += v.message;
  } else {
    const EikVerdict v = JudgeEIK(value);
    accepted = v.valid;
    line += accepted ? '1' : '0';
    line += '\t';
    // A wrong check digit carries no message of CheckEIK's own; the screens say this.
    if (!accepted) line += v.message.empty() ? kWrongEikMessage : v.message;
  }
  line += '\n';
  return accepted;
}

}  // namespace

CLI::App* CheckIdCommand::Register(CLI::App& app) {
  auto* sub = app.add_subcommand(
      "check-id",
      "Проверява ЕГН/ЛНЧ или ЕИК; стойност \"-\" чете по една стойност на ред от "
      "стандартния вход");
  sub->require_subcommand(1);
  egn_ = sub->add_subcommand("egn", "Проверява ЕГН, ЛНЧ и (с --service-number) служебни номера");
  egn_->add_flag("--service-number", service_number_, "Приема и служебни номера");
  egn_->add_option("СТОЙНОСТ", egn_values_, "Стойности за проверка или \"-\"")
      ->required()
      ->type_name("");
  eik_ = sub->add_subcommand("eik", "Проверява ЕИК/Булстат с 9 или 13 цифри");
  eik_->add_option("СТОЙНОСТ", eik_values_, "Стойности за проверка или \"-\"")
      ->required()
      ->type_name("");
  return sub;
}

int CheckIdCommand::Run(CliStreams& io) {
  const bool egn = egn_->parsed();
  const std::vector<std::string>& values = egn ? egn_values_ : eik_values_;
  bool all_accepted = true;
  std::string output;
  auto judge = [&](std::string_view value) {
    all_accepted = JudgeOne(value, egn, service_number_, output) && all_accepted;
    if (output.size() >= 1 << 16) {
      io.out << output;
      output.clear();
    }
  };
  std::string line;
  for (const std::string& value : values) {
    if (value != "-") {
      judge(TrimBlanks(value));
      continue;
    }
    while (std::getline(io.in, line)) {
      // Blanks around a value (and the CR of a list written on Windows) are no part of it;
      // a blank line holds no value.
      const std::string_view trimmed = TrimBlanks(line);
      if (!trimmed.empty()) judge(trimmed);
    }
  }
  io.out << output;
  io.out.flush();
  return all_accepted ? 0 : 1;
}

}  // namespace tarv
