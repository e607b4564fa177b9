// The Access reader: tables and columns of an old database, values typed as the data layer
// holds them (NULL apart from zero-length text, Yes/No as -1/0, stored doubles exactly), and a
// clear refusal of files that are not Access databases.
#include "store/legacy_mdb.h"

#include <gtest/gtest.h>

#include <map>

#include "store/database.h"
#include "support/test_support.h"

namespace tarv {
namespace {

// Builds the path of a file in the legacy folder of the test data directory.
std::string Legacy(const std::string& name) { return test::TestDataDir() + "/legacy/" + name; }

// Rows of a table keyed by the text of its first column.
std::map<std::string, std::map<std::string, Variant>> ReadKeyed(LegacyMdb& mdb,
                                                                 const std::string& table) {
  // The column list is read once so each row value can be named by its position. values[i] relies
  // on ForEachRow handing one value per listed column.
  const auto columns = mdb.Columns(table);
  std::map<std::string, std::map<std::string, Variant>> out;
  mdb.ForEachRow(table, [&](const std::vector<Variant>& values) {
    // values.at(0) throws on an empty row. Rows whose first column has the same text share one
    // entry, so a later row overwrites the earlier one field by field.
    auto& row = out[values.at(0).AsText()];
    for (size_t i = 0; i < columns.size(); ++i) row[columns[i].name] = values[i];
  });
  return out;
}

TEST(LegacyMdbTest, ListsTheUserTablesAndTheirColumnKinds) {
  LegacyMdb mdb;
  mdb.Open(Legacy("VIDUZA_v1612.MDB"));
  const std::vector<std::string> expected = {
      "INFO", "UpdateBase", "EMPLOYER", "PEOPLE", "PNOID", "TARV1", "TARV3", "TARV6",
      "PAYMENTS_OK", "DISTRIBUTION", "CHL73", "CHL73_DETAILS1", "CHL73_DETAILS6", "CHL736_EMPL",
      "EMPLOYER_73"};
  // Tables come back in exactly this order, which is not alphabetical, and none of the database's
  // own system tables appear.
  EXPECT_EQ(mdb.Tables(), expected);
  EXPECT_TRUE(mdb.HasTable("CHL736_EMPL"));
  EXPECT_FALSE(mdb.HasTable("CHL47"));
  std::map<std::string, LegacyColumnKind> kinds;
  // The kinds map is reused for TARV1 below, so TARV1's names are added to PEOPLE's.
  for (const auto& c : mdb.Columns("PEOPLE")) kinds[c.name] = c.kind;
  EXPECT_EQ(kinds.at("EGN"), LegacyColumnKind::kText);
  EXPECT_EQ(kinds.at("FLAG"), LegacyColumnKind::kYesNo);
  for (const auto& c : mdb.Columns("TARV1")) kinds[c.name] = c.kind;
  EXPECT_EQ(kinds.at("ID"), LegacyColumnKind::kInteger);
  EXPECT_EQ(kinds.at("C17"), LegacyColumnKind::kNumber);
  // Asking for the columns of a table the file lacks throws instead of returning an empty list.
  EXPECT_THROW(mdb.Columns("CHL47"), DbError);
}

TEST(LegacyMdbTest, ValuesArriveTypedWithNullApartFromEmptyText) {
  LegacyMdb mdb;
  mdb.Open(Legacy("VIDUZA_v1612.MDB"));
  const auto people = ReadKeyed(mdb, "PEOPLE");
  ASSERT_EQ(people.size(), 6u);
  EXPECT_EQ(people.at("7503124840").at("FAMILY"), Variant("ГЕОРГИЕВ"));
  EXPECT_EQ(people.at("7503124840").at("ADDRES"), Variant("ЖК. ЛЮЛИН БЛ. 312 ВХ. Б"));
  // NULL and zero-length text stay distinct Variants. NAME_P is NULL for one person and empty for
  // another, and TYPE_IDENT shows the same split.
  EXPECT_EQ(people.at("8211050290").at("NAME_P"), Variant());    // NULL
  EXPECT_EQ(people.at("0043150261").at("NAME_P"), Variant(""));  // zero-length
  EXPECT_EQ(people.at("8211050290").at("TYPE_IDENT"), Variant());
  EXPECT_EQ(people.at("176530212").at("TYPE_IDENT"), Variant(""));
  // Yes/No columns arrive as Variant::YesNo values, so they compare equal to what the data layer
  // writes itself.
  EXPECT_EQ(people.at("8211050290").at("INVALID"), Variant::YesNo(true));
  EXPECT_EQ(people.at("8211050290").at("FLAG"), Variant::YesNo(false));
  EXPECT_EQ(people.at("1004671010").at("FLAG"), Variant::YesNo(true));

  const auto dist = ReadKeyed(mdb, "DISTRIBUTION");
  std::map<std::string, double> sums;
  // DISTRIBUTION is keyed by its first column, so sums re-keys each row by its EIK text.
  for (const auto& [key, row] : dist) sums[row.at("EIK").AsText()] = row.at("SUMA").AsDouble();
  EXPECT_EQ(sums.at("115012388"), 1000.0);
  EXPECT_EQ(sums.at("7503124840"), 500.0);

  // Small integers and AutoNumber keys as integers; doubles exactly as stored.
  const auto d1 = ReadKeyed(mdb, "CHL73_DETAILS1");
  // The AutoNumber ID and the small integer POR arrive as integer Variants rather than doubles. A
  // blank C12 arrives as NULL.
  EXPECT_TRUE(d1.at("1").at("ID").IsInteger());
  EXPECT_TRUE(d1.at("1").at("POR").IsInteger());
  EXPECT_EQ(d1.at("3").at("C14"), Variant(int64_t{12}));
  EXPECT_EQ(d1.at("3").at("C12"), Variant());
  // The doubles closest to two-decimal amounts, not a rounded print of them.
  const auto t1 = ReadKeyed(mdb, "TARV1");
  // Exact equality with these literals holds only if the reader hands back the stored double
  // unchanged, with no rounding through text.
  EXPECT_EQ(t1.at("1041").at("C2201"), Variant(9.8));
  EXPECT_EQ(t1.at("1041").at("C34"), Variant(940.68));
  EXPECT_EQ(t1.at("1041").at("SEND"), Variant("1"));
  EXPECT_EQ(t1.at("1041").at("DATE_MODIFIED"), Variant());
}

TEST(LegacyMdbTest, ThePasswordProtectedFileReadsLikeTheOpenOne) {
  LegacyMdb open_file;
  LegacyMdb protected_file;
  open_file.Open(Legacy("VIDUZA_v1612.MDB"));
  protected_file.Open(Legacy("VIDUZA_v1612_pwd.MDB"));
  // Both copies must list the same tables. Every row of every table must then compare equal, and
  // no table may be empty, so two empty reads cannot pass as a match.
  ASSERT_EQ(open_file.Tables(), protected_file.Tables());
  for (const auto& table : open_file.Tables()) {
    std::vector<std::vector<Variant>> a, b;
    open_file.ForEachRow(table, [&](const std::vector<Variant>& v) { a.push_back(v); });
    protected_file.ForEachRow(table, [&](const std::vector<Variant>& v) { b.push_back(v); });
    EXPECT_EQ(a, b) << table;
    EXPECT_FALSE(a.empty()) << table;
  }
}

TEST(LegacyMdbTest, FilesThatAreNotAccessDatabasesAreRefusedClearly) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("text.mdb"), "Това не е база данни\r\n");
  const std::string whole = test::ReadFileBytes(Legacy("OSIGR.MDB"));
  // The first 4096 bytes of a real database make a file with a header but without the pages the
  // header points to.
  test::WriteFileBytes(dir.File("cut.mdb"), whole.substr(0, 4096));
  for (const std::string& path :
       {dir.File("missing.mdb"), dir.File("text.mdb"), dir.File("cut.mdb")}) {
    LegacyMdb mdb;
    try {
      // Each path must fail somewhere between Open and the last read, and the error text must
      // contain the path.
      mdb.Open(path);
      // A file cut after its header may open; reading it must then fail cleanly.
      for (const auto& t : mdb.Tables()) mdb.ForEachRow(t, [](const std::vector<Variant>&) {});
      ADD_FAILURE() << path << " was read";
    } catch (const DbError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // IsAccessFile accepts another shipped database and rejects the text file.
  EXPECT_TRUE(IsAccessFile(Legacy("TARV3.MDB")));
  EXPECT_FALSE(IsAccessFile(dir.File("text.mdb")));
}

}  // namespace
}  // namespace tarv
