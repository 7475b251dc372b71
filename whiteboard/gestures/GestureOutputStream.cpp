#include "GestureOutputStream.h"

#include "Gesture.h"

#include <algorithm>

CGestureOutputStream::~CGestureOutputStream()
{
    RemoveAllGestures();
}

IGesture* CGestureOutputStream::operator[](int id) const
{
    if (!m_enable)
        return nullptr;
    IGesture* gesture = Find(id);
    const IGestureProperties* properties = gesture ? gesture->GetProperties() : nullptr;
    if (!properties || properties->GetRecognizedState() == IGestureRecognizer::GSID_Idle)
        return nullptr;
    return gesture;
}

void CGestureOutputStream::Add(IGesture* gesture, bool owned)
{
    const CGestureProperties* properties = GSProperties(gesture);
    if (!properties)
        return;
    m_gestures.emplace(properties->GetID(), gesture);
    m_list.push_back({gesture, owned});
    std::stable_sort(m_list.begin(), m_list.end(), CGestureProperties::CmpOrder());
}

bool CGestureOutputStream::Remove(int id)
{
    const bool inMap = m_gestures.erase(id) > 0;
    auto entry = std::find_if(m_list.begin(), m_list.end(), [id](const CGestureProperties::GesturePtr& p) {
        const CGestureProperties* properties = GSProperties(p.gesture);
        return properties && properties->GetID() == id;
    });
    if (entry == m_list.end())
        return inMap;
    if (entry->owned)
        delete entry->gesture;
    m_list.erase(entry);
    std::stable_sort(m_list.begin(), m_list.end(), CGestureProperties::CmpOrder());
    return true;
}

IGesture* CGestureOutputStream::Find(int id) const
{
    auto found = m_gestures.find(id);
    return found == m_gestures.end() ? nullptr : found->second;
}

bool CGestureOutputStream::ActivatePostProcess()
{
    bool any = false;
    for (const auto& entry : m_list) {
        CGestureProperties* properties = GSProperties(entry.gesture);
        if (properties && properties->IsPostProcessPending()) {
            properties->SetPostProcessPending(false);
            properties->SetRecognizedState(IGestureRecognizer::GSID_PostProcess);
            any = true;
        }
    }
    return any;
}

void CGestureOutputStream::ResetAllGesturesToIdle(bool force)
{
    m_enable = true;
    m_callerID = Caller_None;
    for (const auto& entry : m_list) {
        IGestureProperties* properties = entry.gesture->GetProperties();
        if (!properties)
            continue;
        properties->UseStreamAvgCenter(true);
        if (force || properties->GetRecognizedState() != IGestureRecognizer::GSID_PostProcess)
            properties->SetRecognizedState(IGestureRecognizer::GSID_Idle);
    }
}

void CGestureOutputStream::RemoveAllGestures()
{
    for (const auto& entry : m_list)
        if (entry.owned)
            delete entry.gesture;
    m_list.clear();
    m_gestures.clear();
}
