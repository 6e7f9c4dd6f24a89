// Parsing of the reg command line and the four operations over the registry interface.
#include "RegCommand.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/RegistryText.h"
#include "platform/Text.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>

namespace platform::reg {
namespace {

constexpr const char* kNotFound = "ERROR: The system was unable to find the specified registry key or value.";
constexpr const char* kSyntax = "ERROR: Invalid syntax.\nType \"reg /?\" for usage.";
constexpr const char* kDone = "The operation completed successfully.";
constexpr const char* kUsage = "reg query KEY [/v NAME | /ve] [/s]\n"
                               "reg add KEY [/v NAME | /ve] [/t REG_SZ | REG_DWORD] [/d DATA] [/f]\n"
                               "reg delete KEY [/v NAME | /ve | /va] [/f]\n"
                               "reg export KEY FILE [/y]\n"
                               "KEY: HKLM, HKCU or HKCR (or HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER,\n"
                               "HKEY_CLASSES_ROOT), then \\subkey\\...";

// Pairs each hive with the two spellings accepted on the command line; the long name is the one
// that output shows.
struct HiveName {
    Hive hive;
    std::string_view shortName;
    std::string_view longName;
};

constexpr std::array<HiveName, 3> kHives { {
    { Hive::LocalMachine, "HKLM", "HKEY_LOCAL_MACHINE" },
    { Hive::CurrentUser, "HKCU", "HKEY_CURRENT_USER" },
    { Hive::ClassesRoot, "HKCR", "HKEY_CLASSES_ROOT" },
} };

// Filled once by ParseArguments and then only read by the Run functions; an unset valueName means
// the whole key, which is distinct from an empty one for the default value.
struct Options {
    std::string operation;
    Hive hive = Hive::LocalMachine;
    std::string subKey;
    std::string keyName; // as shown: long hive name and path
    std::string file;
    std::optional<std::string> valueName; // /v NAME, or "" for /ve
    bool allValues = false; // /va
    bool recurse = false; // /s
    bool force = false; // /f, /y
    std::string type = "REG_SZ";
    std::string data;
};

bool ParseKeyName(std::string_view text, Options& options)
{
    std::size_t slash = text.find('\\');
    std::string_view root = text.substr(0, slash);
    for (const HiveName& h : kHives) {
        if (EqualsNoCase(root, h.shortName) || EqualsNoCase(root, h.longName)) {
            options.hive = h.hive;
            options.subKey
                = slash == std::string_view::npos ? std::string() : std::string(text.substr(slash + 1));
            while (!options.subKey.empty() && options.subKey.back() == '\\')
                options.subKey.pop_back();
            options.keyName = std::string(h.longName) + (options.subKey.empty() ? "" : "\\" + options.subKey);
            return true;
        }
    }
    return false;
}

// Fills `options`; false on a syntax error.
bool ParseArguments(const std::vector<std::string>& args, Options& options)
{
    if (args.size() < 2)
        return false;
    // The operation is lowered but not checked until the end, so an unknown word still has its key
    // parsed first.
    options.operation = ToLowerAscii(args[0]);
    if (!ParseKeyName(args[1], options))
        return false;
    std::size_t i = 2;
    // For export, the file name is the positional argument right after the key, so the flags start
    // one place later.
    if (options.operation == "export") {
        if (args.size() < 3)
            return false;
        options.file = args[i++];
    }
    bool haveType = false;
    bool haveData = false;
    for (; i < args.size(); ++i) {
        std::string flag = ToLowerAscii(args[i]);
        bool hasNext = i + 1 < args.size();
        // /v, /ve and /va exclude one another, and a second /v or /ve is rejected; /t and /d may
        // repeat, and the last one wins.
        if (flag == "/v" && hasNext && !options.valueName && !options.allValues)
            options.valueName = args[++i];
        else if (flag == "/ve" && !options.valueName && !options.allValues)
            options.valueName = std::string();
        else if (flag == "/va" && !options.valueName)
            options.allValues = true;
        else if (flag == "/s")
            options.recurse = true;
        else if (flag == "/f" || flag == "/y")
            options.force = true;
        else if (flag == "/t" && hasNext)
            options.type = args[++i], haveType = true;
        else if (flag == "/d" && hasNext)
            options.data = args[++i], haveData = true;
        else
            return false;
    }
    const std::string& op = options.operation;
    // The loop accepts every flag for any operation, so these checks reject combinations that make
    // no sense: /t and /d only with add, /s only with query, /va only with delete, and no value
    // name with export.
    if ((haveType || haveData) && op != "add")
        return false;
    if (options.recurse && op != "query")
        return false;
    if (options.allValues && op != "delete")
        return false;
    if (op == "export" && options.valueName)
        return false;
    return op == "query" || op == "add" || op == "delete" || op == "export";
}

std::string ErrorText(long code)
{
    // A deleted key reports the same text as a missing one.
    if (code == kFileNotFound || code == kKeyDeleted)
        return kNotFound;
    if (code == kAccessDenied)
        return "ERROR: Access is denied.";
    if (code == kInvalidParameter)
        return "ERROR: Invalid key or value name.";
    return "ERROR: The operation failed with code " + std::to_string(code) + ".";
}

int Fail(std::ostream& err, long code)
{
    err << ErrorText(code) << "\n";
    return 1;
}

// Only y or yes counts as consent, in any case and with surrounding spaces; an empty line or the
// end of `in` leaves the answer empty and so declines.
bool Confirm(std::istream& in, std::ostream& out, const std::string& question)
{
    out << question << " (Yes/No)? " << std::flush;
    std::string answer;
    std::getline(in, answer);
    std::string a = ToLowerAscii(TrimSpaces(answer));
    return a == "y" || a == "yes";
}

void PrintValue(std::ostream& out, const std::string& name, const Value& value)
{
    out << "    " << (name.empty() ? "(Default)" : name) << "    ";
    if (value.type == ValueType::Dword) {
        char hex[16];
        // The number prints as lower-case hex without padding, for example 255 as 0xff.
        std::snprintf(hex, sizeof hex, "0x%x", value.number);
        out << "REG_DWORD    " << hex << "\n";
    } else {
        out << "REG_SZ    " << value.text << "\n";
    }
}

// Prints the key (its values, and its subkeys' names or, with /s, the subkeys themselves); counts matches.
void Query(
    std::ostream& out, const Key& key, const std::string& shown, const Options& options, std::size_t& matches)
{
    std::vector<std::pair<std::string, Value>> values;
    std::string name;
    // Enumeration stops at the first index that does not return kSuccess. With /v, only names
    // equal to it, ignoring case, are kept.
    for (std::uint32_t i = 0; key.EnumValue(i, name) == kSuccess; ++i) {
        Value value;
        if ((!options.valueName || EqualsNoCase(name, *options.valueName))
            && key.QueryValue(name, value) == kSuccess)
            values.emplace_back(name, value);
    }
    if (!options.valueName || !values.empty()) {
        out << "\n" << shown << "\n";
        for (const auto& [valueName, value] : values)
            PrintValue(out, valueName, value);
        // Without /v, every visited key is printed and counts as one match. With /v, a key is
        // printed only if it holds the value, and it adds the number of values it matched.
        matches += options.valueName ? values.size() : 1;
    }
    for (std::uint32_t i = 0; key.EnumSubKey(i, name) == kSuccess; ++i) {
        // Without /s, only subkey names are listed, and none at all under /v. With /s, each subkey
        // that opens is queried in full, and one that fails to open is skipped.
        if (!options.recurse) {
            if (!options.valueName)
                out << "\n" << shown << "\\" << name;
            continue;
        }
        Key sub;
        if (key.OpenSubKey(name, kRead, sub) == kSuccess)
            Query(out, sub, shown + "\\" + name, options, matches);
    }
}

int RunQuery(const Options& options, std::ostream& out, std::ostream& err)
{
    Key key;
    if (long result = Key::Open(options.hive, options.subKey, kRead, key); result != kSuccess)
        return Fail(err, result);
    std::size_t matches = 0;
    Query(out, key, options.keyName, options, matches);
    if (options.recurse)
        out << "\nEnd of search: " << matches << " match(es) found.\n";
    else
        out << "\n";
    // A /v query that found nothing still prints its trailer, then fails with the not-found text
    // and exit code 1.
    return options.valueName && matches == 0 ? Fail(err, kFileNotFound) : 0;
}

// Accepts decimal, or hex after a 0x or 0X prefix, and every remaining character must be a digit.
// Examples: 42 and 0x2A both give 42. 0x fails because the prefix is kept and parsing stops after
// the 0. -1 and 4294967296 fail.
bool ParseDword(const std::string& text, std::uint32_t& number)
{
    std::string_view digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

int RunAdd(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::string type = ToLowerAscii(options.type);
    std::uint32_t number = 0;
    // DWORD data is checked before the type is, and an empty /d leaves the number at 0.
    if (type == "reg_dword" && !options.data.empty() && !ParseDword(options.data, number)) {
        err << kSyntax << "\n";
        return 1;
    }
    if (type != "reg_sz" && type != "reg_dword") {
        err << "ERROR: Unsupported data type " << options.type << ".\n";
        return 1;
    }
    Key key;
    // The key is created even when no value is named, so an add without /v or /ve only creates the
    // key.
    if (long result = Key::Create(options.hive, options.subKey, key); result != kSuccess)
        return Fail(err, result);
    if (options.valueName) {
        Value existing;
        std::string shown = options.valueName->empty() ? "(Default)" : *options.valueName;
        // Without /f, an existing value is overwritten only after the user agrees; an absent value
        // is written without asking.
        if (!options.force && key.QueryValue(*options.valueName, existing) == kSuccess
            && !Confirm(in, out, "Value " + shown + " exists, overwrite")) {
            out << "The operation was cancelled.\n";
            return 1;
        }
        long result = type == "reg_dword" ? key.SetDword(*options.valueName, number)
                                          : key.SetString(*options.valueName, options.data);
        if (result != kSuccess)
            return Fail(err, result);
    }
    out << kDone << "\n";
    return 0;
}

int RunDelete(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    // Without /v, /ve or /va, the whole key goes through DeleteTree, after confirmation unless /f
    // was given.
    if (!options.valueName && !options.allValues) {
        if (!options.force && !Confirm(in, out, "Permanently delete the registry key " + options.keyName)) {
            out << "The operation was cancelled.\n";
            return 1;
        }
        if (long result = DeleteTree(options.hive, options.subKey); result != kSuccess)
            return Fail(err, result);
        out << kDone << "\n";
        return 0;
    }
    Key key;
    if (long result = Key::Open(options.hive, options.subKey, kQueryValue | kSetValue, key);
        result != kSuccess)
        return Fail(err, result);
    std::string what = options.allValues
        ? std::string("all values under ") + options.keyName
        : "the registry value " + (options.valueName->empty() ? "(Default)" : *options.valueName);
    if (!options.force && !Confirm(in, out, "Delete " + what)) {
        out << "The operation was cancelled.\n";
        return 1;
    }
    if (options.allValues) {
        std::string name;
        // Index 0 is asked for after every deletion, so the loop runs until enumeration finds no
        // value; the first failed delete ends the command.
        while (key.EnumValue(0, name) == kSuccess)
            if (long result = key.DeleteValue(name); result != kSuccess)
                return Fail(err, result);
    } else if (long result = key.DeleteValue(*options.valueName); result != kSuccess) {
        return Fail(err, result);
    }
    out << kDone << "\n";
    return 0;
}

void ReadSubtree(const Key& key, RegistryNode& node)
{
    std::string name;
    for (std::uint32_t i = 0; key.EnumValue(i, name) == kSuccess; ++i)
        if (Value value; key.QueryValue(name, value) == kSuccess)
            node.values.push_back({ name, value });
    for (std::uint32_t i = 0; key.EnumSubKey(i, name) == kSuccess; ++i) {
        Key sub;
        if (key.OpenSubKey(name, kRead, sub) == kSuccess) {
            // The child is appended before recursing, and the recursion only grows the child's own
            // lists, so the reference from back() stays valid. Subkeys that cannot be opened are
            // left out of the export.
            node.children.push_back(RegistryNode { name, {}, {} });
            ReadSubtree(sub, node.children.back());
        }
    }
}

int RunExport(const Options& options, std::istream& in, std::ostream& out, std::ostream& err)
{
    Key key;
    // The key is opened before the overwrite question, so a missing key fails without asking about
    // the file.
    if (long result = Key::Open(options.hive, options.subKey, kRead, key); result != kSuccess)
        return Fail(err, result);
    if (!options.force && FileExists(options.file)
        && !Confirm(in, out, "File " + options.file + " already exists. Overwrite")) {
        out << "The operation was cancelled.\n";
        return 1;
    }
    RegistryNode root;
    ReadSubtree(key, root);
    // The whole subtree becomes text under the displayed key name and is written in one
    // replacement.
    if (!ReplaceFileAtomically(options.file, WriteRegistryText(root, options.keyName))) {
        err << "ERROR: Cannot write " << options.file << ".\n";
        return 1;
    }
    out << kDone << "\n";
    return 0;
}

} // namespace

int RunRegCommand(
    const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    // Help is shown only when /? is the sole argument; anywhere else it is a syntax error.
    if (args.size() == 1 && args[0] == "/?") {
        out << kUsage << "\n";
        return 0;
    }
    Options options;
    if (!ParseArguments(args, options)) {
        err << kSyntax << "\n";
        return 1;
    }
    if (options.operation == "query")
        return RunQuery(options, out, err);
    if (options.operation == "add")
        return RunAdd(options, in, out, err);
    if (options.operation == "delete")
        return RunDelete(options, in, out, err);
    // ParseArguments succeeds only for the four operations, so anything that reaches this line is
    // export.
    return RunExport(options, in, out, err);
}

} // namespace platform::reg
