#include "gui/art73/statement_header_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "gui/ui/qt_text.h"

namespace tarv::gui {

StatementHeaderBox::StatementHeaderBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {
  // Every text field is read-only and parented to the box, so Qt deletes the fields with the box.
  auto field = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    return e;
  };
  term_ = new QCheckBox(
      QStringLiteral("заличаване/прекратяване на предприятие в срока по чл. 162 от ЗКПО "), this);
  // Shown, never changed by the user: the box follows the file.
  term_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // With no focus the check box is also skipped by Tab, so neither keyboard nor mouse can toggle
  // it.
  term_->setFocusPolicy(Qt::NoFocus);
  year_ = field();
  eik_ = field();
  name_ = field();
  phone_ = field();
  mail_ = field();
  reprname_ = field();
  reprident_ = field();
  auto* form = new QFormLayout(this);
  form->addRow(term_);
  form->addRow(QStringLiteral("Година"), year_);
  form->addRow(QStringLiteral("1.ЕИК/Сл. № от регистъра на ГЪФ"), eik_);
  form->addRow(QStringLiteral("2.Наименование на предприятието /име на самоосигуряващото се лице"),
               name_);
  // Phone and e-mail share one form row, side by side.
  auto* contact = new QHBoxLayout;
  contact->addWidget(phone_);
  contact->addWidget(mail_);
  form->addRow(QStringLiteral("3.За контакт: 3.1.Телефон / 3.2.e-mail"), contact);
  form->addRow(
      QStringLiteral("4.1.Собствено име, презиме и фамилно име на представляващия"), reprname_);
  form->addRow(QStringLiteral("4.2.ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ"), reprident_);
}

void StatementHeaderBox::Show(const StatementHeader& header) {
  // Every field is overwritten here, so no value from a previous file remains.
  term_->setChecked(header.term);
  year_->setText(Q(header.year));
  eik_->setText(Q(header.eik));
  name_->setText(Q(header.name));
  phone_->setText(Q(header.phone));
  mail_->setText(Q(header.mail));
  reprname_->setText(Q(header.reprname));
  reprident_->setText(Q(header.reprident));
}

}  // namespace tarv::gui
