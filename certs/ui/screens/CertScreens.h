// Screens of the certificate page and its dialogs.
#pragma once

namespace screens {
class ScreenContext;
}

namespace certs::screens {

// The page with the demo certificates in its states, and every certificate dialog.
void RenderCertScreens(::screens::ScreenContext& context);

} // namespace certs::screens
