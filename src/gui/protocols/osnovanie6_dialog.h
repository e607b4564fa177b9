// The grounds question asked before a protocol from 2014 on (COsnovanie6Dlg): "Да" or "Не" with
// the number of declarations form 6; it has no title and closes only through "Готово".
#pragma once

#include <QDialog>

#include "protocols/print_screen.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarv::gui {

class Osnovanie6Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit Osnovanie6Dialog(QWidget* parent = nullptr);

  // Shows the question and returns its number (0: no grounds).
  static int Ask(QWidget* parent);

  int Number() const { return screen_.Number(); }
  QRadioButton* yes() const { return yes_; }
  QRadioButton* no() const { return no_; }
  QLineEdit* number() const { return number_; }
  QPushButton* done() const { return done_; }

 public slots:
  // Escape and the window's own close do nothing: only "Готово" ends the question.
  void reject() override {}

 private:
  void Update();

  COsnovanie6Dlg screen_;
  QRadioButton* yes_ = nullptr;
  QRadioButton* no_ = nullptr;
  QLineEdit* number_ = nullptr;
  QPushButton* done_ = nullptr;
};

}  // namespace tarv::gui
