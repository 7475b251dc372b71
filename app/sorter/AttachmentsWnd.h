// The side dock's attachments tab: the list of the document's attachments,
// the "Insert..." button for copies, shortcuts and hyperlinks, and the
// "Auto-hide" box.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"

class AttachmentsTableView;
class QCheckBox;
class QLineEdit;
class QProgressDialog;
class QVBoxLayout;

class AttachmentsWnd : public QWidget
{
    Q_OBJECT
public:
    // Asks for files to insert; tests put one in that answers at once.
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& title, const QString& folder)>;

    explicit AttachmentsWnd(QWidget* parent);
    ~AttachmentsWnd() override;

    HRESULT runSpecifiedAttachment(tagATTACHMENT_ID id);
    void onNumberOfAttachmentsChanged();
    void showProgressDialog(int count);
    void deleteProgressDialog(int value);
    void onAttachmentAdded(tagATTACHMENT_ID id);
    void onAttachmentDeleted(tagATTACHMENT_ID id);

    AttachmentsTableView* list() const { return m_list; }
    QWidget* hyperlinkWindow() const { return m_hyperlinkWindow; }
    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* urlField() const { return m_urlField; }
    QCheckBox* autoHideBox() const { return m_autoHide; }
    QProgressDialog* progressDialog() const { return m_progress; }

    static void setFileChooser(const FileChooser& chooser);

signals:
    void CurrentDocumentChanged(const IFoliosetDocumentPtr& document);
    void autoHideSideTab(int iState);

public slots:
    void insertFile();
    void insertShortcutToFile();
    void insertHyperlink();
    void setAnchor();
    void setUrl();
    void insertItem();
    void SlotCurrentDocumentChanged(const IFoliosetDocumentPtr& pDoc);
    void autoHideSlot(bool on);

private:
    void insertPaths(const QString& title, bool asShortcut);
    void unRegisterListeners();

    AttachmentsTableView* m_list;
    QWidget* m_hyperlinkWindow = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_urlField = nullptr;
    QString m_url;
    QString m_anchor;
    QCheckBox* m_autoHide = nullptr;
    QProgressDialog* m_progress = nullptr;
    IFoliosetDocumentPtr m_document;
    QVBoxLayout* m_layout = nullptr;
    // The document listened to and the listeners' ids there.
    IFoliosetDocumentPtr m_listenedDocument;
    int m_addedListener = -1;
    int m_deletedListener = -1;
};
