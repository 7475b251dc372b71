// The page-group editor, shown in the main window's central stack in place
// of the whiteboard view: the page-group window with an "Add Group" button,
// a hint and a close button that goes back to the whiteboard view.
#pragma once

#include "FoliosetAppTypes.h"

#include <QWidget>

class CPageGroupWnd;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The panel's form.
class Ui_GroupView
{
public:
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QPushButton* AddGroupButton;
    QLabel* label;
    QToolButton* CloseToolButton;
    CPageGroupWnd* PageGroupWnd;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class OVGroupView : public QWidget
{
    Q_OBJECT
public:
    explicit OVGroupView(QWidget* parent);

    IFoliosetDocumentPtr document() const { return m_document; }
    CPageGroupWnd* groupWindow() const { return m_ui.PageGroupWnd; }
    const Ui_GroupView& form() const { return m_ui; }

signals:
    // The close button or the page-group window asks to leave the editor;
    // the main window switches back to the whiteboard view.
    void closeView();

public slots:
    void onDocumentChanged(IFoliosetDocumentPtr document);
    // A new "Untitled" group with one new page after the last group, as one
    // undo step, shown with its title open for typing.
    void addNewGroup();

private:
    IFoliosetDocumentPtr m_document;
    Ui_GroupView m_ui;
};
