// The Art. 47e statement file "SPR47_<EIK>.xml" (format dec47e): the document built from the
// store, and its writing, all or nothing. "Запис в XML" of the list and `tarv-cli export 47e`
// both go through WriteChl47Xml.
//
// The document: root dec47e with the xsd/xsi namespace declarations; year; part1 (eik, name);
// part2 and part3, each only when the statement has rows of that part, with one rowsenum per
// row in POR order (correctioncode, identtype, ident, firstname, secondname, thirdname, profit,
// yearprofit). Names come from PEOPLE and are written only when not empty after trimming;
// amounts "%.2f" when not NULL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/database.h"
#include "ui/prompter.h"

namespace tarv {

inline constexpr const char* kChl47XmlFilter =
    "eXtensible Markup Language file (*.xml)|*.xml|All Files (*.*)|*.*||";
inline constexpr const char* kChl47ElementProblem = "Проблем с добавянето на елемент";

// "SPR47_<eik>.xml".
std::string Chl47FileName(const std::string& eik);

struct Dec47eDocument {
  std::optional<std::string> bytes;  // the whole file (declaration included), Windows-1251
  // Why there is none; empty when the export stops silently (no EMPLOYER row for `eik`).
  std::string message;
};
// Builds the file of statement `id` for `year` filed by `eik`. Store failures raise DbError.
Dec47eDocument BuildDec47e(Database& db, int64_t id, const std::string& year,
                           const std::string& eik);

struct Chl47Write {
  bool written = false;
  std::string message;  // the refusal; empty when written or stopped silently
};
// Builds the document and puts it at `path` only when complete; an earlier file there stays
// untouched by any refusal or failure ("Couldn't create the file!" when it cannot be written).
Chl47Write WriteChl47Xml(Database& db, int64_t id, const std::string& year,
                         const std::string& eik, const std::string& path);

// "Запис в XML": today's folder under `output_folder`, the save dialog proposing
// Chl47FileName, then WriteChl47Xml; every refusal shown with the caption "Член 47". True when
// the file was written (success is silent).
bool ExportChl47Xml(Database& db, Prompter& prompter, const std::string& output_folder,
                    const std::string& eik, int64_t id, const std::string& year);

}  // namespace tarv
