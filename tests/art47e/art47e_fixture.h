// A fresh database with one organiser of games of chance as the current employer.
#pragma once

#include "store/schema_loader.h"
#include "support/test_support.h"

namespace tarv::test {

inline constexpr const char* kArt47Eik = "131313131";
// Valid and refused ten-digit EGN values.
inline constexpr const char* kEgnA = "7501010010";
inline constexpr const char* kEgnB = "8001010008";
inline constexpr const char* kEgnBad = "7501010011";

inline void AddChl47Person(Database& db, const std::string& ident, const std::string& type,
                           const char* first, const char* middle, const char* family) {
  db.Execute("INSERT INTO PEOPLE (EGN, TYPE_IDENT, NAME_P, SURNAME, FAMILY) VALUES (?, ?, ?, ?, ?)",
             {ident, type, first ? Variant(first) : Variant(), middle ? Variant(middle) : Variant(),
              family ? Variant(family) : Variant()});
}

// The statement of tests/data/art47e/SPR47_golden.xml (ID 7, year 2025), stored as the tables
// hold it: a blank family name, a namesake under the other identifier type,
// rows inserted out of POR order. The employer row is the caller's.
inline int64_t StoreGoldenChl47(Database& db) {
  db.Execute("INSERT INTO CHL47 (ID, EIK, YEAR_D) VALUES (7, ?, '2025')", {kArt47Eik});
  AddChl47Person(db, kEgnA, "0", "ИВАН", "ПЕТРОВ", "ИВАНОВ");
  AddChl47Person(db, "1234567890", "1", "ЛИ", nullptr, "  ");
  AddChl47Person(db, "1234567890", "0", "ДРУГ", "ЧОВЕК", "ТУК");
  AddChl47Person(db, kEgnB, "0", "МАРИЯ", "", "ГЕОРГИЕВА");
  db.Execute(
      "INSERT INTO CHL47_DETAILS (ID_P, POR, PART, CORR, ID_TYPE, IDENT, PROFIT, YEARPROFIT) "
      "VALUES (7, 2, 2, 1, 1, '1234567890', 5000.01, 0), "
      "(7, 1, 2, 0, 0, ?, 6000.5, 1200), (7, 1, 3, 8, 0, ?, 3, 15000.01)",
      {kEgnA, kEgnB});
  return 7;
}

inline std::string GoldenChl47File() {
  return ReadFileBytes(TestDataDir() + "/art47e/SPR47_golden.xml");
}

struct Art47Fixture {
  Art47Fixture() {
    CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, ZGVRS, LAST) "
        "VALUES (?, 'Казино & Бинго ЕООД', '', '', '', '', 0, -1)",
        {kArt47Eik});
  }
  void AddPerson(const std::string& ident, const std::string& type, const char* first,
                 const char* middle, const char* family) {
    AddChl47Person(db, ident, type, first, middle, family);
  }
  TempDir dir;
  Database db;
  ScriptedPrompter prompter;
};

}  // namespace tarv::test
