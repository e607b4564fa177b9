// The recap window "Изчислени ЗОВ и ОВ за фонд ГВРС": the contributions computed from the
// recap groups, shown per month and employer, with the notes on corrections and the CSV file
// that "Печат" writes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "form1/recap.h"
#include "ui/prompter.h"

namespace tarv {

class CRecap {
 public:
  static constexpr const char* kCaption = "Изчислени ЗОВ и ОВ за фонд ГВРС";
  static constexpr const char* kErrorCaption = "Декларация Обр.1";

  // One line of the list: the heading, the kinds other than "14" and kind "14".
  using Line = std::array<std::string, 3>;

  // `groups` in the order they are shown (month, employer, kind); `submitter_eik` names the CSV
  // file (the fund's EIK in fund mode, otherwise the current employer's); `output_folder` is
  // the folder the dated report folder goes into.
  CRecap(std::vector<RecapGroup> groups, std::string submitter_eik, std::string output_folder);

  const std::vector<Line>& Lines() const { return lines_; }
  // The notes box: empty, or "Забележка:\r\n" and one text per month and employer that has
  // corrections.
  const std::string& Notes() const { return notes_; }
  // The report text (UTF-8) that "Печат" writes.
  std::string CsvText() const;

  // "Печат": writes the report into "<output>/<today %Y_%m_%d>/REP_<eik>_D1_<nn>.csv" with the
  // first free nn from 00, in Windows-1251, and opens it for the user. Returns the path, or ""
  // after showing why it could not be written.
  std::string Print(Prompter& prompter) const;

 private:
  // Consecutive groups of one month, year and employer.
  struct Block {
    size_t first = 0, end = 0;
  };
  void Build();

  std::vector<RecapGroup> groups_;
  std::string submitter_eik_;
  std::string output_folder_;
  std::vector<Block> blocks_;
  std::vector<Line> lines_;
  std::string notes_;
};

// "бр. дек с вид осигурен %s - %d бр. – %.2f лв." for the group's sum of `fund`, with "евро" in
// place of "лв." for a month from 2026 (CurrencyName).
std::string RecapKindCell(const RecapGroup& group, int fund);

}  // namespace tarv
