// Renaming a page in place in the page sorter list: the editor starts with
// the page's name and the new name goes into the page as one undo step.
#pragma once

#include "FoliosetAppTypes.h"

#include <QPointer>
#include <QStyledItemDelegate>

class OVPageSorterListView;

class PageSorterItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PageSorterItemDelegate(OVPageSorterListView* list);

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

public slots:
    void currentDocumentChanged(IFoliosetDocumentPtr document);
    // Writes the open editor's name and closes it.
    void finishRenaming(int index);

private:
    OVPageSorterListView* m_list;
    IFoliosetDocumentPtr m_document;
    mutable QPointer<QWidget> m_editor;
};
