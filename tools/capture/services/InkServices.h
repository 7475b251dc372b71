// The capture tool's handwriting recognizer: it recognises nothing, and
// says so, so that its callers show no recognition result.
#pragma once

#include "IORVELInkRecognizer.h"

namespace capture
{

class CInkServices : public IORVELInkRecognizer
{
public:
    // 0x80004005: no session can be opened.
    HRESULT OpenSession(bool a, bool b) override;
    // 0x80004005.
    HRESULT AddStroke(const CAtlArray<PointF>& stroke) override;
    // 0; the answers stay as they are.
    HRESULT GetAnswers(CAtlArray<CAtlString>& answers) override;
    HRESULT CloseSession() override;
    bool IsInkRecognitionSupported() override;
    bool IsInkRecognitionEnabled() override;
};

// A new recognizer owned by the caller; the argument is not used.
IORVELInkRecognizer* CreateMultiLanguageInkRecognizer(bool unused);

} // namespace capture
