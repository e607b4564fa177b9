// Lines of form 6 submission files for the reader tests, written here from the file layout
// independently of the reader: 59 comma-separated fields (identifier, name, fund flag, e-mail,
// telephone, mobile, four columns of 13 fields, the closing tag), Windows-1251, CR LF, and the
// byte 0x1A after the last line.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "text/cp1251.h"

namespace tarv::test {

// The 59 raw fields of a line (UTF-8, quotes included where the line has them).
using D6Fields = std::array<std::string, 59>;

// Field index (0-based) of offset `k` of column n: 0 month, 1 year, 2 date, 3 correction code,
// 4 payment kind, 5 .. 12 the amounts of fields 10 .. 17.
constexpr int Col(int n, int k) { return 6 + (n - 1) * 13 + k; }
constexpr int Amount(int n, int field) { return Col(n, 5 + field - 10); }

// An employer of a single-employer file with column 1 of May 2024, payment kind 4 paid
// 31/05/2024, field 10 = 150.00 and field 14 = 48.60: a line every check accepts.
inline D6Fields ValidD6() {
  D6Fields f;
  f[0] = "\"121212121\"";
  f[1] = "\"ФИРМА ЕООД\"";
  f[2] = "0";
  f[3] = "\"office@firma.bg\"";
  f[4] = "\"02 123456\"";
  f[5] = "\"0888 123456\"";
  f[Col(1, 0)] = "5";
  f[Col(1, 1)] = "2024";
  f[Col(1, 2)] = "31/05/2024";
  f[Col(1, 3)] = "0";
  f[Col(1, 4)] = "4";
  f[Amount(1, 10)] = "150.00";
  f[Amount(1, 14)] = "48.60";
  f[58] = "\"QPXD62007\"";
  return f;
}

inline D6Fields WithD6(D6Fields f, std::initializer_list<std::pair<int, std::string>> changes) {
  for (const auto& [index, text] : changes) f[static_cast<size_t>(index)] = text;
  return f;
}

// Empties every field of column n.
inline D6Fields WithoutColumn(D6Fields f, int n) {
  for (int k = 0; k < 13; ++k) f[static_cast<size_t>(Col(n, k))].clear();
  return f;
}

inline std::string JoinD6(const D6Fields& f) {
  std::string line;
  for (size_t i = 0; i < f.size(); ++i) {
    if (i > 0) line += ',';
    line += f[i];
  }
  return line;
}

// The bytes of a file of these lines (UTF-8 in, Windows-1251 out).
inline std::string D6File(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1251(line) + "\r\n";
  return bytes + '\x1A';
}

// An employer as the export's file carries it.
struct D6LineEmployer {
  std::string eik, name, email, phone, mobile;
  std::string fund_link;  // the insurance fund's EIK when the exporting employer is linked
};

}  // namespace tarv::test
