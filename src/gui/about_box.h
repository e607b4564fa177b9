// The about box: "За програмата" with the program and database versions and one close button.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace tarv::gui {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // `text` is the document's about text (lines separated by "\r\n").
  CAboutDlg(const std::string& text, QWidget* parent = nullptr);
  QString Text() const;

 private:
  QPlainTextEdit* text_;
};

}  // namespace tarv::gui
