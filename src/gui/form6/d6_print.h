// Printing the form 6 page: the page drawn on a printer (or a PDF), and the job "Печат"
// starts with the system's printer dialog.
#pragma once

#include <QString>

#include "form6/d6_print_page.h"

class QPainter;
class QPrinter;
class QWidget;

namespace tarv::gui {

// Draws the page on an active painter of `printer`, twips counted from the top left corner of
// the printable area. The shared fonts are fitted to their samples, the header texts of their
// own to themselves.
void DrawD6Page(QPainter& painter, const QPrinter& printer, const D6PrintPage& page);

// Prints the page on a printer that is set up (or writes the PDF it names). False when the
// printer could not be started.
bool PrintD6Page(QPrinter& printer, const D6PrintPage& page);

// The job of "Печат": the printer dialog, with a PDF file `pdf_path` as the preselected target
// when the system has no printer. True when the page was printed.
bool RunD6Print(QWidget* parent, const D6PrintPage& page, const QString& pdf_path);

}  // namespace tarv::gui
