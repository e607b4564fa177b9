// The form 3 submission file "BUDJ2000_%s.txt": the line of one person, the writer of the
// checked rows of one declaration, and the export screen "Избор на осигурени" that lists the
// rows of a chosen declaration with check marks and writes the checked ones.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form3/d3_lists.h"
#include "form3/d3_record.h"
#include "registers/employer_record.h"
#include "store/database.h"
#include "ui/list_sort.h"
#include "ui/prompter.h"
#include "ui/tick_list.h"

namespace tarv {

// The closing field of every line.
inline constexpr std::string_view kD3Tag = "D32008D";

// "BUDJ2000_%s.txt" with the employer's identifier.
std::string D3FileName(std::string_view eik);

// The 14 fields of a row and its person (UTF-8, without the line end): month, year, "EIK",
// kind, "EGN", 0 for an EGN else 2, "family", "initials", day from and day to (0 when empty),
// income and percent "%.2f", correction code, "D32008D".
std::string D3Line(const D3Record& record, const D3Person& person);

struct D3FileResult {
  // false: nothing was written or marked and no file is left.
  bool written = false;
  // When not written: what the user must mend (a text the file cannot carry); empty for a
  // failure of the system.
  std::string refusal;
  std::vector<int64_t> written_ids;  // in file order
};

// Writes the rows `ids` (in list order) to `path`, one line per row that is still in TARV3 and
// has a PEOPLE row (others are skipped), Windows-1251, CR LF after each line and the byte 0x1A
// at the end; every written row gets SEND "1". All or nothing (store/atomic_export.h). A person
// whose identifier, family name or initials hold a comma, a double quote or a line break, or a
// character Windows-1251 lacks, refuses the whole file: the line could not be read back.
// A database failure raises DbError. Must not be called inside a transaction.
D3FileResult WriteD3File(Database& db, const std::vector<int64_t>& ids, const std::string& path);

// One row of the export list.
struct D3ExportRow {
  int64_t ID = 0;
  bool sent = false;
  // "ГОДИНА", "МЕСЕЦ", "ЕГН/ЛНЧ/Сл.№ ГЪФ", "Флаг", "   ФАМИЛИЯ   ", "ИН.", "НАЧ.ДЕН",
  // "КР.ДЕН", "  ДОХОД  ", "% ВНОСКА", "IDN", "Дата създаване", "Дата промяна", "ИЗПРАТЕН", "".
  std::string Text(int column) const;
  std::vector<std::string> cells;
};
inline constexpr int kD3ExportColumnCount = 15;
const std::vector<std::string>& D3ExportHeaders();

// The screen "Избор на осигурени".
class CExport3 {
 public:
  static constexpr const char* kCaption = "Избор на осигурени";
  using PeriodPicker = std::function<std::optional<D3Period>(const std::vector<D3Period>&)>;
  // What follows a written file: the protocol and the print screen.
  using AfterWrite = std::function<void(const std::string& path, const D3FileResult& result)>;

  CExport3(Database& db, Employer current, std::string output_folder, Prompter& prompter);
  void set_period_picker(PeriodPicker picker) { pick_ = std::move(picker); }
  void set_after_write(AfterWrite after) { after_write_ = std::move(after); }

  // "За период": the rows of the chosen declaration that have a person. False when nothing
  // was chosen.
  bool ChoosePeriod();
  bool Load(const D3Declaration& declaration);

  size_t RowCount() const { return rows_.size(); }
  const D3ExportRow& Row(size_t row) const { return rows_.at(row).row; }
  bool Ticked(size_t row) const { return rows_.Ticked(row); }
  void SetTicked(size_t row, bool ticked, const std::vector<size_t>& selected = {}) {
    rows_.SetTicked(row, ticked, selected);
  }
  void TickAll() { rows_.TickAll(); }
  void TickUnsent() { rows_.TickUnsent(); }
  void UntickAll() { rows_.UntickAll(); }
  size_t TickedCount() const { return rows_.TickedCount(); }
  bool CanWrite() const { return TickedCount() > 0; }
  bool CanTickAll() const { return rows_.CanTickAll(); }
  bool CanTickUnsent() const { return rows_.CanTickUnsent(); }
  void SortBy(int column) { rows_.SortBy(sort_, column, kD3ExportColumnCount); }

  // "Запис": today's folder, the Save dialog, the file. None when refused, cancelled or
  // failed (the reason shown).
  std::optional<D3FileResult> Write();
  // The same into `path`, without the dialog (no window).
  std::optional<D3FileResult> WriteTo(const std::string& path);
  const std::string& ExportFolder() const { return export_folder_; }

 private:
  struct ListRow {
    D3ExportRow row;
    bool ticked = false;
    bool Sent() const { return row.sent; }
    void MarkSent() {
      row.sent = true;
      row.cells[13] = "Да";
    }
  };

  Database& db_;
  Employer current_;
  std::string output_folder_;
  Prompter& prompter_;
  PeriodPicker pick_;
  AfterWrite after_write_;
  TickList<ListRow> rows_;
  ListSort sort_;
  std::string export_folder_;
};

}  // namespace tarv
