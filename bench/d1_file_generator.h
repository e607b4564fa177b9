// Generates large form 1 submission files in the 2021 layout for the benchmarks, written
// straight to disk in Windows-1251: clean files (every record passes the checks against the
// shipped reference data), realistic files (about 2.4 % of the records carry one fault of a
// kind a payroll program makes) and files where every record carries one.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "store/reference_tables.h"
#include "text/cp1251.h"

namespace tarv::bench {

// A valid EGN of a person born on `day`.`month`.19`yy` with serial number `serial` (0..999).
inline std::string MakeEgn(int yy, int month, int day, int serial) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d%02d%02d%03d", yy, month, day, serial);
  static constexpr std::array<int, 9> kWeights = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += (digits[i] - '0') * kWeights[i];
  const int check = sum % 11 == 10 ? 0 : sum % 11;
  return std::string(digits, 9) + static_cast<char>('0' + check);
}

enum class FileMix {
  kClean,      // every record accepted
  kRealistic,  // one record in 41 rejected (2.4 %)
  kRejected,   // every record rejected
};

// Writes `records` records of 2021 for employer 121082521 to `path`: one person per 12
// records, one record per month, a full month worked at an income of 1000 to 2999 leva. The
// working days come from the calendar of the database the file will be checked against.
// Returns the number of records that must be rejected.
inline long WriteD1File(ReferenceCache& cache, const std::string& path, long records,
                        FileMix mix) {
  std::array<int, 13> working{};
  for (int m = 1; m <= 12; ++m) working[m] = cache.Calendar(2021, m).WorkingDays();
  static const std::array<std::string, 4> kFamilies = {
      Utf8ToCp1251("ИВАНОВ"), Utf8ToCp1251("ПЕТРОВА"), Utf8ToCp1251("ГЕОРГИЕВ-СТОЯНОВ"),
      Utf8ToCp1251("ДИМИТРОВА")};
  static const std::array<std::string, 3> kInitials = {Utf8ToCp1251("ИП"), Utf8ToCp1251("МГ"),
                                                       Utf8ToCp1251("С")};
  std::ofstream out(path, std::ios::binary);
  std::string buffer;
  buffer.reserve(1 << 20);
  char line[640];
  long rejected = 0;
  for (long i = 0; i < records; ++i) {
    const long person = i / 12;
    int month = static_cast<int>(i % 12) + 1;
    // A different person for each of up to 10,080,000 persons, born from 1970 on.
    const long rest = person / 1000;
    const std::string egn =
        MakeEgn(70 + static_cast<int>(rest / 336 % 30), static_cast<int>(rest / 28 % 12) + 1,
                static_cast<int>(rest % 28) + 1, static_cast<int>(person % 1000));
    const double income = 1000 + static_cast<double>((i * 37) % 2000) + (i % 100) / 100.0;
    const char* correction = "0";
    const char* c2201 = "10.92";
    const char* tag = "\"QPXD12008\"";
    const char* day141 = "00";
    double c21 = income;
    std::string egn_field = "\"" + egn + "\"";
    const bool faulty = mix == FileMix::kRejected || (mix == FileMix::kRealistic && i % 41 == 40);
    if (faulty) {
      ++rejected;
      int fault = static_cast<int>(mix == FileMix::kRejected ? i % 6 : (i / 41) % 6);
      // A corrective needs the person's regular record of the month before on the line before.
      if (fault == 3 && i % 12 == 0) fault = 4;
      switch (fault) {
        case 0:
          egn_field = "\"" + egn.substr(0, 9) + "X\"";  // 5, 74
          break;
        case 1:
          c21 = 300;  // below the minimum: 121
          break;
        case 2:
          c2201 = "10.00";  // no such rate: 125
          break;
        case 3:
          correction = "1";  // a corrective beside its regular record: 154
          --month;
          break;
        case 4:
          tag = "\"OTHER\"";  // 156
          break;
        default:
          day141 = "45";  // 82
          break;
      }
    }
    const int days = working[month];
    const int n = std::snprintf(
        line, sizeof line,
        "%d,2021,\"121082521\",%s,0,\"%s\",\"%s\",01,%s,00,00,00,00,00,00,00,00,00,"
        "\"%02d88\",%02d,00,00,00,00,00,%03d,000,2,\"6201\",62,\"\",0.00,0.00,%.2f,%s,8.38,"
        "4.80,3.20,0.40,0.00,0.00,2.80,2.20,0.00,0.00,%.2f,0.00,%.2f,%.2f,%.2f,0,%s,%s\r\n",
        month, egn_field.c_str(), kFamilies[static_cast<size_t>(person % 4)].c_str(),
        kInitials[static_cast<size_t>(person % 3)].c_str(), day141, days, days, days * 8, c21,
        c2201, c21, c21 * 0.9, c21 * 0.09, c21 * 0.75, correction, tag);
    buffer.append(line, static_cast<size_t>(n));
    if (buffer.size() >= (1 << 20)) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  buffer += '\x1A';
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  return rejected;
}

}  // namespace tarv::bench
