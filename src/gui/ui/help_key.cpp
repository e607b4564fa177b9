/*
 * Binds F1 on a screen to opening that screen's page from the resources' help folder, and reports
 * a missing file instead of opening it.
 */
#include "gui/ui/help_key.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <filesystem>
#include <string>

#include "app/resources.h"
#include "ui/prompter.h"

namespace tarv::gui {

void ShowHelpPage(Prompter& prompter, const char* page) {
  const std::string path = ResourcePath(std::string("help/") + page);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    prompter.OpenForUser(path);
  } else {
    prompter.Error("Липсва файлът с помощта " + path, kMainCaption);
  }
}

void InstallHelpKey(QWidget* screen, Prompter& prompter, const char* page) {
  auto* help = new QAction(screen);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  // WidgetWithChildrenShortcut makes F1 fire while focus is anywhere inside the screen, but not
  // from other windows.
  help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(help, &QAction::triggered, screen,
                   [&prompter, page] { ShowHelpPage(prompter, page); });
  screen->addAction(help);
}

}  // namespace tarv::gui
