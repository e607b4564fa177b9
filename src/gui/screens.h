// The screens the main window's commands open. A command opens its screen through the
// factory registered under its number (a toolbar twin uses the number of the menu command it
// stands for); a command without a factory is shown disabled with the status text "Предстои".
#pragma once

#include <functional>
#include <map>

namespace tarv::gui {

class CMainFrame;

// Opens a screen modally and returns when it is closed. The frame reloads the current
// employer and the title afterwards.
using ScreenFactory = std::function<void(CMainFrame&)>;
using ScreenRegistry = std::map<int, ScreenFactory>;

// The factory of a screen that is a QDialog built as Dialog(CMainFrame&): the dialog takes
// the document and the prompter from the frame and the frame as its parent.
template <class Dialog>
ScreenFactory ModalScreen() {
  return [](CMainFrame& frame) {
    Dialog dialog(frame);
    dialog.exec();
  };
}

// Every screen built so far, by command number (screens.cpp).
ScreenRegistry BuiltScreens();

}  // namespace tarv::gui
