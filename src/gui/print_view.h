// The main view's printing: the printer set-up every print job of the program starts from and
// the routine that fits a text into a rectangle by the font size.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QPaintDevice;
class QPrinter;

namespace tarv::gui {

// The family the printed pages ask for; the system's nearest sans-serif stands in for it.
inline constexpr const char* kPrintFamily = "Arial";
inline constexpr int kFitLargestPoints = 36;
// Below this a text stays unreadable on paper; a text that fits at no size stops here.
inline constexpr int kFitSmallestPoints = 4;

// The largest whole point size from 36 down to `smallest` at which `text` (lines separated
// by "\n"), drawn on `device` into a box of `target` device pixels, vertically centred and
// not clipped, is neither wider nor taller than the box. A text that fits at no size gets
// `smallest`.
QFont FitFont(const QPaintDevice* device, const QString& text, QSizeF target, QFont::Weight weight,
              int smallest = kFitSmallestPoints);

// Portrait A4, duplex flipped on the short edge where the printer can: the settings a
// job of the program starts from. Each job uses its own QPrinter, so the user's own defaults
// are never changed.
void PreparePrinter(QPrinter& printer);

}  // namespace tarv::gui
