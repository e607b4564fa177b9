/*
 * Reads one dBASE table through shapelib and hands out its cells as trimmed UTF-8 text or as
 * numbers. Open finds the file whatever the case of its name, keeps the handle in Impl and picks
 * the code page once. Text reads, trims and converts each cell with that page, and Number parses
 * the result of Text. While no table is open every reader returns empty, -1, false or nullopt.
 * Close releases the handle and also runs from the destructor and at the start of Open.
 */
#include "store/dbf_table.h"

#include <shapefil.h>
#include <strings.h>

#include <charconv>
#include <filesystem>

#include "store/database.h"
#include "text/cp1251.h"
#include "text/cp866.h"

namespace tarv {

struct DbfTable::Impl {
  DBFHandle handle = nullptr;
};

// An exact path wins. Otherwise the first entry, in directory order, whose name equals `name`
// ignoring ASCII case is taken. An error while listing ends the search, and the exact path is
// returned as a fallback.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path exact = fs::path(folder) / name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact.string();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string found = it->path().filename().string();
    if (strcasecmp(found.c_str(), name.c_str()) == 0) return it->path().string();
  }
  return exact.string();
}

DbfTable::DbfTable() : impl_(std::make_unique<Impl>()) {}
DbfTable::~DbfTable() { Close(); }

void DbfTable::Open(const std::string& path) {
  // Closing first lets one object be reopened without keeping the earlier handle. path_ keeps the
  // path as the caller gave it, for the error texts.
  Close();
  path_ = path;
  std::error_code ec;
  // Names from DOS have no case: "DB_OSIG.DBF" may be "db_osig.dbf" on disk.
  const std::filesystem::path asked(path);
  const std::string found = std::filesystem::exists(asked, ec)
                                ? path
                                : FindFileIgnoringCase(asked.parent_path().string(),
                                                       asked.filename().string());
  // A missing file and a directory both fail here, before shapelib is asked to open anything.
  if (!std::filesystem::is_regular_file(found, ec)) {
    throw DbError("Файлът " + path + " липсва.");
  }
  // shapelib finds the file through its name without the extension, as ".dbf" or ".DBF".
  impl_->handle = DBFOpen(found.c_str(), "rb");
  if (impl_->handle == nullptr) {
    throw DbError("Файлът " + path + " не е таблица на dBASE.");
  }
  // The table is read as Cp866 unless its code page text is "LDID/201" or contains "1251". A table
  // with no code page text stays Cp866.
  code_page_ = DbfCodePage::kCp866;
  if (const char* cp = DBFGetCodePage(impl_->handle)) {
    const std::string page = cp;
    if (page == "LDID/201" || page.find("1251") != std::string::npos) {
      code_page_ = DbfCodePage::kCp1251;
    }
  }
}

void DbfTable::Close() {
  // The impl_ check lets Close run safely from the destructor; a second call does nothing.
  if (impl_ && impl_->handle != nullptr) {
    DBFClose(impl_->handle);
    impl_->handle = nullptr;
  }
}

int DbfTable::RowCount() const {
  return impl_->handle ? DBFGetRecordCount(impl_->handle) : 0;
}

std::vector<std::string> DbfTable::Columns() const {
  std::vector<std::string> out;
  if (!impl_->handle) return out;
  const int n = DBFGetFieldCount(impl_->handle);
  for (int i = 0; i < n; ++i) {
    // The zeroed buffer has one extra byte, so the name is terminated even at the full read
    // length.
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(impl_->handle, i, name, nullptr, nullptr);
    out.emplace_back(name);
  }
  return out;
}

int DbfTable::Index(const std::string& column) const {
  if (!impl_->handle) return -1;
  return DBFGetFieldIndex(impl_->handle, column.c_str());  // ignores case
}

bool DbfTable::HasColumn(const std::string& name) const { return Index(name) >= 0; }

bool DbfTable::IsDeleted(int row) const {
  return impl_->handle && DBFIsRecordDeleted(impl_->handle, row);
}

std::optional<std::string> DbfTable::Text(int row, const std::string& column) const {
  const int field = Index(column);
  // A missing column or a row out of range reads as NULL rather than raising an error.
  if (field < 0 || row < 0 || row >= RowCount()) return std::nullopt;
  const char* raw = DBFReadStringAttribute(impl_->handle, row, field);
  if (raw == nullptr) throw DbError("Редът " + std::to_string(row + 1) + " на файла " + path_ +
                                    " не може да бъде прочетен.");
  std::string text(raw);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  text.erase(0, start);
  if (text.empty()) return std::nullopt;
  return code_page_ == DbfCodePage::kCp1251 ? Cp1251ToUtf8(text) : Cp866ToUtf8(text);
}

std::optional<double> DbfTable::Number(int row, const std::string& column) const {
  const auto text = Text(row, column);
  if (!text) return std::nullopt;
  std::string t = *text;
  // A decimal comma is read as a point, so "12,5" gives 12.5.
  for (char& c : t) {
    if (c == ',') c = '.';
  }
  // from_chars reads in the C locale whatever the user's locale is.
  const char* first = t.c_str();
  // from_chars accepts no leading '+', so it is skipped. The rest must parse up to its last
  // character, so "12.5x" gives nullopt.
  if (*first == '+') ++first;
  double value = 0;
  const auto [end, ec] = std::from_chars(first, t.c_str() + t.size(), value);
  if (ec != std::errc() || end != t.c_str() + t.size()) return std::nullopt;
  return value;
}

}  // namespace tarv
