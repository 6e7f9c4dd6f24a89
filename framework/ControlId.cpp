// Control identifiers kept as a widget property.
#include "framework/ControlId.h"

#include <QVariant>
#include <QWidget>

namespace framework {
namespace {
constexpr const char* kIdProperty = "velmoraControlId";
}

void SetControlId(QWidget* control, int id)
{
    control->setProperty(kIdProperty, id);
}

int ControlId(const QWidget* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
}

} // namespace framework
