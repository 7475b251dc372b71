// The attachments tab's list: one row per attachment of the document (name
// and size), kept in step when the number of attachments changes; opening,
// cut, copy, paste, delete, dragging out and dropping in.
#pragma once

#include <functional>

#include <QRect>
#include <QTreeView>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"
#include "IPublicAttachmentInfo.h"
#include "orvelfileutils.h"

class QAction;
class QDrag;
class QMimeData;
class QStandardItemModel;
class QRubberBand;

class AttachmentsTableView : public QTreeView
{
    Q_OBJECT
public:
    // A yes/no question to the teacher; true for yes.
    using Question = std::function<bool(const QString& text)>;
    // An information box.
    using Message = std::function<void(const QString& text)>;
    // Runs a drag with the actions it allows to its end; tests put one in
    // that does not block.
    using DragRunner = std::function<void(QDrag* drag, Qt::DropActions actions)>;

    explicit AttachmentsTableView(QWidget* parent);
    ~AttachmentsTableView() override;

    void resetTotalAttachments();
    void onNumberOfAttachmentsChanged();
    // Appends the rows of attachments not shown yet.
    void canInsertAttachment();
    // Removes the rows whose attachment is gone.
    void canDeleteAttachment();
    void insertAttachmentData(const QString& name, const QString& sizeText, const QString& extension);
    bool AlreadyInAttachmentsModelRows(const QString& name, const QString& sizeText) const;
    void openAttachment(int row);
    // 0, or 0x80004005 when nothing was opened.
    HRESULT runSpecifiedAttachment(tagATTACHMENT_ID id);

    // The row's attachment, found again from its name and kind.
    tagATTACHMENT_ID attachmentOfRow(int row) const;
    bool getSelFileList(CAtlArray<long>& rows);
    void getAttachmentFiles(CAtlArray<long>& rows, CAtlArray<CAtlString>& names);
    bool showLinkBreakWarning();
    void removeSelected();
    void removeFoliosetFiles(CAtlArray<long>& rows);
    void DeleteAttachment(tagATTACHMENT_ID id);
    void addAttachmentsFromMimeData(const QMimeData* data);
    // The stored files of the selected rows as attachment drag data.
    QMimeData* selectedAttachmentData();

    QStandardItemModel* attachmentsModel() const { return m_model; }
    QAction* pasteAction() const { return m_pasteAction; }
    QString sizeTextOf(unsigned long bytes) const;

    // Test seams; an empty function brings the box back.
    static void setQuestion(const Question& question);
    static void setMessage(const Message& message);
    // An information box titled with the program's name, or the test seam.
    static void inform(QWidget* parent, const QString& text);
    // The link-break warning: true for Yes.
    static void setLinkQuestion(const Question& question);
    static void setDragRunner(const DragRunner& runner);
    // Runs a context menu; tests put one in that does not block.
    static void setMenuRunner(const std::function<void(class QMenu*, const QPoint&)>& runner);

public slots:
    void SlotCurrentDocumentChanged(const IFoliosetDocumentPtr& pDoc);
    void slotDoubleClicked(const QModelIndex& index);
    void popupContextMenu(QPoint pos);
    void cutAttachment();
    void copyAttachment();
    void pasteAttachment();
    void deleteAttachment();
    void selectAllAttachments();
    void SlotClipboardChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void startDragging(QMouseEvent* event);
    // The path handed to the desktop, once it is known to be safe or the
    // teacher agreed; false when nothing may be opened.
    bool mayOpen(const QString& target, ATTACHMENT_TYPE kind) const;
    // A read-only copy of the stored file in a private folder; empty on failure.
    QString privateCopyOf(const QString& stored) const;
    // Private copies of the selected rows' files, for a cut.
    QMimeData* selectedAttachmentCopies();

    QStandardItemModel* m_model;
    IFoliosetDocumentPtr m_document;
    int m_pressX = 0;
    int m_pressY = 0;
    QAction* m_pasteAction = nullptr;
    QRubberBand* m_rubberBand = nullptr;
    bool m_selecting = false;
    QRect m_selectionRect;
    CAtlArray<COrvelFilePath> m_droppedFiles;
    int m_knownCount = 0;
};
