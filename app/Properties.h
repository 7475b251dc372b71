// The bridge between the application and the side panel's properties tab:
// owns the tab's configurator and passes it the changes it must show.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "ToolTypes.h"

class CPropertiesTab;
class CPropertiesTabConfigurator;
class IFoliosetDocument;
class IRichEditWrapper;

class CProperties
{
public:
    CProperties();

    // The in-place editor's selection or format changed (an empty service
    // when no text is edited).
    void OnTextEditSelectionChange(CComPtr<IRichEditWrapper> const& service);

    // The application's document changed: the tab follows the new one.
    void Register(boost::shared_ptr<IFoliosetDocument> const& document);
    void OnCurrentToolChange(TOOL tool, POINTER_ID pointer);
    void RefreshPropTabLayout();
    // The properties window built its tab model: the configurator drives it.
    void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab);

    const boost::shared_ptr<CPropertiesTabConfigurator>& configurator() const { return m_configurator; }

private:
    boost::shared_ptr<CPropertiesTabConfigurator> m_configurator;
};
