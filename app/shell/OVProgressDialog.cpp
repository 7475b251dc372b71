/*
 * Turns page and attachment reports into positions and labels of a QProgressDialog, in a loading
 * or a saving mode fixed by the constructor. Positions go through SetPos, which also notices a
 * Cancel and answers E_FAIL for the reports to pass back. The window is held by a QPointer and
 * tested again after events have run, because handling them may destroy it.
 */
#include "OVProgressDialog.h"

#include "WinTypes.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace {

QString label(const char* text)
{
    return QCoreApplication::translate("QProgressDialog", text);
}

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

OVProgressDialog::OVProgressDialog(QWidget* parent)
    : m_pDialog(new QProgressDialog(parent, Qt::WindowFlags()))
    , m_bLoading(true)
    , m_nPages(0)
    , m_nAttachments(0)
{
    m_pDialog->setLabelText(label("Loading Page 1"));
    m_pDialog->setMinimumDuration(1000);
    // Equal limits make Qt show a busy bar.
    m_pDialog->setRange(0, 0);
}

OVProgressDialog::OVProgressDialog(QWidget* parent, const QString& title, unsigned int pages,
                                   unsigned int attachments)
    : m_pDialog(new QProgressDialog(parent, Qt::WindowFlags()))
    , m_bLoading(false)
    , m_nPages(pages)
    , m_nAttachments(attachments)
{
    m_pDialog->setLabelText(label("Loading Page 1"));
    m_pDialog->setWindowTitle(title);
    // The default range of 0 to 100 fits the percentages used when saving.
    m_pDialog->setMinimumDuration(1000);
}

OVProgressDialog::~OVProgressDialog()
{
    // The parent may have taken the window with it already.
    delete m_pDialog.data();
}

int OVProgressDialog::SetPos(long position)
{
    if (!m_pDialog)
        return E_FAIL;
    m_pDialog->setValue(static_cast<int>(position));
    processPendingEvents();
    // The click on Cancel arrives while events are processed, so it is looked for only after that.
    if (m_pDialog && m_pDialog->wasCanceled()) {
        m_bCancelled = true;
        processPendingEvents();
        return E_FAIL;
    }
    return S_OK;
}

void OVProgressDialog::cancel()
{
    if (m_pDialog)
        m_pDialog->cancel();
}

int OVProgressDialog::OnPageFinished(unsigned int index)
{
    int result = S_OK;
    if (m_bLoading) {
        result = SetPos(index);
        if (m_pDialog)
            m_pDialog->setLabelText(label("Loading Page %1...").arg(index + 1));
    } else if (index + 1 == m_nPages) {
        // The last page: the attachments come next, if there are any.
        if (m_nAttachments != 0 && m_pDialog)
            m_pDialog->setLabelText(label("Saving attachment %1 of %2").arg(1).arg(m_nAttachments));
    } else if (m_nPages != 0) {
        // With 4 pages, index 0 gives 25 and the label already names page 2. Index 3 takes the
        // branch above and leaves the bar at 75.
        result = SetPos((index + 1) * 100 / m_nPages);
        if (m_pDialog)
            m_pDialog->setLabelText(label("Saving page %1 of %2").arg(index + 2).arg(m_nPages));
    }
    processPendingEvents();
    return result;
}

int OVProgressDialog::OnPageConverted(unsigned int)
{
    return S_OK;
}

int OVProgressDialog::pagesDonePosition() const
{
    // Where the page reports left the bar: the last page sets no position.
    return m_nPages > 1 ? static_cast<int>((m_nPages - 1) * 100 / m_nPages) : 0;
}

int OVProgressDialog::OnAttachmentFinished(unsigned int index)
{
    if (m_bLoading) {
        if (m_pDialog)
            m_pDialog->setLabelText(label("Loading attachment %1").arg(index + 1));
        processPendingEvents();
        return S_OK;
    }
    // The attachments share out what the pages left of the bar.
    const int base = pagesDonePosition();
    // With 4 pages and 2 attachments the base is 75: index 0 gives 75, index 1 gives 75 + 25 / 2 =
    // 87 and index 2 gives 100. With no attachments the fraction is 1 / 1, which fills the bar and
    // avoids dividing by zero.
    const unsigned int done = m_nAttachments == 0 ? 1 : std::min(index, m_nAttachments);
    const unsigned int of = m_nAttachments == 0 ? 1 : m_nAttachments;
    const int result = SetPos(base + static_cast<int>((100 - base) * done / of));
    if (index != m_nAttachments && m_pDialog)
        m_pDialog->setLabelText(label("Saving attachment %1 of %2").arg(index + 1).arg(m_nAttachments));
    processPendingEvents();
    return result;
}

void OVProgressDialog::SetCaptionWhenConvertingPages()
{
}

void OVProgressDialog::destroyWnd()
{
    if (m_pDialog)
        m_pDialog->close();
}
