/*
 * Checks an Art. 47e statement file without touching the database. Start clears the previous
 * result and checks the year, EIK and name into the error text. It then collects the rowsenum
 * elements of part2 and part3 and sizes the pacing over both parts together. Each ProcessStep
 * takes the next range of that combined index and hands every element to CheckRow. CheckRow builds
 * the displayed row and appends a line for each bad value, and it keeps one (type, identifier) set
 * per part to find repeated persons. StepLeavesRows decides when the check ends and sets the final
 * text.
 */
#include "art47e/check_chl47.h"

#include <cmath>
#include <cstdlib>

#include "checks/identifiers.h"
#include "text/cp1251.h"
#include "text/format.h"

namespace tarv {

namespace {

// Header problems go into the error text before any row lines.
constexpr const char* kYearLine =
    "Липсва/некоректна стойност в поле година, за която се подава справката\r\n";
constexpr const char* kNoRowsMessage = "Няма записи в Част II или в Част III";

// Digits with at most one ".".
bool Check47Number(const std::string& text) {
  // Unlike the entry screen, this does not turn a comma into a dot, so "12,50" fails. Empty text
  // passes.
  int points = 0;
  for (char c : text) {
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return false;
  }
  return points <= 1;
}

// Cyrillic letters of either case (Windows-1251 0xC0..0xFF), "-" and space.
bool Check47NameCharacters(const std::u32string& text) {
  // This accepts both letter cases, while the entry screen accepts only uppercase.
  for (char32_t c : text) {
    if (!((c >= 0x410 && c <= 0x44F) || c == '-' || c == ' ')) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CCheck47Dlg::Headers(Chl47Part part) {
  const bool two = part == kChl47Part2;
  return {"Пор.№", "Кор.", "Тип И", "Идентификатор", "Собствено име", "Презиме", "Фамилно име",
          two ? "Годишен размер на изплатените печалби" : "Брой на изпл.печалби",
          two ? "Годишен размер на изтеглените суми" : "Общ размер на изплатените печалби"};
}

CCheck47Dlg::CCheck47Dlg(Prompter& prompter, int current_year)
    : prompter_(prompter), current_year_(current_year) {}

bool CCheck47Dlg::ChooseFile(const std::string& folder) {
  const auto path = prompter_.OpenFileName("Open", kStatementOpenFilter, folder);
  if (!path) return false;
  return OpenFile(*path);
}

void CCheck47Dlg::Reset() {
  // Each start clears the previous file's header, rows and duplicate sets, so two files never mix.
  header_ = Check47Header();
  errors_.clear();
  rows2_.clear();
  rows3_.clear();
  elements2_.clear();
  elements3_.clear();
  seen2_.clear();
  seen3_.clear();
  pacing_ = RowPacing();
  checking_ = finished_ = false;
}

bool CCheck47Dlg::OpenFile(const std::string& path) {
  // Start runs only when the shared reader has accepted the file.
  return StatementReadAccepted(file_.Read(path), prompter_, kCaption) && Start();
}

bool CCheck47Dlg::OpenBytes(std::string_view bytes) {
  return StatementReadAccepted(file_.ReadBytes(bytes), prompter_, kCaption) && Start();
}

int64_t CCheck47Dlg::ThresholdCents() const {
  // The year counts as readable only as four digits; otherwise the threshold is last year's.
  // CheckRow treats a result of 500000 cents as the leva limit.
  const bool readable = header_.year.size() == 4 && AllDigits(header_.year);
  return LawThresholdCents(5000, readable ? header_.year : std::to_string(current_year_ - 1));
}

bool CCheck47Dlg::Start() {
  Reset();
  const XmlElement root = file_.Root();
  const XmlElement year = root.Child("year");
  header_.year = year.Text();
  // A missing or disallowed year adds a line but the reading goes on, while a missing part1 ends
  // it.
  if (!year || !Chl47YearAllowed(header_.year, current_year_)) errors_ += kYearLine;

  const XmlElement part1 = root.Child("part1");
  if (!part1) {
    prompter_.Message(kMissingPart1Message, kCaption, MessageIcon::kError);
    return false;
  }
  const XmlElement eik = part1.Child("eik");
  header_.eik = eik.Text();
  // The EIK must be present and be 9 or 10 digits.
  if (!eik || (header_.eik.size() != 9 && header_.eik.size() != 10) || !AllDigits(header_.eik)) {
    errors_ += "Липсва/некоректна стойност в поле ЕИК/Служебен № от регистъра на ГЪФ\r\n";
  }
  header_.name = TrimSpaces(part1.Child("name").Text());
  if (header_.name.empty()) {
    errors_ += "Липсва стойност в поле Наименование\r\n";
  } else if (Utf8ToCodePoints(header_.name).size() > 200) {
    errors_ += "Некоректна дължина на стойност в поле Наименование\r\n";
  }

  const XmlElement part2 = root.Child("part2");
  const XmlElement part3 = root.Child("part3");
  if (part2) elements2_ = part2.Children("rowsenum");
  if (part3) elements3_ = part3.Children("rowsenum");
  // A missing part and a part with no rows are treated alike; only both empty stops the reading.
  if (elements2_.empty() && elements3_.empty()) {
    prompter_.Message(kNoRowsMessage, kCaption, MessageIcon::kError);
    return false;
  }
  pacing_.Start(elements2_.size() + elements3_.size());
  checking_ = true;
  return true;
}

bool CCheck47Dlg::ProcessStep() {
  if (!checking_) return false;
  // Indices below the Part II count belong to Part II; the rest belong to Part III, numbered from
  // 1 again. With 3 Part II rows, i = 4 is Part III row 2.
  const auto [first, end] = pacing_.Next();
  for (size_t i = first; i < end; ++i) {
    if (i < elements2_.size()) {
      CheckRow(kChl47Part2, elements2_[i], i + 1);
    } else {
      const size_t k = i - elements2_.size();
      CheckRow(kChl47Part3, elements3_[k], k + 1);
    }
  }
  return StepLeavesRows(pacing_, checking_, finished_, errors_);
}

void CCheck47Dlg::ReadToEnd() {
  // This does nothing unless Start succeeded.
  if (checking_) RunCheckSteps(prompter_, kTitle, pacing_, [this] { return ProcessStep(); });
}

void CCheck47Dlg::RowLine(Chl47Part part, size_t r, const std::string& field) {
  // The part's name precedes the field text, and AppendRowText ties the line to row r.
  AppendRowText(errors_, r,
                (part == kChl47Part2 ? "от част II" : "от част III") +
                    std::string(" липсва/некоректна стойност в поле ") + field);
}

void CCheck47Dlg::CheckRow(Chl47Part part, const XmlElement& row, size_t r) {
  const bool two = part == kChl47Part2;
  bool e = false;
  Check47Row shown;
  shown[kC47Por] = std::to_string(r);

  const XmlElement corr = row.Child("correctioncode");
  shown[kC47Corr] = corr.Text();
  // The correction code must be present and be 0, 1 or 8.
  if (!corr || (shown[kC47Corr] != "0" && shown[kC47Corr] != "1" && shown[kC47Corr] != "8")) {
    RowLine(part, r, "Код корекция");
    e = true;
  }
  const XmlElement type = row.Child("identtype");
  shown[kC47Type] = type.Text();
  // An absent or empty type is accepted; only a present value other than 0 or 1 adds a line.
  if (type && !shown[kC47Type].empty() && shown[kC47Type] != "0" && shown[kC47Type] != "1") {
    RowLine(part, r, "Тип идентификатор");
    e = true;
  }
  const XmlElement ident = row.Child("ident");
  const std::string& id = shown[kC47Ident] = ident.Text();
  const std::string ident_field = "ЕГН/ЛН/ЛНЧ/Сл. № от регистъра на ГЪФ/ЕИК/ ";
  // The identifier is checked only when its element exists. The EGN check runs only for type "0"
  // and only when this row has no earlier error, and it must return kEgnValid.
  if (ident && (id.empty() || (id.size() != 9 && id.size() != 10) || !AllDigits(id))) {
    RowLine(part, r, ident_field);
    e = true;
  } else if (!e && shown[kC47Type] == "0" && CheckEGN(prompter_, id, nullptr, false) != kEgnValid) {
    RowLine(part, r, ident_field);
    e = true;
  }
  // Each part has its own set of (type, identifier) pairs. A repeat is reported only for a row
  // without earlier errors, but the pair is inserted every time, so a later row repeating a faulty
  // one is still reported.
  auto& seen = two ? seen2_ : seen3_;
  const auto key = std::make_pair(shown[kC47Type], id);
  if (!e && seen.count(key)) {
    errors_ += "На ред " + std::to_string(r) +
               (two ? " от част II в част II" : " от част III в част III") +
               " вече има въведен ред с това ЗЛ!\r\n";
    e = true;
  }
  seen.insert(key);

  const char* const names[3][2] = {{"firstname", "Собствено име"},
                                   {"secondname", "Презиме"},
                                   {"thirdname", "Фамилно име"}};
  for (int k = 0; k < 3; ++k) {
    // The names are trimmed before they are shown. The first name is required, a name of over 200
    // code points adds a line, and disallowed characters also add a line.
    std::string& text = shown[kC47First + k] = TrimSpaces(row.Child(names[k][0]).Text());
    const std::u32string cps = Utf8ToCodePoints(text);
    if ((k == 0 && cps.empty()) || cps.size() > 200) {
      RowLine(part, r, names[k][1]);
      e = true;
    } else if (!Check47NameCharacters(cps)) {
      RowLine(part, r, names[k][1]);
    }
  }

  // Amounts in cents of the statement's currency; the entry side compares the same way.
  const int64_t threshold = ThresholdCents();
  // A threshold of 500000 cents gets the fixed leva text; other thresholds take the limit text
  // from LawThresholdText.
  const bool leva = threshold == 500000;
  const std::string limit = leva ? "5000 лв" : LawThresholdText(5000, header_.year);
  const std::string& profit = shown[kC47Profit] = TrimSpaces(row.Child("profit").Text());
  const std::string& total = shown[kC47YearProfit] = TrimSpaces(row.Child("yearprofit").Text());
  const double profit_value = ParseCDouble(profit);
  if (two) {
    // The profit in cents must exceed the threshold by at least one cent: 5000.01 gives 500001,
    // which passes against 500000.
    if (!Check47Number(profit) || std::llround(profit_value * 100) < threshold + 1) {
      RowLine(part, r, "Годишен размер на изплатените печалби, превишаващ " + limit);
      e = true;
    }
    // Part II's withdrawn sums need only the number characters.
    if (!Check47Number(total)) {
      RowLine(part, r, "Годишен размер на изтеглените суми от игралната сметка");
      e = true;
    }
  } else {
    const std::string label = leva ? "5000 лв." : limit;
    // The count of Part III must be at least 1.
    if (!Check47Number(profit) || profit_value < 1) {
      RowLine(part, r, "Брой на изплатените печалби на участника в размер, превишаващ " + label +
                           "!");
      e = true;
    }
    // Both sides are rounded to cents, and a total equal to the count times the threshold passes.
    // With a count of 2 and 500000 cents, 10000.00 gives 1000000, which passes.
    if (!Check47Number(total) ||
        std::llround(ParseCDouble(total) * 100) <
            std::llround(profit_value * static_cast<double>(threshold))) {
      RowLine(part, r, "Общ размер на изплатените печалби, всяка от които превишава " + label);
      e = true;
    }
  }
  (two ? rows2_ : rows3_).push_back(std::move(shown));
}

}  // namespace tarv
