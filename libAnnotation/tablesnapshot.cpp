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
        m_cellBrushes.Add(i < brushes.GetCount() ? brushes[i] : boost::shared_ptr<SDBrush>());
    }
    for (size_t i = 0; i < cells.GetCount(); ++i)
        m_cells.Add(cells[i]->Clone(true));
    for (size_t i = 0; i < verticals.GetCount(); ++i)
        m_verticalSeperators.Add(verticals[i]->Clone());
    for (size_t i = 0; i < horizontals.GetCount(); ++i)
        m_horizontalSeperators.Add(horizontals[i]->Clone());
    for (size_t i = 0; i < horizontals.GetCount(); ++i)
        RelinkHorizontal(horizontals[i], m_horizontalSeperators[i]);
    for (size_t i = 0; i < verticals.GetCount(); ++i)
        RelinkVertical(verticals[i], m_verticalSeperators[i]);
}

CTableSnapshot::~CTableSnapshot() = default;

void CTableSnapshot::RelinkHorizontal(const boost::shared_ptr<CHorizontalSeperator>& original,
                                      const boost::shared_ptr<CHorizontalSeperator>& copy)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        CTableCell& cell = *m_cells[i];
        if (cell.GetTopSeperator() == original)
            cell.SetTopSeperator(copy);
        if (cell.GetBottomSeperator() == original)
            cell.SetBottomSeperator(copy);
    }
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        CVerticalSeperator& separator = *m_verticalSeperators[i];
        if (separator.GetStartSeperator() == original)
            separator.SetStartSeperator(copy);
        if (separator.GetEndSeperator() == original)
            separator.SetEndSeperator(copy);
    }
}

void CTableSnapshot::RelinkVertical(const boost::shared_ptr<CVerticalSeperator>& original,
                                    const boost::shared_ptr<CVerticalSeperator>& copy)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        CTableCell& cell = *m_cells[i];
        if (cell.GetLeftSeperator() == original)
            cell.SetLeftSeperator(copy);
        if (cell.GetRightSeperator() == original)
            cell.SetRightSeperator(copy);
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        CHorizontalSeperator& separator = *m_horizontalSeperators[i];
        if (separator.GetStartSeperator() == original)
            separator.SetStartSeperator(copy);
        if (separator.GetEndSeperator() == original)
            separator.SetEndSeperator(copy);
    }
}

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
    const int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return ULONG(count);
}
