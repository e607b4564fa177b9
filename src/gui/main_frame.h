// The main window: menu bar, toolbar and status bar over a start page. It shows the current
// employer in its title and on the start page, enables the commands by the document's rules
// and opens each command's screen modally. The start page holds buttons for the first steps,
// which run their commands exactly as the menu does.
#pragma once

#include <QMainWindow>
#include <array>
#include <vector>

#include "app/main_menu.h"
#include "app/tarv1_doc.h"
#include "gui/screens.h"
#include "ui/prompter.h"

class QLabel;
class QPushButton;
class QToolBar;

namespace tarv::gui {

// The Caps Lock and Num Lock states after a key event, from the modifier mask that X11 and
// Wayland (xkb) report with it (Lock is bit 1, Num Lock = Mod2 bit 4). The mask is the state
// before the event, so a press of a lock key toggles what the mask says; the release of a
// lock key tells nothing certain and keeps the previous states.
struct LockStates {
  bool caps = false;
  bool num = false;
  bool operator==(const LockStates&) const = default;
};
LockStates NextLockStates(LockStates previous, int key, bool press, quint32 native_mask);

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CTARV1Doc& doc, Prompter& prompter, ScreenRegistry screens, QWidget* parent = nullptr);

  CTARV1Doc& doc() { return doc_; }
  Prompter& prompter() { return prompter_; }

  // Runs a command as a click on its menu item or button does; a command that is disabled
  // (by its rule or because its screen is not built) does nothing.
  void RunCommand(int command);
  // Runs the command once the current one has returned (a screen that asks for a fresh copy
  // of itself when it ends).
  void PostCommand(int command);
  // Shows "Неправилна инсталация!" once the window is on screen.
  void PostInstallationNotice();

  // Enables every menu item and toolbar button by the rules and the built screens.
  void RefreshCommands();
  // Reads the current employer again and sets the title; on a database failure the engine's
  // text is shown when `report_failure` and the title stays as it was.
  bool ReloadCurrentEmployer(bool report_failure);

  // A command has something to run: a built screen or one of the frame's own commands.
  bool HasScreen(int command) const;

  QAction* MenuAction(int command) const;
  QAction* ToolbarAction(size_t slot) const { return slot_actions_.at(slot); }
  QToolBar* ToolBar() const { return toolbar_; }
  QString MessageText() const;
  // The Caps Lock and Num Lock panes.
  QLabel* CapsPane() const { return caps_; }
  QLabel* NumPane() const { return num_; }
  // The start page: the current employer's line and the button of a first step (nullptr when
  // the command has none).
  QLabel* EmployerLine() const { return employer_line_; }
  QPushButton* StepButton(int command) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildToolbar();
  void BuildStatusBar();
  void BuildStartPage();
  void ShowCurrentEmployer();
  // The status text of a toolbar slot: its description, or "Предстои" while its screen is
  // not built.
  QString SlotStatusText(size_t slot) const;
  void ShowSlotUnder(const QPoint& toolbar_pos);
  void UpdateLockPanes(int key, bool press, quint32 native_mask);
  void ShowAbout();
  void OpenHelp();

  CTARV1Doc& doc_;
  Prompter& prompter_;
  ScreenRegistry screens_;
  std::vector<std::pair<int, QAction*>> menu_actions_;
  std::array<QAction*, kToolbarSlots> slot_actions_{};
  QToolBar* toolbar_ = nullptr;
  QWidget* view_ = nullptr;
  QLabel* caps_ = nullptr;
  QLabel* num_ = nullptr;
  QLabel* employer_line_ = nullptr;
  std::vector<std::pair<int, QPushButton*>> step_buttons_;
  LockStates locks_;
};

}  // namespace tarv::gui
