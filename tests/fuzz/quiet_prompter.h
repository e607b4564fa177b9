// The prompter of the fuzz targets: answers nothing and shows nothing, so the message boxes
// of a check (refusals, ЕГН questions) go nowhere and no file dialog or progress appears.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/prompter.h"

namespace tarv::fuzz {

class QuietPrompter : public Prompter {
 public:
  std::optional<std::string> OpenFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::unique_ptr<Progress> StartProgress(const std::string&, long long) override {
    return nullptr;
  }
  void OpenForUser(const std::string&) override {}
  Answer Show(const std::string&, const std::string&, MessageIcon, MessageButtons) override {
    return Answer::kOk;
  }
};

}  // namespace tarv::fuzz
