// Turns clipboard or drop data, read through ICrossPlatformClipboard, into
// objects on a page or pages in the page list. Converters are made through
// the registered external-data factory; without one there is none.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "SDTypes.h"

class CAnnotationArray;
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
};
