/*
 * Shows a statement file read and checked by the screen object, which holds the header, the rows
 * of both parts and the error text; the dialog only mirrors that state. ChooseFile or Read starts
 * a reading through screen_, and Started shows what was loaded. On success, Started posts Step
 * through the event loop, and each Step runs one ProcessStep, moves the progress bar and posts
 * itself again until ProcessStep reports no more work, after which ShowState shows the final
 * state. While a check runs, ChooseFile and Read return without doing anything.
 */
#include "gui/art47e/check_chl47_dlg.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/form1/screen_rows_model.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

Check47Dialog::Check47Dialog(CMainFrame& frame) : Check47Dialog(frame.doc(), frame.prompter(), &frame) {}

Check47Dialog::Check47Dialog(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), doc_(doc), screen_(prompter, QDate::currentDate().year()) {
  setWindowTitle(Q(CCheck47Dlg::kTitle));
  auto* file = new QPushButton(QStringLiteral("Файл"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  file->setDefault(true);
  close->setAutoDefault(false);
  connect(file, &QPushButton::clicked, this, &Check47Dialog::ChooseFile);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto read_only = [this] {
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(true);
    return edit;
  };
  year_ = read_only();
  eik_ = read_only();
  name_ = read_only();
  auto* part1 = new QGroupBox(Q(CCheck47Dlg::kGroup1), this);
  auto* form = new QFormLayout(part1);
  form->addRow(QStringLiteral("1.ЕИК/Сл. № от регистъра на ГЪФ"), eik_);
  form->addRow(QStringLiteral("2.Наименование"), name_);

  // The model keeps no copy of the rows: its lambdas ask screen_ for the row count and cells of
  // `part` each time the view reads them, so a Reset is enough to show new data.
  auto make_list = [this](Chl47Part part, ScreenRowsModel*& model) {
    model = new ScreenRowsModel(
        CCheck47Dlg::Headers(part), [this, part] { return screen_.Rows(part).size(); },
        [this, part](size_t row, size_t column) { return screen_.Rows(part).at(row).at(column); },
        this);
    auto* view = new QTableView(this);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
  };
  list2_ = make_list(kChl47Part2, model2_);
  list3_ = make_list(kChl47Part3, model3_);
  auto* part2 = new QGroupBox(Q(CCheck47Dlg::kGroup2), this);
  (new QVBoxLayout(part2))->addWidget(list2_);
  auto* part3 = new QGroupBox(Q(CCheck47Dlg::kGroup3), this);
  (new QVBoxLayout(part3))->addWidget(list3_);

  errors_ = new QPlainTextEdit(this);
  errors_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  auto* top = new QHBoxLayout;
  top->addWidget(file);
  top->addWidget(new QLabel(QStringLiteral("Година"), this));
  top->addWidget(year_);
  top->addStretch();
  top->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(part1);
  layout->addWidget(part2, 2);
  layout->addWidget(part3, 2);
  layout->addWidget(errors_, 1);
  layout->addWidget(progress_);
  resize(1100, 780);
  file->setFocus();
}

void Check47Dialog::ChooseFile() {
  // A second file cannot be started while the steps of the current one are still posted.
  if (screen_.Checking()) return;
  Started(screen_.ChooseFile(doc_.OutputFolder()));
}

void Check47Dialog::Read(const std::string& path) {
  if (screen_.Checking()) return;
  Started(screen_.OpenFile(path));
}

void Check47Dialog::Started(bool ok) {
  ShowState();
  if (!ok) return;
  progress_->setValue(0);
  // A zero-delay single shot runs the first step only after the current event has been handled, so
  // the dialog repaints between steps instead of blocking until the whole check ends.
  QTimer::singleShot(0, this, &Check47Dialog::Step);
}

void Check47Dialog::Step() {
  // ProcessStep returns whether work remains; Percent is read after every step, so the bar reaches
  // its last value even on the final step.
  const bool more = screen_.ProcessStep();
  progress_->setValue(screen_.Percent());
  if (more) {
    QTimer::singleShot(0, this, &Check47Dialog::Step);
    return;
  }
  ShowState();
}

void Check47Dialog::ShowState() {
  year_->setText(Q(screen_.header().year));
  eik_->setText(Q(screen_.header().eik));
  name_->setText(Q(screen_.header().name));
  // The views are reset because the models read screen_ lazily and would otherwise keep the old
  // row counts.
  model2_->Reset();
  model3_->Reset();
  list2_->resizeColumnsToContents();
  list3_->resizeColumnsToContents();
  // CRLF line ends in the error text are turned into single newlines before the text is set.
  errors_->setPlainText(Q(screen_.ErrorText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace tarv::gui
