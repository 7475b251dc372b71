// The exporter that turns one lesson document into an interchange package.
// It works in a folder of its own below the user's temporary folder, made
// when it is constructed and removed with everything in it when it goes.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CFSDocumentParent;
class CFoliosetDocument;
class IORVELXMLWriter;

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

    // Writes the package of the lesson at source to destination: 1 without
    // a document, the open's failure when
    // the source is no lesson. The package writer is not in yet, so an
    // opened lesson answers E_NOTIMPL and nothing is written.
    HRESULT Process(const CAtlString& source, const CAtlString& destination);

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
    struct CollectedFile
    {
        QString source;
        QString name;
    };

    QString MediaFolderPath(MediaFolder folder) const;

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
