// The state of the two-tap gesture that opens a table cell's link or sound:
// which table and cell the first tap armed, and how often it was tapped.
#pragma once

#include <cstdint>

class CTableCellLinkSetting
{
public:
    CTableCellLinkSetting() { Clean(); }
    ~CTableCellLinkSetting() { Clean(); }
    CTableCellLinkSetting(const CTableCellLinkSetting&) = default;
    CTableCellLinkSetting& operator=(const CTableCellLinkSetting&) = default;

    void Clean()
    {
        m_tableId = -1;
        m_cell = -1;
        m_clicks = 0;
    }
    bool IsValid() const { return m_tableId != -1 && m_cell >= 0; }
    // The click count does not take part.
    bool operator==(const CTableCellLinkSetting& other) const
    {
        return m_tableId == other.m_tableId && m_cell == other.m_cell;
    }
    bool operator!=(const CTableCellLinkSetting& other) const { return !(*this == other); }

    int32_t m_tableId;
    int32_t m_cell;
    int32_t m_clicks;
};
