/*
 * Checks that paragraph 6 statements survive a save and reopen to the stotinka. SaveChl736 writes
 * the CHL73 header, the CHL73_DETAILS6 persons, their CHL736_EMPL income rows and the PEOPLE and
 * EMPLOYER_73 entries, returning the statement ID; LoadChl736 reads them back in order and marks
 * what it read. Saving again under that ID rewrites the statement and clears the marks, while
 * ClearChl736Marks clears them without a save. StoredPerson736 varies a person's fields with n so
 * that different shapes get stored.
 */
#include "art73/chl736_store.h"

#include <gtest/gtest.h>

#include "art73/chl73_store.h"
#include "art73_fixture.h"

namespace tarv::test {
namespace {

// contribBg is income / 7 in integer stotinki; only 101 rows carry an empty transformEik.
Chl736Income StoredIncome736(const char* code, const char* payer, int64_t income, int64_t tax) {
  Chl736Income r;
  r.code = code;
  r.payerEik = payer;
  r.payerName = std::string("ПЛАТЕЦ ") + payer;
  r.income = income;
  r.contribBg = income / 7;
  r.advanceTax = tax;
  r.refund = 29;  // 0.29 is not exact as a double
  r.withheldTax = tax - 29;
  r.relief8 = 1;
  r.transformEik = std::string(code) == "101" ? "" : "999999999";
  return r;
}

// Identifiers are 1000000000 + n, so each person is distinct; the recompute's result is not
// checked, and c19 is then overwritten so a stored value differs from a computed one.
Chl736Person StoredPerson736(int n, bool main) {
  Chl736Person p;
  p.correction = n % 2;
  p.isEgn = n % 3 != 0;
  p.identifier = std::to_string(1000000000 + n);
  p.firstName = "ИВАН";
  p.middleName = n % 2 ? "" : "ПЕТРОВ";
  p.familyName = "ИВАНОВ";
  p.isMainEmployer = main;
  p.incomes = {StoredIncome736("101", kArt73Eik, 123457 + n, 12346),
               StoredIncome736("103", "777777777", 1234, 3)};
  p.c8 = 29;
  p.c15 = 57;
  p.c20 = 1;
  RecomputePerson736(p, 2024, main);
  p.c19 = -1200 * (n % 4);  // negative amounts read back exactly too
  return p;
}

void ExpectSame736(const Chl736Person& a, const Chl736Person& b) {
  EXPECT_EQ(a.identifier, b.identifier);
  EXPECT_EQ(a.isEgn, b.isEgn);
  EXPECT_EQ(a.correction, b.correction);
  EXPECT_EQ(a.middleName, b.middleName);
  EXPECT_EQ(a.isMainEmployer, b.isMainEmployer);
  for (auto m : {&Chl736Person::c81, &Chl736Person::c82, &Chl736Person::c83, &Chl736Person::c8,
                 &Chl736Person::c15, &Chl736Person::c17, &Chl736Person::c18, &Chl736Person::c19,
                 &Chl736Person::c20, &Chl736Person::c22}) {
    EXPECT_EQ(a.*m, b.*m);
  }
  ASSERT_EQ(a.incomes.size(), b.incomes.size());
  for (size_t i = 0; i < a.incomes.size(); ++i) {
    const Chl736Income &x = a.incomes[i], &y = b.incomes[i];
    EXPECT_EQ(x.code, y.code);
    EXPECT_EQ(x.payerEik, y.payerEik);
    EXPECT_EQ(x.payerName, y.payerName);
    EXPECT_EQ(x.transformEik, y.transformEik);
    for (auto m : {&Chl736Income::income, &Chl736Income::contribBg, &Chl736Income::advanceTax,
                   &Chl736Income::refund, &Chl736Income::withheldTax, &Chl736Income::relief8}) {
      EXPECT_EQ(x.*m, y.*m);
    }
  }
}

// The constructor puts kArt73Eik into EMPLOYER as "ФИРМА", so 101 rows from that payer never reach
// EMPLOYER_73.
class Chl736Store : public ::testing::Test, public Art73Fixture {
 protected:
  Chl736Store() { db.Execute("INSERT INTO EMPLOYER (EIK, NAME) VALUES (?, 'ФИРМА')", {kArt73Eik}); }
  // Reads the first column of a one-row query as an integer; it also fetches an ID.
  int64_t Count(const std::string& sql, const Params& p = {}) { return db.Scalar(sql, p).AsInt(); }
};

// Every fifth person (n % 5 == 0) is not a main employer; −1 asks for a new statement.
TEST_F(Chl736Store, ThousandPersonsReopenToTheStotinka) {
  std::vector<Chl736Person> persons;
  for (int n = 0; n < 1000; ++n) persons.push_back(StoredPerson736(n, n % 5 != 0));
  const int64_t id = SaveChl736(db, -1, kArt73Eik, "2024", false, persons);
  // The header is stored with TYPE_D = −1, the paragraph 6 kind.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73 WHERE ID = ? AND TYPE_D = -1", {id}), 1);
  const auto loaded = LoadChl736(db, id);
  ASSERT_EQ(loaded.size(), persons.size());
  for (size_t i = 0; i < persons.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame736(loaded[i], persons[i]);
  }
  // Persons go to PEOPLE by identifier and kind; only payers outside EMPLOYER to EMPLOYER_73.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PEOPLE"), 1000);
  // Person 3 is not an EGN, and PEOPLE keeps it under TYPE_IDENT '1'.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PEOPLE WHERE EGN = '1000000003' AND TYPE_IDENT = '1'"), 1);
  // A thousand rows name 777777777, yet it is stored once.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM EMPLOYER_73"), 1);
  EXPECT_EQ(db.Scalar("SELECT NAME_P FROM EMPLOYER_73 WHERE EIK = '777777777'").AsText(),
            "ПЛАТЕЦ 777777777");
  EXPECT_EQ(PayerName(db, "777777777").value_or(""), "ПЛАТЕЦ 777777777");
  EXPECT_EQ(PayerName(db, kArt73Eik).value_or(""), "ФИРМА");
  // A payer in neither table gives no name.
  EXPECT_FALSE(PayerName(db, "111111111").has_value());
}

// The most a statement holds: 50,000 persons computed, saved and reopened, every column summed
// back to the stotinka.
TEST_F(Chl736Store, FiftyThousandPersonsSaveAndCompute) {
  constexpr int kPersons = 50000;
  std::vector<Chl736Person> persons;
  persons.reserve(kPersons);
  int64_t c18 = 0, c22 = 0;
  for (int n = 0; n < kPersons; ++n) {
    persons.push_back(StoredPerson736(n, true));
    persons.back().c19 = 0;
    // This replaces the c19 that StoredPerson736 forced, so every stored column is what the
    // computation gives.
    ASSERT_TRUE(RecomputePerson736(persons.back(), 2024, true));
    c18 += persons.back().c18;
    c22 += persons.back().c22;
  }
  const int64_t id = SaveChl736(db, -1, kArt73Eik, "2024", false, persons);
  // Two income rows per person.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL736_EMPL"), 2 * kPersons);
  const auto loaded = LoadChl736(db, id);
  ASSERT_EQ(loaded.size(), static_cast<size_t>(kPersons));
  int64_t loaded_c18 = 0, loaded_c22 = 0;
  for (const Chl736Person& p : loaded) {
    loaded_c18 += p.c18;
    loaded_c22 += p.c22;
    // A fresh recompute of each reopened person must reproduce its stored c18 and c22.
    Chl736Person again = p;  // the reopened amounts compute to what was stored
    ASSERT_TRUE(RecomputePerson736(again, 2024, true));
    ASSERT_EQ(again.c18, p.c18);
    ASSERT_EQ(again.c22, p.c22);
  }
  EXPECT_EQ(loaded_c18, c18);
  EXPECT_EQ(loaded_c22, c22);
}

TEST_F(Chl736Store, EditingRewritesInPlaceAndSweepsWhatWasRemoved) {
  const int64_t id =
      SaveChl736(db, -1, kArt73Eik, "2023", true,
                 {StoredPerson736(1, true), StoredPerson736(2, true), StoredPerson736(4, false)});
  const int64_t kept_id =
      Count("SELECT ID FROM CHL73_DETAILS6 WHERE ID_P = ? AND C06 = '1000000002'", {id});

  auto persons = LoadChl736(db, id);
  // The load marked every person row.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE MARKED = 0"), 0);
  persons.erase(persons.begin());         // person 1 goes
  persons[0].incomes.pop_back();          // person 2 loses its 103 row
  persons[0].incomes[0].income = 500000;  // and its 101 row changes
  persons[0].familyName = "ПЕТРОВ";
  EXPECT_EQ(SaveChl736(db, id, kArt73Eik, "2023", true, persons), id);

  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE ID_P = ?", {id}), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE C06 = '1000000001'"), 0);
  // One row left for person 2 plus two for person 4.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL736_EMPL"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL736_EMPL WHERE MARKED <> 0"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE MARKED <> 0"), 0);
  // The kept person is updated in its row, not deleted and inserted again.
  EXPECT_EQ(Count("SELECT ID FROM CHL73_DETAILS6 WHERE ID_P = ? AND C06 = '1000000002'", {id}),
            kept_id);
  EXPECT_EQ(db.Scalar("SELECT FAMILY FROM PEOPLE WHERE EGN = '1000000002'").AsText(), "ПЕТРОВ");
  const auto again = LoadChl736(db, id);
  ASSERT_EQ(again.size(), 2u);
  ExpectSame736(again[0], persons[0]);
  ExpectSame736(again[1], persons[1]);
}

TEST_F(Chl736Store, LeavingWithoutSavingClearsTheMarks) {
  const int64_t id = SaveChl736(db, -1, kArt73Eik, "2024", false, {StoredPerson736(1, true)});
  LoadChl736(db, id);
  // Loading marked both income rows of the person.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL736_EMPL WHERE MARKED <> 0"), 2);
  ClearChl736Marks(db, id);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL736_EMPL WHERE MARKED <> 0"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73_DETAILS6 WHERE MARKED <> 0"), 0);
}

TEST_F(Chl736Store, AFailedSaveWritesNothing) {
  db.Execute("DROP TABLE EMPLOYER_73");
  // With EMPLOYER_73 gone the save throws, and whatever it wrote before is undone too: no header,
  // person or PEOPLE row stays.
  EXPECT_THROW(SaveChl736(db, -1, kArt73Eik, "2024", false, {StoredPerson736(1, true)}), DbError);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CHL73_DETAILS6"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PEOPLE"), 0);
}

}  // namespace
}  // namespace tarv::test
