// The employer form "Данни за нова фирма": adding, editing and deleting an employer, its
// membership in an insurance fund and its main economic activity per year.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

class CAddEmployer;
class CAddPNID;

// How the employer screens open the screens they lead to: the Qt front end shows them modally,
// tests fill them in. Each call returns when the screen is closed.
class EmployerScreens {
 public:
  virtual ~EmployerScreens() = default;
  // True when the form was closed with "Запиши" (its Confirm returned true).
  virtual bool RunEmployerForm(CAddEmployer& form) = 0;
  // True when the picker was closed with "OK" (its Confirm returned true).
  virtual bool RunActivityPicker(CAddPNID& picker) = 0;
};

enum class EmployerFormMode {
  kAdd,   // a new employer: EIK editable, no "Изтрий"
  kEdit,  // an existing employer: EIK read-only, "Изтрий" shown
  kFund,  // a new insurance fund named in the membership: EIK given and read-only, no membership
};

// The fields of the form, in their order on the form.
enum class EmployerField {
  kEIK,
  kName,
  kCity,
  kPkod,
  kAddress,
  kEmail,
  kPhone,
  kMobil,
  kRepresentativeId,
  kRepresentativeName,
  kZgvrs,
  kTrZl,
  kMember,
  kFundEIK,
  kActivities,
};

// The years of the activity list.
inline constexpr int kFirstActivityYear = 2003;
inline constexpr int kLastActivityYear = 2026;

inline constexpr const char* kEmployerFormCaption = "Данни за нова фирма";
inline constexpr const char* kDeleteEmployerCaption = "Член 73";

inline constexpr const char* kNameEmptyMessage = "Полето 'Името' трябва да е попълнено";
inline constexpr const char* kNameTooLongMessage = "'Името' не може да е по-дълго от 50 символа";
inline constexpr const char* kCityEmptyMessage = "Полето 'Града' трябва да е попълнено";
inline constexpr const char* kPkodShortMessage = "Пощенския код не може да е по-малко от 4 цифри";
inline constexpr const char* kAddressEmptyMessage = "Полето 'Адрес ...' трябва да е попълнено";
inline constexpr const char* kEmailTooLongMessage = "'E-mail' не може да е по-дълъг от 50 символа";
inline constexpr const char* kPhoneTooLongMessage =
    "'Телефона' не може да е по-дълъг от 20 символа";
inline constexpr const char* kMobilTooLongMessage = "'GSM' не може да е по-дълъг от 20 символа";
inline constexpr const char* kFundSameAsEmployerMessage =
    "ЕИК на Осигурителя и Осигурителната каса\r\nне може да са еднакви!";
inline constexpr const char* kFundEikLengthMessage =
    "ЕИК на Осигурителната каса \r\nтрябва да бъде 9 разряден";
inline constexpr const char* kWrongFundEikMessage = "Грешен ЕИК на Осигурителна каса";
inline constexpr const char* kFundIsMemberMessage =
    "Осигурителната каса не трябва да е член на друга ОК";
inline constexpr const char* kCurrentCannotBeFundMessage =
    "Активния осигурител не може да стане ОК";
inline constexpr const char* kUnknownFundQuestion =
    "Няма данни за този БУЛСТАТ.\r\nИскате ли да ги попълнете сега?";
inline constexpr const char* kDeleteFundQuestion =
    "Избраният осигурител е ОК!\r\nЩе бъде изтрит целия профил на избрания осигурител, както и "
    "всички въведени данни в него.\r\nПрофилите на членовете на тази ОК ще се запазят, като ще "
    "се премахне връзката им с ОК!\r\nСигурни ли сте, че искате да изтриете профила на ОК?";
inline constexpr const char* kDeleteEmployerQuestion =
    "Ще бъде изтрит целия профил на избрания осигурител, както и всички въведени данни в "
    "него.\r\nСигурни ли сте, че искате да изтриете профила на осигурителя?";

// What typing in a name, settlement or address field gives: the letters as capitals (Latin and
// Cyrillic); everything else unchanged.
std::string TypedCapitals(std::string_view text);
// Only the ASCII digits of the text (the fields that take digits only).
std::string DigitsOnly(std::string_view text);

// One row of the activity list.
struct ActivityRow {
  std::string year, code, name;
};

class CAddEmployer {
 public:
  // kAdd: an empty form. kFund: a form for `start.EIK`. kEdit: the employer `start` as read
  // from EMPLOYER (NULLs already read as "" and 0).
  CAddEmployer(Database& db, Prompter& prompter, EmployerFormMode mode, const Employer& start = {});

  // Reads what the form shows from the database: the work-accident percents, whether the
  // employer is an insurance fund and, for kEdit, its activity codes. False after a database
  // failure (its text was shown); the form is then not opened.
  bool Open();

  EmployerFormMode mode() const { return mode_; }
  const std::string& Text(EmployerField field) const;
  // Puts typed text into a text field through its input rule (digits only for the EIK, the
  // postcode, the telephones and the fund's EIK; capitals for the name, settlement and
  // address) and returns what the field then holds. The EIK does not change when read-only;
  // the fields that are no text (lists, check box, activities) hold "" and ignore it.
  const std::string& SetText(EmployerField field, std::string_view typed);

  // "Осигурителят дължи вноски по ЗГВ ...": index 0 or 1 into ZgvrsEntries().
  static const std::vector<std::string>& ZgvrsEntries();
  int zgvrs() const { return zgvrs_; }
  void SetZgvrs(int index);
  // "Процент при трудова злополука": the ProcentTrZl values; the index chosen (-1: none).
  const std::vector<std::string>& tr_zl_entries() const { return tr_zl_entries_; }
  int tr_zl() const { return tr_zl_; }
  void SetTrZl(int index);

  // "Член на осигурителна каса". Ticking or clearing first checks the EIK; when it is refused
  // the box keeps its previous state. Returns the state of the box afterwards.
  bool member() const { return member_; }
  bool SetMember(bool ticked);

  // Enabling and visibility.
  bool eik_read_only() const { return mode_ != EmployerFormMode::kAdd; }
  bool delete_visible() const { return mode_ == EmployerFormMode::kEdit; }
  // The membership check box, the fund's EIK and their labels: hidden for a fund.
  bool membership_visible() const { return !fund_ && mode_ != EmployerFormMode::kFund; }
  bool fund_eik_enabled() const { return member_; }
  // The employer is an insurance fund (another row names it in OK).
  bool is_fund() const { return fund_; }

  // The activity list, one row per year from kFirstActivityYear to kLastActivityYear.
  static const std::vector<std::string>& ActivityHeaders();  // "Година", "ПН", "Наименование..."
  const std::vector<ActivityRow>& activities() const { return activities_; }
  std::optional<size_t> selected_activity() const { return selected_activity_; }
  void SelectActivity(std::optional<size_t> row);

  // The field to take the focus after the last refusal.
  EmployerField focus() const { return focus_; }

  // The identifier rule of the employer screen on the EIK and, when adding, the refusal of an
  // EIK that already exists. `saving` refuses an empty EIK too. False after a refusal (shown).
  bool CheckEik(bool saving);
  // The representative identifier rule. False after a refusal (shown).
  bool CheckRepresentative();

  // "Редакция" under the activity list: the EIK is checked (it must be there, as the code is
  // stored under it at once), the picker is opened for the selected year and the chosen code
  // is written to PNOID immediately and shown. False only when the EIK was refused.
  bool EditActivity(EmployerScreens& screens);

  // "Запиши": the checks in the form's order; the first refusal is shown, focus() names the
  // field and false is returned (the form stays open). A fund that is not registered yet is
  // added through a nested form for it when the user agrees. True: the form closes and the
  // caller stores Record().
  bool Confirm(EmployerScreens& screens);

  // "Изтрий" (edit mode): asks, then deletes the profile in one transaction. True when the
  // deletion was confirmed (the form then closes as cancelled).
  bool Delete();

  // The row as the form stores it: the representative's name cut to 254 characters, ZGVRS as
  // the list index, TR_ZL the chosen text, OK the fund's EIK only while the box is ticked.
  Employer Record() const;

 private:
  bool Refuse(EmployerField field, std::string_view message);
  bool CheckFund(EmployerScreens& screens);
  // The index of a text field in texts_; none for the other fields.
  static std::optional<size_t> Slot(EmployerField field);

  Database& db_;
  Prompter& prompter_;
  EmployerFormMode mode_;
  std::string original_eik_;
  // kEIK .. kRepresentativeName, then kFundEIK.
  std::array<std::string, 11> texts_;
  int zgvrs_ = 0;
  std::string stored_tr_zl_;
  std::vector<std::string> tr_zl_entries_;
  int tr_zl_ = -1;
  bool member_ = false;
  bool fund_ = false;
  std::vector<ActivityRow> activities_;
  std::optional<size_t> selected_activity_;
  EmployerField focus_ = EmployerField::kEIK;
};

}  // namespace tarv
