/*
 * Builds and writes a fund payment's distribution file. It first checks that every text fits the
 * unescaped quoted layout and Windows-1251, then writes the bytes through AtomicExport. The
 * payment is marked sent in the same step that gives the file its name.
 */
#include "fundpay/distribution_file.h"

#include "store/atomic_export.h"
#include "text/cp1251.h"

namespace tarv {
namespace {

// A text that the file's quoted fields carry faithfully.
bool FileCarries(const std::string& text) {
  // A quote, CR or LF would break the line or its quoted field, since the layout has no escaping.
  if (text.find_first_of("\"\r\n") != std::string::npos) return false;
  bool mapped = true;
  // The converted bytes are discarded; only the flag saying every character mapped is used.
  Utf8ToCp1251(text, &mapped);
  return mapped;
}

}  // namespace

std::string DistributionFileName(const std::string& fund_key, const std::string& smetka) {
  return "OK_" + fund_key + "_" + smetka + ".txt";
}

std::string DistributionFileRefusal(const Payment& payment,
                                    const std::vector<DistributionRow>& rows) {
  const std::string tail =
      " съдържа кавичка, нов ред или знак извън кирилицата (Windows-1251). "
      "Файлът не е записан.";
  // A bad account code is reported under the fund key's text, since both belong to the header
  // line.
  if (!FileCarries(payment.OK) || !FileCarries(payment.SMETKA)) {
    return "Ключът на осигурителната каса \"" + payment.OK + "\"" + tail;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const DistributionRow& r = rows[i];
    if (!FileCarries(r.EIK) || !FileCarries(r.TYPE) || !FileCarries(r.NAME_EIK)) {
      // Rows are counted from 1, as the running number in the file.
      return "Ред " + std::to_string(i + 1) + " (идентификатор " + r.EIK + ")" + tail;
    }
  }
  return {};
}

std::string DistributionFileBytes(const Payment& payment,
                                  const std::vector<DistributionRow>& rows) {
  // The header's total is the payment's SUM2DISTR, not the sum of the rows.
  std::string text = "\"" + payment.OK + "\"," + payment.SMETKA + "," +
                     std::to_string(rows.size()) + "," + FormatHundredths(payment.SUM2DISTR) +
                     ",\"" + kDistributionFileTag + "\"\r\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const DistributionRow& r = rows[i];
    text += std::to_string(i + 1) + ",\"" + r.EIK + "\"," + r.TYPE + ",\"" + r.NAME_EIK + "\"," +
            FormatHundredths(r.SUMA) + "\r\n";
  }
  std::string bytes = Utf8ToCp1251(text);
  // Appended after the conversion, so the closing byte is not passed through it.
  bytes += '\x1A';
  return bytes;
}

DistributionWrite WriteDistributionFile(Database& db, const Payment& payment,
                                        const std::vector<DistributionRow>& rows,
                                        const std::string& path) {
  DistributionWrite result;
  result.refusal = DistributionFileRefusal(payment, rows);
  // A refusal returns before the file or the database is touched.
  if (!result.refusal.empty()) return result;

  AtomicExport file(db, path);
  // A file failure leaves the refusal empty, which tells the caller it was not the texts.
  if (!file.ok() || !file.Write(DistributionFileBytes(payment, rows))) return result;
  // An empty SEND is put back as NULL.
  const Variant previous_send = payment.SEND.empty() ? Variant() : Variant(payment.SEND);
  // The first action marks the payment; the second puts back the SEND it had before.
  const bool finished = file.Finish(
      [&] { db.Execute("UPDATE PAYMENTS_OK SET SEND = '1' WHERE ID = ?", {payment.ID}); },
      [&] {
        db.Execute("UPDATE PAYMENTS_OK SET SEND = ? WHERE ID = ?", {previous_send, payment.ID});
      });
  result.written = finished;
  return result;
}

}  // namespace tarv
