// The form 6 submission file and its monthly report: byte for byte against files written by
// hand from the field table, the marking of SEND, the order of the report's rows, and the
// refusals that leave no file, no report and no mark behind.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

#include "form6/export_d6.h"
#include "form6/export_fixture.h"
#include "store/atomic_export.h"

namespace tarv {
namespace {
namespace fs = std::filesystem;

// Same setup as the screen tests, so the expected files match. TearDown clears the step hook so
// that a throwing hook cannot leak into later tests.
class ExportD6WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::CreateSchemaDatabase(db_, dir_.File("VIDUZA.MDB"));
    data_ = test::AddD6ExportData(db_);
    out_ = dir_.File("out");
    fs::create_directories(out_);
  }
  void TearDown() override { SetExportStepHook(nullptr); }

  // Lists out_ one level deep, sorted, so a stray temporary or report file would show up.
  std::vector<std::string> OutputNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir_;
  Database db_;
  test::D6ExportData data_;
  std::string out_;
};

TEST_F(ExportD6WriterTest, WritesTheFileAndTheReportByteForByte) {
  // ids points at one of the fixture's vectors. An empty fund selects the employer mode.
  const struct {
    std::vector<int64_t> test::D6ExportData::*ids;
    const char* submitter;
    const char* fund;
  } cases[] = {
      {&test::D6ExportData::employer, test::kD6Employer, ""},
      {&test::D6ExportData::fund, test::kD6Fund, test::kD6Fund},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.submitter);
    const std::vector<int64_t>& ids = data_.*(c.ids);
    // The name follows the pattern "QPX62007_<submitter>.txt", as the final listing shows.
    const std::string name = D6FileName(c.submitter);
    const D6FileResult r = WriteD6File(db_, ids, out_ + "/" + name, D6ExportMode{c.fund});
    ASSERT_TRUE(r.written) << r.refusal;
    EXPECT_EQ(r.declarations, static_cast<int>(ids.size()));
    EXPECT_EQ(r.written_ids, ids);
    EXPECT_EQ(test::ReadFileBytes(out_ + "/" + name), test::ExpectedD6File(name));
    // Reports are named by submitter, and the day's first report is 00.
    const std::string report = WriteD6Report(out_, c.submitter, r.summary);
    const std::string report_name = std::string("REP_") + c.submitter + "_D6_00.csv";
    EXPECT_EQ(report, out_ + "/" + report_name);
    EXPECT_EQ(test::ReadFileBytes(report), test::ExpectedD6File(report_name));
  }
  EXPECT_EQ(OutputNames(),
            (std::vector<std::string>{"QPX62007_121212121.txt", "QPX62007_555555555.txt",
                                      "REP_121212121_D6_00.csv", "REP_555555555_D6_00.csv"}));
  // The same export again: the file is replaced, the second report of the day is 01.
  const D6FileResult again = WriteD6File(db_, data_.employer, out_ + "/QPX62007_121212121.txt", {});
  ASSERT_TRUE(again.written);
  EXPECT_EQ(test::ReadFileBytes(out_ + "/QPX62007_121212121.txt"),
            test::ExpectedD6File("QPX62007_121212121.txt"));
  EXPECT_EQ(WriteD6Report(out_, test::kD6Employer, again.summary),
            out_ + "/REP_121212121_D6_01.csv");
}

TEST_F(ExportD6WriterTest, FollowsTheListOrderMarksTheWrittenRowsAndSkipsDeletedOnes) {
  // The deleted row and ID 99999 both have no row, and both are skipped without refusing the file.
  ASSERT_TRUE(DeleteD6Record(db_, data_.employer[1]));
  const std::vector<int64_t> ids = {data_.employer[2], 99999, data_.employer[1], data_.employer[0]};
  const auto before = test::D6SendColumn(db_);
  const D6FileResult r = WriteD6File(db_, ids, out_ + "/f.txt", {});
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.written_ids, (std::vector<int64_t>{data_.employer[2], data_.employer[0]}));
  // The expected file's lines 3 and 1, in that order.
  const std::string all = test::ExpectedD6File("QPX62007_121212121.txt");
  const size_t end1 = all.find("\r\n") + 2, end2 = all.find("\r\n", end1) + 2;
  EXPECT_EQ(test::ReadFileBytes(out_ + "/f.txt"),
            all.substr(end2, all.size() - 1 - end2) + all.substr(0, end1) + "\x1A");
  auto after = test::D6SendColumn(db_);
  // Written rows get SEND "1".
  EXPECT_EQ(after[data_.employer[0]], "1");
  EXPECT_EQ(after[data_.employer[2]], "1");
  EXPECT_EQ(after[data_.fund[0]], "NULL");
  // Resetting the two written rows must reproduce the snapshot, so no other row was touched.
  after[data_.employer[0]] = after[data_.employer[2]] = "NULL";
  EXPECT_EQ(after, before);
}

TEST_F(ExportD6WriterTest, ARefusalLeavesNoFileNoReportAndNoMark) {
  const std::string earlier = "an earlier file of that name";
  const std::string target = out_ + "/QPX62007_121212121.txt";
  const std::string tail = "\r\nЕИК: 121212121";
  // Each case plants one fault on the employer. The "new line" case uses "\r\n" inside the name.
  const struct {
    const char* column;
    Variant value;
    std::string message;
  } cases[] = {
      {"NAME", "Балкан, ООД",
       "Файла не е създаден правилно!\r\nИма запетайки в името на осигурителя!\r\nМоля "
       "променето го в Избор на Осигурител->Редакция." +
           tail},
      {"EMAIL", "a,b@x.bg",
       "Файла не е създаден правилно!\r\nИма запетайки в email на осигурителя!\r\nМоля "
       "променето го в Избор на Осигурител->Редакция!" +
           tail},
      {"PHONE", "02 1,2",
       "Файла не е създаден правилно!\r\nИма запетайки в телефона на осигурителя!\r\nМоля "
       "променето го в Избор на Осигурител->Редакция!" +
           tail},
      {"MOBIL", "0888,1",
       "Файла не е създаден правилно!\r\nИма запетайки в мобилния телефон на "
       "осигурителя!\r\nМоля променето го в Избор на Осигурител->Редакция!" +
           tail},
      {"NAME", "Балкан\r\nООД",
       "Файла не е създаден правилно!\r\nИма нов ред в името на осигурителя!\r\nМоля "
       "променето го в Избор на Осигурител->Редакция." +
           tail},
      {"EIK", "999999999",  // the declaration's employer is no longer in the register
       "Файла не е създаден правилно!\r\nНяма осигурител с ЕИК 121212121 в Избор на "
       "Осигурител!\r\nМоля въведете го в Избор на Осигурител->Нов!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh database per case keeps one case's edit from reaching the next, while out_ is shared
    // and must stay clean.
    test::TempDir dir;
    Database db;
    test::CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
    const test::D6ExportData data = test::AddD6ExportData(db);
    // A sound declaration of another employer goes first; the fault is met after it.
    db.Execute(std::string("UPDATE EMPLOYER SET ") + c.column + " = ? WHERE EIK = ?",
               {c.value, test::kD6Employer});
    // A non-NULL SEND on one row checks that a refusal does not overwrite existing marks either.
    db.Execute("UPDATE TARV6 SET SEND = '0' WHERE ID = ?", {data.employer[1]});
    test::WriteFileBytes(target, earlier);
    const auto before = test::D6SendColumn(db);
    // Member 1's sound declaration comes first, so the refusal must undo work already done for it.
    std::vector<int64_t> ids = {data.fund[0]};
    ids.insert(ids.end(), data.employer.begin(), data.employer.end());
    const D6FileResult r = WriteD6File(db, ids, target, {});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.refusal, c.message);
    EXPECT_TRUE(r.summary.empty());
    EXPECT_EQ(test::ReadFileBytes(target), earlier);
    EXPECT_EQ(OutputNames(), std::vector<std::string>{"QPX62007_121212121.txt"});
    EXPECT_EQ(test::D6SendColumn(db), before);
    // No pending-export record may outlive a refusal.
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM PENDING_EXPORT").AsInt(), 0);
  }
}

TEST_F(ExportD6WriterTest, AFailingCommitMarksNothingAndLeavesNoFile) {
  // Throwing once rows are marked makes the export fail late, and the test expects the file gone
  // and SEND rolled back.
  SetExportStepHook([](std::string_view step) {
    if (step == kExportStepMarked) throw DbError("disk I/O error");
  });
  EXPECT_THROW(WriteD6File(db_, data_.employer, out_ + "/f.txt", {}), DbError);
  SetExportStepHook(nullptr);
  EXPECT_TRUE(OutputNames().empty());
  for (const auto& [id, send] : test::D6SendColumn(db_)) EXPECT_EQ(send, "NULL") << id;
}

// payment serves only as a tag that tracks where each row ends up.
D6SummaryRow Summary(const std::string& eik, int year, int month, int payment) {
  D6SummaryRow r;
  r.eik = eik;
  r.year = year;
  r.month = month;
  r.payment = payment;
  return r;
}

TEST(D6SummaryOrderTest, ReversesThenExchangesRowsNotAboveAnEarlierOne) {
  using Rows = std::vector<D6SummaryRow>;
  const struct {
    const char* what;
    Rows written;
    std::vector<int> payments;  // the payment kinds in the expected order
  } cases[] = {
      {"equal keys come back in writing order",
       {Summary("1", 2024, 5, 1), Summary("1", 2024, 5, 2), Summary("1", 2024, 5, 3)},
       {1, 2, 3}},
      {"periods of one employer in calendar order",
       {Summary("7", 2025, 13, 1), Summary("7", 2024, 3, 2), Summary("7", 2024, 12, 3),
        Summary("7", 2024, 5, 4)},
       {2, 4, 3, 1}},
      {"a row that is above in one key and below in another stays put",
       {Summary("2", 2024, 1, 1), Summary("1", 2024, 6, 2)},
       {2, 1}},
      {"identifiers above 2147483647 count as 2147483647",
       {Summary("3000000000", 2024, 1, 1), Summary("2147483647", 2024, 1, 2)},
       {1, 2}},
      {"identifiers compare as numbers, not as texts",
       {Summary("9", 2024, 1, 1), Summary("10", 2024, 1, 2)},
       {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rows rows = c.written;
    OrderD6SummaryRows(rows);
    std::vector<int> payments;
    for (const D6SummaryRow& r : rows) payments.push_back(r.payment);
    EXPECT_EQ(payments, c.payments);
  }
}

// The rule word for word: reverse, then for every row and every row after it exchange when the
// later one is not above in identifier (saturated), year and month.
std::vector<D6SummaryRow> ExchangePass(std::vector<D6SummaryRow> rows) {
  std::reverse(rows.begin(), rows.end());
  // The identifier is parsed with std::stoll and capped at 2147483647, so "3000000000" ties with
  // "2147483647".
  const auto id = [](const D6SummaryRow& r) { return std::min(std::stoll(r.eik), 2147483647LL); };
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = i + 1; j < rows.size(); ++j) {
      // This test is not a strict ordering, so the result is defined by this exact pass, not by
      // any sort.
      if (id(rows[j]) <= id(rows[i]) && rows[j].year <= rows[i].year &&
          rows[j].month <= rows[i].month) {
        // Swaps happen in place, so rows[i] can change again for later j.
        std::swap(rows[i], rows[j]);
      }
    }
  }
  return rows;
}

TEST(D6SummaryOrderTest, AgreesWithTheExchangePassOnManyRows) {
  // Few distinct keys, so that equal keys abound: one employer and one year (where the order
  // is a sort), and employers, years and months mixed.
  std::mt19937 random(6);
  for (int round = 0; round < 200; ++round) {
    const bool mixed = round % 2 == 1;
    std::vector<D6SummaryRow> rows;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) {
      const std::string eik = mixed ? std::to_string(1 + random() % 3) : "7";
      // Mixed rounds use identifiers 1–3, with 3000000000 about one time in five, years 2024–2025
      // and months 1–4. Other rounds use one identifier in 2025 with months 1–13. Each row's tag k
      // is unique.
      rows.push_back(Summary(mixed && random() % 5 == 0 ? "3000000000" : eik,
                             mixed ? 2024 + static_cast<int>(random() % 2) : 2025,
                             1 + static_cast<int>(random() % (mixed ? 4 : 13)), k));
    }
    const std::vector<D6SummaryRow> expected = ExchangePass(rows);
    OrderD6SummaryRows(rows);
    std::vector<int> got, want;
    for (const D6SummaryRow& r : rows) got.push_back(r.payment);
    for (const D6SummaryRow& r : expected) want.push_back(r.payment);
    ASSERT_EQ(got, want) << "round " << round;
  }
}

}  // namespace
}  // namespace tarv
