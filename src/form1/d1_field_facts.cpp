/*
 * Builds one constexpr table that describes each control of the form 1 entry sheet and lets
 * callers look an entry up by D1Field. Each entry holds the control's page, printed number, value
 * kind, width, shown years, year-dependent labels, rate table, rule column, stored TARV1 member
 * and submission-file field. Rows come from FactsPlain or from the narrower builders that call it.
 * FactsInFile and FactsNamed then wrap a row to set its file field and short name. D1FieldFactsOf
 * reads a function-local static index, filled from the table on its first call. LabelIn chooses a
 * row's label for a given year.
 */
#include "form1/d1_field_facts.h"

#include <array>

namespace tarv {
namespace {

// The header's int limits serve as the open ends, so a row built with the default years is shown
// in every year.
constexpr int kFactsEarliest = kD1AnyYearFrom;
constexpr int kFactsLatest = kD1AnyYearTo;

// Edits of a day of a period and the positions of field 16 are narrow boxes in a row.
constexpr int kFactsDayBoxWidth = 40;
// Each box of field 16 holds a single digit, so it is narrower than a day edit.
constexpr int kFactsDigitBoxWidth = 28;
// Amounts are typed with up to twelve characters.
constexpr int kFactsAmountLength = 12;

// ---- Labels, each with the years it is shown for
constexpr D1FieldLabel kD1LabelCorrection[] = {{kFactsEarliest, kFactsLatest, "1.Код корекция"}};
// Most labels have a single range covering all years, so LabelIn returns the same text in any
// year.
constexpr D1FieldLabel kD1LabelMonth[] = {{kFactsEarliest, kFactsLatest, "2.Месец"}};
constexpr D1FieldLabel kD1LabelYear[] = {{kFactsEarliest, kFactsLatest, "3.Година"}};
constexpr D1FieldLabel kD1LabelEik[] = {
    {kFactsEarliest, kFactsLatest, "4.Код на задълженото лице"}};
// This label is the bare number. The identifier's own row (kIdentifier) has no label and shares
// the printed number "5".
constexpr D1FieldLabel kD1LabelIdentKind[] = {{kFactsEarliest, kFactsLatest, "5."}};
constexpr D1FieldLabel kD1LabelBirthDay[] = {
    {kFactsEarliest, kFactsLatest, "5.1.Дата на раждане:"}};
constexpr D1FieldLabel kD1LabelSex[] = {{kFactsEarliest, kFactsLatest, "5.2.ПОЛ"}};
constexpr D1FieldLabel kD1LabelFamily[] = {{kFactsEarliest, kFactsLatest, "6.Фамилия"}};
constexpr D1FieldLabel kD1LabelInitials[] = {{kFactsEarliest, kFactsLatest, "7.Инициали"}};
constexpr D1FieldLabel kD1LabelC12[] = {{kFactsEarliest, kFactsLatest, "12.Вид осигурен"}};
constexpr D1FieldLabel kD1LabelC121[] = {
    {kFactsEarliest, kFactsLatest,
     "12.1.Пореден номер на квалификационна група професии на осигурения"}};
constexpr D1FieldLabel kD1LabelC122[] = {
    {kFactsEarliest, kFactsLatest, "12.2.Код иконом. дейност на осигурения"}};
constexpr D1FieldLabel kD1LabelC123[] = {
    {kFactsEarliest, kFactsLatest,
     "12.3.Пореден номер на основната иконом. дейност на осигурителя"}};
constexpr D1FieldLabel kD1LabelC124[] = {
    {kFactsEarliest, kFactsLatest,
     "12.4.Осигурителят дължи вноски по ЗГВ на работниците и служителите при "
     "несъстоятелност на работодателя"}};
constexpr D1FieldLabel kD1LabelC13[] = {
    {kFactsEarliest, kFactsLatest, "13.Код продъл- жаване на осигуряването"}};
constexpr D1FieldLabel kD1LabelC13_1[] = {
    {kFactsEarliest, kFactsLatest, "13.Код за сумирано изчисляване на работното време"}};
// There are two ranges that meet between 2011 and 2012 without overlapping, so each year matches
// exactly one text. For example, 2011 gets the second entry.
constexpr D1FieldLabel kD1LabelC14[] = {
    {2012, kFactsLatest, "14.Ден, от който осигуряването е възникнало/ възобновено"},
    {kFactsEarliest, 2011, "14.Ден, от който осигуряването е възникнало"}};
// Like kD1LabelC14, the later range is listed first. Because LabelIn takes the first match, the
// order only matters if ranges overlap.
constexpr D1FieldLabel kD1LabelC15[] = {
    {2012, kFactsLatest, "15.Последен ден в осигуряване"},
    {kFactsEarliest, 2011, "15.Ден, в който осигуряването е прекратено"}};
constexpr D1FieldLabel kD1LabelCode15_1[] = {
    {kFactsEarliest, kFactsLatest, "15.1.Код за прекратяване на осигуряването"}};
constexpr D1FieldLabel kD1LabelP1[] = {
    {kFactsEarliest, kFactsLatest, "16.Дни в осигуряване - общо"}};
constexpr D1FieldLabel kD1LabelC161[] = {{kFactsEarliest, kFactsLatest, "16.1.Дни в осигуряване"}};
// There are three ranges: up to 2013, 2014 to 2018, and from 2019. A year such as 2016 falls into
// the middle entry.
constexpr D1FieldLabel kD1LabelC162[] = {
    {2019, kFactsLatest,
     "16.2.Дни във временна неработоспособност и/или дни с право на обезщетение по "
     "чл. 53в от КСО"},
    {2014, 2018,
     "16.2.Дни във временна неработоспособност и/или дни с право на обезщетение по "
     "чл. 53а от КСО"},
    {kFactsEarliest, 2013, "16.2.Дни във временна неработоспособност"}};
// This has the same three year ranges as 16.2, so both labels change together.
constexpr D1FieldLabel kD1LabelC163[] = {
    {2019, kFactsLatest, "16.3.Дни за отглеждане на дете"},
    {2014, 2018, "16.3.Дни за отглеждане на малко дете"},
    {kFactsEarliest, 2013,
     "16.3.Дни за отгл.на малко дете и в непл.отпуск за бременност и раждане"}};
constexpr D1FieldLabel kD1LabelC164[] = {
    {kFactsEarliest, kFactsLatest,
     "16.4.Дни без осигурителни вноски, зачетени за осигурителен стаж"}};
// From 2014 the text drops its exception for the days in 16.А. 16.6 follows the same split.
constexpr D1FieldLabel kD1LabelC165[] = {
    {2014, kFactsLatest, "16.5.Дни в трудова злополука"},
    {kFactsEarliest, 2013, "16.5.Дни в трудова злополука с изключение на дните по т.16А"}};
constexpr D1FieldLabel kD1LabelC166[] = {
    {2014, kFactsLatest, "16.6.Дни в професионална болест"},
    {kFactsEarliest, 2013, "16.6.Дни в професионална болест с изключение на дните по т.16А"}};
constexpr D1FieldLabel kD1LabelC16A[] = {
    {kFactsEarliest, kFactsLatest,
     "16.А.Дни във временна неработоспособност, платени от работодателя"}};
constexpr D1FieldLabel kD1LabelC167[] = {
    {kFactsEarliest, kFactsLatest, "16.7.Отработени часове - общо"}};
constexpr D1FieldLabel kD1LabelC168[] = {
    {kFactsEarliest, kFactsLatest, "16.8.В т.ч. извънреден труд"}};
// There are four ranges that together cover every year, and 2014 has a range of its own. For
// example, 2014 matches only the third entry, and 2015 matches the fourth.
constexpr D1FieldLabel kD1LabelC17[] = {
    {kFactsEarliest, 2004,
     "17.Парично обезщетение,върху което се дължат ос. вноски за периодите на "
     "временна нерабо- тоспособност или бременност и раждане"},
    {2005, 2013,
     "17.Доход,върху който се дължат здравноос. вноски за периодите на временна "
     "нерабо- тоспособност или бременност и раждане"},
    {2014, 2014,
     "17.Доход,върху който се дължат здравноос. вноски за лицата по чл.40, ал.1, т.5 "
     "от ЗЗО, с изкл. на лицата в отпуск по чл.164 от КТ"},
    {2015, kFactsLatest,
     "17.Доход,върху който се дължат здравноос. вноски за лицата по чл.40, ал.1, т.5 от "
     "ЗЗО"}};
// The change falls between 2004 and 2005, matching the split used by field 17.
constexpr D1FieldLabel kD1LabelC171[] = {
    {kFactsEarliest, 2004,
     "17.1.Парично обезщетение за отглеждане на дете до 2 години,върху "
     "което се дължат вноски за здравно осигуряване."},
    {2005, kFactsLatest,
     "17.1.Доход, върху който се дължат здравноос. вноски за периодите на "
     "отпуск за отглеждане на дете"}};
constexpr D1FieldLabel kD1LabelC172[] = {
    {kFactsEarliest, kFactsLatest, "17.2.Доход, от който е определено паричното обезщетение"}};
// Labels of rate lists hold only the number. What the list holds comes from the row's short_name,
// which is shown beside the number.
constexpr D1FieldLabel kD1LabelC18[] = {{kFactsEarliest, kFactsLatest, "18."}};
constexpr D1FieldLabel kD1LabelC1801[] = {{kFactsEarliest, kFactsLatest, "18.1."}};
constexpr D1FieldLabel kD1LabelC1802[] = {{kFactsEarliest, kFactsLatest, "18.2."}};
constexpr D1FieldLabel kD1LabelC19[] = {
    {kFactsEarliest, kFactsLatest, "19.Сума за социални разходи"}};
constexpr D1FieldLabel kD1LabelC2001[] = {{kFactsEarliest, kFactsLatest, "20."}};
constexpr D1FieldLabel kD1LabelC21[] = {{kFactsEarliest, kFactsLatest, "21.Осигурителен доход"}};
constexpr D1FieldLabel kD1LabelC2201[] = {{kFactsEarliest, kFactsLatest, "22."}};
constexpr D1FieldLabel kD1LabelC2211[] = {{kFactsEarliest, kFactsLatest, "22.1."}};
constexpr D1FieldLabel kD1LabelC2221[] = {{kFactsEarliest, kFactsLatest, "22.2."}};
constexpr D1FieldLabel kD1LabelC2301[] = {{kFactsEarliest, kFactsLatest, "23."}};
constexpr D1FieldLabel kD1LabelC24[] = {
    {kFactsEarliest, kFactsLatest, "24.Осигурителен доход за ДЗПО"}};
constexpr D1FieldLabel kD1LabelC2501[] = {{kFactsEarliest, kFactsLatest, "25."}};
constexpr D1FieldLabel kD1LabelC2601[] = {{kFactsEarliest, kFactsLatest, "26."}};
constexpr D1FieldLabel kD1LabelC27[] = {
    {kFactsEarliest, kFactsLatest, "27.Доход, върху който се дължат само здравноос. вноски"}};
constexpr D1FieldLabel kD1LabelC2801[] = {{kFactsEarliest, kFactsLatest, "28."}};
constexpr D1FieldLabel kD1LabelC29[] = {
    {kFactsEarliest, kFactsLatest, "29.Брутно трудово възнаграждение"}};
constexpr D1FieldLabel kD1LabelC30[] = {
    {kFactsEarliest, kFactsLatest, "30.Размер вноска за фонд ГВРС върху сумата в т.29"}};
constexpr D1FieldLabel kD1LabelC31[] = {
    {kFactsEarliest, kFactsLatest, "31.Начислен месечен облагаем доход по чл.24 от ЗДДФЛ"}};
// The text changes from 2024 on, and 2023 and earlier keep the shorter label.
constexpr D1FieldLabel kD1LabelC31A[] = {
    {2024, kFactsLatest, "31.А.Начислен месечен данък/данък по чл.41а от ЗДДФЛ"},
    {kFactsEarliest, 2023, "31.А.Начислен месечен данък"}};
constexpr D1FieldLabel kD1LabelC32[] = {
    {kFactsEarliest, kFactsLatest,
     "32.Лични вноски за допълнително доброволно пенсионно осигуряване"}};
constexpr D1FieldLabel kD1LabelC33[] = {
    {kFactsEarliest, kFactsLatest,
     "33.Лични вноски за доброволно здравно осигуряване и премии за живот"}};
// The last label row. Its field, kC34, is also the field that sizes the lookup index below.
constexpr D1FieldLabel kD1LabelC34[] = {{kFactsEarliest, kFactsLatest, "34.Нетно възнаграждение"}};

// ---- Row builders
constexpr D1FieldFacts FactsPlain(D1Field field, int page, std::string_view number,
                                  D1ValueKind kind, int max_length,
                                  std::span<const D1FieldLabel> labels = {},
                                  int first = kFactsEarliest, int last = kFactsLatest,
                                  int fixed_width = 0) {
  // Sets every common column. Columns it leaves unset keep the D1FieldFacts defaults: rate_table
  // kNone, no rule_column, a null stored member, file_field kSkip and an empty short_name.
  D1FieldFacts f;
  f.field = field;
  f.page = page;
  f.number = number;
  f.kind = kind;
  f.max_length = max_length;
  f.labels = labels;
  f.first_year = first;
  f.last_year = last;
  f.fixed_width = fixed_width;
  return f;
}

// Amount rows always use kAmount and twelve typed characters. Page 5 rows C31, C31A, C32 and C33
// pass std::nullopt, so no social column opens them.
constexpr D1FieldFacts FactsAmount(D1Field field, int page, std::string_view number,
                                   double D1Record::*stored, std::span<const D1FieldLabel> labels,
                                   std::optional<RuleColumn> opened_by, int first = kFactsEarliest,
                                   int last = kFactsLatest) {
  // The amount length comes from kFactsAmountLength, not from the caller.
  D1FieldFacts f = FactsPlain(field, page, number, D1ValueKind::kAmount, kFactsAmountLength, labels,
                              first, last);
  f.stored = stored;
  f.rule_column = opened_by;
  return f;
}

// Rate rows are drop-downs, so max_length is 0. Every rate row names both a rate table and a rule
// column.
constexpr D1FieldFacts FactsRate(D1Field field, int page, std::string_view number,
                                 double D1Record::*stored, D1RateTable table, RuleColumn column,
                                 std::span<const D1FieldLabel> labels = {},
                                 int first = kFactsEarliest, int last = kFactsLatest) {
  // The label span and years go through FactsPlain unchanged, so a rate row with no label gets an
  // empty span.
  D1FieldFacts f = FactsPlain(field, page, number, D1ValueKind::kRate, 0, labels, first, last);
  f.stored = stored;
  f.rate_table = table;
  f.rule_column = column;
  return f;
}

// Every day edit of 14 and 15 is on page 2, takes two digits, is 40 pixels wide and is shown in
// all years.
constexpr D1FieldFacts FactsDay(D1Field field, std::string_view number,
                                std::span<const D1FieldLabel> labels = {}) {
  // FactsDay passes the full year range on to FactsPlain, which is why it takes no year arguments
  // of its own.
  return FactsPlain(field, 2, number, D1ValueKind::kCount, 2, labels, kFactsEarliest, kFactsLatest,
                    kFactsDayBoxWidth);
}

// Each box of 16 is on page 3, takes one digit and is 28 pixels wide. Only P1 passes a last year
// (2016), so it is hidden from 2017 while P2 to P5 stay shown.
constexpr D1FieldFacts FactsPosition16(D1Field field, std::span<const D1FieldLabel> labels = {},
                                       int last = kFactsLatest) {
  return FactsPlain(field, 3, "16", D1ValueKind::kDigitBox, 1, labels, kFactsEarliest, last,
                    kFactsDigitBoxWidth);
}

// Takes the row by value and returns the changed copy, so FactsNamed can wrap another builder
// inside the constexpr table.
constexpr D1FieldFacts FactsNamed(D1FieldFacts facts, std::string_view short_name) {
  facts.short_name = short_name;
  return facts;
}

// Also takes the row by value. Rows that are never wrapped, such as 13.1, 13.2 and the positions
// of 16, keep file_field kSkip.
constexpr D1FieldFacts FactsInFile(D1FieldFacts facts, D1FileField file_field) {
  facts.file_field = file_field;
  return facts;
}

// The table by D1Field, built once.
struct D1FieldFactsIndex {
  // The array is sized by kC34's value plus one. The {} initializer leaves every slot null, so a
  // field without a row reads back as nullptr.
  std::array<const D1FieldFacts*, static_cast<size_t>(D1Field::kC34) + 1> by_field{};
  // Filled once from the table. If two rows named the same field, the later row's pointer would
  // win.
  D1FieldFactsIndex() {
    // The pointers point into the static kTable returned by D1FieldFactsTable, which lives for the
    // whole program.
    for (const D1FieldFacts& f : D1FieldFactsTable()) by_field[static_cast<size_t>(f.field)] = &f;
  }
};

}  // namespace

// Scans the labels in array order and returns the first whose inclusive range holds year. With
// kD1LabelC162 and year 2016, the first entry (from 2019) fails and the second (2014 to 2018)
// matches.
std::string_view D1FieldFacts::LabelIn(int year) const {
  for (const D1FieldLabel& l : labels) {
    if (year >= l.from && year <= l.to) return l.text;
  }
  // Returned for an empty label span or a year that no range covers. Examples are any row without
  // labels, such as the identifier or P2.
  return {};
}

// Type aliases keep the long table rows short. They are local to this function.
std::span<const D1FieldFacts> D1FieldFactsTable() {
  using F = D1Field;
  using K = D1ValueKind;
  using R = RuleColumn;
  using T = D1RateTable;
  using Rec = D1Record;
  // Static storage means the returned span stays valid after the call. Rows are in page order, one
  // per D1Field, and positions of 16 and 13.1 and 13.2 carry no file field.
  static constexpr D1FieldFacts kTable[] = {
      // Page 1
      FactsInFile(FactsPlain(F::kCorrection, 1, "1", K::kChoice, 0, kD1LabelCorrection),
                  D1FileField::kKKor),
      FactsInFile(FactsPlain(F::kMonth, 1, "2", K::kChoice, 0, kD1LabelMonth), D1FileField::kMonth),
      FactsInFile(FactsPlain(F::kYear, 1, "3", K::kChoice, 0, kD1LabelYear), D1FileField::kYear),
      FactsInFile(FactsPlain(F::kEik, 1, "4", K::kText, 13, kD1LabelEik), D1FileField::kEik),
      FactsInFile(FactsPlain(F::kIdentKind, 1, "5", K::kChoice, 0, kD1LabelIdentKind),
                  D1FileField::kIdentKind),
      FactsInFile(FactsPlain(F::kIdentifier, 1, "5", K::kText, 10), D1FileField::kEgn),
      FactsInFile(
          FactsPlain(F::kBirthDay, 1, "5.1", K::kChoice, 0, kD1LabelBirthDay, kFactsEarliest, 2014),
          D1FileField::kDayB),
      FactsInFile(FactsPlain(F::kBirthMonth, 1, "5.1", K::kChoice, 0, {}, kFactsEarliest, 2014),
                  D1FileField::kMonthB),
      FactsInFile(FactsPlain(F::kBirthYear, 1, "5.1", K::kText, 4, {}, kFactsEarliest, 2014),
                  D1FileField::kYearB),
      FactsInFile(FactsPlain(F::kSex, 1, "5.2", K::kChoice, 0, kD1LabelSex, kFactsEarliest, 2014),
                  D1FileField::kSex),
      FactsInFile(FactsPlain(F::kFamily, 1, "6", K::kText, 25, kD1LabelFamily),
                  D1FileField::kFamily),
      FactsInFile(FactsPlain(F::kInitials, 1, "7", K::kText, 2, kD1LabelInitials),
                  D1FileField::kInitials),
      // Page 2
      FactsInFile(FactsPlain(F::kC12, 2, "12", K::kCode, 2, kD1LabelC12), D1FileField::kC12),
      FactsInFile(FactsPlain(F::kC121, 2, "12.1", K::kChoice, 0, kD1LabelC121), D1FileField::kC121),
      FactsInFile(FactsPlain(F::kC122, 2, "12.2", K::kCode, 4, kD1LabelC122), D1FileField::kC122),
      FactsInFile(FactsPlain(F::kC123, 2, "12.3", K::kCode, 2, kD1LabelC123), D1FileField::kC123),
      FactsInFile(FactsPlain(F::kC124, 2, "12.4", K::kChoice, 0, kD1LabelC124, 2005, 2010),
                  D1FileField::kC124),
      FactsInFile(FactsPlain(F::kC13, 2, "13", K::kChoice, 0, kD1LabelC13, kFactsEarliest, 2014),
                  D1FileField::kC13),
      FactsPlain(F::kC13_1, 2, "13.1", K::kCount, 2, kD1LabelC13_1, 2015),
      FactsPlain(F::kC13_2, 2, "13.2", K::kCount, 2, {}, 2015),
      FactsInFile(FactsDay(F::kC14_1, "14.1", kD1LabelC14), D1FileField::kC14_1),
      FactsInFile(FactsDay(F::kC14_2, "14.2"), D1FileField::kC14_2),
      FactsInFile(FactsDay(F::kC14_3, "14.3"), D1FileField::kC14_3),
      FactsInFile(FactsDay(F::kC14_4, "14.4"), D1FileField::kC14_4),
      FactsInFile(FactsDay(F::kC14_5, "14.5"), D1FileField::kC14_5),
      FactsInFile(FactsDay(F::kC15_1, "15.1", kD1LabelC15), D1FileField::kC15_1),
      FactsInFile(FactsDay(F::kC15_2, "15.2"), D1FileField::kC15_2),
      FactsInFile(FactsDay(F::kC15_3, "15.3"), D1FileField::kC15_3),
      FactsInFile(FactsDay(F::kC15_4, "15.4"), D1FileField::kC15_4),
      FactsInFile(FactsDay(F::kC15_5, "15.5"), D1FileField::kC15_5),
      FactsInFile(FactsPlain(F::kCode15_1, 2, "15.1", K::kChoice, 0, kD1LabelCode15_1, 2017, 2020),
                  D1FileField::kCode151),
      // Page 3
      FactsPosition16(F::kP1, kD1LabelP1, 2016),
      FactsPosition16(F::kP2),
      FactsPosition16(F::kP3),
      FactsPosition16(F::kP4),
      FactsPosition16(F::kP5),
      FactsInFile(FactsPlain(F::kC161, 3, "16.1", K::kCount, 2, kD1LabelC161), D1FileField::kC161),
      FactsInFile(FactsPlain(F::kC162, 3, "16.2", K::kCount, 2, kD1LabelC162), D1FileField::kC162),
      FactsInFile(FactsPlain(F::kC163, 3, "16.3", K::kCount, 2, kD1LabelC163), D1FileField::kC163),
      FactsInFile(FactsPlain(F::kC164, 3, "16.4", K::kCount, 2, kD1LabelC164), D1FileField::kC164),
      FactsInFile(FactsPlain(F::kC165, 3, "16.5", K::kCount, 2, kD1LabelC165), D1FileField::kC165),
      FactsInFile(FactsPlain(F::kC166, 3, "16.6", K::kCount, 2, kD1LabelC166, 2005),
                  D1FileField::kC166),
      FactsInFile(FactsPlain(F::kC16A, 3, "16.А", K::kCount, 2, kD1LabelC16A, 2007),
                  D1FileField::kC16A),
      FactsInFile(FactsPlain(F::kC167, 3, "16.7", K::kCount, 3, kD1LabelC167, 2005),
                  D1FileField::kC167),
      FactsInFile(FactsPlain(F::kC168, 3, "16.8", K::kCount, 3, kD1LabelC168, 2005),
                  D1FileField::kC168),
      // Page 4
      FactsInFile(FactsAmount(F::kC17, 4, "17", &Rec::C17, kD1LabelC17, R::kC17),
                  D1FileField::kC17),
      FactsInFile(FactsAmount(F::kC171, 4, "17.1", &Rec::C171, kD1LabelC171, R::kC171,
                              kFactsEarliest, 2014),
                  D1FileField::kC171),
      FactsInFile(FactsAmount(F::kC172, 4, "17.2", &Rec::C172, kD1LabelC172, R::kC172, 2005, 2014),
                  D1FileField::kC172),
      FactsNamed(
          FactsInFile(FactsRate(F::kC18, 4, "18", &Rec::C18, T::kHealth, R::kC18, kD1LabelC18),
                      D1FileField::kC18),
          "ЗО върху 17 и 17.1"),
      FactsNamed(FactsInFile(FactsRate(F::kC1801, 4, "18.1", &Rec::C1801_2000, T::kSocial,
                                       R::kC1801, kD1LabelC1801, kFactsEarliest, 2004),
                             D1FileField::kC1801_2000),
                 "ДОО върху 17"),
      FactsNamed(FactsInFile(FactsRate(F::kC1802, 4, "18.2", &Rec::C1802_2000, T::kSocial,
                                       R::kC1802, kD1LabelC1802, kFactsEarliest, 2004),
                             D1FileField::kC1802_2000),
                 "ДОО върху 17"),
      FactsInFile(FactsAmount(F::kC19, 4, "19", &Rec::C19, kD1LabelC19, R::kC19),
                  D1FileField::kC19),
      FactsNamed(FactsInFile(FactsRate(F::kC2001, 4, "20", &Rec::C2001, T::kSocial, R::kC2001,
                                       kD1LabelC2001),
                             D1FileField::kC2001),
                 "ДОО върху 19"),
      FactsNamed(FactsInFile(FactsRate(F::kC2002, 4, "20", &Rec::C2002, T::kSocial, R::kC2002),
                             D1FileField::kC2002),
                 "ДОО върху 19"),
      FactsInFile(FactsAmount(F::kC21, 4, "21", &Rec::C21, kD1LabelC21, R::kC21),
                  D1FileField::kC21),
      FactsNamed(FactsInFile(FactsRate(F::kC2201, 4, "22", &Rec::C2201, T::kSocial, R::kC2201,
                                       kD1LabelC2201),
                             D1FileField::kC2201),
                 "ДОО върху 21"),
      FactsNamed(FactsInFile(FactsRate(F::kC2202, 4, "22", &Rec::C2202, T::kSocial, R::kC2202),
                             D1FileField::kC2202),
                 "ДОО върху 21"),
      FactsNamed(FactsInFile(FactsRate(F::kC2211, 4, "22.1", &Rec::C2211, T::kHealth, R::kC2211,
                                       kD1LabelC2211),
                             D1FileField::kC2211),
                 "ЗО върху 19 и 21"),
      FactsNamed(FactsInFile(FactsRate(F::kC2212, 4, "22.1", &Rec::C2212, T::kHealth, R::kC2212),
                             D1FileField::kC2212),
                 "ЗО върху 19 и 21"),
      FactsNamed(FactsInFile(FactsRate(F::kC2221, 4, "22.2", &Rec::C2221, T::kSocial, R::kC222,
                                       kD1LabelC2221, 2005),
                             D1FileField::kC2221),
                 "ТЗПБ"),
      FactsNamed(FactsInFile(
                     FactsRate(F::kC2301, 4, "23", &Rec::C2301, T::kSocial, R::kC23, kD1LabelC2301),
                     D1FileField::kC2301),
                 "Учителски пенсионен фонд"),
      FactsInFile(
          FactsAmount(F::kC24, 4, "24", &Rec::C24, kD1LabelC24, R::kC24, kFactsEarliest, 2004),
          D1FileField::kC24),
      FactsNamed(FactsInFile(
                     FactsRate(F::kC2501, 4, "25", &Rec::C2501, T::kSocial, R::kC25, kD1LabelC2501),
                     D1FileField::kC2501),
                 "ДЗПО в ППФ"),
      FactsNamed(FactsInFile(FactsRate(F::kC2601, 4, "26", &Rec::C2601, T::kSocial, R::kC2601,
                                       kD1LabelC2601),
                             D1FileField::kC2601),
                 "ДЗПО в УПФ"),
      FactsNamed(FactsInFile(FactsRate(F::kC2602, 4, "26", &Rec::C2602, T::kSocial, R::kC2602),
                             D1FileField::kC2602),
                 "ДЗПО в УПФ"),
      FactsInFile(FactsAmount(F::kC27, 4, "27", &Rec::C27, kD1LabelC27, R::kC27),
                  D1FileField::kC27),
      FactsNamed(FactsInFile(
                     FactsRate(F::kC2801, 4, "28", &Rec::C2801, T::kHealth, R::kC28, kD1LabelC2801),
                     D1FileField::kC2801),
                 "ЗО върху 27"),
      // Page 5
      FactsInFile(FactsAmount(F::kC29, 5, "29", &Rec::C29, kD1LabelC29, R::kC29, 2005),
                  D1FileField::kC29),
      FactsInFile(FactsRate(F::kC30, 5, "30", &Rec::C30, T::kSocial, R::kC30, kD1LabelC30, 2005),
                  D1FileField::kC30),
      FactsInFile(FactsAmount(F::kC31, 5, "31", &Rec::C31, kD1LabelC31, std::nullopt, 2005),
                  D1FileField::kC31),
      FactsInFile(FactsAmount(F::kC31A, 5, "31.А", &Rec::C31A, kD1LabelC31A, std::nullopt, 2007),
                  D1FileField::kC31A),
      FactsInFile(FactsAmount(F::kC32, 5, "32", &Rec::C32, kD1LabelC32, std::nullopt, 2005, 2018),
                  D1FileField::kC32),
      FactsInFile(FactsAmount(F::kC33, 5, "33", &Rec::C33, kD1LabelC33, std::nullopt, 2005, 2018),
                  D1FileField::kC33),
      FactsInFile(FactsAmount(F::kC34, 5, "34", &Rec::C34, kD1LabelC34, R::kC34, 2005),
                  D1FileField::kC34),

  };
  // Returns the whole table. Callers that need a single field's row use D1FieldFactsOf.
  return kTable;
}

// Looks a field up through the index, which is built on the first call only.
const D1FieldFacts* D1FieldFactsOf(D1Field field) {
  // A function-local static is initialized once, on the first call, and C++ makes that
  // initialization thread-safe.
  static const D1FieldFactsIndex index;
  const auto i = static_cast<size_t>(field);
  // The bounds check keeps a field value beyond kC34 from reading outside the array. Such a value
  // gives nullptr, like kNone.
  return i < index.by_field.size() ? index.by_field[i] : nullptr;
}

}  // namespace tarv
