#include "DummyView.h"

#include "PageRenderer.h"

DummyView::DummyView(PageRenderer* renderer) : QWidget(renderer), m_renderer(renderer) {}
