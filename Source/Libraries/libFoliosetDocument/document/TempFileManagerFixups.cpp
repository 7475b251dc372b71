// Filling the working folder from a package: registering the files of an
// opened document, and moving the files of an imported package in under
// free names while noting how each reference must change.
#include "TempFileManager.h"

#include <QtGlobal>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "AttachmentsController.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "FoliosetZipArchiveOEMCPHelper.h"
#include "NormalizeUnicodeString.h"
#include "ParallelFor.h"
#include "TemplateInfo.h"
#include "XMLHelper.h"
#include "utf8utils.h"
#include "stringbuffer.h"
#include "xmlschema.h"
#include "ziphelper.h"

namespace {

// Passed to ParallelFor by RegisterFilesOf, where each piece of work is the reading of one whole
// file.
const unsigned kChecksumThreads = 4;

// Builds the text by which a document names a file, such as images/cat.png. These texts serve as
// map keys and are compared with tokens, so each goes through NormalizeUnicodeString, which gives
// both sides of a comparison the same spelling.
CAtlString Reference(const CAtlString& folder, const CAtlString& name)
{
    CAtlString text;
    text.Format(L"%s/%s", folder.GetString(), name.GetString());
    return NormalizeUnicodeString(text);
}

// The same for files kept one folder deeper, such as flash/clip/clip.swf, where the subfolder is
// part of what tells two files of the same name apart.
CAtlString Reference(const CAtlString& folder, const CAtlString& subfolder, const CAtlString& name)
{
    CAtlString text;
    text.Format(L"%s/%s/%s", folder.GetString(), subfolder.GetString(), name.GetString());
    return NormalizeUnicodeString(text);
}

// Replaces the attribute's value when it is a key of the map.
void FixupAttribute(TiXmlElement* element, const char* name, const CTempFileManager::FixupMap& fixups)
{
    const char* value = element->Attribute(name);
    if (!value)
        return;
    CAtlString mapped;
    // The whole value has to equal a key, so a value that merely contains an old reference is left
    // alone. Keys are wide strings and TinyXML holds UTF-8, hence the conversion on the way in and
    // out.
    if (fixups.Lookup(MakeWideStringFromUTF8String(CAtlStringA(value)), mapped))
        element->SetAttribute(name, MakeUTF8StringFromUnicodeString(mapped).GetString());
}

} // namespace

// Accepts "page", one or more digits and ".svg", in lower case only, so callers lower the name
// first. Since nothing but digits may stand in the middle, an accepted name cannot hold a path
// separator.
bool IsBarePageFileName(const CAtlString& name)
{
    const int length = name.GetLength();
    // Nine is 4 + 1 + 4, as in page0.svg. Without the length test page.svg would pass, because the
    // digit loop below would have nothing to look at.
    if (length < 9 || name.Left(4) != L"page" || name.Right(4) != L".svg")
        return false;
    for (int i = 4; i < length - 4; ++i)
        if (name.GetAt(i) < L'0' || name.GetAt(i) > L'9')
            return false;
    return true;
}

// Settles the name one imported page will have. A free, well-formed name is just marked as used;
// otherwise the lowest free number is taken and noted in fixups. With page0.svg and page3.svg in
// use, an incoming page3.svg is mapped to page1.svg. Call it for one page after another with the
// same usedNames, whose keys must be lower case.
void checkPageForDuplicate(const CAtlString& pageName, CAtlMap<CAtlString, CAtlString>& fixups,
                           CAtlMap<CAtlString, bool>& usedNames)
{
    CAtlString lower = pageName;
    lower.MakeLower();
    bool used = false;
    // A name that is not a bare page file name would become a saved file
    // name and a page identifier as it stands: number it instead.
    if (IsBarePageFileName(lower) && !usedNames.Lookup(lower, used)) {
        usedNames.SetAt(lower, true);
        return;
    }
    // Counting starts at 0 for each page, so gaps in the numbering are filled first. If all 10000
    // names are taken, both maps stay as they were.
    for (int i = 0; i < 10000; ++i) {
        CAtlString candidate;
        candidate.Format(L"page%i.svg", i);
        if (!usedNames.Lookup(candidate, used)) {
            // The key is the lowered name; fixupPageName therefore also looks up the lowered
            // spelling of the name it is given.
            fixups.SetAt(lower, candidate);
            usedNames.SetAt(candidate, true);
            return;
        }
    }
}

// A folder that does not exist leaves the array as it was passed. Callers hand in an empty one, so
// a folder the package does not have simply gives them no files to loop over.
void CTempFileManager::ListFiles(const COrvelDirectoryPath& folder, const CAtlString& pattern,
                                 COrvelFilePathArray& files)
{
    if (folder.DirectoryExists())
        folder.FindFilesInDirectory(pattern, files);
}

// Sorting makes the order of the subfolders independent of the order in which the disk lists them.
// That order matters to the importing methods, which give out free names one after another.
void CTempFileManager::ListFolders(const COrvelDirectoryPath& folder, COrvelDirectoryPathArray& folders)
{
    if (!folder.DirectoryExists())
        return;
    folder.ListSubDirectories(L"*", folders, false);
    COrvelDirectoryPath::SortPaths(folders);
}

void CTempFileManager::RegisterFilesOf(const COrvelDirectoryPath& folder)
{
    COrvelFilePathArray files;
    ListFiles(folder, L"*", files);
    // The checksums read every byte of every picture of the document: a
    // few threads take them, from paths made here (the path objects stay
    // on this thread).
    std::vector<std::string> paths(files.GetCount());
    // The three arrays share one index: paths[i] and checksums[i] belong to files[i].
    for (size_t i = 0; i < files.GetCount(); ++i)
        paths[i] = files[i].GetFilePathStringA_UTF8().GetString();
    std::vector<DWORD> checksums(files.GetCount(), 0);
    // Each call writes only its own element of a vector that already has its full size, so the
    // threads need no lock.
    ParallelFor(paths.size(), kChecksumThreads,
                [&](size_t i) { checksums[i] = COrvelFilePath::GetFileChecksum(paths[i].c_str()); });
    // The map is filled here, on the calling thread, once the checksums have been taken; the
    // worker threads do not touch it.
    for (size_t i = 0; i < files.GetCount(); ++i)
        AddNewFileToMap(files[i], false, checksums[i]);
}

// Registers files that lie in a subfolder of the given folder, under keys such as
// flash/intro/intro.swf. Files not matching the pattern get no entry but stay on disk beside those
// that do.
void CTempFileManager::RegisterMoviesOf(const COrvelDirectoryPath& folder, const CAtlString& pattern)
{
    COrvelDirectoryPathArray subfolders;
    ListFolders(folder, subfolders);
    for (size_t s = 0; s < subfolders.GetCount(); ++s) {
        COrvelFilePathArray files;
        ListFiles(subfolders[s], pattern, files);
        for (size_t i = 0; i < files.GetCount(); ++i)
            m_FlashAnd3DFiles.SetAt(
                Reference(folder.GetLastDirectoryName(), subfolders[s].GetLastDirectoryName(), files[i].GetFileName()),
                files[i]);
    }
}

// Expects the working folder to be filled already: nothing is moved or renamed here, so there are
// no fixups to note. Pictures, sounds and the like are registered with checksums, Flash and 3D
// files by their path, and web content by folder.
void CTempFileManager::InitializeFrom95ZipFile()
{
    RegisterFilesOf(m_ImagesFolder);
    RegisterFilesOf(m_SoundsFolder);
    RegisterFilesOf(m_VideosFolder);
    RegisterMoviesOf(m_FlashFolder, L"*.swf");
    RegisterFilesOf(m_AnnotationMetadataFolder);
    RegisterFilesOf(m_LearningObjectsFolder);
    RegisterMoviesOf(m_3DFolder, L"*.*");
    COrvelDirectoryPathArray htmlFolders;
    ListFolders(m_HtmlFolder, htmlFolders);
    // A piece of web content is a folder, not a file, so the entry holds the folder's path in a
    // COrvelFilePath. The key has two parts, html/name, with no file name.
    for (size_t s = 0; s < htmlFolders.GetCount(); ++s)
        m_HtmlFolders.SetAt(Reference(m_HtmlFolder.GetLastDirectoryName(), htmlFolders[s].GetLastDirectoryName()),
                            COrvelFilePath(htmlFolders[s].GetDirectoryPathString()));
}

// Unpacks a package into the scratch folder and moves its files into the working folder. E_FAIL
// has two meanings: when the package cannot be read, fixups is untouched; when only some entries
// were skipped, the files that came out are in place and fixups describes them.
HRESULT CTempFileManager::UnzipAndMakeFixups(const COrvelFilePath& package, FixupMap& fixups)
{
    // Files left by an earlier import would otherwise be taken for part of this package and moved
    // in with it.
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(m_FixupScratchFolder);
    CDirectoryManipulator::CreateDirectory(m_FixupScratchFolder);
    CZipEntryFailures skipped;
    {
        // Exists for the length of the unpacking only; the braces end it before the fixups are
        // made.
        CFoliosetZipArchiveOEMCPHelper names(package);
        // A package that cannot be read imports nothing; say so rather
        // than answer as if it had been empty.
        if (!CZipHelper::UnzipToFolder(package, m_FixupScratchFolder, &skipped))
            return E_FAIL;
    }
    const HRESULT made = MakeFixups(fixups);
    if (FAILED(made) || skipped.empty())
        return made;
    // What came out is fixed up all the same, for the caller that goes on;
    // the others are told the package is not whole.
    for (const CZipEntryFailure& entry : skipped)
        qWarning("The package %s is incomplete: its entry %s could not be unpacked (%s)",
                 package.GetFilePathStringA_UTF8().GetString(), CAtlStringA(entry.name).GetString(),
                 CAtlStringA(entry.reason).GetString());
    return E_FAIL;
}

// Takes the scratch folder kind by kind and fills fixups with old reference to new reference, only
// for references that changed. The first failure ends the run, and what was moved and noted before
// it stays.
HRESULT CTempFileManager::MakeFixups(FixupMap& fixups)
{
    // Works on a copy of the scratch path, because AddDirectoryToPath changes the object it is
    // called on.
    auto sub = [this](const wchar_t* name) {
        COrvelDirectoryPath folder = m_FixupScratchFolder;
        folder.AddDirectoryToPath(name);
        return folder;
    };

    HRESULT hr = AddFolderAndCalculateFixups(sub(L"images"), fixups, false);
    if (FAILED(hr))
        return hr;
    AddAttachmentsAndCalculateFixups(sub(L"attachments"), fixups);
    const wchar_t* const plain[] = {L"sounds", L"videos"};
    for (const wchar_t* name : plain) {
        hr = AddFolderAndCalculateFixups(sub(name), fixups, false);
        if (FAILED(hr))
            return hr;
    }
    AddFlashFolderAndCalculateFixups(sub(L"flash"), fixups);
    hr = AddFolderAndCalculateFixups(sub(L"annotationmetadata"), fixups, false);
    if (FAILED(hr))
        return hr;

    // 3D models keep their subfolder; one whose name is taken here gets a
    // free name, as Flash folders do, so no other object's files are
    // overwritten.
    COrvelDirectoryPathArray models;
    ListFolders(sub(L"collada"), models);
    for (size_t s = 0; s < models.GetCount(); ++s) {
        const CAtlString oldName = models[s].GetLastDirectoryName();
        // Only a path is made here, so the folder itself has to be created before the files go in.
        // If heart is taken and the target becomes, say, heart2, then collada/heart/a.dae is
        // mapped to collada/heart2/a.dae below.
        COrvelDirectoryPath target = m_3DFolder.CreateUniqueSubDirectoryPath(oldName);
        CDirectoryManipulator::CreateDirectory(target);
        // The last argument true moves the files instead of copying them; AddHtmlFolder passes
        // !copy in the same place.
        CDirectoryManipulator::RecursivelyCopyDirectory(models[s], target, true);
        const CAtlString newName = target.GetLastDirectoryName();
        COrvelFilePathArray files;
        // The target is listed, not the scratch folder, because the paths registered below must be
        // those the files have after the move.
        ListFiles(target, L"*.*", files);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            const CAtlString newReference = Reference(L"collada", newName, files[i].GetFileName());
            m_FlashAnd3DFiles.SetAt(newReference, files[i]);
            // The folder name is the only part of the reference that can differ, so comparing it
            // settles the matter for each file of the model.
            if (newName != oldName)
                fixups.SetAt(Reference(L"collada", oldName, files[i].GetFileName()), newReference);
        }
    }

    return AddFolderAndCalculateFixups(sub(L"html"), fixups, true);
}

// Moves the files of one scratch folder into the working set, which picks each token. If
// images/cat.png comes back as images/cat2.png, that pair goes into fixups; an unchanged token
// adds nothing. With withSubfolders the direct subfolders are moved too, each as one item.
HRESULT CTempFileManager::AddFolderAndCalculateFixups(const COrvelDirectoryPath& folder, FixupMap& fixups,
                                                      bool withSubfolders)
{
    const CAtlString folderName = folder.GetLastDirectoryName();
    COrvelFilePathArray files;
    ListFiles(folder, L"*", files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        CAtlString token;
        HRESULT hr = MoveStagingAreaFileToWorkingSet(files[i], files[i].GetBaseFileName(), token);
        if (FAILED(hr))
            return hr;
        const CAtlString old = Reference(folderName, files[i].GetFileName());
        // Tokens are case-sensitive: a token differing only in case is
        // another file.
        if (token != old)
            fixups.SetAt(old, token);
    }
    if (!withSubfolders)
        return S_OK;
    COrvelDirectoryPathArray subfolders;
    ListFolders(folder, subfolders);
    for (size_t s = 0; s < subfolders.GetCount(); ++s) {
        CAtlString token;
        // The folder travels as a file path, so that its whole content gets a single token.
        HRESULT hr = MoveStagingAreaFileToWorkingSet(COrvelFilePath(subfolders[s].GetDirectoryPathString()),
                                                     subfolders[s].GetLastDirectoryName(), token);
        if (FAILED(hr))
            return hr;
        const CAtlString old = Reference(folderName, subfolders[s].GetLastDirectoryName());
        if (token != old)
            fixups.SetAt(old, token);
    }
    return S_OK;
}

// Handles Flash the way MakeFixups handles 3D models. The complete folder is moved, so files a
// movie loads stay next to it, but only the .swf files get a token.
HRESULT CTempFileManager::AddFlashFolderAndCalculateFixups(const COrvelDirectoryPath& folder, FixupMap& fixups)
{
    COrvelDirectoryPathArray subfolders;
    ListFolders(folder, subfolders);
    for (size_t s = 0; s < subfolders.GetCount(); ++s) {
        const CAtlString oldName = subfolders[s].GetLastDirectoryName();
        COrvelDirectoryPath target = m_FlashFolder.CreateUniqueSubDirectoryPath(oldName);
        CDirectoryManipulator::CreateDirectory(target);
        CDirectoryManipulator::RecursivelyCopyDirectory(subfolders[s], target, true);
        COrvelFilePathArray movies;
        ListFiles(target, L"*.swf", movies);
        for (size_t i = 0; i < movies.GetCount(); ++i) {
            const CAtlString newReference =
                Reference(m_FlashFolder.GetLastDirectoryName(), target.GetLastDirectoryName(), movies[i].GetFileName());
            m_FlashAnd3DFiles.SetAt(newReference, movies[i]);
            // The package side uses the fixed name flash, the new side the actual name of the
            // working folder. Comparing the full references catches a difference in either folder
            // level.
            const CAtlString old = Reference(L"flash", oldName, movies[i].GetFileName());
            if (old != newReference)
                fixups.SetAt(old, newReference);
        }
    }
    return S_OK;
}

HRESULT CTempFileManager::AddAttachmentsAndCalculateFixups(const COrvelDirectoryPath& folder, FixupMap& fixups)
{
    if (!m_pAttachments)
        return S_OK;
    COrvelFilePathArray files;
    ListFiles(folder, L"*", files);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const tagATTACHMENT_ID id = m_pAttachments->AddThisPath(files[i], true);
        const CAtlString newReference = CAtlString(L"file://") + id;
        const CAtlString old = CAtlString(L"file://attachments/") + files[i].GetFileName();
        if (newReference != old)
            fixups.SetAt(old, newReference);
    }
    return S_OK;
}

// Rewrites the references of an element and of everything below it, in memory. Values without an
// entry in the map are kept, so one map can serve pictures, sounds, web content and page links
// together.
HRESULT CTempFileManager::OrvelGalleryFixup(TiXmlElement* element, const FixupMap& fixups)
{
    if (!element)
        return S_OK;
    FixupAttribute(element, "xlink:href", fixups);
    if (const char* shortcut = element->Attribute("shortcut")) {
        const CAtlString text = MakeWideStringFromUTF8String(CAtlStringA(shortcut));
        CAtlString mapped;
        if (text.Left(7).CompareNoCase(L"page://") == 0 && fixups.Lookup(text.Mid(7), mapped))
            element->SetAttribute("shortcut", MakeUTF8StringFromUnicodeString(CAtlString(L"page://") + mapped).GetString());
    }
    FixupAttribute(element, "soundtoken", fixups);
    FixupAttribute(element, "metadatatoken", fixups);
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        OrvelGalleryFixup(child, fixups);
    return S_OK;
}

// Loads a page into the caller's document and rewrites it there; the file in the scratch folder is
// not changed. The map has to be complete by now, since a page is rewritten just once, at loading.
HRESULT CTempFileManager::FixupPageInFixupFolder(const COrvelFilePath& page, const FixupMap& fixups,
                                                 const boost::shared_ptr<TiXmlDocument>& document)
{
    HRESULT hr = TiXmlHelper::InitializeTiXmlDocumentFromFile(document, page);
    if (FAILED(hr))
        return hr;
    if (!fixups.IsEmpty())
        OrvelGalleryFixup(document->FirstChildElement(), fixups);
    return S_OK;
}

// Reads one page of the package and appends it to pages. A page that fails a check or cannot be
// read is left out without an error, so the caller can tell only by the array's size.
void CTempFileManager::fixupPageName(const CAtlString& pageName, const FixupMap& fixups, CTemplateInfoArray& pages,
                                     bool flag)
{
    CAtlString lower = pageName;
    lower.MakeLower();
    CAtlString finalName;
    if (!fixups.Lookup(pageName, finalName) && !fixups.Lookup(lower, finalName))
        finalName = lower;
    // Only files inside the scratch folder are read, and only bare page
    // file names become page names; others must have been renumbered.
    if (pageName.Find(L'/') >= 0 || pageName.Find(L'\\') >= 0 || pageName == L".." ||
        !IsBarePageFileName(finalName))
        return;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    // The file is opened under the name it has in the package, while finalName serves only as the
    // page's identifier. Page3.svg is read as such even when it becomes page1.svg.
    if (FAILED(FixupPageInFixupFolder(m_FixupScratchFolder.CreateFilePath(pageName), fixups, document)))
        return;
    TiXmlElement* root = document->FirstChildElement();
    if (!root)
        return;
    boost::shared_ptr<CTemplateInfo> info(new CTemplateInfo(this));
    if (FAILED(info->ReadPageFromXML(root, flag, false)))
        return;
    // Set after ReadPageFromXML, so that the settled name is the one that stands.
    info->m_PageId = finalName;
    pages.Add(info);
}

// Gives each flash child of the element a private copy of its movie's folder and points the child
// at it, so two objects no longer share one. Only direct children are visited. A child without a
// link, or whose movie is not on disk, keeps what it has.
void CTempFileManager::CreateNewFoldersForFlashFiles(TiXmlElement* element)
{
    if (!element)
        return;
    for (TiXmlElement* child = element->FirstChildElement("flash"); child;
         child = child->NextSiblingElement("flash")) {
        const char* href = child->Attribute("xlink:href");
        if (!href)
            continue;
        const COrvelFilePath movie = GetPathNameForToken(MakeWideStringFromUTF8String(CAtlStringA(href)));
        if (movie.IsEmptyPath() || !movie.FileExists())
            continue;
        COrvelDirectoryPath target = m_FlashFolder.CreateUniqueSubDirectoryPath(L"flash");
        CDirectoryManipulator::CreateDirectory(target);
        // The whole folder is copied because a movie may load its neighbours. The false leaves the
        // source in place for other objects that still refer to it.
        CDirectoryManipulator::RecursivelyCopyDirectory(movie.GetDirectoryPath(), target, false);
        const CAtlString token = Reference(L"flash", target.GetLastDirectoryName(), movie.GetFileName());
        m_FlashAnd3DFiles.SetAt(token, target.CreateFilePath(movie.GetFileName()));
        child->SetAttribute("xlink:href", MakeUTF8StringFromUnicodeString(token).GetString());
    }
}

// The kind is checked before the document, so an unknown kind gives E_UNEXPECTED even when xml is
// null. The file is written first and registered only if that worked.
HRESULT CTempFileManager::InsertAssessmentXml(const boost::shared_ptr<Tallix::XmlDocument>& xml, const CAtlString& kind,
                                              CAtlString& token)
{
    const wchar_t* fileName = nullptr;
    if (kind == L"assessment")
        fileName = L"assessment.xml";
    else if (kind == L"metadata")
        fileName = L"metadata.rdf";
    else
        return E_UNEXPECTED;
    if (!xml)
        return E_INVALIDARG;
    // Written straight to its place at the root, where the working set
    // registers it as the document's own file.
    const COrvelFilePath target = m_WorkingFolder.CreateFilePath(fileName);
    if (!Tallix::XmlSchema::DocToFile(xml, Tallix::StringBuffer(target.GetFilePathString())))
        return E_FAIL;
    return MoveStagingAreaFileToWorkingSet(target, kind, token);
}

// Makes the folder, copies the file and adds the map entry for each index of subPaths. The parts
// collada, heart and textures with the source skin.png give collada/heart/textures/skin.png. A
// refused item turns the result into E_INVALIDARG, but the items after it are still handled.
HRESULT CTempFileManager::AddDeepLevelSubFoldersAndFiles(const CAtlString& first, const CAtlString& second,
                                                         CAtlArray<CAtlString>& subPaths,
                                                         CAtlArray<CAtlString>& sourceFiles, bool copyFiles)
{
    HRESULT result = S_OK;
    for (size_t i = 0; i < subPaths.GetCount(); ++i) {
        CAtlString relative;
        CAtlString folderPart;
        // Empty parts are left out, so no double slash arises in the key.
        for (const CAtlString* part : {&first, &second, static_cast<const CAtlString*>(&subPaths[i])}) {
            if (!part->IsEmpty())
                folderPart += *part + L"/";
        }
        // sourceFiles may be shorter than subPaths; the items beyond its end get an empty file
        // name and stand for their folder alone.
        const CAtlString fileName =
            i < sourceFiles.GetCount() ? COrvelFilePath(sourceFiles[i]).GetFileName() : CAtlString();
        relative = folderPart + fileName;
        // Every name must stay inside the working folder.
        const COrvelFilePath inside = PathInsideWorkingFolder(folderPart + L"x");
        if (relative.IsEmpty() || inside.IsEmptyPath() || fileName == L"..") {
            result = E_INVALIDARG;
            continue;
        }
        // The x added above only gives the checked path a last part, which GetDirectoryPath drops
        // again to leave the folder.
        const COrvelDirectoryPath folder = inside.GetDirectoryPath();
        if (!folder.DirectoryExists())
            CDirectoryManipulator::CreateDirectory(folder);
        if ((!subPaths[i].IsEmpty() || !fileName.IsEmpty()) && i < sourceFiles.GetCount() && copyFiles) {
            const COrvelFilePath target = folder.CreateFilePath(fileName);
            // A file already there is kept, not replaced. The map entry below is made in either
            // case, and also when copyFiles is false.
            if (!target.FileExists())
                CFileManipulator::CopyFileTo(COrvelFilePath(sourceFiles[i]), target, false);
        }
        Add3DFileMap(m_WorkingFolder.CreateFilePath(relative), relative);
    }
    return result;
}
