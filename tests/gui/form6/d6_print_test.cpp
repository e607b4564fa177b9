// The printed form 6 page rendered to a PDF and read back with pdftotext: every label and
// value lands in the cell the page gives it, the field-16 label names art. 41a when a column
// is of 2024 or later, and the fonts fitted to the grid keep the texts inside their cells.
#include "gui/form6/d6_print.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "form6/d6_print_page.h"
#include "gui/print_view.h"

using namespace tarv;

namespace {

QString Utf(const char* s) { return QString::fromUtf8(s); }

struct Word {
  QString text;
  double x0, y0, x1, y1;  // twips from the top left corner of the printable area
};

D6PrintSource Source(int year_of_column3) {
  D6PrintSource s;
  s.EIK = "121212121";
  s.NAME = "Фирма Пример ООД";
  s.EMAIL = "office@example.bg";
  s.PHONE = "029876543";
  s.MOBIL = "0888123456";
  s.fund_member = false;
  s.columns[0] = {
      1, 4, 5, 2023, {"150.00", "", "20.5", "", "48.60", "", "", ""}, D6Date{2023, 5, 31}};
  s.columns[2] = {2, 0, 13, year_of_column3, {"777.77", "", "", "", "", "", "", ""}, std::nullopt};
  return s;
}

// Prints the page into a PDF and returns its words with their boxes.
QList<Word> PrintedWords(const D6PrintPage& page, const QString& folder) {
  QPrinter printer(QPrinter::HighResolution);
  gui::PreparePrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QDir(folder).filePath("page.pdf");
  printer.setOutputFileName(pdf);
  if (!gui::PrintD6Page(printer, page)) return {};
  // TARV_SHOTS=DIR keeps the page to look at.
  if (const QByteArray shots = qgetenv("TARV_SHOTS"); !shots.isEmpty()) {
    QFile::remove(QString::fromLocal8Bit(shots) + "/form6_page.pdf");
    QFile::copy(pdf, QString::fromLocal8Bit(shots) + "/form6_page.pdf");
  }
  // The printable area's offset on the sheet, in points.
  const QRectF paper = printer.paperRect(QPrinter::Point);
  const QRectF area = printer.pageRect(QPrinter::Point);
  const double dx = area.left() - paper.left(), dy = area.top() - paper.top();

  QProcess run;
  run.start("pdftotext", {"-bbox", pdf, "-"});
  if (!run.waitForFinished(30000)) return {};
  const QString html = QString::fromUtf8(run.readAllStandardOutput());
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  QList<Word> out;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const auto twips = [](double points) { return points * 20.0; };
    // Ligatures ("ﬃ") read back as their letters.
    out.push_back({m.captured(5).replace("&quot;", "\"").normalized(QString::NormalizationForm_KC),
                   twips(m.captured(1).toDouble() - dx), twips(m.captured(2).toDouble() - dy),
                   twips(m.captured(3).toDouble() - dx), twips(m.captured(4).toDouble() - dy)});
  }
  return out;
}

// The first word with this text whose box lies inside the cell (a little tolerance for the
// font's ascent and descent).
bool InCell(const QList<Word>& words, const QString& text, const TwipRect& cell) {
  for (const Word& w : words) {
    if (w.text != text) continue;
    const double cx = (w.x0 + w.x1) / 2, cy = (w.y0 + w.y1) / 2;
    if (w.x0 >= cell.left - 10 && w.x1 <= cell.right + 10 && cx > cell.left && cx < cell.right &&
        cy > cell.top && cy < cell.bottom) {
      return true;
    }
  }
  return false;
}

}  // namespace

class D6PrintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void ValuesAndLabelsInTheirCells();
  void Field16LabelBefore2024();
  void FitShrinksToTheBoxAndStopsAtTheSmallestSize();
};

void D6PrintTest::initTestCase() {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
    QFAIL("pdftotext (poppler-utils) is needed: scripts/deps.sh installs it");
  }
}

void D6PrintTest::ValuesAndLabelsInTheirCells() {
  QTemporaryDir dir;
  const QList<Word> words = PrintedWords(BuildD6PrintPage(Source(2024)), dir.path());
  QVERIFY(!words.isEmpty());
  const struct {
    const char* text;
    TwipRect cell;
  } cases[] = {
      {"150.00", D6ValueCell(10, 1)},
      {"20.5", D6ValueCell(12, 1)},
      {"48.60", D6ValueCell(14, 1)},
      {"5/2023", D6ValueCell(9, 1)},
      {"4", D6ValueCell(8, 1)},
      {"31/05/2023", D6ValueCell(18, 1)},
      {"K", D6ValueCell(7, 3)},
      {"13/2024", D6ValueCell(9, 3)},
      {"777.77", D6ValueCell(10, 3)},
      {"121212121", {1764, 1116, 8784, 1596}},
      {"office@example.bg", {7920, 144, 10944, 1116}},
      {"0888123456", {744, 1596, 3600, 1836}},
      {"029876543", {10080, 1116, 10944, 1596}},
      {"Пример", {2304, 144, 6624, 1116}},
      // Labels in the left column, one row each.
      {"10.Дължими", {144, 2796, 2304, 3276}},
      {"18.", {144, 6636, 2304, 7116}},
      {"Подпис:", {144, 7116, 2304, 7596}},
      {"Печат:", {144, 7596, 2304, 8076}},
      {"7.3", {6624, 1836, 7488, 2316}},
      {"8.4", {10080, 1836, 10944, 2316}},
      {"5.Телефон", {8784, 1116, 10080, 1596}},
  };
  for (const auto& c : cases) {
    QVERIFY2(InCell(words, Utf(c.text), c.cell), c.text);
  }
  // The field-16 label of 2024 and later, in the row of field 16.
  QVERIFY(InCell(words, Utf("41а,"), {144, 5676, 2304, 6156}));
  // Column 2 has no code: nothing printed in its value cells.
  for (const Word& w : words) {
    const TwipRect c2{4464, 2316, 6624, 7116};
    const double cx = (w.x0 + w.x1) / 2, cy = (w.y0 + w.y1) / 2;
    QVERIFY2(!(cx > c2.left && cx < c2.right && cy > c2.top && cy < c2.bottom), qPrintable(w.text));
  }
  // Column 3 (month 13) prints no date.
  QVERIFY(!InCell(words, Utf("31/05/2023"), D6ValueCell(18, 3)));
}

void D6PrintTest::Field16LabelBefore2024() {
  QTemporaryDir dir;
  const QList<Word> words = PrintedWords(BuildD6PrintPage(Source(2023)), dir.path());
  QVERIFY(!words.isEmpty());
  for (const Word& w : words) QVERIFY(w.text != Utf("41а,"));
  QVERIFY(InCell(words, Utf("16.Удържан"), {144, 5676, 2304, 6156}));
}

void D6PrintTest::FitShrinksToTheBoxAndStopsAtTheSmallestSize() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const double px = printer.logicalDpiX() / 1440.0;
  const QFont wide =
      gui::FitFont(&printer, "99999999999.99", QSizeF(1920 * px, 264 * px), QFont::Normal);
  QVERIFY(wide.pointSize() < 36);
  QVERIFY(wide.pointSize() > gui::kFitSmallestPoints);
  const QFont roomy = gui::FitFont(&printer, "1", QSizeF(20000 * px, 20000 * px), QFont::Normal);
  QCOMPARE(roomy.pointSize(), 36);
  const QFont tiny = gui::FitFont(&printer, "a very long text indeed", QSizeF(10, 1), QFont::Bold);
  QCOMPARE(tiny.pointSize(), gui::kFitSmallestPoints);
  QCOMPARE(tiny.weight(), QFont::Bold);
}

QTEST_MAIN(D6PrintTest)
#include "d6_print_test.moc"
