// The main document: the current employer, the two folders and the decimal characters,
// shared by every screen for the run.
#pragma once

#include <memory>
#include <string>

#include "platform/settings.h"
#include "registers/employer_record.h"
#include "store/database.h"

namespace tarv {

class CTARV1Doc {
 public:
  // Creates the document from the settings; nullptr when DATA or DOUT is missing (the
  // program then ends without a further message).
  static std::unique_ptr<CTARV1Doc> Create(Database& db, const SettingsKey& settings);

  Database& db() { return db_; }
  const Employer& CurrentEmployer() const { return current_; }
  const std::string& DataFolder() const { return data_folder_; }
  const std::string& OutputFolder() const { return output_folder_; }
  bool ImportEnabled() const { return import_enabled_; }
  // The user's locale decimal separator and the one the number parser accepts.
  char LocaleDecimal() const { return locale_decimal_; }
  char ParserDecimal() const { return parser_decimal_; }

  // Reads the current employer again (after the chooser) and returns the new title.
  void ReloadCurrentEmployer();
  // "Декларация Обр.1 и 6 - %s" with the current EIK.
  std::string Title() const;

 private:
  explicit CTARV1Doc(Database& db) : db_(db) {}
  Database& db_;
  Employer current_;
  std::string data_folder_, output_folder_;
  bool import_enabled_ = false;
  char locale_decimal_ = '.';
  char parser_decimal_ = '.';
};

}  // namespace tarv
