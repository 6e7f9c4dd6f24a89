// A scripted stand-in for the three transfer requests: an in-memory disk with the service's offset rules.
#pragma once

#include "clouddisk/TransferService.h"

#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct UploadCall {
    std::string name;
    std::int64_t begin;
    std::size_t plainLength;
    int status;
    std::string mobile; // the one the piece was prepared for
};

struct DownloadCall {
    std::string fileId;
    std::int64_t begin;
    std::int64_t end;
    std::string mobile;
};

class FakeTransferService : public clouddisk::TransferService {
public:
    static std::int64_t CipherLength(std::size_t plain)
    {
        return static_cast<std::int64_t>(plain / 8 * 8 + 8);
    }

    int CheckFileName(std::string_view, std::string_view name) override
    {
        std::lock_guard guard(lock);
        checked.emplace_back(name);
        return names.count(std::string(name)) ? 1 : 0;
    }

    clouddisk::UploadRequest PrepareUploadPiece(std::string_view mobile, std::string_view fileName,
        std::int64_t, std::int64_t begin, std::string_view piece, int status) override
    {
        {
            std::lock_guard guard(lock);
            prepared.push_back(begin);
        }
        // The mobile and the plain piece travel as the body.
        return { std::string(fileName), begin, status, CipherLength(piece.size()),
            std::string(mobile) + '\n' + std::string(piece), mobile.empty() };
    }

    int SendUploadPiece(const clouddisk::UploadRequest& request, std::int64_t& serviceLength) override
    {
        std::unique_lock held(lock);
        if (request.refused || Fault())
            return -1;
        const std::size_t cut = request.body.find('\n');
        const std::string piece = request.body.substr(cut + 1);
        uploads.push_back({ request.fileName, request.beginOffset, piece.size(), request.status,
            request.body.substr(0, cut) });
        WaitAtGate(held);
        if (!wrongLengths.empty()) {
            serviceLength = wrongLengths.front();
            wrongLengths.erase(wrongLengths.begin());
            return 3;
        }
        std::vector<std::string>& pieces = stored[request.fileName];
        std::int64_t length = 0;
        for (const std::string& p : pieces)
            length += CipherLength(p.size());
        if (request.beginOffset != length) {
            serviceLength = length;
            return 3;
        }
        pieces.push_back(piece);
        if (request.status == 1)
            names.insert(request.fileName);
        return 1;
    }

    int DownloadPiece(std::string_view mobile, std::string_view fileId, std::int64_t begin, std::int64_t end,
        std::string& plain) override
    {
        std::unique_lock held(lock);
        downloads.push_back({ std::string(fileId), begin, end, std::string(mobile) });
        WaitAtGate(held);
        if (Fault() || begin >= failFrom)
            return -1;
        const auto own = accountFiles.find({ std::string(mobile), std::string(fileId) });
        const std::string& content = own != accountFiles.end() ? own->second : files[std::string(fileId)];
        const std::size_t index = static_cast<std::size_t>(begin / 10240);
        if (begin % 10240 != 0 || index * 10239 >= content.size())
            return -1;
        if (emptyReplies > 0) {
            --emptyReplies;
            plain.clear();
            return 1;
        }
        plain = content.substr(index * 10239, 10239);
        return 1;
    }

    // Lets the calls waiting at the closed gate go on.
    void OpenGate()
    {
        {
            std::lock_guard guard(lock);
            gateClosed = false;
        }
        gateOpened.notify_all();
    }

    // The plain bytes stored under a disk name.
    std::string Stored(const std::string& name)
    {
        std::lock_guard guard(lock);
        std::string all;
        for (const std::string& p : stored[name])
            all += p;
        return all;
    }

    std::mutex lock;
    std::set<std::string> names;
    std::vector<std::string> checked;
    std::map<std::string, std::vector<std::string>> stored;
    std::map<std::string, std::string> files; // download content by file id
    // Download content by mobile and file id, in place of `files` for that account.
    std::map<std::pair<std::string, std::string>, std::string> accountFiles;
    std::vector<UploadCall> uploads; // sent pieces
    std::vector<std::int64_t> prepared; // begin offsets of the pieces encoded, sent or not
    std::vector<DownloadCall> downloads;
    // Pieces answered before every further call fails (-1 = no limit); every n-th call fails (0 = never).
    int budget = -1;
    // Lengths answered with result 3 to the next upload calls, whatever the service holds.
    std::vector<std::int64_t> wrongLengths;
    int failEvery = 0;
    int calls = 0;
    // Download requests from this offset on fail.
    std::int64_t failFrom = std::numeric_limits<std::int64_t>::max();
    // Download replies that succeed with an empty piece.
    int emptyReplies = 0;
    // While closed, sent pieces and download requests are recorded and then wait until it opens.
    bool gateClosed = false;

private:
    void WaitAtGate(std::unique_lock<std::mutex>& held)
    {
        gateOpened.wait(held, [this] { return !gateClosed; });
    }

    bool Fault()
    {
        ++calls;
        if (budget == 0)
            return true;
        if (failEvery > 0 && calls % failEvery == 0)
            return true;
        if (budget > 0)
            --budget;
        return false;
    }

    std::condition_variable gateOpened;
};
