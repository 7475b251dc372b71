// The link dialog's "Current Attachments" tab: the document's attachments
// (stored copies, shortcuts and web addresses) and a link to the chosen one.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"
#include "Panel.h"

class IFoliosetDocument;
class IPublicAttachmentInfo;
class QModelIndex;
class QShowEvent;
class QStandardItemModel;
struct Ui_AttachmentTab;

class OVAttachmentTab : public Panel
{
    Q_OBJECT

public:
    explicit OVAttachmentTab(QWidget* parent);
    ~OVAttachmentTab() override;

    // The same as addAttachments; called once by the dialog.
    void InitWithDocument(const boost::shared_ptr<IFoliosetDocument>& document);
    // Stores the document and lists its attachments.
    void addAttachments(const boost::shared_ptr<IFoliosetDocument>& document);
    // Appends a row from the name, the size text and the file type.
    void insertAttachmentData(const QString& name, const QString& size, const QString& type);

    CAtlString getTextToDisplay() override;
    CAtlString getFinalHREF() override;
    void setInitialHREF(CAtlString href) override;

    QStandardItemModel* model() const { return m_model; }

signals:
    // A row was double-clicked: the dialog takes it as OK.
    void doubleClick();

public slots:
    void onSlotClicked(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    boost::shared_ptr<IPublicAttachmentInfo> currentInfo() const;
    bool hasCurrentRow() const;

    std::unique_ptr<Ui_AttachmentTab> ui;
    QStandardItemModel* m_model;
    boost::shared_ptr<IFoliosetDocument> m_document;
};
