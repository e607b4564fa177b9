// What the benchmark programs share: a prompter that never waits for a person, and scratch
// databases and folders in the temporary folder that are gone again when the program ends.
// Every name carries the process id, so two benchmark runs side by side never meet.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/resources.h"
#include "store/database.h"
#include "store/schema_loader.h"
#include "ui/prompter.h"

namespace tarv {

// Answers every question with the one answer it was given, picks no file, shows no progress
// and opens nothing, so a screen runs under a benchmark exactly as it would with no one there.
class SilentPrompter : public Prompter {
 public:
  explicit SilentPrompter(Answer answer = Answer::kNo) : answer_(answer) {}

  Answer Show(const std::string&, const std::string&, MessageIcon, MessageButtons) override {
    return answer_;
  }
  std::optional<std::string> OpenFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(const std::string&, const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  std::unique_ptr<Progress> StartProgress(const std::string&, long long) override {
    return nullptr;
  }
  void OpenForUser(const std::string&) override {}

 private:
  Answer answer_;
};

// "<prefix>-<pid><suffix>" in the temporary folder.
inline std::filesystem::path ScratchPath(const std::string& prefix, const std::string& suffix) {
  return std::filesystem::temp_directory_path() /
         (prefix + "-" + std::to_string(getpid()) + suffix);
}

// A new database file "<prefix>-<pid>.db" in the temporary folder, with the program's tables
// when `with_schema` (otherwise empty, for a benchmark that lays its own tables). The file is
// closed and removed when the object goes.
class ScratchDatabase {
 public:
  explicit ScratchDatabase(const std::string& prefix, bool with_schema = true)
      : path_(ScratchPath(prefix, ".db").string()) {
    db_.Create(path_);
    if (with_schema) LoadSchema(db_, ResourcePath("schema.sql"));
  }
  ~ScratchDatabase() {
    db_.Close();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  Database& db() { return db_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Database db_;
};

// A new folder "<prefix>-<pid>" in the temporary folder holding the program's database as
// VIDUZA.MDB with its tables, for benchmarks that also write files beside it. The database
// is closed and the folder removed with all it holds when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) : folder_(ScratchPath(prefix, "")) {
    std::filesystem::create_directories(folder_);
    db_.Create(db_path());
    LoadSchema(db_, ResourcePath("schema.sql"));
  }
  ~ScratchFolder() {
    db_.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  Database& db() { return db_; }
  std::string db_path() const { return File("VIDUZA.MDB"); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::string Folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
  Database db_;
};

}  // namespace tarv
