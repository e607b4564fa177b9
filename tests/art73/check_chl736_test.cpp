// The paragraph 6 file check: person and income row rules, the recomputed columns, the
// report file.
#include "art73/check_chl736.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/cp1251.h"

namespace tarv::test {
namespace {

// The filer's EIK in part1, also used as the payer on income rows that count as the filer's own.
// The same digits ending in 2 fail the payer check.
constexpr const char* kFiler = "121212121";
constexpr const char* kPersonEgn = "7501010010";
constexpr const char* kOtherEgn = "8001010013";  // a person paying income as an employer

// An empty value drops the element entirely, unlike Row in the paragraph 1 test. Clearing a Person
// field therefore removes its element, which is how cases leave out 8.1, the taxbase49 columns or
// columns 20 and 21.
std::string El(const char* name, const std::string& value) {
  return value.empty() ? "" : std::string("<") + name + ">" + value + "</" + name + ">";
}

// One income row with a fixed payer name. extra is raw XML placed before the close tag, carrying
// contributions, advance tax, refunds, deducted tax or eiktransfrom.
std::string Income(const std::string& code, const std::string& eik, const std::string& income,
                   const std::string& extra = "") {
  return "<rowsenum>" + El("incomecode", code) + El("employereik", eik) +
         El("employername", "ФИРМА") + El("income", income) + extra + "</rowsenum>";
}

// A person whose columns are those of the entry screen's example: code 101 of 10000.00 with
// 1378.00 contributions and 800.00 advance tax, box 7 ticked.
struct Person {
  // The defaults form a valid main-employer person (main "1"), and the cases copy it and change
  // one field.
  std::string corr = "0", first = "ИВАН", third = "ИВАНОВ", type = "0", ident = kPersonEgn, main = "1";
  std::vector<std::string> incomes = {
      Income("101", kFiler, "10000.00", "<healthinsbg>1378.00</healthinsbg>"
                                        "<advancetax>800.00</advancetax>")};
  // tb251 is 8.1, tb253 is 8.2, taxbase is 8.3, and tb491, tax and diff are columns 17, 18 and 19;
  // s20, s21 and s22 are columns 20 to 22. Worked example: 10000.00 less 1378.00 gives 8622.00,
  // and 10 % of that gives the 862.20 tax. s22 of 862.00 is the 800.00 withheld plus s20's 62.00.
  std::string tb251 = "8622.00", tb253, taxbase = "8622.00", reliefs, tb491 = "8622.00",
              tax = "862.20", diff = "62.00", s20 = "62.00", s21, s22 = "862.00";
  // These switch whole elements off for the missing-tag cases.
  bool taxbase49 = true, incomedata = true;

  // Elements are written in a fixed order. Correction code 8 stops after the identifier, since
  // such a person needs names and identifier only, and a missing incomedata stops after
  // ismainemployer.
  std::string Xml() const {
    std::string x = "<rowsenum>" + El("correctioncode", corr) + El("firstname", first) +
                    El("thirdname", third) + El("identtype", type) + El("ident", ident);
    if (corr == "8") return x + "</rowsenum>\r\n";
    x += El("ismainemployer", main);
    if (!incomedata) return x + "</rowsenum>\r\n";
    x += "<incomedata><incomerows>";
    for (const std::string& i : incomes) x += i;
    x += "</incomerows>" + El("taxbase251", tb251) + El("taxbase253", tb253);
    // reliefs is raw XML placed between taxbase and taxbase491, which is how the relief columns 8
    // to 16 are given.
    if (taxbase49) {
      x += "<taxbase49>" + El("taxbase", taxbase) + reliefs + El("taxbase491", tb491) +
           El("tax", tax) + El("diff18", diff) + El("sum19deducted", s20) +
           El("sum19refund", s21) + "</taxbase49>";
    }
    // sumtaxdeducted sits outside taxbase49, so it is written even for a person without taxbase49.
    return x + El("sumtaxdeducted", s22) + "</incomedata></rowsenum>\r\n";
  }
};

// A person who is not the main employer: one income row 101 of the filer with its tax.
Person Secondary(const std::string& year) {
  Person p;
  p.main = "0";
  // Only the 2022 variant writes deductedtax; in a 2024 file that element is rejected on its own.
  const std::string tax = year == "2022" ? "<advancetax>50.00</advancetax><deductedtax>50.00"
                                           "</deductedtax>"
                                         : "<advancetax>50.00</advancetax>";
  p.incomes = {Income("101", kFiler, "1000.00", tax)};
  // Clearing these drops 8.1 and every taxbase49 column. With taxbase49 off as well, only the
  // income rows and s22 remain.
  p.tb251 = p.taxbase = p.tb491 = p.tax = p.diff = p.s20 = "";
  p.taxbase49 = false;
  // Equals the 50.00 advance tax on the single row.
  p.s22 = "50.00";
  return p;
}

// A main employer with one income row 101 of 1000.00 and no tax withheld; `reliefs` go into
// taxbase49 with the columns 17, 18 and 19 given.
Person Small(const std::string& reliefs = "", const std::string& c17 = "1000.00",
             const std::string& c18 = "100.00", const std::string& c19 = "100.00") {
  // 8.2 stays empty, so 8.3 equals 8.1 at 1000.00. The defaults 17 = 1000.00 and 18 = 19 = 100.00
  // follow from no reliefs and no tax withheld, matching s22 of 0.00.
  Person p;
  p.incomes = {Income("101", kFiler, "1000.00")};
  p.tb251 = p.taxbase = "1000.00";
  p.reliefs = reliefs;
  p.tb491 = c17;
  p.tax = c18;
  p.diff = c19;
  p.s20 = "";
  p.s22 = "0.00";
  return p;
}

// Header with isterm 0, the given year (2024 by default) and kFiler as the EIK, then each person's
// XML in order.
std::string FileOf736(const std::vector<Person>& persons, const std::string& year = "2024") {
  std::string x = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec736>\r\n<isterm>0"
                  "</isterm>\r\n<year>" +
                  year + "</year>\r\n<part1>" + El("eik", kFiler) + El("name", "ФИРМА") +
                  "</part1>\r\n<part2>\r\n";
  for (const Person& p : persons) x += p.Xml();
  return x + "</part2>\r\n</dec736>\r\n";
}

// Takes a directory where PrintErrors writes its report, and no database.
class Check736 : public ::testing::Test {
 protected:
  std::string Check(const std::string& text) {
    // 2026 is passed as the current year, as in the paragraph 1 tests.
    screen = std::make_unique<CCheck736Dlg>(prompter, dir.path(), 2026);
    if (!screen->OpenBytes(Utf8ToCp1251(text))) return "refused";
    screen->ReadToEnd();
    EXPECT_TRUE(screen->Finished());
    return screen->ErrorText();
  }
  // Fresh directory for the report file, read back by the report test.
  TempDir dir;
  // Records the messages shown and the files opened, for later assertions.
  ScriptedPrompter prompter;
  std::unique_ptr<CCheck736Dlg> screen;
};

// Each Person below differs from good or from Small in one place, so each case expects only the
// lines that one change causes.
TEST_F(Check736, PersonAndIncomeRowRules) {
  const std::string ok = kStatementValidMessage;
  Person good;
  Person code8;
  code8.corr = "8";
  Person no_taxbase49 = good;
  no_taxbase49.taxbase49 = false;
  Person other_payer = good;
  // Same amounts as good, but paid by another payer, so the main employer has no 101 or 103 income
  // of its own.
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
  // Columns 17 and 18 follow from 8622.00 less the 8000.00 relief, so the only line expected is
  // the 7920 limit line.
  relief8.tb491 = "622.00";
  relief8.tax = "62.20";
  relief8.diff = "-737.00";
  relief8.s20 = "";
  relief8.s22 = "800.00";
  Person bad_amount = good;
  // Three decimals fail the amount format, which FileAmountText below also rejects for "1.234".
  bad_amount.s22 = "862.001";
  Person wrong_base = good;
  // One cent low. The case expects both the 8.1 line and the 8.3 line, since 8.3 stays 8622.00 and
  // no longer equals 8.1 + 8.2.
  wrong_base.tb251 = "8621.99";
  Person first_empty = good;
  // A single space counts as an empty first name.
  first_empty.first = " ";
  Person latin = good;
  latin.third = "IVANOV";
  Person not_main_2021 = Secondary("2021");
  // A secondary person given a children's relief: an error in 2021, accepted in 2022.
  not_main_2021.reliefs = "<taxreductionchildren>100.00</taxreductionchildren>";
  not_main_2021.taxbase49 = true;
  Person not_main_2022 = Secondary("2022");
  not_main_2022.reliefs = "<taxreductionchildren>100.00</taxreductionchildren>";
  not_main_2022.taxbase49 = true;
  Person refund_2022 = Secondary("2022");
  refund_2022.incomes = {Income("101", kFiler, "1000.00",
                                "<advancetax>50.00</advancetax><refundamount>10.00"
                                "</refundamount><deductedtax>40.00</deductedtax>")};
  // 50.00 advance tax less the 10.00 refund gives 40.00 deducted and 40.00 in s22. Without a
  // children's relief, the refund alone yields the column 15 and 16 line.
  refund_2022.s22 = "40.00";
  Person refund_2023 = Secondary("2023");
  // In 2023 the refundamount element is itself rejected.
  refund_2023.incomes = {Income("101", kFiler, "1000.00",
                                "<advancetax>50.00</advancetax><refundamount>10.00"
                                "</refundamount>")};
  Person corr5 = good;
  corr5.corr = "5";
  Person type2 = good;
  type2.type = "2";
  Person ident9 = good;
  ident9.ident = "750101001";
  Person bad_egn = good;
  bad_egn.ident = "7501010011";
  Person main2 = Secondary("2024");
  main2.main = "2";
  Person no_incomedata = good;
  no_incomedata.incomedata = false;
  // Income rows added to the example person (the row 101 of the filer stays first).
  auto with_row = [&good](const std::string& row) {
    Person p = good;
    p.incomes.push_back(row);
    return p;
  };
  // A five-digit payer fails the same EIK line as a payer with a wrong check digit.
  Person bad_payer = with_row(Income("102", "12345", "10.00"));
  Person not_main_other = Secondary("2024");
  // Not the main employer, yet the income comes from another payer.
  not_main_other.incomes = {Income("101", kOtherEgn, "1000.00", "<advancetax>50.00</advancetax>")};
  Person code102_other = with_row(Income("102", kOtherEgn, "10.00"));
  Person payer_checksum = with_row(Income("101", "121212122", "10.00"));
  Person blank_payer_name =
      with_row("<rowsenum><incomecode>102</incomecode><employereik>121212121</employereik>"
               "<employername> </employername><income>10.00</income></rowsenum>");
  Person deducted_2024 = Secondary("2024");
  deducted_2024.incomes = {Income("101", kFiler, "1000.00",
                                  "<advancetax>50.00</advancetax><deductedtax>50.00"
                                  "</deductedtax>")};
  // The eiktransfrom cases. On another payer's row, the field is not allowed at all; equal to that
  // payer, the equal-to-payer line is added too. On the filer's row, it equals both the payer and
  // the filer, giving both lines.
  Person transform_short =
      with_row(Income("102", kFiler, "10.00", "<eiktransfrom>12345</eiktransfrom>"));
  Person transform_other_payer =
      with_row(Income("101", kOtherEgn, "10.00", "<eiktransfrom>131313131</eiktransfrom>"));
  Person transform_is_payer = with_row(
      Income("101", kOtherEgn, "10.00", std::string("<eiktransfrom>") + kOtherEgn +
                                            "</eiktransfrom>"));
  Person transform_is_filer =
      with_row(Income("102", kFiler, "10.00", "<eiktransfrom>121212121</eiktransfrom>"));
  Person no_251 = good;
  no_251.tb251 = "";
  // A 103 row added while 8.2 stays empty.
  Person no_253 = with_row(Income("103", kFiler, "100.00"));

  // Person-level consistency on a main employer with c83 = 1000.00 (each with the columns 17
  // to 19 that follow from its reliefs, so that only the line under test is written).
  Person c8_over = Small("<taxreductiondisabled>1000.01</taxreductiondisabled>", "0.00", "0.00",
                         "0.00");
  // 100.01 is one cent over 10 % of 8.3. 17 is 1000.00 - 100.01 = 899.99, and 10 % of that rounds
  // to 90.00 for 18 and 19, so only the column 9 line appears.
  Person c9_over = Small("<taxreductionins>100.01</taxreductionins>", "899.99", "90.00", "90.00");
  Person c10_over =
      Small("<taxreductionhealthins>100.01</taxreductionhealthins>", "899.99", "90.00", "90.00");
  // 5 % of 1000.00 is 50.00. 17 = 949.99 and 18 = 19 = 95.00.
  Person c12_over =
      Small("<taxreductiondonation01>50.01</taxreductiondonation01>", "949.99", "95.00", "95.00");
  // 15 % of 1000.00 is 150.00. 17 = 849.99 and 18 = 19 = 85.00.
  Person c13_over =
      Small("<taxreductiondonation02>150.01</taxreductiondonation02>", "849.99", "85.00", "85.00");
  // 50 % of 1000.00 is 500.00. 17 = 499.99 and 18 = 19 = 50.00.
  Person c14_over =
      Small("<taxreductiondonation03>500.01</taxreductiondonation03>", "499.99", "50.00", "50.00");
  // 50.00 + 150.00 + 450.01 = 650.01, one cent over 65 %, while each relief is within its own
  // limit. 17 = 1000.00 - 650.01 = 349.99.
  Person c12_14_over = Small("<taxreductiondonation01>50.00</taxreductiondonation01>"
                             "<taxreductiondonation02>150.00</taxreductiondonation02>"
                             "<taxreductiondonation03>450.01</taxreductiondonation03>",
                             "349.99", "35.00", "35.00");
  // The income is raised to 20000.00, so 17 = 20000.00 - 18000.01 = 1999.99 stays positive and 18
  // = 19 = 200.00.
  Person c15_over = Small("<taxreductionchildren>18000.01</taxreductionchildren>", "1999.99",
                          "200.00", "200.00");
  c15_over.incomes = {Income("101", kFiler, "20000.00")};
  c15_over.tb251 = c15_over.taxbase = "20000.00";
  // 8.2 of 0.01 with no 103 row. 8.3 and 17 are set to 1000.01 = 8.1 + 8.2, so only the 8.2 line
  // appears.
  Person c82_off = Small("", "1000.01");
  c82_off.tb253 = "0.01";
  c82_off.taxbase = "1000.01";
  // 17 is one cent short of 8.3 with no reliefs.
  Person c17_off = Small("", "999.99");
  // 19 should be 100.00 less 0.00 withheld; 99.00 fails.
  Person c19_off = Small("", "1000.00", "100.00", "99.00");
  Person c19_plus_c21 = Small();  // tax withheld on a row 102 counts in 22, not in 19
  // The 1.00 withheld on the 102 row goes to 21, while 19 stays 100.00.
  c19_plus_c21.incomes.push_back(Income("102", kFiler, "10.00", "<advancetax>1.00</advancetax>"));
  c19_plus_c21.s21 = "1.00";
  Person c20_over_c19 = Small();
  // 20 of 100.01 is over the 100.00 of 19. 22 = 0.00 withheld + 100.01 keeps the 22 line quiet.
  c20_over_c19.s20 = c20_over_c19.s22 = "100.01";
  Person c19_minus_c20 = Small("", "1000.00", "100.00", "-50.00");  // 150.00 withheld
  c19_minus_c20.incomes = {Income("101", kFiler, "1000.00", "<advancetax>150.00</advancetax>")};
  // 19 = 100.00 - 150.00 = -50.00, so 20 must be 0.00. 22 = 150.00 + 1.00 keeps the 22 line quiet.
  c19_minus_c20.s20 = "1.00";
  c19_minus_c20.s22 = "151.00";
  Person c19_minus_c21 = c19_minus_c20;
  c19_minus_c21.s20 = "";
  // 21 of 50.01 is over |19| = 50.00. 22 = 150.00 - 50.01 = 99.99.
  c19_minus_c21.s21 = "50.01";
  c19_minus_c21.s22 = "99.99";
  Person c22_off = Small();
  // Nothing withheld and 20 and 21 empty, so 22 should be 0.00.
  c22_off.s22 = "0.01";

  // Shared fragment of the missing-or-invalid lines; the cases put either " " or ":" between the
  // row word and the number before it.
  const std::string field = " липсва/некоректна стойност в поле ";
  const std::string payer_eik_line =
      "На ред 1" + field +
      "Данни за работодателя  изплатил дохода: ЕИК/Сл. № от регистъра на ГЪФ\r\n";
  const std::string t_other_payer =
      "На ред 1 при подаване на данни за друг платец на доходи не се попълва ЕИК на "
      "преобразуващото се предприятие\r\n";
  const std::string t_is_payer =
      "На ред 1 Полета '2.1.ЕИК' и '23.ЕИК на преобразуващото се предприятие съвпадат\r\n";
  const std::string t_is_filer =
      "На ред 1 Поле '23.ЕИК на преобразуващото се предприятие съвпада с ЕИК на подаващия "
      "данните\r\n";
  // Expected twice. In the 8-over-8.3 case, 17 given as 0.00 cannot equal 1000.00 - 1000.01.
  const std::string c17_line =
      "На ред 1 Стойността на поле '17...' е различна от сумата в поле 8.3 – сборът от сумите "
      "в полета от 8 до 16\r\n";

  // what names the case for SCOPED_TRACE, and errors is the exact ErrorText expected.
  struct Case {
    const char* what;
    std::string file;
    std::string errors;
  } const cases[] = {
      {"the entry screen's example", FileOf736({good}), ok},
      {"the small main employer", FileOf736({Small()}), ok},
      {"code 8 with names and identifier only", FileOf736({code8}), ok},
      {"correction code 5", FileOf736({corr5}), "На ред 1" + field + "Код корекция\r\n"},
      {"identtype 2", FileOf736({type2}), "На ред:1" + field + "Тип идентификатор\r\n"},
      {"ident of 9 digits", FileOf736({ident9}),
       "На ред 1" + field + "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ \r\n"},
      {"an ЕГН with a wrong check digit", FileOf736({bad_egn}),
       "На ред 1" + field + "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ \r\n"},
      {"ismainemployer 2", FileOf736({main2}),
       "На ред:1" + field +
           "Работодател по основно трудово правоотношение към 31 декември на данъчната "
           "година\r\n"},
      {"no incomedata", FileOf736({no_incomedata}),
       "На ред:1 липсва/некоректна стойност таг incomedata\r\n"},
      {"a payer EIK of 5 digits", FileOf736({bad_payer}), payer_eik_line},
      {"not main, income of another payer", FileOf736({not_main_other}),
       "На ред 1 Ако не е основен работодател към 31.12 може да попълва данни за доходи, "
       "изплатени само от него\r\n"},
      {"main, code 102 of another payer", FileOf736({code102_other}),
       "На ред 1 При попълнен код на доход различен 101 и 103 може да попълва данни за доходи, "
       "изплатени само от него\r\n"},
      {"a payer EIK with a wrong check digit", FileOf736({payer_checksum}), payer_eik_line},
      {"a blank payer name", FileOf736({blank_payer_name}),
       "На ред:1" + field + "Данни за работодателя  изплатил дохода: ИМЕ/НАИМЕНОВАНИЕ\r\n"},
      {"deductedtax in 2024", FileOf736({deducted_2024}),
       "На ред 1 е наличен елемент deductedtax\r\n"},
      {"eiktransfrom of 5 digits", FileOf736({transform_short}),
       "На ред 1 некоректна стойност в поле 23.ЕИК на преобразуващото се предприятие\r\n"},
      {"eiktransfrom on another payer's row", FileOf736({transform_other_payer}), t_other_payer},
      {"eiktransfrom equal to another payer", FileOf736({transform_is_payer}),
       t_other_payer + t_is_payer},
      {"eiktransfrom equal to the filer", FileOf736({transform_is_filer}),
       t_is_payer + t_is_filer},
      {"main employer without 8.1", FileOf736({no_251}),
       "На ред 1" + field + "Годишна данъчна основа по чл. 25, ал. 1 от ЗДДФЛ\r\n"},
      {"a row 103 needs 8.2", FileOf736({no_253}),
       "На ред 1" + field + "Годишна данъчна основа по чл. 25, ал. 3 от ЗДДФЛ\r\n"},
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
      {"8 over 8.3 (17 cannot follow)", FileOf736({c8_over}),
       "На ред 1 Стойността на поле '8.Данъчно .....' не може да е по-голямо от поле "
       "'8.3....'\r\n" +
           c17_line},
      {"9 over 10 % of 8.3", FileOf736({c9_over}),
       "На ред 1 Стойността на поле '9.ДО за .....' не може да е по-голямо от 10% от поле "
       "'8.3....'\r\n"},
      {"10 over 10 % of 8.3", FileOf736({c10_over}),
       "На ред 1 Стойността на поле '10.Данъчно .....' не може да е по-голямо от 10% от поле "
       "'8.3....'\r\n"},
      {"12 over 5 % of 8.3", FileOf736({c12_over}),
       "На ред 1 Стойността на поле '12.лица с код 01' не може да е по-голямо от 5% от поле "
       "'8.3....'\r\n"},
      {"13 over 15 % of 8.3", FileOf736({c13_over}),
       "На ред 1 Стойността на поле '13.лица с код 02' не може да е по-голямо от 15% от поле "
       "'8.3....'\r\n"},
      {"14 over 50 % of 8.3", FileOf736({c14_over}),
       "На ред 1 Стойността на поле '14.лица с код 03' не може да е по-голямо от 50% от поле "
       "'8.3....'\r\n"},
      {"12 + 13 + 14 over 65 % of 8.3", FileOf736({c12_14_over}),
       "На ред 1 Сумата на стойностите на полета '12.', '13.' и '14.' не може да е по-голямо от "
       "65% от поле '8.3....'\r\n"},
      {"15 over 18000 in 2024", FileOf736({c15_over}),
       "На ред 1 Стойността на поле '15.ДО по чл.22в от ЗДДФЛ' не може да е по-голямо от 18000 "
       "лв.\r\n"},
      {"8.2 without a row 103", FileOf736({c82_off}),
       "На ред 1 Стойността на поле '8.2...' е различна от сборът от сумите в колона 3 – сборът "
       "от сумите в колона 4 и/или колона 5 х 10% за доходите с код 103\r\n"},
      {"17 differs from 8.3 less the reliefs", FileOf736({c17_off}), c17_line},
      {"19 differs from 18 less the tax withheld", FileOf736({c19_off}),
       "На ред 1 Стойността на поле '19...' е различна от разлика между поле 18 и сбора от "
       "сумите в поле 7 за доходите с код 101 и 103\r\n"},
      {"19 above 0 with 21", FileOf736({c19_plus_c21}),
       "На ред 1 ако стойността на поле '19...' е по-голяма от 0.00 то поле '21... не може да е "
       "по-голямо от '0.00'\r\n"},
      {"20 over 19", FileOf736({c20_over_c19}),
       "На ред 1 ако стойността на поле '20... не може да е по-голямо от поле '19...'\r\n"},
      {"19 below 0 with 20", FileOf736({c19_minus_c20}),
       "На ред 1 ако стойността на поле '19...' е по-малка от 0.00 то поле '20... не може да е "
       "по-голямо от '0.00'\r\n"},
      {"21 over the absolute value of 19", FileOf736({c19_minus_c21}),
       "На ред 1 ако стойността на поле '21... не може да е по-голямо от абсолютната стнойност "
       "на поле '19...'\r\n"},
      {"22 differs from 20 + the tax withheld - 21", FileOf736({c22_off}),
       "На ред 1 Стойността на поле '22...' е различна сбора от сумите в поле '7...' + поле "
       "'20...' – поле '21...'\r\n"},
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
    // All cases share one loop, so the trace tags each failing EXPECT with the case name.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.file), c.errors);
  }
}

// The details keep amounts in cents (10000.00 is 1000000, 1378.00 is 137800, 62.00 is 6200), while
// rows() keeps the column text as read.
TEST_F(Check736, PersonsInMemoryServeTheDetails) {
  Person second = Secondary("2024");
  // identtype 1 with a 10-digit identifier, which the details record as not an ЕГН.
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
  // An index past the last person gives nullptr.
  EXPECT_EQ(screen->DetailsOf(2), nullptr);
}

// The report holds the error lines in windows-1251 followed by one 0x1A byte, and the prompter is
// asked to open the written file.
TEST_F(Check736, ErrorReportIsWindows1251WithItsEndByte) {
  Person latin;
  latin.third = "IVANOV";
  Check(FileOf736({latin}));
  ASSERT_TRUE(screen->PrintErrors());
  EXPECT_EQ(ReadFileBytes(dir.File("Report_Errors736.txt")),
            Utf8ToCp1251("На ред 1 липсва/некоректна стойност в поле Фамилно име\r\n") + "\x1A");
  EXPECT_EQ(prompter.opened.back(), dir.File("Report_Errors736.txt"));

  // A directory that the test never creates, so the report cannot be written: PrintErrors returns
  // false and shows the cannot-create message.
  CCheck736Dlg nowhere(prompter, dir.File("missing/folder"), 2026);
  EXPECT_FALSE(nowhere.PrintErrors());
  EXPECT_EQ(prompter.messages.back().text, kCannotCreateErrorReport736Message);
}

// The second argument allows a leading minus; without it, "-1" is rejected.
TEST(FileAmountText, Rule) {
  // At most 12 whole digits and 2 decimals; a trailing point, or one decimal, is accepted.
  for (const char* good : {"0", "12", "12.5", "12.50", "12.", "999999999999.99"}) {
    EXPECT_TRUE(FileAmountText(good, false)) << good;
  }
  // 13 whole digits: more than any amount the program holds, so no sum can overflow.
  for (const char* bad : {"", ".5", "1.234", "1,5", "-1", "1.2.3", " 1", "1000000000000",
                          "99999999999999999999999"}) {
    EXPECT_FALSE(FileAmountText(bad, false)) << bad;
  }
  // With the sign allowed, a lone or doubled minus still fails.
  EXPECT_TRUE(FileAmountText("-10.00", true));
  EXPECT_FALSE(FileAmountText("-", true));
  EXPECT_FALSE(FileAmountText("--1", true));
}

}  // namespace
}  // namespace tarv::test
