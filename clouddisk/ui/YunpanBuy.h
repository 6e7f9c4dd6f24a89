// The buy page of the cloud disk (page 1 of the cloud container): no managed company has the service yet.
#pragma once

#include "framework/DialogBase.h"

#include <functional>
#include <memory>
#include <string>

class CHyperLinker;
class QTextLayout;

class CYunpanBuy : public CDialogBase {
public:
    static constexpr int kResourceId = 277;
    static constexpr int kLogoId = 1113;
    static constexpr int kBackId = 1112;
    static constexpr int kSiteLinkId = 1110;
    static constexpr int kBuyId = 1111;

    // `applyAddress` is the CA's certificate application page; `back` returns to the selection view.
    CYunpanBuy(QWidget* parent, std::string applyAddress, std::function<void()> back);
    ~CYunpanBuy() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOutNotBought();

    std::string m_applyAddress;
    std::function<void()> m_back;
    CHyperLinker* m_link = nullptr;
    std::unique_ptr<QTextLayout> m_notBought;
};
