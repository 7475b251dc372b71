/*
 * Lists a document's attachments in a two-column table and turns the current row into a link and
 * its text. addAttachments stores the document and fills the rows, putting each attachment's id
 * into the first cell. getFinalHREF and getTextToDisplay go back from the current row to that id
 * and ask the document again through currentInfo, so they don't depend on the text in the table.
 * setInitialHREF works the other way, from a link to a row, and finds nothing before a document is
 * set. Clicks and showing the tab report through enableOK whether there is a row to link to.
 */
#include "OVAttachmentTab.h"

#include <QShowEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "DesktopInfo.h"
#include "FormLayouts.h"
#include "IAttachmentsModel.h"
#include "IFoliosetDocument.h"
#include "IPublicAttachmentInfo.h"
#include "LinkDialogPrompts.h"
#include "orvelfileutils.h"

struct Ui_AttachmentTab {
    QVBoxLayout* vboxLayout;
    QTreeView* treeView;

    void setupUi(QWidget* tab)
    {
        tab->setObjectName(QStringLiteral("AttachmentTab"));
        tab->resize(400, 300);
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 9, tab);
        treeView = new QTreeView(tab);
        treeView->setObjectName(QStringLiteral("treeView"));
        vboxLayout->addWidget(treeView);
        tab->setWindowTitle(QString());
    }
};

namespace {

// The id is stored under this role in column 0 only, so readers must go to that column whichever
// cell is current.
const int kIdRole = Qt::UserRole + 1;
// 19 characters long. getTextToDisplay and setInitialHREF cut it off with Mid(19), so those
// numbers must change with it.
const wchar_t* const kAttachmentPrefix = L"file://attachments/";

// The name of the file as stored, which can differ from the display name.
CAtlString storedName(IPublicAttachmentInfo& info)
{
    return COrvelFilePath(info.GetRawFilePath()).GetFileName();
}

QString storedExtension(IPublicAttachmentInfo& info)
{
    return COrvelFilePath(info.GetRawFilePath()).GetFileExtension();
}

} // namespace

OVAttachmentTab::OVAttachmentTab(QWidget* parent)
    : Panel(parent), ui(new Ui_AttachmentTab), m_model(new QStandardItemModel(0, 2, this))
{
    ui->setupUi(this);
    m_model->setHorizontalHeaderLabels(QStringList() << tr("File Name") << tr("Size"));
    ui->treeView->setModel(m_model);
    ui->treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click is passed on as doubleClick, so it must not open a cell editor.
    ui->treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui->treeView, &QTreeView::clicked, this, &OVAttachmentTab::onSlotClicked);
    connect(ui->treeView, &QTreeView::doubleClicked, this, &OVAttachmentTab::doubleClick);
}

OVAttachmentTab::~OVAttachmentTab() = default;

void OVAttachmentTab::InitWithDocument(const boost::shared_ptr<IFoliosetDocument>& document)
{
    addAttachments(document);
}

void OVAttachmentTab::addAttachments(const boost::shared_ptr<IFoliosetDocument>& document)
{
    m_document = document;
    // Removes the rows alone; QStandardItemModel::clear would take the header labels as well. A
    // null document thus leaves an empty table under its headings.
    m_model->removeRows(0, m_model->rowCount());
    boost::shared_ptr<IAttachmentsModel> attachments = document ? document->GetAttachmentsModel() : nullptr;
    if (!attachments)
        return;
    CAtlArray<tagATTACHMENT_ID> ids;
    attachments->GetAttachmentIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        // A failed lookup costs one message and one missing row; the loop goes on with the
        // remaining attachments.
        if (FAILED(attachments->GetAttachmentInfo(ids[i], &info)) || !info) {
            LinkDialogPrompts::current().critical(
                this, tr("Orvel Board software encountered an error with an attachment. We recommend that you save "
                         "your file and restart Folioset software."));
            continue;
        }
        QString size, type;
        // The type text serves only to choose the row's icon. Shortcuts and web addresses show a
        // word in the size column, while other attachments show the bare number, so a size of 2048
        // reads "2048".
        switch (info->GetAttachmentType()) {
        case ATTACHMENT_SHORTCUT:
            size = tr("Shortcut");
            type = storedExtension(*info);
            break;
        case ATTACHMENT_URL:
            size = tr("URL");
            type = QStringLiteral("html");
            break;
        default:
            size = QString::number(qulonglong(info->GetSize()));
            type = storedExtension(*info);
            break;
        }
        insertAttachmentData(info->GetDisplayName(), size, type);
        // insertAttachmentData fills just the two visible cells, so the id is added here to the
        // row it has appended last.
        m_model->item(m_model->rowCount() - 1, 0)->setData(QString(ids[i]), kIdRole);
    }
}

void OVAttachmentTab::insertAttachmentData(const QString& name, const QString& size, const QString& type)
{
    auto* nameItem = new QStandardItem(DesktopInfo::getIcon(type), name);
    auto* sizeItem = new QStandardItem(size);
    m_model->appendRow(QList<QStandardItem*>() << nameItem << sizeItem);
}

bool OVAttachmentTab::hasCurrentRow() const
{
    return ui->treeView->currentIndex().isValid();
}

// Null when no row is current, when there is no document or attachments model, or when the lookup
// fails. Callers have to test the result.
boost::shared_ptr<IPublicAttachmentInfo> OVAttachmentTab::currentInfo() const
{
    boost::shared_ptr<IPublicAttachmentInfo> info;
    const QModelIndex current = ui->treeView->currentIndex();
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    if (!current.isValid() || !attachments)
        return info;
    // The current cell may be in the size column, so the id is fetched from column 0 of the same
    // row.
    const QString id = m_model->index(current.row(), 0).data(kIdRole).toString();
    if (FAILED(attachments->GetAttachmentInfo(tagATTACHMENT_ID(id), &info)))
        info.reset();
    return info;
}

CAtlString OVAttachmentTab::getFinalHREF()
{
    boost::shared_ptr<IPublicAttachmentInfo> info = currentInfo();
    if (!info)
        return CAtlString();
    switch (info->GetAttachmentType()) {
    case ATTACHMENT_SHORTCUT: return CAtlString(L"file://") + info->GetHREF();
    case ATTACHMENT_URL: return info->GetHREF();
    default: return CAtlString(kAttachmentPrefix) + storedName(*info);
    }
}

CAtlString OVAttachmentTab::getTextToDisplay()
{
    boost::shared_ptr<IPublicAttachmentInfo> info = currentInfo();
    if (!info)
        return CAtlString();
    const CAtlString name = info->GetDisplayName();
    if (!name.IsEmpty())
        return name;
    const CAtlString link = getFinalHREF();
    if (QString(link).startsWith(QString::fromWCharArray(kAttachmentPrefix)))
        return link.Mid(19);
    return link;
}

// A copied attachment's link names its stored file, which gets a number when
// its name was already taken; the display name is still looked up for links
// written by other means.
void OVAttachmentTab::setInitialHREF(CAtlString href)
{
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    if (!attachments)
        return;
    const CAtlString name = href.Mid(19);
    int found = -1;
    for (int row = 0; row < m_model->rowCount() && found < 0; ++row) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        const QString id = m_model->index(row, 0).data(kIdRole).toString();
        // Only stored files are compared here, ignoring case, and the first match ends the loop.
        if (SUCCEEDED(attachments->GetAttachmentInfo(tagATTACHMENT_ID(id), &info)) && info &&
            info->GetAttachmentType() == ATTACHMENT_FILE &&
            QString(storedName(*info)).compare(QString(name), Qt::CaseInsensitive) == 0)
            found = row;
    }
    if (found < 0) {
        const QString id = QString(attachments->FindFile(name));
        // An empty id means no match and must not be compared, since a row without an id reads as
        // empty text too.
        for (int row = 0; row < m_model->rowCount() && found < 0 && !id.isEmpty(); ++row) {
            if (m_model->index(row, 0).data(kIdRole).toString() == id)
                found = row;
        }
    }
    // Setting the current index emits no clicked signal, so enableOK follows from showEvent or
    // from a later click. Without a match the current row stays as it was.
    if (found >= 0)
        ui->treeView->setCurrentIndex(m_model->index(found, 0));
}

void OVAttachmentTab::onSlotClicked(const QModelIndex&)
{
    emit enableOK(hasCurrentRow());
}

void OVAttachmentTab::showEvent(QShowEvent* event)
{
    Panel::showEvent(event);
    emit enableOK(hasCurrentRow());
}
