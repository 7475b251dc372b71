// One contact of a frame of the gesture library, and the plain record a
// contact is made from.
#pragma once

#include "GSPoint2.h"

class COBSDK2;
class COBSDKContact;

class IGSContact
{
public:
    enum State { STATE_NONE = 0, STATE_DOWN = 1, STATE_MOVE = 2, STATE_UP = 3 };

    // A contact's identity; either part −1 makes it invalid. Ordered by
    // device first, then pointer.
    struct ID
    {
        int pointer = -1;
        int device = -1;

        ID() = default;
        ID(int pointer_, int device_) : pointer(pointer_), device(device_) {}
        bool IsValid() const { return pointer != -1 && device != -1; }
        bool operator==(const ID& o) const { return pointer == o.pointer && device == o.device; }
        bool operator!=(const ID& o) const { return !(*this == o); }
        bool operator<(const ID& o) const
        {
            return device != o.device ? device < o.device : pointer < o.pointer;
        }
    };

    struct Data
    {
        int state = 0;
        int pointerId = 0;
        int deviceId = 0;
        int additionalContactFlags = 0;
        int time = 0;
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        float extra[8] = {};
    };

    virtual ~IGSContact() = default;
    virtual const ID& id() const = 0;
    virtual GSPoint2 point() const = 0;
    virtual float vx() const = 0;
    virtual float vy() const = 0;
    virtual float sq_w() const = 0;
    virtual float sq_h() const = 0;
    virtual float pca_ang() const = 0;
    virtual float pca_w() const = 0;
    virtual float pca_h() const = 0;
    virtual float intensity() const = 0;
    virtual int prev_index() const = 0;
    virtual int next_index() const = 0;
    virtual int additional_contact_flags() const = 0;

    // Fills `data` from a board contact; nothing without an SDK object. The
    // state is taken only when it is down, move or up.
    static void GetDataFromOBSDKContact(COBSDK2* sdk, COBSDKContact& contact, Data& data);
};

class CGSContact : public IGSContact, public GSPoint2
{
public:
    CGSContact() = default;
    explicit CGSContact(const Data& data);

    const ID& id() const override { return m_id; }
    GSPoint2 point() const override { return GSPoint2(x, y, z, w); }
    float vx() const override { return m_vx; }
    float vy() const override { return m_vy; }
    float sq_w() const override { return m_sqW; }
    float sq_h() const override { return m_sqH; }
    float pca_ang() const override { return m_pcaAng; }
    float pca_w() const override { return m_pcaW; }
    float pca_h() const override { return m_pcaH; }
    float intensity() const override { return m_intensity; }
    int prev_index() const override { return m_prevIndex; }
    int next_index() const override { return m_nextIndex; }
    int additional_contact_flags() const override { return m_additionalFlags; }

    ID m_id;
    int m_state = 0;
    int m_time = 0;
    int m_additionalFlags = 0;
    float m_vx = 0.0f, m_vy = 0.0f, m_sqW = 0.0f, m_sqH = 0.0f;
    float m_pcaAng = 0.0f, m_pcaW = 0.0f, m_pcaH = 0.0f, m_intensity = 0.0f;
    int m_lockingRecognizer = -1;
    int m_prevIndex = -1;
    int m_nextIndex = -1;
};
