#include "form6/export_d6.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

#include "platform/file_access.h"
#include "platform/settings.h"
#include "platform/staged_file.h"
#include "store/atomic_export.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

const char* const kD6ExportHeaders[kD6ExportColumnCount] = {
    "ИЗПРАТЕН",       "КОД КОР.1",    "ПЛАЩАНЕ1", "МЕСЕЦ1",    "ГОДИНА1",  "КОД КОР.2",
    "ПЛАЩАНЕ2",       "МЕСЕЦ2",       "ГОДИНА2",  "КОД КОР.3", "ПЛАЩАНЕ3", "МЕСЕЦ3",
    "ГОДИНА3",        "КОД КОР.4",    "ПЛАЩАНЕ4", "МЕСЕЦ4",    "ГОДИНА4",  "IDN",
    "Дата създаване", "Дата промяна", "ЕИК",      ""};

std::string D6ExportRow::Text(int column) const {
  if (column == 0) return sent ? "Да" : "";
  if (column >= 1 && column <= 16) {
    const int n = (column - 1) / 4;
    return columns[static_cast<size_t>(n)][static_cast<size_t>((column - 1) % 4)];
  }
  switch (column) {
    case 17:
      return std::to_string(ID);
    case 18:
      return DATE_CREATE;
    case 19:
      return DATE_MODIFIED;
    case 20:
      return EIK;
    default:
      return {};
  }
}

namespace {

// The month text padded on the left with "0" to two characters ("5" -> "05", "13" stays).
std::string PaddedMonth(std::string month) {
  while (month.size() < 2) month.insert(month.begin(), '0');
  return month;
}

// The number a stored text starts with ("2024" -> 2024, "05" -> 5, "" -> 0).
int D6IntOf(std::string_view text) {
  const double v = ParseCDouble(text);
  return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
}

// An identifier read as a number the way the C library's strtol does on a 32-bit long: leading
// blanks and a sign, the digits that follow, saturated at the long's limits.
int64_t ClampedIdNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT_MAX} + 1);
  }
  if (negative) return std::max<int64_t>(-value, INT_MIN);
  return std::min<int64_t>(value, INT_MAX);
}

// "[id,id,...]": the IDs as one bound parameter, read by json_each in their order.
std::string IdsJson(const std::vector<int64_t>& ids) {
  std::string json = "[";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) json += ',';
    json += std::to_string(ids[i]);
  }
  json += ']';
  return json;
}

}  // namespace

std::vector<D6Period> LoadD6Periods(Database& db, const std::vector<std::string>& employers) {
  std::vector<D6Period> periods;
  std::set<std::pair<std::string, std::string>> seen;
  for (const std::string& eik : employers) {
    for (int n = 1; n <= kD6ColumnCount; ++n) {
      const std::string year = D6ColumnName("YEAR_I", n), month = D6ColumnName("MONTH_I", n);
      Recordset rs = db.Query("SELECT DISTINCT " + year + ", " + month +
                                  " FROM TARV6 WHERE EIK = ? AND " + year + " IS NOT NULL AND " +
                                  month + " IS NOT NULL ORDER BY " + year + ", " + month,
                              {eik});
      for (; !rs.IsEOF(); rs.MoveNext()) {
        D6Period p{rs.GetField(0).AsText(), rs.GetField(1).AsText()};
        if (seen.emplace(p.YEAR, p.MONTH).second) periods.push_back(std::move(p));
      }
    }
  }
  std::stable_sort(periods.begin(), periods.end(), [](const D6Period& a, const D6Period& b) {
    return std::make_tuple(a.YEAR, PaddedMonth(a.MONTH)) <
           std::make_tuple(b.YEAR, PaddedMonth(b.MONTH));
  });
  return periods;
}

std::vector<D6ExportRow> LoadD6ExportRows(Database& db, const std::vector<std::string>& employers,
                                          const std::vector<D6Period>& periods) {
  std::string select = "SELECT ID, EIK, SEND, DATE_CREATE, DATE_MODIFIED";
  for (int n = 1; n <= kD6ColumnCount; ++n) {
    for (const char* base : {"KOD_K", "KOD_PAYMENT", "MONTH_I", "YEAR_I"}) {
      select += ", " + D6ColumnName(base, n);
    }
  }
  select += " FROM TARV6 WHERE EIK = ? AND ";
  std::vector<D6ExportRow> found;  // in the order found; the list shows the last one first
  std::set<int64_t> listed;
  for (const std::string& eik : employers) {
    for (const D6Period& period : periods) {
      for (int n = 1; n <= kD6ColumnCount; ++n) {
        Recordset rs = db.Query(select + D6ColumnName("YEAR_I", n) + " = ? AND " +
                                    D6ColumnName("MONTH_I", n) + " = ? ORDER BY ID",
                                {eik, period.YEAR, period.MONTH});
        for (; !rs.IsEOF(); rs.MoveNext()) {
          D6ExportRow r;
          r.ID = rs.GetField(0).AsInt();
          if (!listed.insert(r.ID).second) continue;
          r.EIK = rs.GetField(1).AsText();
          r.sent = !rs.GetField(2).IsNull();
          r.DATE_CREATE = rs.GetField(3).AsText();
          r.DATE_MODIFIED = rs.GetField(4).AsText();
          for (size_t c = 0; c < kD6ColumnCount; ++c) {
            for (size_t f = 0; f < 4; ++f) {
              r.columns[c][f] = rs.GetField(static_cast<int>(5 + c * 4 + f)).AsText();
            }
          }
          found.push_back(std::move(r));
        }
      }
    }
  }
  std::reverse(found.begin(), found.end());
  return found;
}

std::string D6FileName(std::string_view submitter) {
  return "QPX62007_" + std::string(submitter) + ".txt";
}

void OrderD6SummaryRows(std::vector<D6SummaryRow>& rows) {
  struct Key {
    int32_t id, year, month;
    uint32_t row;  // index in the order written
  };
  const auto below = [](const Key& a, const Key& b) {  // a <= b in every part
    return a.id <= b.id && a.year <= b.year && a.month <= b.month;
  };
  const auto lexically = [](const Key& a, const Key& b) {
    return std::tie(a.id, a.year, a.month) < std::tie(b.id, b.year, b.month);
  };
  std::vector<Key> keys;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // The identifier fits 32 bits once saturated.
    keys.push_back({static_cast<int32_t>(ClampedIdNumber(rows[i].eik)), rows[i].year, rows[i].month,
                    static_cast<uint32_t>(i)});
  }

  // When every two keys are comparable part by part (one employer and one year, say), the
  // pass comes down to a sort: each position takes the least key of the rows after it, and
  // among equal keys the last one, which undoes the reversal. So the result is the rows in the
  // order written, stably sorted by key, at n log n instead of n squared.
  std::vector<Key> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(), lexically);
  bool chain = true;
  for (size_t i = 1; i < sorted.size() && chain; ++i) chain = below(sorted[i - 1], sorted[i]);
  if (!chain) {
    // The pass itself, on keys in registers and without branches.
    sorted.assign(keys.rbegin(), keys.rend());
    const size_t n = sorted.size();
    for (size_t i = 0; i < n; ++i) {
      Key x = sorted[i];  // the row at position i while the pass moves on
      for (size_t j = i + 1; j < n; ++j) {
        const Key y = sorted[j];
        const bool exchange = (y.id <= x.id) & (y.year <= x.year) & (y.month <= x.month);
        sorted[j] = exchange ? x : y;
        x = exchange ? y : x;
      }
      sorted[i] = x;
    }
  }
  std::vector<D6SummaryRow> ordered;
  ordered.reserve(rows.size());
  for (const Key& k : sorted) ordered.push_back(std::move(rows[k.row]));
  rows = std::move(ordered);
}

namespace {

// The columns of the writer's query: the declaration, its employer, then per payment column
// KOD_K, KOD_PAYMENT, MONTH_I, YEAR_I, DATE_PAYMENT and C10..C17.
enum D6FileCol {
  kRow6Id,
  kRow6Eik,
  kRow6Send,
  kRow6EmployerEik,
  kRow6Name,
  kRow6Email,
  kRow6Phone,
  kRow6Mobil,
  kRow6FirstPaymentCol
};
constexpr int kD6PaymentColWidth = 5 + kD6AmountCount;

const std::string& D6FileSelect() {
  static const std::string sql = [] {
    std::string s = "SELECT T.ID, T.EIK, T.SEND, E.EIK, E.NAME, E.EMAIL, E.PHONE, E.MOBIL";
    for (int n = 1; n <= kD6ColumnCount; ++n) {
      for (const char* base : {"KOD_K", "KOD_PAYMENT", "MONTH_I", "YEAR_I", "DATE_PAYMENT"}) {
        s += ", T." + D6ColumnName(base, n);
      }
      for (int f = 0; f < kD6AmountCount; ++f) {
        s += ", T." + D6AmountColumn(kD6FirstAmountField + f, n);
      }
    }
    // The checked rows in list order, each with its employer's row (EIK is unique there).
    s += " FROM json_each(?) L JOIN TARV6 T ON T.ID = L.value LEFT JOIN EMPLOYER E ON "
         "E.EIK = T.EIK ORDER BY L.key";
    return s;
  }();
  return sql;
}

bool D6IsNull(sqlite3_stmt* st, int col) { return sqlite3_column_type(st, col) == SQLITE_NULL; }

std::string D6TextAt(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col)))
              : std::string();
}

// The employer's texts of fields 2, 4, 5 and 6 in the order they are judged, with the words
// of the message about each.
struct EmployerText {
  D6FileCol col;
  const char* what;  // "в името на осигурителя"
  const char* end;   // the end of the message's second line
};
constexpr EmployerText kEmployerTexts[] = {
    {kRow6Name, "в името на осигурителя", "!\r\nМоля променето го в Избор на Осигурител->Редакция."},
    {kRow6Email, "в email на осигурителя", "!\r\nМоля променето го в Избор на Осигурител->Редакция!"},
    {kRow6Phone, "в телефона на осигурителя",
     "!\r\nМоля променето го в Избор на Осигурител->Редакция!"},
    {kRow6Mobil, "в мобилния телефон на осигурителя",
     "!\r\nМоля променето го в Избор на Осигурител->Редакция!"},
};

constexpr const char* kD6NotCreated = "Файла не е създаден правилно!\r\n";

// Why the declaration's employer cannot go into the file, or "" when it can. A comma would
// shift every later field of the line and a line break would split it, so either refuses.
std::string EmployerRefusal(sqlite3_stmt* st) {
  const std::string eik = D6TextAt(st, kRow6Eik);
  if (D6IsNull(st, kRow6EmployerEik)) {
    return std::string(kD6NotCreated) + "Няма осигурител с ЕИК " + eik +
           " в Избор на Осигурител!\r\nМоля въведете го в Избор на Осигурител->Нов!";
  }
  for (const EmployerText& t : kEmployerTexts) {
    const std::string text = D6TextAt(st, t.col);
    const char* kind = nullptr;
    if (text.find(',') != std::string::npos) {
      kind = "Има запетайки ";
    } else if (text.find_first_of("\r\n") != std::string::npos) {
      kind = "Има нов ред ";
    }
    if (kind) return std::string(kD6NotCreated) + kind + t.what + t.end + "\r\nЕИК: " + eik;
  }
  return {};
}

// Appends one payment column's 13 fields, each after a comma; an unused column is 13 empty
// fields. Returns whether the column is used.
bool AppendPaymentColumn(sqlite3_stmt* st, int n, std::string& line, D6SummaryRow& summary) {
  const int base = kRow6FirstPaymentCol + (n - 1) * kD6PaymentColWidth;
  const std::string kod_k = D6TextAt(st, base);
  if (kod_k.empty()) {
    line.append(13, ',');
    return false;
  }
  const std::string payment = D6TextAt(st, base + 1);
  const std::string month = D6TextAt(st, base + 2);
  const std::string year = D6TextAt(st, base + 3);
  const std::string date = D6TextAt(st, base + 4);
  line += ',';
  line += n == 1 ? month : PaddedMonth(month);
  line += ',';
  line += year;
  line += ',';
  line += date;
  line += ',';
  line += kod_k;
  line += ',';
  line += payment;
  summary.month = D6IntOf(month);
  summary.year = D6IntOf(year);
  summary.correction = D6IntOf(kod_k);
  summary.payment = D6IntOf(payment);
  summary.date = date;
  for (int f = 0; f < kD6AmountCount; ++f) {
    const double amount = sqlite3_column_double(st, base + 5 + f);
    summary.amounts[static_cast<size_t>(f)] = amount;
    line += ',';
    if (amount != 0) line += FormatAmount(amount);
  }
  return true;
}

bool D6TargetResolvable(const std::string& path) {
  std::string error;
  return !ResolveWritableTarget(path, error).empty();
}

// The file's bytes are handed to the system in pieces of about this size.
constexpr size_t kD6FlushBytes = 1 << 20;

}  // namespace

D6FileResult WriteD6File(Database& db, const std::vector<int64_t>& ids, const std::string& path,
                         const D6ExportMode& mode) {
  D6FileResult result;
  if (mode.fund.find_first_of("\",\r\n") != std::string::npos) {
    result.refusal = std::string(kD6NotCreated) + "ЕИК на осигурителната каса \"" + mode.fund +
                     "\" съдържа кавичка, запетая или нов ред.";
    return result;
  }
  AtomicExport file(db, path);
  if (!file.ok()) {
    if (!D6TargetResolvable(path)) result.refusal = file.error();
    return result;
  }

  const std::string linked = mode.Linked() ? "1" : "0";
  const std::string tag = ",\"" + mode.Tag() + "\"";
  std::string buffer, line;
  bool file_ok = true;
  std::vector<std::pair<int64_t, Variant>> previous_send;
  db.ForEachRow(D6FileSelect(), {IdsJson(ids)}, [&](sqlite3_stmt* st) {
    if (!result.refusal.empty()) return;
    result.refusal = EmployerRefusal(st);
    if (!result.refusal.empty()) return;
    const std::string eik = D6TextAt(st, kRow6Eik);
    line.clear();
    line += '"';
    line += eik;
    line += "\",\"";
    line += D6TextAt(st, kRow6Name);
    line += "\",";
    line += linked;
    line += ",\"";
    line += D6TextAt(st, kRow6Email);
    line += "\",\"";
    line += D6TextAt(st, kRow6Phone);
    line += "\",\"";
    line += D6TextAt(st, kRow6Mobil);
    line += '"';
    D6SummaryRow summary;
    summary.eik = eik;
    if (!D6IsNull(st, kRow6Name)) summary.name = D6TextAt(st, kRow6Name);
    if (!D6IsNull(st, kRow6Phone)) summary.phone = D6TextAt(st, kRow6Phone);
    for (int n = 1; n <= kD6ColumnCount; ++n) {
      if (AppendPaymentColumn(st, n, line, summary)) result.summary.push_back(summary);
    }
    line += tag;
    buffer += Utf8ToCp1251(line);
    buffer += "\r\n";
    if (buffer.size() >= kD6FlushBytes) {
      file_ok = file.Write(buffer) && file_ok;
      buffer.clear();
    }
    const int64_t id = sqlite3_column_int64(st, kRow6Id);
    result.written_ids.push_back(id);
    previous_send.emplace_back(id,
                               D6IsNull(st, kRow6Send) ? Variant() : Variant(D6TextAt(st, kRow6Send)));
    ++result.declarations;
  });
  if (!result.refusal.empty()) {
    D6FileResult refused;
    refused.refusal = std::move(result.refusal);
    return refused;  // the temporary file goes with `file`; nothing was marked
  }
  buffer += '\x1A';
  file_ok = file.Write(buffer) && file_ok;
  if (!file_ok) return D6FileResult{};

  const bool finished = file.Finish(
      [&] {
        db.Execute("UPDATE TARV6 SET SEND = '1' WHERE ID IN (SELECT value FROM json_each(?))",
                   {IdsJson(result.written_ids)});
      },
      [&] {
        for (const auto& [id, send] : previous_send) {
          db.Execute("UPDATE TARV6 SET SEND = ? WHERE ID = ?", {send, id});
        }
      });
  if (!finished) {
    D6FileResult failed;
    if (!D6TargetResolvable(path)) failed.refusal = file.error();
    return failed;
  }
  OrderD6SummaryRows(result.summary);
  result.written = true;
  return result;
}

const char* const kD6ReportHeader =
    "Година;Месец;Код кор.;Код пл.;Дата пл.;\"Булстат\";НАИМЕНОВАНИЕ НА ФИРМА;ТЕЛЕФОН;ДОО;"
    "Учит.ПФ;ДЗПО-УПФ;ДЗПО-ППФ;ЗО;Фонд ГВРС;Ав.удържан д-к по чл.42 от ЗДДФЛ;Авансов д-к по "
    "чл.42ал.6 от ЗДДФЛ\r\n";

std::string D6ReportBytes(const std::vector<D6SummaryRow>& rows) {
  std::string text = kD6ReportHeader;
  for (const D6SummaryRow& r : rows) {
    text += std::to_string(r.year) + ';' + std::to_string(r.month) + ';' +
            std::to_string(r.correction) + ';' + std::to_string(r.payment) + ';' + r.date + ";=\"" +
            r.eik + "\";" + r.name + ";\"" + r.phone + "\";";
    for (double amount : r.amounts) text += ' ' + FormatAmount(amount) + ';';
    text += "\r\n";
  }
  return Utf8ToCp1251(text);
}

std::string WriteD6Report(const std::string& folder, std::string_view submitter,
                          const std::vector<D6SummaryRow>& rows) {
  namespace fs = std::filesystem;
  for (int number = 0; number < 10000; ++number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_D6_%02d.csv", number);
    const std::string path = JoinPath(folder, "REP_" + std::string(submitter) + suffix);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) continue;
    StagedFile file(path);
    if (!file.ok() || !file.Write(D6ReportBytes(rows)) || !file.Commit()) return {};
    return path;
  }
  return {};
}

}  // namespace tarv
