// A fresh database with one current employer and a small kinds table of form 3: kind 50 from
// 2013 (8 %, no maximum) and, from January 2024, kind 01 with 12.8 % and a maximum of 3400.
#pragma once

#include <string>

#include "form3/d3_record.h"
#include "registers/employer_record.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kD3Egn1 = "8001010008";
inline constexpr const char* kD3Egn2 = "8001010013";
inline constexpr const char* kD3Egn3 = "0412314569";

struct D3Fixture {
  explicit D3Fixture(const std::string& eik = "121212121") {
    CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, ZGVRS, LAST) "
        "VALUES (?, 'Училище', '', '', '', '', 0, -1)",
        {eik});
    db.Execute(
        "INSERT INTO VIDOSIGR (N_DATE, C120, NAME, PROCVN, S_MAX) VALUES "
        "('201301', '50', 'Вид 50', '8', '-1'), ('202401', '50', 'Вид 50', '8', '-1'), "
        "('202401', '01', 'Вид 01', '12.8', '3400')");
    employer = LoadCurrentEmployer(db);
  }

  // A stored row of the employer with its person.
  int64_t AddRow(const std::string& egn, const std::string& family, const std::string& month,
                 const std::string& year, const std::string& kind = "01",
                 const std::string& k_kor = "0", double income = 1200,
                 const std::string& type_ident = "0") {
    SaveD3Person(db, {egn, family, "ИП", type_ident});
    D3Record r;
    r.EIK = employer.EIK;
    r.C5 = kind;
    r.MONTH = month;
    r.YEAR = year;
    r.K_KOR = k_kor;
    r.EGN = egn;
    r.C9 = "01";
    r.C10 = "31";
    r.C11 = income;
    r.C12 = kind == "01" ? 12.8 : 8;
    r.DATE_CREATE = "2024/05/01 10:00";
    return InsertD3Record(db, r);
  }

  TempDir dir;
  Database db;
  Employer employer;
  ScriptedPrompter prompter;
};

}  // namespace tarv::test
