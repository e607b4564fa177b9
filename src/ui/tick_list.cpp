/*
 * Creates an export subfolder inside the output folder, named by ExportFolderDate for the current
 * time; an existing folder of that name is accepted, and any other failure gives nullopt.
 */
#include "ui/tick_list.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/settings.h"
#include "text/format.h"

namespace tarv {

std::optional<std::string> CreateExportFolder(const std::string& output_folder) {
  namespace fs = std::filesystem;
  const std::string folder = JoinPath(output_folder, ExportFolderDate(std::time(nullptr)));
  std::error_code ec;
  fs::create_directory(folder, ec);
  if (ec && !fs::is_directory(folder)) return std::nullopt;
  return folder;
}

}  // namespace tarv
