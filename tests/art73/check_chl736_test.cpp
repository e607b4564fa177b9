// The paragraph 6 file check: person and income row rules, the recomputed columns, the
// report file.
#include "art73/check_chl736.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv::test {
namespace {

constexpr const char* kFiler = "121212121";
constexpr const char* kPersonEgn = "7501010010";
constexpr const char* kOtherEgn = "8001010013";  // a person paying income as an employer

std::string El(const char* name, const std::string& value) {
  return value.empty() ? "" : std::string("<") + name + ">" + value + "</" + name + ">";
}

std::string Income(const std::string& code, const std::string& eik, const std::string& income,
                   const std::string& extra = "") {
  return "<rowsenum>" + El("incomecode", code) + El("employereik", eik) +
         El("employername", "ФИРМА") + El("income", income) + extra + "</rowsenum>";
}

// A person whose columns are those of the entry screen's example: code 101 of 10000.00 with
// 1378.00 contributions and 800.00 advance tax, box 7 ticked.
struct Person {
  std::string corr = "0", first = "ИВАН", third = "ИВАНОВ", type = "0", ident = kPersonEgn, main = "1";
  std::vector<std::string> incomes = {
      Income("101", kFiler, "10000.00", "<healthinsbg>1378.00</healthinsbg>"
                                        "<advancetax>800.00</advancetax>")};
  std::string tb251 = "8622.00", tb253, taxbase = "8622.00", reliefs, tb491 = "8622.00",
              tax = "862.20", diff = "62.00", s20 = "62.00", s21, s22 = "862.00";
  bool taxbase49 = true;

  std::string Xml() const {
    std::string x = "<rowsenum>" + El("correctioncode", corr) + El("firstname", first) +
                    El("thirdname", third) + El("identtype", type) + El("ident", ident);
    if (corr == "8") return x + "</rowsenum>\r\n";
    x += El("ismainemployer", main) + "<incomedata><incomerows>";
    for (const std::string& i : incomes) x += i;
    x += "</incomerows>" + El("taxbase251", tb251) + El("taxbase253", tb253);
    if (taxbase49) {
      x += "<taxbase49>" + El("taxbase", taxbase) + reliefs + El("taxbase491", tb491) +
           El("tax", tax) + El("diff18", diff) + El("sum19deducted", s20) +
           El("sum19refund", s21) + "</taxbase49>";
    }
    return x + El("sumtaxdeducted", s22) + "</incomedata></rowsenum>\r\n";
  }
};

// A person who is not the main employer: one income row 101 of the filer with its tax.
Person Secondary(const std::string& year) {
  Person p;
  p.main = "0";
  const std::string tax = year == "2022" ? "<advancetax>50.00</advancetax><deductedtax>50.00"
                                           "</deductedtax>"
                                         : "<advancetax>50.00</advancetax>";
  p.incomes = {Income("101", kFiler, "1000.00", tax)};
  p.tb251 = p.taxbase = p.tb491 = p.tax = p.diff = p.s20 = "";
  p.taxbase49 = false;
  p.s22 = "50.00";
  return p;
}

std::string FileOf736(const std::vector<Person>& persons, const std::string& year = "2024") {
  std::string x = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec736>\r\n<isterm>0"
                  "</isterm>\r\n<year>" +
                  year + "</year>\r\n<part1>" + El("eik", kFiler) + El("name", "ФИРМА") +
                  "</part1>\r\n<part2>\r\n";
  for (const Person& p : persons) x += p.Xml();
  return x + "</part2>\r\n</dec736>\r\n";
}

class Check736 : public ::testing::Test {
 protected:
  std::string Check(const std::string& text) {
    screen = std::make_unique<CCheck736Dlg>(prompter, dir.path(), 2026);
    if (!screen->OpenBytes(Utf8ToCp1251(text))) return "refused";
    screen->ReadToEnd();
    EXPECT_TRUE(screen->Finished());
    return screen->ErrorText();
  }
  TempDir dir;
  ScriptedPrompter prompter;
  std::unique_ptr<CCheck736Dlg> screen;
};

TEST_F(Check736, PersonAndIncomeRowRules) {
  const std::string ok = kStatementValidMessage;
  Person good;
  Person code8;
  code8.corr = "8";
  Person no_taxbase49 = good;
  no_taxbase49.taxbase49 = false;
  Person other_payer = good;
  other_payer.incomes = {Income("101", kOtherEgn, "10000.00",
                                "<healthinsbg>1378.00</healthinsbg><advancetax>800.00"
                                "</advancetax>")};
  Person twice = good;
  twice.incomes.push_back(good.incomes[0]);
  Person code110 = good;
  code110.incomes.push_back(Income("110", kFiler, "10.00"));
  Person code1025 = good;
  code1025.incomes.push_back(Income("1025", kFiler, "10.00"));
  Person tax_off = good;  // c17 = 100000, c18 = 10001
  tax_off.incomes = {Income("101", kFiler, "1000.00")};
  tax_off.tb251 = tax_off.taxbase = tax_off.tb491 = "1000.00";
  tax_off.tax = "100.01";
  tax_off.diff = "100.00";
  tax_off.s20 = "";
  tax_off.s22 = "0.00";
  Person relief8 = good;
  relief8.reliefs = "<taxreductiondisabled>8000.00</taxreductiondisabled>";
  relief8.tb491 = "622.00";
  relief8.tax = "62.20";
  relief8.diff = "-737.00";
  relief8.s20 = "";
  relief8.s22 = "800.00";
  Person bad_amount = good;
  bad_amount.s22 = "862.001";
  Person wrong_base = good;
  wrong_base.tb251 = "8621.99";
  Person first_empty = good;
  first_empty.first = " ";
  Person latin = good;
  latin.third = "IVANOV";
  Person not_main_2021 = Secondary("2021");
  not_main_2021.reliefs = "<taxreductionchildren>100.00</taxreductionchildren>";
  not_main_2021.taxbase49 = true;
  Person not_main_2022 = Secondary("2022");
  not_main_2022.reliefs = "<taxreductionchildren>100.00</taxreductionchildren>";
  not_main_2022.taxbase49 = true;
  Person refund_2022 = Secondary("2022");
  refund_2022.incomes = {Income("101", kFiler, "1000.00",
                                "<advancetax>50.00</advancetax><refundamount>10.00"
                                "</refundamount><deductedtax>40.00</deductedtax>")};
  refund_2022.s22 = "40.00";
  Person refund_2023 = Secondary("2023");
  refund_2023.incomes = {Income("101", kFiler, "1000.00",
                                "<advancetax>50.00</advancetax><refundamount>10.00"
                                "</refundamount>")};

  struct Case {
    const char* what;
    std::string file;
    std::string errors;
  } const cases[] = {
      {"the entry screen's example", FileOf736({good}), ok},
      {"code 8 with names and identifier only", FileOf736({code8}), ok},
      {"the same person twice", FileOf736({good, good}),
       "На ред 2 вече има въведен ред с този доход!\r\n"},
      {"main employer without taxbase49", FileOf736({no_taxbase49}),
       "На ред:1 липсва таг taxbase49\r\n"},
      {"main employer paid by another only", FileOf736({other_payer}),
       "На ред:1 няма данни за изплатени доходи с код 101 или 103 от текущия работодател\r\n"},
      {"the same code and payer twice", FileOf736({twice}),
       "На ред 1 има попълнени повече редове с изплатен еднакви код доход, ЕИК и ЕИК на "
       "преобразуващото се предприятие\r\n"},
      {"code 110 in 2023", FileOf736({code110}, "2023"),
       "На ред:1 липсва/некоректна стойност в поле Код на дохода\r\n"},
      {"code 110 in 2024", FileOf736({code110}, "2024"), ok},
      {"code 1025 is no code between 101 and 103", FileOf736({code1025}, "2021"),
       "На ред:1 липсва/некоректна стойност в поле Код на дохода\r\n"},
      {"18 is not 10 % of 17", FileOf736({tax_off}),
       "На ред 1 Стойността на поле '18...' е различна от 10% на стойността на поле '17...' "
       "\r\n"},
      {"relief 8 over its limit", FileOf736({relief8}),
       "На ред 1 Стойността на поле '8.Данъчно .....' не може да е по-голямо от 7920 лв.\r\n"},
      {"three decimals", FileOf736({bad_amount}),
       "На ред:1 липсва/некоректна стойност в поле Общ размер на удържания данък\r\n"},
      {"8.1 differs from the income", FileOf736({wrong_base}),
       "На ред 1 Стойността на поле '8.1...' е различна от сборът от сумите в колона 3 – "
       "сборът от сумите в колона 4 и/или колона 5 за доходите с код 101\r\n"
       "На ред 1 Стойността на поле '8.3...' е различна сборът от сумите в Стойността на поле "
       "'8.1...' и Стойността на поле '8.2...'\r\n"},
      {"an empty first name", FileOf736({first_empty}),
       "На ред:1 липсва/некоректна стойност в поле Собствено име\r\n"},
      {"a Latin family name: a line, the checks go on", FileOf736({latin}),
       "На ред 1 липсва/некоректна стойност в поле Фамилно име\r\n"},
      {"not main, children's relief in 2021", FileOf736({not_main_2021}, "2021"),
       "На ред:1 липсва/некоректна стойност в поле ДО за деца по чл. 22в от ЗДДФЛ\r\n"},
      {"not main, children's relief in 2022", FileOf736({not_main_2022}, "2022"), ok},
      {"not main, a refund in 2022 without children's relief", FileOf736({refund_2022}, "2022"),
       "На ред 1 Липсва стойност в колона 15 'Дан. облекчение за деца по чл.22в от ЗДДФЛ' и/ "
       "или 16 'Дан. облекчение за деца по чл. 22г от ЗДДФЛ'\r\n"},
      {"refundamount in 2023", FileOf736({refund_2023}, "2023"),
       "На ред 1 е наличен елемент refundamount\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.file), c.errors);
  }
}

TEST_F(Check736, PersonsInMemoryServeTheDetails) {
  Person second = Secondary("2024");
  second.type = "1";
  second.ident = "1234567890";
  ASSERT_EQ(Check(FileOf736({Person(), second})), kStatementValidMessage);
  ASSERT_EQ(screen->persons().size(), 2u);
  const Chl736Person* p = screen->DetailsOf(0);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isMainEmployer);
  ASSERT_EQ(p->incomes.size(), 1u);
  EXPECT_EQ(p->incomes[0].income, 1000000);
  EXPECT_EQ(p->incomes[0].contribBg, 137800);
  EXPECT_EQ(p->c19, 6200);
  EXPECT_EQ(screen->rows()[0][kC6Diff18], "62.00");
  const Chl736Person* q = screen->DetailsOf(1);
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->isEgn);
  EXPECT_EQ(q->identifier, "1234567890");
  EXPECT_EQ(screen->DetailsOf(2), nullptr);
}

TEST_F(Check736, ErrorReportIsWindows1251WithItsEndByte) {
  Person latin;
  latin.third = "IVANOV";
  Check(FileOf736({latin}));
  ASSERT_TRUE(screen->PrintErrors());
  EXPECT_EQ(ReadFileBytes(dir.File("Report_Errors736.txt")),
            Utf8ToCp1251("На ред 1 липсва/некоректна стойност в поле Фамилно име\r\n") + "\x1A");
  EXPECT_EQ(prompter.opened.back(), dir.File("Report_Errors736.txt"));

  CCheck736Dlg nowhere(prompter, dir.File("missing/folder"), 2026);
  EXPECT_FALSE(nowhere.PrintErrors());
  EXPECT_EQ(prompter.messages.back().text, kCannotCreateErrorReport736Message);
}

TEST(FileAmountText, Rule) {
  for (const char* good : {"0", "12", "12.5", "12.50", "12.", "999999999999.99"}) {
    EXPECT_TRUE(FileAmountText(good, false)) << good;
  }
  // 13 whole digits: more than any amount the program holds, so no sum can overflow.
  for (const char* bad : {"", ".5", "1.234", "1,5", "-1", "1.2.3", " 1", "1000000000000",
                          "99999999999999999999999"}) {
    EXPECT_FALSE(FileAmountText(bad, false)) << bad;
  }
  EXPECT_TRUE(FileAmountText("-10.00", true));
  EXPECT_FALSE(FileAmountText("-", true));
  EXPECT_FALSE(FileAmountText("--1", true));
}

}  // namespace
}  // namespace tarv::test
