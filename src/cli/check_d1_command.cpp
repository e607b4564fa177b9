/*
 * Registers check d1 with a --threads option and runs it. After start-up the form 1 screen reads
 * and checks the file and its reports are finished. Every record is then walked once, printing the
 * rejected records (plain) or every record (JSON), followed by the file totals and the statistics
 * of each month. Output is built in a string and written to the stream in chunks of about 64 KiB.
 * The exit status is chosen only after everything is printed, so an empty or invalidly formatted
 * file still shows its report and totals before giving 2.
 */
#include "cli/check_d1_command.h"

#include <filesystem>
#include <sstream>

#include "cli/check_support.h"
#include "cli/session.h"
#include "form1/check_d1.h"
#include "text/format.h"

namespace tarv {
namespace {

using Json = CheckJson;

// An amount as a JSON number with the value the reports show (rounded to the stotinka).
Json Amount(double value) { return Json(ParseCDouble(FormatAmount(value))); }

// The report's CR LF line ends as the terminal's.
std::string TerminalLines(std::string text) {
  std::string out;
  out.reserve(text.size());
  // Only CR bytes are dropped, so CR LF becomes LF and a lone CR disappears as well.
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

Json JsonNotes(const std::vector<std::string>& notes) {
  Json out = Json::array();
  for (const std::string& note : notes) out.push_back(note);
  return out;
}

// The counts and sums of one month, or of the records without a valid period; the sums go through
// Amount so the JSON matches the reports to the stotinka.
Json JsonFigures(const D1MonthStats& s) {
  return {{"accepted", s.accepted},
          {"rejected", s.rejected},
          {"accepted_sum", Amount(s.accepted_sum)},
          {"rejected_sum", Amount(s.rejected_sum)},
          {"accepted_corrections", s.accepted_corrections},
          {"rejected_corrections", s.rejected_corrections},
          {"accepted_corrections_sum", Amount(s.accepted_corrections_sum)},
          {"rejected_corrections_sum", Amount(s.rejected_corrections_sum)},
          {"accepted_deleting", s.accepted_deleting},
          {"rejected_deleting", s.rejected_deleting}};
}

Json JsonStatistics(const D1FileReader& reader) {
  Json out = Json::array();
  // Walks every month from the first to the last statistics year; a month for which Stats returns
  // null is skipped, so the array holds only months with figures.
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      const D1MonthStats* s = reader.Stats(year, month);
      if (!s) continue;
      Json entry = {{"year", year}, {"month", month}};
      entry.update(JsonFigures(*s));
      // The key is added only when it is true, so it appears only on months without reference
      // data.
      if (reader.NoReferenceData(year, month)) entry["no_reference_data"] = true;
      out.push_back(std::move(entry));
    }
  }
  return out;
}

}  // namespace

CLI::App* CheckD1Command::Register(CLI::App& app) {
  CLI::App* d1 = AddCheckFileCommand(
      app, "d1", "Проверява файл с декларации Обр.1 и записва Report.txt и Report_Errors.txt",
      "Report.txt и Report_Errors.txt", "По един JSON обект на ред за всеки запис и за статистиката",
      file_, report_dir_, json_);
  d1->add_option("--threads", threads_,
                 "Нишките, които проверяват редовете (по подразбиране: колкото има машината)")
      ->type_name("БРОЙ");
  return d1;
}

int CheckD1Command::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 2;
  CCheckD1Dlg screen(session.doc(), session.prompter());
  // Range 0 to 64, where 0 means the machine's thread count; for example --threads 65 prints the
  // reason and exits 2 before the file is read.
  if (threads_ < 0 || threads_ > 64) {
    io.err << "--threads: броят на нишките е от 0 (колкото има машината) до 64.\n";
    return 2;
  }
  screen.SetThreads(threads_);
  if (!ReadFileToCheck(screen, file_, report_dir_, io.err)) return 2;
  if (!screen.Finished()) return 2;  // the database failed while reading (shown)
  const D1FileReader& reader = *screen.reader();
  // A report that cannot be written ends the command with the reason.
  const std::optional<bool> reports = FinishCheckReports(screen, io.err);
  if (!reports) return 2;
  const bool errors_written = *reports;

  const auto& records = reader.Records();
  // One flag per year and month, indexed as year * 13 + month, with slot 0 of each year unused;
  // for example March 2023 is 2023 * 13 + 3 = 26302.
  std::vector<bool> noted(static_cast<size_t>(reader.LastStatsYear() + 1) * 13, false);
  std::string out;
  auto flush = [&] {
    io.out << out;
    out.clear();
  };
  for (size_t i = 0; i < records.size(); ++i) {
    const CheckedRecord record = records[i];
    const bool rejected = RecordHasErrors(record);
    const std::vector<std::string> notes = D1RecordNoteLines(record);
    if (json_) {
      // JSON writes every record, accepted or not, with the key fields the screen keeps for it;
      // plain output lists only rejected ones.
      const CheckD1RecordKey key = screen.RecordKey(i);
      Json line = {{"record", i + 1},
                   {"accepted", !rejected},
                   {"year", key.year},
                   {"month", key.month},
                   {"eik", key.eik},
                   {"egn", key.egn},
                   {"kind", key.kind},
                   {"correction", key.correction},
                   {"codes", CheckJsonCodes(screen, record.codes.List())}};
      if (!notes.empty()) line["notes"] = JsonNotes(notes);
      out += CheckJsonLine(line);
    } else if (rejected) {
      // A month without reference data is noted once, before its first rejected record.
      const int year = record.year, month = reader.RecordMonth(i);
      const size_t period = static_cast<size_t>(year) * 13 + static_cast<size_t>(month);
      if (reader.NoReferenceData(year, month) && !noted[period]) {
        noted[period] = true;
        out += D1NoReferenceDataNote(year, month) + "\n";
      }
      out += "Запис №" + std::to_string(i + 1) + " е отхвърлен";
      const std::string egn = screen.RecordKey(i).egn;
      if (!egn.empty()) out += " (ЕГН " + egn + ")";
      out += ":\n";
      out += CheckCodeLines(screen, record.codes.List());
      for (const std::string& note : notes) out += "  " + note + "\n";
    }
    // Once the buffer reaches 65536 bytes it is written out and emptied, so a large file never
    // builds one huge string.
    if (out.size() >= 1 << 16) flush();
  }
  if (json_) {
    Json summary = {{"statistics", JsonStatistics(reader)},
                    {"records", records.size()},
                    {"rejected", reader.RejectedCount()},
                    {"invalid_format", reader.InvalidFormat()},
                    {"fund_mode", reader.FundMode()},
                    {"report", screen.ReportWritten() ? screen.ReportPath() : ""},
                    {"error_report", errors_written ? screen.ErrorReportPath() : ""}};
    // Included only when some records fell outside a valid period.
    if (reader.WithoutPeriodStats().Records() > 0) {
      summary["without_valid_period"] = JsonFigures(reader.WithoutPeriodStats());
    }
    if (reader.InvalidFormat()) summary["format_faults"] = JsonNotes(D1FormatFaultLines(reader));
    const std::vector<std::string> file_notes = D1FileNoteLines(reader);
    if (!file_notes.empty()) summary["notes"] = JsonNotes(file_notes);
    out += CheckJsonLine(summary);
  } else {
    // The report of an invalid file is one line without a line end; the totals go below it.
    std::string report = TerminalLines(D1ReportText(reader));
    if (!report.empty() && report.back() != '\n') report += '\n';
    out += report;
    // A report of a valid file gets a blank line before the notes; the one-line report of an
    // invalid file does not.
    if (!reader.InvalidFormat()) out += "\n";
    out += TerminalLines(D1ReportNotes(reader));
    out += "Записи: " + std::to_string(records.size()) +
           ", отхвърлени: " + std::to_string(reader.RejectedCount()) + "\n";
    if (screen.ReportWritten()) out += "Report.txt: " + screen.ReportPath() + "\n";
    if (errors_written) out += "Report_Errors.txt: " + screen.ErrorReportPath() + "\n";
  }
  // The last partial chunk is written before the exit status is chosen, so the totals appear even
  // in the refused cases below.
  flush();
  io.out.flush();
  // A file with no records is refused with status 2 even when no format fault was found.
  if (records.empty()) {
    io.err << "Файлът не съдържа записи.\n";
    return 2;
  }
  if (reader.InvalidFormat()) return 2;
  // Rejected records give 1 only for a file whose format is valid.
  return reader.RejectedCount() > 0 ? 1 : 0;
}

}  // namespace tarv
