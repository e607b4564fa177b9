/*
 * Prepares and runs the print step after an export. D1PrintJob and D6PrintJob copy an export's
 * results into a PrintJob. CDlgPrint writes the D1 monthly report as soon as it is built; on
 * request it writes the protocol and hands the protocol or the report to the Prompter to open.
 * COsnovanie6Dlg holds a yes/no choice and a digits-only number, which together decide whether it
 * can finish.
 */
#include "protocols/print_screen.h"

#include <algorithm>

#include "protocols/monthly_report_d1.h"

namespace tarv {

std::string SubmissionIdentifier(const Employer& current) {
  // Fund members are identified by OK and all others by EIK; the D1 report and protocol use this,
  // while the D6 protocol uses EIK.
  return current.IsFundMember() ? current.OK : current.EIK;
}

PrintJob D1PrintJob(const Employer& current, const SubmissionResult& result,
                    const std::string& folder) {
  PrintJob job;
  job.form = PrintForm::kD1;
  job.current = current;
  job.folder = folder;
  job.count = result.records;
  job.least_month = result.least_month;
  job.greatest_month = result.greatest_month;
  job.year = result.year;
  job.groups = result.groups;
  return job;
}

PrintJob D6PrintJob(const Employer& current, const D6ExportOutcome& outcome,
                    const std::string& folder, int today_year) {
  PrintJob job;
  job.form = PrintForm::kD6;
  job.current = current;
  job.folder = folder;
  job.count = outcome.file.declarations;
  job.d6_rows = outcome.file.summary;
  // Declarations with no column filled give no summary row; the protocol then carries the
  // year of the export.
  job.year = job.d6_rows.empty() ? today_year : job.d6_rows.front().year;
  job.report_path = outcome.report_path;
  return job;
}

void COsnovanie6Dlg::ChooseYes() {
  choice_ = Choice::kYes;
  // Choosing yes resets the number to "0".
  number_text_ = "0";
}

void COsnovanie6Dlg::ChooseNo() { choice_ = Choice::kNo; }

bool COsnovanie6Dlg::SetNumberText(const std::string& text) {
  // At most six digits, so Number stays well inside int; an empty text is accepted and counts as
  // 0.
  if (!NumberEnabled() || text.size() > 6) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  number_text_ = text;
  return true;
}

int COsnovanie6Dlg::Number() const {
  int n = 0;
  for (char c : number_text_) n = n * 10 + (c - '0');
  return n;
}

bool COsnovanie6Dlg::CanFinish() const {
  // No is complete only with a nonzero number; any other choice cannot finish.
  return choice_ == Choice::kYes || (choice_ == Choice::kNo && Number() != 0);
}

std::string EmployerNameOf(Database& db, const std::string& eik) {
  Recordset rs = db.Query("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {Variant(eik)});
  // An employer with no matching row gives an empty name.
  return rs.IsEOF() ? std::string() : rs.Text("NAME");
}

CDlgPrint::CDlgPrint(Database& db, PrintJob job, Prompter& prompter, GroundsAsker ask_grounds)
    : db_(db), job_(std::move(job)), prompter_(prompter), ask_grounds_(std::move(ask_grounds)) {
  // The report is written in the constructor, before any button is used; report_path stays empty
  // when writing fails, and PrintReport then does nothing.
  if (job_.form == PrintForm::kD1) {
    job_.report_path =
        WriteD1MonthlyReport(job_.folder, SubmissionIdentifier(job_.current), job_.groups);
  }
}

bool CDlgPrint::ReportButtonVisible() const {
  switch (job_.form) {
    case PrintForm::kD1:
      // The D1 report button shows only when there were groups, even though an empty report file
      // is still written.
      return !job_.groups.empty();
    case PrintForm::kD6:
      return true;
    case PrintForm::kD3:
      return false;
  }
  return false;
}

int CDlgPrint::ProtocolYear() const { return job_.year; }

std::string CDlgPrint::PrintProtocol() {
  const std::string path = WriteProtocolFile();
  if (!path.empty()) prompter_.OpenForUser(path);
  return path;
}

std::string CDlgPrint::WriteProtocolFile() {
  std::string path;
  // D3 carries a protocol path that is already written; D1 and D6 write one now.
  if (job_.form == PrintForm::kD3) {
    path = job_.protocol_path;
  } else {
    ProtocolValues v;
    v.identifier =
        job_.form == PrintForm::kD1 ? SubmissionIdentifier(job_.current) : job_.current.EIK;
    v.year = ProtocolYear();
    v.first_month = job_.least_month;
    v.last_month = job_.greatest_month;
    v.count = job_.count;
    // Grounds are asked for only from 2014 on. There, a zero answer or no asker sets mark; earlier
    // years get neither grounds nor mark.
    const bool asks = v.year >= 2014;
    v.grounds = asks && ask_grounds_ ? ask_grounds_() : 0;
    v.mark = asks && v.grounds == 0;
    try {
      v.employer_name = EmployerNameOf(db_, v.identifier);
      path = WriteProtocol(db_, job_.folder, job_.form, v);
    } catch (const DbError& e) {
      prompter_.Error(e.ShownText(), kMainCaption);
      return {};
    }
  }
  return path;
}

void CDlgPrint::PrintReport() {
  if (!job_.report_path.empty()) prompter_.OpenForUser(job_.report_path);
}

}  // namespace tarv
