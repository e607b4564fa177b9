// Shared pieces of the tests: temporary folders, fresh databases from the shipped schema and
// the scripted prompter that records what a screen showed and answers as the test says.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv::test {

// A folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The folder of the shipped data (schema.sql, dated_tables.sql, reference/).
std::string DataDir();
// tests/data.
std::string TestDataDir();

// Creates a database at `path` from data/schema.sql only (no reference data) and leaves it
// open in `db`.
void CreateSchemaDatabase(Database& db, const std::string& path);
// Creates the dated reference table `table` (e.g. "CELL120_200901") from its template.
void CreateDatedTable(Database& db, const std::string& table);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// One message the scripted prompter was shown.
struct ShownMessage {
  std::string text, caption;
  MessageIcon icon;
  MessageButtons buttons;
};

class ScriptedPrompter : public Prompter {
 public:
  Answer Show(const std::string& text, const std::string& caption, MessageIcon icon,
              MessageButtons buttons) override;
  std::optional<std::string> OpenFileName(const std::string& title, const std::string& filter,
                                          const std::string& folder) override;
  std::optional<std::string> SaveFileName(const std::string& title, const std::string& filter,
                                          const std::string& suggested) override;
  std::unique_ptr<Progress> StartProgress(const std::string& caption, long long maximum) override;
  void OpenForUser(const std::string& path) override { opened.push_back(path); }

  // Answers given in order to the questions (boxes with more than one button); when the
  // script runs out, questions get kNo / kCancel.
  std::deque<Answer> answers;
  // File names handed out in order by the file dialogs; nullopt = the user cancelled.
  std::deque<std::optional<std::string>> file_names;

  std::vector<ShownMessage> messages;
  std::vector<std::string> dialog_titles;
  std::vector<std::string> opened;
  std::vector<long long> progress_positions;

  // The texts shown, in order.
  std::vector<std::string> Texts() const;
};

}  // namespace tarv::test
