/*
 * Implements the program's Prompter with Qt: message boxes, a cancellable progress dialog, Qt's
 * own file dialogs and opening written files on the desktop. A file dialog's title and filter pass
 * first through BulgarianFileDialogText. FilterEntries then parses the '|'-separated description
 * and pattern parts into pairs. ToQtFilter joins those pairs into Qt's ';;' form, and
 * DefaultSuffix reads the first extension from them. Every dialog is parented to parent_, which
 * set_parent may change between calls.
 */
#include "gui/qt_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <limits>

#include "gui/ui/message_box.h"
#include "gui/ui/qt_text.h"
#include "gui/ui/report_viewer.h"
#include "ui/message_boxes.h"

namespace tarv::gui {

namespace {

// The progress dialog counts in int.
int ToInt(long long v) {
  // Negative counts become 0 and counts above int's range become its maximum; 5000000000 shows as
  // 2147483647.
  return static_cast<int>(std::clamp<long long>(v, 0, std::numeric_limits<int>::max()));
}

class QtProgress : public Progress {
 public:
  QtProgress(QWidget* parent, const std::string& caption, long long maximum)
      : dialog_(Q(caption), QStringLiteral("Отказ"), 0, ToInt(maximum), parent), maximum_(maximum) {
    dialog_.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the operation is expected to take longer than 300 ms.
    dialog_.setMinimumDuration(300);
  }
  bool SetPosition(long long position) override {
    // Processing events keeps the dialog painted and lets a click on Отказ register. The caller is
    // told to stop by a false return.
    dialog_.setValue(ToInt(std::min(position, maximum_)));
    QApplication::processEvents();
    return !dialog_.wasCanceled();
  }
  void SetText(const std::string& text) override { dialog_.setLabelText(Q(text)); }

 private:
  QProgressDialog dialog_;
  long long maximum_;
};

// A pattern part of a filter: "*.txt", "db_osig.dbf", "*.txt;*.csv" (never a description).
bool IsPatternPart(const QString& part) {
  // A part with a parenthesis or a space is a description: "Text file (*.txt)" has both, while
  // "*.txt" has neither.
  return !part.contains(QLatin1Char('(')) && !part.contains(QLatin1Char(' '));
}

// The filter split into (description, patterns) entries.
std::vector<std::pair<QString, QString>> FilterEntries(const std::string& filter) {
  QStringList parts = Q(filter).split(QLatin1Char('|'));
  while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  std::vector<std::pair<QString, QString>> entries;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // A description followed by a pattern part becomes one entry, and both parts are consumed.
    // Otherwise the part stands alone with empty patterns, so "Name (*.ext)|Other (*.o)" gives two
    // entries without patterns.
    if (i + 1 < parts.size() && IsPatternPart(parts[i + 1])) {
      QString patterns = parts[i + 1];
      // Qt separates patterns by spaces, so "*.txt;*.csv" becomes "*.txt *.csv".
      patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
      entries.emplace_back(parts[i], patterns);
      ++i;
    } else {
      entries.emplace_back(parts[i], QString());
    }
  }
  return entries;
}
}  // namespace

QString ToQtFilter(const std::string& filter) {
  QStringList out;
  for (const auto& [description, patterns] : FilterEntries(filter)) {
    // Qt takes the patterns from the last parentheses of an entry; the pattern part decides
    // (it may name one file while the description says "*.dbf").
    if (patterns.isEmpty() ||
        description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) {
      out << description;
    } else {
      out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
  }
  // Entries joined by ";;", the separator Qt's file dialog expects.
  return out.join(QStringLiteral(";;"));
}

QString DefaultSuffix(const std::string& filter) {
  const auto entries = FilterEntries(filter);
  if (entries.empty()) return {};
  QString pattern = entries.front().second;
  if (pattern.isEmpty()) {
    // "Name (*.ext)": the patterns inside the parentheses.
    const QString& d = entries.front().first;
    // For "Name (*.ext)", open is 5 and the size is 12, so mid(6, 5) gives "*.ext".
    const qsizetype open = d.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !d.endsWith(QLatin1Char(')'))) return {};
    pattern = d.mid(open + 1, d.size() - open - 2);
  }
  // Only the first pattern counts: "*.txt *.csv" gives "*.txt" and then "txt" after the last dot.
  // "*.*" gives "*", which holds a wildcard and yields no suffix.
  pattern = pattern.section(QLatin1Char(' '), 0, 0);
  const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return {};
  const QString suffix = pattern.mid(dot + 1);
  if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))) {
    return {};
  }
  return suffix;
}

Answer QtPrompter::Show(const std::string& text, const std::string& caption, MessageIcon icon,
                        MessageButtons buttons) {
  // The four-answer question goes to Yes2AllDialog, which returns an Answer directly instead of a
  // QMessageBox button.
  if (buttons == MessageButtons::kYesYesToAllNoNoToAll) {
    Yes2AllDialog box(parent_, Q(caption), Q(text), icon);
    box.exec();
    return box.answer();
  }
  QMessageBox::StandardButtons standard;
  switch (buttons) {
    case MessageButtons::kOk:
      standard = QMessageBox::Ok;
      break;
    case MessageButtons::kOkCancel:
      standard = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MessageButtons::kYesNo:
      standard = QMessageBox::Yes | QMessageBox::No;
      break;
    // Any other button set is shown with Yes, No and Cancel.
    default:
      standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  switch (BulgarianMessageBox(parent_, Q(text), Q(caption), standard, ToQtIcon(icon))) {
    case QMessageBox::Ok:
      return Answer::kOk;
    case QMessageBox::Cancel:
      return Answer::kCancel;
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    // A box closed without pressing one of these buttons gets the answer ClosedAnswer picks for
    // the button set that was shown.
    default:
      return ClosedAnswer(buttons);
  }
}

std::string BulgarianFileDialogText(const std::string& text) {
  static const std::pair<const char*, const char*> kWords[] = {
      {"Open file", "Отваряне на файл"}, {"Save file", "Запис на файл"},
      {"Text file", "Текстов файл"},     {"All Files", "Всички файлове"},
      {"Dbase file", "Файл на dBASE"},   {"Access file", "Файл на Access"},
      {"XML file", "XML файл"},
  };
  std::string out = text;
  for (const auto& [english, bulgarian] : kWords) {
    // Each English phrase is replaced wherever it occurs. The next search starts after the
    // inserted Bulgarian text, so replaced words are never searched again.
    for (size_t at = out.find(english); at != std::string::npos;
         at = out.find(english, at + std::strlen(bulgarian))) {
      out.replace(at, std::strlen(english), bulgarian);
    }
  }
  return out;
}

namespace {
std::optional<std::string> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                         const std::string& title, const std::string& filter,
                                         const std::string& start) {
  // `start` is a folder or a proposed file name with its folder; a file name is preselected.
  QFileDialog dialog(parent, Q(BulgarianFileDialogText(title)), Q(start),
                     ToQtFilter(BulgarianFileDialogText(filter)));
  // Qt's own dialog, so that its Bulgarian translation shows in every button and label.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  // Opening accepts only an existing file; saving accepts any name, new or existing.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // A name typed without an extension gets the filter's; saving asks before overwriting.
  dialog.setDefaultSuffix(DefaultSuffix(filter));
  // A cancelled dialog, or one that selected nothing, gives nullopt; otherwise the first selected
  // path is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().front().toStdString();
}
}  // namespace

std::optional<std::string> QtPrompter::OpenFileName(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& folder) {
  return RunFileDialog(parent_, QFileDialog::AcceptOpen, title, filter, folder);
}

std::optional<std::string> QtPrompter::SaveFileName(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& suggested) {
  return RunFileDialog(parent_, QFileDialog::AcceptSave, title, filter, suggested);
}

std::unique_ptr<Progress> QtPrompter::StartProgress(const std::string& caption, long long maximum) {
  // The caller owns the progress object, and its dialog lives as long as that object.
  return std::make_unique<QtProgress>(parent_, caption, maximum);
}

void QtPrompter::OpenForUser(const std::string& path) {
  // openUrl fails when the desktop has no application for the file.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)))) {
    // No application of the desktop opens it: the program shows it itself.
    ShowInViewer(Q(path), parent_);
  }
}

}  // namespace tarv::gui
