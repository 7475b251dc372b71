// The recognizer interface: it runs the gestures of one gesture object over
// frames of contacts and reports what they recognize.
#pragma once

#include "GSPoint2.h"

#include <vector>

class IGesture;
class IGestureInputStream;
class IGestureObject;
class IGestureOutputStream;
class IGestureProperties;
class IGSContactState;

enum BaseGestureType
{
    BGT_Shake = 0,
    BGT_Drag = 1,
    BGT_Clone = 2,
    BGT_ZoomOrScale = 3,
    BGT_Rotate = 4,
    BGT_Tap = 5,
    BGT_TapHold = 6,
    BGT_TwoTap = 7,
    BGT_Swipe = 8,
    BGT_MarqueeSelect = 9,
    BGT_Reserved10 = 10,
    BGT_Reserved11 = 11
};

class IGestureRecognizer
{
public:
    enum GSID
    {
        GSID_Idle = 0,
        GSID_Begin = 1,
        GSID_Selected = 2,
        GSID_Move = 3,
        GSID_End = 4,
        GSID_PostProcess = 5,
        GSID_PostProcessDone = 6
    };

    // 0: accepted contacts stay free; 1: they are claimed; 2: claimed and
    // remembered.
    enum ContactLock { ContactLock_None = 0, ContactLock_Lock = 1, ContactLock_Remember = 2 };

    // 0: bounds, and content until one new contact has hit it; 1: bounds and
    // content always; 2: bounds only.
    enum HitTest { HitTest_Default = 0, HitTest_Content = 1, HitTest_Bounds = 2 };

    // What a gesture sees of one frame.
    class IStateInfo
    {
    public:
        virtual ~IStateInfo() = default;
        virtual IGestureRecognizer* GetRecognizer() = 0;
        virtual IGSContactState* GetCur() = 0;
        virtual IGSContactState* GetPrev() = 0;
        virtual const std::vector<IGSContactState*>& GetHistory() = 0;
        virtual void SetMovingContactPos(const GSPoint2& position) = 0;
        virtual GSPoint2 GetMovingContactPos() = 0;
        virtual int GetTime() = 0;
        virtual bool IsEqual() = 0;
        virtual IGestureOutputStream* GetGestureStream() = 0;
    };

    virtual ~IGestureRecognizer() = default;
    virtual int GetID() const = 0;
    virtual IGestureObject* GetObject() const = 0;
    virtual IGesture* AddBaseGesture(BaseGestureType type) = 0;
    virtual IGesture* AddCustomGesture(IGesture* gesture) = 0;
    virtual IGesture* RemoveGesture(int id) = 0;
    virtual void RemoveAllGestures() = 0;
    virtual IGestureOutputStream& UpdateState(IGestureInputStream& frame) = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual void SetContactLock(ContactLock lock) = 0;
    virtual void SetContactHitTest(HitTest hitTest) = 0;
    virtual void AcceptAllContacts(bool accept) = 0;
    virtual void SetObjectNotify(bool notify) = 0;
    virtual void SetSingleGestureMode(bool single) = 0;
    virtual bool IsSingleGestureMode() const = 0;
    virtual void ResetNonSelectedGesturesInSingleMode(bool reset) = 0;
    virtual bool IsEqualToObjectRecognizer(IGestureObject* object) = 0;
    virtual void Release() = 0;
    virtual void Retain() = 0;
    virtual void Reset() = 0;
    virtual void SetThresholdRange(int id, float first, float second) = 0;

    // The object's recognizer, made on first request; null for null.
    static IGestureRecognizer* Get(IGestureObject* object);
    // The gesture's properties, made with their initial values (and stored
    // in the gesture) when it has none.
    static IGestureProperties* CreateGestureProperties(IGesture* gesture);
    // A built-in gesture of the given kind, or null when there is none.
    static IGesture* CreateBaseGesture(BaseGestureType type);
};
