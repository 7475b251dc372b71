// The web page's view: a child widget of the renderer that never shows,
// inside which the engine opens the page's own widgets (drop-down lists).
#pragma once

#include <QWidget>

class PageRenderer;

class DummyView : public QWidget
{
    Q_OBJECT

public:
    explicit DummyView(PageRenderer* renderer);

private:
    PageRenderer* m_renderer;
};
