/*
 * Lists the persons of an earlier form 3 declaration of the entry screen's employer and copies the
 * selected ones into the entry screen's declaration. Both the constructor and ChoosePeriod go
 * through Fill, which lists one row per EGN and marks each as added when FindD3Row finds it in the
 * target declaration. Add checks income, days and percent, then, in one transaction, inserts
 * missing rows and asks before replacing existing ones. ShowError shows a message and records the
 * control that takes focus.
 */
#include "form3/insured3.h"

#include <algorithm>

#include "text/format.h"

namespace tarv {

std::vector<std::string> D3StaffRow::Cells() const {
  // A type_ident of "0" shows as a space; any other value, empty included, shows as "2".
  return {added ? "Да" : "", period, kind, correction, egn, type_ident == "0" ? " " : "2",
          family, initials};
}

CInsured3::CInsured3(Database& db, Prompter& prompter, CAddTarv3& entry)
    : db_(db), prompter_(prompter), entry_(entry) {
  day_from_ = entry_.person().day_from;
  day_to_ = entry_.person().day_to;
  // The source is the month before the entry's month. January wraps to December of the year
  // before, so year 2024, month 1 gives 2023, month 12.
  int year = entry_.Year(), month = entry_.Month() - 1;
  if (month == 0) {
    month = 12;
    --year;
  }
  D3Declaration source = entry_.Declaration();
  source.YEAR = std::to_string(year);
  source.MONTH = D3TwoDigits(month);
  // An empty K_KOR makes Fill leave the correction out of the WHERE clause.
  source.K_KOR.clear();  // any correction code
  Fill(source, std::to_string(year) + D3TwoDigits(month));
}

const std::vector<std::string>& CInsured3::Headers() {
  static const std::vector<std::string> headers = {
      "Въведен", "Период", "Вид осиг.", "Код кор.", "ЕГН/ЛНЧ", "ТИП ИДЕНТ.", "ФАМИЛИЯ", "ИНИЦ"};
  return headers;
}

void CInsured3::Fill(const D3Declaration& source, const std::string& period) {
  rows_.clear();
  try {
    // The join picks the PEOPLE row with the lowest rowid for each EGN, so duplicate PEOPLE rows
    // do not repeat a person. GROUP BY gives one line per EGN, ordered by its first TARV3 ID.
    std::string sql =
        "SELECT T.EGN, P.FAMILY, P.INITIALS, P.TYPE_IDENT FROM TARV3 T "
        "LEFT JOIN PEOPLE P ON P.rowid = (SELECT MIN(rowid) FROM PEOPLE WHERE EGN = T.EGN) "
        "WHERE T.EIK = ? AND T.C5 = ? AND T.MONTH = ? AND T.YEAR = ?";
    Params p = {source.EIK, source.C5, source.MONTH, source.YEAR};
    if (!source.K_KOR.empty()) {
      sql += " AND T.K_KOR = ?";
      p.emplace_back(source.K_KOR);
    }
    sql += " GROUP BY T.EGN ORDER BY MIN(T.ID)";
    const D3Declaration target = entry_.Declaration();
    for (Recordset rs = db_.Query(sql, p); !rs.IsEOF(); rs.MoveNext()) {
      D3StaffRow row;
      row.egn = rs.Text("EGN");
      row.family = rs.Text("FAMILY");
      row.initials = rs.Text("INITIALS");
      row.type_ident = rs.Text("TYPE_IDENT");
      row.period = period;
      // Kind and correction show the target declaration's values, since those are what Add writes.
      row.kind = target.C5;
      row.correction = target.K_KOR;
      row.added = FindD3Row(db_, target, row.egn).has_value();
      rows_.push_back(std::move(row));
    }
  } catch (const DbError& e) {
    ShowError(e.ShownText(), D3Field::kNone);
  }
  // selected_ is resized after the try, so it matches rows_ even when the query failed partway.
  selected_.assign(rows_.size(), false);
}

void CInsured3::SelectAll() { selected_.assign(rows_.size(), true); }

void CInsured3::SelectNotAdded() {
  // Rows already added are deselected and all others are selected.
  for (size_t i = 0; i < rows_.size(); ++i) selected_[i] = !rows_[i].added;
}

bool CInsured3::ChoosePeriod() {
  // Without a picker there is nothing to choose from, so the method returns false.
  if (!pick_) return false;
  std::optional<D3Period> chosen;
  try {
    chosen = pick_(D3Periods(db_, entry_.employer().EIK));
  } catch (const DbError& e) {
    ShowError(e.ShownText(), D3Field::kNone);
    return false;
  }
  if (!chosen) return false;
  // The period label is the year followed by the month, as in the constructor.
  Fill(DeclarationOf(entry_.employer().EIK, *chosen), chosen->YEAR + chosen->MONTH);
  return true;
}

bool CInsured3::LeaveDayFrom() {
  if (auto refusal = CheckD3DayFrom(day_from_, day_to_, entry_.DaysInMonth())) {
    ShowError(refusal->message, D3Field::kDayFrom);
    return false;
  }
  return true;
}

bool CInsured3::LeaveDayTo() {
  if (auto refusal = CheckD3DayTo(day_from_, day_to_, entry_.DaysInMonth())) {
    ShowError(refusal->message, D3Field::kDayTo);
    return false;
  }
  return true;
}

bool CInsured3::LeaveIncome() {
  // A decimal comma is turned into a dot in place, so "1234,50" is checked and shown as "1234.50".
  for (char& c : income_) {
    if (c == ',') c = '.';
  }
  if (D3IncomeAcceptable(income_, entry_.Maximum())) return true;
  ShowError(kD3IncomeMessage, D3Field::kIncome);
  return false;
}

bool CInsured3::CanAdd() const {
  const bool any = std::find(selected_.begin(), selected_.end(), true) != selected_.end();
  return any && !day_from_.empty() && !day_to_.empty();
}

bool CInsured3::Add() {
  if (!CanAdd()) return false;
  // Income and days are checked again here because the Leave* checks may not have run. Income must
  // also parse and be above zero.
  const std::optional<double> income = ParseD3Income(income_);
  if (income_.empty() || !income || *income <= 0 ||
      !D3IncomeAcceptable(income_, entry_.Maximum())) {
    ShowError(kD3IncomeMessage, D3Field::kIncome);
    return false;
  }
  // LeaveDayFrom and LeaveDayTo show their own messages and set the focus.
  if (!LeaveDayFrom() || !LeaveDayTo()) return false;
  if (entry_.Percents().empty()) {
    ShowError(D3NoPercentText(entry_.Kind()), D3Field::kNone);
    return false;
  }
  const D3Declaration target = entry_.Declaration();
  // Every person gets the same percent, the first of the entry screen's percents.
  const double percent = ParseCDouble(entry_.Percents().front());
  try {
    Transaction tx(db_);
    // These flags remember a Yes to all or No to all answer for the rest of the loop.
    bool replace_all = false, skip_all = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (!selected_[i]) continue;
      D3Record r;
      r.EIK = target.EIK;
      r.C5 = target.C5;
      r.MONTH = target.MONTH;
      r.YEAR = target.YEAR;
      r.K_KOR = target.K_KOR;
      r.EGN = rows_[i].egn;
      r.C9 = day_from_;
      r.C10 = day_to_;
      r.C11 = *income;
      r.C12 = percent;
      const std::optional<int64_t> existing = FindD3Row(db_, target, r.EGN);
      if (!existing) {
        // A new row gets DATE_CREATE; a replaced row below gets DATE_MODIFIED instead.
        r.DATE_CREATE = RecordTimeStampNow();
        InsertD3Record(db_, r);
        continue;
      }
      if (skip_all) continue;
      if (!replace_all) {
        std::string question = kD3ReplaceOneQuestion;
        // The question's "%s" is replaced with the person's EGN.
        question.replace(question.find("%s"), 2, r.EGN);
        const Answer answer = prompter_.Message(question, kD3Caption, MessageIcon::kQuestion,
                                                MessageButtons::kYesYesToAllNoNoToAll);
        if (answer == Answer::kCancel) break;  // rows written so far stay
        if (answer == Answer::kNoToAll) skip_all = true;
        if (answer == Answer::kNo || answer == Answer::kNoToAll) continue;
        if (answer == Answer::kYesToAll) replace_all = true;
      }
      r.ID = *existing;
      r.DATE_MODIFIED = RecordTimeStampNow();
      ReplaceD3Record(db_, r);
    }
    // Commit is reached both after the loop ends and after a Cancel, so rows written before the
    // Cancel are kept.
    tx.Commit();
  } catch (const DbError& e) {
    ShowError(e.ShownText(), D3Field::kNone);
    return false;
  }
  return true;
}

void CInsured3::ShowError(const std::string& text, D3Field field) {
  prompter_.Message(text, kD3Caption, MessageIcon::kError);
  focus_ = field;
}

}  // namespace tarv
