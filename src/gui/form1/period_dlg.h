// "Избор на период": the months with declarations, one chosen or several ticked.
#pragma once

#include <QDialog>

#include "form1/period_choice.h"

class QPushButton;
class QTreeWidget;

namespace tarv::gui {

class CPeriodDlg : public QDialog {
  Q_OBJECT

 public:
  // Shows `choice` (owned by the caller, which reads Chosen() after an accepted exec()).
  CPeriodDlg(CPeriodChoice& choice, QWidget* parent = nullptr);

  QTreeWidget* list() const { return list_; }
  QPushButton* chooseButton() const { return choose_; }

 private:
  void Fill();
  void SyncFromList();

  CPeriodChoice& choice_;
  QTreeWidget* list_;
  QPushButton* choose_;
  bool filling_ = false;
};

}  // namespace tarv::gui
