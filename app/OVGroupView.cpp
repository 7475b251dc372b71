/*
 * Fills itself with the page-group window and passes that window's close request on as its own
 * signal.
 */
#include "OVGroupView.h"

#include "PageGroupWnd.h"

#include <QVBoxLayout>

OVGroupView::OVGroupView(QWidget* parent)
    : QWidget(parent), m_window(new CPageGroupWnd(this))
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_window);
    connect(m_window, &CPageGroupWnd::notifyCloseView, this, &OVGroupView::closeView);
}

void OVGroupView::onDocumentChanged(IFoliosetDocumentPtr document)
{
    m_document = document;
    // A null document is remembered here, but the window is not told of it.
    if (document)
        m_window->currentDocumentChanged(document);
}
