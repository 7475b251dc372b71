// A handwriting recogniser with canned answers, and a scope that puts one
// in the process-wide place for one test.
#pragma once

#include <vector>

#include "AtlString.h"
#include "IORVELInkRecognizer.h"
#include "VOInkRecognizer.h"

// Ink whose first stroke starts below the writing line reads as the words,
// other ink as the rules (what a drawn line reads as).
class CCannedInkRecognizer : public IORVELInkRecognizer
{
public:
    HRESULT OpenSession(bool, bool) override
    {
        ++sessions;
        firstY = -1;
        return S_OK;
    }
    HRESULT AddStroke(const CAtlArray<PointF>& stroke) override
    {
        if (firstY < 0 && stroke.GetCount() > 0)
            firstY = stroke[0].Y;
        ++strokes;
        return S_OK;
    }
    HRESULT GetAnswers(CAtlArray<CAtlString>& answers) override
    {
        const std::vector<CAtlString>& given = firstY >= writingLine ? words : rules;
        for (const CAtlString& answer : given)
            answers.Add(answer);
        return S_OK;
    }
    HRESULT CloseSession() override { return S_OK; }
    bool IsInkRecognitionSupported() override { return true; }
    bool IsInkRecognitionEnabled() override { return enabled; }

    float writingLine = 300;
    std::vector<CAtlString> words{CAtlString(L"cat"), CAtlString(L"cut")};
    std::vector<CAtlString> rules{CAtlString(L"-")};
    bool enabled = true;
    float firstY = -1;
    int sessions = 0;
    int strokes = 0;
};

class CInkRecognizerScope
{
public:
    explicit CInkRecognizerScope(IORVELInkRecognizer* recognizer) : m_saved(pInkRecognizer_G)
    {
        pInkRecognizer_G = recognizer;
    }
    ~CInkRecognizerScope() { pInkRecognizer_G = m_saved; }

private:
    IORVELInkRecognizer* m_saved;
};
