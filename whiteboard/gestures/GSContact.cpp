#include "GSContact.h"

#include "OBSDK2.h"
#include "OBSDKContact.h"

CGSContact::CGSContact(const Data& data)
    : GSPoint2(data.x, data.y, data.z, data.w),
      m_id(data.pointerId, data.deviceId),
      m_state(data.state),
      m_time(data.time),
      m_additionalFlags(data.additionalContactFlags)
{
}

void IGSContact::GetDataFromOBSDKContact(COBSDK2* sdk, COBSDKContact& contact, Data& data)
{
    if (!sdk)
        return;
    COBSDKWnd wnd;
    OBSDK_CONTACT_STATE state = OBSDK_CONTACT_NONE;
    unsigned long time = 0;
    int pointerId = 0;
    float* e = data.extra;
    contact.GetContactData(wnd, state, time, pointerId, data.x, data.y,
                           e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    data.time = static_cast<int>(time);
    data.pointerId = pointerId;
    data.deviceId = sdk->OBSDKGetBoardNumberFromPointerID(pointerId);
    if (state == OBSDK_CONTACT_DOWN || state == OBSDK_CONTACT_MOVE || state == OBSDK_CONTACT_UP)
        data.state = state;
}
