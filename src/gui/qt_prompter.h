// The interaction interface with Qt: message boxes, file dialogs, a progress dialog and the
// desktop's viewer for written files.
#pragma once

#include <QWidget>

#include "ui/prompter.h"

namespace tarv::gui {

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void set_parent(QWidget* parent) { parent_ = parent; }

  Answer Show(const std::string& text, const std::string& caption, MessageIcon icon,
              MessageButtons buttons) override;
  std::optional<std::string> OpenFileName(const std::string& title, const std::string& filter,
                                          const std::string& folder) override;
  std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                          const std::string& suggested) override;
  std::unique_ptr<Progress> StartProgress(const std::string& caption, long long maximum) override;
  void OpenForUser(const std::string& path) override;

 private:
  QWidget* parent_;
};

// The screens name their file dialogs as the system dialogs were named ("Open file", "Save
// file", "Text file (*.txt)"); the dialog shows them in Bulgarian ("Отваряне на файл",
// "Запис на файл", "Текстов файл (*.txt)"). Other texts pass unchanged.
std::string BulgarianFileDialogText(const std::string& text);

// Converts a filter written as description|pattern pairs, "Text file (*.txt)|*.txt|All Files
// (*.*)|*.*||", to Qt's "Text file (*.txt);;All Files (*.*)". An entry without a pattern part
// ("Name (*.ext)|...") is taken as it stands.
QString ToQtFilter(const std::string& filter);
// The extension a typed name without one receives: that of the filter's first pattern ("txt"),
// empty when the pattern has wildcards there.
QString DefaultSuffix(const std::string& filter);

}  // namespace tarv::gui
