// Settings that replace built-in secrets and constants: config.ini's [Settings] section.
#pragma once

#include "config/BuiltinSettings.h"

#include <string>

// The value of `setting` in [Settings] of config.ini beside the program, or its default when it is missing.
std::string ReadSetting(const setting::BuiltinSetting& setting);
