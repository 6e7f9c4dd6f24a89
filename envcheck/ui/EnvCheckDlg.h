// The environment check page (page 0): the check's rows, their repairs, button 1086 and the diagnostics
// report.
#pragma once

#include "envcheck/EnvCheckRunner.h"
#include "envcheck/EnvCheckView.h"
#include "envcheck/SysInfo.h"
#include "framework/DialogBase.h"

#include <memory>
#include <string>

class CListCtrlCl;
class CMyStatic;
class CStaticButton;
struct ListDrawCell;
struct ParamConfig;

// The check and the repairs run on threads of the runner; their changes reach the widgets as closures posted
// to this page, so only the page's thread touches them.
class CEnvCheckDlg : public CDialogBase, private envcheck::IEnvCheckView {
public:
    static constexpr int kResourceId = 131;
    enum ControlId { ID_STATUS = 1007, ID_LIST = 1030, ID_REPAIR_CONTROL = 1086, ID_EXPORT_REPORT = 1087 };
    static constexpr int kPicture = 140;
    static constexpr int kRowHeight = 30;
    static constexpr int kResultColumnWidth = 585;
    static constexpr int kActionColumnWidth = 120;
    static constexpr const char* kExportText = "导出诊断信息";

    // `sysInfo` answers the probes, this machine's when null (a test may give another machine); the arguments
    // outlive the page.
    CEnvCheckDlg(QWidget* parent, ParamConfig& config, envcheck::IEnvCheckHost& host,
        const CSysInfo* sysInfo = nullptr);
    ~CEnvCheckDlg() override;

    // Starts the check in its thread unless one runs.
    void StartCheck();

    envcheck::EnvCheckRunner& Runner() { return *m_runner; }
    CListCtrlCl* List() const { return m_list; }
    QString Status() const;
    // The rows as the list shows them.
    std::vector<envcheck::EnvCheckRow> Rows() const;
    // Asks for a file and writes the diagnostics report there (the export link).
    void ExportDiagnostics();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetStatus(const std::string& text) override;
    void ClearRows() override;
    void SetRow(int index, const envcheck::EnvCheckRow& row) override;
    void SetAction(int index, const std::string& action) override;
    void OnPageThread(std::function<void()> work) override;

    void ShowRow(int index, const envcheck::EnvCheckRow& row);
    void OnListClick(int column, int row);
    void DrawCell(const ListDrawCell& cell) const;

    envcheck::IEnvCheckHost& m_host;
    CSysInfo m_machine;
    const CSysInfo& m_sysInfo;
    CMyStatic* m_status;
    CListCtrlCl* m_list;
    CStaticButton* m_repairButton;
    CStaticButton* m_exportLink;
    // Last: its threads end before the widgets go.
    std::unique_ptr<envcheck::EnvCheckRunner> m_runner;
};
