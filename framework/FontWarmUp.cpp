// Font configuration read ahead on a worker thread (the font database is thread-safe).
#include "framework/FontWarmUp.h"

#include "framework/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace framework {

FontWarmUp::FontWarmUp()
    : m_thread([] {
        static_cast<void>(QFontDatabase::families());
        static_cast<void>(QFontMetrics(FontPt(9)).height());
    })
{
}

FontWarmUp::~FontWarmUp()
{
    m_thread.join();
}

} // namespace framework
