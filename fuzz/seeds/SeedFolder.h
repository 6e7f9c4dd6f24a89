// The corpus folder the seed maker writes into: one sub-folder per target.
#pragma once

#include <string>
#include <string_view>

namespace fuzz::seeds {

class SeedFolder {
public:
    explicit SeedFolder(std::string root)
        : m_root(std::move(root))
    {
    }

    // Writes corpus/<target>/<name>; false (and a line on stderr) when it cannot.
    bool Write(std::string_view target, std::string_view name, std::string_view bytes) const;

private:
    std::string m_root;
};

// The samples that come from the service stand-in: replies, certificates, archives, voucher lists, cloud
// replies. False when the stand-in or a request failed.
bool WriteServiceSeeds(const SeedFolder& out);

// The samples of local files and messages: config.ini, registry hive, autostart entry, window datagrams and
// registration files, key documents, mimeapps.list.
bool WriteLocalSeeds(const SeedFolder& out);

} // namespace fuzz::seeds
