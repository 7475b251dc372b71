// The file form of one page: what its page file holds, read from or written
// to the page's SVG element. A page model fills itself from a form and
// fills a form from itself.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "MixedRealityHotspot.h"
#include "brushconfig.h"
#include "pagesnap.h"

class IORVELXMLWriter;
class ITempFileManager;
class TiXmlElement;

class CTemplateInfo
{
public:
    // An empty form bound to the working folder.
    explicit CTemplateInfo(ITempFileManager* manager);
    virtual ~CTemplateInfo();

    CTemplateInfo(const CTemplateInfo&) = delete;
    CTemplateInfo& operator=(const CTemplateInfo&) = delete;

    // Reading and writing the page element, and folding the objects into
    // the protected layer, belong to the page file reader and writer; until
    // they are given, these answer E_NOTIMPL and change nothing.
    virtual HRESULT ReadPageFromXML(TiXmlElement* element, bool forObjects, bool flag);
    virtual HRESULT WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber);
    virtual HRESULT MoveAnnotationsToProtectedLayer();

    ITempFileManager* m_pTempFileManager;
    PAGE_ID m_PageId;
    CRect m_rcScreenCurtain;
    ULONG m_nShadeType;
    int m_nPageHeight;
    CAtlString m_strTitle;
    CPageSnap m_PageSnap;
    CComPtr<IAnnotation4Base> m_pProtectedNonRepeatingPattern;
    CComPtr<IAnnotation4Base> m_pProtectedRepeatingPattern;
    CAtlString m_strPageGuid;
    CAtlString m_strPageScript;
    SDBrushConfigure m_BackgroundBrush;
    bool m_bMixedRealityMode;
    boost::shared_ptr<CMixedRealityHotspot> m_pMixedRealityHotspots;
    // The objects in file order.
    CAnnotationArray m_Annotations;
};
