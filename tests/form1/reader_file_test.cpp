// Reading a whole file: line ends, the end-of-file byte, lines cut short, lines of another
// layout or year, batches and the statistics of each month; and files written by the export
// read back.
#include <gtest/gtest.h>

#include "form1/export_d1.h"
#include "form1/file_check_fixture.h"

namespace tarv::test {
namespace {

using Codes = std::vector<int>;
using FileCodes = std::vector<Codes>;

// Fixture over the file-check fixture, adding a way to see a whole file's verdicts at once.
class ReaderFile : public FileCheckTest {
 protected:
  // Reads the bytes through the fixture's Read and collects each record's code list in file order.
  // An empty list means the record passed, so the size of the result also counts the records read.
  FileCodes CodesOfBytes(const std::string& bytes) {
    FileCodes codes;
    for (const CheckedRecord& r : Read(bytes).Records()) codes.push_back(r.codes.List());
    return codes;
  }
};

TEST_F(ReaderFile, LineEndsAndTheEndOfFileByte) {
  // a is a valid 2021 line. b differs only in a C21 of "x" and draws code 43, so each expectation
  // shows both that two records were read and that they kept their order.
  const std::string a = Line(Valid2021());
  const std::string b = Line(With(Valid2021(), {{"C21", "x"}}));
  // CR LF, LF alone, and no end-of-file byte.
  EXPECT_EQ(CodesOfBytes(a + "\r\n" + b + "\r\n\x1A"), (FileCodes{{}, {43}}));
  EXPECT_EQ(CodesOfBytes(a + "\n" + b + "\n"), (FileCodes{{}, {43}}));
  EXPECT_EQ(CodesOfBytes(a + "\r\n" + b + "\r\n"), (FileCodes{{}, {43}}));
  // A last line without its line end is still a record of the file.
  EXPECT_EQ(CodesOfBytes(a + "\r\n" + b), (FileCodes{{}, {43}}));
  EXPECT_EQ(CodesOfBytes(a + "\r\n" + b + "\x1A"), (FileCodes{{}, {43}}));
  // LineCount also counts a last line that has no line end.
  EXPECT_EQ(Read(a + "\r\n" + b).LineCount(), 2);
  // An empty file and a file of the end-of-file byte alone have no line.
  EXPECT_EQ(Read("").Records().size(), 0u);
  EXPECT_EQ(Read("\x1A").Records().size(), 0u);
  // A file with no line at all is not a format fault.
  EXPECT_FALSE(reader_->InvalidFormat());
}

TEST_F(ReaderFile, ALineCutShortMakesTheFileInvalid) {
  const std::string a = Line(Valid2021());
  // Cut after 30 fields: the wrong number of commas for 2021.
  const std::string cut = a.substr(0, a.find(",0.00,0.00,2000.00"));
  EXPECT_EQ(CodesOfBytes(File({a, cut})), (FileCodes{{}, {158}}));
  EXPECT_TRUE(reader_->InvalidFormat());
  // Cut after a few fields, without a line end: fewer than ten commas end the reading.
  EXPECT_EQ(CodesOfBytes(a + "\r\n" + a.substr(0, 20)), (FileCodes{{}, {158}}));
  // Either kind of cut marks the whole file as being of invalid format.
  EXPECT_TRUE(reader_->InvalidFormat());
}

TEST_F(ReaderFile, StructuralErrorsEndTheReadingOrRejectTheLine) {
  const std::string a = Line(Valid2021());
  // Fewer than ten commas: listed as rejected, nothing after it is read.
  EXPECT_EQ(CodesOfBytes(File({a, "1,2,3", a})), (FileCodes{{}, {158}}));
  // A line of 2015 with one comma too many: that line only.
  const std::string extra = Line(Valid2016()) + ",";
  const std::string v2016 = Line(Valid2016());
  EXPECT_EQ(CodesOfBytes(File({v2016, extra, v2016})), (FileCodes{{}, {158}, {}}));
  EXPECT_TRUE(reader_->InvalidFormat());
  // A record of another layout in the middle of a 2016 file ends the reading there (and, of
  // another year, it has 155 as well).
  EXPECT_EQ(CodesOfBytes(File({v2016, Line(Valid2018()), v2016})), (FileCodes{{}, {155, 158}}));
  // Both the rejected line and the layout change mark the file invalid. Only the layout change
  // stops the reading, which is why that expectation lists two records for three lines.
  EXPECT_TRUE(reader_->InvalidFormat());
  // A year that fails leaves the line without a layout.
  EXPECT_EQ(CodesOfBytes(File({a, Line(With(Valid2021(), {{"YEAR", "2030"}}), 2021), a})),
            (FileCodes{{}, {72, 158}, {}}));
}

TEST_F(ReaderFile, AnotherYearIsComparedWithTheNearestRecordOfTheLayout) {
  // 2022 is read in the same layout as 2021.
  const LineFields y2022 = With(Valid2021(), {{"YEAR", "2022"}});
  const std::string wrong_commas = Line(Valid2021()) + ",";
  // The line with the wrong comma count gets no layout. The first 2022 line is therefore compared
  // with the 2021 line and gets 155. The second 2022 line's nearest record of the layout is the
  // first 2022 line, so it gets nothing.
  EXPECT_EQ(CodesOfBytes(File({Line(Valid2021()), wrong_commas, Line(y2022), Line(y2022)})),
            (FileCodes{{}, {158}, {155}, {}}));
}

TEST_F(ReaderFile, YearsAfter2025AreReadInThe2021Layout) {
  const LineFields y2026 = With(Valid2021(), {{"YEAR", "2026"}});
  // As the two reads show, Read's second argument bounds the accepted years. With 2026, a record
  // of YEAR 2026 is read whole in the 2021 layout. With 2025, further down, the year fails with
  // 72, and the line, left without a layout, also gets 158.
  const D1FileReader& reader = Read(File({Line(y2026)}), 2026);
  ASSERT_EQ(reader.Records().size(), 1u);
  EXPECT_EQ(reader.Records()[0].reading, RecordReading::kWhole);
  EXPECT_FALSE(reader.InvalidFormat());
  D1FileFields fields;
  reader.Decode(0, fields);
  // The valid line's C21 decodes as the number 2000.
  EXPECT_EQ(fields.Number(D1FileField::kC21), 2000);
  EXPECT_TRUE(reader.Records()[0].codes.List().empty());  // the calendar of 2026 is shipped
  // Not yet a year in 2025.
  EXPECT_EQ(Read(File({Line(y2026)}), 2025).Records()[0].codes.List(), (Codes{72, 158}));
}

TEST_F(ReaderFile, BatchesAreOnePercentOfTheLines) {
  std::vector<std::string> lines(250, Line(Valid2021()));
  // The reader is built by hand here, so cache_ is filled before the reader is made from it.
  cache_ = std::make_unique<ReferenceCache>(db());
  D1FileReader reader(*cache_, 2026);
  reader.Load(File(lines));
  // The batch is one percent of the line count by integer division, so 250 lines give 2 lines per
  // batch.
  EXPECT_EQ(reader.BatchSize(), 2);
  int batches = 0;
  int last_percent = -1;
  // 125 batches of 2 cover the 250 lines. The call that reads the last batch returns false, so the
  // loop counts one batch fewer, hence batches + 1.
  while (reader.ProcessBatch()) {
    ++batches;
    // Percent never goes down from one batch to the next, and it ends at 100.
    EXPECT_GE(reader.Percent(), last_percent);
    last_percent = reader.Percent();
  }
  EXPECT_EQ(batches + 1, 125);
  EXPECT_EQ(reader.Percent(), 100);
  EXPECT_EQ(reader.Records().size(), 250u);
  // Fewer than 100 lines: one line per batch.
  reader.Load(File({lines[0], lines[0], lines[0]}));
  EXPECT_EQ(reader.BatchSize(), 1);
  EXPECT_TRUE(reader.ProcessBatch());
  EXPECT_EQ(reader.Records().size(), 1u);
}

TEST_F(ReaderFile, StatisticsOfEachMonth) {
  const LineFields v = Valid2021();
  // The April line moves the record to another month and another person, with that month's fields
  // changed to match. Its copy with K_KOR 1 and a C21 of 9999.00 is then rejected.
  const LineFields april = With(v, {{"MONTH", "4"},
                                    {"C16", "\"2188\""},
                                    {"C161", "21"},
                                    {"C167", "168"},
                                    {"EGN", "\"5505051230\""},
                                    {"C2201", "13.72"},
                                    {"C2202", "10.58"},
                                    {"C2601", "0.00"},
                                    {"C2602", "0.00"}});
  // March holds four records: the valid one (2000), the rejected minimum (500), an accepted
  // correction (K_KOR 1, 2100) and an accepted deleting declaration (K_KOR 8, C21 left at 2000).
  // The accepted sum 2000 + 2100 + 2000 = 6100 shows that deleting declarations add their C21 to
  // it too.
  const D1FileReader& reader = Read(File({
      Line(v), Line(With(v, {{"EGN", "\"8506127891\""}, {"C21", "500.00"}})),  // rejected: minimum
      Line(With(v, {{"EGN", "\"9102154561\""}, {"K_KOR", "1"}, {"C21", "2100.00"}})),
      Line(With(v, {{"EGN", "\"9102154561\""}, {"C12", "02"}, {"K_KOR", "8"}})), Line(april),
      Line(With(april, {{"K_KOR", "1"}, {"C21", "9999.00"}})),  // rejected: conflict
  }));
  // Stats gives one entry per year and month; a month without records, such as May, gives nullptr.
  const D1MonthStats* march = reader.Stats(2021, 3);
  ASSERT_NE(march, nullptr);
  EXPECT_EQ(march->accepted, 3);
  EXPECT_EQ(march->rejected, 1);
  EXPECT_DOUBLE_EQ(march->accepted_sum, 2000 + 2100 + 2000);
  EXPECT_DOUBLE_EQ(march->rejected_sum, 500);
  EXPECT_EQ(march->accepted_corrections, 1);
  EXPECT_DOUBLE_EQ(march->accepted_corrections_sum, 2100);
  EXPECT_EQ(march->accepted_deleting, 1);
  EXPECT_EQ(march->rejected_deleting, 0);
  const D1MonthStats* april_stats = reader.Stats(2021, 4);
  ASSERT_NE(april_stats, nullptr);
  EXPECT_EQ(april_stats->accepted, 1);
  EXPECT_EQ(april_stats->rejected_corrections, 1);
  EXPECT_DOUBLE_EQ(april_stats->rejected_corrections_sum, 9999);
  EXPECT_EQ(reader.Stats(2021, 5), nullptr);
  // RejectedCount covers the whole file: one rejection in March and one in April.
  EXPECT_EQ(reader.RejectedCount(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Files written by the export

class ExportReadBack : public ::testing::Test {
 protected:
  // Each test gets a new database, built from the data directory in a temporary folder, with four
  // persons; the last has INVALID -1.
  void SetUp() override {
    BuildNewDatabase(dir_.File("VIDUZA.MDB"), DataDir());
    db_.Open(dir_.File("VIDUZA.MDB"));
    db_.ExecuteScript(
        "INSERT INTO PEOPLE (EGN, TYPE_IDENT, FAMILY, INITIALS, INVALID) VALUES "
        "('8001011236', '0', 'ИВАНОВ', 'ИП', 0), ('5505051230', '0', 'ПЕТРОВ', 'ГС', 0), "
        "('1000000001', '1', 'СМИТ', 'ДЖ', 0), ('8506127891', '0', 'ГЕОРГИЕВА', 'М', -1);");
  }

  // A declaration of `egn` for `year` and `month` of kind 01, worked in full.
  int64_t Add(const std::string& egn, int year, int month, const std::string& correction,
              std::map<std::string, Variant> changes = {}) {
    // Add needs cache_ to be set, because it reads the month's working days from the cache's
    // calendar. With 22 working days, C16 becomes "02288", C161 "22" and C167 "176".
    const int working = cache_->Calendar(year, month).WorkingDays();
    // Eight bytes hold each text as long as the working days stay below 100.
    char c16[8], hours[8], days[8];
    std::snprintf(c16, sizeof c16, "0%02d88", working);
    std::snprintf(days, sizeof days, "%02d", working);
    std::snprintf(hours, sizeof hours, "%03d", working * 8);
    std::map<std::string, Variant> columns = {{"EIK", "121082521"},
                                              {"EGN", egn},
                                              {"YEAR", std::to_string(year)},
                                              {"MONTH", std::to_string(month)},
                                              {"K_KOR", correction},
                                              {"C12", "01"},
                                              {"C121", "2"},
                                              {"C122", "6201"},
                                              {"C123", "62"},
                                              {"C124", "0"},
                                              {"C13", "0"},
                                              {"C14", "0000000000"},
                                              {"C15", "0000000000"},
                                              {"C16", c16},
                                              {"C161", days},
                                              {"C162", "00"},
                                              {"C163", "00"},
                                              {"C164", "00"},
                                              {"C165", "00"},
                                              {"C166", "00"},
                                              {"C16A", "00"},
                                              {"C167", hours},
                                              {"C168", "000"},
                                              {"C17", 0.0},
                                              {"C18", 0.0},
                                              {"C21", 2000.0},
                                              {"C2201", 10.92},
                                              {"C2202", 8.38},
                                              {"C2211", 4.8},
                                              {"C2212", 3.2},
                                              {"C2221", 0.4},
                                              {"C2301", 0.0},
                                              {"C2501", 0.0},
                                              {"C2601", 2.8},
                                              {"C2602", 2.2},
                                              {"C27", 0.0},
                                              {"C2801", 0.0},
                                              {"C29", 2000.0},
                                              {"C30", 0.0},
                                              {"C31", 1800.0},
                                              {"C31A", 180.0},
                                              {"C34", 1500.0}};
    // Entries in changes replace the defaults. A default-made Variant replaces a column's value
    // too, as the deleting declaration does for C16 and C121.
    for (auto& [name, value] : changes) columns[name] = value;
    std::string names, marks;
    Params params;
    // A std::map visits its keys in sorted order, so names, placeholders and bound values stay in
    // the same order.
    for (const auto& [name, value] : columns) {
      names += (names.empty() ? "" : ", ") + name;
      marks += marks.empty() ? "?" : ", ?";
      params.push_back(value);
    }
    db_.Execute("INSERT INTO TARV1 (" + names + ") VALUES (" + marks + ")", params);
    return db_.LastInsertRowId();
  }

  // Writes the declarations and reads the file back.
  const D1FileReader& WriteAndRead(const std::vector<int64_t>& ids, const ExportMode& mode) {
    // Every call writes the same file and replaces reader_, so the reference returned is valid
    // only until the next call.
    const std::string path = dir_.File("Empl.txt");
    const SubmissionResult written = WriteSubmissionFile(db_, ids, path, mode);
    EXPECT_TRUE(written.written);
    // The writer must report one record per id.
    EXPECT_EQ(written.records, static_cast<int>(ids.size()));
    reader_ = std::make_unique<D1FileReader>(*cache_, 2026);
    reader_->Load(ReadFileBytes(path));
    // Each ProcessBatch call checks one batch, and the empty loop runs until the whole file is
    // read.
    while (reader_->ProcessBatch()) {
    }
    return *reader_;
  }

  // Requires a file of valid format with exactly count records, none of them with a code. A
  // failing record is named counting from 1.
  static void ExpectAllAccepted(const D1FileReader& reader, size_t count) {
    EXPECT_FALSE(reader.InvalidFormat());
    ASSERT_EQ(reader.Records().size(), count);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(reader.Records()[i].codes.List(), Codes{}) << "record " << i + 1;
    }
  }

  TempDir dir_;
  Database db_;
  // Stays null until a test creates it, and both Add and WriteAndRead dereference it.
  std::unique_ptr<ReferenceCache> cache_ = nullptr;
  std::unique_ptr<D1FileReader> reader_;
};

TEST_F(ExportReadBack, EveryWrittenRecordIsAccepted) {
  // Created first, because each Add reads the calendar from it.
  cache_ = std::make_unique<ReferenceCache>(db_);
  // 2021: persons born after and before 1960, a foreigner, a self-insured person of kind 12,
  // a corrective and a deleting declaration of other months.
  std::vector<int64_t> ids = {
      Add("8001011236", 2021, 3, "0"),
      Add("5505051230", 2021, 3, "0",
          {{"C2201", 13.72}, {"C2202", 10.58}, {"C2601", 0.0}, {"C2602", 0.0}}),
      Add("1000000001", 2021, 3, "0"),
      Add("8506127891", 2021, 3, "0",
          {{"C12", "12"},
           {"C121", "0"},
           {"C122", ""},
           {"C123", "0"},
           {"C16", "02200"},
           {"C167", "000"},
           {"C2201", 0.0},
           {"C2202", 18.3},
           {"C2221", 0.0},
           {"C2601", 0.0},
           {"C2602", 5.0},
           {"C2211", 0.0},
           {"C2212", 8.0},
           {"C29", 0.0},
           {"C34", 0.0},
           {"C31", 0.0},
           {"C31A", 0.0}}),
      Add("8001011236", 2021, 5, "1"),
      Add("8001011236", 2021, 4, "8", {{"C16", Variant()}, {"C121", Variant()}}),
  };
  // A default ExportMode writes an ordinary file, which the reader sees as not being in fund mode.
  const D1FileReader& reader = WriteAndRead(ids, ExportMode{});
  ExpectAllAccepted(reader, ids.size());
  EXPECT_FALSE(reader.FundMode());
  D1FileFields fields;
  // Record 3 is the fourth id, the person of kind 12. Its family name comes back as Windows-1251
  // bytes, so it is converted to UTF-8 before the comparison. Its C16 is the one given, not one
  // derived from the calendar.
  reader.Decode(3, fields);
  EXPECT_EQ(Cp1251ToUtf8(fields.Text(D1FileField::kFamily)), "ГЕОРГИЕВА");
  EXPECT_EQ(fields.Text(D1FileField::kC16), "02200");
  EXPECT_DOUBLE_EQ(fields.Number(D1FileField::kC2202), 18.3);

  // 2019 and 2025 in their own files; a fund's file.
  ExpectAllAccepted(WriteAndRead({Add("8001011236", 2019, 7, "0")}, ExportMode{}), 1);
  ExpectAllAccepted(WriteAndRead({Add("8001011236", 2025, 6, "0")}, ExportMode{}), 1);
  // An ExportMode carrying an EIK writes a file that the reader, from the file alone, reads in
  // fund mode.
  const D1FileReader& fund =
      WriteAndRead({Add("8001011236", 2024, 2, "0"),
                    Add("5505051230", 2024, 2, "0",
                        {{"C2201", 13.72}, {"C2202", 10.58}, {"C2601", 0.0}, {"C2602", 0.0}})},
                   ExportMode{"831601932"});
  ExpectAllAccepted(fund, 2);
  EXPECT_TRUE(fund.FundMode());
}

TEST_F(ExportReadBack, TheWritersLayoutsReadBackFieldByField) {
  // The writer's expected files of every layout: no line is out of its layout, and the
  // fields come back where the writer put them.
  TempDir dir;
  Database db;
  // The reader's cache is built over a database made from the schema.
  CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
  ReferenceCache cache(db);
  // One field check. An empty text skips the text comparison and a number of 0 skips the numeric
  // one, so each entry checks only what it fills in.
  struct Expected {
    const char* file;
    size_t record;
    D1FileField field;
    const char* text;
    double number;
  };
  const Expected expected[] = {
      {"Empl2000_121212121.txt", 0, D1FileField::kC16, "02288", 0},
      {"Empl2000_121212121.txt", 0, D1FileField::kC17, "", 100.5},
      {"Empl2000_121212121.txt", 0, D1FileField::kC171, "", 20.25},
      {"Empl2000_121212121.txt", 0, D1FileField::kC24, "", 250},
      {"Empl2000_121212121.txt", 1, D1FileField::kC31A, "", 12.34},
      {"Empl2000_121212121.txt", 1, D1FileField::kYearB, "1975", 0},
      {"Empl2000_555555555.txt", 0, D1FileField::kC172, "", 20},
      {"Empl2000_555555555.txt", 0, D1FileField::kMarker, "999", 0},
      {"Empl2015_121212121.txt", 0, D1FileField::kC168, "004", 0},
      {"Empl2015_121212121.txt", 0, D1FileField::kC34, "", 900.04},
      {"Empl2017_121212121.txt", 1, D1FileField::kC16, "12288", 0},
      {"Empl2017_121212121.txt", 1, D1FileField::kC33, "", 2.5},
      {"Empl2019_555555555.txt", 0, D1FileField::kC165, "00", 0},
      {"Empl2019_555555555.txt", 0, D1FileField::kC34, "", 1407.96},
      {"Empl2021_121212121.txt", 0, D1FileField::kC131, "0402", 0},
      {"Empl2021_121212121.txt", 0, D1FileField::kC2301, "", 4.3},
      {"Empl2021_121212121.txt", 0, D1FileField::kTag, "QPXD12008", 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.file) + " " + std::to_string(e.record));
    // Each entry reads its file afresh, with a reader of its own.
    D1FileReader reader(cache, 2026);
    reader.Load(ReadFileBytes(TestDataDir() + "/export_d1/" + e.file));
    while (reader.ProcessBatch()) {
    }
    EXPECT_FALSE(reader.InvalidFormat());
    ASSERT_GT(reader.Records().size(), e.record);
    // kWhole means the record was read in full in its layout.
    EXPECT_EQ(reader.Records()[e.record].reading, RecordReading::kWhole);
    D1FileFields fields;
    reader.Decode(e.record, fields);
    // *e.text is false only for an empty text.
    if (*e.text) {
      EXPECT_EQ(fields.Text(e.field), e.text);
    }
    if (e.number != 0) {
      EXPECT_DOUBLE_EQ(fields.Number(e.field), e.number);
    }
  }
}

}  // namespace
}  // namespace tarv::test
