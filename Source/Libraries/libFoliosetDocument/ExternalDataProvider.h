// Describes one copy or drag: renders the copied objects, page, pages or
// page group into the program's XML, a preview image and gallery-item
// files. Destroying a provider deletes the files it made. Providers are
// made through the registered external-data factory; without one there is
// none, and copies carry only what needs no provider.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class IGroupModel;
class INotePageModel;

class CExternalDataProvider
{
public:
    virtual ~CExternalDataProvider() {}

    // Null while no factory is registered.
    static CExternalDataProvider* Create(CAnnotationArray& objects, POINTER_ID pointer);
    static CExternalDataProvider* Create(const boost::shared_ptr<INotePageModel>& page);
    static CExternalDataProvider* Create(const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>& pages);
    static CExternalDataProvider* Create(const boost::shared_ptr<IGroupModel>& group);

    // Exactly one object, and it is a text object.
    virtual bool HasText() = 0;
    // At least one object.
    virtual bool HasAnnotationXMLFromMyself() = 0;
    // UTF-8 XML: root "svg" holding each object's XML; made once.
    virtual CAtlStringA GetAnnotationXMLFromMyself() = 0;
    // One page's XML, or the page list "ORVEL_SVG_XML_PAGE_LIST"; made once.
    virtual CAtlStringA GetPageXMLFromMyself() = 0;
    // One element "group" with the attributes "title" and "id".
    virtual CAtlStringA GetGroupXMLFromMyself() = 0;
    // One gallery-item file per object or page (none for a group), made on
    // first use.
    virtual void GetGalleryItemFiles(COrvelFilePathArray& files) = 0;
    // A PNG preview made on first use; empty when there is nothing to draw.
    virtual COrvelFilePath GetPreviewPNG() = 0;
};
