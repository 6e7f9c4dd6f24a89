// readData/writeData: one stored text per data type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

class DataStore {
public:
    static constexpr std::int32_t kMaxType = 1023;
    static constexpr std::size_t kMaxContent = 64 * 1024;

    explicit DataStore(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    static bool IsValidType(std::int32_t type) { return type >= 0 && type <= kMaxType; }
    bool Write(std::int32_t type, std::string_view content) const;
    // Empty when nothing was written for the type; nothing when the type is invalid or unreadable.
    std::optional<std::string> Read(std::int32_t type) const;

private:
    std::string PathOf(std::int32_t type) const;
    std::string m_folder;
};

} // namespace cacontrol
