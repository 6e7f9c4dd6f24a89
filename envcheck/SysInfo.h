// CSysInfo: questions about the machine and the text helpers the service requests need.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"
#include "platform/SystemProbe.h"

using VersionQuad = std::array<int, 4>;

struct BrowserEntry {
    std::string name; // canonical name, at most 255 bytes
    std::string commandPath; // program file, without quotes, at most 255 bytes
    std::array<std::uint16_t, 4> versions {};
};

struct BrowserList {
    static constexpr int kCapacity = 10;
    int count = 0;
    std::array<BrowserEntry, kCapacity> entries;
};

// The probes the environment check reads are virtual, so that a test can give it another machine.
class CSysInfo {
public:
    virtual ~CSysInfo() = default;

    // The system's name from the version table (Linux: its os-release name, result 1); 1, 0 or -1.
    virtual int GetOsName(std::string& out) const;
    static int GetOsName(const platform::OsVersion& version, std::string& out);
    virtual int GetOsBits() const;
    // 1 for NT 6.0 to 6.2 and for Linux (the default browser is then the user's choice), 0 for older
    // systems and other platforms, -1 for newer Windows.
    virtual int GetWindowsGeneration() const;
    static int GetWindowsGeneration(const platform::OsVersion& version);
    int GetMacAddress(std::string& out) const;
    std::uint32_t GetVolumeSerial() const;
    int GetFileVersionQuad(const std::string& file, std::array<std::uint16_t, 4>& version) const;

    virtual int GetDefaultBrowser(std::string& out, int generation) const;
    virtual int GetInstalledBrowsers(BrowserList& list) const;
    int ReadRegDefaultValue(
        platform::reg::Hive root, std::string_view subKey, std::string& out, std::size_t size) const;

    int IsRunAtLogon() const;
    int SetRunAtLogon(bool on) const;

    static int NormaliseBrowserName(std::string& text);
    static BrowserList OrderBrowsers(const BrowserList& list);

    static int ParseVersion(std::string_view text, VersionQuad& out);
    static int CompareVersions(std::string_view current, std::string_view offered);

    std::string GetModuleDir() const;

    int GetLoginErrorCount() const;
    void SetLoginErrorCount(int count) const;
    int GetLoginErrorTime(std::string& out) const;
    void SetLoginErrorTime(std::string_view time) const;

    int SaveLogin(std::string_view account, std::string_view password) const;
    int LoadLogin(std::string& account, std::string& password) const;
    // The file that keeps the remembered cloud login.
    std::string SavedLoginPath() const;

    static std::string FormatSize(std::int64_t bytes);
    static std::string UrlEncode(std::string_view text, bool upperCase);
    static std::string UrlDecode(std::string_view text);
    static std::string HexEncode(const void* bytes, std::size_t length);
    static std::string FormatEpochTime(std::string_view seconds);
    static std::optional<std::string> ReadWholeFile(const std::string& path);
};
