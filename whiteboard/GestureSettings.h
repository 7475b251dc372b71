// The gesture settings of the page's gesture layers: values read as text
// under the gesture key, per user first and system-wide when the user has
// none, and turned into numbers and contact ranges.
#pragma once

#include "AtlString.h"
#include "GestureProperties.h"

namespace GestureSettings {

// "Software\Orvel Technologies\Folioset Software\Gesture".
extern const wchar_t* const kKeyPath;

// The user's value, else the system-wide one, else the default.
CAtlString ReadString(const CAtlString& name, const CAtlString& defaultValue);
int ReadInt(const CAtlString& name, int defaultValue);

// The runtime's parsers: text that is not a number gives NaN and 0.
double ParseDouble(const CAtlString& text);
int ParseInteger(const CAtlString& text);

// A setting read and parsed as a double.
double ReadDouble(const CAtlString& name, const CAtlString& defaultValue);
// As ReadDouble, but a value that is not a finite number gives the
// default's: it would otherwise reach arithmetic that cannot take it.
double ReadFiniteDouble(const CAtlString& name, const CAtlString& defaultValue);

// Exactly "1,1" gives {1, 1}, exactly "2,2" gives {2, 2}, any other text {1, 2}.
IGestureProperties::ContactRange ContactRangeFromText(const CAtlString& text);

} // namespace GestureSettings
