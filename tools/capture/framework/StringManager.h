// The framework's table of user-visible texts by id: tooltips, labels and
// dialog texts, kept sorted by id.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"

class CStringManager
{
public:
    struct CStringToken {
        int id;
        CAtlString text;
    };

    // True with the entry's index; false with the index it would take.
    bool BinarySearch(int id, int& position) const;
    // Empty for an id the table lacks.
    CAtlString GetString(int id) const;
    // Replaces the text of a known id, else inserts it in order.
    void AddString(int id, CAtlString text);

    size_t GetCount() const { return m_tokens.GetCount(); }
    const CStringToken& GetAt(size_t index) const { return m_tokens[index]; }

private:
    CAtlArray<CStringToken> m_tokens;
};
