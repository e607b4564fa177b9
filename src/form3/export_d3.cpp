/*
 * Builds the form 3 submission file and drives the export screen around it. Load fills a tick list
 * from the declaration's rows that have a person; WriteTo passes the ticked IDs to WriteD3File.
 * That writer assembles the whole file in memory, writes it through AtomicExport and sets SEND
 * only in the step handed to Finish, along with a second step that puts back the earlier SEND
 * values. After a written file the list marks its rows sent and the after-write callback runs.
 */
#include "form3/export_d3.h"

#include <filesystem>

#include "form3/d3_rules.h"
#include "platform/settings.h"
#include "store/atomic_export.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

namespace {

// A text the file cannot carry inside its quotes and commas.
bool D3BreaksLine(const std::string& text) {
  // Any of these characters inside a quoted field would split or end the line when it is read
  // back.
  return text.find_first_of(",\"\r\n") != std::string::npos;
}

}  // namespace

std::string D3FileName(std::string_view eik) { return "BUDJ2000_" + std::string(eik) + ".txt"; }

std::string D3Line(const D3Record& r, const D3Person& p) {
  std::string line;
  line.reserve(96);
  line += r.MONTH + "," + r.YEAR + ",\"" + r.EIK + "\"," + r.C5 + ",\"" + p.EGN + "\",";
  // TYPE_IDENT "0" is written as flag 0; any other value, including empty, becomes 2.
  line += p.TYPE_IDENT == "0" ? "0" : "2";
  line += ",\"" + p.FAMILY + "\",\"" + p.INITIALS + "\",";
  // Empty day boxes are written as 0 so every line keeps its 14 fields.
  line += (r.C9.empty() ? "0" : r.C9) + "," + (r.C10.empty() ? "0" : r.C10) + ",";
  line += FormatFixed(r.C11, 2) + "," + FormatFixed(r.C12, 2) + "," + r.K_KOR + ",\"";
  line += kD3Tag;
  line += '"';
  return line;
}

D3FileResult WriteD3File(Database& db, const std::vector<int64_t>& ids, const std::string& path) {
  D3FileResult result;
  std::string bytes;
  for (int64_t id : ids) {
    const std::optional<D3Record> record = LoadD3Record(db, id);
    // Rows deleted since listing, or without a PEOPLE row, are skipped without refusing the file.
    if (!record) continue;
    const std::optional<D3Person> person = LoadD3Person(db, record->EGN);
    if (!person) continue;
    bool mapped = true;
    const std::string line = D3Line(*record, *person);
    std::string encoded = Utf8ToCp1251(line, &mapped);
    // The check covers the mapping of the whole line and four fields; one bad person stops the
    // file before anything is written.
    if (D3BreaksLine(person->EGN) || D3BreaksLine(person->FAMILY) ||
        D3BreaksLine(person->INITIALS) || D3BreaksLine(record->EIK) || !mapped) {
      result.refusal = "Файлът не е създаден: данните на лицето с ЕГН/ЛНЧ \"" + person->EGN +
                       "\" съдържат запетая, кавичка, нов ред или знак извън кирилицата "
                       "Windows-1251. Поправете ги и запишете отново.";
      return result;
    }
    bytes += encoded;
    bytes += "\r\n";
    result.written_ids.push_back(id);
  }
  // The byte 0x1A closes the file after the last CR LF.
  bytes += '\x1A';
  AtomicExport file(db, path);
  if (!file.ok() || !file.Write(bytes)) return D3FileResult{};
  // SEND values are read before finishing so the second step can put each one back.
  std::vector<std::pair<int64_t, Variant>> previous;
  for (int64_t id : result.written_ids) {
    previous.emplace_back(id, db.Scalar("SELECT SEND FROM TARV3 WHERE ID = ?", {id}));
  }
  const bool finished = file.Finish(
      [&] {
        for (int64_t id : result.written_ids) {
          db.Execute("UPDATE TARV3 SET SEND = '1' WHERE ID = ?", {id});
        }
      },
      [&] {
        for (const auto& [id, send] : previous) {
          db.Execute("UPDATE TARV3 SET SEND = ? WHERE ID = ?", {send, id});
        }
      });
  if (!finished) return D3FileResult{};
  result.written = true;
  return result;
}

std::string D3ExportRow::Text(int column) const {
  // An out-of-range column gives "", e.g. column 15 of a 15-cell row.
  return column >= 0 && static_cast<size_t>(column) < cells.size() ? cells[column] : "";
}

const std::vector<std::string>& D3ExportHeaders() {
  static const std::vector<std::string> headers = {
      "ГОДИНА",   "МЕСЕЦ",   "ЕГН/ЛНЧ/Сл.№ ГЪФ", "Флаг",           "   ФАМИЛИЯ   ",
      "ИН.",      "НАЧ.ДЕН", "КР.ДЕН",           "  ДОХОД  ",      "% ВНОСКА",
      "IDN",      "Дата създаване", "Дата промяна", "ИЗПРАТЕН",    ""};
  return headers;
}

CExport3::CExport3(Database& db, Employer current, std::string output_folder, Prompter& prompter)
    : db_(db),
      current_(std::move(current)),
      output_folder_(std::move(output_folder)),
      prompter_(prompter) {}

bool CExport3::ChoosePeriod() {
  if (!pick_) return false;
  std::optional<D3Period> chosen;
  try {
    chosen = pick_(D3Periods(db_, current_.EIK));
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD3Caption);
    return false;
  }
  return chosen && Load(DeclarationOf(current_.EIK, *chosen));
}

bool CExport3::Load(const D3Declaration& declaration) {
  // Cleared first, so a failed load leaves an empty list rather than rows of the previous
  // declaration.
  rows_.items().clear();
  try {
    for (const D3ListedRow& listed : D3ListedRows(db_, declaration)) {
      if (!listed.person) continue;  // a row without its person cannot be written
      const D3Record& r = listed.record;
      const D3Person& p = *listed.person;
      ListRow row;
      row.row.ID = r.ID;
      row.row.sent = r.SEND == "1";
      // Cell order matches D3ExportHeaders; index 13 is the sent cell that MarkSent rewrites.
      row.row.cells = {r.YEAR,         r.MONTH,         r.EGN,
                       D3FlagCell(listed.person, "0"), p.FAMILY, p.INITIALS,
                       r.C9,           r.C10,           D3IncomeCell(r.C11),
                       D3PercentCell(r.C12), std::to_string(r.ID), r.DATE_CREATE,
                       r.DATE_MODIFIED, D3SentCell(r.SEND), ""};
      rows_.items().push_back(std::move(row));
    }
  } catch (const DbError& e) {
    rows_.items().clear();
    prompter_.Error(e.ShownText(), kD3Caption);
    return false;
  }
  return true;
}

std::optional<D3FileResult> CExport3::Write() {
  const std::optional<std::string> folder = CreateExportFolder(output_folder_);
  if (!folder) {
    prompter_.Error(kInstallationProblemMessage, kD3Caption);
    return std::nullopt;
  }
  // Stored before the dialog, so ExportFolder names today's folder even when the user saves
  // elsewhere or cancels.
  export_folder_ = *folder;
  const std::optional<std::string> path =
      prompter_.SaveFileName("Save file", "Text file (*.txt)|*.txt|All Files (*.*)|*.*||",
                             JoinPath(*folder, D3FileName(current_.EIK)));
  if (!path) return std::nullopt;
  return WriteTo(*path);
}

std::optional<D3FileResult> CExport3::WriteTo(const std::string& path) {
  D3FileResult result;
  try {
    result = WriteD3File(db_, rows_.TickedIds(), path);
  } catch (const DbError& e) {
    prompter_.Error(e.ShownText(), kD3Caption);
    return std::nullopt;
  }
  if (!result.written) {
    // An empty refusal means a system failure, so the generic message is shown instead.
    prompter_.Error(result.refusal.empty() ? std::string(kCannotCreateFileMessage)
                                           : result.refusal,
                    kD3Caption);
    return std::nullopt;
  }
  // Only rows actually written are marked; skipped ticked rows keep their sent state.
  rows_.MarkWritten(result.written_ids);
  if (after_write_) after_write_(path, result);
  return result;
}

}  // namespace tarv
