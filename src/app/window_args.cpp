/*
 * Scans the window program's arguments in order and answers the first "--version", "--help" or
 * "-h" on `out` with exit status 0; without any of them it returns nullopt, so every other
 * argument goes on to Qt and the window opens.
 */
#include "app/window_args.h"

#include "app/startup.h"

namespace tarv {

std::optional<int> AnswerWindowArguments(const std::vector<std::string>& args, std::ostream& out) {
  // The first match decides, so "-h --version" prints the help and not the version.
  for (const std::string& arg : args) {
    if (arg == "--version") {
      out << kProgramVersion << "\n";
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      out << "Декларация Обр.1 и 6 - програмата с прозорец\n"
             "Употреба: tarv [-h|--help] [--version]\n"
             "\n"
             "Без опции отваря прозореца. Папките с данните се четат от файла с настройките,\n"
             "който записва \"tarv-cli install\". Работа без прозорец: tarv-cli --help.\n"
             "\n"
             "Опции:\n"
             "  -h,--help   Показва тази помощ и излиза\n"
             "  --version   Показва версията на програмата и излиза\n";
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace tarv
