// The main document: the current employer, the two folders and the decimal characters,
// shared by every screen for the run, and the rules that enable the main window's commands.
#pragma once

#include <memory>
#include <string>

#include "platform/settings.h"
#include "registers/employer_record.h"
#include "store/database.h"

namespace tarv {

// What decides the enabling of the commands, read once each time the menu and toolbar are
// refreshed. Enabled() answers for any command number, toolbar twins included.
struct CommandStates {
  bool has_employer = false;       // a current employer is chosen (EIK not empty)
  bool fund_with_members = false;  // some EMPLOYER row names the current EIK as its fund (OK)
  bool short_eik = false;          // the EIK has 1 to 10 characters (a 13-digit EIK has not)

  bool Enabled(int command) const;
};

// The enabling rules as one function of the current employer and the database. A database
// failure while looking for fund members leaves the fund command disabled.
CommandStates EvaluateCommandStates(const Employer& current, Database& db);

// The about box text, built from the version in the first INFO row; the default text when
// INFO has no row, holds NULL or cannot be read.
std::string AboutText(Database& db);

class CTARV1Doc {
 public:
  // Creates the document from the settings; nullptr when DATA or DOUT is missing (the
  // program then ends without a further message). An EMPLOYER table that cannot be read
  // leaves the document without a current employer.
  static std::unique_ptr<CTARV1Doc> Create(Database& db, const SettingsKey& settings);

  Database& db() { return db_; }
  const Employer& CurrentEmployer() const { return current_; }
  // The current employer belongs to an insurance fund: its OK holds the fund's 9-digit EIK.
  bool MemberOfFund() const { return member_of_fund_; }
  const std::string& DataFolder() const { return data_folder_; }
  const std::string& OutputFolder() const { return output_folder_; }
  bool ImportEnabled() const { return import_enabled_; }
  // The user's locale decimal separator and the one the number parser accepts.
  char LocaleDecimal() const { return locale_decimal_; }
  char ParserDecimal() const { return parser_decimal_; }

  // Reads the employer with LAST true again (after the chooser and the employer screens).
  // Raises DbError when EMPLOYER cannot be read; the previous employer is then kept.
  void ReloadCurrentEmployer();
  // "Декларация Обр.1 и 6 - %s" with the current EIK.
  std::string Title() const;

  // The period of the form 1 declaration last saved with "Продължение" ticked: the next new
  // entry sheet starts on it. Year 0 when there is none.
  struct Period {
    int year = 0, month = 0;
  };
  const Period& ContinuedPeriod() const { return continued_; }
  void SetContinuedPeriod(Period period) { continued_ = period; }

  CommandStates Commands() { return EvaluateCommandStates(current_, db_); }
  bool CommandEnabled(int command) { return Commands().Enabled(command); }
  std::string AboutText() { return tarv::AboutText(db_); }

 private:
  explicit CTARV1Doc(Database& db) : db_(db) {}
  Database& db_;
  Employer current_;
  bool member_of_fund_ = false;
  std::string data_folder_, output_folder_;
  bool import_enabled_ = false;
  char locale_decimal_ = '.';
  char parser_decimal_ = '.';
  Period continued_;
};

}  // namespace tarv
