// Part I of an Art. 73 statement as the two file checks show it: read-only fields filled from
// the file's header.
#pragma once

#include <QGroupBox>

#include "art73/check_chl731.h"

class QCheckBox;
class QLineEdit;

namespace tarv::gui {

class StatementHeaderBox : public QGroupBox {
 public:
  StatementHeaderBox(const QString& title, QWidget* parent = nullptr);
  // Shows the header as read; an empty header empties the fields.
  void Show(const StatementHeader& header);
  QLineEdit* year() const { return year_; }
  QLineEdit* eik() const { return eik_; }
  QLineEdit* name() const { return name_; }
  QCheckBox* term() const { return term_; }

 private:
  QCheckBox* term_;
  QLineEdit *year_, *eik_, *name_, *phone_, *mail_, *reprname_, *reprident_;
};

}  // namespace tarv::gui
