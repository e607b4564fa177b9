// Where the program finds what it ships: schema.sql, dated_tables.sql, the reference data,
// the help page. $TARV_RESOURCES when set, else <executable>/../share/tarv when present, else
// the data folder of the source tree the program was built from.
#pragma once

#include <string>

namespace tarv {

std::string ResourceFolder();
std::string ResourcePath(const std::string& relative);

}  // namespace tarv
