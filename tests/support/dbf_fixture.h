// Small dBASE III tables for the import tests, written with shapelib's writer.
#pragma once

#include <shapefil.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "text/cp1251.h"
#include "text/cp866.h"

namespace tarv::test {

struct DbfColumn {
  std::string name;
  char type = 'C';  // 'C' text, 'N' number, 'L' logical, 'D' date
  int width = 20;
  int decimals = 0;
};

// A cell: UTF-8 text or the digits of a number; nullopt leaves the field blank (NULL).
using DbfRow = std::vector<std::optional<std::string>>;

// Writes `rows` to a new table at `path` in the DOS code page 866 (or Windows-1251 when
// `windows` is set, marked by its language driver).
inline void WriteDbf(const std::string& path, const std::vector<DbfColumn>& columns,
                     const std::vector<DbfRow>& rows, bool windows = false) {
  DBFHandle h = DBFCreateEx(path.c_str(), windows ? "LDID/201" : "LDID/101");
  if (!h) throw std::runtime_error("cannot create " + path);
  for (const auto& c : columns) {
    DBFAddNativeFieldType(h, c.name.c_str(), c.type, c.width, c.decimals);
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    for (size_t i = 0; i < columns.size(); ++i) {
      const int field = static_cast<int>(i);
      const auto& cell = i < rows[r].size() ? rows[r][i] : std::nullopt;
      if (!cell) {
        DBFWriteNULLAttribute(h, row, field);
      } else if (columns[i].type == 'N') {
        DBFWriteDoubleAttribute(h, row, field, std::stod(*cell));
      } else if (columns[i].type == 'D') {
        // "YYYYMMDD", written as it stands (the string writer would take it for a number).
        DBFWriteAttributeDirectly(h, row, field, const_cast<char*>(cell->c_str()));
      } else if (columns[i].type == 'L') {
        DBFWriteLogicalAttribute(h, row, field, (*cell)[0]);
      } else {
        const std::string bytes = windows ? Utf8ToCp1251(*cell) : Utf8ToCp866(*cell);
        DBFWriteStringAttribute(h, row, field, bytes.c_str());
      }
    }
  }
  DBFClose(h);
}

// Cuts the table at `path` in the middle of its first row, as a copy broken off would be: the
// header still reads, the rows do not.
inline void CutDbfInsideFirstRow(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  if (bytes.size() < 32) throw std::runtime_error("not a table: " + path);
  auto word = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
  };
  const size_t header = word(8), row = word(10);
  if (bytes.size() < header + row) throw std::runtime_error("no first row: " + path);
  std::filesystem::resize_file(path, header + row / 2);
}

}  // namespace tarv::test
