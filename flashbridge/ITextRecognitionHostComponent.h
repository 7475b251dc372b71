// Host side of the bridge's text-recognition domain: the Flash containers
// hear a movie's recognition requests here (open a session, add a stroke,
// get the text or its options) and send the recognised texts back.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const TEXT_RECOGNITION_HOST_GUID;
extern const wchar_t* const TEXT_RECOGNITION_LIB_GUID;

class ITextRecognitionHostComponent : public virtual IGenericBase {
public:
    // (player id, message id, timestamp, count, the first of count texts)
    virtual void onRecognizedText(int playerId, int messageId, int timestamp, int count, CAtlString* texts) = 0;
    virtual void onRecognizedTextOptions(int playerId, int messageId, int timestamp, int count,
                                         CAtlString* texts) = 0;
    virtual int addStatelessRecognizeListener(boost::function<void(int)> listener) = 0;
    virtual void removeStatelessRecognizeListener(int id) = 0;
    virtual void blockStatelessRecognize(int id) = 0;
    virtual void unblockStatelessRecognize(int id) = 0;
    // (player id, timestamp, number of points, points text "x,y,x,y...")
    virtual int addAddStrokeListener(boost::function<void(int, int, int, CAtlString)> listener) = 0;
    virtual void removeAddStrokeListener(int id) = 0;
    virtual void blockAddStroke(int id) = 0;
    virtual void unblockAddStroke(int id) = 0;
    // The three below get (player id, timestamp).
    virtual int addGetTextListener(boost::function<void(int, int)> listener) = 0;
    virtual void removeGetTextListener(int id) = 0;
    virtual void blockGetText(int id) = 0;
    virtual void unblockGetText(int id) = 0;
    virtual int addGetTextOptionsListener(boost::function<void(int, int)> listener) = 0;
    virtual void removeGetTextOptionsListener(int id) = 0;
    virtual void blockGetTextOptions(int id) = 0;
    virtual void unblockGetTextOptions(int id) = 0;
    virtual int addOpenSessionListener(boost::function<void(int, int)> listener) = 0;
    virtual void removeOpenSessionListener(int id) = 0;
    virtual void blockOpenSession(int id) = 0;
    virtual void unblockOpenSession(int id) = 0;
    ~ITextRecognitionHostComponent() override = default;
};
