// Screens of the value-added services page, the cloud disk's buy page and its login pages.
#pragma once

namespace screens {
class ScreenContext;
}

namespace clouddisk::screens {

void RenderCloudDoorScreens(::screens::ScreenContext& context);

} // namespace clouddisk::screens
