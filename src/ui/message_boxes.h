// Message boxes with Bulgarian button captions, whatever the language of the system, and the
// five-way question for replacing existing records one at a time or all at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/prompter.h"

namespace tarv {

// The Bulgarian caption of a standard button: "OK", "Отказ", "Да", "Не", "Да за всички",
// "Не за всички".
std::string_view StandardButtonText(Answer answer);

struct BoxButton {
  Answer answer;
  std::string_view text;
};

// The buttons of a box in the order they are offered, with their captions: "OK", "Отказ",
// "Да", "Не"; the yes-to-all box has "Да", "Да за всички", "Не", "Не за всички", "Откажи".
std::vector<BoxButton> BoxButtons(MessageButtons buttons);
// The button that Enter presses: the first one.
Answer DefaultAnswer(MessageButtons buttons);
// The answer of a box closed without a button (Escape or the window's close button): the
// cancelling one, else "Не" for a Yes/No box.
Answer ClosedAnswer(MessageButtons buttons);

// A box that behaves like the platform's message box with the given text, caption and button
// set, with the buttons labelled "Да", "Не", "OK" and "Отказ".
Answer BulgarianMessageBox(Prompter& prompter, const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon = MessageIcon::kQuestion);

inline constexpr const char* kYes2AllCaption = "Декларация Обр.3";

// The choice made in the yes-to-all box when it was confirmed.
enum class Yes2AllChoice {
  kReplace = 0,     // "Да"
  kReplaceAll = 1,  // "Да за всички"
  kKeep = 2,        // "Не"
  kKeepAll = 3,     // "Не за всички"
};

struct Yes2AllResult {
  bool confirmed = false;  // false: "Откажи", stop the whole operation
  Yes2AllChoice choice = Yes2AllChoice::kKeep;
};

// Asks whether an existing record is to be replaced; caption "Декларация Обр.3", buttons "Да"
// (default), "Да за всички", "Не", "Не за всички", "Откажи".
class CMessageBoxYes2All {
 public:
  explicit CMessageBoxYes2All(Prompter& prompter) : prompter_(prompter) {}
  Yes2AllResult DoModal(const std::string& text);

 private:
  Prompter& prompter_;
};

// The pattern every batch that may overwrite records follows: ask for each existing record
// until an "all" choice is made, then apply that choice without asking; "Откажи" stops the
// batch (records already written stay). Lives for one batch.
class Yes2AllBatch {
 public:
  enum class Step { kReplace, kKeep, kStop };

  explicit Yes2AllBatch(Prompter& prompter) : box_(prompter) {}
  // For a record that already exists; `text` is the question for it.
  Step ForExisting(const std::string& text);
  bool stopped() const { return stopped_; }

 private:
  CMessageBoxYes2All box_;
  bool replace_all_ = false;
  bool keep_all_ = false;
  bool stopped_ = false;
};

}  // namespace tarv
