// "Справка за въведени плащания от ОК": the payments of the current employer's insurance fund,
// added and edited on the distribution screen, deleted after a confirmation and written as
// distribution files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tarv1_doc.h"
#include "fundpay/distribution_file.h"
#include "fundpay/distribution_screen.h"
#include "store/atomic_export.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kSumsDifferMessage =
    "Сумата за разпределение се различава от сбора на разпределните суми";

class CReportPaymentOK {
 public:
  static constexpr const char* kCaption = "Справка за въведени плащания от ОК";
  static constexpr size_t kColumnCount = 9;
  static const std::array<const char*, kColumnCount> kHeaders;

  // The payments of `fund_key`; files go into dated folders under `output_folder`.
  CReportPaymentOK(Database& db, Prompter& prompter, std::string fund_key,
                   std::string output_folder);
  CReportPaymentOK(CTARV1Doc& doc, Prompter& prompter);

  const std::string& fund_key() const { return fund_key_; }

  // Reads the list again. A database failure is shown and leaves it empty; false then.
  bool Fill();
  size_t RowCount() const { return rows_.size(); }
  const std::string& Text(size_t row, size_t column) const {
    return rows_.at(row).texts.at(column);
  }
  int64_t PaymentId(size_t row) const { return rows_.at(row).payment.ID; }
  // The row of a payment, if listed.
  std::optional<size_t> RowOf(int64_t payment_id) const;

  // "Добави": the distribution screen of a new payment.
  std::unique_ptr<CDistribution> BeginAdd();
  // "Редакция": the distribution screen of the row's payment; null after a failure (shown).
  std::unique_ptr<CDistribution> BeginEdit(size_t row);
  // After the distribution screen closed (saved or cancelled): the list is filled again; the
  // row of its payment, if stored.
  std::optional<size_t> AfterDistribution(const CDistribution& screen);

  // "Изтриване": asks, then deletes the payment with its rows. True when deleted.
  bool Delete(size_t row);

  // "Запис": checks that the rows add up to the total, creates today's folder, asks for the
  // name and writes the file, marking the payment sent. The path written, or none when
  // refused, cancelled or failed (the reason was shown).
  std::optional<std::string> Write(size_t row);
  // The folder of the last "Запис".
  const std::string& ExportFolder() const { return export_folder_; }

 private:
  struct Row {
    Payment payment;
    std::vector<std::string> texts;
  };

  Database& db_;
  Prompter& prompter_;
  std::string fund_key_;
  std::string output_folder_;
  std::vector<Row> rows_;
  std::string export_folder_;
};

}  // namespace tarv
