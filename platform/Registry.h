// The registry: hives, keys, string and 32-bit values with Win32-like result codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::reg {

// Result codes, as Win32 numbers them.
inline constexpr long kSuccess = 0;
inline constexpr long kFileNotFound = 2;
inline constexpr long kAccessDenied = 5;
inline constexpr long kInvalidHandle = 6;
inline constexpr long kInvalidParameter = 87;
inline constexpr long kMoreData = 234;
inline constexpr long kNoMoreItems = 259;
inline constexpr long kKeyDeleted = 1018;
inline constexpr long kUnsupportedType = 1630;

enum class Hive { LocalMachine, CurrentUser, ClassesRoot };

// Access rights of an open key.
inline constexpr unsigned kQueryValue = 0x0001;
inline constexpr unsigned kSetValue = 0x0002;
inline constexpr unsigned kCreateSubKey = 0x0004;
inline constexpr unsigned kEnumerateSubKeys = 0x0008;
inline constexpr unsigned kRead = 0x20019;
inline constexpr unsigned kWrite = 0x20006;
inline constexpr unsigned kAllAccess = 0xF003F;

enum class ValueType : std::uint32_t { String = 1, Dword = 4 };

struct Value {
    ValueType type = ValueType::String;
    std::string text; // String
    std::uint32_t number = 0; // Dword
};

// An open key. Paths use backslashes; names compare without letter case; "" is the default value.
// ClassesRoot reads HKCU\Software\Classes over HKLM\Software\Classes and writes to HKLM's, as Windows does
// (values of a key that exists in the user's classes are written there).
class Key {
public:
    Key() = default;

    static long Open(Hive hive, std::string_view subKey, unsigned access, Key& out);
    // Creates the key and its missing parents; opens it with kAllAccess.
    static long Create(Hive hive, std::string_view subKey, Key& out);

    long OpenSubKey(std::string_view subKey, unsigned access, Key& out) const;
    long CreateSubKey(std::string_view subKey, Key& out) const;

    long QueryValue(std::string_view name, Value& out) const;
    long QueryString(std::string_view name, std::string& out) const; // kUnsupportedType for a number
    long QueryDword(std::string_view name, std::uint32_t& out) const;
    long SetString(std::string_view name, std::string_view text);
    long SetDword(std::string_view name, std::uint32_t number);
    long DeleteValue(std::string_view name);

    // index from 0; kNoMoreItems past the end.
    long EnumSubKey(std::uint32_t index, std::string& name) const;
    long EnumValue(std::uint32_t index, std::string& name) const;

    bool IsOpen() const { return m_open; }
    Hive GetHive() const { return m_hive; }
    const std::string& Path() const { return m_path; }
    unsigned Access() const { return m_access; }

private:
    Hive m_hive = Hive::LocalMachine;
    std::string m_path;
    unsigned m_access = 0;
    bool m_open = false;
};

// Deletes a key that has no subkeys (kAccessDenied when it has some).
long DeleteKey(Hive hive, std::string_view subKey);
// Deletes a key with all its subkeys and values.
long DeleteTree(Hive hive, std::string_view subKey);

// Tests: replace the stored registry with an empty one in memory for this process; UseStoredRegistry()
// returns to the files.
void UseInMemoryRegistry();
void UseStoredRegistry();

} // namespace platform::reg
