#include "cli/check_d1_command.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/session.h"
#include "form1/check_d1.h"
#include "text/format.h"

namespace tarv {
namespace {

using Json = nlohmann::ordered_json;

// An amount as a JSON number with the value the reports show (rounded to the stotinka).
Json Amount(double value) { return Json(ParseCDouble(FormatAmount(value))); }

// One JSON object a line; a text that is not valid UTF-8 never ends the output.
std::string JsonLine(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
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

Json JsonCodes(const CCheckD1Dlg& screen, const CheckedRecord& record) {
  Json out = Json::array();
  for (int code : record.codes.List()) {
    out.push_back({{"code", code}, {"text", screen.CodeText(code)}});
  }
  return out;
}

Json JsonStatistics(const D1FileReader& reader) {
  Json out = Json::array();
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      const D1MonthStats* s = reader.Stats(year, month);
      if (!s) continue;
      out.push_back({{"year", year},
                     {"month", month},
                     {"accepted", s->accepted},
                     {"rejected", s->rejected},
                     {"accepted_sum", Amount(s->accepted_sum)},
                     {"rejected_sum", Amount(s->rejected_sum)},
                     {"accepted_corrections", s->accepted_corrections},
                     {"rejected_corrections", s->rejected_corrections},
                     {"accepted_corrections_sum", Amount(s->accepted_corrections_sum)},
                     {"rejected_corrections_sum", Amount(s->rejected_corrections_sum)},
                     {"accepted_deleting", s->accepted_deleting},
                     {"rejected_deleting", s->rejected_deleting}});
    }
  }
  return out;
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
  d1->add_option("ФАЙЛ", file_, "Файлът за проверка")->required()->type_name("");
  d1->add_option("--report-dir", report_dir_,
                 "Папката за Report.txt и Report_Errors.txt (иначе изходната папка)")
      ->type_name("ПАПКА");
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
  // A report that cannot be written ends the command with the reason.
  auto report_failed = [&] {
    io.err << screen.ReportError() << "\n";
    return 2;
  };
  if (!screen.ReportWritten()) return report_failed();
  const bool errors_written = screen.CanPrintErrors() && screen.PrintErrors();
  if (screen.CanPrintErrors() && !errors_written) return report_failed();
  if (!errors_written) {
    // A Report_Errors.txt of an earlier check would stand beside this Report.txt as if it
    // belonged to it.
    std::error_code ec;
    std::filesystem::remove(screen.ErrorReportPath(), ec);
  }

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
      const CheckD1RecordKey key = screen.RecordKey(i);
      out += JsonLine({{"record", i + 1},
                       {"accepted", !rejected},
                       {"year", key.year},
                       {"month", key.month},
                       {"eik", key.eik},
                       {"egn", key.egn},
                       {"kind", key.kind},
                       {"correction", key.correction},
                       {"codes", JsonCodes(screen, record)}});
    } else if (rejected) {
      out += "Запис №" + std::to_string(i + 1) + " е отхвърлен";
      const std::string egn = screen.RecordKey(i).egn;
      if (!egn.empty()) out += " (ЕГН " + egn + ")";
      out += ":\n";
      for (int code : record.codes.List()) {
        out += "  " + std::to_string(code) + " " + screen.CodeText(code) + "\n";
      }
    }
    if (out.size() >= 1 << 16) flush();
  }
  if (json_) {
    out += JsonLine({{"statistics", JsonStatistics(reader)},
                     {"records", records.size()},
                     {"rejected", reader.RejectedCount()},
                     {"invalid_format", reader.InvalidFormat()},
                     {"fund_mode", reader.FundMode()},
                     {"report", screen.ReportWritten() ? screen.ReportPath() : ""},
                     {"error_report", errors_written ? screen.ErrorReportPath() : ""}});
  } else {
    // The report of an invalid file is one line without a line end; the totals go below it.
    std::string report = TerminalLines(D1ReportText(reader));
    if (!report.empty() && report.back() != '\n') report += '\n';
    out += report;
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
