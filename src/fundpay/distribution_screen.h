// The distribution screen of a payment: the total, the kind of account and the rows that
// distribute the total among the persons liable. The screen holds the rows in memory: nothing
// reaches the store before "Запази", which writes the payment with all its rows in one
// transaction, and "Откажи" leaves the stored payment exactly as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fundpay/payment_store.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

// The caption of the payment screens' messages (the wrong BULSTAT has the program's own).
inline constexpr const char* kFundPayCaption = "Декларация Обр.1";

inline constexpr const char* kTotalBadMessage =
    "Некоректна стойност на поле 'Обща сума за разпределение'";
inline constexpr const char* kTotalZeroMessage =
    "Стойността на поле 'Обща сума за разпределение' не може да 0.00";
inline constexpr const char* kAmountBadMessage = "Некоректна стойност на поле 'Сума на ЗЛ'";
inline constexpr const char* kAmountZeroMessage = "Стойността на поле 'Сума на ЗЛ' не може да 0.00";
inline constexpr const char* kCombinationMessage =
    "Некоректна комбинация от стойности на полета 'Идентификатор на ЗЛ' и 'Тип на "
    "идентификатора на ЗЛ'";
inline constexpr const char* kWrongBulstatMessage = "Грешен БУЛСТАТ в поле 'Идентификатор на ЗЛ'";
inline constexpr const char* kIdentifierBadMessage =
    "Некоректна стойност на поле 'Идентификатор на ЗЛ'";
inline constexpr const char* kDuplicateRowMessage =
    "Вече има сума за това ЗЛ+тип на идентификатора";
inline constexpr const char* kChooseAccountMessage = "Изберете 'Вид сметка'";
inline constexpr const char* kDeleteRowQuestion = "Потвърждавате ли изтриването на записа?";

// An amount typed by the user, judged: "," counts as ".", at most two decimals, digits only
// otherwise; zero is refused separately. Surrounding blanks are ignored.
struct TypedAmount {
  enum class Verdict { kEmpty, kBad, kZero, kValid } verdict = Verdict::kEmpty;
  int64_t hundredths = 0;
};
TypedAmount JudgeTypedAmount(std::string text);

// The kinds of account the screen offers, in order: "ДЗПО", "Фондове на НОИ", "Бюджет на НЗОК"
// with their codes "1", "3", "4".
inline constexpr int kOfferedAccounts = 3;
const char* OfferedAccountName(int index);
const char* OfferedAccountCode(int index);
// The index of a stored code in the offered list, -1 for any other code.
int OfferedAccountOfCode(const std::string& smetka);

class CDistribution {
 public:
  // The fields, for the focus after a message.
  enum class Field { kTotal, kAccount, kIdentifier, kKind, kMembers, kName, kAmount, kRows };

  // A new payment of the fund `fund_key`.
  CDistribution(Database& db, Prompter& prompter, std::string fund_key);
  // An existing payment: its values and stored rows are shown. False after a database
  // failure (shown).
  bool LoadPayment(int64_t id);

  bool IsNew() const { return payment_.ID < 0; }
  // The payment's ID once stored (after "Запази" of a new one), -1 before.
  int64_t PaymentId() const { return payment_.ID; }

  // "Обща сума за разпределение:".
  const std::string& Total() const { return total_; }
  void SetTotal(std::string text) { total_ = std::move(text); }
  // "Вид сметка:": index into the offered kinds, -1 when none is chosen.
  int Account() const { return account_; }
  void SetAccount(int index) { account_ = index; }
  // "Разпределена сума:": the sum of the rows, two decimals.
  std::string Distributed() const { return FormatHundredths(DistributedHundredths()); }
  int64_t DistributedHundredths() const;

  const std::string& Identifier() const { return identifier_; }
  void SetIdentifier(std::string text) { identifier_ = std::move(text); }
  // Index into the kinds of identifier, -1 when none is chosen.
  int Kind() const { return kind_; }
  void SetKind(int index) { kind_ = index; }
  const std::string& Name() const { return name_; }
  void SetName(std::string text) { name_ = std::move(text); }
  const std::string& Amount() const { return amount_; }
  void SetAmount(std::string text) { amount_ = std::move(text); }

  // Leaving the total or the amount: "," becomes "."; a bad or zero value is shown and the
  // focus goes back to the field. False when refused.
  bool LeaveTotal();
  bool LeaveAmount();
  // Leaving the identifier: for 9, 10 or 13 characters the name (and kind) are looked up.
  void LeaveIdentifier();

  // "Членове": the candidates of the member chooser; TakeMember copies one into the fields.
  std::vector<MemberCandidate> Members();
  void TakeMember(const MemberCandidate& member);

  // "Добави": checks the row and appends it (not stored before "Запази"). False when refused
  // (the message was shown, focus() names the field).
  bool AddRow();
  // "Изтрий": asks and removes the row. True when removed.
  bool DeleteRow(size_t index);
  const std::vector<DistributionRow>& Rows() const { return rows_; }

  // "Запази": checks the kind of account and the total, then stores the payment with its rows
  // in one transaction. False when refused or when the store failed (shown); nothing is
  // stored then.
  bool Save();

  Field focus() const { return focus_; }

 private:
  bool Refuse(const char* message, Field field, const char* caption = kFundPayCaption);
  bool LeaveAmountField(std::string& text, const char* bad, const char* zero, Field field);

  Database& db_;
  Prompter& prompter_;
  Payment payment_;
  std::string total_, identifier_, name_, amount_;
  int account_ = -1, kind_ = -1;
  std::vector<DistributionRow> rows_;
  std::vector<int64_t> deleted_;
  Field focus_ = Field::kTotal;
};

}  // namespace tarv
