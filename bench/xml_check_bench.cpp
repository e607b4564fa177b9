// Checking a paragraph 6 statement file of 50,000 persons (dec736, one income row of code 101
// each, every column consistent) compared in the same run with the XML library's bare parse
// of the same bytes into a document.
//
// BM_Check736File: the whole check of the screen: the byte checks, the conversion to UTF-8,
// the safe parse, the structure check of every person and income row, the header and person
// rules and the recomputed columns. BM_BareLibxml2Parse: xmlReadMemory of the same bytes with
// the file's own encoding, then xmlFreeDoc. Counter ratio = check time over bare parse time
// (medians of 5 passes measured before the timed loop).
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "art73/check_chl736.h"
#include "bench_support.h"
#include "text/cp1251.h"

namespace {

using namespace tarv;
using Clock = std::chrono::steady_clock;

constexpr int kPersons = 50000;

// A valid ЕГН for person i: a birth date of 1950-1999 and a serial, with its check digit.
std::string GeneratedEgn(int i) {
  char digits[11];
  std::snprintf(digits, sizeof digits, "%02d%02d%02d%03d", 50 + i % 50, 1 + (i / 50) % 12,
                1 + (i / 600) % 28, (i / 16800) % 1000);
  static const int kWeights[] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int k = 0; k < 9; ++k) sum += (digits[k] - '0') * kWeights[k];
  const int check = sum % 11 == 10 ? 0 : sum % 11;
  return std::string(digits, 9) + char('0' + check);
}

std::string GenerateDec736(int persons) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<dec736 "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n<isterm>0</isterm>\r\n<year>"
      "2024</year>\r\n<part1>\r\n<eik>121212121</eik>\r\n<name>ФИРМА &amp; СИН ООД</name>\r\n"
      "</part1>\r\n<part2>\r\n";
  for (int i = 0; i < persons; ++i) {
    const bool egn = i % 2 == 0;
    x += "<rowsenum>\r\n<correctioncode>0</correctioncode>\r\n<firstname>ИВАН</firstname>\r\n"
         "<secondname>ПЕТРОВ</secondname>\r\n<thirdname>ИВАНОВ</thirdname>\r\n<identtype>";
    x += egn ? "0" : "1";
    x += "</identtype>\r\n<ident>";
    x += egn ? GeneratedEgn(i) : std::to_string(1000000000 + i);
    x += "</ident>\r\n<ismainemployer>1</ismainemployer>\r\n<incomedata>\r\n<incomerows>\r\n"
         "<rowsenum>\r\n<incomecode>101</incomecode>\r\n<employereik>121212121</employereik>\r\n"
         "<employername>ФИРМА &amp; СИН ООД</employername>\r\n<income>10000.00</income>\r\n"
         "<healthinsbg>1378.00</healthinsbg>\r\n<advancetax>800.00</advancetax>\r\n</rowsenum>\r\n"
         "</incomerows>\r\n<taxbase251>8622.00</taxbase251>\r\n<taxbase49>\r\n"
         "<taxbase>8622.00</taxbase>\r\n<taxbase491>8622.00</taxbase491>\r\n<tax>862.20</tax>\r\n"
         "<diff18>62.00</diff18>\r\n<sum19deducted>62.00</sum19deducted>\r\n</taxbase49>\r\n"
         "<sumtaxdeducted>862.00</sumtaxdeducted>\r\n</incomedata>\r\n</rowsenum>\r\n";
  }
  x += "</part2>\r\n</dec736>\r\n";
  return Utf8ToCp1251(x);
}

const std::string& File() {
  static const std::string bytes = GenerateDec736(kPersons);
  return bytes;
}

double CheckOnce() {
  SilentPrompter prompter;
  CCheck736Dlg check(prompter, "/nonexistent", 2026);
  const auto start = Clock::now();
  if (!check.OpenBytes(File())) std::abort();
  check.ReadToEnd();
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  if (!check.Valid() || check.rows().size() != static_cast<size_t>(kPersons)) std::abort();
  return s;
}

double BareParseOnce() {
  const auto start = Clock::now();
  xmlDoc* doc = xmlReadMemory(File().data(), static_cast<int>(File().size()), nullptr, nullptr,
                              XML_PARSE_NONET);
  if (!doc) std::abort();
  xmlFreeDoc(doc);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(double (*pass)()) {
  std::vector<double> t;
  for (int i = 0; i < 5; ++i) t.push_back(pass());
  std::sort(t.begin(), t.end());
  return t[2];
}

void BM_Check736File(benchmark::State& state) {
  const double ratio = Median(CheckOnce) / Median(BareParseOnce);
  for (auto _ : state) {
    SilentPrompter prompter;
    CCheck736Dlg check(prompter, "/nonexistent", 2026);
    if (!check.OpenBytes(File())) state.SkipWithError("refused");
    check.ReadToEnd();
    benchmark::DoNotOptimize(check.ErrorText().data());
  }
  state.counters["persons_per_s"] =
      benchmark::Counter(static_cast<double>(kPersons), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB"] = static_cast<double>(File().size()) / 1e6;
  state.counters["ratio"] = ratio;
}
BENCHMARK(BM_Check736File)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareLibxml2Parse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BareParseOnce());
}
BENCHMARK(BM_BareLibxml2Parse)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
