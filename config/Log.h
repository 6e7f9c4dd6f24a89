// WriteLog: one time-stamped line in corvane.log beside the program.
#pragma once

#include <string>

// corvane.log beside the program; empty when the program folder is unknown.
std::string LogFilePath();

// Appends "YYYY-MM-DD hh:mm:ss <message>\r\n". Returns 1 when the program folder is known (even if the
// file cannot be opened), 0 otherwise. Safe from any thread; lines never interleave.
int WriteLog(const char* message);
