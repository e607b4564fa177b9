/*
 * Shows the paragraph 6 file check in the shared statement check frame and opens a modal table of
 * the selected person's income rows. The row model reads rows and error marks straight from
 * CCheck736Dlg. The dialog adds two buttons, whose pointers Build returns in caption order, and
 * sends both a double click on the list and "Детайли" to ShowDetails. The details table takes its
 * columns from the statement year kept in the screen's header.
 */
#include "gui/art73/check_chl736_dlg.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "form1/check_d1.h"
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
  // Only the exact year "2022" adds the columns 7a and 7b; every other year, earlier or later,
  // leaves them out.
  const bool y2022 = year == "2022";
  // Years compare as strings, which orders four-digit years correctly: "2021" and earlier get
  // "3.Облагаем доход", later years get "3.Доход".
  QStringList headers = {QStringLiteral("1.Код доход"), QStringLiteral("2.1ЕИК     "),
                         QStringLiteral("    2.2.Наименование/Име     "),
                         year <= "2021" ? QStringLiteral("3.Облагаем доход")
                                        : QStringLiteral("3.Доход"),
                         QStringLiteral("4.Уд.ЗОВ в БГ"), QStringLiteral("5.Вн.ЗОВ в чужб."),
                         QStringLiteral("7.Авансов данък")};
  if (y2022) {
    headers << QStringLiteral("7a.Възст. сума...") << QStringLiteral("7б.Уд.данък(к 7 – к. 7а)");
  }
  // The header list ends with an empty caption, so there is one more column than cells. For "2022"
  // that gives 14 columns and 13 cells, for any other year 12 and 11, and the last column stays
  // blank.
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
  // Cells follow the header order; amounts go through StotinkiText, while codes, EIKs and names
  // are shown as they stand.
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
    : StatementCheckDialog(doc, parent), screen_(prompter, doc.OutputFolder(), current_year) {
  const std::vector<QPushButton*> own =
      Build(screen_, QStringLiteral("Част I Идентификационни данни за работодателя"),
            QStringLiteral("Част II Данни за изплатен през годината доход по труд.правоотношения "
                           "и за удържан данък и ЗОВ"),
            new Check736RowsModel(screen_, this),
            {QStringLiteral("Детайли"), QStringLiteral("Печат грешки")});
  connect(list(), &QTableView::doubleClicked, this, &Check736Dialog::ShowDetails);
  connect(own[0], &QPushButton::clicked, this, &Check736Dialog::ShowDetails);
  connect(own[1], &QPushButton::clicked, this, [this] { screen_.PrintErrors(); });
}

void Check736Dialog::ShowDetails() {
  // The index the double click carries is not passed on; the current index decides the row.
  const QModelIndex current = list()->currentIndex();
  if (!current.isValid()) return;
  // A row with no person details opens nothing, just like no selection.
  const Chl736Person* person = screen_.DetailsOf(static_cast<size_t>(current.row()));
  if (!person) return;
  QDialog details(this);
  details.setWindowTitle(QStringLiteral("Детайли за работодатели, изплатили доходи"));
  auto* table = NewIncomeDetailsTable(*person, screen_.header().year, &details);
  auto* close = new QPushButton(QStringLiteral("Затвори"), &details);
  // Without auto-default there is no default button here, so Enter in the table does not close the
  // window; only a click or Esc does.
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
