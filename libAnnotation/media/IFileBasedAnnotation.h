// The interface of objects backed by a file of the working folder (pictures
// and the like), answered for UUID_IFileBasedAnnotation.
#pragma once

#include "ComPtr.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IFileBasedAnnotation : public IUnknown
{
public:
    // Copies the object's file inside the working folder and names the copy,
    // so a change can be made to the copy while the object keeps its file.
    virtual HRESULT CreateCopyOfTempFile(COrvelFilePath* path) = 0;
};
