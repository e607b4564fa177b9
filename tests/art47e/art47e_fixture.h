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

struct Art47Fixture {
  Art47Fixture() {
    CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    db.Execute(
        "INSERT INTO EMPLOYER (EIK, NAME, EMAIL, PHONE, MOBIL, OK, ZGVRS, LAST) "
        "VALUES (?, 'Казино & Бинго <ЕООД>', '', '', '', '', 0, -1)",
        {kArt47Eik});
  }
  void AddPerson(const std::string& ident, const std::string& type, const char* first,
                 const char* middle, const char* family) {
    db.Execute("INSERT INTO PEOPLE (EGN, TYPE_IDENT, NAME_P, SURNAME, FAMILY) VALUES (?, ?, ?, ?, ?)",
               {ident, type, first ? Variant(first) : Variant(), middle ? Variant(middle) : Variant(),
                family ? Variant(family) : Variant()});
  }
  TempDir dir;
  Database db;
  ScriptedPrompter prompter;
};

}  // namespace tarv::test
