// The frame the file checkers ("Четене от файл Обр.N") share: the list of the lines read so
// far, the findings of the selected line, a progress bar and the buttons "Файл", "Печат
// грешки" and "Затвори" over a core screen. The file is read in batches posted to the dialog
// itself, so the window keeps repainting and the progress bar moves; the list is a model that
// asks the screen for each shown cell, so a file of a million lines costs no widget per cell.
//
// `Screen` is built from (CTARV1Doc&, Prompter&) and offers ChooseFile, OpenFile, ProcessBatch,
// Reading, Percent, Findings(row), CanPrintErrors and PrintErrors; `Model` is a ReadRowsModel
// built from (Screen&, QObject*). A form adds its own buttons and boxes through LayOut and the
// hooks below, and keeps only what differs.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "gui/ui/find_button.h"
#include "gui/ui/read_rows_model.h"
#include "ui/prompter.h"

namespace tarv::gui {

template <class Screen, class Model>
class CheckFileDlg : public QDialog {
 public:
  Screen& screen() { return screen_; }
  QTableView* list() const { return list_; }
  Model* model() const { return model_; }
  QPlainTextEdit* findings() const { return findings_; }
  QProgressBar* progress() const { return progress_; }
  QPushButton* button(const QString& caption) const { return FindButton(this, caption); }

  // Reads `path` as "Файл" does once the file is chosen: the batches follow one by one
  // through the event loop.
  void Read(const std::string& path) {
    if (screen_.Reading()) return;
    BeforeOpen();
    if (screen_.OpenFile(path)) StartReading();
    UpdateButtons();
  }

 protected:
  // The window titled `caption`, with its list, findings box, progress bar and the three
  // buttons; the form lays them out with LayOut once it added its own.
  CheckFileDlg(CTARV1Doc& doc, Prompter& prompter, const char* caption, QWidget* parent)
      : QDialog(parent), screen_(doc, prompter) {
    setWindowTitle(QString::fromUtf8(caption));
    list_ = new QTableView(this);
    model_ = new Model(screen_, this);
    SetUpReadList(list_, model_);
    QObject::connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this] { ShowFindings(); });

    findings_ = new QPlainTextEdit(this);
    findings_->setReadOnly(true);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);

    file_ = new QPushButton(QStringLiteral("Файл"), this);
    print_errors_ = new QPushButton(QStringLiteral("Печат грешки"), this);
    close_ = new QPushButton(QStringLiteral("Затвори"), this);
    QObject::connect(file_, &QPushButton::clicked, this, [this] { ChooseFile(); });
    QObject::connect(print_errors_, &QPushButton::clicked, this, [this] { PrintErrors(); });
    QObject::connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  }

  // The list over the boxes (the findings, then `beside_findings` when given, side by side),
  // the progress bar, and the buttons: "Файл", "Печат грешки", `extra` in order, then
  // "Затвори" at the right; Tab follows the same order. The dialog gets `width` and the buttons
  // their state.
  void LayOut(std::initializer_list<QPushButton*> extra, QWidget* beside_findings, int width) {
    std::vector<QWidget*> tab_order = {list_, findings_};
    if (beside_findings) tab_order.push_back(beside_findings);
    tab_order.push_back(file_);
    tab_order.push_back(print_errors_);
    tab_order.insert(tab_order.end(), extra.begin(), extra.end());
    tab_order.push_back(close_);
    for (size_t i = 1; i < tab_order.size(); ++i) setTabOrder(tab_order[i - 1], tab_order[i]);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(file_);
    buttons->addWidget(print_errors_);
    for (QPushButton* b : extra) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 3);
    if (beside_findings) {
      auto* boxes = new QHBoxLayout;
      boxes->addWidget(findings_, 1);
      boxes->addWidget(beside_findings, 1);
      layout->addLayout(boxes, 1);
    } else {
      layout->addWidget(findings_, 1);
    }
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    resize(width, 640);
    UpdateButtons();
  }

  // Enter on a button presses that button only; it never closes the screen by default.
  void KeepEnterOnButtons() {
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  }

  // Before a file is chosen or opened: the form may clear what it shows at once.
  virtual void BeforeOpen() {}
  // A file read at once, with no batch to post (no lines).
  virtual void ReadAtOnce() {}
  // After the last batch, once the buttons show the finished file.
  virtual void ReadingEnded() {}
  // "Печат грешки".
  virtual void PrintErrors() { screen_.PrintErrors(); }
  // The form enables its own buttons after calling this.
  virtual void UpdateButtons() {
    const bool reading = screen_.Reading();
    file_->setEnabled(!reading);
    print_errors_->setEnabled(!reading && screen_.CanPrintErrors());
  }

  Screen screen_;
  QTableView* list_;
  Model* model_;
  QPlainTextEdit* findings_;
  QProgressBar* progress_;
  QPushButton* file_;
  QPushButton* print_errors_;
  QPushButton* close_;

 private:
  void ChooseFile() {
    if (screen_.Reading()) return;
    BeforeOpen();
    if (screen_.ChooseFile()) StartReading();
    UpdateButtons();
  }

  // The previous file goes only once the new one was read into memory.
  void StartReading() {
    model_->Reset();
    findings_->clear();
    progress_->setValue(screen_.Percent());
    if (screen_.Reading()) {
      QTimer::singleShot(0, this, [this] { NextBatch(); });
    } else {
      ReadAtOnce();
    }
  }

  void NextBatch() {
    const bool more = screen_.ProcessBatch();
    model_->Grow();
    progress_->setValue(screen_.Percent());
    if (more) {
      QTimer::singleShot(0, this, [this] { NextBatch(); });
      return;
    }
    list_->resizeColumnsToContents();
    UpdateButtons();
    ReadingEnded();
  }

  void ShowFindings() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) {
      findings_->clear();
      return;
    }
    findings_->setPlainText(BoxText(screen_.Findings(static_cast<size_t>(current.row()))));
  }
};

}  // namespace tarv::gui
