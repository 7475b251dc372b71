// UTF-8 and wide text conversions shared by the response-results units.
#pragma once

#include <QString>

#include "AtlString.h"

namespace TallixText {

inline CAtlStringA Utf8(const CAtlString& text)
{
    return CAtlStringA(QString::fromWCharArray(text.GetString(), text.GetLength()).toUtf8().constData());
}

inline CAtlString Wide(const char* utf8)
{
    return CAtlString(QString::fromUtf8(utf8 ? utf8 : ""));
}

} // namespace TallixText
