// TransferContext: what the transfer lists share with the rest of the cloud disk.
#pragma once

#include <functional>

namespace clouddisk {

class CloudFileList;
class CloudLogin;
class TransferDb;
class TransferService;

struct TransferContext {
    TransferService& service;
    TransferDb& db;
    CloudLogin& login; // current mobile and the logged-in flag that gates the workers
    CloudFileList& files; // looked up when a download is added
    // Asked after an upload completes (the file area reloads its list); called on a worker thread.
    std::function<void()> reloadFileList;
};

} // namespace clouddisk
