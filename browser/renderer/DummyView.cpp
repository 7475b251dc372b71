/*
 * Passes a drag started in the page on to the renderer, its parent.
 */
#include "DummyView.h"

#include "PageRenderer.h"

DummyView::DummyView(PageRenderer* renderer) : QWidget(renderer), m_renderer(renderer) {}

void DummyView::startDragAndDrop(QMimeData* mime, Qt::DropActions actions)
{
    m_renderer->startDragAndDrop(mime, actions);
}
