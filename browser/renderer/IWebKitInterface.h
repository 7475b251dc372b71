// What the web engine asks of the page's view when a drag starts in the
// page: the renderer has no window on screen to drag from, so the drag is
// handed to the plug-in instead.
#pragma once

#include <QtPlugin>

class QMimeData;

class IWebKitInterface
{
public:
    virtual ~IWebKitInterface() = default;
    virtual void startDragAndDrop(QMimeData* mime, Qt::DropActions actions) = 0;
};

#define IWebKitInterface_iid "com.orvel.Folioset.IWebKitInterface/1.0"
Q_DECLARE_INTERFACE(IWebKitInterface, IWebKitInterface_iid)
