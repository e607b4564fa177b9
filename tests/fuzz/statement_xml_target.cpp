// The fuzz target of the statement file reader: any bytes read as each of the three statement
// kinds (dec731, dec736, dec47e) with the structure check, and a paragraph 6 file that passes
// checked to the end. Built as a libFuzzer target by clang (TARV_FUZZ) and into the corpus
// replay of the normal test build.
#include <cstdint>
#include <string>
#include <string_view>

#include "art73/check_chl736.h"
#include "art73/statement_xml_file.h"
#include "art73/xml_structure_check.h"
#include "quiet_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool hostile = bytes.find('\0') != std::string_view::npos ||
                       bytes.find("<!DOCTYPE") != std::string_view::npos ||
                       bytes.find("<!ENTITY") != std::string_view::npos;
  for (tarv::StatementKind kind :
       {tarv::StatementKind::k731, tarv::StatementKind::k736, tarv::StatementKind::k47e}) {
    tarv::StatementXmlFile file(kind);
    const tarv::StatementReadResult result = file.ReadBytes(bytes);
    // Refused with a reason, or accepted with a root of its kind that passes its table.
    if (result.ok != result.message.empty()) __builtin_trap();
    if (!result.ok) continue;
    if (hostile) __builtin_trap();
    if (!file.Root().NameIs(tarv::StatementRootName(kind))) __builtin_trap();
    if (!tarv::XmlStructureCheck(file.document(), tarv::StructureTableOf(kind)).pass) {
      __builtin_trap();
    }
    if (kind == tarv::StatementKind::k736) {
      tarv::fuzz::QuietPrompter prompter;
      tarv::CCheck736Dlg check(prompter, "/nonexistent", 2026);
      if (check.OpenBytes(bytes)) {
        check.ReadToEnd();
        if (!check.Finished() || check.ErrorText().empty()) __builtin_trap();
        if (check.rows().size() != check.persons().size()) __builtin_trap();
        for (size_t i = 0; i < check.rows().size(); ++i) check.DetailsOf(i);
      }
    }
  }
  return 0;
}
