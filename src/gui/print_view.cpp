/*
 * Fits a text into a box by stepping a font's point size down, and gives a print job its starting
 * page set-up. The two routines share no state.
 */
#include "gui/print_view.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPrinter>
#include <cmath>

namespace tarv::gui {

QFont FitFont(const QPaintDevice* device, const QString& text, QSizeF target, QFont::Weight weight,
              int smallest) {
  QFont font(QString::fromLatin1(kPrintFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(weight);
  // Tries 36, 35 and so on down to `smallest`, stopping at the first size whose bounding box fits.
  // If no size fits, the last size set is `smallest`, so that size is returned.
  for (int points = kFitLargestPoints; points >= smallest; --points) {
    font.setPointSize(points);
    const QFontMetricsF metrics(font, device);
    const QRectF drawn =
        metrics.boundingRect(QRectF(QPointF(0, 0), target), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (drawn.width() <= target.width() && std::abs(drawn.height()) <= target.height()) break;
  }
  return font;
}

void PreparePrinter(QPrinter& printer) {
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDuplex(QPrinter::DuplexShortSide);
}

}  // namespace tarv::gui
