// Two static HTML pages in UTF-8.
#include "ServicePages.h"

namespace caservice {
namespace {

// A raw string literal, so the UTF-8 HTML is served byte for byte as written. Its charset meta tag
// agrees with the header that Register sets.
constexpr const char* kServiceCentre = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>服务中心</title></head>
<body style="font-family: sans-serif; margin: 16px">
<h2>服务中心</h2>
<h3>通知公告</h3>
<ul>
<li>数字证书到期前请及时办理更新。</li>
<li>电子缴税凭证打印服务已开通。</li>
</ul>
<h3>联系我们</h3>
<p>服务热线：400-000-0000（工作日 8:30-17:30）</p>
</body></html>
)";

constexpr const char* kApplyCert = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>申请新证书</title></head>
<body style="font-family: sans-serif; margin: 16px">
<h2>申请新证书</h2>
<p>请携带税务登记证明到证书服务网点办理新证书申请。</p>
</body></html>
)";

// Both pages are registered as GET handlers, so through the router they also answer HEAD and POST,
// and injected faults apply to them.
void Register(ServiceRouter& router)
{
    router.Get(kServiceCentrePath,
        [](Exchange& exchange) { exchange.response.set_content(kServiceCentre, "text/html;charset=UTF-8"); });
    router.Get(kApplyCertPath,
        [](Exchange& exchange) { exchange.response.set_content(kApplyCert, "text/html;charset=UTF-8"); });
}

} // namespace

EndpointModule ServicePagesModule()
{
    // No schema or seed function: the pages use no tables and need only the registration step.
    return { "pages", nullptr, nullptr, Register };
}

} // namespace caservice
