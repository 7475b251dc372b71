#include "GestureInputStream.h"

CGestureInputStream::CGestureInputStream(GestureModelLinkPtr owner) : m_owner(std::move(owner))
{
}

CGestureInputStream::CGestureInputStream(const CGestureInputStream& other)
    : m_deviceID(other.m_deviceID),
      m_contacts(other.m_contacts),
      m_gestureType(other.m_gestureType),
      m_gestureState(other.m_gestureState),
      m_angle(other.m_angle),
      m_scale(other.m_scale),
      m_center(other.m_center),
      m_contactLocks(other.m_contactLocks),
      m_cleanup(other.m_cleanup),
      m_owner(other.m_owner),
      m_queryResult(other.m_queryResult),
      m_queryMode(other.m_queryMode)
{
    for (IGestureRecognizer* recognizer : m_cleanup)
        recognizer->Retain();
}

CGestureInputStream& CGestureInputStream::operator=(const CGestureInputStream& other)
{
    if (this == &other)
        return *this;
    for (IGestureRecognizer* recognizer : other.m_cleanup)
        recognizer->Retain();
    ReleaseCleanupList();
    m_deviceID = other.m_deviceID;
    m_contacts = other.m_contacts;
    m_gestureType = other.m_gestureType;
    m_gestureState = other.m_gestureState;
    m_angle = other.m_angle;
    m_scale = other.m_scale;
    m_center = other.m_center;
    m_contactLocks = other.m_contactLocks;
    m_cleanup = other.m_cleanup;
    m_owner = other.m_owner;
    m_queryResult = other.m_queryResult;
    m_queryMode = other.m_queryMode;
    return *this;
}

CGestureInputStream::~CGestureInputStream()
{
    ReleaseCleanupList();
}

void CGestureInputStream::ReleaseCleanupList()
{
    for (IGestureRecognizer* recognizer : m_cleanup)
        recognizer->Release();
    m_cleanup.clear();
}

void CGestureInputStream::Reset(unsigned reserve)
{
    m_deviceID = -1;
    m_contacts.clear();
    if (reserve != 0)
        m_contacts.reserve(reserve);
}

void CGestureInputStream::AddContact(const IGSContact::Data& data)
{
    if (data.pointerId == -1 || data.deviceId == -1)
        return;
    if (m_deviceID != -1 && data.deviceId != m_deviceID)
        return;
    m_deviceID = data.deviceId;
    if (data.state != IGSContact::STATE_DOWN && data.state != IGSContact::STATE_MOVE
        && data.state != IGSContact::STATE_UP)
        return;
    m_contacts.emplace_back(data);
}

void CGestureInputStream::AddToCleanup(IGestureRecognizer* recognizer)
{
    if (!recognizer)
        return;
    recognizer->Retain();
    m_cleanup.push_back(recognizer);
}

std::vector<IGestureRecognizer*> CGestureInputStream::TakeCleanupList()
{
    std::vector<IGestureRecognizer*> taken;
    taken.swap(m_cleanup);
    return taken;
}
