// The pieces the file checking screens ("Четене от файл Обр.N") share in the core: the Open
// dialog's filter, reading the chosen file whole with the same messages for a file that cannot
// be read, writing a report in CP1251 with its end-of-file byte, and reading every batch with
// the prompter's progress display.
#pragma once

#include <string>

#include "platform/file_access.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kCheckOpenFileTitle = "Open file";
inline constexpr const char* kCheckOpenFileFilter =
    "Text file (*.txt)|*.txt|All Files (*.*)|*.*||";

// Reads the file at `path` whole into `bytes`. False, with the reason shown under `caption`,
// when it cannot be read: `cannot_open_message` for a missing or unreadable file and anything
// but a regular file, kFileTooLargeMessage for a file larger than the memory at hand, or the
// system's text for a read error.
bool ReadCheckedFile(const std::string& path, std::string& bytes, Prompter& prompter,
                     const char* cannot_open_message, const char* caption);
bool ReadCheckedFile(const std::string& path, FileBytes& bytes, Prompter& prompter,
                     const char* cannot_open_message, const char* caption);

// Writes a report (UTF-8 text) to `path` in CP1251 followed by the end-of-file byte 0x1A, whole
// or not at all. False, with `error` set to the path and the reason, when it cannot.
bool WriteCheckReport(const std::string& path, const std::string& utf8_text, std::string& error);

// Every remaining batch of `screen` (Reading, ProcessBatch, Percent, kCaption), with the
// prompter's progress display up to 100.
template <class Screen>
void ReadAllBatches(Screen& screen, Prompter& prompter) {
  if (!screen.Reading()) return;
  auto progress = prompter.StartProgress(Screen::kCaption, 100);
  while (screen.ProcessBatch()) {
    if (progress) progress->SetPosition(screen.Percent());
  }
  if (progress) progress->SetPosition(100);
}

}  // namespace tarv
