/*
 * Builds the "Избор на фирми" window over a CFirmsOkDlg. The logic is opened first, then a
 * TextTableModel shows one row per member EIK; its check boxes are read from and written to the
 * logic, so the tick state lives only in logic_. Every way of ticking (a box click, "Избор
 * всички", "Откажи всички") ends in RefreshButtons, which copies the logic's enabled flags onto
 * the three buttons. "Избери" copies the logic's choice into chosen_ before accept(), and
 * ChooseFundMembers returns that choice.
 */
#include "gui/registers/fund_members_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/registers/text_table_model.h"

namespace tarv::gui {

FundMembersDialog::FundMembersDialog(Database& db, Prompter& prompter, const std::string& fund_eik,
                                     const std::vector<std::string>& previous, QWidget* parent)
    : QDialog(parent), logic_(db, prompter, fund_eik, previous) {
  setWindowTitle(QString::fromUtf8(kFundMembersCaption));
  // Open must run before the model is filled, because the rows come from logic_.members().
  logic_.Open();
  model_ = new TextTableModel(CFirmsOkDlg::Headers(), this);
  model_->SetCheckable(
      [this](int row) { return logic_.ticked(static_cast<size_t>(row)); },
      [this](int row, bool ticked) { logic_.Tick(static_cast<size_t>(row), ticked); });
  std::vector<std::vector<std::string>> rows;
  // Columns 0 and 2 get empty text and the EIK goes in between; column 0 shows only the check box.
  for (const std::string& eik : logic_.members()) rows.push_back({"", eik, ""});
  model_->SetRows(rows);
  list_ = MakeListView(model_, this);
  list_->setObjectName(QStringLiteral("members"));
  // MakeListView makes header sections clickable; this list turns that back off.
  list_->horizontalHeader()->setSectionsClickable(false);
  connect(model_, &TextTableModel::Ticked, this, &FundMembersDialog::RefreshButtons);

  auto* buttons = new QHBoxLayout;
  tick_all_ = AddDialogButton(buttons, "Избор всички", this);
  clear_all_ = AddDialogButton(buttons, "Откажи всички", this);
  buttons->addStretch();
  choose_ = AddDialogButton(buttons, "Избери", this);
  QPushButton* cancel = AddDialogButton(buttons, "Отказ", this);
  connect(tick_all_, &QPushButton::clicked, this, [this] {
    logic_.TickAll();
    // The logic changed many ticks at once outside setData, so the model must tell the view to
    // reread the whole check column.
    model_->ChecksChanged();
    RefreshButtons();
  });
  connect(clear_all_, &QPushButton::clicked, this, [this] {
    logic_.ClearAll();
    model_->ChecksChanged();
    RefreshButtons();
  });
  connect(choose_, &QPushButton::clicked, this, [this] {
    // chosen_ is set only on this path, so after a cancel it stays empty.
    chosen_ = logic_.Chosen();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  // Run once after building, so the buttons start in the state of the `previous` choice.
  RefreshButtons();
  resize(420, 420);
}

void FundMembersDialog::RefreshButtons() {
  tick_all_->setEnabled(logic_.tick_all_enabled());
  clear_all_->setEnabled(logic_.clear_all_enabled());
  choose_->setEnabled(logic_.choose_enabled());
}

std::optional<std::vector<std::string>> ChooseFundMembers(
    QWidget* parent, Database& db, Prompter& prompter, const std::string& fund_eik,
    const std::vector<std::string>& previous) {
  FundMembersDialog dialog(db, prompter, fund_eik, previous, parent);
  // Any result but Accepted (Отказ, Esc, closing the window) gives nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace tarv::gui
