/*
 * Builds a snapshot of a table grid in its constructor and manages its lifetime by a plain
 * reference count. Cells and segments are cloned, then the cloned segments are tied to each other,
 * so the snapshot keeps its shape when the table moves or drops its own segments.
 */
#include "tablesnapshot.h"

#include "SDBrush.h"

CTableSnapshot::CTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                               const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                               const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                               const CAtlArray<SDBrushConfigure>& fills,
                               const CAtlArray<boost::shared_ptr<SDBrush>>& brushes)
    : m_refCount(1)
{
    for (size_t i = 0; i < fills.GetCount(); ++i) {
        m_cellBrushConfigs.Add(fills[i]);
        // A fill without a brush gets an empty pointer, which keeps both arrays equally long.
        m_cellBrushes.Add(i < brushes.GetCount() ? brushes[i] : boost::shared_ptr<SDBrush>());
    }
    for (size_t i = 0; i < cells.GetCount(); ++i)
        m_cells.Add(cells[i]->Clone(true));
    for (size_t i = 0; i < verticals.GetCount(); ++i)
        m_verticalSeperators.Add(verticals[i]->Clone());
    for (size_t i = 0; i < horizontals.GetCount(); ++i)
        m_horizontalSeperators.Add(horizontals[i]->Clone());
    // The member arrays began empty and were filled in source order, so index i names both an
    // original and its copy. Both kinds must be cloned before the first relink.
    for (size_t i = 0; i < horizontals.GetCount(); ++i)
        RelinkHorizontalSeperator(m_cells, m_verticalSeperators, horizontals[i], m_horizontalSeperators[i]);
    for (size_t i = 0; i < verticals.GetCount(); ++i)
        RelinkVerticalSeperator(m_cells, m_horizontalSeperators, verticals[i], m_verticalSeperators[i]);
}

CTableSnapshot::~CTableSnapshot() = default;

HRESULT CTableSnapshot::QueryInterface(const _GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CTableSnapshot::AddRef()
{
    return ULONG(++m_refCount);
}

ULONG CTableSnapshot::Release()
{
    // Kept in a local, as the object may be gone by the return.
    const int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return ULONG(count);
}
