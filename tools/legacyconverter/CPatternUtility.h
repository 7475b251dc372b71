// Repairs the tiled backgrounds of old lesson pages on their way into the
// current format: a drawing shorter than its tile gets an invisible rectangle
// of the tile's height, and the lines of the page's main pattern are drawn
// out across the page.
#pragma once

#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class IORVELXMLWriter;
class TiXmlDocument;
class TiXmlElement;

class CPatternUtility
{
public:
    // Writes the document's first element, repaired, unescaped into the
    // writer.
    static HRESULT CheckPattern(const boost::shared_ptr<TiXmlDocument>& document,
                                IORVELXMLWriter* writer);
    static void CheckPatternHeight(TiXmlElement* pattern);
    static void CheckForMainPattern(TiXmlElement* pattern);
    // Repeats the group's lines every width units up to the page width.
    static void FixMainPattern(TiXmlElement* group, long width);
};
