#include "CPatternUtility.h"

#include "LegacyElementCopy.h"

HRESULT CPatternUtility::CheckPattern(const boost::shared_ptr<TiXmlDocument>& document,
                                      IORVELXMLWriter* writer)
{
    return WriteFirstElementUnchanged(document, writer);
}
