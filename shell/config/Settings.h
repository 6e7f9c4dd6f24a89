// Settings that replace built-in secrets and constants: config.ini's [Settings] section.
#pragma once

#include <string>
#include <string_view>

// The value of `key` in [Settings] of config.ini beside the program, or `def` when it is missing.
std::string ReadSetting(std::string_view key, std::string_view def);
