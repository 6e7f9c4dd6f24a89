// clouddisk_transfer_tool: runs the transfer engine in a process of its own, so that tests can kill it.
// Usage: clouddisk_transfer_tool <port> <ypdata.db> upload <path> <disk name>
//        clouddisk_transfer_tool <port> <ypdata.db> download <file id> <folder>
//        clouddisk_transfer_tool <port> <ypdata.db> resume
// Waits until no task is active or owned by a worker, then ends with 0, or with 3 when a task failed.
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/DownloadList.h"
#include "clouddisk/ServiceClientPoster.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/UploadList.h"
#include "config/ParamConfig.h"
#include "net/ServiceClient.h"

#include <chrono>
#include <string>
#include <thread>

using namespace clouddisk;

int main(int argc, char** argv)
{
    if (argc != 6 && !(argc == 4 && std::string(argv[3]) == "resume"))
        return 2;
    const std::string mode = argv[3];
    ParamConfig config = DefaultParamConfig();
    config.serverName = "127.0.0.1";
    config.serverPort = argv[1];
    net::ServiceClient client(config);
    ServiceClientPoster poster(client);
    CloudFileList files;
    CloudService cloud(config, poster, files);
    TransferDb db;
    db.OpenTransferDb(argv[2]);
    CloudLogin login;
    login.SetCurrentMobile("13800138000");
    login.loggedIn = true;
    TransferContext context { cloud, db, login, files, {} };
    UploadList uploads(context);
    DownloadList downloads(context);
    uploads.Start();
    downloads.Start();
    if (mode == "upload" && uploads.AddUploadTask(argv[4], argv[5]) < 1)
        return 1;
    FileListBlock block;
    if (mode == "download"
        && (cloud.RequestWholeList("13800138000", block) != 0
            || downloads.AddDownloadTask(argv[4], argv[5]) != 0))
        return 1;
    bool failed = false;
    auto busy = [&](const auto& views) {
        for (const auto& view : views) {
            failed = failed || view.error != 0;
            if (view.taken || (view.state == TASK_ACTIVE && view.error == 0))
                return true;
        }
        return false;
    };
    while (busy(uploads.Snapshot()) || busy(downloads.Snapshot())) {
        failed = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return failed ? 3 : 0;
}
