// The certificate search's walk over a generated tree of about 200 000 files, beside `find -xdev` over the
// same tree in the same run (warm cache, best of several rounds).
#include "certs/CertFacade.h"
#include "certs/CertSearch.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tree has 100 × 20 = 2000 leaf folders of 100 files each, so 200 000 empty files before the
// certificate sets are added.
constexpr int kTopFolders = 100;
constexpr int kSubFolders = 20;
constexpr int kFilesPerFolder = 100;
// Seven rounds is an odd count, so after sorting, walk[kRounds / 2] (index 3) is the true median
// round.
constexpr int kRounds = 7;

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// kTopFolders x kSubFolders folders of kFilesPerFolder empty files; every 97th folder holds a certificate
// set whose EncCert.cer is no certificate (an empty tax number: one is offered).
long MakeTree(const std::string& root)
{
    long files = 0;
    int folderNumber = 0;
    for (int top = 0; top < kTopFolders; ++top) {
        // folderNumber runs from 0 to 1999 across both loops, counting leaf folders. It advances
        // with sub, not with top.
        for (int sub = 0; sub < kSubFolders; ++sub, ++folderNumber) {
            const std::string folder
                = platform::JoinPath(root, "data" + std::to_string(top) + "/part" + std::to_string(sub));
            platform::MakeDirs(folder);
            for (int f = 0; f < kFilesPerFolder; ++f, ++files)
                std::ofstream(platform::JoinPath(folder, "file" + std::to_string(f) + ".dat"));
            // Folders 0, 97, …, 1940 match, which is 21 folders. Their four files each bring the
            // total to 200 084.
            if (folderNumber % 97 == 0) {
                for (const char* name :
                    { "EncCert.cer", "EncPriKey.key", "SignCert.cer", "SignPriKey.key" }) {
                    std::ofstream(platform::JoinPath(folder, name)) << "not a certificate";
                    ++files;
                }
            }
        }
    }
    return files;
}

} // namespace

int main()
{
    platform::testsupport::Sandbox sandbox;
    platform::OverrideProgramDir(sandbox.MakeDir("program"));
    const std::string root = platform::SysRoot();
    std::printf("generating the tree under %s ...\n", root.c_str());
    const long files = MakeTree(root);
    // The folder count includes the 100 top folders as well as the leaves: 100 × (20 + 1) = 2100.
    std::printf("%ld files in %d folders\n\n", files, kTopFolders * (kSubFolders + 1));

    certs::CertList list;
    certs::CertFacade facade(nullptr, list);
    std::vector<double> walk;
    std::vector<double> find;
    std::size_t statuses = 0;
    std::size_t found = 0;
    for (int round = 0; round < kRounds; ++round) {
        walk.push_back(Seconds([&] {
            // Nothing sets stop, so each search runs the whole tree.
            std::atomic<bool> stop { false };
            std::string shown;
            // statuses is reset at the start of every round, so the counts printed at the end are
            // those of the last round only.
            statuses = 0;
            certs::CertSearch search(
                facade,
                [&](const std::string& text) {
                    shown = text;
                    ++statuses;
                },
                stop);
            search.Run();
            // found is likewise overwritten by each round.
            found = search.Found().size();
        }));
        find.push_back(Seconds([&] {
            platform::ChildProcess find;
            // A failing find is only reported. Its time is still pushed into the find list.
            if (!find.StartTool("find", { root, "-xdev" }, { false, "/dev/null", {} }) || find.Wait() != 0)
                std::fprintf(stderr, "find failed\n");
        }));
    }
    // Sorting puts the best round at front() and the median at index 3. Both are printed for the
    // walk and for find.
    std::sort(walk.begin(), walk.end());
    std::sort(find.begin(), find.end());
    std::printf("%-40s %10s %10s\n", "", "best s", "median s");
    std::printf("%-40s %10.3f %10.3f\n", "CertSearch::Run (walk, status per folder)", walk.front(),
        walk[kRounds / 2]);
    std::printf("%-40s %10.3f %10.3f\n", "find -xdev > /dev/null", find.front(), find[kRounds / 2]);
    std::printf("\nstatus texts per run: %zu, sets offered: %zu\n", statuses, found);
    // The program folder override is cleared before the final ratio line is printed.
    platform::OverrideProgramDir("");
    // Best against best: the rounds least disturbed by the rest of the machine.
    std::printf("ratio cert_walk %.2f\n", walk.front() / find.front());
    return 0;
}
