// The print screen "Печат" (CDlgPrint) that follows an export: the protocol and the monthly
// report of what was written, each opened for the user.
#pragma once

#include <QDialog>
#include <functional>

#include "protocols/print_screen.h"

class QPushButton;

namespace tarv::gui {

class PrintDialog : public QDialog {
  Q_OBJECT

 public:
  // Opening a form 1 job writes its monthly report at once.
  PrintDialog(Database& db, PrintJob job, Prompter& prompter, QWidget* parent = nullptr);

  // The grounds question (Osnovanie6Dialog by default; tests answer it themselves).
  void set_grounds_asker(std::function<int()> ask) { ask_grounds_ = std::move(ask); }

  CDlgPrint& screen() { return screen_; }
  QPushButton* protocol_button() const { return protocol_; }
  QPushButton* report_button() const { return report_; }

 private:
  std::function<int()> ask_grounds_;
  CDlgPrint screen_;
  QPushButton* protocol_ = nullptr;
  QPushButton* report_ = nullptr;
};

}  // namespace tarv::gui
