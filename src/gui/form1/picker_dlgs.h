// The pickers of the form 1 entry sheet and of form 3: "Осигурени" (the person picker), the
// codes of fields 12 and 12.2, and the kind of insured of form 3. Each shows its logic class,
// which the caller owns and reads after an accepted exec().
#pragma once

#include <QDialog>

#include "form1/code_pickers.h"
#include "form1/person_picker.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarv::gui {

class ScreenRowsModel;

// The list of a picker: whole rows selected one at a time, header clicks forwarded.
QTableView* MakePickerView(QWidget* parent, ScreenRowsModel* model);

class CPersonPickerDlg : public QDialog {
  Q_OBJECT

 public:
  CPersonPickerDlg(CPersonPicker& picker, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPushButton* chooseButton() const { return choose_; }

 private:
  CPersonPicker& picker_;
  ScreenRowsModel* model_;
  QTableView* list_;
  QPushButton* choose_;
};

// Field 12 and field 12.2 ("ТЪРСИ" and its search text shown for 12.2 only).
class CCodePickerDlg : public QDialog {
  Q_OBJECT

 public:
  CCodePickerDlg(CKind12Picker& picker, QWidget* parent = nullptr);
  CCodePickerDlg(CNkidPicker& picker, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPushButton* chooseButton() const { return choose_; }
  QLineEdit* searchText() const { return search_text_; }
  QPushButton* searchButton() const { return search_; }

 protected:
  // Enter in the search text searches (it never chooses).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CCodePickerDlg(CodeList& list, const char* const headers[2], CNkidPicker* search,
                 QWidget* parent);
  void ShowSelection();

  CodeList& picker_;
  CNkidPicker* nkid_;
  ScreenRowsModel* model_;
  QTableView* list_;
  QPushButton* choose_;
  QLineEdit* search_text_ = nullptr;
  QPushButton* search_ = nullptr;
};

// The kind of insured of form 3: a click selects a kind with the rows that continue its name.
class CD3KindPickerDlg : public QDialog {
  Q_OBJECT

 public:
  CD3KindPickerDlg(CD3KindPicker& picker, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPushButton* chooseButton() const { return choose_; }

 private:
  void ShowSelection();

  CD3KindPicker& picker_;
  ScreenRowsModel* model_;
  QTableView* list_;
  QPushButton* choose_;
  bool syncing_ = false;
};

}  // namespace tarv::gui
