// Library side of the bridge's text-recognition domain: the movies' event
// objects raise the movies' recognition requests here and hear the
// recognised texts.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const TEXT_RECOGNITION_LIB_GUID;

// The roots of the movie's requests and of the answers sent to it.
extern const char* const TR_STATELESSRECOGNIZE;
extern const char* const TR_OPENSESSION;
extern const char* const TR_ADDSTROKE;
extern const char* const TR_GETTEXT;
extern const char* const TR_GETTEXTOPTIONS;
extern const char* const TR_ONRECOGNIZEDTEXT;
extern const char* const TR_ONRECOGNIZEDTEXTOPTIONS;

class ITextRecognitionLibComponent : public virtual IGenericBase {
public:
    // (player id, message id, timestamp, count, the first of count texts)
    virtual int addonRecognizedTextListener(boost::function<void(int, int, int, int, CAtlString*)> listener) = 0;
    virtual void removeonRecognizedTextListener(int id) = 0;
    virtual void blockonRecognizedText(int id) = 0;
    virtual void unblockonRecognizedText(int id) = 0;
    virtual int addonRecognizedTextOptionsListener(boost::function<void(int, int, int, int, CAtlString*)> listener) = 0;
    virtual void removeonRecognizedTextOptionsListener(int id) = 0;
    virtual void blockonRecognizedTextOptions(int id) = 0;
    virtual void unblockonRecognizedTextOptions(int id) = 0;
    virtual void StatelessRecognize(int playerId) = 0;
    // (player id, timestamp, number of points, points text "x,y,x,y...")
    virtual void AddStroke(int playerId, int timestamp, int pointCount, CAtlString points) = 0;
    virtual void GetText(int playerId, int timestamp) = 0;
    virtual void GetTextOptions(int playerId, int timestamp) = 0;
    virtual void OpenSession(int playerId, int timestamp) = 0;
    ~ITextRecognitionLibComponent() override = default;
};
