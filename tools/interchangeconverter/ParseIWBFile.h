// The importer that turns an interchange package (".iwb") into a new lesson
// document. It is the notifier of the streaming XML reader: pages and
// objects are made while the elements arrive, and the lesson is saved at the
// end.
#pragma once

#include <string>
#include <vector>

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

#include <QByteArray>
#include <QHash>
#include <QString>

#include <set>
#include <string>
#include <utility>
#include <vector>

class CParseText;
class IFoliosetDocument;

// A line-end name of the format to its cap: "arrow", "circle" and "line";
// any other name leaves cap as it is.
void ParseLineCapInfo(const CAtlStringA& name, eSDLineCap& cap);
// The first "translate(x,y)" of a transform, scaled; point stays as it is
// without one, and each missing number leaves its part alone.
void ParseTraslationInfo(const CAtlStringA& value, PointF& point, float scaleX, float scaleY);
// The first "rotate(angle,cx,cy)" of a transform, the centre scaled.
void ParseRotationInfo(const CAtlStringA& value, float& angle, PointF& centre, float scaleX, float scaleY);
// A dash array to the nearest dash style: two, four or six numbers in the
// patterns of dash, dot, dash-dot and dash-dot-dot; solid otherwise.
void ParseDashArrayInfo(const CAtlStringA& value, eSDDashStyle& style);

// The page-format elements the rectangle (1), ellipse (0) and line (2)
// readers start from.
extern const char* const szFSShapeTemplate[3];

class INotePageController;

// What an svg:g passes on to the shapes inside it.
struct AnnotationProperties
{
    COLORREF fillColor = static_cast<COLORREF>(-1);
    int alpha = 255;
    COLORREF strokeColor = 0;
    eSDDashStyle dashStyle = SDDashStyleSolid;
    CAtlStringA lineCap = "round";
    CAtlStringA lineJoin = "round";
    long strokeWidth = 3;
    float rotation = 0;
    PointF rotationCentre;
};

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
    // without a document, the reader's error for bad XML, E_FAIL for a file
    // without a single SVG element, else the save's.
    int Parse(const COrvelFilePath& xmlFile);
    // Why the last ParseZipFile or Parse wrote nothing, in a few words;
    // empty when it saved or failed for a reason the result tells alone.
    const std::string& GetFailureReason() const { return m_failureReason; }
    // What the lesson's pages refused, a line each ("page 3: ..."): a page
    // takes no more strokes than its file may hold.
    const std::vector<std::string>& GetLeftOut() const { return m_leftOut; }

    HRESULT StartElement(const CAtlStringA& path, const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                         CAtlArray<CAtlStringA>& values) override;
    HRESULT EndElement(const CAtlStringA& path, const CAtlStringA& name) override;
    HRESULT NodeBody(const CAtlStringA& path, const CAtlStringA& text) override;
    HRESULT OutputRawText(const CAtlStringA& path, const char* text) override;

    // Copies one entry of the package to target; for a bare content file
    // given alone, a file inside its own folder instead. False when none was
    // found or target could not be written.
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

    // The drawing elements; each makes at most one object on the current page.
    void ParseContainer(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ApplyContainerProperties(IAnnotation4Base* object);
    void ParseRect(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParseEllipse(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParseLine(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParsePolyline(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParsePolygon(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParseVideoFile(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);

private:
    // The element handling proper, with names in their usual prefixes.
    HRESULT StartKnownElement(const CAtlStringA& name, CAtlArray<CAtlStringA>& names,
                              CAtlArray<CAtlStringA>& values);
    void EndKnownElement(const CAtlStringA& path, const CAtlStringA& name);
    // Runs the reader of an element that makes an object, if it is one.
    bool StartObjectElement(const CAtlStringA& name, CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    // A name as its namespace makes it: "svg:", "iwb:" or "xlink:" and the
    // local name for those namespaces, "{uri}local" for any other declared
    // one, the name as written where its prefix was never declared.
    CAtlStringA QualifiedName(const CAtlStringA& written, bool attribute) const;
    // The open elements' qualified names, each after a '/'.
    CAtlStringA OpenPath(size_t levels) const;
    // The file an entry names inside the bare content file's own folder, or
    // empty: no hidden names, nothing a link leads out of the folder to.
    QString FileBesideSource(const QString& entry) const;
    boost::shared_ptr<INotePageController> CurrentPageController();
    // An svg:a starts: no link text yet, and no object made inside it.
    void ForgetLink();
    void StartLink(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void EndLink();
    void ReadViewbox(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ApplyElementExtras(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void ParseImageFile(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void PutLink(IAnnotation4Base* object, const CAtlString& link);
    // The object made from the package file, its temporary copy deleted.
    CComPtr<IAnnotation4Base> ObjectFromPackageFile(const CAtlStringA& href, const QString& extension);
    // The own bounds scaled and translated, as polylines and polygons place.
    void PlaceByOwnBounds(IAnnotation4Base* object, const PointF& shift);
    void EndShape();
    void StartText(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values);
    void EndText();
    // Appends to the current text in the top font, when both exist.
    void AppendToText(const CAtlString& text);
    void BreakText();
    void AppendEmptyLastLines();
    void WrapTextAtItsWidth();
    void ReadCharacterData(const CAtlStringA& path, const CAtlStringA& text);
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
    CAtlList<AnnotationProperties> m_containers;
    boost::shared_ptr<CParseText> m_text;
    CComPtr<IAnnotation4Base> m_textObject;
    // Line breaks of the current text, one line feed each, with the blanks
    // between and after them, not yet appended: a text ends without the
    // break that closes its last line.
    CAtlString m_pendingLines;
    int m_pageCount = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_linkPending = false;
    bool m_inGroup = false;
    bool m_inSwitch = false;
    bool m_skip = false;
    // The svg:a elements open in an alternative passed over: their ends are
    // passed over too, and leave the link around the switch as it was.
    unsigned m_passedOverLinks = 0;
    unsigned m_pendingLinkCounter = 0;
    // The temporary files made from package entries for links: only these
    // are offered to the lesson as files; they go after the save.
    std::set<std::string> m_linkFiles;
    // Package entries already read, by name: a lesson names the same
    // picture on many pages, and each read would open and inflate it again.
    QHash<QString, QByteArray> m_entries;
    qint64 m_entryBytes = 0;
    // One record per open element: its qualified name and the namespace
    // prefixes it declares.
    struct OpenElement
    {
        CAtlStringA name;
        std::vector<std::pair<std::string, std::string>> prefixes;
    };
    std::vector<OpenElement> m_open;
    bool m_sawSvg = false;
    bool m_sourceIsPackage = false;
    std::string m_failureReason;
    std::vector<std::string> m_leftOut;
    // Notes what the current page refused and why.
    void NoteLeftOut(const std::string& what, HRESULT why);
};
