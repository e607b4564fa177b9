// Reading a form 6 file: declarations that pass the entry checks, written as the export lays
// them out, read back with every line accepted; the line ends of a file, a last line without
// its end, and the batches.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "form6/d6_file_lines.h"
#include "form6/export_d6.h"
#include "form6/export_fixture.h"
#include "form6/d6_file_reader.h"
#include "form6/d6_rules.h"

namespace tarv::test {
namespace {

// Amounts are given as (field, text) pairs for fields 10 to 17 and stored at field − 10, so field
// 10 lands in amounts[0] and field 17 in amounts[7]; the code is always 1.
D6ColumnInput Input(int month, int year, int kind, std::optional<D6Date> date,
                    std::initializer_list<std::pair<int, const char*>> amounts) {
  D6ColumnInput c;
  c.code = 1;
  c.month = month;
  c.year = year;
  c.kind = kind;
  c.date = date;
  for (const auto& [field, text] : amounts) c.amounts[static_cast<size_t>(field - 10)] = text;
  return c;
}

// A declaration entered on the screen: it must pass the checks of "Запис".
D6Record Entered(const std::string& eik, const std::array<D6ColumnInput, 4>& columns) {
  // The refusal is dereferenced only when EXPECT_FALSE fails, which is when one exists.
  const auto refusal = ValidateD6(columns, eik);
  EXPECT_FALSE(refusal) << refusal->message;
  D6Record r;
  r.EIK = eik;
  // All four columns are converted, the empty ones included, so the record keeps their positions.
  for (size_t n = 0; n < 4; ++n) r.columns[n] = D6ColumnOf(columns[n]);
  return r;
}

// The five declarations cover one column, a decimal comma ("4,5"), four columns of different years
// and kinds back to 2010, columns 2 and 4 only with the largest amount and a sub-cent one, and two
// columns of kinds 4 and 5.
std::vector<D6Record> CompanyDeclarations(const std::string& eik) {
  const D6ColumnInput none;
  return {
      Entered(eik, {Input(5, 2024, 4, D6Date{2024, 5, 31}, {{10, "150"}, {12, "20"}, {14, "48.6"}}),
                    none, none, none}),
      Entered(
          eik,
          {Input(3, 2024, 7, D6Date{2024, 3, 31}, {{10, "1"}, {12, "2"}, {14, "3"}, {16, "4,5"}}),
           Input(2, 2024, 8, D6Date{2024, 2, 29}, {{16, "12"}, {17, "0.01"}}), none, none}),
      Entered(eik, {Input(12, 2023, 5, D6Date{2024, 1, 25},
                          {{10, "1"}, {11, "2"}, {12, "3"}, {13, "4"}, {14, "5"}}),
                    Input(6, 2013, 5, D6Date{2013, 6, 30}, {{10, "1"}, {16, "2"}, {17, "3"}}),
                    Input(12, 2012, 9, D6Date{2012, 12, 31}, {{16, "7"}}),
                    Input(3, 2010, 3, D6Date{2010, 4, 10},
                          {{10, "1"},
                           {11, "1"},
                           {12, "1"},
                           {13, "1"},
                           {14, "1"},
                           {15, "1"},
                           {16, "1"},
                           {17, "1"}})}),
      // Columns 2 and 4 used, 1 and 3 empty; the last years of the lists.
      Entered(eik, {none, Input(1, 2026, 6, D6Date{2025, 12, 31}, {{10, "9999999999.99"}}), none,
                    Input(11, 2025, 9, D6Date{2025, 11, 30}, {{16, "0.004"}})}),
      Entered(eik, {Input(4, 2015, 4, D6Date{2015, 4, 30}, {{10, "1"}}),
                    Input(12, 2016, 5, D6Date{2016, 12, 31}, {{10, "1"}}), none, none}),
  };
}

// The file the form 6 export writes for these declarations, each filed by its employer; an
// employer with a fund link is a member of that fund and the file is the fund's.
std::string ExportedFile(const std::vector<D6Record>& declarations,
                         const std::vector<D6LineEmployer>& employers) {
  // Each export gets its own temporary folder and new schema database, so calls share nothing.
  TempDir dir;
  Database db;
  CreateSchemaDatabase(db, dir.File("VIDUZA.MDB"));
  std::set<std::string> added;
  std::string fund;
  for (const D6LineEmployer& e : employers) {
    // The export mode takes the last non-empty fund link among the employers; with none the fund
    // stays empty.
    if (!e.fund_link.empty()) fund = e.fund_link;
    // Employers repeat once per declaration; insert().second is false for an identifier already
    // added, so each employer is added once.
    if (!added.insert(e.eik).second) continue;
    // An empty contact text becomes an empty Variant, not an empty string.
    const auto text = [](const std::string& t) { return t.empty() ? Variant() : Variant(t); };
    AddD6Employer(db, e.eik, e.name, text(e.email), text(e.phone), text(e.mobile),
                  text(e.fund_link), false);
  }
  std::vector<int64_t> ids;
  for (const D6Record& r : declarations) ids.push_back(InsertD6Record(db, r));
  const std::string path = dir.File("QPX62007.txt");
  const D6FileResult result = WriteD6File(db, ids, path, D6ExportMode{fund});
  // The export must both write the file and count every declaration given.
  EXPECT_TRUE(result.written) << result.refusal;
  EXPECT_EQ(result.declarations, static_cast<int>(declarations.size()));
  return ReadFileBytes(path);
}

// 2026 is the last year the reader accepts; ProcessBatch returns false once the batches are done,
// so the empty loop reads the whole file.
D6FileReader ReadAll(const std::string& bytes) {
  D6FileReader reader(2026);
  reader.Load(bytes);
  while (reader.ProcessBatch()) {
  }
  return reader;
}

void ExpectAllAccepted(const D6FileReader& reader, size_t lines) {
  EXPECT_EQ(reader.LineCount(), static_cast<int64_t>(lines));
  EXPECT_EQ(reader.AcceptedCount(), lines);
  for (size_t i = 0; i < reader.Lines().size(); ++i) {
    // A finding is null for an accepted line; it is dereferenced in the message only when the
    // expectation fails, which is when it is not null.
    const D6LineVerdict* finding = reader.Finding(i);
    EXPECT_EQ(finding, nullptr) << "line " << i + 1 << ": "
                                << ::testing::PrintToString(finding->codes.List()) << "\n"
                                << reader.LineText(i);
  }
}

TEST(D6FileReading, AnExportOfEnteredDeclarationsReadsBackAccepted) {
  // The empty fund link keeps this a single-employer file.
  const D6LineEmployer company{"121212121", "ФИРМА ЕКО ЕООД", "office@firma.bg",
                               "02 123",    "0888 1",         ""};
  const std::vector<D6Record> declarations = CompanyDeclarations(company.eik);
  // One copy of the company per declaration, since ExportedFile pairs them by position.
  ExpectAllAccepted(ReadAll(ExportedFile(
                        declarations, std::vector<D6LineEmployer>(declarations.size(), company))),
                    declarations.size());

  // A person's month 13: yearly amounts in fields 10, 12 and 14, no kind, no date.
  const D6LineEmployer person{"8001011236", "ИВАН ПЕТРОВ", "", "", "", ""};
  const D6ColumnInput none;
  // Month-13 columns are entered with kind 0 and no date.
  const D6Record yearly =
      Entered(person.eik, {Input(13, 2025, 0, std::nullopt, {{10, "100"}, {14, "8"}}),
                           Input(13, 2024, 0, std::nullopt, {{12, "5"}}), none, none});
  ExpectAllAccepted(ReadAll(ExportedFile({yearly}, {person})), 1);
}

TEST(D6FileReading, AFundFileOfSeveralMembersReadsBackAccepted) {
  // Both members carry the same fund link, so the export writes the fund's file; the second member
  // has a personal identifier.
  const D6LineEmployer first{"121212121", "ЧЛЕН ЕДНО", "", "", "", "175074752"};
  const D6LineEmployer second{"8001011236", "ЧЛЕН ДВЕ", "", "", "", "175074752"};
  const D6ColumnInput none;
  const std::vector<D6Record> declarations = {
      CompanyDeclarations(first.eik)[0],
      Entered(second.eik, {Input(13, 2025, 0, std::nullopt, {{10, "100"}}), none, none, none}),
      CompanyDeclarations(first.eik)[1],
  };
  // The employers follow the declarations one for one; the repeated first member is added to the
  // database once.
  const D6FileReader reader = ReadAll(ExportedFile(declarations, {first, second, first}));
  ExpectAllAccepted(reader, 3);
  EXPECT_TRUE(reader.FundFile());
}

TEST(D6FileReading, LineEnds) {
  // The valid line is converted to CP1251, the bytes a file holds; the cases vary only the line
  // ends: CR LF or LF with the 0x1A end byte, no end on the last line, a cut last line (an error),
  // a lone LF inside a CR LF file (one line with an error), no lines at all, and an empty line
  // counted as a line with an error.
  const std::string line = Utf8ToCp1251(JoinD6(ValidD6()));
  const struct {
    const char* what;
    std::string bytes;
    int lines;
    std::vector<bool> errors;
  } cases[] = {
      {"CR LF and the end byte", line + "\r\n" + line + "\r\n\x1A", 2, {false, false}},
      {"LF only, read line by line", line + "\n" + line + "\n\x1A", 2, {false, false}},
      {"a last line without its end", line + "\r\n" + line, 2, {false, false}},
      {"a last line cut short", line + "\r\n" + line.substr(0, 40) + "\x1A", 2, {false, true}},
      {"a lone LF in a CR LF file stays in its line", line + "\n" + line + "\r\n", 1, {true}},
      {"an empty file", "", 0, {}},
      {"the end byte alone", "\x1A", 0, {}},
      {"an empty line", line + "\r\n\r\n" + line + "\r\n", 3, {false, true, false}},
  };
  for (const auto& c : cases) {
    const D6FileReader reader = ReadAll(c.bytes);
    EXPECT_EQ(reader.LineCount(), c.lines) << c.what;
    std::vector<bool> errors;
    // HasErrors is asked of every line read, so the vectors also differ when the line count
    // differs.
    for (size_t i = 0; i < reader.Lines().size(); ++i) errors.push_back(reader.HasErrors(i));
    EXPECT_EQ(errors, c.errors) << c.what;
  }
}

// With 250 lines a batch is 2 lines, 1% of 250 rounded down.
TEST(D6FileReading, LinesAreReadInBatchesOfOnePercent) {
  const std::string line = Utf8ToCp1251(JoinD6(ValidD6())) + "\r\n";
  std::string bytes;
  for (int i = 0; i < 250; ++i) bytes += line;
  D6FileReader reader(2026);
  reader.Load(bytes);
  EXPECT_EQ(reader.BatchSize(), 2);
  EXPECT_EQ(reader.Percent(), 0);
  EXPECT_TRUE(reader.ProcessBatch());
  EXPECT_EQ(reader.LinesDone(), 2);
  // Percent uses integer division, so 2 × 100 / 250 gives 0, not 0.8.
  EXPECT_EQ(reader.Percent(), 0);  // 2 × 100 / 250
  int batches = 1;
  while (reader.ProcessBatch()) ++batches;
  // 125 batches of 2 make 250; the call that reads the last batch returns false, so 124 calls
  // return true.
  EXPECT_EQ(batches + 1, 125);
  EXPECT_EQ(reader.Percent(), 100);
  EXPECT_EQ(reader.AcceptedCount(), 250u);

  D6FileReader small(2026);
  small.Load(line + line);
  EXPECT_EQ(small.BatchSize(), 1);
}

}  // namespace
}  // namespace tarv::test
