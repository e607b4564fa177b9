// Hand-made lines of form 1 submission files for the reader and record check tests: a valid
// record of each layout with every field named, so that a case changes only the fields it is
// about. The field orders are written out here from the layouts, independently of the reader.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace tarv::test {

// The fields of a record by name. Texts are UTF-8 and go to the line in Windows-1251; quoted
// fields carry their quotes in the value.
using LineFields = std::map<std::string, std::string>;

// A regular declaration of kind 01 for March 2021 (31 days, 22 working days) worked in full:
// income 2000.00, employer 121082521, a person born in 1980. It passes every check against the
// shipped reference data.
inline LineFields Valid2021() {
  return {
      {"MONTH", "3"},
      {"YEAR", "2021"},
      {"EIK", "\"121082521\""},
      {"EGN", "\"8001011236\""},
      {"KIND", "0"},
      {"FAMILY", "\"ИВАНОВ\""},
      {"INITIALS", "\"ИП\""},
      {"C12", "01"},
      {"14.1", "00"},
      {"15.1", "00"},
      {"14.2", "00"},
      {"15.2", "00"},
      {"14.3", "00"},
      {"15.3", "00"},
      {"14.4", "00"},
      {"15.4", "00"},
      {"14.5", "00"},
      {"15.5", "00"},
      {"C151", "0"},
      {"C16", "\"2288\""},
      {"C161", "22"},
      {"C162", "00"},
      {"C163", "00"},
      {"C164", "00"},
      {"C165", "00"},
      {"C166", "00"},
      {"C16A", "00"},
      {"C167", "176"},
      {"C168", "000"},
      {"C121", "2"},
      {"C122", "\"6201\""},
      {"C123", "62"},
      {"C131", "\"\""},
      {"C17", "0.00"},
      {"C171", "0.00"},
      {"C172", "0.00"},
      {"C18", "0.00"},
      {"C19", "0.00"},
      {"C2001", "0.00"},
      {"C2002", "0.00"},
      {"C21", "2000.00"},
      {"C2201", "10.92"},
      {"C2202", "8.38"},
      {"C2211", "4.80"},
      {"C2212", "3.20"},
      {"C2221", "0.40"},
      {"C2301", "0.00"},
      {"C2501", "0.00"},
      {"C2601", "2.80"},
      {"C2602", "2.20"},
      {"C27", "0.00"},
      {"C2801", "0.00"},
      {"C29", "2000.00"},
      {"C30", "0.00"},
      {"C31", "1800.00"},
      {"C31A", "180.00"},
      {"C32", "0.00"},
      {"C33", "0.00"},
      {"C34", "1500.00"},
      {"MARKER", "0"},
      {"K_KOR", "0"},
      {"TAG", "\"QPXD12008\""},
  };
}

// The same declaration in March 2019 (20 working days): the layout of 2019-2020.
inline LineFields Valid2019() {
  LineFields f = Valid2021();
  f["YEAR"] = "2019";
  f["C16"] = "\"2088\"";
  f["C161"] = "20";
  f["C167"] = "160";
  f["C131"] = "";
  return f;
}

// The same declaration in March 2018 on the test's copy of the 2019 calendar: the layout of
// 2017-2018.
inline LineFields Valid2018() {
  LineFields f = Valid2019();
  f["YEAR"] = "2018";
  return f;
}

// The same declaration in March 2016 and March 2012 on the test's copies of the reference
// tables (a calendar of 21 working days): the layouts of 2015-2016 and 2007-2014.
inline LineFields Valid2016() {
  LineFields f = Valid2021();
  f["YEAR"] = "2016";
  f["C16"] = "\"02188\"";
  f["C161"] = "21";
  f["C167"] = "168";
  f["C131"] = "";
  return f;
}

inline LineFields Valid2012() {
  LineFields f = Valid2016();
  f["YEAR"] = "2012";
  f["C2201"] = "10.920";
  f["C2202"] = "8.380";
  f["C13"] = "0";
  f["C124"] = "0";
  f["C12B"] = "01";
  f["DISTRICT"] = "\"\"";
  f["CITY"] = "\"\"";
  f["ADDRES"] = "\"\"";
  f["DAYB"] = "0";
  f["MONTHB"] = "0";
  f["YEARB"] = "0";
  f["SEX"] = "\"\"";
  f["C24"] = "0.00";
  f["INVALID"] = "0";
  return f;
}

// March 2006 (20 working days on the test's calendar): the layout of 2005-2006.
inline LineFields Valid2006() {
  LineFields f = Valid2012();
  f["YEAR"] = "2006";
  f["C16"] = "\"02088\"";
  f["C161"] = "20";
  f["C167"] = "160";
  return f;
}

// The field order of each layout from 2005 (the tag last). Names starting with "-" are the
// fixed fillers and repeated fields of the oldest layout.
inline std::vector<std::string> Order(int year) {
  const std::vector<std::string> days = {"14.1", "15.1", "14.2", "15.2", "14.3",
                                         "15.3", "14.4", "15.4", "14.5", "15.5"};
  std::vector<std::string> order = {"MONTH", "YEAR", "EIK", "EGN", "KIND", "FAMILY", "INITIALS"};
  auto add = [&order](const std::vector<std::string>& names) {
    order.insert(order.end(), names.begin(), names.end());
  };
  if (year <= 2014) {  // 2007-2014
    add({"PKOD", "DISTRICT", "CITY", "ADDRES", "C12", "C13"});
    add(days);
    add({"C16",      "C161",    "C162",  "C163",  "C164",  "-0",    "-0",     "-0",    "-0",
         "C19",      "C2001",   "C2002", "C21",   "C2201", "C2202", "C2301",  "-0",    "-0",
         "MARKER",   "C2501",   "-0",    "C2601", "C2602", "C12B",  "-0",     "-00",   "-00",
         "-2000.00", "C2211",   "C2212", "C17",   "C18",   "C27",   "C2801",  "-0",    "-\"\"",
         "-0",       "-\"\"",   "-0",    "-\"\"", "-0",    "-\"\"", "-0",     "-\"\"", "-0",
         "-\"\"",    "-0",      "C123",  "C122",  "C121",  "DAYB",  "MONTHB", "YEARB", "SEX",
         "C24",      "INVALID", "C124",  "C165",  "C166",  "C167",  "C168",   "C171",  "C172",
         "C2221",    "C29",     "C30",   "C31",   "C32",   "C33",   "C34",    "C16A",  "C31A",
         "K_KOR",    "TAG"});
    // 2005-2006 have no fields 16.А and 31.А.
    if (year <= 2006) order.erase(order.end() - 4, order.end() - 2);
    return order;
  }
  order.push_back("C12");
  add(days);
  if (year <= 2016) {
    add({"C16",   "C161",  "C162",  "C163",  "C164",  "C16A",  "C167",   "C168",  "C121",  "C122",
         "C123",  "C131",  "C17",   "C18",   "C19",   "C2001", "C2002",  "C21",   "C2201", "C2202",
         "C2211", "C2212", "C2221", "C2301", "C2501", "C2601", "C2602",  "C27",   "C2801", "C29",
         "C30",   "C31",   "C31A",  "C32",   "C33",   "C34",   "MARKER", "K_KOR", "TAG"});
  } else if (year <= 2018) {
    add({"C151",  "C16",   "C161",  "C162",  "C163",   "C164",  "C16A",  "C167",  "C168",  "C121",
         "C122",  "C123",  "C131",  "C17",   "C18",    "C21",   "C2201", "C2202", "C2211", "C2212",
         "C2221", "C2301", "C2501", "C2601", "C2602",  "C27",   "C2801", "C29",   "C30",   "C31",
         "C31A",  "C32",   "C33",   "C34",   "MARKER", "K_KOR", "TAG"});
  } else if (year <= 2020) {
    add({"C151",  "C16",   "C161",  "C162",  "C163",  "C164",  "C165",   "C16A",  "C167",
         "C168",  "C121",  "C122",  "C123",  "C131",  "C17",   "C18",    "C21",   "C2201",
         "C2202", "C2211", "C2212", "C2221", "C2301", "C2501", "C2601",  "C2602", "C27",
         "C2801", "C29",   "C30",   "C31",   "C31A",  "C34",   "MARKER", "K_KOR", "TAG"});
  } else {
    add({"C16",   "C161",  "C162",  "C163",  "C164",  "C165",   "C16A",  "C167",  "C168",
         "C121",  "C122",  "C123",  "C131",  "C17",   "C18",    "C21",   "C2201", "C2202",
         "C2211", "C2212", "C2221", "C2301", "C2501", "C2601",  "C2602", "C27",   "C2801",
         "C29",   "C30",   "C31",   "C31A",  "C34",   "MARKER", "K_KOR", "TAG"});
  }
  return order;
}

// The line of the fields in the layout of `layout_year` (by default their own year), in
// Windows-1251, without a line end. A field not named is left empty.
inline std::string Line(const LineFields& f, int layout_year = 0) {
  const int year = layout_year != 0 ? layout_year : std::stoi(f.at("YEAR"));
  std::string line;
  bool first = true;
  for (const std::string& name : Order(year)) {
    if (!first) line += ',';
    first = false;
    if (name[0] == '-') {
      line += name.substr(1);
      continue;
    }
    auto it = f.find(name);
    if (it != f.end()) line += it->second;
  }
  return Utf8ToCp1251(line);
}

inline LineFields With(LineFields f, const LineFields& changes) {
  for (const auto& [name, value] : changes) f[name] = value;
  return f;
}

// A file of the lines, each ending with CR LF, and the end-of-file byte.
inline std::string File(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes + '\x1A';
}

}  // namespace tarv::test
