// The INI reader: every section's keys and values, the written text read back the same, and an edit that
// reads back.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "platform/IniDocument.h"
#include "platform/Text.h"

namespace fuzz {

int FuzzIni(const std::uint8_t* data, std::size_t size)
{
    platform::IniDocument doc = platform::IniDocument::Parse(InputText(data, size));
    const std::vector<std::string> sections = doc.SectionNames();
    for (const std::string& section : sections) {
        for (const std::string& key : doc.Keys(section)) {
            const std::optional<std::string> value = doc.Get(section, key);
            FUZZ_CHECK(value.has_value());
            // Values go into fixed buffers of 1024 bytes.
            FUZZ_CHECK(platform::CutToByteWidth(*value, 1023).size() <= 1023);
        }
    }

    const std::string text = doc.Serialize();
    FUZZ_CHECK(platform::IniDocument::Parse(text).Serialize() == text);
    FUZZ_CHECK(platform::IniDocument::Parse(text).SectionNames() == sections);

    for (const std::string& section : sections) {
        doc.Set(section, "FuzzKey", "value");
        FUZZ_CHECK(doc.Get(section, "fuzzkey") == "value");
        doc.Remove(section, "FuzzKey");
    }
    doc.Set("Param", "serverName", "127.0.0.1");
    FUZZ_CHECK(doc.Get("param", "SERVERNAME") == "127.0.0.1");
    doc.RemoveSection("Param");
    FUZZ_CHECK(!doc.Get("Param", "serverName"));
    return 0;
}

} // namespace fuzz
