// The fuzz target of the form 6 file reader: any bytes as a submission file, read to the end
// with the line checks, every cell of every line formed as the list shows it, and the report
// texts. Built as a libFuzzer target by clang (TARV_FUZZ) and into the corpus replay of the
// normal test build.
#include <algorithm>
#include <cstdint>
#include <string>

#include "form6/check_d6.h"
#include "form6/d6_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fixed last year, so that a finding replays the same on any day.
  tarv::D6FileReader reader(2026);
  reader.Load(std::string(reinterpret_cast<const char*>(data), size));
  while (reader.ProcessBatch()) {
  }
  if (reader.AcceptedCount() + reader.RejectedCount() + reader.UnreadCount() !=
      reader.Lines().size()) {
    __builtin_trap();
  }
  for (size_t i = 0; i < reader.Lines().size(); ++i) {
    for (int column = 0; column < tarv::kCheckD6ColumnCount; ++column) {
      tarv::CheckD6CellText(reader, i, column);
    }
    // An accepted line has no code; a line with a code is one of the codes the texts name.
    if (const tarv::D6LineVerdict* finding = reader.Finding(i)) {
      if (finding->codes.Empty()) __builtin_trap();
      const std::vector<int>& known = tarv::D6CheckCodes();
      for (int code : finding->codes.List()) {
        if (!std::binary_search(known.begin(), known.end(), code)) __builtin_trap();
      }
    }
  }
  tarv::D6ReportText(reader);
  tarv::D6CheckSummary(reader);
  return 0;
}
