/*
 * Supplies the Bulgarian button captions and answers of message boxes, and the replace-or-keep
 * question for existing records. CMessageBoxYes2All turns the five-button box's answer into a
 * confirmed flag and a choice; Yes2AllBatch wraps it for one batch, remembering an "all" choice or
 * a stop so later records are decided without asking.
 */
#include "ui/message_boxes.h"

namespace tarv {

std::string_view StandardButtonText(Answer answer) {
  switch (answer) {
    case Answer::kOk:
      return "OK";
    case Answer::kCancel:
      return "Отказ";
    case Answer::kYes:
      return "Да";
    case Answer::kNo:
      return "Не";
    case Answer::kYesToAll:
      return "Да за всички";
    case Answer::kNoToAll:
      return "Не за всички";
  }
  // Fallback for a value outside the enumeration.
  return "OK";
}

std::vector<BoxButton> BoxButtons(MessageButtons buttons) {
  auto b = [](Answer a) { return BoxButton{a, StandardButtonText(a)}; };
  switch (buttons) {
    case MessageButtons::kOk:
      return {b(Answer::kOk)};
    case MessageButtons::kOkCancel:
      return {b(Answer::kOk), b(Answer::kCancel)};
    case MessageButtons::kYesNo:
      return {b(Answer::kYes), b(Answer::kNo)};
    case MessageButtons::kYesNoCancel:
      return {b(Answer::kYes), b(Answer::kNo), b(Answer::kCancel)};
    case MessageButtons::kYesYesToAllNoNoToAll:
      // This box stops the whole operation with "Откажи".
      return {b(Answer::kYes),
              b(Answer::kYesToAll),
              b(Answer::kNo),
              b(Answer::kNoToAll),
              {Answer::kCancel, "Откажи"}};
  }
  return {b(Answer::kOk)};
}

// Every button set yields at least one button, so front() always has an element.
Answer DefaultAnswer(MessageButtons buttons) { return BoxButtons(buttons).front().answer; }

// The OK/Cancel, Yes/No/Cancel and five-button boxes all fall to kCancel; for the five-button box
// that is "Откажи", which stops the batch.
Answer ClosedAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return Answer::kOk;
    case MessageButtons::kYesNo:
      return Answer::kNo;
    default:
      return Answer::kCancel;
  }
}

Answer BulgarianMessageBox(Prompter& prompter, const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon) {
  // Prompter::Message takes the icon before the button set.
  return prompter.Message(text, caption, icon, buttons);
}

Yes2AllResult CMessageBoxYes2All::DoModal(const std::string& text) {
  const Answer a = prompter_.Message(text, kYes2AllCaption, MessageIcon::kQuestion,
                                     MessageButtons::kYesYesToAllNoNoToAll);
  switch (a) {
    case Answer::kYes:
      return {true, Yes2AllChoice::kReplace};
    case Answer::kYesToAll:
      return {true, Yes2AllChoice::kReplaceAll};
    case Answer::kNo:
      return {true, Yes2AllChoice::kKeep};
    case Answer::kNoToAll:
      return {true, Yes2AllChoice::kKeepAll};
    default:  // "Откажи", or a box closed without a choice
      return {false, Yes2AllChoice::kKeep};
  }
}

Yes2AllBatch::Step Yes2AllBatch::ForExisting(const std::string& text) {
  // A stop wins over any "all" choice; once either flag is set the box is not shown again, so at
  // most one of replace_all_ and keep_all_ ever becomes true.
  if (stopped_) return Step::kStop;
  if (replace_all_) return Step::kReplace;
  if (keep_all_) return Step::kKeep;
  const Yes2AllResult r = box_.DoModal(text);
  // A cancelled box stops this call and every later one of the batch.
  if (!r.confirmed) {
    stopped_ = true;
    return Step::kStop;
  }
  switch (r.choice) {
    case Yes2AllChoice::kReplaceAll:
      replace_all_ = true;
      return Step::kReplace;
    case Yes2AllChoice::kReplace:
      return Step::kReplace;
    case Yes2AllChoice::kKeepAll:
      keep_all_ = true;
      return Step::kKeep;
    case Yes2AllChoice::kKeep:
      break;
  }
  // A plain "Не" keeps this record and asks again for the next.
  return Step::kKeep;
}

}  // namespace tarv
