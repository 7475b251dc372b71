// A movie's registration for the text-recognition domain: it turns the
// movie's commands (open a session, add a stroke, get the text or its
// options) into requests on the text-recognition component and the texts
// recognised for its player into XML set into the movie.
#pragma once

#include "IFlashEvent.h"

class CTextRecognitionEvent : public IFlashEvent {
public:
    CTextRecognitionEvent() = default;
    CTextRecognitionEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                          const CAtlString& version);

    void init(const int& playerId, const CAtlString& object, const CAtlString& variable, const CAtlString& version);
    void addListeners();

    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);
    // Sends the first text only, as a result list of length 1.
    void OnRecognizedText(const int& playerId, const int& messageId, const int& timestamp, const int& count,
                          CAtlString* strings);
    // Sends every one of the count texts.
    void OnRecognizedTextOptions(const int& playerId, const int& messageId, const int& timestamp, const int& count,
                                 CAtlString* strings);

    // The "results" element: "length" with count, then one "result" per text.
    static void writeRecogResultsXML(IORVELXMLWriter* writer, int count, CAtlString* strings);

private:
    using IFlashEvent::onEvent;

    void SendResults(const int& playerId, const char* message, const int& messageId, const int& timestamp,
                     int count, CAtlString* strings);
};
