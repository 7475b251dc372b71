#include "OVGroupView.h"

OVGroupView::OVGroupView(QWidget* parent)
    : QWidget(parent)
{
}

void OVGroupView::onDocumentChanged(IFoliosetDocumentPtr document)
{
    m_document = document;
}
