#include "OBSDKContactList.h"

#include <cmath>
#include <cstddef>

namespace {

// A board reports any float; a pixel is an int well inside its range, so
// that moving it into the window cannot overflow either: a value that is
// not a number counts as 0, one past the limit as the limit.
int PixelOf(float value)
{
    const float limit = 16777216.0f;
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::fmax(-limit, std::fmin(limit, value)));
}

} // namespace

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
        int column = PixelOf(x);
        int row = PixelOf(y);
        window.ScreenToClient(column, row);
        contact.SetXY(static_cast<float>(column), static_cast<float>(row));
    }
}
