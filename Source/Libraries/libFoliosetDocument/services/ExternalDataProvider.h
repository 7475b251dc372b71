// Describes one copy or drag out of a document (objects, one page, a list of
// pages or one page group) in every form the clipboard and drag code can
// offer: the program's own object, page, group, pointer and tag XML, text,
// table HTML, ink, a URL, a PNG preview, gallery-item files and the list of
// positioned gallery items. Each form is made on first request and kept;
// the files the provider makes live exactly as long as the provider.
// The application makes providers through Create, so that tests can put
// fakes in the registered external-data factory.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "ToolTypes.h"
#include "orvelfileutils.h"

class IGroupModel;
class INotePageModel;

typedef CAtlArray<boost::shared_ptr<INotePageModel>> CNotePageModelArray;

class CExternalDataProvider
{
public:
    CExternalDataProvider(const CAnnotationArray& objects, const POINTER_ID& pointer);
    CExternalDataProvider(const CAnnotationArray& objects, CAtlString sourceFile, CAtlString sourcePage,
                          const POINTER_ID& pointer);
    CExternalDataProvider(CAnnotationArray& objects, std::map<CAtlString, CAtlString>& tagIds);
    explicit CExternalDataProvider(const boost::shared_ptr<INotePageModel>& page);
    explicit CExternalDataProvider(const boost::shared_ptr<CNotePageModelArray>& pages);
    explicit CExternalDataProvider(const boost::shared_ptr<IGroupModel>& group);
    // Deletes the preview and every gallery-item file it made.
    virtual ~CExternalDataProvider();

    // Through the registered factory; null while none is registered.
    static CExternalDataProvider* Create(CAnnotationArray& objects, POINTER_ID pointer);
    static CExternalDataProvider* Create(const boost::shared_ptr<INotePageModel>& page);
    static CExternalDataProvider* Create(const boost::shared_ptr<CNotePageModelArray>& pages);
    static CExternalDataProvider* Create(const boost::shared_ptr<IGroupModel>& group);

    // With exactly one object: its width and height.
    virtual bool QueryAnnotationSize(float& width, float& height);

    // --- The program's own forms ---------------------------------------------
    virtual bool HasAnnotationXMLFromMyself();
    // UTF-8: root "svg" holding each object's own element; an object that
    // cannot write itself is left out whole.
    virtual CAtlStringA GetAnnotationXMLFromMyself();
    bool HasPageXMLFromMyself();
    // One page's element, or the page list "ORVEL_SVG_XML_PAGE_LIST".
    virtual CAtlStringA GetPageXMLFromMyself();
    bool HasGroupXMLFromMyself();
    // One element "group" with the attributes "title" and "id".
    virtual CAtlStringA GetGroupXMLFromMyself();
    bool HasPointerIDXMLFromMyself();
    CAtlString GetPointerIDXMLFromMyself();
    // Made from the map the first time; later calls answer what was made.
    CAtlString ConvertTagIDsMapToXML(std::map<CAtlString, CAtlString>& tagIds);
    bool HastagIDsOfOwnAnnotations();
    bool HasSourcePageIDOfOwnAnnotations();
    bool HasSourceFilePathOfOwnAnnotations();
    CAtlString GetSrcPageIDStrOfAnns();
    CAtlString GetSrcFilePathStrOfAnns();

    // --- Gallery items and preview -------------------------------------------
    bool HasPositionedGalleryItems();
    // "<clipboard>" and one "item" per object's gallery-item file.
    CAtlStringA GetPositionedGalleryItems();
    // Makes the files once; a file that could not be written is not listed.
    void GenerateGalleryItemFiles();
    virtual void GetGalleryItemFiles(COrvelFilePathArray& files);
    // The PNG preview, made on first use; empty when none could be written.
    virtual COrvelFilePath GetPreviewPNG();

    // --- Text, tables, ink, address ---------------------------------------------
    // Exactly one text object that carries no shape.
    virtual bool HasText();
    CAtlString GetPlainText();
    CAtlStringA GetRichText();
    bool HasTableHTML();
    CAtlStringA GetHTML();
    bool HasInk();
    bool CalculateIfHasInk();
    bool CalculateIfHasText();
    void GetInk(CAnnotationArray& objects);
    bool HasUrl();
    CAtlStringA GetUrl();
    void SetUrl(const CAtlStringA& url);
    CAtlString GetProcessIdentifier();
    bool CalculateIfHasDelegateDataObject();

protected:
    // For stand-ins that answer everything themselves.
    CExternalDataProvider();

private:
    CExternalDataProvider(const CExternalDataProvider&) = delete;
    CExternalDataProvider& operator=(const CExternalDataProvider&) = delete;

    void TakeObjects(const CAnnotationArray& objects);
    void ComputeFlags();
    bool WriteObjectItem(IAnnotation4Base* object, float dx, float dy);
    void WritePageItem(INotePageModel* page);

    CAnnotationArray m_objects;
    CAtlString m_tagIdsXml;
    CAtlString m_sourceFile;
    CAtlString m_sourcePage;
    POINTER_ID m_pointer;
    boost::shared_ptr<CNotePageModelArray> m_pages;
    boost::shared_ptr<INotePageModel> m_page;
    boost::shared_ptr<IGroupModel> m_group;
    COrvelFilePathArray m_galleryItemFiles;
    bool m_galleryItemsMade;
    CAtlStringA m_positionedItems;
    COrvelFilePath m_preview;
    bool m_hasText;
    bool m_hasInk;
    CAtlStringA m_objectXml;
    CAtlStringA m_pageXml;
    CAtlString m_pointerXml;
    CAtlStringA m_url;
};
