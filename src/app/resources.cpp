/*
 * Resolves resource paths anew on every call: nothing is cached, so a change to TARV_RESOURCES
 * between calls takes effect.
 */
#include "app/resources.h"

#include <cstdlib>
#include <filesystem>

#ifndef TARV_SOURCE_DATA_DIR
#define TARV_SOURCE_DATA_DIR "data"
#endif

namespace tarv {
namespace fs = std::filesystem;

std::string ResourceFolder() {
  // An empty variable counts as unset.
  if (const char* p = std::getenv("TARV_RESOURCES"); p && *p) return p;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For example, an executable at /usr/bin/tarv gives /usr/share/tarv.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "tarv";
    if (fs::exists(installed / "schema.sql", ec)) return installed.string();
  }
  return TARV_SOURCE_DATA_DIR;
}

std::string ResourcePath(const std::string& relative) {
  return (fs::path(ResourceFolder()) / relative).string();
}

}  // namespace tarv
