/*
 * Turns the parsed first element back into text and passes that to the writer; a null document
 * counts as having no element, and a failed read writes nothing.
 */
#include "LegacyElementCopy.h"

#include "createorvelxmlwriter.h"
#include "tinyxml.h"
#include "xmlgetfromnode.h"

HRESULT WriteFirstElementUnchanged(const boost::shared_ptr<TiXmlDocument>& document,
                                   IORVELXMLWriter* writer)
{
    const TiXmlElement* element = document ? document->FirstChildElement() : nullptr;
    if (!element || !writer)
        return E_INVALIDARG;
    CAtlStringA text;
    const HRESULT hr = CXMLElementReader::GetNodeXML(element, text);
    if (FAILED(hr))
        return hr;
    return writer->WriteElementContents(text.GetString());
}
