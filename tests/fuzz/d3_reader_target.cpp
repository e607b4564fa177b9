// The fuzz target of the form 3 file checker: any bytes as a D3 file, read to the end with a
// small kinds table, every cell of every line formed as the list shows it, and the reports.
// Built as a libFuzzer target by clang (TARV_FUZZ) and into the corpus replay of the normal
// test build.
#include <cstdint>
#include <string>

#include "form3/check_d3.h"
#include "form3/d3_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarv::D3CheckTables tables;
  tables.kinds["201301"]["50"] = {"8", "-1"};
  tables.kinds["202401"]["01"] = {"12.8", "3400"};
  tables.calendar[2024][1] = "11111111111111111111111111111";
  // A fixed last year, so that a finding replays the same on any day.
  tarv::D3FileCheck check(tables, 2026);
  check.Load(std::string(reinterpret_cast<const char*>(data), size));
  check.ProcessAll();
  if (check.Accepted() + check.Rejected() + check.Unread() != check.Lines().size()) {
    __builtin_trap();
  }
  for (size_t i = 0; i < check.Lines().size(); ++i) {
    const tarv::D3CheckedLine& line = check.Lines()[i];
    for (int code : line.codes) {
      if (code < 1 || code > tarv::kD3LastCode) __builtin_trap();
    }
    // An accepted line shows every field it was judged on.
    if (line.Accepted()) {
      for (const std::string& field : line.shown) {
        if (field.empty() && &field != &line.shown[6]) __builtin_trap();
      }
    }
    for (int column = 0; column < tarv::kCheckD3ColumnCount; ++column) {
      tarv::CheckD3CellText(check, i, column);
    }
  }
  tarv::D3ReportText(check);
  tarv::D3ErrorReportText(check, {});
  tarv::D3FileProblem(check);
  return 0;
}
