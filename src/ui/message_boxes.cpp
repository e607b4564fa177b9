#include "ui/message_boxes.h"

namespace tarv {

std::vector<BoxButton> BoxButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return {{Answer::kOk, "OK"}};
    case MessageButtons::kOkCancel:
      return {{Answer::kOk, "OK"}, {Answer::kCancel, "Отказ"}};
    case MessageButtons::kYesNo:
      return {{Answer::kYes, "Да"}, {Answer::kNo, "Не"}};
    case MessageButtons::kYesNoCancel:
      return {{Answer::kYes, "Да"}, {Answer::kNo, "Не"}, {Answer::kCancel, "Отказ"}};
    case MessageButtons::kYesYesToAllNoNoToAll:
      return {{Answer::kYes, "Да"},
              {Answer::kYesToAll, "Да за всички"},
              {Answer::kNo, "Не"},
              {Answer::kNoToAll, "Не за всички"},
              {Answer::kCancel, "Откажи"}};
  }
  return {{Answer::kOk, "OK"}};
}

Answer DefaultAnswer(MessageButtons buttons) { return BoxButtons(buttons).front().answer; }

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

Answer BulgarianMessageBox(Prompter& prompter, const std::string& text,
                           const std::string& caption, MessageButtons buttons,
                           MessageIcon icon) {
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
  if (stopped_) return Step::kStop;
  if (replace_all_) return Step::kReplace;
  if (keep_all_) return Step::kKeep;
  const Yes2AllResult r = box_.DoModal(text);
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
  return Step::kKeep;
}

}  // namespace tarv
