/*
 * Checks a form 1 declaration file and turns the result into text. CCheckD1Dlg reads the file's
 * bytes and builds a ReferenceCache over the database with a D1FileReader on it. The file is read
 * in batches; once the reader is done, Finish builds the notes box text and writes the report. The
 * grid functions decode one record at a time and render its cells, keeping the last decoded row.
 * The report, the terminal summary and the notes come from the reader's monthly statistics and
 * format faults. After a finished read, PrintErrors writes the error report in Windows-1251, and
 * Import stores persons and declarations in one transaction. OpenFile and ChooseFile reset every
 * piece of per-file state.
 */
#include "form1/check_d1.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "form1/d1_codes.h"
#include "form1/export_d1.h"
#include "platform/file_access.h"
#include "platform/settings.h"
#include "platform/staged_file.h"
#include "text/cp1251.h"
#include "text/currency.h"
#include "text/format.h"
#include "ui/check_file_screen.h"

namespace tarv {
namespace {

using F = D1FileField;

// The end-of-file byte 0x1A, written after the last record of the error report in PrintErrors.
constexpr char kReportEndByte = '\x1A';

// The value as printf's "%g" writes it, in the C locale whatever the user's locale is.
std::string FormatG(double value) {
  char buf[64];
  // General format with six significant digits matches "%g": 1234.5 gives "1234.5" and 1234567.0
  // gives "1.23457e+06". to_chars ignores the locale, and 64 bytes hold any such result.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  return std::string(buf, result.ptr);
}

// The format must take exactly two ints; results longer than 511 bytes are cut.
std::string Printf(const char* format, int a, int b) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// The amount columns of the list from "КЛ.17" on, in order.
constexpr F kAmountColumns[] = {
    F::kC17,   F::kC171,  F::kC172,  F::kC18,   F::kC19,   F::kC2001, F::kC2002,
    F::kC21,   F::kC2201, F::kC2202, F::kC2211, F::kC2212, F::kC2221, F::kC2301,
    F::kC2501, F::kC2601, F::kC2602, F::kC27,   F::kC2801, F::kC29,   F::kC30,
    F::kC31,   F::kC31A,  F::kC32,   F::kC33,   F::kC34,
};
// The grid column of "КЛ.17". Columns 33 to 58 map in order onto the 26 fields of kAmountColumns,
// which matches the header list from "КЛ.17" to "КЛ.34".
constexpr int kFirstAmountColumn = 33;

// The text columns from "ВИД ОСИГ." to "КЛ.12.4" and from "КЛ.161" to "КЛ.168".
constexpr F kKindColumns[] = {F::kC12, F::kC121, F::kC122, F::kC123, F::kC124};
// Nine fields for grid columns 24 to 32, in the header order "КЛ.161" to "КЛ.168".
constexpr F kDayColumns[] = {F::kC161, F::kC162, F::kC163, F::kC164, F::kC165,
                             F::kC166, F::kC16A, F::kC167, F::kC168};

std::string Stored(const D1FileFields& f, F field) {
  // An absent field (one that failed its rule or was not read) gives an empty cell. A present one
  // is converted from Windows-1251 to UTF-8.
  return f.present.Has(field) ? Cp1251ToUtf8(f.Text(field)) : std::string();
}

// The five days of field 14 (first = kC14_1) or 15, two digits each; a day that failed its
// rule shows as "--".
std::string Days(const D1FileFields& f, F first) {
  std::string out;
  // Fields kC14_1 to kC14_1+4 must be consecutive in D1FileField. For example, with days "01" and
  // "15" present and three absent, the result is "0115------".
  for (int k = 0; k < 5; ++k) {
    const F day = static_cast<F>(Index(first) + k);
    out += f.present.Has(day) ? f.Text(day) : "--";
  }
  return out;
}

std::string TruncateCharacters(const std::string& text, size_t count) {
  // Counts code points, not bytes, so Cyrillic text (two UTF-8 bytes a letter) is never cut
  // mid-character.
  const std::u32string cps = Utf8ToCodePoints(text);
  if (cps.size() <= count) return text;
  return CodePointsToUtf8(std::u32string_view(cps).substr(0, count));
}

bool MonthIsClean(const D1FileReader& reader, int year, int month) {
  // A month with no statistics counts as not clean, so it is kept out of the recap and of
  // CanCompute.
  const D1MonthStats* stats = reader.Stats(year, month);
  return stats && stats->rejected == 0;
}

}  // namespace

const char* const kCheckD1Headers[kCheckD1ColumnCount] = {
    "Пор.№",
    "КОР.",
    "ГОДИНА",
    "МЕСЕЦ",
    "БУЛСТАТ",
    "ЕГН",
    "КЛ.5.1",
    "КЛ.5.2",
    "КЛ.5.3",
    "ФАМИЛИЯ",
    "ИНИЦ",
    "ПКОД",
    "ОБЛАСТ",
    "НАС.МЯСТО",
    "АДРЕС",
    "ВИД ОСИГ.",
    "КЛ.12.1",
    "КЛ.12.2",
    "КЛ.12.3",
    "КЛ.12.4",
    "КЛ.13",
    "КЛ.14",
    "КЛ.15",
    "КЛ.16",
    "КЛ.161",
    "КЛ.162",
    "КЛ.163",
    "КЛ.164",
    "КЛ.165",
    "КЛ.166",
    "КЛ.16А",
    "КЛ.167",
    "КЛ.168",
    "КЛ.17",
    "КЛ.17.1",
    "КЛ.17.2",
    "КЛ.18",
    "КЛ.19",
    "КЛ.20а",
    "КЛ.20б",
    "КЛ.21",
    "КЛ.22а",
    "КЛ.22б",
    "КЛ.22.1а",
    "КЛ.22.1б",
    "КЛ.22.2а",
    "КЛ.23",
    "КЛ.25",
    "КЛ.26а",
    "КЛ.26б",
    "КЛ.27",
    "КЛ.28",
    "КЛ.29",
    "КЛ.30",
    "КЛ.31",
    "КЛ.31А",
    "КЛ.32",
    "КЛ.33",
    "КЛ.34",
    "ГРЕШЕН",
    "ФЛАГ ЗА ИЗТОЧНИК ИЛИ ОК",
    "КЛ.15.1",
};

std::string CheckD1CellText(const D1FileFields& f, const CheckedRecord& record, size_t position,
                            int column) {
  // Amount columns 33 to 58 are empty when the field is absent; otherwise they show the number in
  // "%g" form.
  if (column >= kFirstAmountColumn && column < kFirstAmountColumn + 26) {
    const F field = kAmountColumns[column - kFirstAmountColumn];
    return f.present.Has(field) ? FormatG(f.Number(field)) : std::string();
  }
  switch (column) {
    case 0:
      // `position` is 1-based; CellText passes row + 1.
      return std::to_string(position);
    case 1:
      return f.present.Has(F::kKKor) ? ShownCorrectionCode(f.Text(F::kKKor)) : std::string();
    case 2:
      return Stored(f, F::kYear);
    case 3:
      return Stored(f, F::kMonth);
    case 4:
      return Stored(f, F::kEik);
    case 5:
      return Stored(f, F::kEgn);
    case 6:
      // The date is shown as day.month.year when any part is present, with missing parts left
      // empty, e.g. "12..1980".
      if (!f.present.Has(F::kDayB) && !f.present.Has(F::kMonthB) && !f.present.Has(F::kYearB)) {
        return {};
      }
      return Stored(f, F::kDayB) + "." + Stored(f, F::kMonthB) + "." + Stored(f, F::kYearB);
    case 7:
      return Stored(f, F::kSex);
    case 8:
      return Stored(f, F::kInvalid);
    case 9:
      return Stored(f, F::kFamily);
    case 10:
      return Stored(f, F::kInitials);
    case 11:
      return Stored(f, F::kPkod);
    case 12:
      return Stored(f, F::kDistrict);
    case 13:
      return Stored(f, F::kCity);
    case 14:
      return Stored(f, F::kAddres);
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      return Stored(f, kKindColumns[column - 15]);
    case 20:
      // "КЛ.13" falls back to field kC131 when kC13 is absent.
      return f.present.Has(F::kC13) ? Stored(f, F::kC13) : Stored(f, F::kC131);
    case 21:
      // Days of fields 14 and 15 are shown only for records read whole; other records get blank
      // cells.
      return record.reading == RecordReading::kWhole ? Days(f, F::kC14_1) : std::string();
    case 22:
      return record.reading == RecordReading::kWhole ? Days(f, F::kC15_1) : std::string();
    case 23: {
      if (!f.present.Has(F::kC16)) return {};
      const std::string& c16 = f.Text(F::kC16);
      // From 2017 the file holds positions 2 to 5; position 1 is the code 15.1.
      return D1FileVariant(record.year) <= 2 || c16.empty() ? c16 : c16.substr(1);
    }
    case kCheckD1RejectedColumn:
      return RecordHasErrors(record) ? "Да" : "";
    case 60:
      return Stored(f, F::kTag);
    case 61:
      return Stored(f, F::kCode151);
    default:
      // Columns 24 to 32 are the day fields; any other unknown column gives an empty cell.
      if (column >= 24 && column < 33) return Stored(f, kDayColumns[column - 24]);
      return {};
  }
}

namespace {

// The figures of one block of Report.txt, after its heading.
std::string MonthFigures(const D1MonthStats& s) {
  // Every line ends with CR LF for the report file. Counts and sums follow in a fixed order: all
  // records first, then the corrections, then the deleting records.
  std::string text = "Брой приети записи=" + std::to_string(s.accepted) + "\r\n";
  text += "Брой отхвърлени записи=" + std::to_string(s.rejected) +
          "\r\nОбща сума на приетите=" + FormatAmount(s.accepted_sum) + "\r\n";
  text += "Обща сума на отхвърлените=" + FormatAmount(s.rejected_sum) +
          "\r\nВ т.ч.\r\n\tБрой приети записи-корекции=" + std::to_string(s.accepted_corrections) +
          "\r\n";
  text += "\tБрой отхвърлени записи-корекции=" + std::to_string(s.rejected_corrections) +
          "\r\n\tОбща сума на приетите корекции=" + FormatAmount(s.accepted_corrections_sum) +
          "\r\n";
  text += "\tОбща сума на отхвърлените корекции=" + FormatAmount(s.rejected_corrections_sum) +
          "\r\n\tБрой приети изтриващи записи=" + std::to_string(s.accepted_deleting) + "\r\n";
  text += "\tБрой отхвърлени изтриващи записи=" + std::to_string(s.rejected_deleting) + "\r\n";
  return text;
}

// Bytes as two hexadecimal digits each, separated by blanks.
std::string HexBytes(std::string_view bytes) {
  // Each byte is read as unsigned char, so bytes from 0x80 up print as two digits. For example,
  // 0x0D 0x0A gives "0D 0A".
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

}  // namespace

std::string D1FormatFaultText(const D1FormatFault& f) {
  using Kind = D1FormatFault::Kind;
  // Each fault becomes one sentence, prefixed "Ред N: ". When the line held the end-of-file byte,
  // a second sentence is added.
  const std::string line = "Ред " + std::to_string(f.line) + ": ";
  std::string text;
  switch (f.kind) {
    case Kind::kTooFewCommas:
      text = line + std::to_string(f.commas) + " запетаи, а са нужни поне " +
             std::to_string(f.expected) + "; четенето на файла спира тук.";
      break;
    case Kind::kNoValidYear:
      text = line + "годината на записа не е валидна, затова редът не може да се отнесе към "
                    "формат на файла.";
      break;
    case Kind::kCommasOfYear:
      text = line + std::to_string(f.commas) + " запетаи, а записите за година " +
             std::to_string(f.year) + " имат " + std::to_string(f.expected) + ".";
      break;
    case Kind::kOtherLayout:
      text = line + "записът за година " + std::to_string(f.year) +
             " е във формат, различен от този на файла (година " + std::to_string(f.file_year) +
             "); четенето на файла спира тук.";
      break;
    case Kind::kCutShort:
      text = line + "редът свършва преди последното си поле; четенето на файла спира тук.";
      break;
  }
  if (f.has_end_byte) {
    // An end byte alone gets one sentence. Bytes after it are listed in hex.
    text += f.after_end_byte.empty()
                ? " Редът съдържа знака за край на файла (0x1A)."
                : " След знака за край на файла (0x1A) следват още байтове: " +
                      HexBytes(f.after_end_byte) + ".";
  }
  return text;
}

std::vector<std::string> D1FormatFaultLines(const D1FileReader& reader) {
  std::vector<std::string> lines;
  for (const D1FormatFault& f : reader.FormatFaults()) lines.push_back(D1FormatFaultText(f));
  // The reader counts every fault but lists only FormatFaults(). When 120 are counted and 100
  // listed, the last line reads "... и още 20 реда ...".
  const int64_t more =
      reader.FormatFaultCount() - static_cast<int64_t>(reader.FormatFaults().size());
  if (more > 0) lines.push_back("... и още " + std::to_string(more) + " реда с невалиден формат.");
  return lines;
}

std::string D1NoReferenceDataNote(int year, int month) {
  char period[16];
  // The month is zero-padded and the year is not: month 3 of 2021 gives "03.2021".
  std::snprintf(period, sizeof period, "%02d.%d", month, year);
  return std::string("Забележка: няма справочни данни за периода ") + period +
         " – в базата данни няма справочни таблици за него и записите му не могат да се "
         "проверят по тях.";
}

std::vector<std::string> D1FileNoteLines(const D1FileReader& reader) {
  // File-wide notes: a UTF-8 BOM, how many records have UTF-8 names, and a last line without a
  // line end. Each note is added only when its condition holds.
  std::vector<std::string> notes;
  if (reader.ByteOrderMark()) {
    notes.push_back(
        "Забележка: файлът започва със знака за ред на байтовете на UTF-8 (BOM), а файловете "
        "на Обр.1 са в кодировка Windows-1251.");
  }
  if (reader.Utf8Records() > 0) {
    notes.push_back("Забележка: имената в " + std::to_string(reader.Utf8Records()) +
                    " записа са в кодировка UTF-8, а файловете на Обр.1 са в кодировка "
                    "Windows-1251.");
  }
  if (reader.EndsWithoutLineEnd()) {
    notes.push_back("Забележка: последният ред на файла (ред " +
                    std::to_string(reader.LineCount()) +
                    ") няма знак за край на ред; прочетен е като останалите.");
  }
  return notes;
}

std::vector<std::string> D1RecordNoteLines(const CheckedRecord& record) {
  // Notes for one record, taken from its flag bits; a record with neither flag gives an empty
  // list.
  std::vector<std::string> notes;
  if (record.flags & kByteOrderMark) {
    notes.push_back(
        "Редът започва със знака за ред на байтовете на UTF-8 (BOM): файлът е записан в UTF-8, "
        "а не в Windows-1251.");
  }
  if (record.flags & kUtf8Text) {
    notes.push_back("Имената в записа са в кодировка UTF-8, а не в Windows-1251.");
  }
  return notes;
}

std::string D1ReportText(const D1FileReader& reader) {
  std::string text;
  // An invalid file gets only the fixed heading, its faults and the file notes, with CR LF placed
  // before each line, so there is no trailing line end. No monthly blocks are written.
  if (reader.InvalidFormat()) {
    text = kInvalidFileFormatText;
    for (const std::string& line : D1FormatFaultLines(reader)) text += "\r\n" + line;
    for (const std::string& note : D1FileNoteLines(reader)) text += "\r\n" + note;
    return text;
  }
  // Blocks run year by year and month by month, only for months that have statistics, with the
  // reference-data note after the figures. Then comes one block for records without a valid
  // period, then the file notes.
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      const D1MonthStats* s = reader.Stats(year, month);
      if (!s) continue;
      text += "Година=" + std::to_string(year) + "\r\nМесец=" + std::to_string(month) + "\r\n";
      text += MonthFigures(*s);
      if (reader.NoReferenceData(year, month)) text += D1NoReferenceDataNote(year, month) + "\r\n";
    }
  }
  if (reader.WithoutPeriodStats().Records() > 0) {
    text += std::string(kWithoutPeriodHeading) + "\r\n" + MonthFigures(reader.WithoutPeriodStats());
  }
  for (const std::string& note : D1FileNoteLines(reader)) text += note + "\r\n";
  return text;
}

std::string D1CheckSummary(const D1FileReader& reader) {
  // The same shape as D1ReportText but with LF line ends, for the terminal.
  if (reader.InvalidFormat()) {
    std::string text = std::string(kInvalidFileFormatText) + "\n";
    for (const std::string& line : D1FormatFaultLines(reader)) text += line + "\n";
    for (const std::string& note : D1FileNoteLines(reader)) text += note + "\n";
    return text;
  }
  int accepted = 0, rejected = 0;
  std::string months;
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      const D1MonthStats* s = reader.Stats(year, month);
      // Months with no statistics or with zero records are left out of both the totals and the
      // month list.
      if (!s || s->Records() == 0) continue;
      accepted += s->accepted;
      rejected += s->rejected;
      const std::string money(CurrencyName(year, month));
      char head[128];
      std::snprintf(head, sizeof head, "  %02d.%d: приети %d, отхвърлени %d; сума на приетите ",
                    month, year, s->accepted, s->rejected);
      months += head + FormatAmount(s->accepted_sum) + " " + money + ", на отхвърлените " +
                FormatAmount(s->rejected_sum) + " " + money + "\n";
    }
  }
  const D1MonthStats& undated = reader.WithoutPeriodStats();
  // Records without a valid period add only to the rejected total.
  rejected += undated.rejected;
  std::string text = "Прочетени записи: " + std::to_string(reader.Records().size()) +
                     "\nПриети записи: " + std::to_string(accepted) +
                     "\nОтхвърлени записи: " + std::to_string(rejected) + "\n";
  if (undated.Records() > 0) {
    text += "  от тях без валиден период: " + std::to_string(undated.rejected) + "\n";
  }
  // The month lines appear only when at least one month had records.
  if (!months.empty()) text += "\nПо месеци:\n" + months;
  std::string notes;
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      if (reader.Stats(year, month) && reader.NoReferenceData(year, month)) {
        notes += D1NoReferenceDataNote(year, month) + "\n";
      }
    }
  }
  for (const std::string& note : D1FileNoteLines(reader)) notes += note + "\n";
  if (!notes.empty()) text += "\n" + notes;
  return text;
}

std::string D1ReportNotes(const D1FileReader& reader) {
  std::string notes;
  for (int year = reader.FirstStatsYear(); year <= reader.LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      const D1MonthStats* s = reader.Stats(year, month);
      // Each month with at least one rejected record gets a note; the "Забележка:" heading is
      // added once, before the first.
      if (!s || s->rejected == 0) continue;
      if (notes.empty()) notes = "Забележка:\r\n";
      notes += Printf(
          "  За месец %d, година %d има декларации с некоректно попълнени данни. Изчислените "
          "задължителни осигурителни\r\nвноски и/или вноски за фонд 'ГВРС' могат да се "
          "определят след отстраняване на грешките.\r\n",
          month, year);
    }
  }
  return notes;
}

D1ImportedRecord ImportedRecord(const D1FileFields& f, const CheckedRecord& record) {
  // Copies the decoded fields into a D1Record and the person fields. Text is converted from
  // Windows-1251 to UTF-8 and amounts are read with Number. ERROR_C is "1" when the record has
  // errors and empty otherwise.
  D1ImportedRecord out;
  D1Record& d = out.declaration;
  auto text = [&](F field) { return Cp1251ToUtf8(f.Text(field)); };
  d.EGN = text(F::kEgn);
  d.MONTH = text(F::kMonth);
  d.YEAR = text(F::kYear);
  d.K_KOR = text(F::kKKor);
  d.EIK = text(F::kEik);
  d.C12 = text(F::kC12);
  d.C121 = text(F::kC121);
  d.C122 = text(F::kC122);
  d.C123 = text(F::kC123);
  // In the layouts of 2017 to 2020 the column keeps the code 15.1.
  const int variant = D1FileVariant(record.year);
  // Layout variants 3 and 4 hold the code 15.1 in this column, so C124 takes kCode151 there
  // instead of kC124.
  d.C124 = variant == 3 || variant == 4 ? text(F::kCode151) : text(F::kC124);
  d.C13 = text(F::kC13);
  d.C131 = text(F::kC131);
  PeriodDays starts{}, ends{};
  // Each of the five start days and five end days is read as an int and packed into one value by
  // EncodePeriodDays.
  for (int k = 0; k < 5; ++k) {
    starts[k] = f.Int(static_cast<F>(Index(F::kC14_1) + k));
    ends[k] = f.Int(static_cast<F>(Index(F::kC15_1) + k));
  }
  d.C14 = EncodePeriodDays(starts);
  d.C15 = EncodePeriodDays(ends);
  d.C16 = text(F::kC16);
  d.C161 = text(F::kC161);
  d.C162 = text(F::kC162);
  d.C163 = text(F::kC163);
  d.C164 = text(F::kC164);
  d.C165 = text(F::kC165);
  d.C166 = text(F::kC166);
  d.C16A = text(F::kC16A);
  d.C167 = text(F::kC167);
  d.C168 = text(F::kC168);
  auto n = [&](F field) { return f.Number(field); };
  d.C17 = n(F::kC17);
  d.C171 = n(F::kC171);
  d.C172 = n(F::kC172);
  d.C1801_2000 = n(F::kC1801_2000);
  d.C1802_2000 = n(F::kC1802_2000);
  d.C18 = n(F::kC18);
  d.C19 = n(F::kC19);
  d.C2001 = n(F::kC2001);
  d.C2002 = n(F::kC2002);
  d.C21 = n(F::kC21);
  d.C2201 = n(F::kC2201);
  d.C2202 = n(F::kC2202);
  d.C2211 = n(F::kC2211);
  d.C2212 = n(F::kC2212);
  d.C2221 = n(F::kC2221);
  d.C2301 = n(F::kC2301);
  d.C24 = n(F::kC24);
  d.C2501 = n(F::kC2501);
  d.C2601 = n(F::kC2601);
  d.C2602 = n(F::kC2602);
  d.C27 = n(F::kC27);
  d.C2801 = n(F::kC2801);
  d.C29 = n(F::kC29);
  d.C30 = n(F::kC30);
  d.C31 = n(F::kC31);
  d.C31A = n(F::kC31A);
  d.C32 = n(F::kC32);
  d.C33 = n(F::kC33);
  d.C34 = n(F::kC34);
  d.ERROR_C = RecordHasErrors(record) ? "1" : "";
  out.FAMILY = text(F::kFamily);
  out.INITIALS = text(F::kInitials);
  out.CITY = text(F::kCity);
  out.PKOD = text(F::kPkod);
  out.DISTRICT = text(F::kDistrict);
  out.ADDRES = text(F::kAddres);
  // Only the exact text "1" marks the person as invalid.
  out.INVALID = f.Text(F::kInvalid) == "1";
  // TYPE_IDENT stays at its default when the field is absent or TypeIdentFromFile gives no kind
  // for the number.
  if (f.present.Has(F::kIdentKind)) {
    if (const auto kind = TypeIdentFromFile(f.Int(F::kIdentKind))) {
      out.TYPE_IDENT = std::to_string(*kind);
    }
  }
  return out;
}

std::vector<RecapGroup> D1FileRecap(const D1FileReader& reader) {
  // Sums only records read whole, from months without rejected records, and only the kinds
  // CountsInRecap accepts. Deleting declarations pass false to SumIntoRecap.
  std::vector<RecapGroup> groups;
  D1FileFields fields;
  const auto& records = reader.Records();
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].reading != RecordReading::kWhole) continue;
    // One D1FileFields object is reused for every record; Decode refills it.
    reader.Decode(i, fields);
    const int year = fields.Int(F::kYear), month = fields.Int(F::kMonth);
    if (!MonthIsClean(reader, year, month)) continue;
    if (!CountsInRecap(fields.Text(F::kC12), year, month)) continue;
    const D1Record declaration = ImportedRecord(fields, records[i]).declaration;
    SumIntoRecap(groups, declaration, declaration.K_KOR != kDeletingDeclaration);
  }
  OrderRecapGroups(groups);
  return groups;
}

int CurrentYear() {
  // This is the calendar year of the local time. localtime_r is POSIX.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// ---------------------------------------------------------------------------------------------
// CCheckD1Dlg

CCheckD1Dlg::CCheckD1Dlg(CTARV1Doc& doc, Prompter& prompter)
    : doc_(doc),
      prompter_(prompter),
      report_folder_(doc.OutputFolder()),
      current_year_(CurrentYear()) {
  // A database error is shown once and leaves the map partly filled or empty. CodeText then gives
  // "Грешка N" for the missing codes. Descriptions are cut to 255 characters.
  try {
    for (Recordset rs = doc_.db().Query("SELECT Kod, Descr FROM ERRORS"); !rs.IsEOF();
         rs.MoveNext()) {
      descriptions_.emplace(static_cast<int>(rs.GetField(0).AsInt()),
                            TruncateCharacters(rs.GetField(1).AsText(), 255));
    }
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCheckD1MessageCaption);
  }
}

CCheckD1Dlg::~CCheckD1Dlg() = default;

std::string CCheckD1Dlg::ReportPath() const { return JoinPath(report_folder_, kReportFileName); }

std::string CCheckD1Dlg::ErrorReportPath() const {
  return JoinPath(report_folder_, kErrorReportFileName);
}

bool CCheckD1Dlg::ChooseFile() {
  // The per-file state is reset before the dialog opens, so a cancelled choice leaves no file
  // loaded. failed_ and report_error_ are reset in OpenFile.
  reader_.reset();
  cache_.reset();
  notes_.clear();
  report_written_ = false;
  // SIZE_MAX stands for "no row decoded", so the next CellText call decodes.
  decoded_row_ = SIZE_MAX;
  const auto path = prompter_.OpenFileName(
      kCheckOpenFileTitle, kCheckOpenFileFilter, doc_.OutputFolder() + "/");
  if (!path) return false;
  return OpenFile(*path);
}

bool CCheckD1Dlg::OpenFile(const std::string& path) {
  // The reader is reset before the cache it was built on.
  reader_.reset();
  cache_.reset();
  notes_.clear();
  failed_ = false;
  report_written_ = false;
  report_error_.clear();
  decoded_row_ = SIZE_MAX;
  FileBytes bytes;
  if (!ReadCheckedFile(path, bytes, prompter_, kCannotOpenD1FileMessage, kCheckD1MessageCaption)) {
    return false;
  }
  // Each file gets a fresh ReferenceCache over the current database.
  cache_ = std::make_unique<ReferenceCache>(doc_.db());
  reader_ = std::make_unique<D1FileReader>(*cache_, current_year_);
  reader_->SetThreads(threads_);
  reader_->Load(std::move(bytes));
  // A file can be finished by Load alone; then Finish runs at once.
  if (reader_->Done()) Finish();
  return true;
}

bool CCheckD1Dlg::ProcessBatch() {
  // Returns true only while more batches remain. It returns false when no read is running, after a
  // database error (failed_ is set), or when this batch finished the read.
  if (!Reading()) return false;
  try {
    reader_->ProcessBatch();
  } catch (const DbError& e) {
    failed_ = true;
    prompter_.Error(e.ShownText(), kCheckD1MessageCaption);
    return false;
  }
  if (reader_->Done()) {
    Finish();
    return false;
  }
  return true;
}

void CCheckD1Dlg::ReadToEnd() {
  ReadAllBatches(*this, prompter_);
}

void CCheckD1Dlg::Finish() {
  // The notes box gets the invalid-format heading and faults, then the monthly rejection notes,
  // the missing-reference-data notes and the file notes, each ending in CR LF. The report is
  // written after that.
  notes_.clear();
  if (reader_->InvalidFormat()) {
    // The box says why the file is invalid, as Report.txt and the totals window do.
    notes_ = std::string(kInvalidFileFormatText) + "\r\n";
    for (const std::string& line : D1FormatFaultLines(*reader_)) notes_ += line + "\r\n";
  }
  notes_ += D1ReportNotes(*reader_);
  for (int year = reader_->FirstStatsYear(); year <= reader_->LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      if (reader_->Stats(year, month) && reader_->NoReferenceData(year, month)) {
        notes_ += D1NoReferenceDataNote(year, month) + "\r\n";
      }
    }
  }
  for (const std::string& note : D1FileNoteLines(*reader_)) notes_ += note + "\r\n";
  report_written_ = WriteReport(ReportPath(), D1ReportText(*reader_));
  // A failed write shows a message. A successful one opens the report only when open_reports_ is
  // set.
  if (!report_written_) {
    prompter_.Error(kCannotCreateFileMessage, kCheckD1MessageCaption);
  } else if (open_reports_) {
    prompter_.OpenForUser(ReportPath());
  }
}

bool CCheckD1Dlg::WriteReport(const std::string& path, const std::string& utf8_text) {
  // WriteCheckReport leaves the failure reason in report_error_.
  return WriteCheckReport(path, utf8_text, report_error_);
}

bool CCheckD1Dlg::Rejected(size_t row) const {
  // With no reader the answer is false; at() throws for a row past the end.
  return reader_ && RecordHasErrors(reader_->Records().at(row));
}

std::string CCheckD1Dlg::CellText(size_t row, int column) const {
  if (!reader_ || row >= reader_->Records().size()) return {};
  // A one-row cache: when a grid asks for several columns of the same row, it is decoded once. The
  // cache fields change inside a const method.
  if (row != decoded_row_) {
    reader_->Decode(row, decoded_);
    decoded_row_ = row;
  }
  return CheckD1CellText(decoded_, reader_->Records()[row], row + 1, column);
}

CheckD1RecordKey CCheckD1Dlg::RecordKey(size_t row) const {
  // The key is built from the displayed cell text, so the correction code is as
  // ShownCorrectionCode renders it.
  return {CellText(row, kCheckD1CorrectionColumn), CellText(row, kCheckD1YearColumn),
          CellText(row, kCheckD1MonthColumn),      CellText(row, kCheckD1EikColumn),
          CellText(row, kCheckD1EgnColumn),        CellText(row, kCheckD1KindColumn)};
}

std::string CCheckD1Dlg::CodeText(int code) const {
  auto it = descriptions_.find(code);
  return it != descriptions_.end() ? it->second : "Грешка " + std::to_string(code);
}

std::string CCheckD1Dlg::Findings(size_t row, int last_code) const {
  if (!reader_ || row >= reader_->Records().size()) return {};
  const CheckedRecord record = reader_->Record(row);
  const ErrorCodes& codes = record.codes;
  std::string text;
  // The invalid-format code comes first, then the other codes in ascending order up to last_code.
  // Higher codes are left out, and each line ends with CR LF.
  if (codes.Has(kCodeInvalidFormat)) text += CodeText(kCodeInvalidFormat) + "\r\n";
  for (int code = 1; code <= last_code; ++code) {
    if (code != kCodeInvalidFormat && codes.Has(code)) text += CodeText(code) + "\r\n";
  }
  for (const std::string& note : D1RecordNoteLines(record)) text += note + "\r\n";
  return text;
}

bool CCheckD1Dlg::CanPrintErrors() const { return Finished() && reader_->RejectedCount() > 0; }

bool CCheckD1Dlg::PrintErrors() {
  if (!CanPrintErrors()) return false;
  StagedFile file(ErrorReportPath());
  std::string text;
  auto flush = [&] {
    if (file.ok()) file.Write(Utf8ToCp1251(text));
    text.clear();
  };
  // One flag per period, indexed year * 13 + month with months 1 to 12. For example, 03.2021 is
  // slot 26276. Each missing-reference note is written once, before the first failing record of
  // its month.
  std::vector<bool> noted(static_cast<size_t>(reader_->LastStatsYear() + 1) * 13, false);
  const size_t count = reader_->RecordCount();
  // The loop stops at the first write failure of the staged file.
  for (size_t i = 0; i < count && file.ok(); ++i) {
    const CheckedRecord record = reader_->Record(i);
    if (!RecordHasErrors(record)) continue;
    const int year = record.year, month = reader_->RecordMonth(i);
    if (reader_->NoReferenceData(year, month)) {
      const size_t period = static_cast<size_t>(year) * 13 + static_cast<size_t>(month);
      if (!noted[period]) {
        noted[period] = true;
        text += D1NoReferenceDataNote(year, month) + "\r\n";
      }
    }
    text += "Запис №" + std::to_string(i + 1) + "\r\n" + Findings(i, 206);
    // Text is flushed every 64 KiB, converted to Windows-1251, so the whole report is never held
    // in memory at once.
    if (text.size() >= (1 << 16)) flush();
  }
  text += kReportEndByte;
  flush();
  // The staged file is committed only when every write succeeded. Otherwise the reason is kept in
  // report_error_ and a message is shown.
  if (!(file.ok() && file.Commit())) {
    report_error_ = ErrorReportPath() + ": " + file.error();
    prompter_.Error(kCannotCreateErrorReportMessage, kCheckD1MessageCaption);
    return false;
  }
  if (open_reports_) prompter_.OpenForUser(ErrorReportPath());
  return true;
}

bool CCheckD1Dlg::CanCompute() const {
  // Computing needs a finished read with records, a valid format, a first year of 2014 or later,
  // and at least one month with no rejected records.
  if (!Finished() || reader_->Records().empty() || reader_->InvalidFormat()) return false;
  if (reader_->FirstYear() < 2014) return false;
  for (int year = reader_->FirstStatsYear(); year <= reader_->LastStatsYear(); ++year) {
    for (int month = 1; month <= 12; ++month) {
      if (MonthIsClean(*reader_, year, month)) return true;
    }
  }
  return false;
}

bool CCheckD1Dlg::CanImport() const {
  // Import also requires ImportShown; rejected records do not block it.
  return ImportShown() && Finished() && !reader_->Records().empty() && !reader_->InvalidFormat();
}

bool CCheckD1Dlg::Import(size_t* imported) {
  if (!CanImport()) return false;
  Database& db = doc_.db();
  const auto& records = reader_->Records();
  // All declarations inserted by this import share one creation time stamp.
  const std::string created = RecordTimeStampNow();
  auto progress = prompter_.StartProgress(kCaption, static_cast<long long>(records.size()));
  try {
    Transaction tx(db);
    D1FileFields fields;
    for (size_t i = 0; i < records.size(); ++i) {
      reader_->Decode(i, fields);
      D1ImportedRecord r = ImportedRecord(fields, records[i]);
      const Params person = {r.FAMILY,
                             r.INITIALS,
                             r.CITY,
                             r.PKOD,
                             r.DISTRICT,
                             r.ADDRES,
                             Variant::YesNo(r.INVALID),
                             r.TYPE_IDENT,
                             r.declaration.EGN};
      // Updates only the lowest-rowid PEOPLE row with this EGN, and inserts a new person when none
      // matched. When a file repeats an EGN, the first record inserts and later ones overwrite it,
      // so the last one wins.
      const int changed = db.Execute(
          "UPDATE PEOPLE SET FAMILY = ?, INITIALS = ?, CITY = ?, PKOD = ?, DISTRICT = ?, "
          "ADDRES = ?, INVALID = ?, TYPE_IDENT = ? WHERE rowid = "
          "(SELECT rowid FROM PEOPLE WHERE EGN = ? ORDER BY rowid LIMIT 1)",
          person);
      if (changed == 0) {
        db.Execute(
            "INSERT INTO PEOPLE (FAMILY, INITIALS, CITY, PKOD, DISTRICT, ADDRES, INVALID, "
            "TYPE_IDENT, EGN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            person);
      }
      r.declaration.DATE_CREATE = created;
      // Declarations are always inserted, never matched against existing rows.
      InsertD1Record(db, r.declaration, D1Columns::kAll);
      // Progress is checked at records 0, 1000, 2000 and so on.
      if (progress && i % 1000 == 0 && !progress->SetPosition(static_cast<long long>(i))) {
        return false;  // stopped by the user: the transaction is rolled back
      }
    }
    tx.Commit();
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kCheckD1MessageCaption);
    return false;
  }
  if (progress) progress->SetPosition(static_cast<long long>(records.size()));
  // The count covers every record, including those stored with ERROR_C set.
  if (imported) *imported = records.size();
  return true;
}

}  // namespace tarv
