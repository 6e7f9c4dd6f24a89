// The X.509 reader over the bytes of a certificate file: the parse, the tax number and the holder's name at
// the capacities its callers give.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "certs/CertFields.h"
#include "certs/CertReader.h"

namespace fuzz {

int FuzzX509Reader(const std::uint8_t* data, std::size_t size)
{
    // The files are read up to 4096 bytes.
    const std::string bytes = InputText(data, std::min<std::size_t>(size, 4096));
    certs::getX509(bytes);

    std::string taxId;
    if (certs::ReadCertTaxId(bytes, taxId) == 0)
        FUZZ_CHECK(taxId.size() <= 198);

    for (const std::size_t given : { std::size_t(33), std::size_t(256) }) {
        std::string name;
        std::size_t capacity = given;
        const int result = certs::ReadCertCompanyName(bytes, name, capacity);
        FUZZ_CHECK(result == 0 || result == -1 || result == 2 || result == 123);
        if (result == 0)
            FUZZ_CHECK(capacity == name.size() && name.size() < given);
    }
    return 0;
}

} // namespace fuzz
