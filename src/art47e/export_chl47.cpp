/*
 * Builds the dec47e XML file of one Art. 47e statement from the store and writes it as a whole.
 * BuildDec47e first needs the EMPLOYER row, then writes the year and part1. It adds part2 and
 * part3 only for parts that have rows, and AddDec47eRows checks every row as it goes. The first
 * refusal stops the build, and then no bytes are produced. WriteChl47Xml hands complete bytes to
 * AtomicExport, while ExportChl47Xml adds the folder, the save dialog, the catching of DbError and
 * the display of any message.
 */
#include "art47e/export_chl47.h"

#include "platform/settings.h"
#include "store/atomic_export.h"
#include "text/format.h"
#include "text/xml_writer.h"

namespace tarv {

namespace {

constexpr const char* kChl47Caption = "Член 47";

// Only spaces count as blank, so text made of tabs is kept; empty text is blank.
bool BlankAfterTrim(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// The rowsenum elements of one part; the refusal, or "" when every row was added.
std::string AddDec47eRows(Database& db, XmlWriter& xml, int64_t id, int part) {
  // This uses the same person lookup as LoadChl47Rows. PERSON is the rowid of the matched PEOPLE
  // row and is NULL when there is none.
  Recordset rs = db.Query(
      "SELECT d.CORR, d.ID_TYPE, d.IDENT, d.PROFIT, d.YEARPROFIT, p.rowid AS PERSON, "
      "p.NAME_P, p.SURNAME, p.FAMILY FROM CHL47_DETAILS d "
      "LEFT JOIN PEOPLE p ON p.rowid = (SELECT q.rowid FROM PEOPLE q WHERE q.EGN = d.IDENT "
      "AND q.TYPE_IDENT = CAST(d.ID_TYPE AS TEXT) ORDER BY q.rowid LIMIT 1) "
      "WHERE d.ID_P = ? AND d.PART = ? ORDER BY d.POR",
      {id, static_cast<int64_t>(part)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // The checks run in this order and the first one failing returns its text. Earlier rowsenum
    // elements are already in the writer, but the caller then abandons the whole document.
    if (rs.GetField("CORR").IsNull()) return "Липсва код корекция";
    if (rs.GetField("ID_TYPE").IsNull()) return "Липсва тип на идентификатора";
    const std::string ident = rs.Text("IDENT");
    if (BlankAfterTrim(ident)) return "Липсва идентификатора на лицето";
    // A row whose identifier and type have no PEOPLE row refuses the export even when the row
    // itself is complete.
    if (rs.GetField("PERSON").IsNull()) return "Грешка при намиране на данни за лицето";
    xml.StartElement("rowsenum");
    xml.TextElement("correctioncode", std::to_string(rs.GetField("CORR").AsInt()));
    xml.TextElement("identtype", std::to_string(rs.GetField("ID_TYPE").AsInt()));
    xml.TextElement("ident", ident);
    for (auto [element, column] : {std::pair{"firstname", "NAME_P"}, {"secondname", "SURNAME"},
                                   {"thirdname", "FAMILY"}}) {
      const std::string name = rs.Text(column);
      // Blank names are left out instead of being written as empty elements.
      if (!BlankAfterTrim(name)) xml.TextElement(element, name);
    }
    for (auto [element, column] : {std::pair{"profit", "PROFIT"}, {"yearprofit", "YEARPROFIT"}}) {
      if (!rs.GetField(column).IsNull()) xml.TextElement(element, FormatAmount(rs.Number(column)));
    }
    xml.EndElement();
  }
  return {};
}

}  // namespace

std::string Chl47FileName(const std::string& eik) { return "SPR47_" + eik + ".xml"; }

Dec47eDocument BuildDec47e(Database& db, int64_t id, const std::string& year,
                           const std::string& eik) {
  Dec47eDocument doc;
  Recordset employer = db.Query("SELECT NAME FROM EMPLOYER WHERE EIK = ? LIMIT 1", {eik});
  // Without an EMPLOYER row both bytes and message stay empty, so the caller stops without showing
  // anything.
  if (employer.IsEOF()) return doc;
  const Variant name = employer.GetField("NAME");

  XmlWriter xml;
  xml.StartSchemaRoot("dec47e");
  xml.TextElement("year", year);
  xml.StartElement("part1");
  xml.TextElement("eik", eik);
  if (!name.IsNull()) xml.TextElement("name", name.AsText());
  xml.EndElement();
  for (int part : {2, 3}) {
    const bool has_rows =
        !db.Scalar("SELECT 1 FROM CHL47_DETAILS WHERE ID_P = ? AND PART = ? LIMIT 1",
                   {id, static_cast<int64_t>(part)})
             .IsNull();
    // Probing before StartElement keeps a part with no rows entirely out of the file.
    if (!has_rows) continue;
    xml.StartElement(part == 2 ? "part2" : "part3");
    doc.message = AddDec47eRows(db, xml, id, part);
    // Returning before Finish leaves bytes unset, so no partial document reaches the writer.
    if (!doc.message.empty()) return doc;
    xml.EndElement();
  }
  xml.EndElement();
  doc.bytes = xml.Finish();
  // When Finish yields nothing, the generic element message and the writer's own text are joined
  // with CRLF.
  if (!doc.bytes) doc.message = std::string(kChl47ElementProblem) + "\r\n" + xml.message();
  return doc;
}

Chl47Write WriteChl47Xml(Database& db, int64_t id, const std::string& year,
                         const std::string& eik, const std::string& path) {
  Chl47Write result;
  const Dec47eDocument doc = BuildDec47e(db, id, year, eik);
  if (!doc.bytes) {
    result.message = doc.message;
    return result;
  }
  AtomicExport file(db, path);
  // The checks short-circuit as open, write, then finish; any failure gives the same message, and
  // the earlier file is kept.
  if (!file.ok() || !file.Write(*doc.bytes) || !file.Finish([] {}, [] {})) {
    result.message = kCannotCreateFileMessage;
    return result;
  }
  result.written = true;
  return result;
}

bool ExportChl47Xml(Database& db, Prompter& prompter, const std::string& output_folder,
                    const std::string& eik, int64_t id, const std::string& year) {
  const std::optional<std::string> folder = CreateExportFolder(output_folder);
  if (!folder) {
    // A folder that cannot be created is reported as an installation problem and nothing is asked.
    prompter.Error(kInstallationProblemMessage, kChl47Caption);
    return false;
  }
  const std::optional<std::string> path =
      prompter.SaveFileName("Save file", kChl47XmlFilter, JoinPath(*folder, Chl47FileName(eik)));
  // A cancelled dialog returns false without any message.
  if (!path) return false;
  Chl47Write write;
  // Only DbError is turned into a shown message, and other exceptions pass to the caller.
  try {
    write = WriteChl47Xml(db, id, year, eik, *path);
  } catch (const DbError& e) {
    write.message = e.ShownText();
  }
  if (!write.message.empty()) prompter.Error(write.message, kChl47Caption);
  return write.written;
}

}  // namespace tarv
