// "Запис в XML" and "Запис в CSV" of the Art. 73 statement list: one stored statement written
// to a file. Paragraph 1 statements become dec731 ("SPR73_1_<EIK>.xml") or a CSV list
// ("SPR73_1_<EIK>.csv"), paragraph 6 statements dec736 ("SPR73_6_<EIK>.xml") or their CSV
// blocks ("SPR73_6_<EIK>.csv").
//
// Every file is Windows-1251 with CR LF line ends, built whole in memory and written all or
// nothing (store/atomic_export.h): a refusal, a database failure or a failing disk leaves no new
// file and an earlier file of the chosen name untouched. A stored text with a character that
// Windows-1251 cannot carry refuses the file with a message naming the row; nothing is ever
// written as "?". XML amounts are "%.2f" with a point; CSV amounts take the user's decimal
// separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CChlen73;

inline constexpr const char* kChl73XmlFilter =
    "eXtensible Markup Language file (*.xml)|*.xml|All Files (*.*)|*.*||";
inline constexpr const char* kChl73CsvFilter =
    "CSV (Comma delimited)(*.csv)|*.csv|All Files (*.*)|*.*||";
// A failure of the XML library while the document is built.
inline constexpr const char* kXmlElementProblemMessage = "Проблем с добавянето на елемент";

enum class Chl73FileKind { kXml731, kXml736, kCsv731, kCsv736 };

// The default name of the file with the employer's EIK, e.g. "SPR73_6_121212121.xml".
std::string Chl73FileName(Chl73FileKind kind, std::string_view eik);

// The statement to write, as the list row gives it.
struct Chl73Statement {
  int64_t ID = 0;
  std::string YEAR_D;
  bool IS_TERM = false;
};

// The bytes of one file, or why there are none.
struct Chl73FileContent {
  std::string bytes;
  std::string refusal;       // the message that refuses the file ("" when built)
  bool no_employer = false;  // the EMPLOYER row of the EIK is missing: nothing to write
  bool ok() const { return refusal.empty() && !no_employer; }
};

// Builds the file of `kind` for the statement of employer `eik`. `decimal` is the user's
// decimal separator, used by the CSV files only. A database failure raises DbError.
Chl73FileContent BuildChl73File(Database& db, Chl73FileKind kind, const std::string& eik,
                                const Chl73Statement& statement, char decimal);

enum class Chl73WriteOutcome { kWritten, kRefused, kNoEmployer, kCannotCreate };
struct Chl73WriteResult {
  Chl73WriteOutcome outcome = Chl73WriteOutcome::kCannotCreate;
  std::string message;  // for kRefused and kCannotCreate
};

// Builds the file and writes it to `path`, all or nothing. Must not be called inside a
// transaction. A database failure raises DbError with nothing written.
Chl73WriteResult WriteChl73File(Database& db, Chl73FileKind kind, const std::string& eik,
                                const Chl73Statement& statement, char decimal,
                                const std::string& path);

// The export as the list screen runs it: today's export folder, the save dialog with the
// default name, the file, and every message with the caption "Член 73". Success is silent.
class CChl73Export {
 public:
  CChl73Export(Database& db, Prompter& prompter, std::string eik, std::string output_folder,
               char locale_decimal);

  void ExportXml731(int64_t id, const std::string& year, bool is_term);
  void ExportXml736(int64_t id, const std::string& year, bool is_term);
  void ExportCsv731(int64_t id);
  void ExportCsv736(int64_t id, const std::string& year);

  // "Запис в XML" / "Запис в CSV" on list row `row`: the statement's kind decides the format.
  // A row past the end does nothing.
  void ExportXml(const CChlen73& list, size_t row);
  void ExportCsv(const CChlen73& list, size_t row);

 private:
  void Export(Chl73FileKind kind, const Chl73Statement& statement);

  Database& db_;
  Prompter& prompter_;
  std::string eik_, output_folder_;
  char decimal_;
};

}  // namespace tarv
