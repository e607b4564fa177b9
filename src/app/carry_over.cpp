/*
 * Copies the rows of an older application database into a newer one, table by table, picking
 * columns by the source's version number read from INFO. CarryOver reads that version (1.0 when it
 * can't be read) and then runs the copiers in a fixed order: people, employers, TARV3, PNOID,
 * TARV1, TARV6, fund payments, and the article 73 and article 47 declarations. Pass 1 fills a
 * fresh target. Pass 2 skips TARV3 rows already present and moves the article 73 ids past the
 * target's current maximum. Steps wrapped in Tolerate swallow a DbError, while a DbError in any
 * other copier reaches the caller, who owns the transaction.
 */
#include "app/carry_over.h"

#include <string>
#include <utility>
#include <vector>

#include "text/format.h"

namespace tarv {

namespace {

using Row = ColumnValues;

// Catches only DbError, so any other exception still propagates. Rows inserted before the failing
// statement stay in the target.
template <typename F>
void Tolerate(F&& step) {
  try {
    step();
  } catch (const DbError&) {
    // An older source without this table or column: skipped, as intended.
  }
}

void Insert(Database& db, const std::string& table, const Row& row) { db.InsertRow(table, row); }

// Copies the named columns of the current source row.
Row Pick(const Recordset& src, const std::vector<std::string>& columns) {
  Row row;
  row.reserve(columns.size());
  for (const auto& c : columns) row.emplace_back(c, src.GetField(c));
  return row;
}

// Left-pads the number with zeros to the given width. Numbered("C", 1, 15, 2) gives "C01" to
// "C15", while a width of 1 leaves "C161" to "C168" unchanged.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to, int width) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) {
    std::string n = std::to_string(i);
    while (static_cast<int>(n.size()) < width) n = "0" + n;
    out.push_back(prefix + n);
  }
  return out;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A null and an empty text both count as absent.
bool Present(const Variant& v) { return !v.IsNull() && !v.AsText().empty(); }

int64_t MaxId(Database& db, const std::string& table) {
  return db.Scalar("SELECT max(ID) FROM " + QuoteIdentifier(table)).AsInt();
}

// Merges people by EGN. A person the target already has only gets the name parts and country
// overwritten, and only where the source has a non-empty value. A new person is inserted with a
// derived TYPE_IDENT.
void CopyPeople(Database& source, Database& target, double version) {
  Recordset src = source.Query("SELECT * FROM PEOPLE");
  const bool has_names = version >= 12;
  for (; !src.IsEOF(); src.MoveNext()) {
    const Variant egn = src.GetField("EGN");
    Recordset dst = target.OpenTable("PEOPLE", "EGN = ?", {egn});
    if (!dst.IsEOF()) {
      dst.Edit();
      for (const char* c : {"INITIALS", "NAME_P", "SURNAME", "CODE_COUNTRY"}) {
        // A source older than 12 has no name parts or country to offer.
        if (!src.HasField(c)) continue;
        if (Present(src.GetField(c))) dst.SetField(c, src.GetField(c));
      }
      dst.Update();
      continue;
    }
    Row row = Pick(src, {"EGN", "FAMILY", "INITIALS", "INVALID", "ADDRES", "CITY", "PKOD",
                         "DISTRICT", "DAY_B", "MONTH_B", "YEAR_B", "SEX", "FLAG"});
    const bool flag = src.GetField("FLAG").AsBool();
    std::string type;
    // Below version 12, FLAG alone decides the type. From 12 on, a stored TYPE_IDENT wins, then an
    // unset FLAG gives "0", then the EGN length decides. A set FLAG with a 10-character EGN gives
    // "1", and any other length gives "2".
    if (version < 12) {
      type = flag ? "1" : "0";
    } else if (Present(src.GetField("TYPE_IDENT"))) {
      type = src.GetField("TYPE_IDENT").AsText();
    } else if (!flag) {
      type = "0";
    } else {
      type = egn.AsText().size() == 10 ? "1" : "2";
    }
    row.emplace_back("TYPE_IDENT", type);
    if (has_names) {
      for (const char* c : {"NAME_P", "SURNAME", "CODE_COUNTRY"}) {
        row.emplace_back(c, src.GetField(c));
      }
    }
    Insert(target, "PEOPLE", row);
  }
}

// An EIK the target already has is skipped whole, including its representative and PNOID rows.
void CopyEmployers(Database& source, Database& target) {
  Recordset src = source.Query("SELECT * FROM EMPLOYER");
  for (; !src.IsEOF(); src.MoveNext()) {
    const Variant eik = src.GetField("EIK");
    if (!target.Scalar("SELECT 1 FROM EMPLOYER WHERE EIK = ?", {eik}).IsNull()) continue;
    Insert(target, "EMPLOYER",
           Pick(src, {"EIK", "NAME", "CITY", "PKOD", "ADDRES", "EMAIL", "PHONE", "MOBIL", "TD",
                      "ZGVRS", "TR_ZL", "OK", "LAST"}));
    Tolerate([&] {
      target.Execute(
          "UPDATE EMPLOYER SET REPRESANT_EGN = ?, REPRESANT_NAME = ? WHERE EIK = ?",
          {src.GetField("REPRESANT_EGN"), src.GetField("REPRESANT_NAME"), eik});
    });
    Tolerate([&] {
      // Both fields are read before either insert, so a source without one of the columns inserts
      // neither PNOID row.
      const Variant y2009 = src.GetField("PNKID2009");
      const Variant y2007 = src.GetField("PNKID2007");
      Insert(target, "PNOID", {{"EIK", eik}, {"YEAR", "2009"}, {"PNOID", y2009}});
      Insert(target, "PNOID", {{"EIK", eik}, {"YEAR", "2007"}, {"PNOID", y2007}});
    });
  }
}

void CopyTarv3(Database& source, Database& target, int pass) {
  Recordset src = source.Query("SELECT * FROM TARV3");
  for (; !src.IsEOF(); src.MoveNext()) {
    // In pass 2 a row whose five key columns match an existing target row is skipped. Pass 1
    // inserts every row.
    if (pass == 2 &&
        !target
             .Scalar("SELECT 1 FROM TARV3 WHERE EGN = ? AND C5 = ? AND YEAR = ? AND MONTH = ? "
                     "AND EIK = ?",
                     {src.GetField("EGN"), src.GetField("C5"), src.GetField("YEAR"),
                      src.GetField("MONTH"), src.GetField("EIK")})
             .IsNull()) {
      continue;
    }
    Insert(target, "TARV3",
           Pick(src, {"EGN", "C5", "YEAR", "MONTH", "EIK", "C9", "C10", "C11", "C12",
                      "DATE_CREATE", "DATE_MODIFIED", "SEND", "ERROR_C", "K_KOR"}));
  }
}

void CopyPnoid(Database& source, Database& target) {
  Recordset src = source.Query("SELECT * FROM PNOID");
  for (; !src.IsEOF(); src.MoveNext()) {
    // CopyEmployers runs first, so the PNOID rows it made from the employer columns win over rows
    // of this table with the same EIK and year.
    if (!target
             .Scalar("SELECT 1 FROM PNOID WHERE EIK = ? AND YEAR = ?",
                     {src.GetField("EIK"), src.GetField("YEAR")})
             .IsNull()) {
      continue;
    }
    Insert(target, "PNOID", Pick(src, {"EIK", "YEAR", "PNOID"}));
  }
}

void CopyTarv1(Database& source, Database& target) {
  static const std::vector<std::string> kColumns = Concat(
      {{"EGN", "K_KOR", "MONTH", "YEAR", "EIK", "C12", "C121", "C122", "C123", "C124", "C131",
        "C14", "C15", "C16"},
       Numbered("C16", 1, 8, 1),
       {"C16A", "SEND", "ERROR_C", "DATE_CREATE", "DATE_MODIFIED", "C17", "C171", "C172", "C18",
        "C19", "C2001", "C2002", "C21", "C2201", "C2202", "C2211", "C2212", "C2221", "C2301",
        "C2501", "C2601", "C2602", "C27", "C2801", "C29", "C30", "C31", "C31A", "C32", "C33",
        "C34"}});
  Recordset src = source.Query("SELECT * FROM TARV1");
  // C24 came later than the other columns; a source without it carries the rest. Field 13
  // and the pension rates of 2003-2004 are carried whenever the source has them, so that no
  // entered value is lost with an update.
  std::vector<std::string> optional;
  // The source columns are checked once, before the loop, and the same list is used for every row.
  for (const char* c : {"C24", "C13", "C1801_2000", "C1802_2000"}) {
    if (src.HasField(c)) optional.emplace_back(c);
  }
  for (; !src.IsEOF(); src.MoveNext()) {
    Row row = Pick(src, kColumns);
    for (const auto& c : optional) row.emplace_back(c, src.GetField(c));
    Insert(target, "TARV1", row);
  }
}

void CopyTarv6(Database& source, Database& target) {
  // EIK, then five blocks of four numbered columns, then C101 to C174 in fours, then three
  // trailing columns: 56 columns in all.
  std::vector<std::string> columns = {"EIK"};
  for (const char* block : {"MONTH_I", "YEAR_I", "DATE_PAYMENT", "KOD_K", "KOD_PAYMENT"}) {
    auto v = Numbered(block, 1, 4, 1);
    columns.insert(columns.end(), v.begin(), v.end());
  }
  for (int field = 10; field <= 17; ++field) {
    auto v = Numbered("C" + std::to_string(field), 1, 4, 1);
    columns.insert(columns.end(), v.begin(), v.end());
  }
  columns.insert(columns.end(), {"SEND", "DATE_CREATE", "DATE_MODIFIED"});
  Recordset src = source.Query("SELECT * FROM TARV6");
  for (; !src.IsEOF(); src.MoveNext()) Insert(target, "TARV6", Pick(src, columns));
}

void CopyFundPayments(Database& source, Database& target) {
  Recordset pay = source.Query("SELECT * FROM PAYMENTS_OK");
  for (; !pay.IsEOF(); pay.MoveNext()) {
    Insert(target, "PAYMENTS_OK",
           Pick(pay, {"ID", "OK", "SUM_TOTAL", "SUM2DISTR", "SMETKA", "SEND", "DATE_CREATE",
                      "DATE_MODIFIED"}));
  }
  Recordset dist = source.Query("SELECT * FROM DISTRIBUTION");
  for (; !dist.IsEOF(); dist.MoveNext()) {
    Insert(target, "DISTRIBUTION", Pick(dist, {"ID_PAYMENT", "EIK", "TYPE", "NAME_EIK", "SUMA"}));
  }
}

void CopyArt73(Database& source, Database& target, int pass, double version) {
  const bool shift = pass == 2;
  auto shifted = [](const Variant& id, int64_t offset) {
    return offset == 0 ? id : Variant(id.AsInt() + offset);
  };

  // Each offset is read before its table receives any row, so it is the target's maximum before
  // this pass. With a maximum of 40, source head 3 becomes 43, and its detail rows' ID_P is
  // shifted by the same 40, so they keep pointing to it.
  const int64_t chl73_offset = shift ? MaxId(target, "CHL73") : 0;
  // Only heads that have at least one detail row are carried.
  Recordset heads = source.Query(
      "SELECT * FROM CHL73 WHERE ID IN (SELECT ID_P FROM CHL73_DETAILS1) "
      "OR ID IN (SELECT ID_P FROM CHL73_DETAILS6)");
  for (; !heads.IsEOF(); heads.MoveNext()) {
    const Variant id = shifted(heads.GetField("ID"), chl73_offset);
    Insert(target, "CHL73",
           {{"ID", id},
            {"YEAR_D", heads.GetField("YEAR_D")},
            {"TYPE_D", heads.GetField("TYPE_D")},
            {"IS_TERM", heads.GetField("IS_TERM")},
            {"DELETED", heads.GetField("DELETED")}});
    Tolerate([&] {
      target.Execute("UPDATE CHL73 SET EIK = ? WHERE ID = ?", {heads.GetField("EIK"), id});
    });
  }

  const int64_t d1_offset = shift ? MaxId(target, "CHL73_DETAILS1") : 0;
  static const std::vector<std::string> kD1 =
      Concat({{"POR"}, Numbered("C", 1, 15, 2)});
  Recordset d1 = source.Query("SELECT * FROM CHL73_DETAILS1");
  for (; !d1.IsEOF(); d1.MoveNext()) {
    Row row = {{"ID", shifted(d1.GetField("ID"), d1_offset)},
               {"ID_P", shifted(d1.GetField("ID_P"), chl73_offset)}};
    for (auto& cell : Pick(d1, kD1)) row.push_back(std::move(cell));
    Insert(target, "CHL73_DETAILS1", row);
  }

  const int64_t d6_offset = shift ? MaxId(target, "CHL73_DETAILS6") : 0;
  static const std::vector<std::string> kD6 =
      Concat({Numbered("C", 1, 7, 2), {"C81", "C82", "C83"}, Numbered("C", 8, 22, 2)});
  Recordset d6 = source.Query("SELECT * FROM CHL73_DETAILS6");
  for (; !d6.IsEOF(); d6.MoveNext()) {
    Row row = {{"ID", shifted(d6.GetField("ID"), d6_offset)},
               {"ID_P", shifted(d6.GetField("ID_P"), chl73_offset)}};
    for (auto& cell : Pick(d6, kD6)) row.push_back(std::move(cell));
    Insert(target, "CHL73_DETAILS6", row);
  }

  Tolerate([&] {
    std::vector<std::string> cols = {"C01", "C021", "C022", "C03", "C04", "C05",
                                     "C07", "C07A", "C07B", "C08", "C09", "C10"};
    if (version > 15) cols.push_back("C23");
    Recordset empl = source.Query("SELECT * FROM CHL736_EMPL");
    for (; !empl.IsEOF(); empl.MoveNext()) {
      // ID_D points to a CHL73_DETAILS6 row, so it takes the d6 offset.
      Row row = {{"ID_D", shifted(empl.GetField("ID_D"), d6_offset)}};
      for (auto& cell : Pick(empl, cols)) row.push_back(std::move(cell));
      Insert(target, "CHL736_EMPL", row);
    }
  });

  Tolerate([&] {
    Recordset names = source.Query("SELECT * FROM EMPLOYER_73");
    for (; !names.IsEOF(); names.MoveNext()) {
      Insert(target, "EMPLOYER_73", Pick(names, {"EIK", "NAME_P"}));
    }
  });
}

// Ids are carried unchanged. CarryOver calls this only in pass 1.
void CopyArt47(Database& source, Database& target) {
  Recordset heads =
      source.Query("SELECT * FROM CHL47 WHERE ID IN (SELECT ID_P FROM CHL47_DETAILS)");
  for (; !heads.IsEOF(); heads.MoveNext()) {
    const Variant id = heads.GetField("ID");
    Insert(target, "CHL47",
           {{"ID", id}, {"YEAR_D", heads.GetField("YEAR_D")}, {"DELETED", heads.GetField("DELETED")}});
    Tolerate([&] {
      target.Execute("UPDATE CHL47 SET EIK = ? WHERE ID = ?", {heads.GetField("EIK"), id});
    });
  }
  Recordset rows = source.Query("SELECT * FROM CHL47_DETAILS");
  for (; !rows.IsEOF(); rows.MoveNext()) {
    Insert(target, "CHL47_DETAILS",
           Pick(rows, {"ID_P", "POR", "PART", "CORR", "ID_TYPE", "IDENT", "PROFIT", "YEARPROFIT"}));
  }
}

}  // namespace

// Reads the first column of the first INFO row as a number. A missing table, an empty table or a
// null value gives nullopt.
std::optional<double> ReadDatabaseVersion(Database& db) {
  try {
    Recordset rs = db.Query("SELECT * FROM INFO");
    if (rs.IsEOF() || rs.FieldCount() == 0 || rs.GetField(0).IsNull()) return std::nullopt;
    return rs.GetField(0).AsDouble();
  } catch (const DbError&) {
    return std::nullopt;
  }
}

long long ReadToUpdate(Database& db) {
  return db.Scalar("SELECT ToUpdate FROM UpdateBase").AsInt();
}

double CarryOver(Database& source, Database& target, int pass) {
  // An unreadable version leaves 1.0, which skips every version-gated step and takes the below-12
  // path for people.
  double version = 1.0;
  if (auto v = ReadDatabaseVersion(source)) version = *v;

  CopyPeople(source, target, version);
  CopyEmployers(source, target);
  Tolerate([&] { CopyTarv3(source, target, pass); });
  Tolerate([&] { CopyPnoid(source, target); });
  CopyTarv1(source, target);
  CopyTarv6(source, target);
  // For a source of version 16.12, every step down to article 73 runs, and CopyArt47 is skipped
  // because 16.12 is not above 16.12.
  if (pass == 1 && version > 5) CopyFundPayments(source, target);
  if (version > 12) CopyArt73(source, target, pass, version);
  if (pass == 1 && version > ParseCDouble("16.12")) CopyArt47(source, target);
  // The version is returned so the caller knows which rules were applied.
  return version;
}

}  // namespace tarv
