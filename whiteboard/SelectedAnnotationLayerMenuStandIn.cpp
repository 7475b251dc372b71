// Opening the object menu from the menu button. The menu itself (what the
// selection allows, the locked and cloner menus) belongs to the layer's
// object menus; until then the host is asked for the plain object menu.
#include "SelectedAnnotationLayer.h"

#include "ContextMenuSettings.h"
#include "IWhiteboardPageLayerHost.h"

void CSelectedAnnotationLayer::InvokeRightClickMenu(CPoint point)
{
    if (!m_host)
        return;
    tagCONTEXT_MENU_SETTINGS settings{};
    m_host->ShowContextMenu(&settings, tagPOINT{point.x, point.y}, ANNOTATION_TYPE(0),
                            GetSelectionID(m_currentPointerID));
}
