/*
 * Implements the shared test helpers: a temporary folder made with mkdtemp and deleted recursively
 * on destruction, data folder paths, schema and dated-table database setup, and whole-file byte
 * reading and writing. ScriptedPrompter replays the queues a test fills (answers, file names)
 * front first and logs every message, dialog title, opened path and progress position for later
 * checks. Each Progress it starts writes into the same progress_positions vector, so positions
 * from several progress runs append in the order they arrive.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/schema_loader.h"

namespace tarv::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer;
  // std::string::data() gives one since C++17.
  std::string tmpl = (fs::temp_directory_path() / "tarv-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when the folder is already gone or
  // cannot be removed.
  fs::remove_all(path_, ec);
}

std::string DataDir() { return TARV_DATA_DIR_FOR_TESTS; }
std::string TestDataDir() { return TARV_TEST_DATA_DIR; }

void CreateSchemaDatabase(Database& db, const std::string& path) {
  db.Create(path);
  LoadSchema(db, DataDir() + "/schema.sql");
}

void CreateDatedTable(Database& db, const std::string& table) {
  // Function-local static: the template file is read once per test process and reused by every
  // later call.
  static const auto templates = ReadDatedTemplates(DataDir() + "/dated_tables.sql");
  // Qualified name calls the library function, not this wrapper of the same name; a false return
  // means no template matched `table`.
  if (!tarv::CreateDatedTable(db, templates, table)) {
    throw DbError("no template for " + table);
  }
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

namespace {
class RecordingProgress : public Progress {
 public:
  explicit RecordingProgress(std::vector<long long>& sink) : sink_(sink) {}
  bool SetPosition(long long position) override {
    // Each position is recorded, and true is returned for every one.
    sink_.push_back(position);
    return true;
  }
  void SetText(const std::string&) override {}

 private:
  std::vector<long long>& sink_;
};
}  // namespace

Answer ScriptedPrompter::Show(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) {
  messages.push_back({text, caption, icon, buttons});
  // One-button boxes take no scripted answer, so the answers queue lines up only with real
  // questions.
  if (buttons == MessageButtons::kOk) return Answer::kOk;
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  // Script exhausted: yes/no style boxes get kNo, any other button set gets kCancel.
  return buttons == MessageButtons::kYesNo || buttons == MessageButtons::kYesYesToAllNoNoToAll
             ? Answer::kNo
             : Answer::kCancel;
}

std::optional<std::string> ScriptedPrompter::OpenFileName(const std::string& title,
                                                          const std::string&,
                                                          const std::string&) {
  dialog_titles.push_back(title);
  // An empty queue behaves like a cancelled dialog, just as a queued nullopt does.
  if (file_names.empty()) return std::nullopt;
  auto name = file_names.front();
  file_names.pop_front();
  return name;
}

std::optional<std::string> ScriptedPrompter::SaveFileName(const std::string& title,
                                                          const std::string& filter,
                                                          const std::string& suggested) {
  // Save dialogs share the Open queue and title log, so a test scripts all file dialogs as one
  // sequence of names.
  return OpenFileName(title, filter, suggested);
}

std::unique_ptr<Progress> ScriptedPrompter::StartProgress(const std::string&, long long) {
  // The Progress holds a reference to progress_positions, so this prompter must outlive it.
  return std::make_unique<RecordingProgress>(progress_positions);
}

std::vector<std::string> ScriptedPrompter::Texts() const {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

}  // namespace tarv::test
