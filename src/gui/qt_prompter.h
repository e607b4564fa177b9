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

// Converts a filter written "Text files (*.txt)|All (*.*)" to Qt's ";;" form.
QString ToQtFilter(const std::string& filter);

}  // namespace tarv::gui
