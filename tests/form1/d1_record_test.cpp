/*
 * Checks the TARV1 row layer and the field encodings. D1Record values go through InsertD1Record,
 * LoadD1Record, UpdateD1Record and DeleteD1Record against a schema database created for each test
 * in its own temp directory. The Encode and Decode helpers turn structured values into the stored
 * texts and back again. The kYearForm column set writes only the columns of that year's form,
 * leaving the rest NULL on insert and as they were on update. The last test saves persons with
 * SaveD1Person, where the declaration year and the fund flag decide which birth data end up in
 * PEOPLE.
 */
#include "form1/d1_record.h"

#include <gtest/gtest.h>

#include "form1/d1_codes.h"
#include "form1/d1_person.h"
#include "support/test_support.h"

namespace tarv {
namespace {

using test::TempDir;

class D1RecordTest : public ::testing::Test {
 protected:
  // Each test fixture gets its own TempDir and Database, so rows inserted by one test never appear
  // in another.
  void SetUp() override { test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB")); }

  // A record of `year` with every column holding a value of its own.
  static D1Record Filled(int year) {
    D1Record r;
    r.EIK = "121212121";
    r.EGN = "7501010010";
    r.YEAR = std::to_string(year);
    r.MONTH = "3";
    r.K_KOR = "1";
    r.C12 = "16";
    r.C121 = "2";
    r.C122 = "4711";
    r.C123 = "05";
    r.C124 = "1";
    r.C13 = "0";
    // C131 is encoded with the year because its text width depends on it: {4, 2} gives "42" for
    // 2020 and "0402" for 2021, as FieldEncodings shows.
    r.C131 = EncodeC131(year, {4, 2});
    r.C14 = EncodePeriodDays({1, 16, 0, 0, 0});
    r.C15 = EncodePeriodDays({12, 31, 0, 0, 0});
    // The first element is 2 from 2017 and 1 before, so it matches the code that field 16's first
    // position holds in each year's form.
    r.C16 = EncodeC16({year >= 2017 ? 2 : 1, 21, 8, 6});
    r.C161 = EncodeDayCount(18);
    r.C162 = EncodeDayCount(3);
    r.C163 = EncodeDayCount(0);
    r.C164 = EncodeDayCount(0);
    r.C165 = EncodeDayCount(0);
    r.C166 = EncodeDayCount(0);
    r.C16A = EncodeDayCount(2);
    r.C167 = EncodeHourCount(126);
    r.C168 = EncodeHourCount(8);
    double v = 1;
    // Every amount column gets its own value ending in .25 (1.25, 2.25, up to 29.25 over the 29
    // columns). A column swapped with another or cut to an integer in the round trip then shows up
    // as a mismatch.
    for (double* amount :
         {&r.C17,   &r.C171,  &r.C172,  &r.C1801_2000, &r.C1802_2000, &r.C18,   &r.C19,   &r.C2001,
          &r.C2002, &r.C21,   &r.C2201, &r.C2202,      &r.C2211,      &r.C2212, &r.C2221, &r.C2301,
          &r.C24,   &r.C2501, &r.C2601, &r.C2602,      &r.C27,        &r.C2801, &r.C29,   &r.C30,
          &r.C31,   &r.C31A,  &r.C32,   &r.C33,        &r.C34}) {
      *amount = v + 0.25;
      v += 1;
    }
    r.SEND = "1";
    r.ERROR_C = "1";
    // Both timestamps use the 16-character "YYYY/MM/DD HH:MM" form.
    r.DATE_CREATE = "2021/03/05 14:07";
    r.DATE_MODIFIED = "2021/03/06 09:00";
    return r;
  }

  TempDir dir_;
  Database db_;
};

TEST_F(D1RecordTest, RowIsWrittenAndReadBackFieldForField) {
  // The years cover each form: 2004 for the old form, 2015 and 2017 on either side of the field-16
  // change, and 2020 and 2021 on either side of the C131 width change.
  for (int year : {2004, 2015, 2017, 2020, 2021}) {
    SCOPED_TRACE(year);
    const D1Record written = Filled(year);
    const int64_t id = InsertD1Record(db_, written);
    EXPECT_GT(id, 0);
    const auto read = LoadD1Record(db_, id);
    ASSERT_TRUE(read);
    D1Record expected = written;
    // The database assigns ID, so the expected record takes the returned id and everything else
    // must match field for field.
    expected.ID = id;
    EXPECT_EQ(*read, expected);
    // The encodings decode to what was encoded.
    EXPECT_EQ(DecodeC131(year, read->C131), (SummedWorkingTime{4, 2}));
    EXPECT_EQ(DecodePeriodDays(read->C15), (PeriodDays{12, 31, 0, 0, 0}));
    EXPECT_EQ(DecodeC16(read->C16), (Field16{year >= 2017 ? 2 : 1, 21, 8, 6}));
    EXPECT_EQ(DecodeCount(read->C167), 126);
  }
  // An id with no row loads as empty, not as a default record.
  EXPECT_FALSE(LoadD1Record(db_, 9999));
}

TEST_F(D1RecordTest, NullColumnsReadAsEmptyTextAndZero) {
  // Raw SQL leaves every other column NULL. The loader must map those to "" for text columns and 0
  // for amounts.
  db_.Execute("INSERT INTO TARV1 (EIK, YEAR) VALUES ('121212121', '2021')");
  const auto r = LoadD1Record(db_, db_.LastInsertRowId());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->EIK, "121212121");
  EXPECT_EQ(r->C16, "");
  EXPECT_EQ(r->SEND, "");
  EXPECT_EQ(r->DATE_MODIFIED, "");
  EXPECT_EQ(r->C17, 0);
  EXPECT_EQ(r->C34, 0);
  // The decoders take the empty text of a NULL column to the default-constructed value.
  EXPECT_EQ(DecodeC16(r->C16), Field16{});
  EXPECT_EQ(DecodePeriodDays(r->C14), PeriodDays{});
}

TEST_F(D1RecordTest, UnchangedRowKeepsDateModifiedNull) {
  D1Record r = Filled(2021);
  // With DATE_MODIFIED empty, the insert stores NULL rather than an empty string.
  r.DATE_MODIFIED.clear();
  r.ID = InsertD1Record(db_, r);
  EXPECT_TRUE(db_.Scalar("SELECT DATE_MODIFIED FROM TARV1 WHERE ID = ?", {r.ID}).IsNull());
  r.DATE_MODIFIED = "2021/04/01 10:00";
  r.C21 = 1500;
  // The update writes the new DATE_MODIFIED and C21, and the reloaded row equals the record held
  // in memory.
  EXPECT_TRUE(UpdateD1Record(db_, r));
  EXPECT_EQ(*LoadD1Record(db_, r.ID), r);
  r.ID = 9999;
  // Updating an id with no row reports false instead of inserting one.
  EXPECT_FALSE(UpdateD1Record(db_, r));
}

TEST_F(D1RecordTest, YearFormWritesTheColumnsOfThatYearsForm) {
  struct Case {
    int year;
    std::vector<std::string_view> left_null;
    std::vector<std::string_view> written;
  };
  // Each case lists columns that year's form lacks (left NULL) and a sample of those it has
  // (written). 2004 and 2005 differ in both directions; for example C24 is written only in 2004,
  // and C131 only from 2005.
  const Case cases[] = {
      {2004,
       {"C124", "C131", "C166", "C16A", "C167", "C168", "C172", "C2221", "C29", "C30", "C31",
        "C31A", "C32", "C33", "C34"},
       {"C1801_2000", "C1802_2000", "C24", "C171", "C165", "C2801", "SEND"}},
      {2005,
       {"C1801_2000", "C1802_2000", "C24"},
       {"C124", "C131", "C16A", "C167", "C172", "C2221", "C30", "C34", "DATE_CREATE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    const int64_t id = InsertD1Record(db_, Filled(c.year), D1Columns::kYearForm);
    for (std::string_view col : c.left_null) {
      EXPECT_TRUE(
          db_.Scalar("SELECT " + std::string(col) + " FROM TARV1 WHERE ID = ?", {id}).IsNull())
          << col;
    }
    for (std::string_view col : c.written) {
      EXPECT_FALSE(
          db_.Scalar("SELECT " + std::string(col) + " FROM TARV1 WHERE ID = ?", {id}).IsNull())
          << col;
    }
    // The written-column count is the full 57 minus the columns the year leaves out: 57 - 15 = 42
    // for 2004, and 57 - 3 = 54 for 2005.
    EXPECT_EQ(D1WrittenColumns(Filled(c.year), D1Columns::kYearForm).size(),
              57 - c.left_null.size());
  }
  // An update of the year's form leaves the other columns as they were.
  D1Record r = Filled(2010);
  r.ID = InsertD1Record(db_, r);
  r.C24 = 99;
  r.C21 = 777;
  ASSERT_TRUE(UpdateD1Record(db_, r, D1Columns::kYearForm));
  const D1Record back = *LoadD1Record(db_, r.ID);
  EXPECT_EQ(back.C24, Filled(2010).C24);
  EXPECT_EQ(back.C21, 777);
  // kAll always names all 57 columns, whatever the year.
  EXPECT_EQ(D1WrittenColumns(r, D1Columns::kAll).size(), 57u);
}

TEST_F(D1RecordTest, OutsideTextIsStoredVerbatimAndRowsAreDeletedById) {
  D1Record r = Filled(2021);
  // The EGN holds SQL text. It must come back unchanged and leave the other row in place, which
  // holds only when the text goes in as a bound value.
  r.EGN = "x'); DELETE FROM TARV1; --";
  const int64_t keep = InsertD1Record(db_, Filled(2021));
  const int64_t id = InsertD1Record(db_, r);
  EXPECT_EQ(LoadD1Record(db_, id)->EGN, r.EGN);
  // Delete reports whether a row went away, so a second delete of the same id finds nothing and
  // returns false.
  EXPECT_TRUE(DeleteD1Record(db_, id));
  EXPECT_FALSE(DeleteD1Record(db_, id));
  EXPECT_FALSE(LoadD1Record(db_, id));
  EXPECT_TRUE(LoadD1Record(db_, keep));
}

// ---------------------------------------------------------------------------------------------
// Encodings

TEST(D1CodesTest, FieldEncodings) {
  struct C131Case {
    int year;
    SummedWorkingTime time;
    const char* text;
  };
  const C131Case c131[] = {
      {2020, {4, 2}, "42"},     {2015, {6, 6}, "66"}, {2021, {4, 2}, "0402"},
      {2026, {12, 12}, "1212"}, {2020, {0, 0}, "00"}, {2021, {0, 0}, "0000"},
  };
  for (const auto& c : c131) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeC131(c.year, c.time), c.text);
    EXPECT_EQ(DecodeC131(c.year, c.text), c.time);
  }
  // Decoding goes by the numeric value, not the width, so a 2021 text that lost its leading zero
  // still decodes as 4 and 2.
  EXPECT_EQ(DecodeC131(2021, "402"), (SummedWorkingTime{4, 2}));  // read as the number 402

  EXPECT_EQ(EncodePeriodDays({1, 16, 0, 0, 0}), "0116000000");
  EXPECT_EQ(EncodePeriodDays({5, 10, 15, 20, 31}), "0510152031");
  EXPECT_EQ(DecodePeriodDays("0510152031"), (PeriodDays{5, 10, 15, 20, 31}));
  // A pair that is not a number, and the pairs after it, decode as 0.
  EXPECT_EQ(DecodePeriodDays("05x0"), (PeriodDays{5, 0, 0, 0, 0}));

  // Position 1 holds the month code up to 2016 and the code 15.1 from 2017.
  EXPECT_EQ(EncodeC16({0, 22, 8, 8}), "02288");
  EXPECT_EQ(EncodeC16({1, 5, 8, 4}), "10584");
  EXPECT_EQ(EncodeC16({2, 0, 0, 0}), "20000");
  EXPECT_EQ(DecodeC16("10584"), (Field16{1, 5, 8, 4}));
  // A text shorter than five characters decodes its missing positions as 0.
  EXPECT_EQ(DecodeC16("0"), Field16{});  // a deleting declaration from 2017

  EXPECT_EQ(EncodeDayCount(7), "07");
  EXPECT_EQ(EncodeDayCount(21), "21");
  // Hour counts are padded to three digits and day counts to two.
  EXPECT_EQ(EncodeHourCount(8), "008");
  EXPECT_EQ(EncodeHourCount(168), "168");
  EXPECT_EQ(DecodeCount("08"), 8);
  EXPECT_EQ(DecodeCount(""), 0);
  // DecodeCount reads only the leading digits: "1x2" gives 1 and "" gives 0.
  EXPECT_EQ(DecodeCount("1x2"), 1);
}

TEST(D1CodesTest, IdentifierKindsAndCorrectionCodes) {
  // Stored TYPE_IDENT -> kind in files -> stored again.
  const std::pair<int, int> kinds[] = {{0, 0}, {1, 2}, {2, 3}};
  for (const auto& [stored, in_file] : kinds) {
    EXPECT_EQ(FileIdentKind(stored), in_file);
    EXPECT_EQ(TypeIdentFromFile(in_file), stored);
  }
  EXPECT_FALSE(TypeIdentFromFile(1));
  EXPECT_FALSE(TypeIdentFromFile(4));

  // The correction shown as "3" is stored as "8"; "0" and "1" pass through unchanged both ways.
  EXPECT_EQ(ShownCorrectionCode("8"), "3");
  EXPECT_EQ(ShownCorrectionCode("0"), "0");
  EXPECT_EQ(ShownCorrectionCode("1"), "1");
  EXPECT_EQ(StoredCorrectionCode("3"), "8");
  EXPECT_EQ(StoredCorrectionCode("1"), "1");
}

TEST_F(D1RecordTest, DeletingAndInactiveKindRowsKeepTheirCodes) {
  D1Record r = Filled(2017);
  r.K_KOR = StoredCorrectionCode("3");
  // ClearActivityFields empties the activity fields. The round trip shows C121 and C123 stored as
  // "0" and C122 as "", while K_KOR keeps its stored form "8".
  ClearActivityFields(r);
  const D1Record back = *LoadD1Record(db_, InsertD1Record(db_, r));
  EXPECT_EQ(back.K_KOR, "8");
  EXPECT_EQ(ShownCorrectionCode(back.K_KOR), "3");
  EXPECT_EQ(back.C121, "0");
  EXPECT_EQ(back.C122, "");
  EXPECT_EQ(back.C123, "0");
}

// ---------------------------------------------------------------------------------------------
// The person of a declaration

TEST_F(D1RecordTest, PersonOfAnOrdinarySave) {
  // A foreigner of 2016: only the birth year stands for the universal fund; the birth data
  // stored earlier stay.
  db_.Execute(
      "INSERT INTO PEOPLE (EGN, TYPE_IDENT, DAY_B, MONTH_B, YEAR_B, SEX) VALUES "
      "('1234567890', '1', '05', '06', '1970', '1')");
  // The birth fields are zero and the year is 2016. The existing row therefore keeps its birth
  // data, except YEAR_B, which the fund flag sets.
  InsuredPerson foreigner{"1234567890", "ИВАНОВ", "ИП", 1, 0, 0, 0, 0, 2016, {}};
  // With the fund flag the birth year becomes 1960, without it 1959. DAY_B, SEX and TYPE_IDENT
  // stay as inserted, while FAMILY is overwritten.
  for (const auto& [fund, year_b] :
       std::vector<std::pair<bool, std::string>>{{true, "1960"}, {false, "1959"}}) {
    SaveD1Person(db_, foreigner, fund);
    const auto p = LoadD1Person(db_, "1234567890");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->YEAR_B, year_b);
    EXPECT_EQ(p->DAY_B, "05");
    EXPECT_EQ(p->SEX, "1");
    EXPECT_EQ(p->TYPE_IDENT, "1");
    EXPECT_TRUE(p->FLAG);
    EXPECT_EQ(p->FAMILY, "ИВАНОВ");
  }
  // Saving the same EGN twice updates the one PEOPLE row instead of adding a second.
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM PEOPLE").AsInt(), 1);

  // Up to 2014 the entered birth data; for an EGN the data the EGN gives.
  SaveD1Person(db_, {"123456789", "ПЕТРОВ", "ПП", 2, 3, 7, 1955, 1, 2014, {}}, true);
  auto p = LoadD1Person(db_, "123456789");
  ASSERT_TRUE(p);
  // The 2014 save keeps the typed birth date 3.7.1955 and sex 1, with day and month padded to two
  // digits.
  EXPECT_EQ(p->TYPE_IDENT, "2");
  EXPECT_EQ(p->DAY_B + "." + p->MONTH_B + "." + p->YEAR_B, "03.07.1955");
  EXPECT_EQ(p->SEX, "1");
  SaveD1Person(db_, {"0752010000", "ГЕОРГИЕВ", "ГГ", 0, 0, 0, 0, 0, 2021, {}}, false);
  p = LoadD1Person(db_, "0752010000");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->TYPE_IDENT, "0");
  // A false fund flag is stored as FLAG false. Fields never given, such as CITY and INVALID, load
  // as empty and false.
  EXPECT_FALSE(p->FLAG);
  EXPECT_EQ(p->DAY_B + "." + p->MONTH_B + "." + p->YEAR_B, "01.12.2007");
  EXPECT_EQ(p->SEX, "0");
  EXPECT_EQ(p->CITY, "");
  EXPECT_FALSE(p->INVALID);
  // An EGN that is not in PEOPLE loads as nothing.
  EXPECT_FALSE(LoadD1Person(db_, "0000000000"));
}

}  // namespace
}  // namespace tarv
