// The program's own read-only viewer of a written file (a report, a CSV, a help page), used
// when the desktop has no application that opens it. One viewer serves every report.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

namespace tarv::gui {

class ReportViewer : public QDialog {
  Q_OBJECT

 public:
  // Shows `path`: an .html/.htm file as a page (its links followed inside the viewer), an .rtf
  // document as a note with its path and the button "Отвори папката" (the document itself
  // needs a word processor), any other file as text in Windows-1251 (or UTF-8 when it is valid
  // UTF-8), without the end-of-file byte.
  explicit ReportViewer(const QString& path, QWidget* parent = nullptr);

  QTextBrowser* view() const { return view_; }
  // "Отвори папката", shown for a document; null otherwise.
  QPushButton* open_folder() const { return open_folder_; }
  // False when the file could not be read (the viewer then says so in its text).
  bool loaded() const { return loaded_; }

 private:
  QTextBrowser* view_ = nullptr;
  QPushButton* open_folder_ = nullptr;
  bool loaded_ = false;
};

// Opens a non-modal viewer that deletes itself when closed; returns it.
ReportViewer* ShowInViewer(const QString& path, QWidget* parent);

// The text of a report file's bytes as the viewer shows it.
QString ReportFileText(const QByteArray& bytes);

}  // namespace tarv::gui
