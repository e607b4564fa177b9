#include "gui/form6/export6_dlg.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"
#include "gui/registers/fund_members_dialog.h"
#include "gui/ui/list_header_sort.h"

namespace tarv::gui {

Export6RowsModel::Export6RowsModel(CExport6& screen, std::function<std::vector<size_t>()> selected,
                                   QObject* parent)
    : QAbstractTableModel(parent), screen_(screen), selected_(std::move(selected)) {}

int Export6RowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(screen_.RowCount());
}

int Export6RowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kD6ExportColumnCount;
}

QVariant Export6RowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<size_t>(index.row());
  if (row >= screen_.RowCount()) return {};
  if (role == Qt::DisplayRole) {
    return QString::fromStdString(screen_.CellText(row, index.column()));
  }
  if (index.column() == 0 && role == Qt::CheckStateRole) {
    return screen_.Ticked(row) ? Qt::Checked : Qt::Unchecked;
  }
  return {};
}

bool Export6RowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  const auto row = static_cast<size_t>(index.row());
  if (row >= screen_.RowCount()) return false;
  const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
  screen_.SetTicked(row, ticked, selected_ ? selected_() : std::vector<size_t>{});
  RowsChanged();
  emit ticksChanged();
  return true;
}

Qt::ItemFlags Export6RowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant Export6RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= kD6ExportColumnCount) return {};
  return QString::fromUtf8(kD6ExportHeaders[section]);
}

void Export6RowsModel::Reset() {
  beginResetModel();
  endResetModel();
}

void Export6RowsModel::RowsChanged() {
  if (screen_.RowCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, kD6ExportColumnCount - 1));
}

CExport6Dlg::CExport6Dlg(CMainFrame& frame) : CExport6Dlg(frame.doc(), frame.prompter(), &frame) {}

CExport6Dlg::CExport6Dlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CExport6::kCaption));
  ask_periods_ = [this](CPeriodChoice& choice) -> std::optional<std::vector<D6Period>> {
    CPeriod6Dlg dlg(choice, screen_, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return choice.Chosen();
  };
  ask_members_ = [this, &doc, &prompter]() -> std::optional<std::vector<std::string>> {
    return ChooseFundMembers(this, doc.db(), prompter, doc.CurrentEmployer().OK, screen_.Members());
  };

  list_ = new QTableView(this);
  model_ = new Export6RowsModel(
      screen_, [this] { return SelectedRows(); }, this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->verticalHeader()->hide();
  WireHeaderSort(
      list_, [this](int column) { screen_.SortBy(column); },
      [this] {
        list_->clearSelection();
        model_->RowsChanged();
      });
  connect(model_, &Export6RowsModel::ticksChanged, this, &CExport6Dlg::UpdateButtons);

  periods_ = new QPushButton(QStringLiteral("За период"), this);
  write_ = new QPushButton(QStringLiteral("Запис"), this);
  tick_all_ = new QPushButton(QStringLiteral("Избор всички"), this);
  unsent_ = new QPushButton(QStringLiteral("Непратени"), this);
  untick_all_ = new QPushButton(QStringLiteral("Откажи всички"), this);
  members_ = new QPushButton(QStringLiteral("Членове ОК"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  count_ = new QLineEdit(this);
  count_->setReadOnly(true);
  count_->setMaximumWidth(90);
  members_->setVisible(screen_.Linked());

  connect(periods_, &QPushButton::clicked, this, &CExport6Dlg::ChoosePeriods);
  connect(write_, &QPushButton::clicked, this, &CExport6Dlg::WriteFile);
  // A written file is followed by the print screen "Печат".
  screen_.set_after_write([this, &doc, &prompter](const D6ExportOutcome& outcome) {
    model_->RowsChanged();
    const int year = QDate::currentDate().year();
    PrintDialog print(doc.db(),
                      D6PrintJob(screen_.current(), outcome, screen_.ExportFolder(), year),
                      prompter, this);
    print.exec();
  });
  connect(tick_all_, &QPushButton::clicked, this, [this] {
    screen_.TickAll();
    model_->RowsChanged();
    UpdateButtons();
  });
  connect(unsent_, &QPushButton::clicked, this, [this] {
    screen_.TickUnsent();
    model_->RowsChanged();
    UpdateButtons();
  });
  connect(untick_all_, &QPushButton::clicked, this, [this] {
    screen_.UntickAll();
    model_->RowsChanged();
    UpdateButtons();
  });
  connect(members_, &QPushButton::clicked, this, &CExport6Dlg::ChooseMembers);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {periods_, write_, tick_all_, unsent_, untick_all_, members_}) {
    side->addWidget(b);
  }
  side->addStretch();
  side->addWidget(new QLabel(QStringLiteral("Брой избрани:"), this));
  side->addWidget(count_);
  side->addWidget(close);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(side);
  resize(1100, 520);
  UpdateButtons();
  // The keyboard starts on the first thing to do: choosing periods, or members for a fund.
  (screen_.Linked() ? members_ : periods_)->setFocus();
}

QString CExport6Dlg::CountText() const { return count_->text(); }

std::vector<size_t> CExport6Dlg::SelectedRows() const {
  std::vector<size_t> rows;
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<size_t>(i.row()));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CExport6Dlg::ChoosePeriods() {
  if (!screen_.PeriodsEnabled()) return;
  CPeriodChoice choice(screen_.OfferedPeriods(), CPeriodChoice::Mode::kMultiple);
  const std::optional<std::vector<D6Period>> chosen = ask_periods_(choice);
  if (!chosen) return;
  screen_.LoadPeriods(*chosen);
  model_->Reset();
  list_->resizeColumnsToContents();
  UpdateButtons();
}

void CExport6Dlg::ChooseMembers() {
  if (!ask_members_ || !screen_.Linked()) return;
  const std::optional<std::vector<std::string>> eiks = ask_members_();
  if (!eiks) return;
  screen_.SetMembers(*eiks);
  model_->Reset();
  UpdateButtons();
}

void CExport6Dlg::WriteFile() {
  if (!screen_.CanWrite()) return;
  screen_.Write();
  model_->RowsChanged();
  UpdateButtons();
}

void CExport6Dlg::UpdateButtons() {
  periods_->setEnabled(screen_.PeriodsEnabled());
  write_->setEnabled(screen_.CanWrite());
  tick_all_->setEnabled(screen_.CanTickAll());
  unsent_->setEnabled(screen_.CanTickUnsent());
  untick_all_->setEnabled(screen_.CanUntickAll());
  members_->setEnabled(screen_.Linked());
  count_->setText(QString::number(screen_.TickedCount()));
}

}  // namespace tarv::gui
