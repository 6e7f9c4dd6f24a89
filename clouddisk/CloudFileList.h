// The process-wide cloud file list: the entries and the space texts of the last file list reply.
#pragma once

#include "YPFile.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clouddisk {

// Guarded: the file list request refills it from any thread while views read it.
class CloudFileList {
public:
    // Empties the list and both space texts.
    void Clear();
    void Add(const CYPFile& file);
    void SetSpace(std::string_view canUse, std::string_view alreUse);

    std::vector<CYPFile> Entries() const;
    int Count() const;
    std::string CanUse() const;
    std::string AlreUse() const;

    // The first entry whose file id / name equals the text exactly.
    std::optional<CYPFile> FindById(std::string_view fileId) const;
    std::optional<CYPFile> FindByName(std::string_view name) const;

private:
    mutable std::mutex m_lock;
    std::vector<CYPFile> m_files;
    std::string m_canUse;
    std::string m_alreUse;
};

CloudFileList& ProcessFileList();

} // namespace clouddisk
