#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "app/startup.h"
#include "app/tarv1_doc.h"
#include "gui/qt_prompter.h"
#include "gui/ui/message_box.h"
#include "text/cp1251.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  tarv::gui::InstallBulgarianQtTranslation(qapp);
  tarv::gui::QtPrompter prompter;
  tarv::Application app;
  tarv::StartupEnvironment env;
  env.converter_available = tarv::SystemConverterHasCp1251();
  if (!app.Start(prompter, env)) return 1;
  auto doc = tarv::CTARV1Doc::Create(app.db(), app.Settings());
  if (!doc) return 1;

  QMainWindow window;
  prompter.set_parent(&window);
  window.resize(900, 600);
  window.setWindowTitle(QString::fromStdString(doc->Title()));
  window.show();
  if (app.DatabaseIsOutdated()) {
    QTimer::singleShot(0, &window, [&] {
      prompter.Message(tarv::kOutdatedMessage, tarv::kMainCaption, tarv::MessageIcon::kError);
    });
  }
  return qapp.exec();
}
