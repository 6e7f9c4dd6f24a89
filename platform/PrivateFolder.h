// A fresh folder that only this user can enter, removed with what it holds when the object ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class PrivateFolder {
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Makes "<parent>/<prefix>XXXXXX" with a unique ending, mode 0700 (mkdtemp); nullopt when it fails.
    static std::optional<PrivateFolder> Create(const std::string& parent, std::string_view prefix);

    const std::string& Path() const { return m_path; }

private:
    explicit PrivateFolder(std::string path)
        : m_path(std::move(path))
    {
    }
    void Remove();

    std::string m_path;
};

} // namespace platform
