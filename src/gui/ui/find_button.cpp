/*
 * Searches every push button below the parent, recursively, and returns the first whose caption
 * matches exactly.
 */
#include "gui/ui/find_button.h"

#include <QPushButton>
#include <QWidget>

namespace tarv::gui {

QPushButton* FindButton(const QWidget* parent, const QString& caption) {
  for (QPushButton* b : parent->findChildren<QPushButton*>()) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

}  // namespace tarv::gui
