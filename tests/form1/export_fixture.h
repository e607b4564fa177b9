// The declarations behind the expected submission files of tests/data/export_d1: an employer
// (121212121), an insurance fund (555555555) with two members (131313131, 141414141), four
// persons (one of them without a PEOPLE row) and eleven declarations over the five layouts,
// several of them with NULL in every column they can leave empty.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/database.h"
#include "support/test_support.h"

namespace tarv::test {

// Four EMPLOYER EIKs. AddExportData stores kFund in the OK column of both members and a
// default-constructed Variant in OK for kEmployer and kFund. Only kEmployer is stored with LAST
// true.
inline constexpr const char* kEmployer = "121212121";
inline constexpr const char* kFund = "555555555";
inline constexpr const char* kMember1 = "131313131";
inline constexpr const char* kMember2 = "141414141";

// AddPeople gives the first three of these TYPE_IDENT '0', '1' and '2'. kUnknownPerson only ever
// appears as a declaration's EGN, so looking it up in PEOPLE finds no row.
inline constexpr const char* kEgnPerson = "8001010000";      // EGN
inline constexpr const char* kForeignPerson = "1000000001";  // LNCh, born 05.07.1975
inline constexpr const char* kBulstatPerson = "123456789";   // BULSTAT, born 01.02.1960
inline constexpr const char* kUnknownPerson = "7707070707";  // no PEOPLE row

using Columns = std::map<std::string, Variant>;

// Adds a TARV1 row with these columns (every other one NULL) and returns its ID.
inline int64_t AddDeclaration(Database& db, const Columns& columns) {
  // names and marks grow in step, one column name and one ? per entry, so the placeholders always
  // line up with params. std::map iterates in key order, so {YEAR, EGN} becomes "EGN, YEAR" and
  // "?, ?", with the params in that same order.
  std::string names, marks;
  Params params;
  for (const auto& [name, value] : columns) {
    // The separator goes before every name except the first. The ternary yields a const char*,
    // which joins name through std::string's operator+.
    names += (names.empty() ? "" : ", ") + name;
    marks += marks.empty() ? "?" : ", ?";
    params.push_back(value);
  }
  // Column names are spliced into the SQL text and come from the literal keys in this file. The
  // values travel as bound parameters.
  db.Execute("INSERT INTO TARV1 (" + names + ") VALUES (" + marks + ")", params);
  // The ID is read right after the insert on the same Database. ExportData keeps these IDs, and
  // the tests use them to find rows through SendColumn rather than matching on content.
  return db.LastInsertRowId();
}

// NAME is built from the EIK, so each employer gets its own name. ok is bound to OK as given,
// while last goes through Variant::YesNo before binding.
inline void AddEmployer(Database& db, const std::string& eik, const Variant& ok, bool last) {
  db.Execute("INSERT INTO EMPLOYER (EIK, NAME, OK, LAST) VALUES (?, ?, ?, ?)",
             {eik, "ФИРМА " + eik, ok, Variant::YesNo(last)});
}

// Adds three persons, one for each TYPE_IDENT value. Only the '1' and '2' persons carry a birth
// date and SEX. INVALID is -1 for the foreign person and 0 for the other two.
inline void AddPeople(Database& db) {
  db.Execute(
      "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, INVALID) "
      "VALUES (?, '0', 'ИВАНОВ', 'ИП', 0)",
      {kEgnPerson});
  db.Execute(
      "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, DAY_B, MONTH_B, YEAR_B, SEX, "
      "INVALID) VALUES (?, '1', 'SMITH', 'JD', '05', '07', '1975', '1', -1)",
      {kForeignPerson});
  db.Execute(
      "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, DAY_B, MONTH_B, YEAR_B, SEX, "
      "INVALID) VALUES (?, '2', 'ПЕТРОВА', 'МГ', '01', '02', '1960', '0', 0)",
      {kBulstatPerson});
  // A later row of the same EGN is not the person's row: the first one is.
  db.Execute("INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS) VALUES (?, '1', 'X', 'Y')",
             {kEgnPerson});
}

// The declarations of each expected file, in file order.
struct ExportData {
  // Each vector holds the IDs that AddDeclaration returned, in insertion order. The fault test
  // passes v5 whole to WriteSubmissionFile and checks v5[0] and v5[1] through SendColumn.
  std::vector<int64_t> v1_employer;  // 2004 and 2007
  std::vector<int64_t> v1_fund;      // 2006, member 1, deleting
  std::vector<int64_t> v2;           // 2015: regular and deleting of one person
  std::vector<int64_t> v3;           // 2017: all NULL, and a person without PEOPLE row
  std::vector<int64_t> v4_fund;      // 2019: members 1 and 2
  std::vector<int64_t> v5;           // 2021 and 2026
};

// Employers and persons go in before any declaration. The eleven declarations are then added in
// the groups that ExportData lists: 2 + 1 + 2 + 2 + 2 + 2.
inline ExportData AddExportData(Database& db) {
  // The 2006 and 2019 declarations use the members' EIKs, not kFund itself. The members reach the
  // fund only through their OK value.
  AddEmployer(db, kEmployer, Variant(), true);
  AddEmployer(db, kFund, Variant(), false);
  AddEmployer(db, kMember1, kFund, false);
  AddEmployer(db, kMember2, kFund, false);
  AddPeople(db);
  ExportData d;
  // This is the only declaration created with SEND "1". Every other row leaves SEND NULL, which
  // SendColumn reports as the text "NULL".
  d.v1_employer.push_back(AddDeclaration(
      db, {{"EIK", kEmployer},   {"EGN", kEgnPerson},  {"YEAR", "2004"},      {"MONTH", "3"},
           {"K_KOR", "0"},       {"C12", "01"},        {"C121", "3"},         {"C122", "1234"},
           {"C123", "05"},       {"C13", "0"},         {"C14", "0100000000"}, {"C15", "3100000000"},
           {"C16", "02288"},     {"C161", "22"},       {"C162", "00"},        {"C163", "00"},
           {"C164", "00"},       {"C165", "01"},       {"C17", 100.5},        {"C171", 20.25},
           {"C1801_2000", 2.75}, {"C1802_2000", 0.85}, {"C18", 6.0},          {"C19", 0.0},
           {"C2001", 0.0},       {"C2002", 0.0},       {"C21", 1000.0},       {"C2201", 12.15},
           {"C2202", 3.675},     {"C2211", 4.2},       {"C2212", 1.8},        {"C2301", 0.0},
           {"C24", 250.0},       {"C2501", 0.0},       {"C2601", 2.0},        {"C2602", 0.75},
           {"C27", 0.0},         {"C2801", 0.0},       {"SEND", "1"}}));
  // K_KOR "1" with just five amount columns set. Every other C column of this row is NULL.
  d.v1_employer.push_back(AddDeclaration(db, {{"EIK", kEmployer},
                                              {"EGN", kForeignPerson},
                                              {"YEAR", "2007"},
                                              {"MONTH", "11"},
                                              {"K_KOR", "1"},
                                              {"C21", 500.1},
                                              {"C29", 600.0},
                                              {"C34", 450.5},
                                              {"C31A", 12.34}}));
  // K_KOR "8" matches the deleting kind named for v1_fund. This row sets C124 and C166–C168, which
  // the 2004 row leaves NULL.
  d.v1_fund.push_back(AddDeclaration(db, {{"EIK", kMember1},     {"EGN", kBulstatPerson},
                                          {"YEAR", "2006"},      {"MONTH", "12"},
                                          {"K_KOR", "8"},        {"C12", "03"},
                                          {"C121", "0"},         {"C122", ""},
                                          {"C123", "0"},         {"C124", "1"},
                                          {"C13", "1"},          {"C14", "0100000000"},
                                          {"C15", "1500000000"}, {"C16", "10000"},
                                          {"C161", "00"},        {"C162", "00"},
                                          {"C163", "00"},        {"C164", "00"},
                                          {"C165", "00"},        {"C166", "00"},
                                          {"C167", "000"},       {"C168", "000"},
                                          {"C17", 7.0},          {"C171", 10.0},
                                          {"C172", 20.0},        {"C2221", 0.7},
                                          {"C29", 1.0},          {"C30", 0.5},
                                          {"C31", 2.0},          {"C32", 3.0},
                                          {"C33", 4.0},          {"C34", 5.0}}));
  d.v2.push_back(AddDeclaration(
      db, {{"EIK", kEmployer},    {"EGN", kEgnPerson},   {"YEAR", "2015"}, {"MONTH", "6"},
           {"K_KOR", "0"},        {"C12", "01"},         {"C121", "2"},    {"C122", "4711"},
           {"C123", "01"},        {"C124", "0"},         {"C13", "0"},     {"C131", "00"},
           {"C14", "0116000000"}, {"C15", "1530000000"}, {"C16", "02288"}, {"C161", "20"},
           {"C162", "02"},        {"C163", "00"},        {"C164", "00"},   {"C165", "00"},
           {"C166", "00"},        {"C16A", "01"},        {"C167", "160"},  {"C168", "004"},
           {"C17", 50.0},         {"C18", 4.8},          {"C19", 0.0},     {"C2001", 0.0},
           {"C2002", 0.0},        {"C21", 1200.0},       {"C2201", 14.12}, {"C2202", 10.58},
           {"C2211", 4.8},        {"C2212", 3.2},        {"C2221", 0.4},   {"C2301", 0.0},
           {"C2501", 0.0},        {"C2601", 2.8},        {"C2602", 2.2},   {"C27", 0.0},
           {"C2801", 0.0},        {"C29", 1300.0},       {"C30", 0.1},     {"C31", 935.6},
           {"C31A", 93.56},       {"C32", 0.0},          {"C33", 0.0},     {"C34", 900.04}}));
  // Same EIK, EGN, YEAR and MONTH as the row above. The two rows differ by K_KOR "8" and by
  // carrying only C12 beyond the keys.
  d.v2.push_back(AddDeclaration(db, {{"EIK", kEmployer},
                                     {"EGN", kEgnPerson},
                                     {"YEAR", "2015"},
                                     {"MONTH", "6"},
                                     {"K_KOR", "8"},
                                     {"C12", "01"}}));
  // Besides its keys, this row sets only C12 and ERROR_C, so every amount column is NULL.
  d.v3.push_back(AddDeclaration(db, {{"EIK", kEmployer},
                                     {"EGN", kForeignPerson},
                                     {"YEAR", "2017"},
                                     {"MONTH", "2"},
                                     {"K_KOR", "1"},
                                     {"C12", "02"},
                                     {"ERROR_C", "1"}}));
  // Its EGN is kUnknownPerson, so any name, birth date or SEX for this declaration has no PEOPLE
  // row to come from.
  d.v3.push_back(AddDeclaration(db, {{"EIK", kEmployer},    {"EGN", kUnknownPerson},
                                     {"YEAR", "2017"},      {"MONTH", "2"},
                                     {"K_KOR", "0"},        {"C12", "02"},
                                     {"C121", "5"},         {"C122", "0111"},
                                     {"C123", "03"},        {"C13", "1"},
                                     {"C131", "31"},        {"C14", "0100000000"},
                                     {"C15", "2800000000"}, {"C16", "12288"},
                                     {"C161", "20"},        {"C162", "00"},
                                     {"C163", "00"},        {"C164", "00"},
                                     {"C16A", "00"},        {"C167", "160"},
                                     {"C168", "000"},       {"C17", 0.0},
                                     {"C18", 0.0},          {"C21", 800.0},
                                     {"C2201", 12.7},       {"C2202", 10.58},
                                     {"C2211", 4.8},        {"C2212", 3.2},
                                     {"C2221", 0.9},        {"C2301", 0.0},
                                     {"C2501", 0.0},        {"C2601", 2.8},
                                     {"C2602", 2.2},        {"C27", 0.0},
                                     {"C2801", 0.0},        {"C29", 800.0},
                                     {"C30", 0.0},          {"C31", 626.24},
                                     {"C31A", 62.62},       {"C32", 1.5},
                                     {"C33", 2.5},          {"C34", 561.12}}));
  d.v4_fund.push_back(AddDeclaration(
      db, {{"EIK", kMember1},     {"EGN", kEgnPerson}, {"YEAR", "2019"}, {"MONTH", "1"},
           {"K_KOR", "0"},        {"C12", "01"},       {"C121", "4"},    {"C122", "6201"},
           {"C123", "02"},        {"C13", "0"},        {"C131", "00"},   {"C14", "0100000000"},
           {"C15", "3100000000"}, {"C16", "02388"},    {"C161", "23"},   {"C162", "00"},
           {"C163", "00"},        {"C164", "00"},      {"C165", "00"},   {"C16A", "00"},
           {"C167", "184"},       {"C168", "002"},     {"C17", 0.0},     {"C18", 0.0},
           {"C21", 2000.0},       {"C2201", 12.7},     {"C2202", 10.58}, {"C2211", 4.8},
           {"C2212", 3.2},        {"C2221", 0.4},      {"C2301", 0.0},   {"C2501", 0.0},
           {"C2601", 2.8},        {"C2602", 2.2},      {"C27", 0.0},     {"C2801", 0.0},
           {"C29", 2100.0},       {"C30", 0.1},        {"C31", 1564.4},  {"C31A", 156.44},
           {"C32", 5.0},          {"C33", 6.0},        {"C34", 1407.96}}));
  // Member 2 with the BULSTAT person and no amounts. This puts a minimal row beside the full
  // member-1 row of the same month.
  d.v4_fund.push_back(AddDeclaration(db, {{"EIK", kMember2},
                                          {"EGN", kBulstatPerson},
                                          {"YEAR", "2019"},
                                          {"MONTH", "1"},
                                          {"K_KOR", "0"},
                                          {"C12", "01"}}));
  // v5[0]. C32 and C33 are not given here, so they stay NULL.
  d.v5.push_back(AddDeclaration(
      db, {{"EIK", kEmployer},    {"EGN", kEgnPerson}, {"YEAR", "2021"}, {"MONTH", "12"},
           {"K_KOR", "0"},        {"C12", "16"},       {"C121", "1"},    {"C122", "8559"},
           {"C123", "01"},        {"C13", "1"},        {"C131", "0402"}, {"C14", "0100000000"},
           {"C15", "3100000000"}, {"C16", "02288"},    {"C161", "22"},   {"C162", "00"},
           {"C163", "00"},        {"C164", "00"},      {"C165", "00"},   {"C16A", "00"},
           {"C167", "176"},       {"C168", "000"},     {"C17", 0.0},     {"C18", 0.0},
           {"C21", 1650.5},       {"C2201", 12.7},     {"C2202", 10.58}, {"C2211", 4.8},
           {"C2212", 3.2},        {"C2221", 0.4},      {"C2301", 4.3},   {"C2501", 0.0},
           {"C2601", 2.8},        {"C2602", 2.2},      {"C27", 0.0},     {"C2801", 0.0},
           {"C29", 1650.5},       {"C30", 0.1},        {"C31", 1291.69}, {"C31A", 129.17},
           {"C34", 1162.52}}));
  // v5[1], dated 2026. The fault test still writes it together with v5[0] into
  // Empl2021_121212121.txt and expects both rows to be marked or unmarked together.
  d.v5.push_back(AddDeclaration(db, {{"EIK", kEmployer},
                                     {"EGN", kForeignPerson},
                                     {"YEAR", "2026"},
                                     {"MONTH", "1"},
                                     {"K_KOR", "0"},
                                     {"C12", "01"}}));
  // Returned by value. The tests keep only these IDs, not the Database that AddExportData was
  // given.
  return d;
}

// The expected file of tests/data/export_d1.
inline std::string ExpectedFile(const std::string& name) {
  // The fault test compares this string with the target's bytes to tell the newly exported file
  // from the kEarlier text.
  return ReadFileBytes(TestDataDir() + "/export_d1/" + name);
}

// The SEND column of every row, by ID.
inline std::map<int64_t, std::string> SendColumn(Database& db) {
  // A NULL SEND becomes the text "NULL", distinct from "0". The rename test relies on this,
  // expecting "0" for v5[0] and "NULL" for v5[1].
  std::map<int64_t, std::string> out;
  // Rows are keyed by GetField(0) as an integer ID. Field 1 is checked for NULL by position before
  // SEND is read as text by name.
  for (Recordset rs = db.Query("SELECT ID, SEND FROM TARV1"); !rs.IsEOF(); rs.MoveNext()) {
    out[rs.GetField(0).AsInt()] = rs.GetField(1).IsNull() ? "NULL" : rs.Text("SEND");
  }
  return out;
}

}  // namespace tarv::test
