// The printed form 6 page: a grid of lines and the texts in its cells, in twips (1/1440 inch)
// from the top left corner of the printable area. The Qt side draws it; what stands where is
// decided here, so it can be checked without a printer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "form6/d6_record.h"
#include "form6/d6_rules.h"

namespace tarv {

// What "Печат" of the entry screen hands over: the screen's columns as they stand and the
// employer's header fields.
struct D6PrintSource {
  std::string EIK, NAME, EMAIL, PHONE, MOBIL;
  bool fund_member = false;
  std::array<D6ColumnInput, kD6ColumnCount> columns;
};

struct TwipRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct TwipLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Which font a text is drawn with. Each is the largest that fits its sample text into its
// box (Fitting() below); kOwn is fitted to the text itself within its cell.
enum class D6Font { kLabel, kIdentifier, kValue, kOwn };

struct D6PrintText {
  TwipRect cell;
  std::string text;  // lines separated by "\r\n"
  D6Font font = D6Font::kLabel;
  bool right_aligned = false;
  bool bold = false;
};

struct D6FontFit {
  const char* sample;
  int width, height;  // twips
  bool bold;
};
// The sample and the box each shared font is fitted to.
D6FontFit Fitting(D6Font font);

struct D6PrintPage {
  TwipRect frame;
  std::vector<TwipLine> lines;
  std::vector<D6PrintText> texts;
};

D6PrintPage BuildD6PrintPage(const D6PrintSource& source);

// The cell of the value of field `field` (9 .. 18) in payment column n; field 7 is the
// correction code, 8 the payment kind.
TwipRect D6ValueCell(int field, int n);

}  // namespace tarv
