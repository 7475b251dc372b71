/*
 * Builds a page form with height 600 around a file manager it does not own or free; its read,
 * write and fold methods answer E_NOTIMPL.
 */
#include "TemplateInfo.h"

CTemplateInfo::CTemplateInfo(ITempFileManager* manager)
    : m_pTempFileManager(manager),
      m_rcScreenCurtain(0, 0, 0, 0),
      m_nShadeType(0),
      m_nPageHeight(600),
      m_bMixedRealityMode(false)
{
}

CTemplateInfo::~CTemplateInfo() {}

HRESULT CTemplateInfo::ReadPageFromXML(TiXmlElement*, bool, bool)
{
    return E_NOTIMPL;
}

HRESULT CTemplateInfo::WritePageToXML(IORVELXMLWriter*, XSAVE, long)
{
    return E_NOTIMPL;
}

HRESULT CTemplateInfo::MoveAnnotationsToProtectedLayer()
{
    return E_NOTIMPL;
}
