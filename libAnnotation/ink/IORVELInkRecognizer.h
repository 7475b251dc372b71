// A handwriting recognition session: strokes in, candidate texts out.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

class IORVELInkRecognizer
{
public:
    virtual ~IORVELInkRecognizer() {}
    virtual HRESULT OpenSession(bool a, bool b) = 0;
    virtual HRESULT AddStroke(const CAtlArray<PointF>& stroke) = 0;
    // Appends the candidate texts.
    virtual HRESULT GetAnswers(CAtlArray<CAtlString>& answers) = 0;
    virtual HRESULT CloseSession() = 0;
    virtual bool IsInkRecognitionSupported() = 0;
    virtual bool IsInkRecognitionEnabled() = 0;
};
