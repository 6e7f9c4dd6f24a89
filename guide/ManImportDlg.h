// Page 5 of the guide: choosing certificate sets by hand into an import list.
#pragma once

#include "guide/GuidePage.h"
#include "guide/ManualImportList.h"

class CGuideCertList;
class CMyStatic;

namespace certs {
class CertFacade;
}

class CManImportDlg : public CGuidePage {
public:
    static constexpr int kResourceId = 149;
    enum ControlId {
        ID_NOTHING_FOUND = 1501,
        ID_CHOOSE_ANY = 1502,
        ID_FILES = 1503,
        ID_CHOOSE = 1504,
        ID_ADD = 1505,
        ID_FIRST_LINE = 1506,
        ID_SECOND_LINE = 1507,
        ID_CAPTION = 1508,
        ID_LIST = 1509
    };

    // `facade` must outlive the page.
    CManImportDlg(QWidget* parent, certs::CertFacade& facade);

    // "选择证书文件" after the open-file box chose `file`.
    void OnChosenFile(const std::string& file);
    // "添加至导入列表".
    void OnAdd();
    // The main button "确认导入": true when the checked rows were imported and the guide moves on.
    bool Confirm();

    QString FirstLine() const;
    QString SecondLine() const;
    const guide::ManualImportList& Choices() const { return m_choices; }
    CGuideCertList* List() const { return m_list; }

private:
    void OnChooseButton();
    void ShowLines(const guide::ManualImportList::Lines& lines);

    certs::CertFacade& m_facade;
    guide::ManualImportList m_choices;
    CMyStatic* m_first;
    CMyStatic* m_second;
    CGuideCertList* m_list;
};
