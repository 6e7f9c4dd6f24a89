// Files dropped onto a view, handed over as local paths.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace clouddisk::ui {

// The local paths among the dropped addresses, in their order.
std::vector<std::string> DroppedFiles(const QMimeData* data);

// Makes `target` accept drops of local files and hand their paths to `onDropped`.
void AcceptDroppedFiles(QWidget* target, std::function<void(std::vector<std::string>)> onDropped);

} // namespace clouddisk::ui
