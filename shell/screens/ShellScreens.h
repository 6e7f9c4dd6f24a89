// Screens of Corvane's main window.
#pragma once

namespace screens {
class ScreenContext;
}

namespace shell::screens {

// The main window with the demo certificates, on each of its four pages.
void RenderShellScreens(::screens::ScreenContext& context);

} // namespace shell::screens
