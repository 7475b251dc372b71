// An ordered list of window handles, as the attached-window query hands
// them to a version-3 caller.
#pragma once

#include "OBSDKWnd.h"

#include <vector>

class COBSDKWndList
{
public:
    COBSDKWndList() = default;
    COBSDKWndList(const COBSDKWndList& other) = default;
    virtual ~COBSDKWndList();

    int GetCount() const { return static_cast<int>(m_windows.size()); }
    // Copies the entry and answers true; an index at or past the count
    // answers false and leaves window as it was.
    bool GetAt(int index, COBSDKWnd& window) const;
    void Add(const COBSDKWnd& window) { m_windows.push_back(window); }
    void Clear() { m_windows.clear(); }
    COBSDKWndList& operator=(const COBSDKWndList& other) = default;

private:
    std::vector<COBSDKWnd> m_windows;
};
