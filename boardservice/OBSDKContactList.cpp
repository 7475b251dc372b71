#include "OBSDKContactList.h"

#include <cstddef>

bool COBSDKContactList::GetAt(int index, COBSDKContact& contact) const
{
    if (index < 0 || index >= GetCount())
        return false;
    contact = m_contacts[static_cast<std::size_t>(index)];
    return true;
}
