#include "ParseText.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

COLORREF FromHex(const char* text)
{
    unsigned red = 0, green = 0, blue = 0;
    // Each part reads two digits; parts the text lacks stay 0.
    std::sscanf(text, "#%2x%2x%2x", &red, &green, &blue);
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The names of the format: the SVG colour keywords as Qt knows them, with
// the format's own differences.
const std::map<std::string, std::string>& ColourNames()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> names;
        for (const QString& name : QColor::colorNames()) {
            if (name == QLatin1String("transparent") || name == QLatin1String("lightgray") ||
                name.contains(QLatin1String("grey")))
                continue;
            names[name.toStdString()] = QColor(name).name().toStdString();
        }
        names["lightgrey"] = "#d3d3d3";
        names.erase("indianred");
        names.erase("indigo");
        names["indianred "] = "#cd5c5c";
        names["indigo "] = "#4b0082";
        names["feldspar"] = "#d19275";
        names["lightslateblue"] = "#8470ff";
        names["violetred"] = "#d02090";
        names["mediumpurple"] = "#9370d8";
        names["palevioletred"] = "#d87093";
        names["none"] = "#ffffffff";
        return names;
    }();
    return table;
}

} // namespace

COLORREF ColorRefFromString(const CAtlStringA& text)
{
    const std::string value(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (value == "none")
        return static_cast<COLORREF>(-1);
    std::string start = value.substr(0, 3);
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (start == "rgb") {
        unsigned red = 0, green = 0, blue = 0;
        std::sscanf(value.c_str() + 3, "(%u,%u,%u)", &red, &green, &blue);
        return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
    }
    if (!value.empty() && value[0] == '#')
        return FromHex(value.c_str());
    std::string lower = value;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto found = ColourNames().find(lower);
    return FromHex(found != ColourNames().end() ? found->second.c_str() : "#cccccc");
}
