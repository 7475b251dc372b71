/*
 * Fills the in-place editor of the page sorter list with a page's name and writes the edited text
 * back. The view calls setEditorData when editing starts and setModelData on commit; the name is
 * set through the document's page controller inside an undo command, not through the item model.
 * The delegate remembers the open editor so that finishRenaming can commit and close it from
 * outside.
 */
#include "PageSorterItemDelegate.h"

#include "AutoUndoCommand.h"
#include "ConvertUtils.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"

#include <QApplication>
#include <QLineEdit>

namespace {

const tagUNDOREDOTYPE kRenamePageUndo = tagUNDOREDOTYPE(37);

} // namespace

PageSorterItemDelegate::PageSorterItemDelegate(OVPageSorterListView* list) : QStyledItemDelegate(list), m_list(list)
{
}

void PageSorterItemDelegate::currentDocumentChanged(IFoliosetDocumentPtr document)
{
    m_document = document;
}

void PageSorterItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const OVPageSorterModel* rows = qobject_cast<const OVPageSorterModel*>(index.model());
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (!index.isValid() || !rows || !line)
        return;
    // A row without a page model still opens, with an empty line.
    boost::shared_ptr<INotePageModel> page = rows->notePageModelForIndex(index);
    line->setText(page ? ConvertUtils::ConvertCAtlStringToQString(page->GetPageName()) : QString());
    line->setAlignment(Qt::AlignHCenter);
    m_list->setEditing(true);
    m_editor = editor;
    // The list paints no base of its own; the editor needs one to be read.
    QPalette colours = editor->palette();
    const QBrush base = QApplication::palette().brush(QApplication::palette().currentColorGroup(), QPalette::Base);
    // All three colour groups get the same brush, so the field looks the same when its window
    // loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setBrush(group, QPalette::Base, base);
    editor->setPalette(colours);
}

void PageSorterItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const OVPageSorterModel* rows = qobject_cast<const OVPageSorterModel*>(model);
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    if (!index.isValid() || !rows || !line || !m_document || !m_document->GetPageListController())
        return;
    boost::shared_ptr<INotePageController> page =
        m_document->GetPageListController()->GetPageController(rows->pageID(index));
    if (!page)
        return;
    CAutoUndoCommand command(m_document.get(), kRenamePageUndo, POINTER_ID(-1), 0);
    // A page kept as stored keeps its name (told); the row shows it again.
    static_cast<void>(page->SetPageName(CAtlString(line->text().toStdWString().c_str())));
    m_list->setEditing(false);
}

// The index is ignored: whichever editor is open is finished. The view answers commitData by
// calling setModelData, so it must be emitted before closeEditor, or the typed name would be lost.
// Once the editor widget is destroyed the QPointer reads null and the call does nothing.
void PageSorterItemDelegate::finishRenaming(int)
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
