// Command parsing of zfkey; the work is done by KeyMaker, SlotOperations and KeyReport.
#include "sim/usbkey/ZfKeyTool.h"

#include "crypto/Hex.h"
#include "sim/usbkey/KeyMaker.h"
#include "sim/usbkey/KeyReport.h"
#include "sim/usbkey/KeySlot.h"
#include "sim/usbkey/SlotOperations.h"

#include <optional>

namespace usbkey {

namespace {

constexpr const char* kUsage = R"(usage:
  zfkey create IMAGE [--ukbh NUMBER] [--chip-id HEX16] [--pin N:PIN[:RETRIES]]... [--hidden-password P]
                     [--counter HEX16]
  zfkey provision IMAGE FOLDER      write SignCert.cer, SignPriKey.key, EncCert.cer, EncPriKey.key onto the key
  zfkey insert IMAGE [--move]       put a copy (or the image itself) into the slot
  zfkey remove [--to PATH]          take the key out of the slot (kept at PATH, else dropped)
  zfkey show [IMAGE]                state of a key
  zfkey clock IMAGE YYYYMMDDhhmmss  set the key's clock
  zfkey fault IMAGE selftest on|off make the chip's self test fail or pass
IMAGE "@slot" is the inserted key; the slot is $VELMORA_USBKEY_SLOT or <runtime dir>/velmora/usbkey.
)";

std::string ImagePath(const std::string& argument)
{
    return argument == "@slot" ? SlotImagePath() : argument;
}

// "N:PIN[:RETRIES]"
bool ParsePinOption(const std::string& text, KeyOptions& options)
{
    std::size_t first = text.find(':');
    if (first == std::string::npos || first == 0)
        return false;
    std::size_t second = text.find(':', first + 1);
    try {
        std::uint32_t number = static_cast<std::uint32_t>(std::stoul(text.substr(0, first)));
        std::string pin
            = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (number > 255 || pin.empty() || pin.size() > 32)
            return false;
        options.pins[number] = pin;
        if (second != std::string::npos) {
            unsigned long retries = std::stoul(text.substr(second + 1));
            if (retries == 0 || retries > 100000)
                return false;
            options.retries[number] = static_cast<std::uint32_t>(retries);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Create(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() < 2 || args[1].rfind("--", 0) == 0)
        return err << kUsage, 2;
    KeyOptions options;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return err << kUsage, 2;
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--ukbh") {
            options.ukbh = value;
        } else if (name == "--chip-id") {
            auto bytes = crypto::HexDecode(value);
            if (!bytes || bytes->size() != 8)
                return err << "--chip-id takes 16 hexadecimal digits\n", 2;
            options.chipId = *bytes;
        } else if (name == "--counter") {
            auto bytes = crypto::HexDecode(value);
            if (!bytes || bytes->size() != 8)
                return err << "--counter takes 16 hexadecimal digits\n", 2;
            options.loginCounter = *bytes;
        } else if (name == "--pin") {
            if (!ParsePinOption(value, options))
                return err << "--pin takes NUMBER:PIN[:RETRIES]\n", 2;
        } else if (name == "--hidden-password") {
            if (value.empty() || value.size() > 32)
                return err << "--hidden-password takes 1 to 32 characters\n", 2;
            options.hiddenPassword = value;
        } else {
            return err << kUsage, 2;
        }
    }
    std::string error = CreateKeyImage(args[1], options);
    if (!error.empty())
        return err << "zfkey: " << error << "\n", 1;
    out << "created " << args[1] << "\n";
    return 0;
}

int Report(const std::string& error, std::ostream& err)
{
    if (error.empty())
        return 0;
    err << "zfkey: " << error << "\n";
    return 1;
}

} // namespace

int RunZfKey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return err << kUsage, 2;
    const std::string& command = args[0];
    if (command == "create")
        return Create(args, out, err);
    if (command == "provision" && args.size() == 3)
        return Report(ProvisionCertificates(ImagePath(args[1]), args[2]), err);
    if (command == "insert" && (args.size() == 2 || (args.size() == 3 && args[2] == "--move")))
        return Report(InsertKey(args[1], args.size() == 3), err);
    if (command == "remove" && (args.size() == 1 || (args.size() == 3 && args[1] == "--to")))
        return Report(RemoveKey(args.size() == 3 ? args[2] : std::string()), err);
    if (command == "show" && args.size() <= 2) {
        std::string text;
        bool ok = DescribeKey(ImagePath(args.size() == 2 ? args[1] : "@slot"), text);
        (ok ? out : err) << text << (ok ? "" : "\n");
        return ok ? 0 : 1;
    }
    if (command == "clock" && args.size() == 3)
        return Report(SetClockOf(ImagePath(args[1]), args[2]), err);
    if (command == "fault" && args.size() == 4 && args[2] == "selftest"
        && (args[3] == "on" || args[3] == "off"))
        return Report(SetSelfTestFault(ImagePath(args[1]), args[3] == "on"), err);
    err << kUsage;
    return 2;
}

} // namespace usbkey
