/*
 * Turns an RTF template into Protokol rows and stores them. ProtocolTemplateRows splits the text
 * at each "@@NNN@@" marker into hex fragment rows and empty placeholder rows.
 * LoadProtocolTemplates then replaces one form's rows with the result. The whole template is
 * parsed before the DELETE, so a malformed file raises DbError and leaves that form's rows as they
 * were.
 */
#include "protocols/protocol_template.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/settings.h"

namespace tarv {
namespace {

constexpr std::string_view kMarkerOpen = "@@";

void AddFragmentRows(std::vector<ProtocolRow>& rows, std::string_view bytes) {
  // Chunks of kProtocolRowBytes match the cap in DecodeProtocolHex, so no fragment is cut short on
  // reading; empty text between markers adds no row.
  for (size_t at = 0; at < bytes.size(); at += kProtocolRowBytes) {
    rows.push_back({kProtocolFragmentId, EncodeProtocolHex(bytes.substr(at, kProtocolRowBytes))});
  }
}

}  // namespace

std::vector<ProtocolRow> ProtocolTemplateRows(std::string_view rtf, PrintForm form,
                                              const std::string& source) {
  std::vector<ProtocolRow> rows;
  size_t at = 0;
  while (true) {
    const size_t open = rtf.find(kMarkerOpen, at);
    if (open == std::string_view::npos) break;
    AddFragmentRows(rows, rtf.substr(at, open - at));
    const size_t close = rtf.find(kMarkerOpen, open + kMarkerOpen.size());
    const std::string_view number =
        close == std::string_view::npos
            ? std::string_view()
            : rtf.substr(open + kMarkerOpen.size(), close - open - kMarkerOpen.size());
    int id = 0;
    // A marker must be exactly three digits; id is built regardless but used only when every
    // character was a digit. Example for form 1: "ab@@204@@cd" gives a fragment row "6162", a row
    // {204, ""} and a fragment row "6364".
    bool digits = number.size() == 3;
    for (char c : number) {
      digits = digits && c >= '0' && c <= '9';
      id = id * 10 + (c - '0');
    }
    if (!digits || !IsProtocolPlaceholder(form, id)) {
      // An opening "@@" with no closing one leaves number empty and lands here too; the message
      // quotes nine bytes from the marker.
      throw DbError(source + ": \"" + std::string(rtf.substr(open, 9)) +
                    "\" is not a placeholder of this form");
    }
    rows.push_back({id, {}});
    at = close + kMarkerOpen.size();
  }
  AddFragmentRows(rows, rtf.substr(at));
  return rows;
}

void LoadProtocolTemplates(Database& db, const std::string& folder) {
  namespace fs = std::filesystem;
  static constexpr std::pair<const char*, PrintForm> kFiles[] = {
      {"protocol_d1.rtf", PrintForm::kD1},
      {"protocol_d6.rtf", PrintForm::kD6},
      {"protocol_d3.rtf", PrintForm::kD3},
  };
  for (const auto& [name, form] : kFiles) {
    const std::string path = JoinPath(folder, name);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw DbError("cannot read " + path);
    const std::vector<ProtocolRow> rows = ProtocolTemplateRows(rtf, form, path);
    const auto mode = static_cast<int64_t>(form);
    // Rows are inserted in template order, which is the rowid order ProtocolBytes reads them back
    // in.
    db.Execute("DELETE FROM Protokol WHERE FORM = ?", {Variant(mode)});
    for (const ProtocolRow& row : rows) {
      db.Execute("INSERT INTO Protokol (ID, Info, FORM) VALUES (?, ?, ?)",
                 {Variant(int64_t{row.id}), Variant(row.info), Variant(mode)});
    }
  }
}

}  // namespace tarv
