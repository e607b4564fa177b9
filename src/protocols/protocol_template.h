// The protocol templates shipped with the program: one RTF file per form under data/protocols/
// ("protocol_d1.rtf", "protocol_d6.rtf", "protocol_d3.rtf"), each a complete document that
// opens in any word processor, with every placeholder written as "@@NNN@@" (NNN its number).
// The installation turns them into the rows of Protokol.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocols/protocol.h"
#include "store/database.h"

namespace tarv {

// One row of Protokol.
struct ProtocolRow {
  int id = 0;
  std::string info;  // hexadecimal pairs; "" for a placeholder
};

// The ID every fragment row gets: written as its bytes by every form.
inline constexpr int kProtocolFragmentId = 200;

// The rows of one template: the text between markers as fragment rows of at most
// kProtocolRowBytes bytes each, every marker as a placeholder row. Throws DbError (with the
// file's name in `source`) for a marker that is no placeholder of `form` or is malformed.
std::vector<ProtocolRow> ProtocolTemplateRows(std::string_view rtf, PrintForm form,
                                              const std::string& source);

// Fills Protokol from the templates in `folder` (the files that exist of the names above),
// replacing the rows of each form found. A missing folder leaves the table as it is. Raises
// DbError for a template that cannot be read or is malformed.
void LoadProtocolTemplates(Database& db, const std::string& folder);

}  // namespace tarv
