// Screens of the voucher view.
#pragma once

namespace screens {
class ScreenContext;
}

namespace voucher::screens {

// The login page with the demo taxpayer's contacts, the voucher page querying and listing, and the first
// page of the printed voucher.
void RenderVoucherScreens(::screens::ScreenContext& context);

} // namespace voucher::screens
