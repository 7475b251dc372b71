#include "BrowserWebPage.h"

BrowserWebPage::BrowserWebPage(PageRenderer* renderer, QObject* parent) : QWebPage(parent), m_renderer(renderer) {}
