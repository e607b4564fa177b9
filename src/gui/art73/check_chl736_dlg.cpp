#include "gui/art73/check_chl736_dlg.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "form1/check_d1.h"
#include "gui/art73/statement_header_box.h"
#include "gui/main_frame.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

std::vector<QString> Check736QtHeaders() {
  std::vector<QString> headers;
  for (const std::string& h : Check736Headers()) headers.push_back(Q(h));
  return headers;
}

}  // namespace

Check736RowsModel::Check736RowsModel(CCheck736Dlg& screen, QObject* parent)
    : ReadRowsModel(Check736QtHeaders(), parent), screen_(screen) {}

QTableWidget* NewIncomeDetailsTable(const Chl736Person& person, const std::string& year,
                                    QWidget* parent) {
  const bool y2022 = year == "2022";
  QStringList headers = {QStringLiteral("1.Код доход"), QStringLiteral("2.1ЕИК     "),
                         QStringLiteral("    2.2.Наименование/Име     "),
                         year <= "2021" ? QStringLiteral("3.Облагаем доход")
                                        : QStringLiteral("3.Доход"),
                         QStringLiteral("4.Уд.ЗОВ в БГ"), QStringLiteral("5.Вн.ЗОВ в чужб."),
                         QStringLiteral("7.Авансов данък")};
  if (y2022) {
    headers << QStringLiteral("7a.Възст. сума...") << QStringLiteral("7б.Уд.данък(к 7 – к. 7а)");
  }
  headers << QStringLiteral("8.Д.обл........") << QStringLiteral("9.Д.обл........")
          << QStringLiteral("10.Д.обл.......") << QStringLiteral("23.ЕИК на преобр.предпр.")
          << QString();
  auto* table = new QTableWidget(static_cast<int>(person.incomes.size()),
                                 static_cast<int>(headers.size()), parent);
  table->setHorizontalHeaderLabels(headers);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->hide();
  int r = 0;
  for (const Chl736Income& in : person.incomes) {
    std::vector<std::string> cells = {in.code,
                                      in.payerEik,
                                      in.payerName,
                                      StotinkiText(in.income),
                                      StotinkiText(in.contribBg),
                                      StotinkiText(in.contribAbroad),
                                      StotinkiText(in.advanceTax)};
    if (y2022) {
      cells.push_back(StotinkiText(in.refund));
      cells.push_back(StotinkiText(in.withheldTax));
    }
    for (int64_t v : {in.relief8, in.relief9, in.relief10}) cells.push_back(StotinkiText(v));
    cells.push_back(in.transformEik);
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      table->setItem(r, c, new QTableWidgetItem(Q(cells[c])));
    }
    ++r;
  }
  table->resizeColumnsToContents();
  return table;
}

Check736Dialog::Check736Dialog(CMainFrame& frame)
    : Check736Dialog(frame.doc(), frame.prompter(), CurrentYear(), &frame) {}

Check736Dialog::Check736Dialog(CTARV1Doc& doc, Prompter& prompter, int current_year,
                               QWidget* parent)
    : QDialog(parent), doc_(doc), screen_(prompter, doc.OutputFolder(), current_year) {
  setWindowTitle(QString::fromUtf8(CCheck736Dlg::kCaption));
  header_ = new StatementHeaderBox(
      QStringLiteral("Част I Идентификационни данни за работодателя"), this);

  auto* part2 = new QGroupBox(
      QStringLiteral("Част II Данни за изплатен през годината доход по труд.правоотношения и "
                     "за удържан данък и ЗОВ"),
      this);
  list_ = new QTableView(part2);
  model_ = new Check736RowsModel(screen_, this);
  SetUpReadList(list_, model_);
  (new QVBoxLayout(part2))->addWidget(list_);
  connect(list_, &QTableView::doubleClicked, this, &Check736Dialog::ShowDetails);

  errors_ = new QPlainTextEdit(this);
  errors_->setReadOnly(true);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);

  file_ = new QPushButton(QStringLiteral("Файл"), this);
  auto* details = new QPushButton(QStringLiteral("Детайли"), this);
  auto* print = new QPushButton(QStringLiteral("Печат грешки"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  for (QPushButton* b : {file_, details, print, close}) b->setAutoDefault(false);
  connect(file_, &QPushButton::clicked, this, &Check736Dialog::ChooseFile);
  connect(details, &QPushButton::clicked, this, &Check736Dialog::ShowDetails);
  connect(print, &QPushButton::clicked, this, [this] { screen_.PrintErrors(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {file_, details, print}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(header_);
  layout->addWidget(part2, 3);
  layout->addWidget(errors_, 1);
  layout->addWidget(progress_);
  resize(1100, 760);
  file_->setFocus();
}

void Check736Dialog::ChooseFile() {
  if (screen_.Checking()) return;
  Started(screen_.ChooseFile(doc_.OutputFolder()));
}

void Check736Dialog::Read(const std::string& path) {
  if (screen_.Checking()) return;
  Started(screen_.OpenFile(path));
}

void Check736Dialog::Started(bool ok) {
  // The screen shows what the check holds: unchanged after a refused file, the new header
  // (and its lines) at once otherwise; the persons follow step by step.
  model_->Reset();
  model_->Grow();
  header_->Show(screen_.header());
  shown_errors_ = 0;
  errors_->clear();
  ShowNewErrors();
  progress_->setValue(ok ? 0 : screen_.Percent());
  if (screen_.Checking()) {
    file_->setEnabled(false);
    QTimer::singleShot(0, this, &Check736Dialog::NextStep);
  }
}

void Check736Dialog::ShowNewErrors() {
  const std::string& text = screen_.ErrorText();
  if (text.size() < shown_errors_) {
    errors_->clear();
    shown_errors_ = 0;
  }
  if (text.size() == shown_errors_) return;
  QTextCursor end = errors_->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(BoxText(text.substr(shown_errors_)));
  shown_errors_ = text.size();
}

void Check736Dialog::NextStep() {
  const bool more = screen_.ProcessStep();
  model_->Grow();
  ShowNewErrors();
  progress_->setValue(screen_.Percent());
  if (more) {
    QTimer::singleShot(0, this, &Check736Dialog::NextStep);
    return;
  }
  list_->resizeColumnsToContents();
  file_->setEnabled(true);
}

void Check736Dialog::ShowDetails() {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) return;
  const Chl736Person* person = screen_.DetailsOf(static_cast<size_t>(current.row()));
  if (!person) return;
  QDialog details(this);
  details.setWindowTitle(QStringLiteral("Детайли за работодатели, изплатили доходи"));
  auto* table = NewIncomeDetailsTable(*person, screen_.header().year, &details);
  auto* close = new QPushButton(QStringLiteral("Затвори"), &details);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, &details, &QDialog::accept);
  auto* layout = new QVBoxLayout(&details);
  layout->addWidget(table);
  layout->addWidget(close, 0, Qt::AlignRight);
  details.resize(1000, 300);
  table->setFocus();
  details.exec();
}

}  // namespace tarv::gui
