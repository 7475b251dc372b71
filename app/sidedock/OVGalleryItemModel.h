// The item model behind the gallery's folder tree: one row per gallery node,
// each carrying its CGalleryObject* under Qt::UserRole. It decides which rows
// may be renamed and which take drops, finds rows by gallery object, and
// carries out drops onto the tree: a tree folder dragged onto another, items
// dragged out of the content pane, and outside data.
#pragma once

#include "AtlContainers.h"
#include "GalleryObject.h"

#include <QMetaType>
#include <QPointer>
#include <QStandardItemModel>

class QMimeData;

// The gallery objects a signal or slot carries; the array owns none of them.
typedef CAtlArray<CGalleryObject*> GalleryObjectArray;
Q_DECLARE_METATYPE(CGalleryObject*)

class OVGalleryItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit OVGalleryItemModel(QObject* parent = nullptr);

    // The gallery object of a row's value; null for any other value.
    static CGalleryObject* objectOf(const QVariant& value);
    static QVariant valueOf(CGalleryObject* object);
    CGalleryObject* objectAt(const QModelIndex& index) const;

    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // For roles from Qt::UserRole on: the first row, depth first, whose
    // object is the value's; at most one index.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
    // Drops of data the program takes are carried out although the answer
    // is false; only a tree folder dropped onto a folder answers true.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    QStringList mimeTypes() const override;
    // Remembers which node a drag of the tree's own rows carries.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    CGalleryObject* lastItemDataObject() const { return m_lastItemData; }
    const GalleryObjectArray& dragObjects() const { return m_dragObjects; }

    // The gallery is about to delete these objects: their rows go, and no
    // drag or drop refers to them any more.
    void forgetObjects(const GalleryObjectArray& objects);

public slots:
    void setDisplayWndDragObjects(const GalleryObjectArray& objects);

private:
    QModelIndexList matchObject(const QModelIndex& start, int role, CGalleryObject* wanted, Qt::MatchFlags flags) const;
    // The node that a drag of this tree's rows started with, when the data
    // is that drag's and the node is still in the tree.
    CGalleryObject* treeDragNode(const QMimeData* data) const;

    mutable CGalleryObject* m_lastItemData = nullptr;
    GalleryObjectArray m_dragObjects;
    mutable QPointer<QMimeData> m_treeDrag;
    mutable CGalleryObject* m_treeDragNode = nullptr;
    mutable QString m_treeDragIdentifier;
};
