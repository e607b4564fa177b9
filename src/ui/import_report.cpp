/*
 * Builds the text of one import run and writes it to the log in Windows-1251. The text is
 * assembled in UTF-8 with CR LF line ends; conversion happens only when it is written.
 */
#include "ui/import_report.h"

#include <cstdio>
#include <fstream>

#include "text/cp1251.h"

namespace tarv {

std::string ImportReportText(const std::string& stamp, const std::string& form,
                             const ImportCounts& c) {
  std::string out = stamp + "\r\n";
  out += "Импортирана е информация за " + std::to_string(c.new_employers) + " осигурители!\r\n";
  out += "Прочетени са " + std::to_string(c.read) + " Декларации Обр." + form + ", от които:\r\n";
  out += "Записани са " + std::to_string(c.inserted) + ", от които " +
         std::to_string(c.inserted_with_error) + " са грешни;\r\n";
  out += "Ъпдейтна ти са " + std::to_string(c.replaced) + " записи;\r\n";
  // The blank line that ends the text separates runs when later runs are appended.
  out += "Пропуснати са " + std::to_string(c.skipped) + " запис.\r\n\r\n";
  return out;
}

bool WriteImportReport(const std::string& path, const std::string& text, bool append) {
  // Binary mode keeps the "\r\n" exactly as built; app adds to the existing log, trunc starts it
  // afresh.
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) return false;
  out << Utf8ToCp1251(text);
  // Flushed before the test so that a failure still buffered in the stream shows in the result.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace tarv
