/*
 * Lists one employer's form 1 declarations for a chosen year and month. Load runs one query that
 * joins each TARV1 row with a PEOPLE row, and MakeRow turns each result into column texts in the
 * order of kHeaders. ShowPeriod must come first: Reload does nothing until a period is set. SortBy
 * reorders the rows and remembers the column, so Reload can sort again after reading. Every
 * database error is shown through the prompter with the list caption.
 */
#include "form1/declaration_list.h"

#include "form1/d1_codes.h"
#include "form1/d1_record.h"
#include "text/format.h"
#include "ui/message_boxes.h"

namespace tarv {

// The order must match the push order in MakeRow: 5 record texts, birth date, sex, invalid, 6
// person texts, 18 code texts, 26 amounts and 4 closing texts make the 62 columns.
const std::array<const char*, CListD1::kColumnCount> CListD1::kHeaders = {
    "КОД КОР.",       "ГОДИНА",      "МЕСЕЦ",     "БУЛСТАТ", "ЕГН",      "КЛ.5.1",
    "КЛ.5.2",         "КЛ.5.3",      "ФАМИЛИЯ",   "ИНИЦ",    "ПКОД",     "ОБЛАСТ",
    "НАС.МЯСТО",      "АДРЕС",       "ВИД ОСИГ.", "КЛ.12.1", "КЛ.12.2",  "КЛ.12.3",
    "КЛ.12.4",        "КЛ.13",       "КЛ.14",     "КЛ.15",   "КЛ.16",    "КЛ.161",
    "КЛ.162",         "КЛ.163",      "КЛ.164",    "КЛ.165",  "КЛ.166",   "КЛ.16А",
    "КЛ.167",         "КЛ.168",      "КЛ.17",     "КЛ.17.1", "КЛ.17.2",  "КЛ.18",
    "КЛ.19",          "КЛ.20а",      "КЛ.20б",    "КЛ.21",   "КЛ.22а",   "КЛ.22б",
    "КЛ.22.1а",       "КЛ.22.1б",    "КЛ.22.2а",  "КЛ.23",   "КЛ.25",    "КЛ.26а",
    "КЛ.26б",         "КЛ.27",       "КЛ.28",     "КЛ.29",   "КЛ.30",    "КЛ.31",
    "КЛ.31А",         "КЛ.32",       "КЛ.33",     "КЛ.34",   "ИЗПРАТЕН", "ГРЕШЕН",
    "Дата създаване", "Дата промяна"};

namespace {

// The person is the first PEOPLE row of the EGN (the table may keep an identifier under
// several kinds), so that every declaration is listed exactly once, with or without a person.
constexpr const char* kListQuery =
    "SELECT T.*, P.DAY_B AS P_DAY_B, P.MONTH_B AS P_MONTH_B, P.YEAR_B AS P_YEAR_B, "
    "P.SEX AS P_SEX, P.INVALID AS P_INVALID, P.FAMILY AS P_FAMILY, P.INITIALS AS P_INITIALS, "
    "P.PKOD AS P_PKOD, P.DISTRICT AS P_DISTRICT, P.CITY AS P_CITY, P.ADDRES AS P_ADDRES "
    "FROM TARV1 T LEFT JOIN PEOPLE P ON P.rowid = "
    "(SELECT MIN(rowid) FROM PEOPLE WHERE EGN = T.EGN) "
    "WHERE T.EIK = ? AND T.YEAR = ? AND T.MONTH = ? ORDER BY T.ID";

D1ListRow MakeRow(const Recordset& rs) {
  const D1Record r = ReadD1Record(rs);
  D1ListRow row;
  row.ID = r.ID;
  row.error = r.ERROR_C == "1";
  auto& t = row.texts;
  t.reserve(CListD1::kColumnCount);
  t.push_back(ShownCorrectionCode(r.K_KOR));
  t.push_back(r.YEAR);
  t.push_back(r.MONTH);
  t.push_back(r.EIK);
  t.push_back(r.EGN);
  const std::string day = rs.Text("P_DAY_B"), month = rs.Text("P_MONTH_B"),
                    year = rs.Text("P_YEAR_B");
  // The date is blank only when all three parts are empty; otherwise the parts are joined even if
  // one is missing, e.g. "", "5", "1980" gives ".5.1980".
  t.push_back(day.empty() && month.empty() && year.empty() ? std::string()
                                                           : day + "." + month + "." + year);
  t.push_back(rs.Text("P_SEX"));
  // A declaration with no matching person gets NULL here from the LEFT JOIN, and shows an empty
  // text rather than "0".
  t.push_back(rs.GetField("P_INVALID").IsNull() ? std::string()
                                                : (rs.YesNo("P_INVALID") ? "1" : "0"));
  for (const char* column :
       {"P_FAMILY", "P_INITIALS", "P_PKOD", "P_DISTRICT", "P_CITY", "P_ADDRES"}) {
    t.push_back(rs.Text(column));
  }
  for (const std::string* text :
       {&r.C12, &r.C121, &r.C122, &r.C123, &r.C124, &r.C13, &r.C14, &r.C15, &r.C16, &r.C161,
        &r.C162, &r.C163, &r.C164, &r.C165, &r.C166, &r.C16A, &r.C167, &r.C168}) {
    t.push_back(*text);
  }
  for (double amount :
       {r.C17,   r.C171,  r.C172,  r.C18,   r.C19,   r.C2001, r.C2002, r.C21,   r.C2201,
        r.C2202, r.C2211, r.C2212, r.C2221, r.C2301, r.C2501, r.C2601, r.C2602, r.C27,
        r.C2801, r.C29,   r.C30,   r.C31,   r.C31A,  r.C32,   r.C33,   r.C34}) {
    t.push_back(FormatAmount(amount));
  }
  t.push_back(r.SEND == "1" ? "Да" : "");
  t.push_back(row.error ? "Да" : "");
  t.push_back(r.DATE_CREATE);
  t.push_back(r.DATE_MODIFIED);
  return row;
}

}  // namespace

CListD1::CListD1(Database& db, Prompter& prompter, std::string employer_eik)
    : db_(db), prompter_(prompter), eik_(std::move(employer_eik)) {}

bool CListD1::ShowPeriod(const std::string& year, const std::string& month) {
  year_ = year;
  month_ = month;
  has_period_ = true;
  // A new period starts unsorted, in the query's ID order.
  sorted_by_ = -1;
  return Load();
}

bool CListD1::Reload() {
  // With no period shown there is nothing to read, and this counts as success.
  if (!has_period_) return true;
  if (!Load()) return false;
  // The last sorted column is applied again through SortBy to the freshly read rows.
  if (sorted_by_ >= 0) SortBy(sorted_by_);
  return true;
}

bool CListD1::Load() {
  rows_.clear();
  try {
    Recordset rs = db_.Query(kListQuery, {eik_, year_, month_});
    rows_.reserve(rs.RecordCount());
    for (; !rs.IsEOF(); rs.MoveNext()) rows_.push_back(MakeRow(rs));
    return true;
  } catch (const DbError& e) {
    // Clears any rows already read before the failure, so a failed load always leaves the list
    // empty.
    rows_.clear();
    prompter_.Error(e.ShownText(), kD1ListCaption);
    return false;
  }
}

void CListD1::SortBy(int column) {
  // An out-of-range column leaves the rows and sorted_by_ as they were.
  if (column < 0 || static_cast<size_t>(column) >= kColumnCount) return;
  std::vector<std::vector<std::string>> texts;
  texts.reserve(rows_.size());
  for (const D1ListRow& row : rows_) texts.push_back(row.texts);
  // sort_ returns a permutation of row indexes, and the rows are moved into that order.
  const std::vector<size_t> order = sort_.Click(column, texts);
  std::vector<D1ListRow> sorted;
  sorted.reserve(rows_.size());
  for (size_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_ = std::move(sorted);
  sorted_by_ = column;
}

bool CListD1::Delete(size_t row) {
  // An invalid row index returns false without asking.
  if (row >= rows_.size()) return false;
  if (BulgarianMessageBox(prompter_, kDeleteQuestion, kD1ListCaption, MessageButtons::kYesNo) !=
      Answer::kYes) {
    return false;
  }
  try {
    DeleteD1Record(db_, rows_[row].ID);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD1ListCaption);
    return false;
  }
  // The list row is removed only after the stored row was deleted without error.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  return true;
}

}  // namespace tarv
