// Files dropped, pasted or downloaded into the staging area, made into
// objects, fills and pages.
#include "TempFileManager.h"

// Answers a failure code without reading the paths, so the array keeps whatever the caller had in
// it.
HRESULT CTempFileManager::CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray&, CAnnotationArray&)
{
    return E_NOTIMPL;
}

// None of the three output arrays is touched, so their contents say nothing about the files passed
// in.
HRESULT CTempFileManager::CreatePagesOnFilesInStagingArea(const COrvelFilePathArray&, CTemplateInfoArray&,
                                                          CAtlArray<CAtlString>&, CAtlArray<CAtlArray<CAtlString>>&,
                                                          bool)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateAnnotationsOnFiles(const COrvelFilePathArray&, CAnnotationArray&) { return E_NOTIMPL; }

// The brush keeps the caller's settings.
HRESULT CTempFileManager::CreateBrushOnFileInStagingArea(const COrvelFilePath&, SDBrushConfigure&) { return E_NOTIMPL; }

HRESULT CTempFileManager::CreateThemePagesOnFilesInStagingArea(const COrvelFilePath&, CTemplateInfoArray&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::HandleStagingAreaDownloadPreview(const COrvelFilePath&) { return E_NOTIMPL; }

// The object pointer is not written. A caller that reads it later must have set it to null
// beforehand and should go by the HRESULT.
HRESULT CTempFileManager::HandleStagingAreaDownloadContent(const COrvelFilePath&, const COrvelFilePath&,
                                                           IAnnotation4Base**)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::HandleStagingAreaLearningObject(const COrvelFilePath&, const CAtlString&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::Create3DAnnotationsOnFileSources(const COrvelFilePathArray&, CAnnotationArray&)
{
    return E_NOTIMPL;
}

