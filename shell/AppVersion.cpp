// Version text of the program.
#include "shell/AppVersion.h"

// Uses only elements 0 to 2 and drops the fourth.
std::string VersionText(const platform::FileVersion& version)
{
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]);
}

std::string ProgramVersionText()
{
    return VersionText(platform::ProjectVersion());
}
