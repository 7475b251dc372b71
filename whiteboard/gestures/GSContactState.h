// A recognizer's snapshot of the contacts of one frame that it accepted,
// with their bounds.
#pragma once

#include "GSContact.h"

#include <vector>

class IGSContactState
{
public:
    struct Bounds
    {
        GSPoint2 min;
        GSPoint2 max;
        GSPoint2 centre;
        GSPoint2 mean;
        GSPoint2 halfExtent;
    };

    virtual ~IGSContactState() = default;
    virtual int GetCount() const = 0;
    virtual const IGSContact* GetContact(int index) const = 0;
    virtual int FindIndex(const IGSContact::ID& id) const = 0;
    // Links the contacts of the two states by id (previous and next
    // indices) and answers whether both hold the same contacts.
    virtual bool IsEqual(IGSContactState& other) = 0;
    virtual const Bounds& GetBounds() const = 0;
    virtual int GetTime() const = 0;
    virtual float CalculateRadius() const = 0;
    // The vector between the two contacts that lie farthest apart; either
    // out-pointer may be null.
    virtual CGSVector2 CalculateAxis(const IGSContact** first, const IGSContact** second) const = 0;
    virtual IGSContactState* Clone() const = 0;
};

class CGSContactState : public IGSContactState
{
public:
    int GetCount() const override { return static_cast<int>(m_contacts.size()); }
    const IGSContact* GetContact(int index) const override;
    int FindIndex(const IGSContact::ID& id) const override;
    bool IsEqual(IGSContactState& other) override;
    const Bounds& GetBounds() const override { return m_bounds; }
    int GetTime() const override;
    float CalculateRadius() const override;
    CGSVector2 CalculateAxis(const IGSContact** first, const IGSContact** second) const override;
    IGSContactState* Clone() const override;

    void AddContact(const CGSContact& contact) { m_contacts.push_back(contact); }
    void SetupBounds();
    void Clear() { m_contacts.clear(); }
    CGSContact* GetContactAt(int index);

private:
    std::vector<CGSContact> m_contacts;
    Bounds m_bounds;
};
