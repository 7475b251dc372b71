// The web page's view: a child widget of the renderer that never shows,
// inside which the engine opens the page's own widgets (drop-down lists),
// and which hands the drags that start in the page to the renderer.
#pragma once

#include "IWebKitInterface.h"

#include <QWidget>

class PageRenderer;

class DummyView : public QWidget, public IWebKitInterface
{
    Q_OBJECT
    Q_INTERFACES(IWebKitInterface)

public:
    explicit DummyView(PageRenderer* renderer);

    void startDragAndDrop(QMimeData* mime, Qt::DropActions actions) override;

private:
    PageRenderer* m_renderer;
};
