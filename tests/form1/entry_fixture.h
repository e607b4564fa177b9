// A fresh database for the form 1 screens: the schema, a current employer, and helpers that
// add declarations, persons and reference rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "form1/d1_record.h"
#include "store/database.h"
#include "support/test_support.h"

namespace tarv::test {

class Form1ScreenTest : public ::testing::Test {
 protected:
  static constexpr const char* kEik = "121212121";

  void SetUp() override {
    CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    db_.Execute("INSERT INTO EMPLOYER (EIK, NAME, ZGVRS, LAST) VALUES (?, ?, 0, -1)",
                {kEik, "ФИРМА"});
  }

  // A declaration of the employer kEik (unless `eik` is given); returns its ID.
  int64_t AddDeclaration(const std::string& egn, const std::string& year, const std::string& month,
                         const std::string& k_kor = "0", const std::string& kind = "01",
                         const std::string& eik = kEik) {
    D1Record r;
    r.EIK = eik;
    r.EGN = egn;
    r.YEAR = year;
    r.MONTH = month;
    r.K_KOR = k_kor;
    r.C12 = kind;
    r.DATE_CREATE = "2021/02/01 10:00";
    return InsertD1Record(db_, r);
  }

  void AddPerson(const std::string& egn, const std::string& type_ident, const std::string& family,
                 const std::string& initials) {
    db_.Execute("INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS) VALUES (?, ?, ?, ?)",
                {egn, type_ident, family, initials});
  }

  // A row of DATEOFCHANGES with only `column` set.
  void AddChangeDate(const std::string& column, const std::string& date) {
    db_.Execute("INSERT INTO DATEOFCHANGES (" + column + ") VALUES (?)", {date});
  }

  TempDir dir_;
  Database db_;
  ScriptedPrompter prompter_;
};

}  // namespace tarv::test
