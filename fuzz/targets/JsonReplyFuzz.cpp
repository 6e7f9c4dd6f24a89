// The service's reply rules over any reply text: parsing, every member read as text, code and integer,
// and the texts cut into fixed fields as the version check's record holds them.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "net/JsonReply.h"
#include "platform/Text.h"

#include <cstring>

namespace fuzz {
namespace {

// The members the request operations read.
constexpr const char* kMembers[]
    = { "resultCode", "resultMsg", "resultDesc", "result", "ocxName", "ocxVersion", "ocxType", "ocxUrl",
          "list", "paramName", "paramValue", "compName", "length", "beginLength", "pageBody" };

void ReadMembers(const Json::Value& value)
{
    for (const char* name : kMembers) {
        const std::optional<std::string> text = net::ReadTextMember(value, name);
        const std::optional<int> code = net::ReadCodeMember(value, name);
        FUZZ_CHECK(text.has_value() == code.has_value());
        if (text)
            FUZZ_CHECK(*code == net::ConvertCode(*text));
        net::ReadIntMember(value, name);
        if (text) {
            char field[32];
            platform::CopyToField(field, sizeof field, *text);
            FUZZ_CHECK(std::memchr(field, '\0', sizeof field) != nullptr);
        }
    }
}

} // namespace

int FuzzJsonReply(const std::uint8_t* data, std::size_t size)
{
    const std::string reply = InputText(data, size);
    Json::Value root;
    if (!net::ParseReply(reply, root))
        return 0;
    net::ReadText(root);
    ReadMembers(root);
    // The parameter list's elements are read member by member too.
    if (root.isObject() && root["list"].isArray())
        for (const Json::Value& element : root["list"])
            ReadMembers(element);
    return 0;
}

} // namespace fuzz
