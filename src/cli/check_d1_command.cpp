#include "cli/check_d1_command.h"

#include <sstream>

#include "cli/session.h"
#include "form1/check_d1.h"
#include "text/format.h"

namespace tarv {
namespace {

// A JSON string literal of UTF-8 text.
std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// The report's CR LF line ends as the terminal's.
std::string TerminalLines(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

std::string JsonCodes(const CCheckD1Dlg& screen, const CheckedRecord& record) {
  std::string out = "[";
  for (int code : record.codes.List()) {
    if (out.size() > 1) out += ",";
    out += "{\"code\":" + std::to_string(code) + ",\"text\":" + Json(screen.CodeText(code)) + "}";
  }
  return out + "]";
}

std::string JsonStatistics(const D1FileReader& reader) {
  std::string out = "[";
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      const D1MonthStats* s = reader.Stats(year, month);
      if (!s) continue;
      if (out.size() > 1) out += ",";
      out += "{\"year\":" + std::to_string(year) + ",\"month\":" + std::to_string(month) +
             ",\"accepted\":" + std::to_string(s->accepted) +
             ",\"rejected\":" + std::to_string(s->rejected) +
             ",\"accepted_sum\":" + FormatAmount(s->accepted_sum) +
             ",\"rejected_sum\":" + FormatAmount(s->rejected_sum) +
             ",\"accepted_corrections\":" + std::to_string(s->accepted_corrections) +
             ",\"rejected_corrections\":" + std::to_string(s->rejected_corrections) +
             ",\"accepted_corrections_sum\":" + FormatAmount(s->accepted_corrections_sum) +
             ",\"rejected_corrections_sum\":" + FormatAmount(s->rejected_corrections_sum) +
             ",\"accepted_deleting\":" + std::to_string(s->accepted_deleting) +
             ",\"rejected_deleting\":" + std::to_string(s->rejected_deleting) + "}";
    }
  }
  return out + "]";
}

}  // namespace

CLI::App* CheckD1Command::Register(CLI::App& app) {
  CLI::App* check = nullptr;
  try {
    check = app.get_subcommand("check");
  } catch (const CLI::OptionNotFound&) {
    check = app.add_subcommand("check", "Проверява файл с декларации");
    check->require_subcommand(1);
  }
  CLI::App* d1 = check->add_subcommand(
      "d1", "Проверява файл с декларации Обр.1 и записва Report.txt и Report_Errors.txt");
  d1->add_option("FILE", file_, "Файлът за проверка")->required();
  d1->add_option("--report-dir", report_dir_,
                 "Папката за Report.txt и Report_Errors.txt (иначе изходната папка)");
  d1->add_flag("--json", json_, "По един JSON обект на ред за всеки запис и за статистиката");
  return d1;
}

int CheckD1Command::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  CCheckD1Dlg screen(session.doc(), session.prompter());
  screen.SetOpenReports(false);
  if (!report_dir_.empty()) screen.SetReportFolder(report_dir_);
  if (!screen.OpenFile(file_)) return 2;
  screen.ReadToEnd();
  if (!screen.Finished()) return 2;  // the database failed while reading (shown)
  const D1FileReader& reader = *screen.reader();
  const bool errors_written = screen.CanPrintErrors() && screen.PrintErrors();

  const auto& records = reader.Records();
  std::string out;
  auto flush = [&] {
    io.out << out;
    out.clear();
  };
  for (size_t i = 0; i < records.size(); ++i) {
    const CheckedRecord& record = records[i];
    const bool rejected = RecordHasErrors(record);
    if (json_) {
      out += "{\"record\":" + std::to_string(i + 1) +
             ",\"accepted\":" + (rejected ? "false" : "true") +
             ",\"year\":" + Json(screen.CellText(i, 2)) +
             ",\"month\":" + Json(screen.CellText(i, 3)) +
             ",\"eik\":" + Json(screen.CellText(i, 4)) + ",\"egn\":" + Json(screen.CellText(i, 5)) +
             ",\"kind\":" + Json(screen.CellText(i, 15)) +
             ",\"correction\":" + Json(screen.CellText(i, 1)) +
             ",\"codes\":" + JsonCodes(screen, record) + "}\n";
    } else if (rejected) {
      out += "Запис №" + std::to_string(i + 1) + " е отхвърлен";
      const std::string egn = screen.CellText(i, 5);
      if (!egn.empty()) out += " (ЕГН " + egn + ")";
      out += ":\n";
      for (int code : record.codes.List()) {
        out += "  " + std::to_string(code) + " " + screen.CodeText(code) + "\n";
      }
    }
    if (out.size() >= 1 << 16) flush();
  }
  if (json_) {
    out += "{\"statistics\":" + JsonStatistics(reader) +
           ",\"records\":" + std::to_string(records.size()) +
           ",\"rejected\":" + std::to_string(reader.RejectedCount()) +
           ",\"invalid_format\":" + (reader.InvalidFormat() ? "true" : "false") +
           ",\"fund_mode\":" + (reader.FundMode() ? "true" : "false") +
           ",\"report\":" + Json(screen.ReportWritten() ? screen.ReportPath() : "") +
           ",\"error_report\":" + Json(errors_written ? screen.ErrorReportPath() : "") + "}\n";
  } else {
    out += TerminalLines(D1ReportText(reader));
    if (!reader.InvalidFormat()) out += "\n";
    out += TerminalLines(screen.Notes());
    out += "Записи: " + std::to_string(records.size()) +
           ", отхвърлени: " + std::to_string(reader.RejectedCount()) + "\n";
    if (screen.ReportWritten()) out += "Report.txt: " + screen.ReportPath() + "\n";
    if (errors_written) out += "Report_Errors.txt: " + screen.ErrorReportPath() + "\n";
  }
  flush();
  io.out.flush();
  if (records.empty()) {
    io.err << "Файлът не съдържа записи.\n";
    return 2;
  }
  if (reader.InvalidFormat()) return 2;
  return reader.RejectedCount() > 0 ? 1 : 0;
}

}  // namespace tarv
