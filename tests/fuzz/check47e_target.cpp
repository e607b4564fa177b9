// The fuzz target of the Art. 47e file check: any bytes read as a dec47e statement and, when
// the reader accepts them, checked to the end. Whatever the file holds, the check finishes
// with a text, shows one list row per file row and never reads past an element. Built as a
// libFuzzer target by clang (TARV_FUZZ) and into the corpus replay of the normal test build.
#include <cstdint>
#include <string>
#include <string_view>

#include "art47e/check_chl47.h"
#include "quiet_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tarv::fuzz::QuietPrompter prompter;
  tarv::CCheck47Dlg check(prompter, 2026);
  if (!check.OpenBytes(bytes)) return 0;
  check.ReadToEnd();
  if (!check.Finished() || check.ErrorText().empty()) __builtin_trap();
  const size_t rows = check.Rows(tarv::kChl47Part2).size() + check.Rows(tarv::kChl47Part3).size();
  if (rows != check.pacing().count()) __builtin_trap();
  return 0;
}
