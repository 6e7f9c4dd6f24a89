// Screens of the cloud disk's file area, its transfer views and the download location dialog.
#pragma once

namespace screens {
class ScreenContext;
}

namespace clouddisk::screens {

// The file list with files and checks, the upload view with a running, a paused and a failed row, the
// empty views, the download view and the download location dialog, as the demo cloud account sees them.
void RenderFileAreaScreens(::screens::ScreenContext& context);

} // namespace clouddisk::screens
