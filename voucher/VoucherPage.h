// VoucherPage: the voucher page's query of one tax period, its display state and the texts it shows.
#pragma once

#include "VoucherService.h"
#include "VoucherTable.h"

#include "platform/Clock.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace voucher {

class VoucherPage {
public:
    enum DisplayState { QUERYING = 0, LIST_SHOWN = 1, QUERY_FAILED = 2 };

    static constexpr std::string_view kFailureTitle = "查询税表数据";
    static constexpr std::string_view kFailureText = "请求税表数据失败，请点击重新查询按钮重试！";
    static constexpr int kColumns = 7;

    using Clock = std::function<platform::LocalTime()>;
    using Wait = std::function<void(std::chrono::milliseconds)>;
    // Called whenever the state or the status text changed, so that the page repaints.
    using Repaint = std::function<void()>;
    // Asked before each attempt: true ends the query there (the state stays QUERYING).
    using Stopped = std::function<bool()>;

    VoucherPage(VoucherService& service, Clock clock, Wait wait, Repaint repaint, Stopped stopped = {});

    // The twelve entries of the period list, from the current month back.
    std::vector<std::string> Periods() const;

    // Queries the period at list position `periodIndex` for the authenticated taxpayer: three attempts,
    // after a 3-second wait unless `useCache`. false after three failures (the page then shows
    // kFailureText in a tip titled kFailureTitle) or when stopped.
    bool RunQuery(int periodIndex, bool useCache);

    DisplayState State() const { return m_state; }
    const std::string& StatusText() const { return m_status; }
    const VoucherQuery& Query() const { return m_query; }
    const VoucherTable& Table() const { return *m_table; }
    const std::string& AmountWords() const { return m_amountWords; }

    // The list rows in table order, seven columns each.
    std::vector<std::array<std::string, kColumns>> Rows() const;
    // Texts of the controls 1079 to 1083: captions with the first record's values, or captions alone.
    std::array<std::string, 5> HeaderTexts() const;

private:
    void SetStatus(DisplayState state, std::string status);
    void Fill();

    VoucherService& m_service;
    Clock m_clock;
    Wait m_wait;
    Repaint m_repaint;
    Stopped m_stopped;
    DisplayState m_state = QUERYING;
    std::string m_status;
    VoucherQuery m_query {};
    std::unique_ptr<VoucherTable> m_table;
    std::string m_amountWords;
};

} // namespace voucher
