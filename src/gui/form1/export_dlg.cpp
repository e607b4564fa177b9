#include "gui/form1/export_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/main_menu.h"
#include "gui/form1/period_dlg.h"
#include "gui/form1/recap_dlg.h"
#include "gui/main_frame.h"
#include "gui/protocols/print_dialog.h"
#include "gui/registers/fund_members_dialog.h"
#include "gui/ui/help_key.h"
#include "gui/ui/list_header_sort.h"

namespace tarv::gui {

ExportRowsModel::ExportRowsModel(CExport& screen, std::function<std::vector<size_t>()> selected,
                                 QObject* parent)
    : QAbstractTableModel(parent), screen_(screen), selected_(std::move(selected)) {}

int ExportRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(screen_.RowCount());
}

int ExportRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kExportColumnCount;
}

QVariant ExportRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<size_t>(index.row());
  if (row >= screen_.RowCount()) return {};
  if (role == Qt::DisplayRole) {
    return QString::fromStdString(screen_.CellText(row, index.column()));
  }
  if (index.column() == 0 && role == Qt::CheckStateRole) {
    return screen_.Ticked(row) ? Qt::Checked : Qt::Unchecked;
  }
  if (index.column() == 0 && role == Qt::DecorationRole && screen_.Row(row).HasErrorIcon()) {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  }
  return {};
}

bool ExportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  const auto row = static_cast<size_t>(index.row());
  if (row >= screen_.RowCount()) return false;
  const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
  screen_.SetTicked(row, ticked, selected_ ? selected_() : std::vector<size_t>{});
  RowsChanged();
  emit ticksChanged();
  return true;
}

Qt::ItemFlags ExportRowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant ExportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= kExportColumnCount) return {};
  return QString::fromUtf8(kExportHeaders[section]);
}

void ExportRowsModel::Reset() {
  beginResetModel();
  endResetModel();
}

void ExportRowsModel::RowsChanged() {
  if (screen_.RowCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, kExportColumnCount - 1));
}

CExportDlg::CExportDlg(CMainFrame& frame) : CExportDlg(frame.doc(), frame.prompter(), &frame) {}

CExportDlg::CExportDlg(CTARV1Doc& doc, Prompter& prompter, QWidget* parent)
    : QDialog(parent), screen_(doc, prompter) {
  setWindowTitle(QString::fromUtf8(CExport::kCaption));
  InstallHelpKey(this, prompter, kHelpExport);
  ask_periods_ = [this](CPeriodChoice& choice) -> std::optional<std::vector<D1Period>> {
    CPeriodDlg dlg(choice, this);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return choice.Chosen();
  };
  // "Членове ОК" opens the employer register's member choice "Избор на фирми".
  ask_members_ = [this, &doc, &prompter]() -> std::optional<std::vector<std::string>> {
    return ChooseFundMembers(this, doc.db(), prompter, doc.CurrentEmployer().OK, screen_.Members());
  };

  list_ = new QTableView(this);
  model_ = new ExportRowsModel(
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
  connect(model_, &ExportRowsModel::ticksChanged, this, &CExportDlg::UpdateButtons);

  periods_ = new QPushButton(QStringLiteral("За период"), this);
  write_ = new QPushButton(QStringLiteral("Запис"), this);
  tick_all_ = new QPushButton(QStringLiteral("Избор всички"), this);
  unsent_ = new QPushButton(QStringLiteral("Непратени"), this);
  untick_all_ = new QPushButton(QStringLiteral("Откажи всички"), this);
  calculate_ = new QPushButton(QStringLiteral("Изчисли"), this);
  members_ = new QPushButton(QStringLiteral("Членове ОК"), this);
  auto* close = new QPushButton(QStringLiteral("Затвори"), this);
  count_ = new QLineEdit(this);
  count_->setReadOnly(true);
  count_->setMaximumWidth(90);

  members_->setVisible(screen_.FundMode());

  connect(periods_, &QPushButton::clicked, this, &CExportDlg::ChoosePeriods);
  connect(write_, &QPushButton::clicked, this, &CExportDlg::WriteFile);
  // A written file is followed by the print screen "Печат".
  screen_.set_after_write([this, &doc, &prompter](const SubmissionResult& result) {
    model_->RowsChanged();
    PrintDialog print(doc.db(), D1PrintJob(screen_.current(), result, screen_.ExportFolder()),
                      prompter, this);
    print.exec();
  });
  show_recap_ = [this, &doc, &prompter](const std::vector<RecapGroup>& groups) {
    CRecapDlg::Show(groups, doc, prompter, this);
  };
  connect(calculate_, &QPushButton::clicked, this, [this] {
    if (!screen_.CanCalculate()) return;
    if (const auto groups = screen_.Calculate()) show_recap_(*groups);
    UpdateButtons();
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
  connect(members_, &QPushButton::clicked, this, &CExportDlg::ChooseMembers);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {periods_, write_, tick_all_, unsent_, untick_all_, calculate_, members_}) {
    side->addWidget(b);
  }
  side->addStretch();
  side->addWidget(new QLabel(QStringLiteral("Брой избрани:"), this));
  side->addWidget(count_);
  side->addWidget(close);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(side);
  resize(980, 520);
  UpdateButtons();
}

QString CExportDlg::CountText() const { return count_->text(); }

std::vector<size_t> CExportDlg::SelectedRows() const {
  std::vector<size_t> rows;
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) {
    rows.push_back(static_cast<size_t>(i.row()));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CExportDlg::ChoosePeriods() {
  if (!screen_.PeriodsEnabled()) return;
  CPeriodChoice choice(screen_.OfferedPeriods(), CPeriodChoice::Mode::kMultiple);
  const std::optional<std::vector<D1Period>> chosen = ask_periods_(choice);
  if (!chosen) return;
  screen_.LoadPeriods(*chosen);
  model_->Reset();
  list_->resizeColumnsToContents();
  UpdateButtons();
}

void CExportDlg::set_member_asker(MemberAsker asker) {
  ask_members_ = std::move(asker);
  UpdateButtons();
}

void CExportDlg::ChooseMembers() {
  if (!ask_members_ || !screen_.FundMode()) return;
  const std::optional<std::vector<std::string>> eiks = ask_members_();
  if (!eiks) return;
  screen_.SetMembers(*eiks);
  model_->Reset();
  UpdateButtons();
}

void CExportDlg::WriteFile() {
  if (!screen_.CanWrite()) return;
  screen_.Write();
  model_->RowsChanged();
  UpdateButtons();
}

void CExportDlg::UpdateButtons() {
  periods_->setEnabled(screen_.PeriodsEnabled());
  write_->setEnabled(screen_.CanWrite());
  tick_all_->setEnabled(screen_.CanTickAll());
  unsent_->setEnabled(screen_.CanTickUnsent());
  untick_all_->setEnabled(screen_.CanUntickAll());
  calculate_->setEnabled(screen_.CanCalculate());
  members_->setEnabled(static_cast<bool>(ask_members_));
  members_->setToolTip(ask_members_ ? QString() : QString::fromUtf8(kPendingStatusText));
  count_->setText(QString::number(screen_.TickedCount()));
}

}  // namespace tarv::gui
