// Art. 73 statements for the export tests: the employer, one paragraph 1 statement of three
// rows and one paragraph 6 statement of four persons, written straight into the tables, and
// the hand-written files of tests/data/art73 they must give.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

#include "art73/statement_xml_file.h"
#include "store/database.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kChl73ExportEik = "121212121";
// The employer's name: both characters that XML must escape.
inline constexpr const char* kChl73EmployerName = "Търговия & Услуги <Запад> ООД";

struct Chl73ExportData {
  int64_t paragraph1 = 0;        // CHL73 ID of the paragraph 1 statement (2024)
  int64_t paragraph6 = 0;        // CHL73 ID of the paragraph 6 statement (2022)
  std::vector<int64_t> persons;  // its CHL73_DETAILS6 IDs in order
};

inline Chl73ExportData AddChl73ExportData(Database& db) {
  Chl73ExportData out;
  db.Execute(
      "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, REPRESANT_NAME, REPRESANT_EGN, "
      "LAST) VALUES (?, ?, 'office@example.bg', '02 9876543', '', 'Иван Петров', NULL, -1)",
      {kChl73ExportEik, kChl73EmployerName});
  db.Execute("INSERT INTO CHL73 (EIK, YEAR_D, IS_TERM, TYPE_D) VALUES (?, '2024', 0, 0)",
             {kChl73ExportEik});
  out.paragraph1 = db.LastInsertRowId();
  db.Execute("INSERT INTO CHL73 (EIK, YEAR_D, IS_TERM, TYPE_D) VALUES (?, '2022', 0, -1)",
             {kChl73ExportEik});
  out.paragraph6 = db.LastInsertRowId();

  // Paragraph 1: a person, a row without a person, a foreign person without an identifier.
  const char* row1 =
      "INSERT INTO CHL73_DETAILS1 (ID_P, POR, C01, C02, C03, C04, C05, C06, C07, C08, C09, C10, "
      "C11, C12, C13, C14, C15) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const Variant null;
  db.Execute(row1, {out.paragraph1, 1, 0, 0, 0, "7501010010", "1975-01-01", "Петър", " ", "Иванов",
                    "BG", "901", 1234.5, 100.0, 113.45, null, null});
  db.Execute(row1, {out.paragraph1, 2, 1, null, null, null, null, null, null, null, null, "8141",
                    500.0, null, 50.0, 3, "123456789"});
  db.Execute(row1, {out.paragraph1, 3, 0, -1, 3, null, "1980-12-31", "Anna & <Co.>", null, "Muller",
                    "DE", "901", 0.0, 0.0, 0.0, null, ""});

  // Paragraph 6 persons: C01, C02, C03..C06, C07, C81, C82, C83, C08..C22.
  const char* person =
      "INSERT INTO CHL73_DETAILS6 (ID_P, C01, C02, C03, C04, C05, C06, C07, C81, C82, C83, C08, "
      "C09, C10, C11, C12, C13, C14, C15, C16, C17, C18, C19, C20, C21, C22) VALUES (?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const char* income =
      "INSERT INTO CHL736_EMPL (ID_D, C01, C021, C022, C03, C04, C05, C07, C07A, C07B, C08, C09, "
      "C10, C23) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  auto add_person = [&](Params p) {
    p.insert(p.begin(), out.paragraph6);
    db.Execute(person, p);
    out.persons.push_back(db.LastInsertRowId());
  };
  // Main employer, difference 0: both sums of column 19.
  add_person({0,       -1,   "Мария", "Петрова", "Георгиева", "8001011234", -1,
              24000.0, null, 24000.0, 0.0,       120.5,       null,         null,
              0.0,     null, null,    100.0,     0.0,         23779.5,      2377.95,
              0.0,     0.0,  0.0,     2160.0});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 20000.0, 2000.0,
                      0.0, 1800.0, 50.0, 1750.0, 0.0, null, 0.0, null});
  db.Execute(income, {out.persons.back(), "103", "131313131", "Друг работодател ЕООД", 4000.0,
                      400.0, 10.5, 360.0, null, null, 5.0, 6.0, 7.0, "141414141"});
  // Not the main employer: the totals of the main employer stay out of the file.
  add_person({1,    0,    "John", null, "Smith", "1000000001", 0,    null, null,
              50.0, null, null,   null, null,    null,         null, null, 30.0,
              0.0,  null, null,   -5.0, null,    null,         90.0});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 900.75, 0.0, null,
                      90.0, 0.0, 90.0, null, 0.0, null, ""});
  // Correction code 8: the person alone, nothing of its income or totals.
  add_person({8,     -1,  "Стефан", "Колев", "Ненов", "7002029999", -1,  100.0, 100.0,
              100.0, 1.0, 1.0,      1.0,     1.0,     1.0,          1.0, 1.0,   1.0,
              1.0,   1.0, 1.0,      1.0,     1.0,     1.0,          1.0});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 500.0, 1.0, 1.0,
                      1.0, 1.0, 1.0, 1.0, 1.0, 1.0, "151515151"});
  // Main employer, difference 120.00: only the sum withheld.
  add_person({0,       -1,      "Анна", "",    "Димова", "9001015555", -1,    null, 1000.0,
              12000.0, 50.0,    null,   0.0,   10.0,     1.0,          2.0,   3.0,  0.0,
              40.0,    11894.0, 1189.4, 120.0, 120.0,    5.0,          1309.4});
  db.Execute(income, {out.persons.back(), "101", "121212121", kChl73EmployerName, 12000.0, null,
                      null, null, 1.0, 2.0, null, null, null, null});
  return out;
}

inline std::string ExpectedChl73File(const std::string& name) {
  return ReadFileBytes(TestDataDir() + "/art73/" + name);
}

// Reads `bytes` through the program's own statement reader (byte checks, parsing, the root's
// name and the structure table of `kind`): "" when the file passes, otherwise the refusal
// followed by the structure check's reason.
inline std::string CheckStatementFile(const std::string& bytes, StatementKind kind) {
  StatementXmlFile file(kind);
  const StatementReadResult read = file.ReadBytes(bytes);
  return read.ok ? std::string() : read.message + " " + file.StructureReason();
}

}  // namespace tarv::test
