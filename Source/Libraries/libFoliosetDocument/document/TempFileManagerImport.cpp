// Import of web content, Flash movies, learning objects and pages, loading
// of a document's files and the staging area. Until these arrive every
// operation fails cleanly and leaves the working folder as it was.
#include "TempFileManager.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "NormalizeUnicodeString.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "ziphelper.h"

#include <QCoreApplication>
#include <cstring>
#include <QFile>
#include <tinyxml.h>

#include "annotationhelper.h"
#include "DirectoryManipulator.h"

namespace {

// Matches names such as fs-1.2.3.js. AddHtmlFolder refuses a folder that has such a file below its
// top level and deletes those at the top.
const wchar_t* const kAddOnScript = L"fs-*.*.*.js";

// Used by CreateSWFToWrapFLVVideo when the player's own properties file is missing, empty or does
// not parse. The contentPath in it has no effect, since that method leaves the element out and
// writes its own.
const char kDefaultVideoPlayerProperties[] =
    "<xmlproperties><autoPlay>false</autoPlay><autoRewind>true</autoRewind><isLive>false</isLive>"
    "<maintainAspectRatio>false</maintainAspectRatio><skinAutoHide>false</skinAutoHide>"
    "<skin>videoplayerskin.swf</skin><contentPath>movie.flv</contentPath><autoSize>false</autoSize>"
    "<bufferTime>8</bufferTime><volume>50</volume><clicktopause>true</clicktopause></xmlproperties>";

// A name that stays inside the folder it is read in: no folders, no "..".
bool IsBareFileName(const CAtlString& name)
{
    return !name.IsEmpty() && name != L"." && name != L".." && name.Find(L'/') < 0 && name.Find(L'\\') < 0;
}

// A relative path that stays inside its folder.
bool IsInsideRelativePath(const CAtlString& path)
{
    // Turns away absolute paths, backslashes, and colons, which rules out drive letters as well as
    // addresses with a scheme. An empty path is refused too.
    if (path.IsEmpty() || path.GetAt(0) == L'/' || path.Find(L'\\') >= 0 || path.Find(L':') >= 0)
        return false;
    int start = 0;
    // Only a part that is exactly ".." is refused: a/../b fails, while a/..b passes. The <= lets a
    // path ending in a slash go through one more round, with an empty part.
    while (start <= path.GetLength()) {
        int end = path.Find(L'/', start);
        if (end < 0)
            end = path.GetLength();
        const CAtlString part = path.Mid(start, end - start);
        if (part == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

QByteArray ReadBytes(const COrvelFilePath& path)
{
    // A file that cannot be opened and an empty file give the same result, so callers test for
    // empty bytes only.
    QFile file(QString(path.GetFilePathString()));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// An attribute's value from just after its '=': the text between the next
// two double quotes at or after from, or, when the value stands in single
// quotes (as XML allows), between those. from moves past the closing quote;
// empty, with from where it was, when there is no such pair.
QByteArray Quoted(const QByteArray& text, int& from)
{
    int at = from;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    // The first character after the blanks decides the kind of quote; anything but a single quote
    // means double ones.
    const char quote = at < text.size() && text[at] == '\'' ? '\'' : '"';
    const int open = text.indexOf(quote, from);
    if (open < 0)
        return QByteArray();
    const int close = text.indexOf(quote, open + 1);
    if (close < 0)
        return QByteArray();
    // For href="a.htm" with from at 5, the quotes stand at 5 and 11, the five characters between
    // are returned and from becomes 12. An unmoved from is how the manifest walk tells that there
    // was no value.
    from = close + 1;
    return text.mid(open + 1, close - open - 1);
}

// Where the attribute holds the value, in either kind of quotes; -1 when
// nowhere from the start on.
int IndexOfAttribute(const QByteArray& text, const QByteArray& attribute, const QByteArray& value)
{
    // The quotes are part of the search, so item1 does not match item10. A match in double quotes
    // is preferred even if one in single quotes comes earlier.
    const int doubled = text.indexOf(attribute + '"' + value + '"');
    return doubled >= 0 ? doubled : text.indexOf(attribute + '\'' + value + '\'');
}

CAtlString FileUri(const CAtlString& path)
{
    return CAtlString(L"file://") + path;
}

bool CopyOrMove(const COrvelFilePath& from, const COrvelFilePath& to, bool copy)
{
    return copy ? CFileManipulator::CopyFileTo(from, to, false) : CFileManipulator::MoveFileTo(from, to);
}

} // namespace

// Puts the page into a new folder of its own under the HTML folder, so its name cannot clash with
// that of another page. With copy false the source file is moved.
HRESULT CTempFileManager::AddHtmlFile(const COrvelFilePath& file, CAtlString& token, bool copy)
{
    const COrvelDirectoryPath folder = m_HtmlFolder.CreateUniqueSubDirectoryPath(L"html");
    CDirectoryManipulator::CreateDirectory(folder);
    const COrvelFilePath target = folder.CreateFilePath(file.GetFileName());
    if (copy && target.FileExists())
        CFileManipulator::DeleteFile(target);
    CopyOrMove(file, target, copy);
    // The token names the folder, which keeps the page's neighbours.
    token = NormalizeUnicodeString(m_HtmlFolder.GetLastDirectoryName() + L"/" + folder.GetLastDirectoryName());
    m_HtmlFolders.SetAt(token, COrvelFilePath(folder.GetDirectoryPathString()));
    return S_OK;
}

// Each movie gets a folder of its own, and the token names the file in it, unlike the folder
// tokens of AddHtmlFile.
HRESULT CTempFileManager::AddFlashFile(const COrvelFilePath& file, CAtlString& token, bool copy)
{
    const COrvelDirectoryPath folder = m_FlashFolder.CreateUniqueSubDirectoryPath(L"flash");
    CDirectoryManipulator::CreateDirectory(folder);
    CAtlString name = file.GetBaseFileName();
    name.Remove(L'&');
    if (name.IsEmpty())
        name = L"temp";
    // The extension goes on after the test for an empty name, so a file named &.swf becomes
    // temp.swf. The replacement that follows covers the whole name: Q&A?.swf ends up as QA_.swf.
    name += file.GetFileExtension();
    name.Replace(L"?", L"_");
    const COrvelFilePath target = folder.CreateFilePath(name);
    if (copy && target.FileExists())
        CFileManipulator::DeleteFile(target);
    CopyOrMove(file, target, copy);
    // Built from the cleaned name, not from the source's, so that the token matches the file on
    // disk.
    token.Format(L"flash/%s/%s", folder.GetLastDirectoryName().GetString(), name.GetString());
    token = NormalizeUnicodeString(token);
    m_FlashAnd3DFiles.SetAt(token, target);
    return S_OK;
}

// Brings a whole web folder in under a free name. The check for scripts comes before anything is
// created, so a refused folder leaves no trace in the working folder.
HRESULT CTempFileManager::AddHtmlFolder(const COrvelDirectoryPath& source, CAtlString& token, bool copy)
{
    // Copies of the add-on script below the top would run with the page.
    COrvelDirectoryPathArray subfolders;
    source.ListSubDirectories(L"*", subfolders, true);
    for (size_t i = 0; i < subfolders.GetCount(); ++i) {
        COrvelFilePathArray scripts;
        subfolders[i].FindFilesInDirectory(kAddOnScript, scripts);
        if (!scripts.IsEmpty())
            return E_FAIL;
    }
    const COrvelDirectoryPath folder = m_HtmlFolder.CreateUniqueSubDirectoryPath(source.GetLastDirectoryName());
    CDirectoryManipulator::CreateDirectory(folder);
    HRESULT hr = CDirectoryManipulator::RecursivelyCopyDirectory(source, folder, !copy);
    if (FAILED(hr))
        return hr;
    // Looked for in the new folder, so that with copy true the caller's source keeps its scripts.
    COrvelFilePathArray scripts;
    folder.FindFilesInDirectory(kAddOnScript, scripts);
    for (size_t i = 0; i < scripts.GetCount(); ++i)
        CFileManipulator::DeleteFile(scripts[i]);
    token = NormalizeUnicodeString(m_HtmlFolder.GetLastDirectoryName() + L"/" + folder.GetLastDirectoryName());
    m_HtmlFolders.SetAt(token, COrvelFilePath(folder.GetDirectoryPathString()));
    return S_OK;
}


// Moves a folder with at least one web page into the working folder and makes an annotation for
// it. Whichever step fails, the given folder is emptied, so the caller must not count on its files
// afterwards.
HRESULT CTempFileManager::LoadHTMLDirectory(const COrvelDirectoryPath& folder, CComPtr<IAnnotation4Base>& object)
{
    COrvelFilePathArray pages;
    folder.FindFilesInDirectory(L"*.htm*", pages);
    CAtlString token;
    if (pages.IsEmpty() || FAILED(AddHtmlFolder(folder, token, false))) {
        CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folder);
        return E_FAIL;
    }
    // A local pointer receives the result, so the caller's object changes only on success.
    CComPtr<IAnnotation4Base> made;
    if (SUCCEEDED(CAnnotationManipulator::CreateAnnotationForHtmlFile(token, this, &made)) && made) {
        object = made;
        return S_OK;
    }
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(folder);
    COrvelFilePath added;
    // Undoes what AddHtmlFolder registered. The path has to be read from the entry before the key
    // is removed, and the folder is emptied before it is itself removed.
    if (m_HtmlFolders.Lookup(token, added)) {
        const COrvelDirectoryPath addedFolder(added.GetFilePathString());
        CDirectoryManipulator::RemoveAllFilesAndSubDirectories(addedFolder);
        CDirectoryManipulator::RemoveDirectory(addedFolder);
        m_HtmlFolders.RemoveKey(token);
    }
    return E_FAIL;
}

CComPtr<IAnnotation4Base> CTempFileManager::HandleOriginalColladaFiles(const COrvelFilePath&)
{
    // This system makes no 3D model objects from original model files.
    return CComPtr<IAnnotation4Base>();
}

// Unpacks just the manifest into the staging area and searches its text for a title. Nothing is
// parsed as XML, so tags with a namespace prefix, such as imsmd:general>, are found too. The title
// is set only when the answer is true.
bool CTempFileManager::IsLearningObject(const COrvelFilePath& file, CAtlString& title)
{
    if (file.GetFileExtension().CompareNoCase(L".zip") != 0)
        return false;
    const COrvelFilePath manifest = m_StagingArea.CreateFilePath(L"imsmanifest.xml");
    if (!CZipHelper::GetSingleFileFromZip(file, L"imsmanifest.xml", manifest, false))
        return false;
    const QByteArray text = ReadBytes(manifest);
    if (text.isEmpty() || text.indexOf("general>") < 0)
        return false;
    const int titleAt = text.indexOf("title>");
    if (titleAt < 0)
        return false;
    // In <title><langstring xml:lang="en">Cells</langstring>, the search goes from title> to
    // langstring, on to the next > and up to the next <, which leaves Cells. With several
    // languages the first one is taken.
    const int langstring = text.indexOf("langstring", titleAt);
    const int open = langstring < 0 ? -1 : text.indexOf('>', langstring);
    const int close = open < 0 ? -1 : text.indexOf('<', open);
    if (close < 0)
        return false;
    title = MakeWideStringFromUTF8String(CAtlStringA(text.mid(open + 1, close - open - 1).constData()));
    return true;
}

// Follows the manifest from the default organisation to the resources its items refer to, and from
// each resource to its page. The search is by text: a resource is found only when identifier is
// its first attribute, after a single space.
HRESULT CTempFileManager::GetLearningObjectUrisFromImsManifest(const COrvelFilePath& manifest,
                                                               CAtlArray<CAtlString>& uris)
{
    const QByteArray text = manifest.FileExists() ? ReadBytes(manifest) : QByteArray();
    int at = text.indexOf("<organizations default=");
    if (text.isEmpty() || at < 0)
        return E_FAIL;
    // Quoted has to start just behind the equals sign, so the length of the search text is added.
    at += int(std::strlen("<organizations default="));
    const QByteArray organisation = Quoted(text, at);
    const int identifier = IndexOfAttribute(text, "identifier=", organisation);
    if (identifier < 0)
        return E_FAIL;
    const int end = text.indexOf("</organization>", identifier);
    QList<QByteArray> references;
    // With no closing organization tag there are no items to walk, and the default's own
    // identifier is tried as the resource.
    if (end < 0) {
        references.append(organisation);
    } else {
        int from = identifier;
        for (;;) {
            const int ref = text.indexOf("identifierref=", from);
            // References past the closing tag belong to other organisations and are not wanted.
            if (ref <= 0 || ref >= end)
                break;
            // Each reference moves the walk on; one without a quoted value
            // ends it.
            from = ref + int(std::strlen("identifierref="));
            const QByteArray reference = Quoted(text, from);
            if (from == ref + int(std::strlen("identifierref=")))
                break;
            references.append(reference);
        }
    }
    if (references.isEmpty())
        return E_FAIL;
    const CAtlString folder = manifest.GetDirectoryPath().GetDirectoryPathString();
    // The array may come with entries in it, so success means that this call added at least one. A
    // reference without a resource, a link or an acceptable path is passed over and does not spoil
    // the others.
    const size_t before = uris.GetCount();
    for (const QByteArray& reference : references) {
        const int resource = IndexOfAttribute(text, "resource identifier=", reference);
        if (resource < 0)
            continue;
        int href = text.indexOf("href=", resource);
        if (href < 0)
            continue;
        href += int(std::strlen("href="));
        const CAtlString relative = MakeWideStringFromUTF8String(CAtlStringA(Quoted(text, href).constData()));
        // Only pages inside the unpacked package are opened.
        if (!IsInsideRelativePath(relative))
            continue;
        CAtlString path = folder;
        if (path.Right(1) != L"/")
            path += L"/";
        uris.Add(FileUri(path + relative));
    }
    return uris.GetCount() > before ? S_OK : E_FAIL;
}

// Tries the likeliest start pages in turn: a preview page, an index page, the only web page there
// is, and last the manifest. Two or more ordinary pages leave the choice open, which is why the
// manifest decides then. The first three ways add one address, the manifest possibly several.
HRESULT CTempFileManager::GetLearningObjectUrisFromFolder(const COrvelDirectoryPath& folder,
                                                          CAtlArray<CAtlString>& uris)
{
    for (const wchar_t* pattern : {L"ReloadContentPreview.htm*", L"index.htm*"}) {
        COrvelFilePathArray files;
        folder.FindFilesInDirectory(pattern, files);
        if (!files.IsEmpty()) {
            uris.Add(FileUri(files[0].GetFilePathString()));
            return S_OK;
        }
    }
    COrvelFilePathArray pages;
    folder.FindFilesInDirectory(L"*.htm*", pages);
    if (pages.GetCount() == 1) {
        uris.Add(FileUri(pages[0].GetFilePathString()));
        return S_OK;
    }
    COrvelFilePathArray manifests;
    folder.FindFilesInDirectory(L"imsmanifest.xml", manifests);
    if (manifests.GetCount() == 1)
        return GetLearningObjectUrisFromImsManifest(manifests[0], uris);
    return E_FAIL;
}

// Unpacks a learning object into a temporary folder and collects the addresses of its pages. A
// manifest at the top is preferred; otherwise the subfolders are searched.
HRESULT CTempFileManager::UnpackLearningObject(const COrvelFilePath& zip, CAtlArray<CAtlString>& uris)
{
    // A fresh folder each time, so no earlier package's files mix in.
    const COrvelDirectoryPath folder = COrvelDirectoryPath::CreateUniqueSubDirectoryPath(
        COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(L"Orvel Folioset"), zip.GetBaseFileName());
    CDirectoryManipulator::CreateDirectory(folder);
    // A package with an entry skipped would open with its files missing.
    CZipEntryFailures skipped;
    if (!CZipHelper::UnzipToFolder(zip, folder, &skipped) || !skipped.empty())
        return E_FAIL;
    if (folder.CreateFilePath(L"imsmanifest.xml").FileExists())
        return GetLearningObjectUrisFromFolder(folder, uris);
    COrvelDirectoryPathArray subfolders;
    folder.ListSubDirectories(L"*", subfolders, true);
    // Several subfolders may hold a manifest. Sorting makes the choice the same each time, and the
    // first one found gives the result, even when that is a failure.
    COrvelDirectoryPath::SortPaths(subfolders);
    for (size_t i = 0; i < subfolders.GetCount(); ++i)
        if (subfolders[i].CreateFilePath(L"imsmanifest.xml").FileExists())
            return GetLearningObjectUrisFromFolder(subfolders[i], uris);
    return E_FAIL;
}

HRESULT UnpackQVFToFolder(const COrvelFilePath&, const COrvelDirectoryPath& folder, COrvelFilePath& start)
{
    const COrvelFilePath named = folder.CreateFilePath(L"startingfile.txt");
    if (named.FileExists()) {
        CAtlString name = MakeWideStringFromUTF8String(CAtlStringA(ReadBytes(named).constData()));
        // The start file must be one of the bundle's own files.
        if (!IsBareFileName(name))
            return E_INVALIDARG;
        start = folder.CreateFilePath(name);
        return start.FileExists() ? S_OK : E_INVALIDARG;
    }
    COrvelFilePathArray movies;
    folder.FindFilesInDirectory(L"*.swf", movies);
    if (movies.GetCount() != 1)
        return E_INVALIDARG;
    start = movies[0];
    return S_OK;
}

// Sets m_TitlePageTemplateFile in either case. True means the folder has its own template; false
// means the path now points to the one in the program's resources, whose existence is not checked.
bool CTempFileManager::PrepareTitlePageTemplate(const COrvelDirectoryPath& folder)
{
    const COrvelFilePath own = folder.CreateFilePath(L"titlepage_blue.galleryitem");
    if (!folder.IsEmptyPath() && own.FileExists()) {
        m_TitlePageTemplateFile = own;
        return true;
    }
    COrvelDirectoryPath program{CAtlString(QCoreApplication::applicationDirPath())};
    program.AddDirectoryToPath(L"Resources");
    program.AddDirectoryToPath(L"Response");
    m_TitlePageTemplateFile = program.CreateFilePath(L"titlepage_blue.galleryitem");
    return false;
}

// Builds a folder with the player, its skin and a videoplayer.xml that names the video. The same
// settings are returned in propertiesText. The video stays where it is and is referred to by its
// full path.
HRESULT CTempFileManager::CreateSWFToWrapFLVVideo(const CAtlString& videoToken, COrvelFilePath& playerFile,
                                                  CAtlString& propertiesText, const CAtlString& givenProperties)
{
    const COrvelFilePath video = GetPathNameForToken(videoToken);
    if (video.IsEmptyPath())
        return E_INVALIDARG;
    const COrvelDirectoryPath folder = m_PlayingVideosFolder.CreateUniqueSubDirectoryPath(L"video");
    CDirectoryManipulator::CreateDirectory(folder);

    TiXmlDocument settings;
    if (!givenProperties.IsEmpty()) {
        // Settings handed in by the caller are rejected when they do not parse, whereas a damaged
        // defaults file is replaced below.
        settings.Parse(MakeUTF8StringFromUnicodeString(givenProperties).GetString());
        if (settings.Error() || !settings.RootElement())
            return E_INVALIDARG;
    } else {
        const COrvelFilePath defaults = m_VideoPlayerFolder.CreateFilePath(L"videoplayer.properties");
        const QByteArray text = ReadBytes(defaults);
        if (!text.isEmpty())
            settings.Parse(text.constData());
        if (text.isEmpty() || settings.Error() || !settings.RootElement()) {
            // Puts a good file in place for the next call. This call does not depend on the write,
            // as it parses the built-in text.
            QFile file(QString(defaults.GetFilePathString()));
            if (file.open(QIODevice::WriteOnly))
                file.write(kDefaultVideoPlayerProperties);
            // A new document drops the elements and the error state of the failed attempt.
            settings = TiXmlDocument();
            settings.Parse(kDefaultVideoPlayerProperties);
        }
    }

    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return E_FAIL;
    writer->startElement("xmlproperties");
    CAtlString skin;
    for (TiXmlElement* child = settings.RootElement()->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const char* name = child->Value();
        const char* text = child->GetText();
        if (!name || !text)
            continue;
        const std::string element(name);
        // Both elements are written further down from the video itself, so copying them here would
        // put them in twice.
        if (element == "contentPath" || element == "title")
            continue;
        // The skin is remembered and also copied through like the other elements. That is why only
        // the branch for a missing skin writes the element.
        if (element == "skin")
            skin = MakeWideStringFromUTF8String(CAtlStringA(text));
        writer->startElement(name);
        writer->WriteElementValue(text);
        writer->endElement(name);
    }
    const COrvelFilePath player = folder.CreateFilePath(L"videoplayer.swf");
    // Copied before the skin and the settings, so a player that cannot be copied ends the call
    // with playerFile and propertiesText unset.
    if (!CFileManipulator::CopyFileTo(m_VideoPlayerFolder.CreateFilePath(L"videoplayer.swf"), player, true))
        return E_FAIL;
    writer->startElement("title");
    writer->WriteElementValue(MakeUTF8StringFromUnicodeString(video.GetBaseFileName()));
    writer->endElement("title");
    if (skin.IsEmpty()) {
        m_VideoPlayerSkinFile = m_VideoPlayerFolder.CreateFilePath(L"videoplayerskin.swf");
        writer->startElement("skin");
        writer->WriteElementValue("videoplayerskin.swf");
        writer->endElement("skin");
    } else {
        // The skin is one of the player's own files.
        if (!IsBareFileName(skin))
            return E_FAIL;
        m_VideoPlayerSkinFile = m_VideoPlayerFolder.CreateFilePath(skin);
    }
    if (!CFileManipulator::CopyFileTo(m_VideoPlayerSkinFile, folder.CreateFilePath(m_VideoPlayerSkinFile.GetFileName()),
                                      false))
        return E_FAIL;
    playerFile = player;
    writer->startElement("contentPath");
    writer->WriteElementValue(MakeUTF8StringFromUnicodeString(video.GetFilePathString()));
    writer->endElement("contentPath");
    writer->endElement("xmlproperties");
    // The text is complete only after the root element has been closed, and it is copied out
    // before the writer is closed.
    const CAtlStringA output = writer->get_output();
    writer->Close();
    propertiesText = MakeWideStringFromUTF8String(output);
    QFile file(QString(folder.CreateFilePath(L"videoplayer.xml").GetFilePathString()));
    // A short write counts as failure as well as an error, since the player would otherwise find a
    // truncated file. playerFile and propertiesText are already set by then, so the caller has to
    // go by the result.
    if (!file.open(QIODevice::WriteOnly) || file.write(output.GetString(), output.GetLength()) != output.GetLength())
        return E_FAIL;
    return S_OK;
}
