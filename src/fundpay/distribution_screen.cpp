/*
 * Runs the screen that edits one fund payment and its distribution rows. It parses typed amounts
 * into hundredths, looks names up from identifiers and checks each new row. Rows added or removed
 * and the deleted_ list stay in memory until Save. Save stores the payment, the rows and the
 * deletions together and then reloads the rows so they carry their stored IDs. A refused entry
 * shows its message and moves focus_ to the field to mend.
 */
#include "fundpay/distribution_screen.h"

#include <algorithm>

#include "checks/identifiers.h"
#include "text/cp1251.h"
#include "ui/message_boxes.h"

namespace tarv {
namespace {

// The largest amount the screen takes: 13 digits before the point keep every sum of rows far
// inside a 64-bit count of hundredths.
constexpr size_t kMaxWholeDigits = 13;

std::string TrimBlanks(const std::string& text) {
  // Only spaces and tabs are trimmed; an all-blank text gives an empty one.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr const char* kOfferedNames[kOfferedAccounts] = {"ДЗПО", "Фондове на НОИ",
                                                         "Бюджет на НЗОК"};
constexpr const char* kOfferedCodes[kOfferedAccounts] = {"1", "3", "4"};

}  // namespace

// Parses an amount with at most two decimals into hundredths; for example "1,5" becomes "1.5",
// whole "1", cents "50", so 150 and kValid.
TypedAmount JudgeTypedAmount(std::string text) {
  TypedAmount result;
  text = TrimBlanks(text);
  // A blank text returns before the verdict is set to kBad.
  if (text.empty()) return result;
  std::replace(text.begin(), text.end(), ',', '.');
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  auto digits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  result.verdict = TypedAmount::Verdict::kBad;
  // An empty whole part passes, so ".5" gives 50 hundredths.
  if (!digits(whole) || !digits(decimals) || decimals.size() > 2) return result;
  const size_t significant = whole.find_first_not_of('0');
  // Leading zeros are not counted: "00012" has two significant digits.
  if (significant != std::string::npos && whole.size() - significant > kMaxWholeDigits) {
    return result;
  }
  int64_t value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  // Pads the decimals to two places: "5" gives "50", none gives "00".
  const std::string cents = (decimals + "00").substr(0, 2);
  value = value * 100 + (cents[0] - '0') * 10 + (cents[1] - '0');
  result.hundredths = value;
  result.verdict = value == 0 ? TypedAmount::Verdict::kZero : TypedAmount::Verdict::kValid;
  return result;
}

const char* OfferedAccountName(int index) {
  // Any index outside the offered accounts gives an empty text.
  return index >= 0 && index < kOfferedAccounts ? kOfferedNames[index] : "";
}

const char* OfferedAccountCode(int index) {
  return index >= 0 && index < kOfferedAccounts ? kOfferedCodes[index] : "";
}

int OfferedAccountOfCode(const std::string& smetka) {
  for (int i = 0; i < kOfferedAccounts; ++i) {
    if (smetka == kOfferedCodes[i]) return i;
  }
  // A code not among the offered ones leaves no account chosen.
  return -1;
}

CDistribution::CDistribution(Database& db, Prompter& prompter, std::string fund_key)
    : db_(db), prompter_(prompter) {
  // A new payment starts with only its fund key; the rest keeps the Payment defaults.
  payment_.OK = std::move(fund_key);
}

bool CDistribution::LoadPayment(int64_t id) {
  try {
    // payment_ and rows_ change only when the payment and its rows were both read.
    const std::optional<Payment> payment = FindPayment(db_, id);
    if (!payment) {
      prompter_.Error("Плащането вече не съществува.", kFundPayCaption);
      return false;
    }
    payment_ = *payment;
    rows_ = LoadDistribution(db_, id);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kFundPayCaption);
    return false;
  }
  total_ = FormatHundredths(payment_.SUM2DISTR);
  // A stored code that is not offered gives -1, so Save asks for an account.
  account_ = OfferedAccountOfCode(payment_.SMETKA);
  // Deletions pending for a previously loaded payment are dropped.
  deleted_.clear();
  return true;
}

int64_t CDistribution::DistributedHundredths() const {
  int64_t sum = 0;
  // Each SUMA is in hundredths, as JudgeTypedAmount gives it.
  for (const DistributionRow& r : rows_) sum += r.SUMA;
  return sum;
}

bool CDistribution::Refuse(const char* message, Field field, const char* caption) {
  prompter_.Error(message, caption);
  focus_ = field;
  // Returns false, so callers can return the refusal directly.
  return false;
}

bool CDistribution::LeaveAmountField(std::string& text, const char* bad, const char* zero,
                                     Field field) {
  // The field's own text gets points for commas, so it shows the form that was judged.
  std::replace(text.begin(), text.end(), ',', '.');
  switch (JudgeTypedAmount(text).verdict) {
    case TypedAmount::Verdict::kBad:
      return Refuse(bad, field);
    case TypedAmount::Verdict::kZero:
      return Refuse(zero, field);
    default:
      return true;
  }
}

bool CDistribution::LeaveTotal() {
  return LeaveAmountField(total_, kTotalBadMessage, kTotalZeroMessage, Field::kTotal);
}

bool CDistribution::LeaveAmount() {
  return LeaveAmountField(amount_, kAmountBadMessage, kAmountZeroMessage, Field::kAmount);
}

void CDistribution::LeaveIdentifier() {
  const size_t length = Utf8ToCodePoints(identifier_).size();
  // A name is looked up only at the lengths AddRow accepts; other lengths keep the name and kind
  // as they were.
  if (length != 9 && length != 10 && length != 13) return;
  name_.clear();
  try {
    // A row of this payment not stored yet counts as the latest one.
    for (auto r = rows_.rbegin(); r != rows_.rend(); ++r) {
      // Unsaved rows have ID 0; the last one added for this identifier wins.
      if (r->ID == 0 && r->EIK == identifier_) {
        name_ = r->NAME_EIK;
        kind_ = IdentifierKindOfName(IdentifierKindName(r->TYPE));
        return;
      }
    }
    if (const std::optional<DistributionRow> row = LatestRowOfIdentifier(db_, identifier_)) {
      name_ = row->NAME_EIK;
      kind_ = IdentifierKindOfName(IdentifierKindName(row->TYPE));
      return;
    }
    Recordset rs = db_.Query("SELECT NAME FROM EMPLOYER WHERE EIK = ?", {identifier_});
    if (!rs.IsEOF()) {
      name_ = rs.Text("NAME");
      // An EMPLOYER match only sets the kind for a 9-character identifier; otherwise the kind is
      // left for the user to choose.
      kind_ = length == 9 ? 0 : -1;
    }
  } catch (const DbError& e) {
    // A failure leaves the name cleared.
    prompter_.Error(e.ShownText(), kFundPayCaption);
  }
}

std::vector<MemberCandidate> CDistribution::Members() {
  try {
    return LoadMemberCandidates(db_, payment_.OK);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kFundPayCaption);
    return {};
  }
}

void CDistribution::TakeMember(const MemberCandidate& member) {
  // The candidate's identifier is trimmed so it compares equal to typed ones in the duplicate
  // check.
  identifier_ = TrimBlanks(member.EIK);
  name_ = member.NAME;
  kind_ = IdentifierKindOfName(member.kind);
}

bool CDistribution::AddRow() {
  const size_t length = Utf8ToCodePoints(identifier_).size();
  if (length == 9 || length == 13) {
    // A 9- or 13-character identifier takes only kind 0 and must pass the EIK check.
    if (kind_ != 0) return Refuse(kCombinationMessage, Field::kIdentifier);
    if (!JudgeEIK(identifier_).valid) {
      return Refuse(kWrongBulstatMessage, Field::kIdentifier, kMainCaption);
    }
  } else if (length == 10) {
    if (kind_ < 0 || kind_ >= kIdentifierKinds) {
      return Refuse(kCombinationMessage, Field::kIdentifier);
    }
    // Kinds 0 and 1 also need a valid EGN; other kinds take any 10 characters.
    if ((kind_ == 0 || kind_ == 1) && JudgeEGN(identifier_, false).result != kEgnValid) {
      return Refuse(kCombinationMessage, Field::kIdentifier);
    }
  } else {
    return Refuse(kIdentifierBadMessage, Field::kIdentifier);
  }
  // A missing name is refused under the amount message as well.
  if (TrimBlanks(amount_).empty() || TrimBlanks(name_).empty()) {
    return Refuse(kAmountBadMessage, Field::kAmount);
  }
  // LeaveAmount refuses a bad or zero amount and normalises commas in amount_.
  if (!LeaveAmount()) return false;
  const std::string type = std::to_string(kind_);
  for (const DistributionRow& r : rows_) {
    // The same identifier may appear again only with another kind.
    if (r.EIK == identifier_ && r.TYPE == type) {
      return Refuse(kDuplicateRowMessage, Field::kIdentifier);
    }
  }
  DistributionRow row;
  row.EIK = identifier_;
  row.TYPE = type;
  row.NAME_EIK = name_;
  row.SUMA = JudgeTypedAmount(amount_).hundredths;
  rows_.push_back(std::move(row));
  identifier_.clear();
  name_.clear();
  amount_.clear();
  // Clears the entry for the next row and puts focus back on the identifier.
  kind_ = -1;
  focus_ = Field::kIdentifier;
  return true;
}

bool CDistribution::DeleteRow(size_t index) {
  if (index >= rows_.size()) return false;
  if (BulgarianMessageBox(prompter_, kDeleteRowQuestion, kFundPayCaption, MessageButtons::kYesNo) !=
      Answer::kYes) {
    return false;
  }
  // Only stored rows need deleting from the store at Save; unsaved rows just leave the list.
  if (rows_[index].ID != 0) deleted_.push_back(rows_[index].ID);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool CDistribution::Save() {
  if (account_ < 0 || account_ >= kOfferedAccounts) {
    return Refuse(kChooseAccountMessage, Field::kAccount);
  }
  // A blank total is refused as a zero one.
  if (TrimBlanks(total_).empty()) return Refuse(kTotalZeroMessage, Field::kTotal);
  if (!LeaveTotal()) return false;
  // Changes go on a copy, so a failed save leaves payment_ as it was.
  Payment payment = payment_;
  payment.SUM2DISTR = JudgeTypedAmount(total_).hundredths;
  payment.SMETKA = OfferedAccountCode(account_);
  try {
    // SavePayment's returned ID replaces 0 for a new payment, so a second Save updates the same
    // payment.
    payment_.ID = SavePayment(db_, payment, rows_, deleted_);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kFundPayCaption);
    return false;
  }
  // The screen now shows the payment as stored.
  payment_.SUM2DISTR = payment.SUM2DISTR;
  payment_.SMETKA = payment.SMETKA;
  deleted_.clear();
  try {
    // Reloading gives the new rows their stored IDs, so a later delete of them is recorded in
    // deleted_.
    rows_ = LoadDistribution(db_, payment_.ID);
  } catch (const DbError&) {
    // The payment is stored; the rows shown keep their unsaved IDs until the screen closes.
  }
  return true;
}

}  // namespace tarv
