/*
 * Renders a form 6 page laid out in twips onto a QPrinter and runs the print job. DrawD6Page
 * scales twips to device units, fits the three shared fonts once per page, then strokes the frame
 * and lines and writes each text inside its cell. PrintD6Page wraps the drawing in one painter
 * session. RunD6Print prepares the printer, presets a PDF target when no printer is installed, and
 * prints only after the system dialog is accepted.
 */
#include "gui/form6/d6_print.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "gui/print_view.h"
#include "gui/ui/qt_text.h"

namespace tarv::gui {

namespace {

// The inset of a text from the lines of its cell.
constexpr int kCellInset = 40;

// Windows line breaks become single newlines, so QPainter sees exactly one break between the lines
// of a multi-line cell.
QString PrintedText(const std::string& text) {
  QString out = Q(text);
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

}  // namespace

void DrawD6Page(QPainter& painter, const QPrinter& printer, const D6PrintPage& page) {
  // A twip is 1/1440 inch, so the scale is dots per inch over 1440; at 600 dpi a 1440-twip width
  // spans 600 device units.
  const double sx = printer.logicalDpiX() / 1440.0;
  const double sy = printer.logicalDpiY() / 1440.0;
  const auto rect = [sx, sy](const TwipRect& r) {
    return QRectF(r.left * sx, r.top * sy, r.Width() * sx, r.Height() * sy);
  };
  const auto fitted = [&](D6Font kind) {
    const D6FontFit fit = Fitting(kind);
    return FitFont(&printer, PrintedText(fit.sample), QSizeF(fit.width * sx, fit.height * sy),
                   fit.bold ? QFont::Bold : QFont::Normal);
  };
  const QFont label = fitted(D6Font::kLabel);
  const QFont identifier = fitted(D6Font::kIdentifier);
  const QFont value = fitted(D6Font::kValue);

  QPen pen(Qt::black);
  // The pen is 15 twips wide, but never thinner than one device unit, so lines stay visible on
  // low-resolution devices.
  pen.setWidthF(std::max(1.0, 15 * sx));
  painter.setPen(pen);
  painter.drawRect(rect(page.frame));
  for (const TwipLine& l : page.lines) {
    painter.drawLine(QPointF(l.x1 * sx, l.y1 * sy), QPointF(l.x2 * sx, l.y2 * sy));
  }
  for (const D6PrintText& t : page.texts) {
    // Only the left and right edges move in by kCellInset, keeping text clear of the vertical
    // lines; vertical centering still uses the full cell height.
    const TwipRect inner{t.cell.left + kCellInset, t.cell.top, t.cell.right - kCellInset,
                         t.cell.bottom};
    const QRectF box = rect(inner);
    const QString text = PrintedText(t.text);
    switch (t.font) {
      case D6Font::kLabel:
        painter.setFont(label);
        break;
      case D6Font::kIdentifier:
        painter.setFont(identifier);
        break;
      case D6Font::kValue:
        painter.setFont(value);
        break;
      case D6Font::kOwn:
        // A kOwn text gets a font fitted to its own text and box, computed for each text rather
        // than shared.
        painter.setFont(FitFont(&printer, text, box.size(), t.bold ? QFont::Bold : QFont::Normal));
        break;
    }
    painter.drawText(box, (t.right_aligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     text);
  }
}

bool PrintD6Page(QPrinter& printer, const D6PrintPage& page) {
  QPainter painter;
  // When the printer cannot be started, nothing is drawn and the caller gets false.
  if (!painter.begin(&printer)) return false;
  DrawD6Page(painter, printer, page);
  // The result of end() reports whether the job finished.
  return painter.end();
}

bool RunD6Print(QWidget* parent, const D6PrintPage& page, const QString& pdf_path) {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  // With no installed printer, the dialog opens with a PDF file at pdf_path as its target.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf_path);
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Печат"));
  if (dialog.exec() != QDialog::Accepted) return false;
  return PrintD6Page(printer, page);
}

}  // namespace tarv::gui
