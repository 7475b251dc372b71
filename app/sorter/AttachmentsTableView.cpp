// The attachments list: its rows, their refresh and opening an attachment.
#include "AttachmentsTableView.h"

#include "ConvertUtils.h"
#include "DesktopInfo.h"
#include "IAttachmentsModel.h"
#include "IFoliosetDocument.h"
#include "IPublicAttachmentInfo.h"
#include "MainWindow.h"
#include "OVAppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The high bit is set, so FAILED() holds for this value.
const HRESULT kFailed = HRESULT(0x80004005);

// A static inside a function is made at first use, so a handler can be installed at any moment of
// start-up. It is shared by all attachment lists; while it is empty, ask() shows a message box.
AttachmentsTableView::Question& question()
{
    static AttachmentsTableView::Question instance;
    return instance;
}

AttachmentsTableView::Message& message()
{
    static AttachmentsTableView::Message instance;
    return instance;
}

void tell(const QString& text)
{
    AttachmentsTableView::inform(CMainWindow::instance(), text);
}

// An installed handler answers in place of the dialog. In the dialog No is the default button, and
// anything but Yes counts as a refusal.
bool ask(const QString& text)
{
    if (question())
        return question()(text);
    return QMessageBox::question(CMainWindow::instance(), OVAppInfo::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString toQ(const CAtlString& text)
{
    return ConvertUtils::ConvertCAtlStringToQString(text);
}

// The last line of the link file that the reader keeps: every line for a
// shortcut, the text after "URL=" for a hyperlink. Empty when unreadable.
QString readLinkFile(const QString& path, bool urlLines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    QString found;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!urlLines) {
            found = line;
            continue;
        }
        // The text before the mark is cut off with its four characters: "URL=abc" gives "abc".
        // Lines without the mark leave an earlier find untouched.
        const int at = line.indexOf(QLatin1String("URL="));
        if (at >= 0)
            found = line.mid(at + 4);
    }
    return found;
}

// What COrvelFilePath makes of a path: '/' separators, no trailing '/'.
QString asFilePath(const QString& text)
{
    const COrvelFilePath path(CAtlString(text.toStdWString().c_str()));
    return toQ(path.GetFilePathString());
}

} // namespace

// Installs the handler that answers ask() for every list; an empty function brings the message box
// back.
void AttachmentsTableView::setQuestion(const Question& q)
{
    question() = q;
}

// With a handler installed, the parent is not used and no window appears.
void AttachmentsTableView::inform(QWidget* parent, const QString& text)
{
    if (message())
        message()(text);
    else
        QMessageBox::information(parent, OVAppInfo::applicationName(), text, QMessageBox::Ok);
}

void AttachmentsTableView::setMessage(const Message& m)
{
    message() = m;
}

AttachmentsTableView::AttachmentsTableView(QWidget* parent) : QTreeView(parent), m_model(new QStandardItemModel(0, 2, this))
{
    setAcceptDrops(true);
    setDragEnabled(true);
    // attachmentOfRow finds an attachment by the texts shown in its row, so an edited name would
    // no longer lead to it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With this policy Qt emits customContextMenuRequested, which is connected to popupContextMenu
    // below.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    m_model->setHorizontalHeaderLabels(QStringList() << tr("File Name") << tr("Size"));
    setModel(m_model);
    header()->resizeSection(0, 150);
    header()->resizeSection(1, 100);
    connect(this, &QAbstractItemView::doubleClicked, this, &AttachmentsTableView::slotDoubleClicked);
    connect(this, &QWidget::customContextMenuRequested, this, &AttachmentsTableView::popupContextMenu);
}

AttachmentsTableView::~AttachmentsTableView() = default;

// Only the document is exchanged; the rows and the known count stay as they are.
// resetTotalAttachments followed by onNumberOfAttachmentsChanged fills the list anew.
void AttachmentsTableView::SlotCurrentDocumentChanged(const IFoliosetDocumentPtr& pDoc)
{
    m_document = pDoc;
}

// A double click on the size column does nothing.
void AttachmentsTableView::slotDoubleClicked(const QModelIndex& index)
{
    if (index.column() == 0)
        openAttachment(index.row());
}

// ---- Rows ---------------------------------------------------------------------------

QString AttachmentsTableView::sizeTextOf(unsigned long bytes) const
{
    // Whole kilobytes, rounded up, so that a small file never shows 0.
    return QString::number((bytes + 1023) / 1024) + QStringLiteral(" K");
}

// With the known count back at 0, the next onNumberOfAttachmentsChanged takes any attachment as an
// addition and fills the list. Rows are removed singly because clearing the model would also drop
// the column headings.
void AttachmentsTableView::resetTotalAttachments()
{
    m_knownCount = 0;
    while (m_model->rowCount() > 0)
        m_model->removeRow(0);
}

// Compares the document's count with the one seen last: from 2 to 3 rows are added, from 3 to 1
// rows are dropped, and an equal count touches nothing. Without a document or its model the known
// count is kept.
void AttachmentsTableView::onNumberOfAttachmentsChanged()
{
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    if (!attachments)
        return;
    CAtlArray<tagATTACHMENT_ID> ids;
    attachments->GetAttachmentIDs(ids);
    const int count = int(ids.GetCount());
    if (count > m_knownCount)
        canInsertAttachment();
    else if (count < m_knownCount)
        canDeleteAttachment();
    m_knownCount = count;
}

// Goes through all attachments, not just the new ones, and skips those that already have a row. It
// uses m_document unchecked, so the caller must have made sure that a document and its attachments
// model exist.
void AttachmentsTableView::canInsertAttachment()
{
    boost::shared_ptr<IAttachmentsModel> attachments = m_document->GetAttachmentsModel();
    CAtlArray<tagATTACHMENT_ID> ids;
    attachments->GetAttachmentIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        if (FAILED(attachments->GetAttachmentInfo(ids[i], &info)) || !info)
            continue;
        const QString name = toQ(info->GetDisplayName());
        QString sizeText;
        QString extension;
        // The second column shows the kind for links and the size for files. attachmentOfRow reads
        // the kind back from this text, so both places must use the same translated words.
        switch (info->GetAttachmentType()) {
        case ATTACHMENT_SHORTCUT:
            sizeText = tr("Shortcut");
            extension = QFileInfo(toQ(info->GetRawFilePath())).suffix();
            break;
        case ATTACHMENT_URL:
            sizeText = tr("URL");
            extension = QStringLiteral("html");
            break;
        default:
            sizeText = sizeTextOf(info->GetSize());
            extension = QFileInfo(toQ(info->GetRawFilePath())).suffix();
            break;
        }
        // Name and size text together identify a row, so two attachments alike in both share one.
        if (!AlreadyInAttachmentsModelRows(name, sizeText))
            insertAttachmentData(name, sizeText, extension);
    }
}

// A row goes when its attachment can no longer be found. The index advances only past a row that
// stays, since a removal moves the next one up: with B gone from A, B, C, row 1 is removed and C
// is then checked as row 1.
void AttachmentsTableView::canDeleteAttachment()
{
    for (int row = 0; row < m_model->rowCount();) {
        if (attachmentOfRow(row).IsEmpty())
            m_model->removeRow(row);
        else
            ++row;
    }
}

void AttachmentsTableView::insertAttachmentData(const QString& name, const QString& sizeText, const QString& extension)
{
    // The row must exist before its cells are filled, since setData on an invalid index is
    // refused.
    const int row = m_model->rowCount();
    m_model->insertRow(row);
    m_model->setData(m_model->index(row, 0), name, Qt::DisplayRole);
    m_model->setData(m_model->index(row, 0), DesktopInfo::getIcon(extension), Qt::DecorationRole);
    m_model->setData(m_model->index(row, 1), sizeText, Qt::DisplayRole);
}

bool AttachmentsTableView::AlreadyInAttachmentsModelRows(const QString& name, const QString& sizeText) const
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->index(row, 0).data().toString() == name && m_model->index(row, 1).data().toString() == sizeText)
            return true;
    return false;
}

// Looks the attachment up by the row's name and kind. No document, no model or a row out of range
// gives an empty id, which canDeleteAttachment and runSpecifiedAttachment both test for.
tagATTACHMENT_ID AttachmentsTableView::attachmentOfRow(int row) const
{
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    if (!attachments || row < 0 || row >= m_model->rowCount())
        return tagATTACHMENT_ID();
    const QString kindText = m_model->index(row, 1).data().toString();
    // Any text other than the two link words is a size, so "12 K" means a file.
    ATTACHMENT_TYPE kind = ATTACHMENT_FILE;
    if (kindText == tr("Shortcut"))
        kind = ATTACHMENT_SHORTCUT;
    else if (kindText == tr("URL"))
        kind = ATTACHMENT_URL;
    const QString name = m_model->index(row, 0).data().toString();
    return attachments->FindFile(CAtlString(name.toStdWString().c_str()), kind);
}

// ---- Opening ------------------------------------------------------------------------

void AttachmentsTableView::openAttachment(int row)
{
    runSpecifiedAttachment(attachmentOfRow(row));
}

bool AttachmentsTableView::mayOpen(const QString& target, ATTACHMENT_TYPE kind) const
{
    // The address or path comes from a received document: hand on without
    // asking only web and mail addresses and plain documents, never text
    // the opener could take for one of its options.
    if (target.isEmpty() || target.startsWith(QLatin1Char('-')))
        return false;
    if (kind == ATTACHMENT_URL) {
        const QString scheme = QUrl(target).scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp") ||
            scheme == QLatin1String("mailto"))
            return true;
    } else {
        // A regular file without execute permission passes unasked. A desktop entry can start a
        // program without that permission, so its suffix is checked too. Folders and missing files
        // lead to the question.
        const QFileInfo file(target);
        if (file.isFile() && !file.isExecutable() && file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0)
            return true;
    }
    return ask(tr("The attachment \"%1\" may start a program or open something other than a document. "
                  "Do you want to open it?")
                   .arg(target));
}

// Copies the stored file into a new folder and returns the copy's path, or an empty string when
// any step fails.
QString AttachmentsTableView::privateCopyOf(const QString& stored) const
{
    // A folder of our own, made afresh, so that the name cannot be taken by
    // another file first; it stays for the program that opens the copy.
    const QString temp = toQ(COrvelDirectoryPath::GetFoliosetTempDirectoryPath().GetDirectoryPathString());
    QDir().mkpath(temp);
    QTemporaryDir folder(QDir(temp).filePath(QStringLiteral("attachment-XXXXXX")));
    if (!folder.isValid())
        return QString();
    // Otherwise the folder would vanish with this local object on return, before the opening
    // program could read the copy.
    folder.setAutoRemove(false);
    const QString path = folder.filePath(QFileInfo(stored).fileName());
    QFile source(stored);
    // O_EXCL makes the call fail if the name exists, even as a symbolic link, and 0600 keeps other
    // users out while the content is written.
    const int out = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0 || !source.open(QIODevice::ReadOnly)) {
        // No QFile owns the descriptor yet, so it has to be closed by hand here. From the open
        // call below on, AutoCloseHandle leaves that to the QFile.
        if (out >= 0)
            ::close(out);
        return QString();
    }
    QFile copy;
    bool ok = copy.open(out, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    while (ok && !source.atEnd()) {
        // Blocks of 65536 bytes keep memory use small: a file of 150000 bytes goes over as 65536,
        // 65536 and 18928. A short write ends the loop as a failure.
        const QByteArray block = source.read(1 << 16);
        ok = copy.write(block) == block.size();
    }
    // close() reports nothing, so buffered data is flushed first to learn whether it could be
    // written.
    ok = ok && copy.flush();
    copy.close();
    // The finished copy becomes read-only for its owner and has no execute permission, so mayOpen
    // asks about it only if it is a desktop entry. An incomplete copy is removed.
    if (!ok || ::chmod(QFile::encodeName(path).constData(), 0400) != 0) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

// Works out what to open from the attachment's kind, lets mayOpen judge that final target and only
// then hands it to the desktop. Every refusal or error returns the failure code.
HRESULT AttachmentsTableView::runSpecifiedAttachment(tagATTACHMENT_ID id)
{
    boost::shared_ptr<IAttachmentsModel> attachments = m_document ? m_document->GetAttachmentsModel() : nullptr;
    boost::shared_ptr<IPublicAttachmentInfo> info;
    if (!attachments || id.IsEmpty() || FAILED(attachments->GetAttachmentInfo(id, &info)) || !info)
        return kFailed;
    const QString moved = tr("The file that this shortcut points to has been moved or no longer exists.");
    const QString stored = toQ(info->GetRawFilePath());
    const ATTACHMENT_TYPE kind = info->GetAttachmentType();
    QString target;
    if (kind == ATTACHMENT_URL) {
        // A link file that cannot be read or holds no address falls back to the stored path
        // itself.
        const QString address = readLinkFile(stored, true);
        target = address.isEmpty() ? stored : asFilePath(address);
    } else if (kind == ATTACHMENT_SHORTCUT) {
        const QString linked = readLinkFile(stored, false);
        target = linked.isEmpty() ? stored : linked;
        // A shortcut's target lies outside the document and may have gone since, so it is checked
        // before the user is asked anything.
        if (!QFileInfo::exists(target)) {
            tell(moved);
            return kFailed;
        }
    } else {
        if (!QFileInfo::exists(stored)) {
            tell(moved);
            return kFailed;
        }
        // The document's own file is never handed out.
        target = privateCopyOf(stored);
        if (target.isEmpty()) {
            tell(tr("The attachment could not be copied for opening."));
            return kFailed;
        }
    }
    // An absolute path starts with a slash, so a file named "-x" cannot be taken for an option. An
    // address is left alone, as it would be mangled by being treated as a file name.
    if (kind != ATTACHMENT_URL)
        target = QFileInfo(target).absoluteFilePath();
    if (!mayOpen(target, kind))
        return kFailed;
    DesktopInfo::runFile(target);
    // Success means only that the target was handed over; what runFile made of it is not looked
    // at.
    return 0;
}
