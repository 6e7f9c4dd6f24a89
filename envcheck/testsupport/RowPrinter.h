// How test failures print a row of the environment check.
#pragma once

#include "envcheck/EnvCheckRow.h"

#include <ostream>

namespace envcheck {

inline void PrintTo(const EnvCheckRow& row, std::ostream* out)
{
    *out << "{ \"" << row.text << "\", \"" << row.action << "\", " << row.state << " }";
}

} // namespace envcheck
