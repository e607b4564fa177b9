// The frame of an entry screen over a stored record that may fail to open: when the record
// could not be read (its error was shown), exec() returns Rejected at once, so nothing typed
// afterwards can be saved over the stored rows.
#pragma once

#include <QDialog>

namespace tarv::gui {

class EntryDialog : public QDialog {
 public:
  using QDialog::QDialog;

  int exec() override { return opened_ ? QDialog::exec() : int(QDialog::Rejected); }

 protected:
  // Whether the screen logic opened its record; set once in the constructor.
  void SetOpened(bool opened) { opened_ = opened; }

 private:
  bool opened_ = false;
};

}  // namespace tarv::gui
