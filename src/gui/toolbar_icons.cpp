/*
 * Turns a toolbar command number into a QIcon. LookFor picks the glyph, the desktop-theme icon
 * name and the form badge for the command. ToolbarIcon asks the theme for that name once. Render
 * paints the themed icon or, when the theme has none, the drawn glyph, then the badge, into a
 * transparent square pixmap. Drawing uses a 24-unit square scaled to the pixmap, so the same
 * coordinates serve both the 24- and 48-pixel images. A command LookFor does not know gets a null
 * icon.
 */
#include "gui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/main_menu.h"

namespace tarv::gui {

namespace {

enum class Glyph { kPeople, kNew, kExport, kList, kOpen, kAbout, kHelp };

// The glyph is drawn only when the theme has no icon named theme_name; the badge is drawn in both
// cases.
struct IconLook {
  Glyph glyph;
  const char* theme_name;
  const char* badge;  // form number, or nullptr
};

// Returns true and fills `look` for a known command. On false `look` is left as it was, and
// ToolbarIcon then returns a null icon. Commands are matched on exact numbers, so a caller must
// ask with the same number listed here.
bool LookFor(int command, IconLook& look) {
  switch (command) {
    case cmd::kChooseEmployerButton:
      look = {Glyph::kPeople, "system-users", nullptr};
      break;
    case cmd::kInputD1:
      look = {Glyph::kNew, "document-new", "1"};
      break;
    case cmd::kExportD1Button:
      look = {Glyph::kExport, "document-save-as", "1"};
      break;
    case cmd::kListD1:
      look = {Glyph::kList, "x-office-spreadsheet", "1"};
      break;
    case cmd::kCheckD1:
      look = {Glyph::kOpen, "document-open", "1"};
      break;
    case cmd::kInputD3:
      look = {Glyph::kNew, "document-new", "3"};
      break;
    case cmd::kExportD3:
      look = {Glyph::kExport, "document-save-as", "3"};
      break;
    case cmd::kListD3:
      look = {Glyph::kList, "x-office-spreadsheet", "3"};
      break;
    case cmd::kInputD6:
      look = {Glyph::kNew, "document-new", "6"};
      break;
    case cmd::kExportD6Button:
      look = {Glyph::kExport, "document-save-as", "6"};
      break;
    case cmd::kListD6:
      look = {Glyph::kList, "x-office-spreadsheet", "6"};
      break;
    case cmd::kAbout:
      look = {Glyph::kAbout, "help-about", nullptr};
      break;
    case cmd::kContextHelp:
      look = {Glyph::kHelp, "help-contents", nullptr};
      break;
    default:
      return false;
  }
  return true;
}

// A sheet of paper with a folded corner, in a 24-unit square.
void DrawPage(QPainter& p) {
  QPainterPath page;
  // The outline runs from (4,2) to (15,2), cuts the corner diagonally to (20,7), then goes down to
  // (20,22) and across to (4,22).
  page.moveTo(4, 2);
  page.lineTo(15, 2);
  page.lineTo(20, 7);
  page.lineTo(20, 22);
  page.lineTo(4, 22);
  page.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawPath(page);
  // The fold lines come after the filled path, so the white fill cannot cover them.
  p.drawLine(QPointF(15, 2), QPointF(15, 7));
  p.drawLine(QPointF(15, 7), QPointF(20, 7));
}

void DrawRoundSign(QPainter& p, const QString& sign) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 100, 190));
  // A 20-unit circle centred on (12,12), with a 2-unit margin inside the square.
  p.drawEllipse(QRectF(2, 2, 20, 20));
  QFont f = p.font();
  f.setBold(true);
  // The pixel size is in painter units and is scaled with them, so in the 48-pixel icon the
  // 15-unit sign is 30 pixels tall.
  f.setPixelSize(15);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, sign);
}

void DrawGlyph(QPainter& p, Glyph glyph) {
  switch (glyph) {
    case Glyph::kPeople:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(70, 110, 160));
      p.drawEllipse(QRectF(13, 3, 7, 7));
      // Angles are in sixteenths of a degree, so 0 to 180 * 16 gives the upper half of the ellipse
      // as shoulders.
      p.drawPie(QRectF(10, 11, 13, 14), 0, 180 * 16);
      p.setBrush(QColor(40, 70, 120));
      // The darker figure is painted second, so it overlaps the first and stands in front.
      p.drawEllipse(QRectF(4, 5, 8, 8));
      p.drawPie(QRectF(1, 14, 14, 16), 0, 180 * 16);
      break;
    case Glyph::kNew:
      DrawPage(p);
      p.setPen(QPen(QColor(30, 140, 50), 3));
      p.drawLine(QPointF(10, 7), QPointF(10, 15));
      p.drawLine(QPointF(6, 11), QPointF(14, 11));
      break;
    case Glyph::kExport: {
      DrawPage(p);
      p.setPen(QPen(QColor(40, 100, 190), 2.5));
      p.drawLine(QPointF(6, 11), QPointF(15, 11));
      p.drawLine(QPointF(11, 7), QPointF(15, 11));
      p.drawLine(QPointF(11, 15), QPointF(15, 11));
      break;
    }
    case Glyph::kList:
      DrawPage(p);
      p.setPen(QPen(QColor(90, 90, 90), 1.5));
      // Four text lines, 3 units apart, inside the page.
      for (int y : {7, 10, 13, 16}) p.drawLine(QPointF(7, y), QPointF(14, y));
      break;
    case Glyph::kOpen: {
      p.setPen(QPen(QColor(150, 110, 20), 1));
      p.setBrush(QColor(240, 200, 80));
      QPainterPath folder;
      folder.moveTo(2, 6);
      folder.lineTo(9, 6);
      folder.lineTo(11, 8);
      folder.lineTo(21, 8);
      folder.lineTo(21, 20);
      folder.lineTo(2, 20);
      folder.closeSubpath();
      p.drawPath(folder);
      break;
    }
    case Glyph::kAbout:
      DrawRoundSign(p, QStringLiteral("i"));
      break;
    case Glyph::kHelp:
      DrawRoundSign(p, QStringLiteral("?"));
      break;
  }
}

void DrawBadge(QPainter& p, const QString& badge) {
  // The box at (13,13) with size 11 ends at (24,24), the square's lower-right corner, and lies
  // over the glyph or themed icon.
  const QRectF box(13, 13, 11, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(180, 30, 30));
  p.drawRoundedRect(box, 3, 3);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(10);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, badge);
}

QPixmap Render(const IconLook& look, const QIcon& themed, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (!themed.isNull()) {
    // The themed icon is painted before the scale, in pixel coordinates, so it fills the whole
    // pixmap at either size.
    themed.paint(&p, QRect(0, 0, size, size));
  }
  // For size 48 the factor is 2, so DrawPage's corner (20,22) lands on pixel (40,44).
  p.scale(size / 24.0, size / 24.0);
  if (themed.isNull()) DrawGlyph(p, look.glyph);
  // The badge also goes over a themed icon, so the three forms' buttons differ even when the theme
  // supplies the images.
  if (look.badge) DrawBadge(p, QString::fromLatin1(look.badge));
  return pm;
}

}  // namespace

QIcon ToolbarIcon(int command) {
  IconLook look;
  if (!LookFor(command, look)) return {};
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(look.theme_name));
  QIcon icon;
  // Two pixmaps let QIcon pick the better one for the size the toolbar asks for.
  for (int size : {24, 48}) icon.addPixmap(Render(look, themed, size));
  return icon;
}

}  // namespace tarv::gui
