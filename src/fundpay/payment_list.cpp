/*
 * Keeps one fund's payments in memory, each with the nine texts the list shows, and reloads them
 * from the store whenever the store may have changed. Adding and editing give the caller a
 * CDistribution screen. Once that screen closes, AfterDistribution must be called so the list
 * reloads and the payment can be selected again by ID. Delete and Write take a row index into the
 * list as it stands now. Fill, Delete and Write catch DbError and show its text with the fund
 * caption instead of passing it on.
 */
#include "fundpay/payment_list.h"

#include <ctime>
#include <filesystem>

#include "platform/settings.h"
#include "text/format.h"
#include "ui/message_boxes.h"

namespace tarv {

const std::array<const char*, CReportPaymentOK::kColumnCount> CReportPaymentOK::kHeaders = {
    "Осигурителна каса", "Сума за разпределение", "Разпределена сума",
    "    Сметка    ",    "Брой записи",           "Изпратен",
    "Дата на създаване", "Дата на промяна",       "ID"};

CReportPaymentOK::CReportPaymentOK(Database& db, Prompter& prompter, std::string fund_key,
                                   std::string output_folder)
    : db_(db),
      prompter_(prompter),
      fund_key_(std::move(fund_key)),
      output_folder_(std::move(output_folder)) {}

CReportPaymentOK::CReportPaymentOK(CTARV1Doc& doc, Prompter& prompter)
    : CReportPaymentOK(doc.db(), prompter, FundKey(doc.CurrentEmployer()), doc.OutputFolder()) {}

bool CReportPaymentOK::Fill() {
  // The list is cleared before the load, so a failed load leaves it empty and Fill returns false.
  rows_.clear();
  std::vector<PaymentListEntry> entries;
  try {
    entries = LoadPayments(db_, fund_key_);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kFundPayCaption);
    return false;
  }
  for (PaymentListEntry& e : entries) {
    const Payment& p = e.payment;
    // The texts follow the order of kHeaders: fund, amount to distribute, distributed amount
    // (SUM_TOTAL), account name ("" for an unknown code), row count, "Да" only when SEND is "1",
    // the two dates and the ID.
    rows_.push_back(
        {p,
         {p.OK, FormatHundredths(p.SUM2DISTR), FormatHundredths(p.SUM_TOTAL),
          std::string(AccountName(p.SMETKA)), std::to_string(e.rows), p.SEND == "1" ? "Да" : "",
          p.DATE_CREATE, p.DATE_MODIFIED, std::to_string(p.ID)}});
  }
  return true;
}

std::optional<size_t> CReportPaymentOK::RowOf(int64_t payment_id) const {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].payment.ID == payment_id) return i;
  }
  return std::nullopt;
}

std::unique_ptr<CDistribution> CReportPaymentOK::BeginAdd() {
  return std::make_unique<CDistribution>(db_, prompter_, fund_key_);
}

std::unique_ptr<CDistribution> CReportPaymentOK::BeginEdit(size_t row) {
  if (row >= rows_.size()) return nullptr;
  auto screen = std::make_unique<CDistribution>(db_, prompter_, fund_key_);
  if (!screen->LoadPayment(rows_[row].payment.ID)) return nullptr;
  return screen;
}

std::optional<size_t> CReportPaymentOK::AfterDistribution(const CDistribution& screen) {
  Fill();
  // A new payment that was never saved still has ID -1, so there is no row to select.
  if (screen.PaymentId() < 0) return std::nullopt;
  return RowOf(screen.PaymentId());
}

bool CReportPaymentOK::Delete(size_t row) {
  if (row >= rows_.size()) return false;
  // Anything but Yes leaves both the store and the list untouched.
  if (BulgarianMessageBox(prompter_, kDeleteRowQuestion, kFundPayCaption, MessageButtons::kYesNo) !=
      Answer::kYes) {
    return false;
  }
  try {
    DeletePayment(db_, rows_[row].payment.ID);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kFundPayCaption);
    return false;
  }
  // Only the local row is removed, not reloaded, so every later row index moves down by one.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  return true;
}

std::optional<std::string> CReportPaymentOK::Write(size_t row) {
  if (row >= rows_.size()) return std::nullopt;
  // The dated folder is created before any other check; if that fails, nothing is read or asked.
  const std::optional<std::string> folder = CreateExportFolder(output_folder_);
  if (!folder) {
    prompter_.Error(kInstallationProblemMessage, kFundPayCaption);
    return std::nullopt;
  }
  export_folder_ = *folder;

  try {
    // The payment and its rows as stored now; the file carries exactly these rows, so they
    // must add up to the total to the hundredth.
    const std::optional<Payment> payment = FindPayment(db_, rows_[row].payment.ID);
    if (!payment) {
      Fill();
      return std::nullopt;
    }
    const std::vector<DistributionRow> rows = LoadDistribution(db_, payment->ID);
    int64_t distributed = 0;
    for (const DistributionRow& r : rows) distributed += r.SUMA;
    // Example: a total of 100.00 (10000) with rows of 60.00 and 39.99 (9999) is refused before the
    // file name is asked.
    if (distributed != payment->SUM2DISTR) {
      prompter_.Error(kSumsDifferMessage, kFundPayCaption);
      return std::nullopt;
    }
    const std::optional<std::string> path = prompter_.SaveFileName(
        "Save file", "Text file (*.txt)|*.txt|All Files (*.*)|*.*||",
        JoinPath(*folder, DistributionFileName(payment->OK, payment->SMETKA)));
    if (!path) return std::nullopt;
    const DistributionWrite written = WriteDistributionFile(db_, *payment, rows, *path);
    if (!written.written) {
      // A refusal without its own text falls back to the general cannot-create message.
      prompter_.Error(
          written.refusal.empty() ? std::string(kCannotCreateFileMessage) : written.refusal,
          kFundPayCaption);
      return std::nullopt;
    }
    // The list is reloaded so it shows what the write changed in the store.
    Fill();
    return *path;
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kFundPayCaption);
    return std::nullopt;
  }
}

}  // namespace tarv
