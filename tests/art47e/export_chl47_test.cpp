/*
 * Checks the Art. 47 XML export from stored rows. WriteChl47Xml must reproduce the golden file
 * byte for byte, and BuildDec47e leaves out empty parts and null amounts. Refused data must leave
 * any earlier file untouched, with no extra files. ExportChl47Xml runs the save dialog inside a
 * dated folder under the output folder. The fixture's employer row supplies the header, and
 * StoreGolden puts in the statement with ID 7.
 */
#include "art47e/export_chl47.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "art47e_fixture.h"
#include "store/atomic_export.h"
#include "text/format.h"

namespace tarv::test {
namespace {

class ExportChl47 : public ::testing::Test, public Art47Fixture {
 protected:
  int64_t StoreGolden() { return StoreGoldenChl47(db); }
  std::string Golden() const { return GoldenChl47File(); }
};

// A successful write reports written with an empty message.
TEST_F(ExportChl47, WritesTheGoldenFileByteForByte) {
  const int64_t id = StoreGolden();
  const std::string path = dir.File("SPR47.xml");
  const Chl47Write w = WriteChl47Xml(db, id, "2025", kArt47Eik, path);
  EXPECT_TRUE(w.written);
  EXPECT_EQ(w.message, "");
  EXPECT_EQ(ReadFileBytes(path), Golden());
}

// With the part II rows deleted no part2 element is written, and part3 follows part1 directly. A
// null YEARPROFIT drops the yearprofit element, so the row ends after profit.
TEST_F(ExportChl47, OnlyPartsWithRowsAndAmountsNotNullAreWritten) {
  const int64_t id = StoreGolden();
  db.Execute("DELETE FROM CHL47_DETAILS WHERE PART = 2");
  db.Execute("UPDATE CHL47_DETAILS SET YEARPROFIT = NULL");
  const Dec47eDocument doc = BuildDec47e(db, id, "2025", kArt47Eik);
  ASSERT_TRUE(doc.bytes);
  EXPECT_EQ(doc.bytes->find("<part2>"), std::string::npos);
  EXPECT_NE(doc.bytes->find("</part1>\r\n<part3>\r\n<rowsenum>"), std::string::npos);
  EXPECT_NE(doc.bytes->find("<profit>3.00</profit>\r\n</rowsenum>"), std::string::npos);
}

// Each case starts again from empty tables with a minimal employer row, stores the golden
// statement and applies one change. The message is compared as a prefix, and an empty one means
// the export stops without any message. Refused cases are a missing correction code, ident type or
// ident, a person absent from PEOPLE, and a family name with a character outside windows-1251.
TEST_F(ExportChl47, RefusalsLeaveAnEarlierFileUntouched) {
  struct Case {
    const char* change;
    std::string message;  // "" = silent stop
  } cases[] = {
      {"UPDATE CHL47_DETAILS SET CORR = NULL WHERE PART = 3", "Липсва код корекция"},
      {"UPDATE CHL47_DETAILS SET ID_TYPE = NULL WHERE POR = 2", "Липсва тип на идентификатора"},
      {"UPDATE CHL47_DETAILS SET IDENT = '   ' WHERE POR = 2", "Липсва идентификатора на лицето"},
      {"UPDATE CHL47_DETAILS SET IDENT = NULL WHERE PART = 3", "Липсва идентификатора на лицето"},
      {"DELETE FROM PEOPLE WHERE EGN = '1234567890' AND TYPE_IDENT = '1'",
       "Грешка при намиране на данни за лицето"},
      {"UPDATE PEOPLE SET FAMILY = 'ПЕТРОВ😀' WHERE EGN = '8001010008'",
       std::string(kChl47ElementProblem) + "\r\n"},
      {"DELETE FROM EMPLOYER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    db.Execute("DELETE FROM CHL47");
    db.Execute("DELETE FROM CHL47_DETAILS");
    db.Execute("DELETE FROM PEOPLE");
    db.Execute("DELETE FROM EMPLOYER");
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, LAST) VALUES (?, 'Казино', -1)", {kArt47Eik});
    const int64_t id = StoreGolden();
    db.Execute(c.change);
    const std::string path = dir.File("SPR47_earlier.xml");
    WriteFileBytes(path, "earlier");
    const Chl47Write w = WriteChl47Xml(db, id, "2025", kArt47Eik, path);
    EXPECT_FALSE(w.written);
    EXPECT_EQ(w.message.substr(0, c.message.size()), c.message);
    if (c.message.empty()) {
      EXPECT_EQ(w.message, "");
    }
    EXPECT_EQ(ReadFileBytes(path), "earlier");
    // Apart from the database files, whose names start with VIDUZA, only the earlier file may
    // remain. So no temporary output is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("VIDUZA", 0) != 0) {
        EXPECT_EQ(name, "SPR47_earlier.xml");  // no leftovers
      }
    }
  }
}

// A cancelled dialog (nullopt) returns false without a message. Yet the dated folder under `out`
// exists afterwards, so it is created before the dialog opens.
TEST_F(ExportChl47, SaveDialogProposesTheNameInTodaysFolderAndCancelIsSilent) {
  const int64_t id = StoreGolden();
  const std::string out = dir.File("out");
  std::filesystem::create_directory(out);
  prompter.file_names = {std::nullopt};
  EXPECT_FALSE(ExportChl47Xml(db, prompter, out, kArt47Eik, id, "2025"));
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(prompter.dialog_titles, std::vector<std::string>{"Save file"});
  const std::string today = out + "/" + ExportFolderDate(std::time(nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(today));

  // Choosing the proposed name, SPR47_ plus the EIK, writes the golden bytes.
  const std::string path = today + "/" + Chl47FileName(kArt47Eik);
  prompter.file_names = {path};
  EXPECT_TRUE(ExportChl47Xml(db, prompter, out, kArt47Eik, id, "2025"));
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(ReadFileBytes(path), Golden());
  EXPECT_EQ(Chl47FileName(kArt47Eik), "SPR47_131313131.xml");

  // An output folder that does not exist gives the installation message. A chosen path inside a
  // missing folder gives the create failure instead.
  EXPECT_FALSE(ExportChl47Xml(db, prompter, dir.File("missing/deeper"), kArt47Eik, id, "2025"));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Има проблем с инсталацията(105)");
  EXPECT_EQ(prompter.messages[0].caption, "Член 47");

  prompter.file_names = {dir.File("no/such/folder/x.xml")};
  EXPECT_FALSE(ExportChl47Xml(db, prompter, out, kArt47Eik, id, "2025"));
  EXPECT_EQ(prompter.messages.back().text, "Couldn't create the file!");
}

}  // namespace
}  // namespace tarv::test
