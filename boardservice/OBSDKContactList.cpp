#include "OBSDKContactList.h"

#include <cstddef>

COBSDKContactList::~COBSDKContactList() = default;

bool COBSDKContactList::GetAt(int index, COBSDKContact& contact) const
{
    if (index < 0 || index >= GetCount())
        return false;
    contact = m_contacts[static_cast<std::size_t>(index)];
    return true;
}

void COBSDKContactList::ConvertXYFromScreenToWindow()
{
    for (COBSDKContact& contact : m_contacts) {
        COBSDKWnd window;
        OBSDK_CONTACT_STATE state;
        int pointerId = 0;
        float x = 0;
        float y = 0;
        contact.GetEssentialContactData(window, state, pointerId, x, y);
        int column = static_cast<int>(x);
        int row = static_cast<int>(y);
        window.ScreenToClient(column, row);
        contact.SetXY(static_cast<float>(column), static_cast<float>(row));
    }
}
