#include "app/tarv1_doc.h"

#include <clocale>
#include <cstdlib>

namespace tarv {

std::unique_ptr<CTARV1Doc> CTARV1Doc::Create(Database& db, const SettingsKey& settings) {
  const auto data = settings.Value("DATA");
  const auto dout = settings.Value("DOUT");
  if (!settings.opened || !data || !dout) return nullptr;
  std::unique_ptr<CTARV1Doc> doc(new CTARV1Doc(db));
  doc->data_folder_ = *data;
  doc->output_folder_ = *dout;
  doc->import_enabled_ = settings.Value("IMPORT").has_value();
  if (const std::lconv* lc = std::localeconv(); lc && lc->decimal_point && *lc->decimal_point) {
    doc->locale_decimal_ = *lc->decimal_point;
  }
  doc->parser_decimal_ = std::atof("0.25") != 0.0 ? '.' : ',';
  doc->ReloadCurrentEmployer();
  return doc;
}

void CTARV1Doc::ReloadCurrentEmployer() { current_ = LoadCurrentEmployer(db_); }

std::string CTARV1Doc::Title() const { return "Декларация Обр.1 и 6 - " + current_.EIK; }

}  // namespace tarv
