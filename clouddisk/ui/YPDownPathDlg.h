// The download location dialog: what is about to be downloaded, the folder with its free space, the
// remember box, and "下载" queuing one download task per file.
#pragma once

#include "clouddisk/DownloadLocation.h"
#include "framework/DialogBase.h"

#include <cstdint>
#include <functional>
#include <string>

class CMyCheckBox;
class CMyStatic;
class CStaticButton;
class CWEEditCtrl;

class CYPDownPathDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 309;
    enum ControlId {
        ID_DOWNLOAD = 1015,
        ID_CLOSE = 1115,
        ID_BROWSE = 1116,
        ID_FOLDER = 1117,
        ID_DOWNLOAD_TO = 1118,
        ID_FREE_SPACE = 1119,
        ID_NAMES = 1120,
        ID_CANCEL = 1121,
        ID_SIZE = 1122,
        ID_REMEMBER = 1123,
        ID_REMEMBER_TEXT = 1124
    };
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 226;
    static constexpr const char* kWindowTitle = "NorvaleVelmoraCA证书助手";

    // Queues one file (file id text, folder) in the download list; its result is not looked at.
    using AddDownload = std::function<std::int64_t(const std::string&, const std::string&)>;

    // `idList`: every file id followed by ","; `names`: the names joined by "/"; `size`: the total as text.
    CYPDownPathDlg(QWidget* owner, std::string idList, std::string names, std::string size, AddDownload add);

    std::string Folder() const;
    const std::string& DefaultFolder() const { return m_defaultFolder; }
    bool Remembers() const;
    // The names as shown (cut at 70 bytes).
    const std::string& ShownNames() const { return m_shownNames; }
    std::string FreeSpace() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowFreeSpace(const std::string& folder);
    void Browse();
    void Download();

    std::string m_idList;
    std::string m_shownNames;
    AddDownload m_add;
    clouddisk::DownloadLocation m_location;
    std::string m_defaultFolder;
    CWEEditCtrl* m_folder;
    CMyStatic* m_freeSpace;
    CMyCheckBox* m_remember;
};
