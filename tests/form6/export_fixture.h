// The declarations behind the expected files of tests/data/export_d6: an employer outside any
// fund (121212121, a name with double quotes, no mobile), an insurance fund (555555555) with
// two members (131313131 without e-mail and telephone, 141414141), and five declarations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/database.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kD6Employer = "121212121";
inline constexpr const char* kD6Fund = "555555555";
inline constexpr const char* kD6Member1 = "131313131";
inline constexpr const char* kD6Member2 = "141414141";

using D6Columns = std::map<std::string, Variant>;

// Adds a TARV6 row with these columns (every other one NULL) and returns its ID.
inline int64_t AddD6Row(Database& db, const D6Columns& columns) {
  // The column list, the placeholders and params are built in one pass, so each "?" lines up with
  // its value. std::map visits columns in name order, so the statement lists them sorted, for
  // example "C101, C141, DATE_CREATE, EIK" with "?, ?, ?, ?".
  std::string names, marks;
  Params params;
  for (const auto& [name, value] : columns) {
    // The separator goes in only before the second and later names.
    names += (names.empty() ? "" : ", ") + name;
    marks += marks.empty() ? "?" : ", ?";
    params.push_back(value);
  }
  // Column names are spliced into the SQL text, while values are bound as parameters, so only
  // fixture-chosen names ever reach the text.
  db.Execute("INSERT INTO TARV6 (" + names + ") VALUES (" + marks + ")", params);
  // The returned ID is read straight after the insert, so it is this row's ID.
  return db.LastInsertRowId();
}

// Writes one EMPLOYER row. A default Variant() stores NULL, and LAST goes through Variant::YesNo.
// Members name their fund by passing its EIK as ok.
inline void AddD6Employer(Database& db, const std::string& eik, const Variant& name,
                          const Variant& email, const Variant& phone, const Variant& mobil,
                          const Variant& ok, bool last) {
  db.Execute(
      "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, LAST) VALUES (?, ?, ?, ?, ?, ?, "
      "?)",
      {eik, name, email, phone, mobil, ok, Variant::YesNo(last)});
}

// The declarations of each expected file, in file order.
struct D6ExportData {
  // 121212121: the example of column 1 (May 2024); columns 2 and 4 used with 0.004 and 0;
  // month 13 of 2025.
  std::vector<int64_t> employer;
  // 131313131 in column 1 and 141414141 in column 3, both for January 2025.
  std::vector<int64_t> fund;
};

// Employers go in before declarations, and the returned vectors keep insertion order, which the
// tests read as list and file order.
inline D6ExportData AddD6ExportData(Database& db) {
  AddD6Employer(db, kD6Employer, "Фирма \"Балкан\" ООД", "office@balkan.bg", "02 9876543",
                Variant(), Variant(), true);
  // The fund row carries no contact data. It exists so that the members' OK column points at a
  // registered employer.
  AddD6Employer(db, kD6Fund, "Каса", Variant(), Variant(), Variant(), Variant(), false);
  // Member 1 has only a mobile, so its line in the expected fund file has empty e-mail and
  // telephone fields.
  AddD6Employer(db, kD6Member1, "Член Едно ЕООД", Variant(), Variant(), "0888123456", kD6Fund,
                false);
  AddD6Employer(db, kD6Member2, "Член Две АД", "m2@x.bg", "032 111", "0899", kD6Fund, false);
  D6ExportData d;
  d.employer.push_back(AddD6Row(db, {{"EIK", kD6Employer},
                                     {"KOD_K1", "0"},
                                     {"KOD_PAYMENT1", "4"},
                                     {"MONTH_I1", "5"},
                                     {"YEAR_I1", "2024"},
                                     {"DATE_PAYMENT1", "31/05/2024"},
                                     {"C101", 150.0},
                                     {"C141", 48.6},
                                     {"DATE_CREATE", "2024/06/03 09:15"}}));
  // One row fills columns 2 and 4, so loading March and December both find this row, and the
  // screen must list it once.
  d.employer.push_back(AddD6Row(db, {{"EIK", kD6Employer},
                                     {"KOD_K2", "1"},
                                     {"KOD_PAYMENT2", "5"},
                                     {"MONTH_I2", "3"},
                                     {"YEAR_I2", "2024"},
                                     {"DATE_PAYMENT2", "31/03/2024"},
                                     {"C102", 1234.5},
                                     {"C112", 0.004},
                                     {"C122", 0.0},
                                     {"C132", 10.0},
                                     {"C142", 20.1},
                                     {"C152", 0.0},
                                     {"C162", 0.0},
                                     {"C172", 0.0},
                                     {"KOD_K4", "0"},
                                     {"KOD_PAYMENT4", "9"},
                                     {"MONTH_I4", "12"},
                                     {"YEAR_I4", "2024"},
                                     {"DATE_PAYMENT4", "15/01/2025"},
                                     {"C164", 300.0},
                                     {"C104", 0.0},
                                     {"DATE_CREATE", "2024/06/03 09:20"},
                                     {"DATE_MODIFIED", "2025/01/15 11:00"}}));
  // KOD_PAYMENT1 is an empty string, not NULL, and DATE_PAYMENT1 is left NULL. This row is the one
  // whose month 13 sorts after December.
  d.employer.push_back(AddD6Row(db, {{"EIK", kD6Employer},
                                     {"KOD_K1", "0"},
                                     {"KOD_PAYMENT1", ""},
                                     {"MONTH_I1", "13"},
                                     {"YEAR_I1", "2025"},
                                     {"C101", 100.0},
                                     {"C121", 20.0},
                                     {"C141", 30.5},
                                     {"DATE_CREATE", "2026/01/20 08:00"}}));
  // The member rows set no DATE_CREATE, so it stays NULL.
  d.fund.push_back(AddD6Row(db, {{"EIK", kD6Member1},
                                 {"KOD_K1", "0"},
                                 {"KOD_PAYMENT1", "4"},
                                 {"MONTH_I1", "1"},
                                 {"YEAR_I1", "2025"},
                                 {"DATE_PAYMENT1", "31/01/2025"},
                                 {"C101", 10.0},
                                 {"C141", 5.0}}));
  d.fund.push_back(AddD6Row(db, {{"EIK", kD6Member2},
                                 {"KOD_K3", "1"},
                                 {"KOD_PAYMENT3", "6"},
                                 {"MONTH_I3", "1"},
                                 {"YEAR_I3", "2025"},
                                 {"DATE_PAYMENT3", "28/02/2025"},
                                 {"C103", 7.25},
                                 {"C173", 1.0}}));
  return d;
}

// A file of tests/data/export_d6.
inline std::string ExpectedD6File(const std::string& name) {
  // The comparison is byte for byte, so line endings and any end-of-file byte in the expected file
  // count.
  return ReadFileBytes(TestDataDir() + "/export_d6/" + name);
}

// The SEND column of every TARV6 row, by ID ("NULL" for NULL).
inline std::map<int64_t, std::string> D6SendColumn(Database& db) {
  std::map<int64_t, std::string> out;
  // The query has no ORDER BY. Keying by ID makes two snapshots compare equal regardless of row
  // order.
  for (Recordset rs = db.Query("SELECT ID, SEND FROM TARV6"); !rs.IsEOF(); rs.MoveNext()) {
    // Rendering NULL as "NULL" keeps it apart from an empty-string SEND, which the screen treats
    // as sent.
    out[rs.GetField(0).AsInt()] = rs.GetField(1).IsNull() ? "NULL" : rs.GetField(1).AsText();
  }
  return out;
}

}  // namespace tarv::test
