// The start-up window: shown while StartupCheckThread refreshes parameters and looks for an update.
#pragma once

#include "framework/DialogBase.h"

#include <atomic>
#include <string>
#include <thread>

struct ParamConfig;

class CStartUpDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 145;
    static constexpr int kWidth = 410;
    static constexpr int kHeight = 240;
    static constexpr int kPicture = 232;

    explicit CStartUpDlg(ParamConfig& config);
    ~CStartUpDlg() override;

    const std::string& DeviceIdentity() const { return m_deviceId; }
    // 0 normally, 1 when an update installer was started.
    int Result() const { return m_result; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window ends only through the worker's completion message.
    void OnCloseRequest() override { }

private:
    void StartupCheckThread();

    ParamConfig& m_config;
    std::string m_deviceId;
    std::string m_version;
    std::thread m_thread;
    std::atomic<int> m_result { 0 };
};
