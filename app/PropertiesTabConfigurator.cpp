#include "PropertiesTabConfigurator.h"

#include "FontInfoProp.h"
#include "IRichEditWrapper.h"

namespace {

const PROPERTYID kFont = 28;

} // namespace

void CPropertiesTabConfigurator::SetCurrentPropertyValues(CComPtr<IRichEditWrapper> const& service)
{
    m_showsText = false;
    m_font = CFontInfo();
    if (!service)
        return;
    CFontInfoProp font(kFont);
    if (FAILED(service->GetSelectedItemsProperty(&font)))
        return;
    m_font = font.m_value;
    m_showsText = true;
}
