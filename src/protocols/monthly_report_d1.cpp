/*
 * Builds the D1 monthly report text and writes it under a numbered name. D1MonthlyReportBytes
 * walks the groups in the given order and cuts them into blocks of consecutive groups that share
 * month, year and numeric EIK. For each block it composes one text per fund from kRecapFundNames,
 * adds a totals line, and adds a closing paragraph when any group carried corrections. Lines end
 * in CRLF, and the whole text is converted to Windows-1251 at the end.
 */
#include "protocols/monthly_report_d1.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "protocols/protocol.h"
#include "text/cp1251.h"
#include "text/currency.h"

namespace tarv {
namespace {

// Hundredths as "%.2f" of the amount.
std::string ReportHundredths(int64_t hundredths) {
  char text[48];
  // Going through double and rounding to two places; example: 12345 gives 123.45, and -5 gives
  // -0.05.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(hundredths) / 100.0);
  return text;
}

// A stored number text as a number for comparing employers ("0123" equals "123").
long long ReportNumber(const std::string& text) {
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Digits are read up to the first non-digit, and once n reaches 10^17 further digits are
    // ignored, so n cannot overflow. Example: "0123" and "123" both give 123.
    if (n < 100000000000000000LL) n = n * 10 + (c - '0');
  }
  return n;
}

bool SameBlock(const RecapGroup& a, const RecapGroup& b) {
  return a.month == b.month && a.year == b.year && ReportNumber(a.EIK) == ReportNumber(b.EIK);
}

std::string Entry(const RecapGroup& g, int64_t sum, std::string_view currency) {
  return "бр. дек с вид осигурен " + g.C12 + " - " + std::to_string(g.count) + " бр. – " +
         ReportHundredths(sum) + " " + std::string(currency) + ";";
}

}  // namespace

std::string D1MonthlyReportBytes(const std::vector<RecapGroup>& groups) {
  // all14 is false when there are no groups and when any group's kind is not "14"; it decides
  // whether the column of other kinds' totals appears.
  bool all14 = !groups.empty();
  for (const RecapGroup& g : groups) all14 = all14 && g.C12 == "14";

  std::string text;
  for (size_t first = 0; first < groups.size();) {
    size_t end = first + 1;
    while (end < groups.size() && SameBlock(groups[first], groups[end])) ++end;
    const RecapGroup& head = groups[first];
    const std::string_view currency = CurrencyName(head.year, head.month);

    char lines[96];
    std::snprintf(lines, sizeof lines, "Месец:%02d/%d\r\n", head.month, head.year);
    text += lines;
    text += "Осигурител:" + head.EIK + "\r\n";

    std::array<std::string, kRecapFundCount> fund_text;
    std::array<int64_t, kRecapFundCount> total{}, total14{};
    for (int f = 0; f < kRecapFundCount; ++f) fund_text[f] = std::string(kRecapFundNames[f]) + ";";
    bool other_seen = false, corrected = false;
    for (size_t i = first; i < end; ++i) {
      const RecapGroup& g = groups[i];
      corrected = corrected || g.corrections;
      const bool kind14 = g.C12 == "14";
      for (int f = 0; f < kRecapFundCount; ++f) {
        std::string& t = fund_text[f];
        const int64_t s = g.funds[f];
        if (!kind14) {
          // Every entry after the first line starts with an empty column.
          if (t.find("\r\n") != std::string::npos) t += ";";
          t += Entry(g, s, currency) + "\r\n";
          total[f] += s;
        } else {
          // Example: a kind-14 group followed by another kind gives "label;;E14" on the first line
          // and ";Eother" on the next. The other kind first gives "label;Eother;E14", since the
          // kind-14 entry is always inserted before the first CRLF.
          if (all14) {
            t += "\r\n";
          } else if (!other_seen) {
            t += ";\r\n";
          }
          t.insert(t.find("\r\n"), Entry(g, s, currency));
          total14[f] += s;
        }
      }
      other_seen = other_seen || !kind14;
    }
    // sum14 adds the kind-14 totals over all funds; below one hundredth, the kind-14 total column
    // is left out for every fund.
    int64_t sum14 = 0;
    for (int64_t u : total14) sum14 += u;
    for (int f = 0; f < kRecapFundCount; ++f) {
      std::string& t = fund_text[f];
      t += std::string(kRecapFundNames[f]) + "-общо;";
      // This column depends on all14, which covers the whole list and not just this block.
      if (!all14) t += ReportHundredths(total[f]) + " " + std::string(currency) + ";";
      t += sum14 < 1 ? std::string("\r\n")
                     : ReportHundredths(total14[f]) + " " + std::string(currency) + ";\r\n";
      text += t;
    }
    if (corrected) {
      text += "За месец " + std::to_string(head.month) + " и година " + std::to_string(head.year) +
              " се подават декларации с код за корекция и/или заличаване.  Изчислените "
              "задължителни осигурителни вноски и/или вноски за фонд 'ГВРС' са определени само "
              "въз основа на посочените данните в тези декларации.\r\n\r\n";
    }
    first = end;
  }
  return Utf8ToCp1251(text);
}

std::string WriteD1MonthlyReport(const std::string& folder, std::string_view identifier,
                                 const std::vector<RecapGroup>& groups) {
  const std::string path =
      FirstFreeNumberedPath(folder, "REP_" + std::string(identifier) + "_D1_", ".csv");
  if (path.empty() || !WriteWholeFile(path, D1MonthlyReportBytes(groups))) return {};
  return path;
}

}  // namespace tarv
