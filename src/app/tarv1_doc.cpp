/*
 * Decides which main-window commands are enabled, builds the about text and creates the run's
 * document from the settings. CTARV1Doc::Create reads the folders and the IMPORT flag, captures
 * the decimal separators of the current locale and loads the current employer. Commands calls
 * EvaluateCommandStates afresh on each refresh, querying EMPLOYER for fund members every time, so
 * no enabling state is cached between refreshes.
 */
#include "app/tarv1_doc.h"

#include <clocale>
#include <cstdlib>

#include "app/main_menu.h"
#include "app/startup.h"
#include "text/cp1251.h"

namespace tarv {

bool CommandStates::Enabled(int command) const {
  switch (CanonicalCommand(command)) {
    case cmd::kInputD1:
    case cmd::kExportD1:
    case cmd::kListD1:
    case cmd::kInputD3:
    case cmd::kInputD6:
    case cmd::kListD6:
    case cmd::kExportD6:
    case cmd::kExportD3:
    case cmd::kListD3:
      return has_employer;
    case cmd::kFundPayments:
      return has_employer && fund_with_members;
    case cmd::kArt73:
    case cmd::kArt47:
      return short_eik;
    default:
      // The chooser, the file readers, the imports, the XML checks, help, about and exit.
      return true;
  }
}

CommandStates EvaluateCommandStates(const Employer& current, Database& db) {
  CommandStates s;
  s.has_employer = !current.EIK.empty();
  // Counts code points, not UTF-8 bytes: a 9-digit EIK gives 9 and sets short_eik, a 13-digit one
  // does not.
  const size_t length = Utf8ToCodePoints(current.EIK).size();
  s.short_eik = length >= 1 && length <= 10;
  if (s.has_employer) {
    try {
      s.fund_with_members =
          db.Scalar("SELECT COUNT(*) FROM EMPLOYER WHERE OK = ?", {current.EIK}).AsInt() > 0;
    } catch (const DbError&) {
      s.fund_with_members = false;
    }
  }
  return s;
}

std::string AboutText(Database& db) {
  const std::string head = std::string("Декларация Образец 1 и 6 - \r\nВерсия ") + kProgramVersion;
  std::string text = head + "\r\nНекоректна инсталация";
  try {
    Recordset rs = db.Query("SELECT * FROM INFO");
    // An empty INFO, a row without columns or a NULL first field all keep the default text.
    if (rs.IsEOF() || rs.FieldCount() == 0 || rs.GetField(0).IsNull()) return text;
    const std::string version = rs.GetField(0).AsText();
    // Compared as text, as the version is stored.
    if (version < std::string(kProgramVersion)) {
      text += "\r\nБаза данни версия " + version;
    } else {
      text = head + "\r\nБаза данни версия " + version;
    }
  } catch (const DbError&) {
    // The default text stands.
  }
  return text;
}

std::unique_ptr<CTARV1Doc> CTARV1Doc::Create(Database& db, const SettingsKey& settings) {
  const auto data = settings.Value("DATA");
  const auto dout = settings.Value("DOUT");
  if (!settings.opened || !data || !dout) return nullptr;
  std::unique_ptr<CTARV1Doc> doc(new CTARV1Doc(db));
  doc->data_folder_ = *data;
  doc->output_folder_ = *dout;
  doc->import_enabled_ = settings.Value("IMPORT").has_value();
  // Guards against a null lconv or an empty separator; the member default '.' then stays.
  if (const std::lconv* lc = std::localeconv(); lc && lc->decimal_point && *lc->decimal_point) {
    doc->locale_decimal_ = *lc->decimal_point;
  }
  // atof follows the current locale: where the separator is ',', parsing stops at '.' and gives 0,
  // so ',' is chosen.
  doc->parser_decimal_ = std::atof("0.25") != 0.0 ? '.' : ',';
  try {
    doc->ReloadCurrentEmployer();
  } catch (const DbError&) {
    // Without a readable EMPLOYER the program still runs with no current employer; the
    // employer screens report the engine's text when they open.
  }
  return doc;
}

void CTARV1Doc::ReloadCurrentEmployer() {
  current_ = LoadCurrentEmployer(db_);
  // An OK of exactly 9 code points marks fund membership; an empty or 13-digit OK does not.
  member_of_fund_ = Utf8ToCodePoints(current_.OK).size() == 9;
}

std::string CTARV1Doc::Title() const { return "Декларация Обр.1 и 6 - " + current_.EIK; }

}  // namespace tarv
