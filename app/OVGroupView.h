// The page-group editor, shown in the main window's central stack in place
// of the whiteboard view: it holds the page-group window.
#pragma once

#include "FoliosetAppTypes.h"

#include <QWidget>

class CPageGroupWnd;

class OVGroupView : public QWidget
{
    Q_OBJECT
public:
    explicit OVGroupView(QWidget* parent);

    IFoliosetDocumentPtr document() const { return m_document; }
    CPageGroupWnd* groupWindow() const { return m_window; }

signals:
    // The teacher opened a page: leave the group view.
    void closeView();

public slots:
    void onDocumentChanged(IFoliosetDocumentPtr document);

private:
    IFoliosetDocumentPtr m_document;
    CPageGroupWnd* m_window;
};
