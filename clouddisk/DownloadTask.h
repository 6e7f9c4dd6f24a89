// DownloadTask: one file being downloaded, and the view of it that the download list shows.
#pragma once

#include "TaskState.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace clouddisk {

enum DownloadError { DOWNLOAD_OK = 0, DOWNLOAD_SIZE_MISMATCH = 1 };

struct DownloadTask {
    std::string folder; // up to 255 bytes
    std::string name; // up to 127 bytes, one plain file name
    std::int64_t fileSize = 0; // enciphered bytes as listed by the service
    std::atomic<std::int64_t> serviceOffset { 0 };
    std::atomic<std::int64_t> bytesSinceRedraw { 0 };
    int fileId = 0;
    std::atomic<int> state { TASK_ACTIVE };
    std::atomic<bool> taken { false };
    // Set when the finished file does not have the size the disk listed; the task then waits, paused.
    std::atomic<int> error { DOWNLOAD_OK };
    std::int64_t rowId = 0;
    // Owned by the worker that took the task.
    std::FILE* file = nullptr;
};

struct DownloadTaskView {
    std::int64_t rowId;
    std::string folder;
    std::string name;
    std::int64_t fileSize;
    std::int64_t serviceOffset;
    std::int64_t bytesSinceRedraw;
    int fileId;
    int state;
    int error;
    bool taken;
};

} // namespace clouddisk
