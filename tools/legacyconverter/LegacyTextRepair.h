// Rebuilds the text elements of old lesson pages. For now the text element
// is written as it was read; the rebuilding comes with the legacy text
// model.
#pragma once

#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class IORVELXMLWriter;
class TiXmlDocument;

// The document's first element is the old text element; the result goes to
// the writer as raw element contents.
HRESULT FixBroken9XText(const boost::shared_ptr<TiXmlDocument>& document, IORVELXMLWriter* writer);
