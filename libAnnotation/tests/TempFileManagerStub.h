// The working-folder operations that object tests do not exercise, answered
// as "nothing there", so fakes only write what a test looks at.
#pragma once

#include "IAnnotation4Base.h"
#include "ITempFileManager.h"

// Base for fakes that override just the operations their test is about. Objects come back as null
// pointers, counts and sizes as zero, questions as false, and operations with a result code as
// E_NOTIMPL. Output parameters are never written, so a caller has to look at the return value
// before it reads them.
class CTempFileManagerStub : public ITempFileManager
{
public:
    // A null picture, not an empty one: the caller must test the pointer before using it.
    boost::shared_ptr<SDImage> GetImage(const CAtlString&) override { return boost::shared_ptr<SDImage>(); }
    boost::shared_ptr<SDImage> GetThumbnail(const CAtlString&) override { return boost::shared_ptr<SDImage>(); }
    // Zero frames, and the GUID behind the pointer keeps whatever the caller put there.
    unsigned GetNumberOfFrames(const CAtlString&, GUID*) override { return 0; }
    long GetFrameDelay(const CAtlString&, long) override { return 0; }
    int32_t GetSizeOfWorkingSet() override { return 0; }
    // Both the path and the string meant for the result stay as they were. A test that passes in
    // filled variables will find the old contents after the failure.
    HRESULT CreateSWFToWrapFLVVideo(const CAtlString&, COrvelFilePath&, CAtlString&, const CAtlString&) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateFlashPanel(const CAtlString&, COrvelFilePath&) override { return E_NOTIMPL; }
    CAtlString GetStagingAreaPath() const override { return CAtlString(); }
    HRESULT CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray&, CAnnotationArray&) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreatePagesOnFilesInStagingArea(const COrvelFilePathArray&, CTemplateInfoArray&, CAtlArray<CAtlString>&,
                                            CAtlArray<CAtlArray<CAtlString>>&, bool) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateAnnotationsOnFiles(const COrvelFilePathArray&, CAnnotationArray&) override { return E_NOTIMPL; }
    HRESULT MoveStagingAreaFileToWorkingSet(const COrvelFilePath&, const CAtlString&, CAtlString&) override
    {
        return E_NOTIMPL;
    }
    HRESULT LoadAnnotationsFromPrivateClipboardFormat(TiXmlElement*, CAnnotationArray&) override
    {
        return E_NOTIMPL;
    }
    HRESULT LoadPageFromPrivateClipboardFormat(TiXmlElement*, boost::shared_ptr<CTemplateInfo>*) override
    {
        return E_NOTIMPL;
    }
    HRESULT CreateBrushOnFileInStagingArea(const COrvelFilePath&, SDBrushConfigure&) override { return E_NOTIMPL; }
    HRESULT CreateThemePagesOnFilesInStagingArea(const COrvelFilePath&, CTemplateInfoArray&) override
    {
        return E_NOTIMPL;
    }
    // There is no result code here, so the null pointer is the only sign that no preview was made.
    CComPtr<IAnnotation4Base> HandleStagingAreaDownloadPreview(const COrvelFilePath&) override { return nullptr; }
    // The object pointer is not set to null on this failure. A caller has to initialise it
    // beforehand, or it holds an undefined value afterwards.
    HRESULT HandleStagingAreaDownloadContent(const COrvelFilePath&, const COrvelFilePath&, IAnnotation4Base**) override
    {
        return E_NOTIMPL;
    }
    bool IsLearningObject(const COrvelFilePath&, CAtlString&) override { return false; }
    CComPtr<IAnnotation4Base> HandleStagingAreaLearningObject(const COrvelFilePath&, const CAtlString&) override
    {
        return nullptr;
    }
    HRESULT UnpackLearningObject(const COrvelFilePath&, CAtlArray<CAtlString>&) override { return E_NOTIMPL; }
    HRESULT InsertAssessmentXml(const boost::shared_ptr<Tallix::XmlDocument>&, const CAtlString&, CAtlString&) override
    {
        return E_NOTIMPL;
    }
    bool hadRdf() override { return false; }
    // The value is dropped: after setHadRdf(true), hadRdf() still answers false. A test that
    // depends on the flag needs a fake that overrides both.
    void setHadRdf(bool) override {}
    bool isFromCompactGalleryItem() override { return false; }
    // Dropped in the same way, so the matching question keeps answering false.
    void setIsFromCompactGalleryItem(bool) override {}
    bool fromClone() override { return false; }
    // The empty string stands for "no file" and must not be used as a path.
    CAtlString UnManageFile(const CAtlString&) override { return CAtlString(); }
    HRESULT Create3DAnnotationsOnFileSources(const COrvelFilePathArray&, CAnnotationArray&) override
    {
        return E_NOTIMPL;
    }
    HRESULT AddDeepLevelSubFoldersAndFiles(const CAtlString&, const CAtlString&, CAtlArray<CAtlString>&,
                                           CAtlArray<CAtlString>&, bool) override
    {
        return E_NOTIMPL;
    }
    // False means not found, and the path parameter is left alone.
    bool Query3DResourceFileByToken(const CAtlString&, COrvelFilePath&) override { return false; }
    bool isImageCompressible(const COrvelFilePath&) override { return false; }
};
