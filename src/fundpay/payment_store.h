// The insurance fund's payments (PAYMENTS_OK) and their distribution rows (DISTRIBUTION).
// Amounts are held as integer hundredths (stotinki or euro cents) so that sums compare exactly;
// the tables keep them as REAL with two decimals. A payment and its rows are written in one
// transaction, so no reader ever sees a payment with part of its rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/employer_record.h"
#include "store/database.h"

namespace tarv {

// The key every payment of the current employer is filed under: its OK when that is not
// empty, otherwise its own EIK (the employer is the fund).
std::string FundKey(const Employer& current);

// A stored amount in hundredths (rounded to the nearest one) and back.
int64_t ToHundredths(double amount);
double FromHundredths(int64_t hundredths);
// "%.2f" of an amount in hundredths, exact for every value ("-0.05", "1234.50").
std::string FormatHundredths(int64_t hundredths);

// The kinds of identifier of a distribution row, by their digit in TYPE.
inline constexpr int kIdentifierKinds = 4;
// "БУЛСТАТ", "ЕГН", "ЛНЧ", "Служебен номер на ГЪФ" for 0..3; "" for anything else.
std::string_view IdentifierKindName(std::string_view type_digit);
// The digit of a kind's name, or -1 for a name not in the list.
int IdentifierKindOfName(std::string_view name);

// The name of an account code in the list of payments; "" for a code outside the table.
std::string_view AccountName(std::string_view smetka);

struct DistributionRow {
  int64_t ID = 0;  // 0 until the row is stored
  std::string EIK, TYPE, NAME_EIK;
  int64_t SUMA = 0;  // hundredths
};

struct Payment {
  int64_t ID = -1;  // -1 until the payment is stored
  std::string OK;
  int64_t SUM2DISTR = 0, SUM_TOTAL = 0;  // hundredths
  std::string SMETKA, DATE_CREATE, DATE_MODIFIED, SEND;
};

// One payment of the list with the number of its rows.
struct PaymentListEntry {
  Payment payment;
  int64_t rows = 0;
};

// The payments whose OK is `fund_key`, by ID, each with its number of rows.
std::vector<PaymentListEntry> LoadPayments(Database& db, std::string_view fund_key);
std::optional<Payment> FindPayment(Database& db, int64_t id);
// The rows of a payment in the order the store keeps them (by ID).
std::vector<DistributionRow> LoadDistribution(Database& db, int64_t payment_id);

// Stores a payment with its rows in one transaction; either all of it is stored or nothing.
// A new payment (ID -1) gets the largest ID plus 1 (0 in an empty table), DATE_CREATE and
// `rows` (rows left behind under that ID by an earlier program that crashed are dropped
// first). A stored payment gets SUM_TOTAL, SUM2DISTR, SMETKA and DATE_MODIFIED; the rows of
// `deleted` go and the rows of `rows` without an ID are added; OK, DATE_CREATE and SEND stay.
// SUM_TOTAL is always the sum of the payment's rows as stored. Returns the payment's ID;
// raises DbError with nothing changed.
int64_t SavePayment(Database& db, Payment payment, const std::vector<DistributionRow>& rows,
                    const std::vector<int64_t>& deleted);

// Deletes the payment and all its rows in one transaction.
void DeletePayment(Database& db, int64_t id);

// The stored row with this EIK and the largest ID, of any payment.
std::optional<DistributionRow> LatestRowOfIdentifier(Database& db, std::string_view eik);

// One entry of "Членове на ОК": identifier, kind name ("" when unknown) and name.
struct MemberCandidate {
  std::string EIK, kind, NAME;
};
// The rows of the fund's payments (distinct identifier, name and kind), then the employers
// whose OK is the fund key, then the fund's own EMPLOYER row; each identifier once, first
// occurrence kept. An employer's kind is "БУЛСТАТ" for a 9-character EIK, else empty.
std::vector<MemberCandidate> LoadMemberCandidates(Database& db, std::string_view fund_key);

}  // namespace tarv
