/*
 * Starts the program: window arguments are answered first, then the application, the document and
 * the main frame are brought up in turn, and the process exits with 1 if either of the first two
 * fails.
 */
#include <QApplication>
#include <iostream>

#include "app/startup.h"
#include "app/tarv1_doc.h"
#include "app/window_args.h"
#include "gui/main_frame.h"
#include "gui/qt_prompter.h"
#include "gui/screens.h"
#include "gui/ui/message_box.h"
#include "text/cp1251.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they work without a display.
  if (auto status = tarv::AnswerWindowArguments({argv + 1, argv + argc}, std::cout)) {
    return *status;
  }
  QApplication qapp(argc, argv);
  tarv::gui::InstallBulgarianQtTranslation(qapp);

  tarv::gui::QtPrompter prompter;
  tarv::Application app;
  tarv::StartupEnvironment env;
  // Whether the system converter has CP1251 is handed to the start-up checks.
  env.converter_available = tarv::SystemConverterHasCp1251();
  if (!app.Start(prompter, env)) return 1;
  auto doc = tarv::CTARV1Doc::Create(app.db(), app.Settings());
  if (!doc) return 1;

  tarv::gui::CMainFrame frame(*doc, prompter, tarv::gui::BuiltScreens());
  // The prompter's dialogs are parented to the frame only once the frame exists.
  prompter.set_parent(&frame);
  frame.show();
  // The notice is posted, so it shows after the event loop has started.
  if (app.DatabaseIsOutdated()) frame.PostInstallationNotice();
  return qapp.exec();
}
