// Screens of Pellora, the setup guide.
#pragma once

namespace screens {
class ScreenContext;
}

namespace guide::screens {

// The guide's window on each of its seven pages; page 2 with two sets found, pages 5 and 6 filled in.
void RenderGuideScreens(::screens::ScreenContext& context);

} // namespace guide::screens
