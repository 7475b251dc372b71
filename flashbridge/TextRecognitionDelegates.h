// The seven messages of the text-recognition domain: a movie's recognition
// requests and the texts recognised for it.
#pragma once

#include "AtlString.h"
#include "Delegate.h"

namespace TextRecognition_namespace {

// (player id, message id, timestamp, count, the first of count texts)
class ConRecognizedTextDelegate : public CDelegate<int, int, int, int, CAtlString*> {};
class ConRecognizedTextOptionsDelegate : public CDelegate<int, int, int, int, CAtlString*> {};
// (player id)
class CStatelessRecognizeDelegate : public CDelegate<int> {};
// (player id, timestamp, number of points, points text)
class CAddStrokeDelegate : public CDelegate<int, int, int, CAtlString> {};
// (player id, timestamp)
class CGetTextDelegate : public CDelegate<int, int> {};
class CGetTextOptionsDelegate : public CDelegate<int, int> {};
class COpenSessionDelegate : public CDelegate<int, int> {};

} // namespace TextRecognition_namespace

// Owned by the text-recognition event manager; the component only points
// at it.
class CTextRecognitionDelegates {
public:
    TextRecognition_namespace::ConRecognizedTextDelegate onRecognizedText;
    TextRecognition_namespace::ConRecognizedTextOptionsDelegate onRecognizedTextOptions;
    TextRecognition_namespace::CStatelessRecognizeDelegate statelessRecognize;
    TextRecognition_namespace::CAddStrokeDelegate addStroke;
    TextRecognition_namespace::CGetTextDelegate getText;
    TextRecognition_namespace::CGetTextOptionsDelegate getTextOptions;
    TextRecognition_namespace::COpenSessionDelegate openSession;
};
