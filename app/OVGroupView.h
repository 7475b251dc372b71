// The page-group editor, shown in the main window's central stack in place
// of the whiteboard view.
#pragma once

#include "FoliosetAppTypes.h"

#include <QWidget>

class OVGroupView : public QWidget
{
    Q_OBJECT
public:
    explicit OVGroupView(QWidget* parent);

    IFoliosetDocumentPtr document() const { return m_document; }

public slots:
    void onDocumentChanged(IFoliosetDocumentPtr document);

private:
    IFoliosetDocumentPtr m_document;
};
