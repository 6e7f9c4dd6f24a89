// The nothing-found page.
#include "guide/StepNoCertifDlg.h"

CStepNoCertifDlg::CStepNoCertifDlg(QWidget* parent)
    : CGuidePage(parent)
{
    // Three fixed labels and no state; the heading-style last one spans the page with a 20-pixel
    // margin.
    AddLabel(ID_SEARCHED, "自动搜索已有证书的证书文件：", QRect(40, 40, kWidth - 80, 28), Style::TITLE);
    AddLabel(ID_FINISHED, "搜索完成", QRect(40, 84, kWidth - 80, 24), Style::TEXT);
    AddLabel(ID_NOTHING, "没有找到证书文件！", QRect(20, 160, kWidth - 40, 32), Style::HEADING, true);
}
