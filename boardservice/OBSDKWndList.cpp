#include "OBSDKWndList.h"

#include <cstddef>

COBSDKWndList::~COBSDKWndList() = default;

bool COBSDKWndList::GetAt(int index, COBSDKWnd& window) const
{
    if (index < 0 || index >= GetCount())
        return false;
    window = m_windows[static_cast<std::size_t>(index)];
    return true;
}
