// The check of the ticked rows before "Запис" and "Изчисли".
#include <gtest/gtest.h>

#include "form1/export_d1.h"

namespace tarv {
namespace {

// Builds a row with only the fields the check compares: employer, person, year, month, kind (C12)
// and correction code (K_KOR); the defaults put every row under one employer, month 2021/3 and
// kind 01.
ExportRow Row(const std::string& egn, const std::string& k_kor, const std::string& year = "2021",
              const std::string& month = "3", const std::string& kind = "01",
              const std::string& eik = "121212121") {
  ExportRow r;
  r.EIK = eik;
  r.EGN = egn;
  r.YEAR = year;
  r.MONTH = month;
  r.C12 = kind;
  r.K_KOR = k_kor;
  return r;
}

// The prefix of each conflict message names the employer, person, month, year and kind of the
// first row of the pair and ends with CRLF.
const std::string kHead =
    "За ЕИК: 121212121, ЕГН:8001010000, месец 3 година 2021, Вид осигурен:01 \r\n";
const std::string kRegularAndCorrective =
    kHead + "не може да се подават основни и коригиращи декларации в един файл!";
const std::string kDeletingAndCorrective =
    kHead + "не може да се подават заличаващи и коригиращи декларации в един файл!";
const std::string kTwoDeleting =
    kHead + "не може да се подават повече от една заличаващи декларации в един файл!";

// Two rows of one person, month and kind with codes first then second: "0" with "1", "8" with "1"
// and two "8"s are refused in either order, while "0" with "8" and repeated "0" or "1" pass.
TEST(CheckExportSelection, CorrectionCodesOfOnePersonMonthAndKind) {
  const struct {
    const char* first;
    const char* second;
    const std::string* message;  // nullptr: allowed
  } cases[] = {
      {"0", "1", &kRegularAndCorrective},
      {"1", "0", &kRegularAndCorrective},
      {"8", "1", &kDeletingAndCorrective},
      {"1", "8", &kDeletingAndCorrective},
      {"8", "8", &kTwoDeleting},
      {"0", "8", nullptr},
      {"8", "0", nullptr},
      {"0", "0", nullptr},
      {"1", "1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    const ExportSelectionCheck check =
        CheckExportSelection({Row("8001010000", c.first), Row("8001010000", c.second)});
    EXPECT_EQ(check.message, c.message ? *c.message : "");
    // Year 2021 gives layout variant 5, and the variant is reported whether or not a conflict is
    // found.
    EXPECT_EQ(check.variant, 5);
  }
}

TEST(CheckExportSelection, OnlyTheRunOfRowsWithTheSameFiveValuesIsCompared) {
  // Another person, kind, month, year or employer between two rows ends the comparison: the
  // rows are compared in list order, as the list shows them.
  for (const ExportRow& between :
       {Row("9001010000", "0"), Row("8001010000", "0", "2021", "3", "02"),
        Row("8001010000", "0", "2021", "4"), Row("8001010000", "0", "2022"),
        Row("8001010000", "0", "2021", "3", "01", "131313131")}) {
    // The middle row differs in one of the five values, so codes "1" and "8" in rows 0 and 2 are
    // never compared and the selection passes.
    EXPECT_TRUE(
        CheckExportSelection({Row("8001010000", "1"), between, Row("8001010000", "8")}).ok());
  }
  // The message names the first row of the conflicting pair.
  EXPECT_EQ(CheckExportSelection({Row("7001010000", "0"), Row("8001010000", "0"),
                                  Row("8001010000", "0"), Row("8001010000", "1")})
                .message,
            kRegularAndCorrective);
}

// All rows of a file must share one layout variant, taken from the year alone: 2014 is variant 1
// and 2015 variant 2, so they clash.
TEST(CheckExportSelection, OneLayoutVariantPerFile) {
  EXPECT_EQ(CheckExportSelection({Row("1", "0", "2014", "12"), Row("2", "0", "2015", "1")}).message,
            "Има несъвместими периоди!");
  // 2003 and 2014 both fall in variant 1, and 2021 and 2026 both in variant 5.
  EXPECT_EQ(CheckExportSelection({Row("1", "0", "2003"), Row("2", "0", "2014")}).variant, 1);
  EXPECT_EQ(CheckExportSelection({Row("1", "0", "2021"), Row("2", "0", "2026")}).variant, 5);
  // 2019 is variant 4 and 2021 variant 5, so they clash.
  EXPECT_EQ(CheckExportSelection({Row("1", "0", "2019"), Row("2", "0", "2021")}).message,
            "Има несъвместими периоди!");
  // A conflict of the first rows is found before a later row of another variant.
  EXPECT_EQ(
      CheckExportSelection({Row("8001010000", "0"), Row("8001010000", "1"), Row("2", "0", "2020")})
          .message,
      kRegularAndCorrective);
  // An empty selection passes.
  EXPECT_TRUE(CheckExportSelection({}).ok());
}

TEST(D1FileVariant, YearsOfEachLayout) {
  // Variants by year range: up to 2014 gives 1, 2015 to 2016 gives 2, 2017 to 2018 gives 3, 2019
  // to 2020 gives 4, and 2021 onward gives 5.
  const std::pair<int, int> cases[] = {{2003, 1}, {2014, 1}, {2015, 2}, {2016, 2}, {2017, 3},
                                       {2018, 3}, {2019, 4}, {2020, 4}, {2021, 5}, {2026, 5}};
  for (auto [year, variant] : cases) EXPECT_EQ(D1FileVariant(year), variant) << year;
  // The name carries a fixed year for each variant, 2019 for variant 4 and 2000 for variant 1,
  // followed by the employer number.
  EXPECT_EQ(D1FileName(4, "555555555"), "Empl2019_555555555.txt");
  EXPECT_EQ(D1FileName(1, "121212121"), "Empl2000_121212121.txt");
}

}  // namespace
}  // namespace tarv
