// The one crossing between the programs' UTF-8 text and Qt's strings.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace framework {

inline QString ToQt(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string FromQt(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace framework
