// The modal "Insert Link" dialog: sets, changes or removes the link of the
// selected objects through four tabs (web address, page, file, attachment),
// opening on the tab that fits the existing link. GUI thread only.
#pragma once

#include <QDialog>

#include <memory>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"

class COrvelFilePath;
class IFoliosetDocument;
class OVAttachmentTab;
class OVFileBrowseTab;
class OVPageTab;
class OVWebTab;
class Panel;
class QAbstractButton;
class QButtonGroup;
struct Ui_LinkDialog;

class OVLinkDialog : public QDialog
{
    Q_OBJECT

public:
    // The flag is what the insert-link command knows of the selected kinds;
    // the dialog does not need it.
    OVLinkDialog(CAtlString& link, const boost::shared_ptr<IFoliosetDocument>& document, int launch, bool flag,
                 QWidget* parent = nullptr);
    ~OVLinkDialog() override;

    // Results, read after an accepted exec().
    CAtlString GetLink() const { return m_link; }
    CAtlString GetTextToDisplay() const { return m_text; }
    int GetLaunchArea() const { return m_launch; }
    bool IsRemoveLink() const { return m_removeLink; }

    // True, with the path, when the link is to be made by first copying a
    // file into the document's attachments.
    bool NeedToAddFileToAttachments(COrvelFilePath& path);

    Panel* currentPanel() const { return m_current; }
    OVWebTab* webTab() const { return m_web; }
    OVPageTab* pageTab() const { return m_page; }
    OVFileBrowseTab* fileTab() const { return m_file; }
    OVAttachmentTab* attachmentTab() const { return m_attachment; }

public slots:
    void onTabChanged(QAbstractButton* button);
    void onOkClicked();
    void onCancelClicked();
    void onRemoveLinkClicked();
    void onHelpClicked();

private:
    void ShowCorrectPanelWithInitialLink();
    void InitSwitchablePanels(const boost::shared_ptr<IFoliosetDocument>& document);
    void showPanel(Panel* panel);

    CAtlString m_link;
    CAtlString m_text;
    int m_launch = 0;
    bool m_removeLink = false;
    boost::shared_ptr<IFoliosetDocument> m_document;
    std::unique_ptr<Ui_LinkDialog> ui;
    OVWebTab* m_web = nullptr;
    OVPageTab* m_page = nullptr;
    OVFileBrowseTab* m_file = nullptr;
    OVAttachmentTab* m_attachment = nullptr;
    QButtonGroup* m_buttons = nullptr;
    Panel* m_current = nullptr;
};
