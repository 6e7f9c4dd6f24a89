// The control's certificate description parser.
#include "Cert.h"

namespace certs {

bool ParseCertDescription(const std::string& description, Cert& cert)
{
    if (description.empty())
        return false;
    std::string* fields[]
        = { &cert.leadText, &cert.validFrom, &cert.validTo, &cert.taxId, &cert.companyName };
    std::size_t pos = 0;
    for (std::string* field : fields) {
        // Each field ends at the next '&'. For "a&&b&&c&&d&&e&&f" the fields become a through e
        // and the trail is "f".
        const std::size_t amp = pos < description.size() ? description.find('&', pos) : std::string::npos;
        if (amp == std::string::npos) {
            *field = pos < description.size() ? description.substr(pos) : std::string();
            pos = description.size();
            continue;
        }
        *field = description.substr(pos, amp - pos);
        // The step is two characters, so for "a&b" the field after "a" starts at the 'b' position
        // plus one and comes out as "". For "a&&b" the fields are "a" and "b", and the remaining
        // fields and the trail are empty.
        pos = amp + 2; // the "&" and the one after it
    }
    cert.trailText = pos < description.size() ? description.substr(pos) : std::string();
    return true;
}

} // namespace certs
