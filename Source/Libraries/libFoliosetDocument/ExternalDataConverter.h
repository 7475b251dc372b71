// Turns clipboard or drop data, read through ICrossPlatformClipboard, into
// objects on a page or pages in the page list. Converters are made through
// the registered external-data factory; without one there is none.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "SDTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class CDocumentGalleryDownload;
class IAnnotation4Base;
class IAnnotationDownloadHelper;
class SDImage;
class ICommandUiDelegate;
class ICrossPlatformClipboard;
class IFileConverter;
class IFoliosetDocument;
class ITempFileManager;

class CExternalDataConverter
{
public:
    // Releases the objects, pages and file lists it made.
    virtual ~CExternalDataConverter() {}

    // Null while no factory is registered.
    static CExternalDataConverter* Create(bool flag, unsigned long first, unsigned long second);

    // Prepares the data in the working folder's staging area through the
    // adaptor, converting files that need it with the runner.
    virtual HRESULT InitializeToTempFileManager(ITempFileManager* files,
                                                ICrossPlatformClipboard* data, IFileConverter* runner,
                                                ICommandUiDelegate* delegate, CAnnotationArray& objects,
                                                bool flag) = 0;
    // Places the prepared data on the page at the index at the point.
    virtual HRESULT AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>& document,
                                          int pageIndex, bool centre, bool keepInView,
                                          CAtlArray<ANNOTATION_ID>& newIds, CAtlString groupId, bool first,
                                          bool second, bool third, bool fourth) = 0;
    // Inserts the prepared pages into the page list at the index, under one
    // undo command of the type.
    virtual HRESULT AddExternalDataToSidePageSorter(tagUNDOREDOTYPE type, PointF point,
                                                    const boost::shared_ptr<IFoliosetDocument>& document,
                                                    tagGROUPID group, int index, bool first, bool second) = 0;

    // --- Gallery downloads and drops onto containers. A converter without
    // download support downloads nothing and has no gallery files. ---------
    // True when it started downloads for the data and put placeholders for
    // them on the current page at the point.
    virtual bool HandleFileDownload(const boost::shared_ptr<IFoliosetDocument>& /*document*/, CPoint /*point*/,
                                    ICrossPlatformClipboard* /*data*/, IFileConverter* /*runner*/,
                                    IAnnotationDownloadHelper* /*helper*/)
    {
        return false;
    }
    // Starts the download of the picture of an item dragged over the view.
    virtual void HandleDragForDownload(const boost::shared_ptr<IFoliosetDocument>& /*document*/,
                                       const CAtlString& /*url*/)
    {
    }
    // Prepares the data as gallery files in the folder.
    virtual HRESULT InitializeToFolder(const COrvelDirectoryPath& /*folder*/, ICrossPlatformClipboard* /*data*/,
                                       IFileConverter* /*runner*/, const boost::shared_ptr<SDImage>& /*image*/,
                                       ICommandUiDelegate* /*delegate*/, CAnnotationArray& /*objects*/)
    {
        return E_NOTIMPL;
    }
    virtual void GetGalleryFiles(COrvelFilePathArray& files) { files.RemoveAll(); }
    // The download's placeholders become the downloaded objects, as one
    // undo step; their ids.
    virtual HRESULT ReplaceAnnotations(CDocumentGalleryDownload* /*download*/, CAtlArray<ANNOTATION_ID>& /*ids*/)
    {
        return E_NOTIMPL;
    }
    // Starts the placeholder's download again.
    virtual HRESULT RestartFileDownload(const boost::shared_ptr<IFoliosetDocument>& /*document*/,
                                        CComPtr<IAnnotation4Base>& /*placeholder*/, IFileConverter* /*runner*/,
                                        IAnnotationDownloadHelper* /*helper*/)
    {
        return E_NOTIMPL;
    }
};
