// Id list, names and total of the checked files.
#include "DownloadSelection.h"

#include "CloudFileList.h"

namespace clouddisk {

DownloadSelection SelectDownloads(const std::vector<std::string>& checkedFileIds, const CloudFileList& files)
{
    DownloadSelection selection;
    for (const std::string& id : checkedFileIds) {
        const std::optional<CYPFile> file = files.FindById(id);
        // An id no longer in the list adds nothing to any of the three fields.
        if (!file)
            continue;
        // Every id gets its own trailing comma, which is the form SplitIdList reads back.
        selection.idList += file->fileId + ",";
        // "/" goes only between names: files "a" and "b" give "a/b", while their ids give "7,9,".
        if (!selection.names.empty())
            selection.names += "/";
        selection.names += file->fileName;
        selection.total += file->size;
    }
    return selection;
}

} // namespace clouddisk
