// CYPFile: one entry of the cloud file list.
#pragma once

#include <cstdint>
#include <string>

struct CYPFile {
    std::string fileId; // "fileid"
    std::string fileName; // "failname"
    std::string modifyTime; // "failupdatetime", seconds since 1970 as text
    std::int64_t size = 0; // "failsize", enciphered bytes
    int flag = 0; // always 0 when read from the service
};
