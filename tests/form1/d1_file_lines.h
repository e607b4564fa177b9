// Hand-made lines of form 1 submission files for the reader and record check tests: a valid
// record of each layout with every field named, so a test changes only the fields it is about.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace tarv::test {

// The fields of a record, by the names the layouts use. Texts are UTF-8 and written to the
// line in Windows-1251; quoted fields carry their quotes in the value.
using LineFields = std::map<std::string, std::string>;

// A regular declaration of kind 01 for March 2021: 22 working days worked in full, income
// 2000.00, employer 121082521, a person born in 1980. Every check passes against the shipped
// reference data.
inline LineFields Valid2021() {
  return {
      {"MONTH", "3"},       {"YEAR", "2021"},           {"EIK", "\"121082521\""},
      {"EGN", "\"8001011236\""}, {"KIND", "0"},         {"FAMILY", "\"ИВАНОВ\""},
      {"INITIALS", "\"ИП\""}, {"C12", "01"},            {"14.1", "00"},
      {"15.1", "00"},       {"14.2", "00"},             {"15.2", "00"},
      {"14.3", "00"},       {"15.3", "00"},             {"14.4", "00"},
      {"15.4", "00"},       {"14.5", "00"},             {"15.5", "00"},
      {"C151", "0"},        {"C16", "\"2288\""},        {"C161", "22"},
      {"C162", "00"},       {"C163", "00"},             {"C164", "00"},
      {"C165", "00"},       {"C16A", "00"},             {"C167", "176"},
      {"C168", "000"},      {"C121", "2"},              {"C122", "\"6201\""},
      {"C123", "62"},       {"C131", "\"\""},           {"C17", "0.00"},
      {"C18", "0.00"},      {"C21", "2000.00"},         {"C2201", "10.92"},
      {"C2202", "8.38"},    {"C2211", "4.80"},          {"C2212", "3.20"},
      {"C2221", "0.40"},    {"C2301", "0.00"},          {"C2501", "0.00"},
      {"C2601", "2.80"},    {"C2602", "2.20"},          {"C27", "0.00"},
      {"C2801", "0.00"},    {"C29", "2000.00"},         {"C30", "0.00"},
      {"C31", "1800.00"},   {"C31A", "180.00"},         {"C34", "1500.00"},
      {"MARKER", "0"},      {"K_KOR", "0"},             {"TAG", "\"QPXD12008\""},
  };
}

// The same person and employer in March 2019 (20 working days): the 2019 layout.
inline LineFields Valid2019() {
  LineFields f = Valid2021();
  f["YEAR"] = "2019";
  f["C16"] = "\"2088\"";
  f["C161"] = "20";
  f["C167"] = "160";
  f["C131"] = "";
  return f;
}

// The field order of each layout (the tag last).
inline std::vector<std::string> Order(int year) {
  std::vector<std::string> head = {"MONTH", "YEAR",  "EIK",  "EGN",  "KIND", "FAMILY", "INITIALS",
                                   "C12",   "14.1",  "15.1", "14.2", "15.2", "14.3",   "15.3",
                                   "14.4",  "15.4",  "14.5", "15.5"};
  std::vector<std::string> tail;
  if (year >= 2021) {
    tail = {"C16",   "C161",  "C162",  "C163",  "C164",  "C165",  "C16A",  "C167",   "C168",
            "C121",  "C122",  "C123",  "C131",  "C17",   "C18",   "C21",   "C2201",  "C2202",
            "C2211", "C2212", "C2221", "C2301", "C2501", "C2601", "C2602", "C27",    "C2801",
            "C29",   "C30",   "C31",   "C31A",  "C34",   "MARKER", "K_KOR", "TAG"};
  } else if (year >= 2019) {
    tail = {"C151",  "C16",   "C161",  "C162",  "C163",  "C164",  "C165",  "C16A",   "C167",
            "C168",  "C121",  "C122",  "C123",  "C131",  "C17",   "C18",   "C21",    "C2201",
            "C2202", "C2211", "C2212", "C2221", "C2301", "C2501", "C2601", "C2602",  "C27",
            "C2801", "C29",   "C30",   "C31",   "C31A",  "C34",   "MARKER", "K_KOR", "TAG"};
  }
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The line of the fields in the layout of their year, in Windows-1251, without a line end.
inline std::string Line(const LineFields& f) {
  const int year = std::stoi(f.at("YEAR"));
  std::string line;
  for (const std::string& name : Order(year)) {
    if (!line.empty()) line += ',';
    auto it = f.find(name);
    if (it != f.end()) line += it->second;
  }
  return Utf8ToCp1251(line);
}

// A file of the lines, each ending with CR LF, and the end-of-file byte.
inline std::string File(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes + '\x1A';
}

}  // namespace tarv::test
