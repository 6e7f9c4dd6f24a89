// Settings that replace built-in secrets and constants: config.ini's [Settings] section.
#pragma once

#include "config/BuiltinSettings.h"

#include <optional>
#include <string>

// The value of `setting` in [Settings] of config.ini beside the program, or its default when it is missing.
std::string ReadSetting(const setting::BuiltinSetting& setting);
// The value of `setting` when [Settings] gives one (an empty value too), else std::nullopt.
std::optional<std::string> ReadSettingIfSet(const setting::BuiltinSetting& setting);
