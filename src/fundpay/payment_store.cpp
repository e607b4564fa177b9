/*
 * Reads and writes the PAYMENTS_OK and DISTRIBUTION tables. Every REAL amount read becomes integer
 * hundredths and goes back to REAL only when written, so callers add and compare integers only.
 * SavePayment and DeletePayment run all their statements inside one Transaction and commit only
 * after the last one, so an exception part-way skips Commit. Also answers lookups by identifier:
 * the newest stored row for an EIK, and the member candidates of a fund, made from its rows and
 * from employers.
 */
#include "fundpay/payment_store.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

#include "text/format.h"

namespace tarv {
namespace {

// The position is the digit stored in TYPE, so this order is what IdentifierKindName and
// IdentifierKindOfName both depend on.
constexpr std::array<const char*, kIdentifierKinds> kKindNames = {"БУЛСТАТ", "ЕГН", "ЛНЧ",
                                                                  "Служебен номер на ГЪФ"};

Payment ReadPayment(const Recordset& rs) {
  Payment p;
  p.ID = rs.GetField("ID").AsInt();
  p.OK = rs.Text("OK");
  // Rounding to the nearest hundredth removes binary error in the REAL: 0.29 read as
  // 0.28999999999999998 gives 28.999999999999996, which rounds to 29.
  p.SUM2DISTR = ToHundredths(rs.Number("SUM2DISTR"));
  p.SUM_TOTAL = ToHundredths(rs.Number("SUM_TOTAL"));
  p.SMETKA = rs.Text("SMETKA");
  p.DATE_CREATE = rs.Text("DATE_CREATE");
  p.DATE_MODIFIED = rs.Text("DATE_MODIFIED");
  p.SEND = rs.Text("SEND");
  return p;
}

DistributionRow ReadDistributionRow(const Recordset& rs) {
  DistributionRow r;
  r.ID = rs.GetField("ID").AsInt();
  r.EIK = rs.Text("EIK");
  r.TYPE = rs.Text("TYPE");
  r.NAME_EIK = rs.Text("NAME_EIK");
  r.SUMA = ToHundredths(rs.Number("SUMA"));
  return r;
}

void InsertDistributionRow(Database& db, int64_t payment_id, const DistributionRow& r) {
  db.Execute(
      "INSERT INTO DISTRIBUTION (ID_PAYMENT, EIK, TYPE, NAME_EIK, SUMA) VALUES (?, ?, ?, ?, ?)",
      {payment_id, r.EIK, r.TYPE, r.NAME_EIK, FromHundredths(r.SUMA)});
}

}  // namespace

std::string FundKey(const Employer& current) {
  // Example: an employer with an empty OK and EIK "123456789" files its payments under
  // "123456789".
  return current.OK.empty() ? current.EIK : current.OK;
}

// std::llround rounds halves away from zero, so 0.005 becomes 1 and -0.005 becomes -1.
int64_t ToHundredths(double amount) { return std::llround(amount * 100.0); }

double FromHundredths(int64_t hundredths) { return static_cast<double>(hundredths) / 100.0; }

std::string FormatHundredths(int64_t hundredths) {
  const bool negative = hundredths < 0;
  // The magnitude is worked out in unsigned arithmetic, so even the most negative int64_t is
  // negated without overflow.
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  std::string cents = std::to_string(magnitude % 100);
  // Example: -5 gives magnitude 5 and cents "05", so the result is "-0.05"; 123450 gives "1234"
  // and "50", so "1234.50".
  if (cents.size() < 2) cents.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

std::string_view IdentifierKindName(std::string_view type_digit) {
  // Only one character from '0' to '3' is accepted; "", "4" and "01" all give an empty view.
  if (type_digit.size() != 1 || type_digit[0] < '0' || type_digit[0] > '3') return {};
  return kKindNames[static_cast<size_t>(type_digit[0] - '0')];
}

int IdentifierKindOfName(std::string_view name) {
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    if (name == kKindNames[i]) return static_cast<int>(i);
  }
  return -1;
}

std::string_view AccountName(std::string_view smetka) {
  // Codes 0 and 2 have names here although the distribution screen offers only 1, 3 and 4, so
  // stored payments with those codes are still named in the list.
  if (smetka == "0") return "Единна сметка";
  if (smetka == "1") return "ДЗПО";
  if (smetka == "2") return "Данъци и други задължения";
  if (smetka == "3") return "Фондове на НОИ";
  if (smetka == "4") return "Бюджет на НЗОК";
  return {};
}

std::vector<PaymentListEntry> LoadPayments(Database& db, std::string_view fund_key) {
  std::vector<PaymentListEntry> list;
  // The row count comes from a correlated subquery, so a payment with no rows shows 0 instead of
  // being left out.
  Recordset rs = db.Query(
      "SELECT P.*, (SELECT count(*) FROM DISTRIBUTION D WHERE D.ID_PAYMENT = P.ID) AS ROW_COUNT "
      "FROM PAYMENTS_OK P WHERE P.OK = ? ORDER BY P.ID",
      {std::string(fund_key)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    list.push_back({ReadPayment(rs), rs.GetField("ROW_COUNT").AsInt()});
  }
  return list;
}

std::optional<Payment> FindPayment(Database& db, int64_t id) {
  Recordset rs = db.Query("SELECT * FROM PAYMENTS_OK WHERE ID = ?", {id});
  if (rs.IsEOF()) return std::nullopt;
  return ReadPayment(rs);
}

std::vector<DistributionRow> LoadDistribution(Database& db, int64_t payment_id) {
  std::vector<DistributionRow> rows;
  Recordset rs =
      db.Query("SELECT * FROM DISTRIBUTION WHERE ID_PAYMENT = ? ORDER BY ID", {payment_id});
  for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(ReadDistributionRow(rs));
  return rows;
}

int64_t SavePayment(Database& db, Payment payment, const std::vector<DistributionRow>& rows,
                    const std::vector<int64_t>& deleted) {
  const std::string now = RecordTimeStampNow();
  Transaction tx(db);
  if (payment.ID < 0) {
    const Variant last = db.Scalar("SELECT max(ID) FROM PAYMENTS_OK");
    // Example: an empty table gives NULL, so the ID is 0; a largest ID of 7 gives 8. Both are read
    // inside the open transaction.
    payment.ID = last.IsNull() ? 0 : last.AsInt() + 1;
    // Rows already under the new ID are removed, so the new payment ends up with exactly `rows`.
    db.Execute("DELETE FROM DISTRIBUTION WHERE ID_PAYMENT = ?", {payment.ID});
    db.Execute(
        "INSERT INTO PAYMENTS_OK (ID, OK, SUM2DISTR, SUM_TOTAL, SMETKA, DATE_CREATE) "
        "VALUES (?, ?, ?, 0, ?, ?)",
        {payment.ID, payment.OK, FromHundredths(payment.SUM2DISTR), payment.SMETKA, now});
  } else {
    // The ID_PAYMENT condition means an ID that belongs to another payment deletes nothing.
    for (int64_t id : deleted) {
      db.Execute("DELETE FROM DISTRIBUTION WHERE ID = ? AND ID_PAYMENT = ?", {id, payment.ID});
    }
    const int changed = db.Execute(
        "UPDATE PAYMENTS_OK SET SUM2DISTR = ?, SMETKA = ?, DATE_MODIFIED = ? WHERE ID = ?",
        {FromHundredths(payment.SUM2DISTR), payment.SMETKA, now, payment.ID});
    // No updated row means the payment was deleted after it was loaded. The throw leaves before
    // Commit.
    if (changed == 0) throw DbError("Плащането вече не съществува.");
  }
  for (const DistributionRow& r : rows) {
    // Only rows with ID 0 are inserted. Rows that already have an ID are left as they are in the
    // store, including their SUMA.
    if (r.ID == 0) InsertDistributionRow(db, payment.ID, r);
  }
  // The stored total is the sum of what is stored, counted in hundredths.
  int64_t total = 0;
  // The total is read back from the table after the deletes and inserts, so it counts every stored
  // row, including rows that are not in `rows`.
  for (const DistributionRow& r : LoadDistribution(db, payment.ID)) total += r.SUMA;
  db.Execute("UPDATE PAYMENTS_OK SET SUM_TOTAL = ? WHERE ID = ?",
             {FromHundredths(total), payment.ID});
  tx.Commit();
  return payment.ID;
}

void DeletePayment(Database& db, int64_t id) {
  Transaction tx(db);
  // The rows are deleted before their payment, inside the same transaction.
  db.Execute("DELETE FROM DISTRIBUTION WHERE ID_PAYMENT = ?", {id});
  db.Execute("DELETE FROM PAYMENTS_OK WHERE ID = ?", {id});
  tx.Commit();
}

std::optional<DistributionRow> LatestRowOfIdentifier(Database& db, std::string_view eik) {
  // Searches the rows of every payment of every fund; the highest ID counts as the latest.
  Recordset rs = db.Query("SELECT * FROM DISTRIBUTION WHERE EIK = ? ORDER BY ID DESC LIMIT 1",
                          {std::string(eik)});
  if (rs.IsEOF()) return std::nullopt;
  return ReadDistributionRow(rs);
}

std::vector<MemberCandidate> LoadMemberCandidates(Database& db, std::string_view fund_key) {
  const std::string key(fund_key);
  std::vector<MemberCandidate> list;
  // Identifiers are de-duplicated on EIK alone, so the first name and kind seen for an EIK win
  // over any later ones.
  std::set<std::string> seen;
  auto take = [&](std::string eik, std::string kind, std::string name) {
    if (seen.insert(eik).second) list.push_back({std::move(eik), std::move(kind), std::move(name)});
  };
  {
    // Grouping on EIK, name and type together can give one EIK several groups. Ordering by the
    // first row ID keeps the order of first entry, and take keeps only the first group.
    Recordset rs = db.Query(
        "SELECT D.EIK, D.NAME_EIK, D.TYPE, min(D.ID) AS FIRST_ID FROM DISTRIBUTION D "
        "JOIN PAYMENTS_OK P ON P.ID = D.ID_PAYMENT WHERE P.OK = ? "
        "GROUP BY D.EIK, D.NAME_EIK, D.TYPE ORDER BY FIRST_ID",
        {key});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      take(rs.Text("EIK"), std::string(IdentifierKindName(rs.Text("TYPE"))), rs.Text("NAME_EIK"));
    }
  }
  auto take_employer = [&](const Recordset& rs) {
    const std::string eik = rs.Text("EIK");
    // Example: a 9-character EIK gets the kind "БУЛСТАТ"; a 10-character one gets "".
    take(eik, eik.size() == 9 ? "БУЛСТАТ" : "", rs.Text("NAME"));
  };
  {
    Recordset rs = db.Query("SELECT EIK, NAME FROM EMPLOYER WHERE OK = ? ORDER BY EIK", {key});
    for (; !rs.IsEOF(); rs.MoveNext()) take_employer(rs);
  }
  {
    // The fund's own employer row comes last, so it is added only if no row or member employer
    // already gave its EIK.
    Recordset rs = db.Query("SELECT EIK, NAME FROM EMPLOYER WHERE EIK = ?", {key});
    for (; !rs.IsEOF(); rs.MoveNext()) take_employer(rs);
  }
  return list;
}

}  // namespace tarv
