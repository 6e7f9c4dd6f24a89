// The fuzz targets: one function per parser of outside input. Each takes any bytes and answers 0; a broken
// property ends the process (FuzzCheck.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// Each target accepts any bytes at all; kFuzzTargets below lists them by name.
int FuzzJsonReply(const std::uint8_t* data, std::size_t size);
int FuzzApplyServerParams(const std::uint8_t* data, std::size_t size);
int FuzzBase64Decode(const std::uint8_t* data, std::size_t size);
int FuzzX509Reader(const std::uint8_t* data, std::size_t size);
int FuzzCertArchive(const std::uint8_t* data, std::size_t size);
int FuzzVoucherList(const std::uint8_t* data, std::size_t size);
int FuzzCloudDownload(const std::uint8_t* data, std::size_t size);
int FuzzCloudFileList(const std::uint8_t* data, std::size_t size);
int FuzzKeyDocument(const std::uint8_t* data, std::size_t size);
int FuzzIni(const std::uint8_t* data, std::size_t size);
int FuzzRegistryText(const std::uint8_t* data, std::size_t size);
int FuzzWindowMessage(const std::uint8_t* data, std::size_t size);
int FuzzDesktopEntry(const std::uint8_t* data, std::size_t size);
int FuzzMimeApps(const std::uint8_t* data, std::size_t size);

using FuzzFunction = int (*)(const std::uint8_t* data, std::size_t size);

// Pairs a target's name with its function, so callers can look a target up by name or walk through
// all of them.
struct FuzzTarget {
    std::string_view name; // also the folder of its corpus, fuzz/corpus/<name>
    FuzzFunction function;
};

// The size 14 must match the number of entries. If there were fewer initialisers, the remaining
// elements would be value-initialised to an empty name and a null function.
inline constexpr std::array<FuzzTarget, 14> kFuzzTargets { {
    { "JsonReply", FuzzJsonReply },
    { "ApplyServerParams", FuzzApplyServerParams },
    { "Base64Decode", FuzzBase64Decode },
    { "X509Reader", FuzzX509Reader },
    { "CertArchive", FuzzCertArchive },
    { "VoucherList", FuzzVoucherList },
    { "CloudDownload", FuzzCloudDownload },
    { "CloudFileList", FuzzCloudFileList },
    { "KeyDocument", FuzzKeyDocument },
    { "Ini", FuzzIni },
    { "RegistryText", FuzzRegistryText },
    { "WindowMessage", FuzzWindowMessage },
    { "DesktopEntry", FuzzDesktopEntry },
    { "MimeApps", FuzzMimeApps },
} };

} // namespace fuzz
