// Small readers of the importer's element and attribute texts, shared by its
// package, link and drawing-element code.
#pragma once

#include "AtlString.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace iwbtext {

inline bool Is(const CAtlStringA& text, const char* expected)
{
    return std::strcmp(text.GetString(), expected) == 0;
}

inline QString Utf8(const CAtlStringA& text)
{
    return QString::fromUtf8(text.GetString(), text.GetLength());
}

// Leading digits count and the rest is ignored; a text that reads as no
// finite number is 0, so that no position becomes infinite.
inline float Real(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) && std::fabs(value) < 1e30 ? static_cast<float>(value) : 0.0f;
}

inline float Real(const CAtlStringA& text)
{
    return Real(std::string(text.GetString()));
}

// Base name (no folders, no extension) and extension (from the last '.',
// with the dot) of a package reference.
inline void SplitReference(const QString& reference, QString& base, QString& extension)
{
    QString name = reference.mid(reference.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    extension = dot >= 0 ? name.mid(dot) : QString();
    base = dot >= 0 ? name.left(dot) : name;
}

} // namespace iwbtext
