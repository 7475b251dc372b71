// Rebuilds the text elements of old lesson pages: the old runs are
// regrouped and measured by the legacy text model, given a transform for
// their new box, made into a real text object, rewrapped in its edit box,
// placed where the old text stood and written in the object's own XML.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "WinTypes.h"

#include <boost/shared_ptr.hpp>

class IAnnotation4Base;
class IORVELXMLWriter;
class TiXmlDocument;

// The document's first element is the old text element; the result goes to
// the writer as raw element contents. A text that already has an edit width
// is copied unchanged.
HRESULT FixBroken9XText(const boost::shared_ptr<TiXmlDocument>& document, IORVELXMLWriter* writer);
// textWriter holds one rebuilt text element; result receives its final XML.
HRESULT FixTextAlignment(IORVELXMLWriter* textWriter, CAtlStringA& result, float scale);
// Places a text object from its edit rectangle; keepRightEdge keeps the
// right and bottom edges there (for right-justified text).
void PositionAnnotationFromEditRect(CComPtr<IAnnotation4Base> object, float scale, CRect rect,
                                    bool keepRightEdge);
// The fixed mapping that stands in for a view in this windowless program.
CPoint MockConvertFromDocumentToWindowCoordinates(CPoint point);
CPoint MockConvertFromWindowToDocumentCoordinates(CPoint point);
