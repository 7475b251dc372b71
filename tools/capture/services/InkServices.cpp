// The capture tool's empty handwriting recognizer.
#include "InkServices.h"

namespace capture
{

HRESULT CInkServices::OpenSession(bool, bool)
{
    return E_FAIL;
}

HRESULT CInkServices::AddStroke(const CAtlArray<PointF>&)
{
    return E_FAIL;
}

HRESULT CInkServices::GetAnswers(CAtlArray<CAtlString>&)
{
    return S_OK;
}

HRESULT CInkServices::CloseSession()
{
    return S_OK;
}

bool CInkServices::IsInkRecognitionSupported()
{
    return false;
}

bool CInkServices::IsInkRecognitionEnabled()
{
    return false;
}

IORVELInkRecognizer* CreateMultiLanguageInkRecognizer(bool)
{
    return new CInkServices();
}

} // namespace capture
