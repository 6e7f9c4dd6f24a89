// CCertDown: downloads a new certificate with the tax number, the download code and a check code.
#pragma once

#include "certs/ui/CertPopup.h"

#include <string>

class CMyStatic;
class CWEEditCtrl;
struct ParamConfig;

namespace certs {
class CertFacade;
}

class CCertDown : public CCertPopup {
public:
    static constexpr int kResourceId = 159;
    static constexpr int kCheckCodeBitmap = 160;
    enum ControlId {
        ID_TAX_CAPTION = 1019,
        ID_CODE_CAPTION = 1020,
        ID_CHECK_CAPTION = 1021,
        ID_NOTE = 1022,
        ID_TAX = 1016,
        ID_DOWN_CODE = 1017,
        ID_CHECK = 1018,
        ID_CHECK_PICTURE = 1023,
        ID_NEW_CHECK = 1024,
        ID_START = 1025,
        ID_CANCEL = 1026
    };

    // `facade` and `config` must outlive the dialog.
    CCertDown(QWidget* parent, certs::CertFacade& facade, ParamConfig& config);

    // The check code as drawn, "  %d %d %d %d".
    const std::string& CheckCode() const { return m_checkCode; }
    // A new check code, drawn at once.
    void NewCheckCode();
    // "开始下载": 0 ends the dialog with OK; any other code shows its message and draws a new check code.
    int StartDownload();

protected:
    void OnButton(int id) override;

private:
    certs::CertFacade& m_facade;
    ParamConfig& m_config;
    std::string m_checkCode;
    CWEEditCtrl* m_tax;
    CWEEditCtrl* m_downCode;
    CWEEditCtrl* m_check;
    CMyStatic* m_picture;
};
