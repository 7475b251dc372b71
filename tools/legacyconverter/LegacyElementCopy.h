// Writes a parsed element back out as it was read: what the repairs of old
// page content fall back to.
#pragma once

#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class IORVELXMLWriter;
class TiXmlDocument;

// The document's first element with all its children, unescaped into the
// writer; E_INVALIDARG without an element or a writer.
HRESULT WriteFirstElementUnchanged(const boost::shared_ptr<TiXmlDocument>& document,
                                   IORVELXMLWriter* writer);
