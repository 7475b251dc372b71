// Codes and small object helpers of the table layer's source files.
#pragma once

#include <vector>

#include "AnnProp.h"
#include "AnnotationTypes.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4Table.h"
#include "SDTypes.h"

namespace TableLayerSupport {

// The parts of a table that its hit test reports.
const unsigned long long HIT_HORIZONTAL_SEPARATOR = 0x800;
const unsigned long long HIT_VERTICAL_SEPARATOR = 0x1000;
const unsigned long long HIT_CELL = 0x2000;           // a cell that is not selected
const unsigned long long HIT_SELECTED_CELL = 0x4000;  // a selected cell or a cell's content
// The parts each question looks at.
const unsigned long long HIT_TABLE_PARTS = 0x7802;
const unsigned long long HIT_MENU_PARTS = 0x3802;
const unsigned long long HIT_DRAG_PARTS = 0x4002;
const unsigned long long HIT_DROP_PARTS = 0x2002;

// Any lock bit keeps the layer out of a table.
const LONG LOCK_ANY = 0x3E;
const unsigned CONTACT_COPY_FLAG = 0x100;
const unsigned KEY_FLAG_SHIFT = 0x4;

const tagUNDOREDOTYPE UNDO_DRAGANDDROP = tagUNDOREDOTYPE(38);
const tagUNDOREDOTYPE UNDO_MOVESEPERATOR = tagUNDOREDOTYPE(70);
// What StartCommand answers when it opened a new record.
const int UNDO_OPENED_RECORD = 5;

const int CURSOR_ARROW = 0;
const int CURSOR_MOVE = 14;
const int CURSOR_VERTICAL_SEPARATOR = 18;
const int CURSOR_HORIZONTAL_SEPARATOR = 19;

const CRect WHOLE_PAGE(0, 0, 800, 6000);

template <class Interface>
CComPtr<Interface> QueryAs(IUnknown* object, const IID& iid)
{
    CComPtr<Interface> answer;
    void* raw = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(iid, &raw)) && raw)
        answer.Attach(static_cast<Interface*>(raw));
    return answer;
}

inline CComPtr<IAnnotation4Table> TableOf(IUnknown* object)
{
    return QueryAs<IAnnotation4Table>(object, UUID_IAnnotation4Table);
}

inline CComPtr<IAnnotation4Base> ObjectOf(IUnknown* object)
{
    return QueryAs<IAnnotation4Base>(object, UUID_IAnnotation4Base);
}

// The object's id (property 7); -1 for no object.
inline ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (!object || FAILED(object->GetProperty(&id)))
        return -1;
    return static_cast<ANNOTATION_ID>(id.m_value);
}

inline bool SameObject(IUnknown* a, IUnknown* b)
{
    CComPtr<IAnnotation4Base> first = ObjectOf(a);
    return first && first == ObjectOf(b);
}

inline bool IsLocked(IAnnotation4Base* object)
{
    CLongProp flags(PROPID_LOCKFLAGS, 0);
    return object && SUCCEEDED(object->GetProperty(&flags)) && (flags.m_value & LOCK_ANY) != 0;
}

// A table or a graph's table.
inline bool IsTableKind(IAnnotation4Base* object)
{
    if (!object)
        return false;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    return type == ANNOTATION_TABLE || type == ANNOTATION_GRAPHTABLE;
}

// The table's selected cells as a new table; null when it makes none.
inline CComPtr<IAnnotation4Base> CloneSelection(IAnnotation4Table* table)
{
    CComPtr<IAnnotation4Base> clone;
    if (!table)
        return clone;
    IAnnotation4Base* raw = nullptr;
    table->CloneSelectedAsTable(&raw);
    if (raw)
        clone.Attach(raw);
    return clone;
}

// A clone of cells that do not form one block.
inline bool IsScatteredClone(IAnnotation4Base* clone)
{
    CComPtr<IAnnotation4Table> table = TableOf(clone);
    return table && !table->IsCellUnited();
}

inline CRect Truncated(const RectF& area)
{
    return CRect(int(area.X), int(area.Y), int(area.X + area.Width), int(area.Y + area.Height));
}

} // namespace TableLayerSupport
