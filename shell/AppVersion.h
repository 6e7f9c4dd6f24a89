// The program's version text "%d.%d.%d" from the version compiled into it.
#pragma once

#include "platform/SystemProbe.h"

#include <string>

// The first three numbers of `version` ("1.1.4" for 1,1,4,0).
std::string VersionText(const platform::FileVersion& version);
// The running program's version text.
std::string ProgramVersionText();
