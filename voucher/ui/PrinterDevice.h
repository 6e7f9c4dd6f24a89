// CPrinterDevice: the voucher printing on a printer chosen in the system's print dialog (or a PDF file).
#pragma once

#include "voucher/PrintDevice.h"

#include <QPainter>

#include <memory>

class QPrinter;
class QWidget;

class CPrinterDevice : public voucher::PrintDevice {
public:
    explicit CPrinterDevice(QWidget* owner);
    ~CPrinterDevice() override;

    bool ChoosePrinter() override;
    bool Open() override;
    bool StartDoc(std::string_view name) override;
    // The whole sheet in device pixels; the drawing's origin is the printable area's corner.
    int PageWidth() const override;
    int PageHeight() const override;
    bool StartPage() override;
    void DrawPage(const voucher::PageLayout& layout) override;
    void EndPage() override { }
    void AbortDoc() override;
    void EndDoc() override;

private:
    void DrawText(const voucher::PrintItem& item);

    QWidget* m_owner;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_firstPage = true;
};
