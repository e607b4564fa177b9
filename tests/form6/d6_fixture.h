// A fresh database with one current employer and the payment kinds, for the form 6 tests.
#pragma once

#include <string>

#include "registers/employer_record.h"
#include "support/test_support.h"

namespace tarv::test {

struct D6Fixture {
  explicit D6Fixture(const std::string& eik = "8001011234") {
    CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, ZGVRS, LAST) "
        "VALUES (?, 'Иван Петров', 'ip@example.bg', '02 123', '0888 1', '', 0, -1)",
        {eik});
    for (int code = 1; code <= 9; ++code) {
      db.Execute("INSERT INTO PAYMENT (ID_PAYMENT, PAYMENT) VALUES (?, ?)",
                 {std::to_string(code), "Вид " + std::to_string(code)});
    }
    employer = LoadCurrentEmployer(db);
  }

  TempDir dir;
  Database db;
  Employer employer;
  ScriptedPrompter prompter;
};

}  // namespace tarv::test
