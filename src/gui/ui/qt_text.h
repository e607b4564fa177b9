// UTF-8 texts of the core as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace tarv::gui {

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tarv::gui
