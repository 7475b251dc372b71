#include "Properties.h"

#include "IRichEditWrapper.h"
#include "PropertiesTabConfigurator.h"

CProperties::CProperties()
    : m_configurator(new CPropertiesTabConfigurator())
{
}

void CProperties::OnTextEditSelectionChange(CComPtr<IRichEditWrapper> const& service)
{
    if (m_configurator)
        m_configurator->SetCurrentPropertyValues(service);
}

void CProperties::Register(boost::shared_ptr<IFoliosetDocument> const& document)
{
    if (m_configurator)
        m_configurator->Register(document);
}

void CProperties::OnCurrentToolChange(TOOL tool, POINTER_ID pointer)
{
    if (m_configurator)
        m_configurator->OnCurrentToolChange(tool, pointer);
}

void CProperties::RefreshPropTabLayout()
{
    if (m_configurator)
        m_configurator->RefreshPropTabLayout();
}

void CProperties::SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab)
{
    if (m_configurator)
        m_configurator->SetPropertiesTab(tab);
}
