// The list of Art. 73 statements "Въведени справки по чл.73": the live statements of the current
// employer that have rows, newest year first, deleted after a confirmation (soft delete).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art73/statement_list.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CChlen73 : public StatementList {
 public:
  static constexpr const char* kTitle = "Въведени справки по чл.73";
  static constexpr const char* kCaption = "Член 73";
  static constexpr const char* kParagraph1 = "Чл.73, ал.1";
  static constexpr const char* kParagraph6 = "Чл.73, ал.6";
  static const std::array<const char*, 6> kHeaders;
  enum Column { kYear = 0, kKind, kTerm, kRowCount, kId, kEmpty };

  CChlen73(Database& db, Prompter& prompter, std::string employer_eik);

  bool Paragraph1(size_t row) const { return Text(row, kKind) == kParagraph1; }
  bool Term(size_t row) const { return Text(row, kTerm) == "ДА"; }

 protected:
  std::vector<std::vector<std::string>> LoadRows() override;
  void Remove(int64_t id) override;
};

}  // namespace tarv
