// The importer that turns an interchange package (".iwb") into a new lesson
// document. It is the notifier of the streaming XML reader: pages and
// objects are made while the elements arrive, and the lesson is saved at the
// end.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "CFSDocumentParent.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"
#include "TinySAXParser.h"
#include "orvelfileutils.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

class IFoliosetDocument;

// A line-end name of the format to its cap: "arrow", "circle" and "line";
// any other name leaves cap as it is.
void ParseLineCapInfo(const CAtlStringA& name, eSDLineCap& cap);
class INotePageController;

// An object and the page it was added to.
struct AnnotationPageMap
{
    CComPtr<IAnnotation4Base> object;
    CAtlString page;
};

// A link whose target was not known yet when its element ended.
struct LinkAnnotationPair
{
    CComPtr<IAnnotation4Base> object;
    CAtlStringA link;
};

class CParseIWBFile : public interchangesax::ITinySAXNotifier
{
public:
    // An empty destination is the source with ".folioset" in place of its
    // extension.
    CParseIWBFile(const COrvelFilePath& source, const COrvelFilePath& destination);
    ~CParseIWBFile() override;

    CParseIWBFile(const CParseIWBFile&) = delete;
    CParseIWBFile& operator=(const CParseIWBFile&) = delete;

    // Unpacks the package into a folder of this run's own and parses its
    // first XML file: Parse's result, or E_FAIL when the package cannot be
    // unpacked or holds no XML file.
    int ParseZipFile();
    // True when the file is a zip archive the package path can read.
    static bool IsPackage(const COrvelFilePath& file);
    // Makes the lesson from the XML file and saves it: 0 when saved, 1
    // without a document, the reader's error for bad XML, else the save's.
    int Parse(const COrvelFilePath& xmlFile);

    HRESULT StartElement(const CAtlStringA& path, const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                         CAtlArray<CAtlStringA>& values) override;
    HRESULT EndElement(const CAtlStringA& path, const CAtlStringA& name) override;
    HRESULT NodeBody(const CAtlStringA& path, const CAtlStringA& text) override;
    HRESULT OutputRawText(const CAtlStringA& path, const char* text) override;

    // Copies one file of the package (or, failing that, of the source's own
    // folder) to target; false when none was found or target could not be
    // written.
    bool ReadFile(const CAtlString& entryName, const COrvelFilePath& target);
    void ParsePageLink(CAtlStringA link);
    void CreateNewPage(const CAtlStringA& pageId);
    // 0 when the object went onto the current page, 1 when it could not.
    int addAnnotationToMasterList(CComPtr<IAnnotation4Base>& object, const CAtlStringA& id);
    // The one object the working folder manager makes from the file, or null.
    IAnnotation4Base* GetAnnotationFromFile(const COrvelFilePath& file);
    void CreateGroup();
    // Where an image element recorded as background goes on its page.
    enum eBackgroundImageLocation { ScaledToFit = 0, StretchedToFill = 1, Repeated = 2, AsPlaced = 3 };
    void CreateBackgroundImage(IAnnotation4Base* object, INotePageController* controller, int placement);

    boost::shared_ptr<IFoliosetDocument> GetFSDoc() const { return m_document; }
    const COrvelFilePath& GetDestination() const { return m_destination; }
    float GetHorizontalScale() const { return m_scaleX; }
    float GetVerticalScale() const { return m_scaleY; }
    const CAtlStringA& GetLinkText() const { return m_linkText; }

private:
    boost::shared_ptr<INotePageController> CurrentPageController();
    void StartLink(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void EndLink();
    void ReadViewbox(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ApplyElementExtras(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParseImageFile(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void PutLink(IAnnotation4Base* object, const CAtlString& link);
    void ResolvePendingLinks();

    COrvelFilePath m_source;
    COrvelFilePath m_destination;
    boost::shared_ptr<IFoliosetDocument> m_document;
    CFSDocumentParent m_documentParent;
    CComPtr<IAnnotation4Base> m_lastObject;
    CAtlStringA m_linkText;
    CAtlMap<CAtlStringA, PAGE_ID> m_pages;
    CAtlMap<CAtlStringA, AnnotationPageMap> m_objects;
    CAtlMap<int, LinkAnnotationPair> m_pendingLinks;
    CAtlArray<ANNOTATION_ID> m_groupMembers;
    int m_pageCount = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_linkPending = false;
    bool m_inGroup = false;
    bool m_inSwitch = false;
    bool m_skip = false;
    unsigned m_pendingLinkCounter = 0;
    // The temporary files made from package entries for links: only these
    // are offered to the lesson as files; they go after the save.
    std::set<std::string> m_linkFiles;
};
