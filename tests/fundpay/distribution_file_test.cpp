// The distribution file: byte-exact against files written by hand from the layout, the sum
// check counted in hundredths, and a failed write that leaves no file and no SEND mark.
#include "fundpay/distribution_file.h"

#include <filesystem>

#include "fundpay_fixture.h"
#include "store/atomic_export.h"
#include "text/format.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;
using test::FundPayTest;

// Clears the export step hook after every test, so a throwing hook set in one test cannot reach
// the next.
class DistributionFileTest : public FundPayTest {
 protected:
  void TearDown() override { SetExportStepHook(nullptr); }

  // "Запис" on the list row of `id`, answering the save dialog with `path`.
  std::optional<std::string> WriteRow(int64_t id, const std::optional<std::string>& path) {
    // A fresh list is filled each time and the row is found by ID, then `path` (nullopt stands for
    // a cancelled dialog) is queued as the save dialog's answer before Write.
    CReportPaymentOK list = List();
    EXPECT_TRUE(list.Fill());
    const std::optional<size_t> row = list.RowOf(id);
    EXPECT_TRUE(row.has_value());
    prompter_.file_names.push_back(path);
    return list.Write(*row);
  }
  // Reads SEND straight from PAYMENTS_OK; the tests expect "1" after a successful write and ""
  // after every failure.
  std::string Send(int64_t id) {
    return db_.Scalar("SELECT SEND FROM PAYMENTS_OK WHERE ID = ?", {id}).AsText();
  }
  // The dated folder under out_ in which the list proposes the file name.
  std::string Today() { return out_ + "/" + ExportFolderDate(std::time(nullptr)); }
};

TEST_F(DistributionFileTest, WritesTheFilesOfTheLayoutByteForByte) {
  struct Case {
    const char* golden;
    std::string total;
    int account;
    std::vector<test::TypedRow> rows;
  };
  // Each case is entered through the screen and its file compared with a golden file; amounts mix
  // comma and point as the decimal separator, and account 1 and 2 pick the kind of account.
  const Case cases[] = {
      {"OK_121212121_3.txt",
       "100",
       1,
       {{test::kMember1, 0, "ЧЛЕН ЕДНО ООД", "60"}, {test::kEgn, 1, "ИВАН ПЕТРОВ", "40,00"}}},
      // 33.10 + 33.10 + 34.10 is 100.30 only in hundredths (as doubles 100.30000000000001).
      {"OK_121212121_4.txt",
       "100,30",
       2,
       {{test::kMember2, 0, "АГРО-2 ЕООД", "33.1"},
        {"1234567890", 2, "JOHN SMITH", "33,10"},
        {test::kEgn2, 1, "МАРИЯ ГЕОРГИЕВА", "34.10"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    const int64_t id = EnterPayment(c.total, c.account, c.rows);
    const std::string proposed = Today() + "/" + c.golden;
    // The dialog is answered with the proposed path itself, so the file lands where the list
    // suggested.
    const std::optional<std::string> written = WriteRow(id, proposed);
    ASSERT_TRUE(written.has_value())
        << (prompter_.messages.empty() ? "" : prompter_.Texts().back());
    // The recorded suggestion must be the dated folder plus the golden file name.
    EXPECT_EQ(prompter_.proposed.back(), proposed);
    EXPECT_EQ(prompter_.dialog_titles.back(), "Save file");
    EXPECT_EQ(test::ReadFileBytes(proposed),
              test::ReadFileBytes(test::TestDataDir() + "/fundpay/" + c.golden));
    EXPECT_EQ(Send(id), "1");
  }
  // No message at all was shown during any of the cases.
  EXPECT_TRUE(prompter_.messages.empty()) << prompter_.Texts().front();
}

// 60.00 + 39.99 is 99.99, one hundredth short of the 100.00 total, so Write refuses with the sums
// message.
TEST_F(DistributionFileTest, RowsThatDoNotAddUpToTheTotalAreRefused) {
  const int64_t id = EnterPayment(
      "100.00", 0, {{test::kMember1, 0, "А", "60.00"}, {test::kMember2, 0, "Б", "39.99"}});
  EXPECT_FALSE(WriteRow(id, Today() + "/x.txt"));
  ASSERT_EQ(prompter_.Texts(), std::vector<std::string>{kSumsDifferMessage});
  EXPECT_EQ(prompter_.messages[0].caption, "Декларация Обр.1");
  EXPECT_EQ(prompter_.messages[0].icon, MessageIcon::kError);
  EXPECT_TRUE(prompter_.dialog_titles.empty());  // refused before the dialog
  // A refusal leaves neither a file nor a SEND mark.
  EXPECT_FALSE(fs::exists(Today() + "/x.txt"));
  EXPECT_EQ(Send(id), "");
}

// One payment goes through three failed writes and then a good one; SEND stays "" until the last.
TEST_F(DistributionFileTest, AFailedWriteLeavesNoFileAndNoSendMark) {
  const int64_t id = EnterPayment("10", 0, {{test::kMember1, 0, "А", "10"}});
  const std::string target = Today() + "/OK_121212121_1.txt";

  // The file cannot be created: its folder is missing.
  EXPECT_FALSE(WriteRow(id, Today() + "/missing/OK.txt"));
  EXPECT_EQ(prompter_.Texts().back(), "Couldn't create the file!");
  EXPECT_EQ(Send(id), "");

  // The commit of the mark fails after the file was written.
  SetExportStepHook([](std::string_view step) {
    if (step == kExportStepMarked) throw DbError("disk I/O error");
  });
  EXPECT_FALSE(WriteRow(id, target));
  EXPECT_EQ(prompter_.Texts().back(), "disk I/O error");
  SetExportStepHook(nullptr);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(Send(id), "");
  // Any entry left in the dated folder fails the test, whatever its name.
  for (const auto& e : fs::directory_iterator(Today())) ADD_FAILURE() << e.path();
  EXPECT_EQ(Count("SELECT count(*) FROM PENDING_EXPORT"), 0);

  // A cancelled dialog writes nothing either; then the write goes through.
  EXPECT_FALSE(WriteRow(id, std::nullopt));
  EXPECT_EQ(Send(id), "");
  // With the hook cleared, the same target is written and SEND becomes "1".
  EXPECT_TRUE(WriteRow(id, target));
  EXPECT_EQ(Send(id), "1");
}

TEST_F(DistributionFileTest, ATextTheLayoutCannotCarryIsRefused) {
  Payment p;
  p.ID = 0;
  p.OK = test::kFund;
  p.SMETKA = "1";
  // Each of the three names, among them one with double quotes and one with a line break, gets a
  // non-empty refusal, and WriteDistributionFile then neither reports a write nor leaves f.txt.
  for (const char* name : {"ФИРМА \"АЛФА\"", "РЕД\r\nНОВ", "FIRMA \xE4\xB8\xAD"}) {
    SCOPED_TRACE(name);
    const std::vector<DistributionRow> rows = {{0, test::kMember1, "0", name, 100}};
    EXPECT_NE(DistributionFileRefusal(p, rows), "");
    const DistributionWrite w = WriteDistributionFile(db_, p, rows, out_ + "/f.txt");
    EXPECT_FALSE(w.written);
    EXPECT_FALSE(fs::exists(out_ + "/f.txt"));
  }
  // A Cyrillic name with a hyphen, digits and "№" is accepted.
  EXPECT_EQ(DistributionFileRefusal(p, {{0, test::kMember1, "0", "ФИРМА-1 № 5", 100}}), "");
}

TEST_F(DistributionFileTest, AMissingOutputFolderIsAnInstallationProblem) {
  const int64_t id = EnterPayment("10", 0, {{test::kMember1, 0, "А", "10"}});
  // The list gets an output folder that does not exist; Write fails with the installation message
  // before any save dialog opens.
  CReportPaymentOK list(db_, prompter_, test::kFund, dir_.File("no/such/folder"));
  ASSERT_TRUE(list.Fill());
  EXPECT_FALSE(list.Write(*list.RowOf(id)));
  EXPECT_EQ(prompter_.Texts(), std::vector<std::string>{"Има проблем с инсталацията(105)"});
  EXPECT_TRUE(prompter_.dialog_titles.empty());
}

}  // namespace
}  // namespace tarv
