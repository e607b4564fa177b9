// Files written by other programs: the verdicts stay, and the reports say what is wrong with
// the file itself (the line and the reason of an invalid format, a last line without its end,
// UTF-8 instead of Windows-1251, records without a valid period, a quoted marker); and the
// same verdicts and reports whatever the number of threads.
#include <gtest/gtest.h>

#include "form1/check_d1.h"
#include "form1/file_check_fixture.h"

namespace tarv::test {
namespace {

using Codes = std::vector<int>;

class OtherPrograms : public FileCheckTest {
 protected:
  std::string Report(const std::string& bytes) { return D1ReportText(Read(bytes)); }
};

TEST_F(OtherPrograms, AnInvalidFormatNamesTheLineAndWhy) {
  const std::string a = Line(Valid2021());
  const std::string v2016 = Line(Valid2016());
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // the line after "Невалиден файлов формат!"
  };
  const Case cases[] = {
      {"too few commas", File({a, "1,2,3", a}),
       "Ред 2: 2 запетаи, а са нужни поне 10; четенето на файла спира тук."},
      {"commas of the year", File({a, a + ",", a}),
       "Ред 2: 53 запетаи, а записите за година 2021 имат 52."},
      {"another layout", File({v2016, Line(Valid2018())}),
       "Ред 2: записът за година 2018 е във формат, различен от този на файла (година 2016); "
       "четенето на файла спира тук."},
      {"bytes after the end byte", a + "\r\n\x1A" + "3,20",
       "Ред 2: 1 запетаи, а са нужни поне 10; четенето на файла спира тук. След знака за край на "
       "файла (0x1A) следват още байтове: 33 2C 32 30."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string report = Report(c.bytes);
    // The verdict stays first, on a line of its own.
    EXPECT_EQ(report.rfind("Невалиден файлов формат!\r\n" + c.why, 0), 0u) << report;
    EXPECT_NE(D1CheckSummary(*reader_).find(c.why), std::string::npos);
  }
  // Many faulty lines: the first ones are named, the rest counted.
  std::vector<std::string> lines(150, a + ",");
  Read(File(lines));
  const std::vector<std::string> faults = D1FormatFaultLines(*reader_);
  ASSERT_EQ(faults.size(), D1FileReader::kMaxFormatFaults + 1);
  EXPECT_EQ(faults.back(), "... и още 50 реда с невалиден формат.");
}

TEST_F(OtherPrograms, ALastLineWithoutItsEndIsReadAndNoted) {
  const std::string a = Line(Valid2021());
  const std::string b = Line(With(Valid2021(), {{"EGN", "\"8506127891\""}}));
  const std::string report = Report(a + "\r\n" + b);
  EXPECT_EQ(reader_->Records().size(), 2u);
  EXPECT_EQ(reader_->RejectedCount(), 0u);
  EXPECT_NE(report.find("Брой приети записи=2\r\n"), std::string::npos);
  EXPECT_NE(report.find("Забележка: последният ред на файла (ред 2) няма знак за край на ред; "
                        "прочетен е като останалите.\r\n"),
            std::string::npos)
      << report;
  // With its line end (and the end-of-file byte) there is no note.
  EXPECT_EQ(Report(File({a, b})).find("Забележка"), std::string::npos);
}

TEST_F(OtherPrograms, Utf8IsNamedInTheFindings) {
  // The same record written in UTF-8: the Windows-1251 converter is left out.
  std::string utf8 = Cp1251ToUtf8(Line(Valid2021()));
  const D1FileReader& reader = Read("\xEF\xBB\xBF" + utf8 + "\r\n" + utf8 + "\r\n");
  ASSERT_EQ(reader.Records().size(), 2u);
  // The verdicts stay: the byte order mark spoils the month, the names fail their letters.
  EXPECT_EQ(reader.Records()[0].codes.List(), (Codes{2, 7, 8}));
  EXPECT_EQ(reader.Records()[1].codes.List(), (Codes{7, 8}));
  EXPECT_EQ(D1RecordNoteLines(reader.Records()[0]),
            (std::vector<std::string>{
                "Редът започва със знака за ред на байтовете на UTF-8 (BOM): файлът е записан в "
                "UTF-8, а не в Windows-1251.",
                "Имената в записа са в кодировка UTF-8, а не в Windows-1251."}));
  EXPECT_EQ(D1RecordNoteLines(reader.Records()[1]),
            std::vector<std::string>{"Имената в записа са в кодировка UTF-8, а не в Windows-1251."});
  EXPECT_EQ(reader.Utf8Records(), 2);
  const std::string report = D1ReportText(reader);
  EXPECT_NE(report.find("(BOM)"), std::string::npos) << report;
  EXPECT_NE(report.find("имената в 2 записа са в кодировка UTF-8"), std::string::npos);
  // A Windows-1251 name that fails for another reason is not called UTF-8.
  Read(File({Line(With(Valid2021(), {{"FAMILY", "\"ИВАНОВ1\""}}))}));
  EXPECT_EQ(reader_->Records()[0].codes.List(), Codes{7});
  EXPECT_TRUE(D1RecordNoteLines(reader_->Records()[0]).empty());
}

TEST_F(OtherPrograms, RecordsWithoutAValidPeriodHaveABlockOfTheirOwn) {
  const std::string report =
      Report(File({Line(Valid2021()), Line(With(Valid2021(), {{"MONTH", "13"}, {"C21", "700.00"}})),
                   Line(With(Valid2021(), {{"MONTH", "0"}, {"K_KOR", "1"}}))}));
  EXPECT_EQ(reader_->Records()[1].codes.List(), Codes{71});
  EXPECT_EQ(reader_->WithoutPeriodStats().rejected, 2);
  EXPECT_NE(report.find("Записи без валиден период\r\nБрой приети записи=0\r\n"
                        "Брой отхвърлени записи=2\r\nОбща сума на приетите=0.00\r\n"
                        "Обща сума на отхвърлените=2700.00\r\nВ т.ч.\r\n"
                        "\tБрой приети записи-корекции=0\r\n\tБрой отхвърлени записи-корекции=1\r\n"),
            std::string::npos)
      << report;
  // March keeps only its own record.
  EXPECT_EQ(reader_->Stats(2021, 3)->Records(), 1);
}

TEST_F(OtherPrograms, AQuotedMarkerIsReadLikeAnyNumber) {
  for (const char* marker : {"\"0\"", "\" 0 \"", "0", "\"000\""}) {
    SCOPED_TRACE(marker);
    EXPECT_EQ(CodesOf(With(Valid2021(), {{"MARKER", marker}})), Codes{});
  }
  EXPECT_EQ(CodesOf(With(Valid2021(), {{"MARKER", "\"1\""}})), Codes{130});
  EXPECT_EQ(CodesOf(With(Valid2021(), {{"MARKER", "\"0000\""}})), Codes{130});
}

// A file of a few thousand records of every kind of verdict, with lines of other years and of
// a wrong layout between them, checked on one thread and on two.
TEST_F(OtherPrograms, OneAndTwoThreadsGiveTheSameVerdictsAndReports) {
  const LineFields v = Valid2021();
  std::vector<std::string> lines;
  for (int i = 0; i < 4000; ++i) {
    const std::string egn = i % 7 == 0 ? "\"8001011236\"" : "\"8506127891\"";
    LineFields f = With(v, {{"EGN", egn}, {"MONTH", std::to_string(i % 12 + 1)}});
    switch (i % 23) {
      case 3:
        f = With(f, {{"C21", "500.00"}});  // 121
        break;
      case 5:
        f = With(f, {{"K_KOR", "1"}});  // conflicts with an earlier "0" of the same month
        break;
      case 8:
        f = With(f, {{"K_KOR", "8"}});
        break;
      case 11:
        f = With(f, {{"YEAR", "2022"}});  // 155 against the record before and after
        break;
      case 13:
        f = With(f, {{"MONTH", "13"}});
        break;
      case 17:
        lines.push_back(Line(v) + ",");  // 158: one comma too many
        continue;
      default:
        break;
    }
    lines.push_back(Line(f));
  }
  const std::string bytes = File(lines);
  struct Outcome {
    std::vector<Codes> codes;
    std::vector<int> flags;
    std::string report, summary;
  };
  Outcome outcomes[2];
  for (int threads : {1, 2}) {
    cache_ = std::make_unique<ReferenceCache>(db());
    reader_ = std::make_unique<D1FileReader>(*cache_, 2026);
    reader_->SetThreads(threads);
    reader_->Load(bytes);
    while (reader_->ProcessBatch()) {
    }
    Outcome& o = outcomes[threads - 1];
    for (const CheckedRecord& r : reader_->Records()) {
      o.codes.push_back(r.codes.List());
      o.flags.push_back(r.flags);
    }
    o.report = D1ReportText(*reader_);
    // The statistics, which the report of an invalid file leaves out.
    for (int year = 2021; year <= 2022; ++year) {
      for (int month = 1; month <= 12; ++month) {
        if (const D1MonthStats* s = reader_->Stats(year, month)) {
          o.summary += std::to_string(s->accepted) + " " + std::to_string(s->rejected) + " " +
                       std::to_string(s->accepted_sum) + " " + std::to_string(s->rejected_sum) +
                       " " + std::to_string(s->rejected_corrections) + " " +
                       std::to_string(s->accepted_deleting) + "\n";
        }
      }
    }
    o.summary += std::to_string(reader_->WithoutPeriodStats().rejected);
  }
  ASSERT_EQ(outcomes[0].codes.size(), 4000u);
  // The file has every kind of verdict the test means.
  auto count = [&](int code) {
    return std::count_if(outcomes[0].codes.begin(), outcomes[0].codes.end(), [&](const Codes& c) {
      return std::find(c.begin(), c.end(), code) != c.end();
    });
  };
  EXPECT_GT(count(121), 0);
  EXPECT_GT(count(154), 0);
  EXPECT_GT(count(155), 0);
  EXPECT_GT(count(158), 0);
  EXPECT_GT(count(71), 0);
  EXPECT_EQ(outcomes[0].codes, outcomes[1].codes);
  EXPECT_EQ(outcomes[0].flags, outcomes[1].flags);
  EXPECT_EQ(outcomes[0].report, outcomes[1].report);
  EXPECT_EQ(outcomes[0].summary, outcomes[1].summary);
}

}  // namespace
}  // namespace tarv::test
