// The distribution file of a payment, "OK_<fund key>_<account code>.txt": Windows-1251, CR LF
// after every line and one byte 0x1A at the end.
//
//   "<fund key>",<account code>,<number of rows>,<total %.2f>,"QPXOK2013"
//   <running number from 1>,"<EIK>",<TYPE>,"<NAME_EIK>",<SUMA %.2f>      (one per row)
//
// Quotes inside the texts are not escaped by the layout, so a text holding a quote or a line
// break, or a character Windows-1251 has no byte for, is refused rather than written wrong.
#pragma once

#include <string>
#include <vector>

#include "fundpay/payment_store.h"
#include "store/database.h"

namespace tarv {

inline constexpr const char* kDistributionFileTag = "QPXOK2013";

// "OK_%s_%s.txt" with the fund key and the account code.
std::string DistributionFileName(const std::string& fund_key, const std::string& smetka);

// Why the payment cannot be written as a file; empty when it can.
std::string DistributionFileRefusal(const Payment& payment,
                                    const std::vector<DistributionRow>& rows);

// The file's bytes (the texts of the payment are UTF-8; the bytes are Windows-1251).
std::string DistributionFileBytes(const Payment& payment, const std::vector<DistributionRow>& rows);

struct DistributionWrite {
  bool written = false;
  std::string refusal;  // the reason shown when not written; empty: the file could not be made
};

// Writes the file of the payment all or nothing at `path` and marks the payment sent (SEND
// "1") in the transaction that commits only when the file is complete; the file is present
// exactly when the payment is marked, across a kill at any moment. A database failure raises
// DbError with nothing marked and no file.
DistributionWrite WriteDistributionFile(Database& db, const Payment& payment,
                                        const std::vector<DistributionRow>& rows,
                                        const std::string& path);

}  // namespace tarv
