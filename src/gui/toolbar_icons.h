// The toolbar's images: the desktop theme's icon for the kind of task where the theme has one,
// else a simple drawn one, with the form number (1, 3 or 6) as a badge so that the buttons of
// the three forms tell apart.
#pragma once

#include <QIcon>

namespace tarv::gui {

// The icon of a toolbar command; a null icon for a command without one.
QIcon ToolbarIcon(int command);

}  // namespace tarv::gui
