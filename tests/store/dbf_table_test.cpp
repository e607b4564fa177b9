// The dBASE reader: texts converted from the file's code page, blanks as NULL, numbers in the C
// locale, deleted rows marked, and damaged files refused without a crash.
#include "store/dbf_table.h"

#include <gtest/gtest.h>

#include "store/database.h"
#include "support/dbf_fixture.h"
#include "support/test_support.h"
#include "text/cp866.h"

namespace tarv {
namespace {

TEST(DbfTableTest, ReadsTextsOfEitherCodePageAndNumbers) {
  test::TempDir dir;
  const std::vector<test::DbfColumn> columns = {
      {"NAME", 'C', 30}, {"SUM", 'N', 10, 2}, {"FLAG", 'L', 1}};
  const std::vector<test::DbfRow> rows = {{"ЖЕЛЕВ-ЦВЕТКОВ ёЁ №", "123.45", "T"},
                                          {"  отстъп  ", std::nullopt, std::nullopt}};
  for (bool windows : {false, true}) {
    SCOPED_TRACE(windows);
    const std::string path = dir.File(windows ? "win.dbf" : "dos.dbf");
    test::WriteDbf(path, columns, rows, windows);
    DbfTable t;
    t.Open(path);
    EXPECT_EQ(t.CodePage(), windows ? DbfCodePage::kCp1251 : DbfCodePage::kCp866);
    EXPECT_EQ(t.Columns(), (std::vector<std::string>{"NAME", "SUM", "FLAG"}));
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.Text(0, "name"), "ЖЕЛЕВ-ЦВЕТКОВ ёЁ №");
    EXPECT_EQ(t.Text(1, "NAME"), "отстъп");
    EXPECT_EQ(t.Number(0, "SUM"), 123.45);
    EXPECT_EQ(t.Number(1, "SUM"), std::nullopt);
    EXPECT_EQ(t.Text(0, "FLAG"), "T");
    EXPECT_EQ(t.Text(0, "MISSING"), std::nullopt);
    EXPECT_FALSE(t.IsDeleted(0));
  }
}

TEST(DbfTableTest, Cp866CoversEveryByteBothWays) {
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  bool mapped = true;
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(all), &mapped), all);
  EXPECT_TRUE(mapped);
  EXPECT_EQ(Cp866ToUtf8("\x80\x9f\xa0\xaf\xe0\xef\xf0\xf1\xfc"), "АЯапряЁё№");
  EXPECT_EQ(Utf8ToCp866("Ђ", &mapped), "?");
  EXPECT_FALSE(mapped);
}

TEST(DbfTableTest, MissingAndDamagedFilesAreRefused) {
  test::TempDir dir;
  test::WriteDbf(dir.File("t.dbf"), {{"EGN", 'C', 10}}, {{"8001011236"}, {"7503124840"}});
  const std::string whole = test::ReadFileBytes(dir.File("t.dbf"));
  test::WriteFileBytes(dir.File("header.dbf"), whole.substr(0, 20));
  test::WriteFileBytes(dir.File("cut.dbf"), whole.substr(0, whole.size() - 15));
  DbfTable t;
  EXPECT_THROW(t.Open(dir.File("none.dbf")), DbError);
  EXPECT_THROW(t.Open(dir.File("header.dbf")), DbError);
  // A file cut inside its rows opens; the rows it lost cannot be read.
  try {
    t.Open(dir.File("cut.dbf"));
    for (int i = 0; i < t.RowCount(); ++i) (void)t.Text(i, "EGN");
    ADD_FAILURE() << "a cut row was read";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("cut.dbf"), std::string::npos);
  }
  // The name's case does not matter.
  t.Open(dir.File("T.DBF"));
  EXPECT_EQ(t.Text(1, "EGN"), "7503124840");
}

}  // namespace
}  // namespace tarv
