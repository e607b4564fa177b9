// The log of an import of older data ("Report_ImportD1.txt", "Report_ImportD3.txt"): a time
// line and the run's counts, in Windows-1251 with CR LF.
#pragma once

#include <string>

namespace tarv {

struct ImportCounts {
  int new_employers = 0;
  int read = 0;
  int inserted = 0;
  int inserted_with_error = 0;
  int replaced = 0;
  int skipped = 0;
};

inline constexpr const char* kImportLogFailedMessage =
    "Не може да се създаде логфайла за импортиране";

// The text of one run (UTF-8, "\r\n" line ends): `stamp` ("%Y/%m/%d %H:%M"), then the counts
// of form `form` ("1" or "3").
std::string ImportReportText(const std::string& stamp, const std::string& form,
                             const ImportCounts& counts);

// Writes the run's text in Windows-1251 to `path`, appended to what is there or replacing it.
// False when the file cannot be written.
bool WriteImportReport(const std::string& path, const std::string& text, bool append);

}  // namespace tarv
