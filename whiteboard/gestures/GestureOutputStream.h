// A recognizer's report: its gestures, the state and where it happened.
#pragma once

#include "GestureProperties.h"

#include <map>
#include <vector>

class IGestureOutputStream
{
public:
    enum CallerID { Caller_None = 0, Caller_Recognition = 1, Caller_PostProcess = 2, Caller_Redirect = 3 };

    virtual ~IGestureOutputStream() = default;
    virtual IGestureRecognizer::GSID GetStateID() const = 0;
    virtual CallerID GetCallerID() const = 0;
    virtual IGestureObject* GetObject() const = 0;
    virtual GSPoint2 GetAvgCenter() const = 0;
    virtual GSPoint2 GetMovingContactPos() const = 0;
    // The gesture with that id when the report carries it (recognized state
    // not 0); null otherwise and when the report is disabled.
    virtual IGesture* operator[](int id) const = 0;
};

class CGestureOutputStream : public IGestureOutputStream
{
public:
    using GestureList = std::vector<CGestureProperties::GesturePtr>;

    explicit CGestureOutputStream(IGestureObject* object = nullptr) : m_object(object) {}
    ~CGestureOutputStream() override;
    CGestureOutputStream(const CGestureOutputStream&) = delete;
    CGestureOutputStream& operator=(const CGestureOutputStream&) = delete;

    IGestureRecognizer::GSID GetStateID() const override { return m_stateID; }
    CallerID GetCallerID() const override { return m_callerID; }
    IGestureObject* GetObject() const override { return m_object; }
    GSPoint2 GetAvgCenter() const override { return m_avgCenter; }
    GSPoint2 GetMovingContactPos() const override { return m_movingContactPos; }
    IGesture* operator[](int id) const override;

    void SetStateID(IGestureRecognizer::GSID state) { m_stateID = state; }
    void SetCallerID(CallerID caller) { m_callerID = caller; }
    void SetObject(IGestureObject* object) { m_object = object; }
    void SetAvgCenter(const GSPoint2& centre) { m_avgCenter = centre; }
    void SetMovingContactPos(const GSPoint2& position) { m_movingContactPos = position; }
    void SetEnable(bool enable) { m_enable = enable; }
    bool IsEnable() const { return m_enable; }
    const GestureList& GetGestureList() const { return m_list; }

    void Add(IGesture* gesture, bool owned);
    // Takes the gesture out, destroying it when owned; answers whether there
    // was one.
    bool Remove(int id);
    IGesture* Find(int id) const;
    bool CanAddBaseType(int type) const { return m_gestures.find(type) == m_gestures.end(); }
    bool ActivatePostProcess();
    void ResetAllGesturesToIdle(bool force);
    void Release() { RemoveAllGestures(); }
    void RemoveAllGestures();

private:
    CallerID m_callerID = Caller_None;
    std::map<int, IGesture*> m_gestures;
    GestureList m_list;
    IGestureObject* m_object;
    IGestureRecognizer::GSID m_stateID = IGestureRecognizer::GSID_Idle;
    GSPoint2 m_avgCenter;
    GSPoint2 m_movingContactPos;
    bool m_enable = true;
};
