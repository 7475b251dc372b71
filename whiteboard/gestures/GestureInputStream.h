// One frame of contacts of one input device, as the controller hands it to
// the gesture model.
#pragma once

#include "GSContact.h"
#include "GestureModel.h"
#include "IGestureRecognizer.h"

#include <vector>

class IGestureInputStream
{
public:
    virtual ~IGestureInputStream() = default;
    // Forgets the device and the contacts; reserves room for `reserve`.
    virtual void Reset(unsigned reserve) = 0;
    // Appends a contact, or ignores a record with an invalid id, from another
    // device, or in a state other than down, move or up.
    virtual void AddContact(const IGSContact::Data& data) = 0;
    virtual int GetDeviceID() const = 0;
};

class CGestureInputStream : public IGestureInputStream
{
public:
    // A contact that a recognizer has claimed.
    struct ContactLock
    {
        int pointerId = -1;
        int deviceId = -1;
        int recognizerId = -1;
    };
    using ContactLocks = std::vector<ContactLock>;

    explicit CGestureInputStream(GestureModelLinkPtr owner = GestureModelLinkPtr());
    CGestureInputStream(const CGestureInputStream& other);
    CGestureInputStream& operator=(const CGestureInputStream& other);
    // Releases the recognizers still waiting for clean-up.
    ~CGestureInputStream() override;

    void Reset(unsigned reserve) override;
    void AddContact(const IGSContact::Data& data) override;
    int GetDeviceID() const override { return m_deviceID; }

    std::vector<CGSContact>& GetContacts() { return m_contacts; }
    const std::vector<CGSContact>& GetContacts() const { return m_contacts; }
    void SetDeviceID(int device) { m_deviceID = device; }

    // Board gesture and query frames.
    int GetGestureType() const { return m_gestureType; }
    void SetGestureType(int type) { m_gestureType = type; }
    IGestureRecognizer::GSID GetGestureState() const { return m_gestureState; }
    void SetGestureState(IGestureRecognizer::GSID state) { m_gestureState = state; }
    float GetAngle() const { return m_angle; }
    void SetAngle(float angle) { m_angle = angle; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    const GSPoint2& GetCenter() const { return m_center; }
    void SetCenter(const GSPoint2& centre) { m_center = centre; }
    bool IsQueryMode() const { return m_queryMode; }
    void SetQueryMode(bool query) { m_queryMode = query; }
    IGestureObject* GetQueryResult() const { return m_queryResult; }
    void SetQueryResult(IGestureObject* object) { m_queryResult = object; }

    // The lock list of the frame's device while the frame is processed.
    ContactLocks* GetContactLocks() const { return m_contactLocks; }
    void SetContactLocks(ContactLocks* locks) { m_contactLocks = locks; }

    // Recognizers that ended a gesture in this frame; retained here.
    void AddToCleanup(IGestureRecognizer* recognizer);
    std::vector<IGestureRecognizer*> TakeCleanupList();

    const GestureModelLinkPtr& GetOwner() const { return m_owner; }
    void SetOwner(GestureModelLinkPtr owner) { m_owner = std::move(owner); }
    // The model of the controller that made the frame; null once detached.
    IGestureModel* GetGestureModel() const { return m_owner ? m_owner->Get() : nullptr; }

private:
    void ReleaseCleanupList();

    int m_deviceID = -1;
    std::vector<CGSContact> m_contacts;
    int m_gestureType = 0;
    IGestureRecognizer::GSID m_gestureState = IGestureRecognizer::GSID_Idle;
    float m_angle = 0.0f;
    float m_scale = 0.0f;
    GSPoint2 m_center;
    ContactLocks* m_contactLocks = nullptr;
    std::vector<IGestureRecognizer*> m_cleanup;
    GestureModelLinkPtr m_owner;
    IGestureObject* m_queryResult = nullptr;
    bool m_queryMode = false;
};
