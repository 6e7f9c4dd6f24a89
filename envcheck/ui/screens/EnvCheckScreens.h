// Screens of the environment check page.
#pragma once

namespace screens {
class ScreenContext;
}

namespace envcheck::screens {

// The page after a clean check, after a failed one, during a control installation and after it.
void RenderEnvCheckScreens(::screens::ScreenContext& context);

} // namespace envcheck::screens
