// The exporter that turns one lesson document into an interchange package.
// It works in a folder of its own below the user's temporary folder, made
// when it is constructed and removed with everything in it when it goes.
#pragma once

#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CAnnotationArray;
class CFSDocumentParent;
class CFoliosetDocument;
class CFontInfo;
class CParagraph;
class CSpanLines;
class CTSpan;
class IAnnotation4Base;
class INotePageModel;
class IORVELXMLWriter;
class TiXmlDocument;
class TiXmlElement;

// What an "element" or "link" record says of the element whose exported id
// is ref: its (name, value) pairs in the order added.
struct AdvancedAttribute
{
    CAtlStringA ref;
    std::vector<std::pair<CAtlStringA, CAtlStringA>> attributes;
};

// The exported ids of a group's members, in member order.
struct GroupElement
{
    std::vector<CAtlStringA> ids;
};

class ParseFSFile
{
public:
    ParseFSFile();
    ~ParseFSFile();

    ParseFSFile(const ParseFSFile&) = delete;
    ParseFSFile& operator=(const ParseFSFile&) = delete;

    // Writes the package of the lesson at source to destination (beside the
    // source with ".iwb" when empty): 0 when the package was written, 1
    // without a document or when the zip fails, the open's failure when the
    // source is no lesson, E_FAIL when the content file cannot be written.
    HRESULT Process(const CAtlString& source, const CAtlString& destination);

    // The key of an object on a page: its identifier, its index in the
    // page's top-level list, the x and y of its unrotated bounds and the page.
    CAtlStringA CreateUniqueNewId(const PAGE_ID& page, IAnnotation4Base* object);

    // Empty when the folders could not be made.
    const COrvelDirectoryPath& GetWorkFolder() const { return m_workFolder; }
    const COrvelDirectoryPath& GetPackageFolder() const { return m_packageFolder; }

    // Makes the first free folder of "InterchangeconverterTemp",
    // "InterchangeconverterTemp1", ... in parent. Each name is claimed by one
    // mkdir, so two exporters at once never share a folder, and nothing that
    // already holds a name is entered or removed. Empty on failure.
    static COrvelDirectoryPath ClaimWorkFolder(const COrvelDirectoryPath& parent);

    // The exported id of an object key: "annotation." and 25 characters,
    // made the first time the key is asked for and the same for the rest of
    // the run, so a group's member and its own element agree.
    CAtlStringA GetGuidWithUniqueId(const CAtlStringA& key);

    // A path in the named folder of the package folder, which is made when
    // missing.
    COrvelFilePath CreateResourceFilePath(const CAtlString& folderName, const CAtlString& fileName);
    // A free file name in the package folder (inPackage) or else in the work
    // folder: base+extension when free, else base(<number>)+extension.
    COrvelFilePath CreateTempFilePath(const CAtlString& base, const CAtlString& extension, bool inPackage) const;

    // Writes a page's colour background, "svg:rect" of 800 by the page
    // height in the colour 0xAARRGGBB with its alpha dropped (so -1 is
    // white), and records it as the page's background.
    HRESULT WritePageColourRect(IORVELXMLWriter* writer, const CAtlString& pageId, DWORD argb,
                                double pageHeight);

    // The package's five media folders, in the order they are filled.
    enum MediaFolder { Images, Videos, Flash, Audio, Additional, MediaFolderCount };
    static const char* MediaFolderName(MediaFolder folder);

    // The named folder of the package folder.
    COrvelDirectoryPath GetResourceDirectory(const CAtlString& folderName) const;

    // Collects a file for the package and answers the reference to write for
    // it, "<folder>/<name>". The name is chosen now: a file already in that
    // package folder keeps its own, a file collected before gets the same one
    // again, and any other file the first of "name.ext", "name(1).ext", ...
    // that no collected or present file holds, so two files of one name from
    // different folders both arrive.
    CAtlStringA CollectMediaFile(MediaFolder folder, const COrvelFilePath& file);

    // Creates the five media folders and copies every collected file under
    // its chosen name, never over a file already there. False when a folder
    // or a copy could not be made.
    bool CopyAttachments();

    // The page objects. Each writer answers non-zero when it took the object;
    // the dispatcher 1 when a writer took it, 0 when it became a picture.
    typedef std::vector<std::pair<CAtlStringA, CAtlStringA>> Pairs;
    int ProcessAnnotations(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessInk(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessShapes(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessImages(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessGroupObjects(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessFlashObjs(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessVideos(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessText(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessTables(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessResponseTypes(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int ProcessUnsupportedType(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);

    // The object's own page-file element, written into the work folder and
    // read back; null when it cannot be written or read.
    boost::shared_ptr<TiXmlDocument> GenerateXMLElementForAnnotation(IAnnotation4Base* object);
    // Copies one attribute of the native element by the exchange rules
    // (markers, highlighter and opacity become other names or pairs, a path
    // becomes points); answers the attribute's text.
    static CAtlStringA FindAttributeAndWriteToXML(const TiXmlElement* element, const char* name,
                                                  IORVELXMLWriter* writer, Pairs& pairs);
    static CAtlStringA GetTransformString(IAnnotation4Base* object);
    static void WriteAnnotationLockAttribute(IAnnotation4Base* object, Pairs& pairs);
    static void WriteAnnotationClonerAttribute(IAnnotation4Base* object, Pairs& pairs);
    static void WriteAnnotationFlipAttribute(IAnnotation4Base* object, Pairs& pairs);
    // Opens the object's "svg:a" to its sound or else its link; answers how
    // many were opened, 0 or 1.
    int WriteBeginLinkElement(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    static void WriteEndLinkElement(int count, IORVELXMLWriter* writer);
    // Renders the object into "<id>.png" in "images" and writes it there.
    HRESULT CreateImageElement(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    static HRESULT CreateImageElement(IORVELXMLWriter* writer, const CAtlStringA& id, const CAtlStringA& href,
                                      float x, float y, float width, float height, const CAtlStringA& transform);
    // Appends the members, nested groups replaced by their members; answers
    // the list's count.
    static unsigned GetAllAnnotationInGroup(IAnnotation4Base* object, CAnnotationArray& list);
    HRESULT ProcessParagraphs(const CParagraph* paragraph, IORVELXMLWriter* writer);
    // The paragraph as one line of all its runs, however it wrapped: its
    // readers wrap it again at the text's width.
    HRESULT ProcessLines(const CParagraph* paragraph, IORVELXMLWriter* writer);
    HRESULT ProcessTextSpans(const CTSpan* span, IORVELXMLWriter* writer);
    static HRESULT WriteFontInfoToElement(const CFontInfo& font, IORVELXMLWriter* writer);
    // The run's text as CDATA; a section end inside it splits the section,
    // so the text stays one piece of character data.
    static HRESULT WriteTextAsCDATA(const char* text, IORVELXMLWriter* writer);

    // "<folder>/<name>" for the file at an object's reference, relative to
    // the document's working folder; the file is collected only when it
    // exists and really lies in that folder, never one the lesson points
    // out to.
    CAtlStringA ReferenceToWorkingFile(MediaFolder folder, const CAtlStringA& reference);
    COrvelDirectoryPath WorkingDirectory() const;

    // Picks the name a picture rendered into the package takes in its
    // folder: preferred when no collected or present file holds it, else the
    // first free numbered form; the name is then held against media files
    // collected later. Answers the file's full path.
    COrvelFilePath ReserveRenderedFile(MediaFolder folder, const CAtlString& preferred);

    // The records written after the pages, and the exported ids of text
    // objects without paragraphs, which the page objects fill in.
    std::vector<AdvancedAttribute>& ElementRecords() { return m_elementRecords; }
    std::vector<AdvancedAttribute>& LinkRecords() { return m_linkRecords; }
    std::vector<GroupElement>& GroupRecords() { return m_groupRecords; }
    std::set<std::string>& EmptyTextIds() { return m_emptyTextIds; }

    // Writes every "element" record, then every "link" record.
    HRESULT WriteAdvancedIWBElements(IORVELXMLWriter* writer);
    // Writes every "group" record, except a group of two one of whose members
    // is a text without paragraphs: such a pair is no group in the package.
    HRESULT WriteIWBGroupList(IORVELXMLWriter* writer);

private:
    HRESULT WriteContent(IORVELXMLWriter* writer);
    HRESULT ProcessPage(unsigned index, const PAGE_ID& page, IORVELXMLWriter* writer);
    HRESULT ProcessBackground(const boost::shared_ptr<INotePageModel>& model, const PAGE_ID& page,
                              IORVELXMLWriter* writer);
    HRESULT UseImageAsBackground(const COrvelFilePath& file, const PAGE_ID& page, double pageHeight,
                                 const char* posture, IORVELXMLWriter* writer);
    void AddElementRecord(const CAtlStringA& ref, const Pairs& pairs);
    // The href of a link text and whether it points outside the package.
    CAtlStringA LinkHref(IAnnotation4Base* object, const CAtlString& link, const PAGE_ID& page, bool& external);
    // An element placed by the object's bounds that names a file of the
    // working folder: x, y, width, height, the reference (or, referenceLast,
    // after the transform and id), an optional fill opacity, transform and
    // id, inside the object's link and followed by its record.
    int WriteFileElement(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page,
                         const char* elementName, MediaFolder folder, const char* href, bool referenceLast,
                         const Pairs& pairs, const CAtlStringA& fillOpacity);
    int WriteMediaObject(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page,
                         MediaFolder folder);
    boost::shared_ptr<INotePageModel> PageModel(const PAGE_ID& page) const;
    CAtlStringA ExportedId(const PAGE_ID& page, IAnnotation4Base* object);
    int Process3DObject(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page);
    int DispatchMembers(IAnnotation4Base* object, IORVELXMLWriter* writer, const PAGE_ID& page,
                        bool recordGroup);

    struct CollectedFile
    {
        QString source;
        QString name;
    };

    QString MediaFolderPath(MediaFolder folder) const;
    // The first of fileName, base(1).ext, ... that no collected file and no
    // file in the package folder holds.
    QString FreeMediaName(MediaFolder folder, const QString& fileName) const;

    boost::shared_ptr<CFoliosetDocument> m_document;
    CFSDocumentParent* m_documentParent;
    COrvelDirectoryPath m_workFolder;
    COrvelDirectoryPath m_packageFolder;
    std::vector<CollectedFile> m_mediaFiles[MediaFolderCount];
    std::set<std::string> m_emptyTextIds;
    std::vector<AdvancedAttribute> m_elementRecords;
    std::vector<AdvancedAttribute> m_linkRecords;
    std::vector<GroupElement> m_groupRecords;
    std::map<std::string, CAtlStringA> m_idMap;
};
