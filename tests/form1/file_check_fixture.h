// The database the reader and record check tests read against: the shipped reference data,
// with the kinds the tests need added to the 2019 code list, and copies of the 2019 and 2020
// tables dated January 2012 for the layouts before 2017.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/install.h"
#include "form1/d1_file_lines.h"
#include "form1/d1_file_reader.h"
#include "support/test_support.h"

namespace tarv::test {

class FileCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    BuildNewDatabase(dir_->File("VIDUZA.MDB"), DataDir());
    db_ = new Database;
    db_->Open(dir_->File("VIDUZA.MDB"));
    Database& db = *db_;
    Transaction tx(db);
    // More kinds, all of them active (fields 12.1 to 12.3 apply), with the rule rows of 01.
    for (const char* kind :
         {"15", "16", "22", "23", "28", "41", "42", "71", "85", "87", "94", "97", "98", "99"}) {
      db.Execute("INSERT INTO CELL120_201901 (C120, NAME) VALUES (?, 'Вид')", {kind});
      db.Execute("INSERT INTO ACTIVE_CELL12 (VALID) VALUES (?)", {kind});
      for (const char* table :
           {"VT01_201901_1", "VT01_201901_2", "VT01_202001_1", "VT01_202001_2", "VT02_201901"}) {
        db.ExecuteScript(std::string("CREATE TEMP TABLE t AS SELECT * FROM ") + table +
                         " WHERE C12 = '01'; UPDATE t SET C12 = '" + kind + "'; INSERT INTO " +
                         table + " SELECT * FROM t; DROP TABLE t;");
      }
    }
    // Kind 93: listed, inactive.
    db.Execute("INSERT INTO CELL120_201901 (C120, NAME) VALUES ('93', 'Вид')");
    for (const char* table :
         {"VT01_201901_1", "VT01_201901_2", "VT01_202001_1", "VT01_202001_2", "VT02_201901"}) {
      db.ExecuteScript(std::string("CREATE TEMP TABLE t AS SELECT * FROM ") + table +
                       " WHERE C12 = '01'; UPDATE t SET C12 = '93'; INSERT INTO " + table +
                       " SELECT * FROM t; DROP TABLE t;");
    }
    // Field 16 of zeros is allowed for kind 71.
    db.Execute("INSERT INTO VT01_202001_2 (C12, C16) VALUES ('71', '0')");
    // January 2005 and January 2012: copies of the 2019 tables (without the 2019 columns of
    // days 16.5 and 16.6 in the social rows), and calendars of the earlier years like those of
    // 2019 (a common year) and 2020 (a leap year).
    // The health rules begin in 2007, so 2005 and 2006 have none.
    for (const char* date : {"200501", "201201"}) {
      for (const char* family :
           {"C120", "C122", "C123", "SOCIAL", "HEALTH", "C21_MIN_MAX", "ADD_VAL"}) {
        const bool health = std::string_view(family) == "HEALTH";
        db.Execute(std::string("INSERT INTO DATEOFCHANGES (") + family + ") VALUES (?)",
                   {health && std::string_view(date) == "200501" ? "200701" : date});
      }
      const std::string d = date;
      db.ExecuteScript(
          "CREATE TABLE CELL120_" + d +
          " AS SELECT * FROM CELL120_201901;"
          "CREATE TABLE CELL122_" +
          d +
          " AS SELECT * FROM CELL122_201901;"
          "CREATE TABLE CELL123_" +
          d +
          " AS SELECT * FROM CELL123_201901;"
          "CREATE TABLE VT02_" +
          (d == "200501" ? std::string("200701") : d) +
          " AS SELECT * FROM VT02_201901;"
          "CREATE TABLE VT23_" +
          d +
          " AS SELECT * FROM VT23_201901;"
          "CREATE TABLE VT01_" +
          d +
          "_1 AS SELECT * FROM VT01_201901_1;"
          "CREATE TABLE VT01_" +
          d +
          "_2 AS SELECT * FROM VT01_201901_2;"
          "UPDATE VT01_" +
          d + "_1 SET C165_166 = '0'; UPDATE VT01_" + d +
          "_2 SET C165_166 = '0';"
          "INSERT INTO ADD_VAL SELECT '" +
          d +
          "', C17, C171, C172, C17_12, C19, C21, C27, C27_15 FROM ADD_VAL WHERE PERIOD = "
          "'201901';");
    }
    // The guaranteed-receivables fund was collected (0.1 %) from employees in 2005-2011, and
    // kind 14 may pay it too.
    for (const char* table : {"VT01_200501_1", "VT01_200501_2", "VT01_201201_1", "VT01_201201_2"}) {
      db.Execute(std::string("UPDATE ") + table +
                 " SET C30 = '0/0.1' WHERE C12 IN ('01', '02', '03', '08')");
    }
    db.Execute("UPDATE VT01_200501_2 SET C30 = '0/0.1' WHERE C12 = '14'");
    for (const auto& [year, like] :
         {std::pair{"2006", "2019"}, std::pair{"2008", "2020"}, std::pair{"2012", "2020"},
          std::pair{"2015", "2019"}, std::pair{"2016", "2020"}, std::pair{"2017", "2019"},
          std::pair{"2018", "2019"}}) {
      db.Execute(
          "INSERT INTO KALENDAR SELECT ?, \"01\", \"02\", \"03\", \"04\", \"05\", \"06\", "
          "\"07\", \"08\", \"09\", \"10\", \"11\", \"12\" FROM KALENDAR WHERE YEAR = ?",
          {year, like});
    }
    tx.Commit();
  }
  static void TearDownTestSuite() {
    delete db_;
    delete dir_;
    db_ = nullptr;
    dir_ = nullptr;
  }

  static Database& db() { return *db_; }

  // Reads the lines as one file (current year 2026) and keeps the reader for a closer look.
  const D1FileReader& Read(const std::string& bytes, int current_year = 2026) {
    cache_ = std::make_unique<ReferenceCache>(db());
    reader_ = std::make_unique<D1FileReader>(*cache_, current_year);
    reader_->Load(bytes);
    while (reader_->ProcessBatch()) {
    }
    return *reader_;
  }

  // The codes of each record of a file of these lines.
  std::vector<std::vector<int>> CodesOfLines(const std::vector<std::string>& lines) {
    std::vector<std::vector<int>> codes;
    for (const CheckedRecord& r : Read(File(lines)).Records()) codes.push_back(r.codes.List());
    return codes;
  }
  // The codes of a file of one record.
  std::vector<int> CodesOf(const LineFields& fields) { return CodesOfLines({Line(fields)}).at(0); }

  static TempDir* dir_;
  static Database* db_;
  std::unique_ptr<ReferenceCache> cache_;
  std::unique_ptr<D1FileReader> reader_;
};

inline TempDir* FileCheckTest::dir_ = nullptr;
inline Database* FileCheckTest::db_ = nullptr;

}  // namespace tarv::test
