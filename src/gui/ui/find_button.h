// Finding a screen's push button by its caption, so that callers and tests name buttons by the
// text the user sees rather than by member names.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace tarv::gui {

// The first push button below `parent` whose text is `caption`; nullptr when there is none.
QPushButton* FindButton(const QWidget* parent, const QString& caption);

}  // namespace tarv::gui
