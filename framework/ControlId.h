// The numeric identifier a control carries inside its dialog.
#pragma once

class QWidget;

namespace framework {

void SetControlId(QWidget* control, int id);
// The control's identifier, or 0 when it has none.
int ControlId(const QWidget* control);

} // namespace framework
