/*
 * Reads a chosen file whole for the checking screens, turning each read failure into a message
 * under the screen's caption, and writes check reports in CP1251 through a staged file. Both
 * ReadCheckedFile overloads share one template, so the messages are the same whatever container
 * receives the bytes.
 */
#include "ui/check_file_screen.h"

#include "platform/staged_file.h"
#include "text/cp1251.h"

namespace tarv {

namespace {

template <class Bytes>
bool ReadCheckedFileInto(const std::string& path, Bytes& bytes, Prompter& prompter,
                         const char* cannot_open_message, const char* caption) {
  std::string error;
  switch (ReadRegularFile(path, bytes, error)) {
    case ReadFileStatus::kOk:
      return true;
    case ReadFileStatus::kCannotOpen:
      prompter.Error(cannot_open_message, caption);
      return false;
    case ReadFileStatus::kTooLarge:
      prompter.Error(kFileTooLargeMessage, caption);
      return false;
    case ReadFileStatus::kReadError:
      // The system's own text, which ReadRegularFile left in `error`.
      prompter.Error(error, caption);
      return false;
  }
  // Reached only for a status outside the enumeration.
  return false;
}

}  // namespace

bool ReadCheckedFile(const std::string& path, std::string& bytes, Prompter& prompter,
                     const char* cannot_open_message, const char* caption) {
  return ReadCheckedFileInto(path, bytes, prompter, cannot_open_message, caption);
}

bool ReadCheckedFile(const std::string& path, FileBytes& bytes, Prompter& prompter,
                     const char* cannot_open_message, const char* caption) {
  return ReadCheckedFileInto(path, bytes, prompter, cannot_open_message, caption);
}

bool WriteCheckReport(const std::string& path, const std::string& utf8_text, std::string& error) {
  StagedFile file(path);
  std::string bytes = Utf8ToCp1251(utf8_text);
  // Added after the conversion, so 0x1A is the last byte of the CP1251 text.
  bytes += '\x1A';
  // Commit runs only after a successful Write; any failed step leads to the error text below.
  if (file.ok() && file.Write(bytes) && file.Commit()) return true;
  error = path + ": " + file.error();
  return false;
}

}  // namespace tarv
