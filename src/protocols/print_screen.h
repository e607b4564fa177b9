// The print screen "Печат" that follows every export, and the question about grounds for a
// declaration form 6 that a protocol from 2014 on asks. The screens' logic runs without a
// window; src/gui/protocols draws them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "form1/export_d1.h"
#include "form1/recap.h"
#include "form6/export_screen.h"
#include "protocols/protocol.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

// What an export hands the print screen.
struct PrintJob {
  PrintForm form = PrintForm::kD1;
  Employer current;    // the current employer
  std::string folder;  // the export folder: protocols and reports go here
  int count = 0;       // records (form 1) or declarations (form 6) written
  int least_month = 0, greatest_month = 0, year = 0;  // form 1
  std::vector<RecapGroup> groups;                     // form 1, in the export's order
  std::vector<D6SummaryRow> d6_rows;                  // form 6, ordered
  std::string protocol_path;                          // form 3: the protocol its export wrote
  std::string report_path;   // form 6: its monthly report; form 1: set on opening
  std::string checked_text;  // form 3: "Брой избрани:" of its export screen
};

// The identifier of a submission: the insurance fund's when the employer belongs to one,
// else the employer's own.
std::string SubmissionIdentifier(const Employer& current);

// The print job of a form 1 export written into `folder`.
PrintJob D1PrintJob(const Employer& current, const SubmissionResult& result,
                    const std::string& folder);
// The print job of a form 6 export written into `folder`.
PrintJob D6PrintJob(const Employer& current, const D6ExportOutcome& outcome,
                    const std::string& folder, int today_year);

// The confirmation screen (no title): "Да" (no grounds) or "Не" with the number of
// declarations form 6; closes only through "Готово".
class COsnovanie6Dlg {
 public:
  static constexpr const char* kQuestion =
      "Моля да потвърдите ако няма основание за подаване на Декларация обр.№6";
  static constexpr const char* kCountLabel = "Брой Декларации обр.№6";

  enum class Choice { kNone, kYes, kNo };

  void ChooseYes();  // the number becomes 0, its field is disabled
  void ChooseNo();   // the number field is enabled
  Choice choice() const { return choice_; }
  bool NumberEnabled() const { return choice_ == Choice::kNo; }
  // The field takes digits only (at most 6); other text is refused and the field keeps its
  // value. Returns whether the text was taken.
  bool SetNumberText(const std::string& text);
  const std::string& NumberText() const { return number_text_; }
  int Number() const;
  // "Готово": "Да" chosen, or "Не" with a number other than 0.
  bool CanFinish() const;

 private:
  Choice choice_ = Choice::kNone;
  std::string number_text_ = "0";
};

// The print screen "Печат".
class CDlgPrint {
 public:
  static constexpr const char* kCaption = "Печат";
  // Asks the grounds question and returns its number (0: no grounds).
  using GroundsAsker = std::function<int()>;

  // Opening: for form 1 the monthly report is written at once into the export folder and
  // becomes the report path (an empty one when no group was written).
  CDlgPrint(Database& db, PrintJob job, Prompter& prompter, GroundsAsker ask_grounds);

  // "Печат Справка" is hidden for form 3, and for form 1 when the export made no group.
  bool ReportButtonVisible() const;

  // "Печат Протокол": forms 1 and 6 write a new protocol (the grounds question first for years
  // from 2014); form 3 takes the protocol its export wrote. The protocol is then shown. Returns
  // its path, "" when none could be written. A database failure is shown.
  std::string PrintProtocol();
  // The writing of "Печат Протокол" without showing the file (forms 1 and 6; form 3 gives the
  // path of its export's protocol).
  std::string WriteProtocolFile();
  // "Печат Справка": shows the report; nothing when there is no report path.
  void PrintReport();

  const PrintJob& job() const { return job_; }
  const std::string& ReportPath() const { return job_.report_path; }
  // The year of the protocol: the job's (form 1), the first summary row's (form 6).
  int ProtocolYear() const;

 private:
  Database& db_;
  PrintJob job_;
  Prompter& prompter_;
  GroundsAsker ask_grounds_;
};

// Reads the NAME of the EMPLOYER row of `eik`; "" when there is none. Raises DbError.
std::string EmployerNameOf(Database& db, const std::string& eik);

}  // namespace tarv
