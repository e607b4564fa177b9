// Everything a screen shows or asks the user goes through this interface: message boxes,
// questions, file dialogs, progress and opening a written file for the user. The Qt front end,
// the terminal front end and the tests each implement it, so every screen rule runs without a
// window.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tarv {

enum class MessageIcon { kNone, kInformation, kWarning, kError, kQuestion };
// kYesYesToAllNoNoToAll: "Да", "Да за всички", "Не", "Не за всички" and "Откажи" (kCancel).
enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kYesYesToAllNoNoToAll };
enum class Answer { kOk, kCancel, kYes, kNo, kYesToAll, kNoToAll };

// A running progress display. Step/SetPosition return false when the user asked to stop.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual bool SetPosition(long long position) = 0;
  virtual void SetText(const std::string& text) = 0;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Shows a message box and returns the button chosen (kOk for a plain box).
  Answer Message(const std::string& text, const std::string& caption, MessageIcon icon,
                 MessageButtons buttons = MessageButtons::kOk) {
    return Show(text, caption, icon, buttons);
  }

  // File dialogs; nullopt when the user cancels. filter is description|pattern pairs as the
  // screen gives it ("Text file (*.txt)|*.txt|All Files (*.*)|*.*||"); a name typed without
  // an extension gets that of the first pattern. `folder` may end in a proposed file name;
  // saving asks before overwriting.
  virtual std::optional<std::string> OpenFileName(const std::string& title,
                                                  const std::string& filter,
                                                  const std::string& folder) = 0;
  virtual std::optional<std::string> SaveFileName(const std::string& title,
                                                  const std::string& filter,
                                                  const std::string& suggested) = 0;

  virtual std::unique_ptr<Progress> StartProgress(const std::string& caption,
                                                  long long maximum) = 0;

  // Opens a written file in the desktop's viewer for its kind (the terminal prints its path).
  virtual void OpenForUser(const std::string& path) = 0;

  // What implementations provide for Message.
  virtual Answer Show(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) = 0;

  // Convenience: an error box with the caption.
  void Error(const std::string& text, const std::string& caption) {
    Message(text, caption, MessageIcon::kError);
  }
};

// The caption of the program's own boxes.
inline constexpr const char* kMainCaption = "Декларация Обр.1 и 6";

}  // namespace tarv
