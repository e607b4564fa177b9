// The screen "Четене от файл Чл.47e": reads an Art. 47e statement file (format dec47e, ours or
// any other program's) through the shared statement reader, shows its header and the rows of
// Part II and Part III, and checks every value. The result is a text of error lines (UTF-8,
// each ending in CR LF), or "Файлът е валидиран успешно!". Nothing is written to the database.
// Refusals of the reading go to the Prompter with the caption "Член 47".
#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art47e/chl47_store.h"
#include "art73/check_chl731.h"
#include "art73/statement_xml_file.h"
#include "ui/prompter.h"

namespace tarv {

// The list columns: "Пор.№", then the eight elements of a row as read.
using Check47Row = std::array<std::string, kC47ColumnCount>;

struct Check47Header {
  std::string year, eik, name;
};

class CCheck47Dlg {
 public:
  static constexpr const char* kTitle = "Четене от файл Чл.47e";
  static constexpr const char* kCaption = "Член 47";
  static constexpr const char* kGroup1 = "Част I Идентификационни данни за платеца на дохода";
  static constexpr const char* kGroup2 =
      "ЧАСТ ІІ – ДАННИ ЗА ИЗПЛАТЕНИТЕ ПАРИЧНИ И ПРЕДМЕТНИ ПЕЧАЛБИ НА МЕСТНИ ФЛ ПО СМИСЪЛА НА "
      "ЗДДФЛ, КОИТО ИМАТ РЕГИСТРИРАНА ИГРАЛНА СМЕТКА";
  static constexpr const char* kGroup3 =
      "Част III - ДАННИ ЗА ИЗПЛАТЕНИТЕ ПАРИЧНИ И ПРЕДМЕТНИ ПЕЧАЛБИ НА МЕСТНИ ФЛ ПО СМИСЪЛА НА "
      "ЗДДФЛ, КОИТО НЯМАТ РЕГИСТРИРАНА ИГРАЛНА СМЕТКА ";
  static std::vector<std::string> Headers(Chl47Part part);

  // `current_year` decides the year a statement may be for (last year) .
  CCheck47Dlg(Prompter& prompter, int current_year);

  // "Файл": the open dialog, then OpenFile; false when cancelled or refused.
  bool ChooseFile(const std::string& folder);
  // Reads the file and checks its header; true when rows are queued for ProcessStep. A
  // refusal, "Липсва part1" or "Няма записи в Част II или в Част III" is shown and ends the
  // reading.
  bool OpenFile(const std::string& path);
  bool OpenBytes(std::string_view bytes);
  // Checks the next step of rows (Part II first, then Part III); false once all are done
  // (the result text is then set).
  bool ProcessStep();
  // Every step, with the prompter's progress display.
  void ReadToEnd();

  bool Checking() const { return checking_; }
  bool Finished() const { return finished_; }
  int Percent() const { return pacing_.Percent(); }
  const RowPacing& pacing() const { return pacing_; }

  const Check47Header& header() const { return header_; }
  const std::vector<Check47Row>& Rows(Chl47Part part) const {
    return part == kChl47Part2 ? rows2_ : rows3_;
  }
  const std::string& ErrorText() const { return errors_; }
  bool Valid() const { return finished_ && errors_ == kStatementValidMessage; }

 private:
  void Reset();
  bool Start();
  void CheckRow(Chl47Part part, const XmlElement& row, size_t r);
  void RowLine(Chl47Part part, size_t r, const std::string& field);
  // The threshold of the file's year (last year when the year is unreadable), in cents.
  int64_t ThresholdCents() const;

  Prompter& prompter_;
  int current_year_;
  StatementXmlFile file_{StatementKind::k47e};
  Check47Header header_;
  std::string errors_;
  std::vector<Check47Row> rows2_, rows3_;
  std::vector<XmlElement> elements2_, elements3_;
  std::set<std::pair<std::string, std::string>> seen2_, seen3_;  // (identtype, ident)
  RowPacing pacing_;
  bool checking_ = false;
  bool finished_ = false;
};

}  // namespace tarv
