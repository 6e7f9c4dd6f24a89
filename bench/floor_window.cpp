// floor_window: what Corvane's start does before its main window and in its first paint, and nothing of
// its own: the start-up check's three requests over the transport (which loads libcurl), then a window of
// the main window's size that draws the title in its font and ends at once after that first paint.
// Usage: floor_window <service port>
#include "config/ParamConfig.h"
#include "net/DeviceCount.h"
#include "net/OcxVersionCheck.h"
#include "net/ServiceClient.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace {

class TitledOnce : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setFont(QFont(QString::fromUtf8("微软雅黑"), 9));
        painter.drawText(10, 16, QString::fromUtf8("NorvaleVelmoraCA证书助手1.1.4"));
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
        }
    }

private:
    bool m_painted = false;
};

// The check's requests as Corvane sends them; the parameter reply is not stored.
void StartUpRequests(const std::string& port)
{
    ParamConfig config = DefaultParamConfig();
    config.serverName = "127.0.0.1";
    config.serverPort = port;
    const net::ServiceClient client(config);
    std::string reply;
    client.Get(config.serverName, client.ServerPort(), config.paramURL, "", reply);
    net::deviceCount(client, "0123456789ABCDEF0123456789ABCDEF");
    net::OcxCheckReply check;
    net::ocxVersionCheck(client, net::MakeOcxCheckRequest("CERTCLIENT", "ALL", "ALL", "1"), check);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    StartUpRequests(argv[1]);
    TitledOnce window;
    window.setFixedSize(780, 588);
    window.show();
    return application.exec();
}
