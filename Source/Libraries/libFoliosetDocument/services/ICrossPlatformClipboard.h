// How the converter of outside data reads one paste or drop without knowing
// the toolkit: the program's own XML, the files the data names, download
// addresses and, last, files made from whatever the data holds. "Has"
// answers bool; "Get", "Copy" answer an HRESULT (0 success, negative
// failure); "Create" answers whether anything was made.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class ITempFileManager;

class ICrossPlatformClipboard
{
public:
    virtual ~ICrossPlatformClipboard() {}

    virtual bool HasFiles() = 0;
    // Turns the data into files in the folder and appends their paths. A
    // named file that could not be copied is left out, and the answer says
    // why: STG_E_MEDIUMFULL for a full disk, STG_E_WRITEFAULT otherwise.
    virtual HRESULT CopyFilesToFolder(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& files) = 0;
    virtual bool HasAnnotationXMLFromMyself() = 0;
    virtual HRESULT GetAnnotationXMLFromMyself(CAtlStringA& xml) = 0;
    virtual bool HasSrcFilePathOfOwnAnns() = 0;
    virtual HRESULT GetSrcFilePathOfOwnAnns(CAtlString& path) = 0;
    virtual bool HasSrcPageIDOfOwnAnns() = 0;
    virtual HRESULT GetSrcPageIDOfOwnAnns(CAtlString& page) = 0;
    virtual bool HasTagIDsOfAnns() = 0;
    virtual HRESULT GetTagIDsOfAnns(std::map<CAtlString, CAtlString>& tags) = 0;
    virtual bool HasPageXMLFromMyself() = 0;
    virtual HRESULT GetPageXMLFromMyself(CAtlStringA& xml) = 0;
    virtual bool HasPositionedGalleryItems() = 0;
    virtual HRESULT GetPositionedGalleryItems(CAtlStringA& items) = 0;
    virtual bool HasTableHTML() = 0;
    virtual HRESULT GetHTML(CAtlStringA& html) = 0;
    virtual bool HasDownloadUrl() = 0;
    virtual HRESULT GetDownloadUrl(CAtlString& address) = 0;
    // The converter is done with the data; the caller still owns it.
    virtual void Release() = 0;
    virtual void AttachTempFileManager(const boost::shared_ptr<ITempFileManager>& files) = 0;
    virtual bool HasEquations() = 0;
    virtual bool CreateEquations(CAnnotationArray& objects) = 0;
    virtual bool HasOldEquation() = 0;
    virtual bool CreateOldEquations(CAnnotationArray& objects) = 0;
    virtual bool CreateTableFromRTF(CAnnotationArray& objects) = 0;
    virtual bool CreateTableFromHTML(CAnnotationArray& objects) = 0;
    virtual bool CreateAnnotationsFromRTF(CAnnotationArray& objects) = 0;
    virtual bool HasPointerIDXMLFromMyself() = 0;
    virtual POINTER_ID GetPointerIDFromMyself() = 0;
};
