#include "LegacyTextRepair.h"

#include "LegacyElementCopy.h"

HRESULT FixBroken9XText(const boost::shared_ptr<TiXmlDocument>& document, IORVELXMLWriter* writer)
{
    return WriteFirstElementUnchanged(document, writer);
}
