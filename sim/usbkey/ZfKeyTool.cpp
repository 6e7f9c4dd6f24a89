// Command parsing of zfkey; the work is done by KeyMaker, SlotOperations and KeyReport.
#include "sim/usbkey/ZfKeyTool.h"

#include "crypto/Hex.h"
#include "crypto/Wipe.h"
#include "sim/usbkey/KeyMaker.h"
#include "sim/usbkey/KeyReport.h"
#include "sim/usbkey/KeySlot.h"
#include "sim/usbkey/SlotOperations.h"

#include <fstream>
#include <optional>

namespace usbkey {

namespace {

constexpr const char* kUsage = R"(usage:
  zfkey create IMAGE [--ukbh NUMBER] [--chip-id HEX16] [--counter HEX16] [--secrets FILE]
                    FILE ("-": standard input) holds lines "pin N:PIN[:RETRIES]" and "hidden-password P";
                    --pin N:PIN[:RETRIES] and --hidden-password P still work, for tests only: a command
                    line can be read by every user of the machine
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

bool ParseHiddenPassword(const std::string& text, KeyOptions& options)
{
    if (text.empty() || text.size() > 32)
        return false;
    options.hiddenPassword = text;
    return true;
}

// The secrets of a new key, one per line, from a file or standard input; false at the first bad line.
bool ReadSecrets(const std::string& source, std::istream& in, KeyOptions& options)
{
    std::ifstream file;
    if (source != "-") {
        file.open(source);
        if (!file)
            return false;
    }
    std::istream& lines = source == "-" ? in : file;
    std::string line;
    const crypto::WipeOnExit wipe { line };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        constexpr std::string_view kPin = "pin ";
        constexpr std::string_view kHidden = "hidden-password ";
        const bool ok = line.empty()
            || (line.starts_with(kPin) && ParsePinOption(line.substr(kPin.size()), options))
            || (line.starts_with(kHidden) && ParseHiddenPassword(line.substr(kHidden.size()), options));
        if (!ok)
            return false;
    }
    return true;
}

int Create(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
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
        } else if (name == "--secrets") {
            if (!ReadSecrets(value, in, options))
                return err << "--secrets takes a file of lines \"pin N:PIN[:RETRIES]\" and \"hidden-password "
                              "P\"\n",
                       2;
        } else if (name == "--pin" || name == "--hidden-password") {
            err << "zfkey: warning: " << name
                << " puts a secret on the command line, where every user can read it; use --secrets\n";
            if (name == "--pin" ? !ParsePinOption(value, options) : !ParseHiddenPassword(value, options))
                return err << (name == "--pin" ? "--pin takes NUMBER:PIN[:RETRIES]\n"
                                               : "--hidden-password takes 1 to 32 characters\n"),
                       2;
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

int RunZfKey(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return err << kUsage, 2;
    const std::string& command = args[0];
    if (command == "create")
        return Create(args, in, out, err);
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
