// CPelloraApp: the guide's start: COM and the socket layer, then the window's one modal run.
#pragma once

class CPelloraApp {
public:
    static constexpr const char* kSocketsFailed = "Windows 套接字初始化失败。";

    // Needs a QApplication. The process's exit code: 0, or 1 when the socket layer did not start.
    int Run();
};
