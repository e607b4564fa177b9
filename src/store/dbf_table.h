// Reading one dBASE III table (a .DBF file) of the older DOS programs. Read only.
//
// Texts come out as UTF-8, converted from the file's code page: Windows-1251 when the file's
// language driver says so (0xC9, or a .cpg naming 1251), else the DOS code page 866 that the
// DOS programs wrote. Rows marked deleted are skipped by the readers of this program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarv {

enum class DbfCodePage { kCp866, kCp1251 };

// The file `name` (any case, e.g. "employee.dbf" for "EMPLOYEE.DBF") in `folder`; the path as
// asked when there is none.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);

class DbfTable {
 public:
  DbfTable();
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  // Opens the table for reading. Raises DbError with a Bulgarian text naming the file when it
  // is missing or not a dBASE table.
  void Open(const std::string& path);
  void Close();
  const std::string& Path() const { return path_; }
  DbfCodePage CodePage() const { return code_page_; }

  int RowCount() const;
  std::vector<std::string> Columns() const;
  bool HasColumn(const std::string& name) const;  // names compare ignoring case
  bool IsDeleted(int row) const;

  // The value of a column in a row: NULL (nullopt) when the field is blank or the column is
  // missing. Text is trimmed and converted to UTF-8; a number column reads as its digits.
  // Raises DbError when the row cannot be read (a damaged file).
  std::optional<std::string> Text(int row, const std::string& column) const;
  // A number column's value; nullopt when blank, missing or not a number.
  std::optional<double> Number(int row, const std::string& column) const;

 private:
  int Index(const std::string& column) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  DbfCodePage code_page_ = DbfCodePage::kCp866;
};

}  // namespace tarv
