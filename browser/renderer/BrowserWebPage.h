// The renderer's one web page. Its dialogs, error page and navigation rules
// come with the page's own behaviour; so far it is the engine's page.
#pragma once

#include <QWebPage>

class PageRenderer;

class BrowserWebPage : public QWebPage
{
    Q_OBJECT

public:
    BrowserWebPage(PageRenderer* renderer, QObject* parent);

private:
    PageRenderer* m_renderer;
};
