// UploadTask: one file being uploaded, and the view of it that the upload list shows.
#pragma once

#include "TaskState.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace clouddisk {

enum UploadError { UPLOAD_OK = 0, UPLOAD_OPEN_FAILED = 1, UPLOAD_READ_FAILED = 2 };

struct UploadTask {
    std::string localPath; // up to 255 bytes
    std::string diskName; // up to 127 bytes
    std::int64_t fileSize = 0;
    std::atomic<std::int64_t> serviceOffset { 0 }; // enciphered bytes stored by the service
    std::atomic<std::int64_t> bytesSinceRedraw { 0 };
    std::atomic<int> state { TASK_ACTIVE };
    std::atomic<bool> taken { false };
    std::atomic<int> error { UPLOAD_OK };
    std::int64_t rowId = 0;
    // Read back from its row at start: the service may hold the whole file already.
    std::atomic<bool> restored { false };
    // Owned by the worker that took the task.
    std::FILE* file = nullptr;
};

struct UploadTaskView {
    std::int64_t rowId;
    std::string localPath;
    std::string diskName;
    std::int64_t fileSize;
    std::int64_t serviceOffset;
    std::int64_t bytesSinceRedraw;
    int state;
    int error;
    bool taken;
};

} // namespace clouddisk
