// The list of Art. 47e statements "Въведени справки по чл.47": the live statements of the
// current employer (with or without rows), newest year first, deleted after a confirmation
// (soft delete).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "art73/statement_list.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CChlen47 : public StatementList {
 public:
  static constexpr const char* kTitle = "Въведени справки по чл.47";
  static constexpr const char* kCaption = "Член 47";
  static const std::array<const char*, 3> kHeaders;
  enum Column { kYear = 0, kId, kEmpty };

  CChlen47(Database& db, Prompter& prompter, std::string employer_eik);

 protected:
  std::vector<std::vector<std::string>> LoadRows() override;
  void Remove(int64_t id) override;
};

}  // namespace tarv
