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
