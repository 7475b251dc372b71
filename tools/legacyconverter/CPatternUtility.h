// Repairs the tiled backgrounds of old lesson pages on their way into the
// current format. For now the pattern is written as it was read; the
// repairs themselves come with the background conversion.
#pragma once

#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class IORVELXMLWriter;
class TiXmlDocument;

class CPatternUtility
{
public:
    // Writes the document's first element, repaired, unescaped into the
    // writer.
    static HRESULT CheckPattern(const boost::shared_ptr<TiXmlDocument>& document,
                                IORVELXMLWriter* writer);
};
