// A property a page script puts straight on an object (line_color=,
// fill_color=, transparency=, line_thickness=, line_dashstyle=,
// straightlineends=, mirror_horizontal!, mirror_vertical!, set_property), as
// the script API puts it: on the object itself, with no command and no event.
#pragma once

#include <random>
#include <string>

#include "AnnProp.h"
#include "IAnnotation4Base.h"

// Puts one at random on the object; the script route's name.
inline std::string PutAsAScript(IAnnotation4Base* object, std::mt19937& rng)
{
    if (object == nullptr)
        return "script put on nothing";
    const ULONG colour = 0xFF000000u | ULONG(rng() % 0xFFFFFF);
    switch (rng() % 9) {
    case 0:
        object->PutProperty(CColorProp(PROPID_LINECOLOR, colour));
        return "line_color=";
    case 1:
        object->PutProperty(CColorProp(PROPID_FILLCOLOR, colour));
        return "fill_color=";
    case 2:
        object->PutProperty(CLongProp(PROPID_TRANSPARENCY, LONG(rng() % 256)));
        return "transparency=";
    case 3:
        object->PutProperty(CLongProp(PROPERTYID(3), LONG(1 + rng() % 12)));
        return "line_thickness=";
    case 4:
        object->PutProperty(CDashStyleProp(PROPERTYID(21), eSDDashStyle(rng() % 4)));
        return "line_dashstyle=";
    case 5:
        object->PutProperty(CLongProp(PROPERTYID(34), LONG(rng() % 4)));
        return "straightlineends=";
    case 6:
    case 7: {
        // The mirror turns over what the object says it is.
        const PROPERTYID side = PROPERTYID(rng() % 2 == 0 ? 50 : 51);
        CBoolProp mirrored(side, false);
        object->GetProperty(&mirrored);
        object->PutProperty(CBoolProp(side, !mirrored.m_value));
        return side == PROPERTYID(50) ? "mirror_horizontal!" : "mirror_vertical!";
    }
    default:
        // set_property with an animation's kind.
        object->PutProperty(CLongProp(PROPERTYID(65), LONG(rng() % 3)));
        return "set_property";
    }
}
