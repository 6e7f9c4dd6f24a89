// File name sanitising for names the service sends.
#include "SafeFileName.h"

namespace clouddisk {

std::string SafeFileName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        out += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (out.empty() || out == "." || out == "..")
        return "_";
    return out;
}

} // namespace clouddisk
