#include "OVGalleryItemModel.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryUtils.h"
#include "QMimeDataUtils.h"

#include <QMimeData>

namespace {

const char kItemModelListType[] = "application/x-qabstractitemmodeldatalist";

int objectTypeId()
{
    static const int id = qRegisterMetaType<CGalleryObject*>("CGalleryObject*");
    return id;
}

QString identifierOf(CGalleryObject* object)
{
    return QString::fromWCharArray(object->GetIdentifier());
}

// The object is one of the objects or lies inside one of them.
bool contains(const GalleryObjectArray& objects, CGalleryObject* object)
{
    CAtlArray<CGalleryObject*> ancestry;
    CGalleryObject::GetAncestry(object, ancestry);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] == object)
            return true;
        for (size_t k = 0; k < ancestry.GetCount(); ++k)
            if (ancestry[k] == objects[i])
                return true;
    }
    return false;
}

} // namespace

OVGalleryItemModel::OVGalleryItemModel(QObject* parent) : QStandardItemModel(parent)
{
    objectTypeId();
}

CGalleryObject* OVGalleryItemModel::objectOf(const QVariant& value)
{
    if (value.userType() == objectTypeId())
        return value.value<CGalleryObject*>();
    if (value.canConvert(objectTypeId()))
        return value.value<CGalleryObject*>();
    return nullptr;
}

QVariant OVGalleryItemModel::valueOf(CGalleryObject* object)
{
    objectTypeId();
    return QVariant::fromValue(object);
}

CGalleryObject* OVGalleryItemModel::objectAt(const QModelIndex& index) const
{
    return index.isValid() ? objectOf(data(index, Qt::UserRole)) : nullptr;
}

QMap<int, QVariant> OVGalleryItemModel::itemData(const QModelIndex& index) const
{
    m_lastItemData = objectAt(index);
    return QStandardItemModel::itemData(index);
}

Qt::ItemFlags OVGalleryItemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    CGalleryObject* object = objectAt(index);
    if (!object)
        return result & ~Qt::ItemIsDropEnabled;
    const uint32_t actions = object->GetActions();
    result.setFlag(Qt::ItemIsEditable, (actions & GA_Edit) != 0);
    result.setFlag(Qt::ItemIsDropEnabled, (actions & GA_AddContent) != 0);
    return result;
}

QModelIndexList OVGalleryItemModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                          Qt::MatchFlags flags) const
{
    if (role < Qt::UserRole)
        return QStandardItemModel::match(start, role, value, hits, flags);
    return matchObject(start.isValid() ? start : index(0, 0), role, objectOf(value), flags);
}

QModelIndexList OVGalleryItemModel::matchObject(const QModelIndex& start, int role, CGalleryObject* wanted,
                                                Qt::MatchFlags flags) const
{
    const QModelIndex parent = start.parent();
    const int column = start.column() < 0 ? 0 : start.column();
    for (int row = 0; row < rowCount(parent); ++row) {
        const QModelIndex candidate = index(row, column, parent);
        if (!candidate.isValid())
            continue;
        if (objectOf(data(candidate, role)) == wanted)
            return QModelIndexList() << candidate;
        if ((flags & Qt::MatchRecursive) && hasChildren(candidate)) {
            const QModelIndexList found = matchObject(index(0, column, candidate), role, wanted, flags);
            if (!found.isEmpty())
                return found;
        }
    }
    return QModelIndexList();
}

QStringList OVGalleryItemModel::mimeTypes() const
{
    return QAbstractItemModel::mimeTypes() + MimeUtils::supportedMimeTypes();
}

QMimeData* OVGalleryItemModel::mimeData(const QModelIndexList& indexes) const
{
    m_lastItemData = nullptr;
    QMimeData* data = QStandardItemModel::mimeData(indexes);
    m_treeDrag = data;
    m_treeDragNode = data ? m_lastItemData : nullptr;
    m_treeDragIdentifier = m_treeDragNode ? identifierOf(m_treeDragNode) : QString();
    return data;
}

CGalleryObject* OVGalleryItemModel::treeDragNode(const QMimeData* data) const
{
    if (!data || data != m_treeDrag.data() || !m_treeDragNode)
        return nullptr;
    // The rows of deleted nodes are gone, so a node still in the tree is a
    // living one.
    const QModelIndexList found = matchObject(index(0, 0), Qt::UserRole, m_treeDragNode, Qt::MatchRecursive);
    if (found.isEmpty() || identifierOf(m_treeDragNode) != m_treeDragIdentifier)
        return nullptr;
    return m_treeDragNode;
}

bool OVGalleryItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent)
{
    CGalleryObject* target = objectAt(parent);
    if (!data || !target || !target->GetAction(GA_AddContent))
        return false;
    if (data->hasFormat(QLatin1String(kItemModelListType))) {
        // Rows dragged from another view, or a drag whose node has gone,
        // carry nothing the gallery can move.
        CGalleryObject* node = treeDragNode(data);
        return node && SUCCEEDED(GalleryUtils::addTreeFolderToGallery(target, node));
    }
    if (!MimeUtils::isSupportedMimeData(data))
        return false;
    if (data->hasFormat(MimeUtils::galleryDisplayWndFormat()) && m_dragObjects.GetCount()) {
        if (target->GetType() == GOT_Activity)
            GalleryUtils::moveObjectsToFolder(m_dragObjects, static_cast<CGalleryActivity*>(target), nullptr);
    } else {
        GalleryUtils::addMimeDataToGallery(target, data);
    }
    return QAbstractItemModel::dropMimeData(data, action, row, column, parent);
}

void OVGalleryItemModel::setDisplayWndDragObjects(const GalleryObjectArray& objects)
{
    m_dragObjects.RemoveAll();
    for (size_t i = 0; i < objects.GetCount(); ++i)
        m_dragObjects.Add(objects[i]);
}

void OVGalleryItemModel::forgetObjects(const GalleryObjectArray& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CGalleryObject* gone = objects[i];
        if (!gone)
            continue;
        for (;;) {
            const QModelIndexList rows = matchObject(index(0, 0), Qt::UserRole, gone, Qt::MatchRecursive);
            if (rows.isEmpty())
                break;
            removeRow(rows.first().row(), rows.first().parent());
        }
    }
    if (m_lastItemData && contains(objects, m_lastItemData))
        m_lastItemData = nullptr;
    if (m_treeDragNode && contains(objects, m_treeDragNode))
        m_treeDragNode = nullptr;
    for (size_t i = m_dragObjects.GetCount(); i-- > 0;)
        if (contains(objects, m_dragObjects[i]))
            m_dragObjects.RemoveAt(i);
}
