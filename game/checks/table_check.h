// Checks the shipped tables beyond loading them: every level names a scene and a level template
// that exist, numbers are integers where they are read as such, levels come in whole blocks of
// ten, unit and ink levels run from 1 without gaps, and every drawable unit type has a cost. Each
// error names the table file, the record and the field. Used by --validate.
#pragma once

#include <string>
#include <vector>

namespace inkhold {

// Loads the tables into a fresh Config (the one of this run) and returns every error found.
std::vector<std::string> CheckTables();

}  // namespace inkhold
