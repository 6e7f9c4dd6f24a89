// The frame of every export: the cross-process lock, the begin and end lines, failures and refusals.
#pragma once

#include "KeyLog.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tesker {

inline constexpr std::int32_t kArgumentError = 4097;
inline constexpr std::int32_t kNullHandle2 = 4098;
inline constexpr std::int32_t kBadSwitch = 4103;
inline constexpr std::int32_t kAutoLockOn = 4104;
inline constexpr std::int32_t kUnlockRefused = 4114;
inline constexpr std::int32_t kNoCount = 2000;
inline constexpr std::int32_t kJsonFailed = -1;
inline constexpr std::int32_t kLoginRefused = 0x9000;

class ExportCall {
public:
    // Takes the lock (unless `locked` is false) and logs the begin line.
    explicit ExportCall(std::string_view name, bool locked = true);
    // Releases the lock on every path.
    ~ExportCall();
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // Logs the end line; answers 0.
    std::int32_t End();
    // Logs "------><name> error<step>......" and answers `code`.
    std::int32_t Fail(std::string_view step, std::int32_t code);
    // Logs `message` as it stands and answers `code`.
    std::int32_t Refuse(std::string_view message, std::int32_t code);
    // The null-handle answer.
    std::int32_t NullHandle(std::int32_t code = kArgumentError);
    // Releases the lock before the export ends.
    void Release();

private:
    KeyLog::Batch m_batch; // first member: gathers the lock's lines too
    std::string m_name;
    bool m_locked;
};

} // namespace tesker
