// Import of web content, Flash movies, learning objects and pages, loading
// of a document's files and the staging area. Until these arrive every
// operation fails cleanly and leaves the working folder as it was.
#include "TempFileManager.h"

HRESULT CTempFileManager::AddHtmlFolder(const COrvelDirectoryPath&, CAtlString&, bool) { return E_NOTIMPL; }
HRESULT CTempFileManager::AddFlashFile(const COrvelFilePath&, CAtlString&, bool) { return E_NOTIMPL; }
HRESULT CTempFileManager::AddHtmlFile(const COrvelFilePath&, CAtlString&, bool) { return E_NOTIMPL; }

void CTempFileManager::PrepareTitlePageTemplate(const COrvelDirectoryPath&)
{
    m_TitlePageTemplateFile.Empty();
}

HRESULT CTempFileManager::CreateSWFToWrapFLVVideo(const CAtlString&, COrvelFilePath&, CAtlString&, const CAtlString&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray&, CAnnotationArray&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreatePagesOnFilesInStagingArea(const COrvelFilePathArray&, CTemplateInfoArray&,
                                                          CAtlArray<CAtlString>&, CAtlArray<CAtlArray<CAtlString>>&,
                                                          bool)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateAnnotationsOnFiles(const COrvelFilePathArray&, CAnnotationArray&) { return E_NOTIMPL; }

HRESULT CTempFileManager::LoadAnnotationsFromPrivateClipboardFormat(TiXmlElement*, CAnnotationArray&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::LoadPageFromPrivateClipboardFormat(TiXmlElement*, boost::shared_ptr<CTemplateInfo>*)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateBrushOnFileInStagingArea(const COrvelFilePath&, SDBrushConfigure&) { return E_NOTIMPL; }

HRESULT CTempFileManager::CreateThemePagesOnFilesInStagingArea(const COrvelFilePath&, CTemplateInfoArray&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::HandleStagingAreaDownloadPreview(const COrvelFilePath&) { return E_NOTIMPL; }

HRESULT CTempFileManager::HandleStagingAreaDownloadContent(const COrvelFilePath&, const COrvelFilePath&,
                                                           IAnnotation4Base**)
{
    return E_NOTIMPL;
}

bool CTempFileManager::IsLearningObject(const COrvelFilePath&, CAtlString&) { return false; }

HRESULT CTempFileManager::HandleStagingAreaLearningObject(const COrvelFilePath&, const CAtlString&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::UnpackLearningObject(const COrvelFilePath&, CAtlArray<CAtlString>&) { return E_NOTIMPL; }

HRESULT CTempFileManager::Create3DAnnotationsOnFileSources(const COrvelFilePathArray&, CAnnotationArray&)
{
    return E_NOTIMPL;
}

