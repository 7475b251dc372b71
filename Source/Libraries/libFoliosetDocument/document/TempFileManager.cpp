/*
 * Maps the file tokens that a document's objects hold to files in its private working folder. The
 * constructor lays out the subfolders, and the destructor deletes the whole tree. A file comes in
 * through CopyOrMoveToWorkingSet, which picks a free name by extension, copies or moves the file
 * there, and either reuses a managed file with the same bytes or registers the new one. Lookups go
 * the other way, from token to path, over several maps keyed by token. Managed-file tokens are
 * normalized before they are stored or looked up, and m_nLoadedImages must follow each
 * registration and removal of a decoded image.
 */
#include "TempFileManager.h"

#include <boost/bind/bind.hpp>

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "CompressImageCommand.h"
#include "FoliosetDocument.h"
#include "NormalizeUnicodeString.h"

namespace {

// Eighteen characters long; GetPathNameForToken compares that many and skips nineteen, so both
// numbers must change with this text.
const wchar_t* const kAttachmentPrefix = L"file://attachments";

// Compares the whole text without regard to case, so the point counts: "mp3" does not match
// ".mp3". Callers list the names in the form their extension has, bare in
// CreateWorkingFilePathName and with the point in CopyOrMoveToWorkingSet.
bool ExtensionIs(const CAtlString& extension, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        if (extension.CompareNoCase(name) == 0)
            return true;
    return false;
}

// Whether two files hold the same bytes; size and CRC-32 alone can meet
// by chance.
bool SameContent(const COrvelFilePath& a, const COrvelFilePath& b)
{
    // A file that cannot be opened makes the answer false, so it never counts as a duplicate.
    // Whichever handle did open is still closed at the end.
    FILE* first = CFileManipulator::OpenFile(a, "rb");
    FILE* second = CFileManipulator::OpenFile(b, "rb");
    bool same = first && second;
    while (same) {
        unsigned char left[8192];
        unsigned char right[8192];
        size_t readLeft = fread(left, 1, sizeof(left), first);
        size_t readRight = fread(right, 1, sizeof(right), second);
        // Both files are read in equal blocks, so differing counts mean differing lengths. Two
        // zero reads mean both ended together with no difference found; two empty files therefore
        // count as the same.
        if (readLeft != readRight || memcmp(left, right, readLeft) != 0)
            same = false;
        else if (readLeft == 0)
            break;
    }
    if (first)
        fclose(first);
    if (second)
        fclose(second);
    return same;
}

} // namespace

CTempFileManager::CTempFileManager(CFoliosetDocument* document,
                                   const boost::shared_ptr<CAttachmentsController>& attachments,
                                   const COrvelDirectoryPath& workingFolder, const COrvelFilePath& videoPlayerFile,
                                   const COrvelFilePath& videoPlayerSkinFile,
                                   const COrvelDirectoryPath& titlePageTemplateFolder)
    : m_WorkingFolder(workingFolder), m_nCurrentPageListener(-1), m_nLoadedImages(0), m_pDoc(document),
      m_bHadRdf(false), m_bIsFromCompactGalleryItem(false), m_bFromClone(false)
{
    // All the paths are built from the working folder before any folder is created. A new
    // subfolder needs an entry both here and in creationOrder.
    struct {
        COrvelDirectoryPath* folder;
        const wchar_t* name;
    } const folders[] = {
        {&m_ImagesFolder, L"images"},           {&m_VideosFolder, L"videos"},
        {&m_SoundsFolder, L"sounds"},           {&m_PlayingVideosFolder, L"playingvideos"},
        {&m_FlashFolder, L"flash"},             {&m_HtmlFolder, L"html"},
        {&m_StagingArea, L"scratch"},           {&m_AnnotationMetadataFolder, L"annotationmetadata"},
        {&m_PresentationsFolder, L"presentations"}, {&m_SubmissionsFolder, L"submissions"},
        {&m_LearningObjectsFolder, L"learningobjects"}, {&m_FixupScratchFolder, L"fixupscratch"},
        {&m_3DFolder, L"collada"},              {&m_QuestionsFolder, L"questions"},
    };
    for (const auto& entry : folders) {
        *entry.folder = m_WorkingFolder;
        entry.folder->AddDirectoryToPath(entry.name);
    }
    const COrvelDirectoryPath* creationOrder[] = {
        &m_ImagesFolder,     &m_VideosFolder,        &m_SoundsFolder,    &m_PlayingVideosFolder,
        &m_FlashFolder,      &m_HtmlFolder,          &m_StagingArea,     &m_FixupScratchFolder,
        &m_AnnotationMetadataFolder, &m_QuestionsFolder, &m_SubmissionsFolder, &m_PresentationsFolder,
        &m_LearningObjectsFolder, &m_3DFolder,
    };
    for (const COrvelDirectoryPath* folder : creationOrder)
        CDirectoryManipulator::CreateDirectory(*folder);

    m_VideoPlayerFolder = videoPlayerFile.GetDirectoryPath();
    m_VideoPlayerSkinFile = videoPlayerSkinFile;
    m_pAttachments = attachments;
    PrepareTitlePageTemplate(titlePageTemplateFolder);

    // The document may be null, in which case the listener id stays -1. The bound callback holds a
    // bare pointer to this object, so the destructor has to take it out of the notifier.
    if (m_pDoc)
        m_nCurrentPageListener = m_pDoc->GetNotifier()->CurrentPageChanged.addEventListener(
            boost::bind(&CTempFileManager::OnCurrentPageChanged, this, boost::placeholders::_1,
                        boost::placeholders::_2),
            ListenerPriority::Normal);
}

CTempFileManager::~CTempFileManager()
{
    // The listener goes first, so that no page change can reach a manager being destroyed. This
    // calls into the document, which must therefore still be alive here.
    if (m_pDoc && m_nCurrentPageListener != -1)
        m_pDoc->GetNotifier()->CurrentPageChanged.removeEventListener(m_nCurrentPageListener);
    m_nCurrentPageListener = -1;
    CDirectoryManipulator::RemoveAllFilesAndSubDirectories(m_WorkingFolder);
    CDirectoryManipulator::RemoveDirectory(m_WorkingFolder);
}

COrvelFilePath CTempFileManager::PathInsideWorkingFolder(const CAtlString& relative) const
{
    // Only relative names with forward slashes get through. A leading slash, a backslash or a
    // drive colon could point outside the working folder, and each gives an empty path.
    if (relative.IsEmpty() || relative.GetAt(0) == L'/' || relative.Find(L'\\') >= 0 || relative.Find(L':') >= 0)
        return COrvelFilePath();
    int start = 0;
    // Checks each part between slashes. For "images/ball.png" the parts start at 0 and 7, and the
    // next start, 16, is beyond the length of 15 and ends the loop. "images/../x" fails at its
    // second part, while "a..b" passes because only a whole part of one or two points is refused.
    while (start <= relative.GetLength()) {
        int end = relative.Find(L'/', start);
        if (end < 0)
            end = relative.GetLength();
        const CAtlString part = relative.Mid(start, end - start);
        if (part == L".." || part == L".")
            return COrvelFilePath();
        start = end + 1;
    }
    return m_WorkingFolder.CreateFilePath(relative);
}

COrvelFilePath CTempFileManager::CreateWorkingFilePathName(const CAtlString& baseName, const CAtlString& extension)
{
    // For base name ".a&b" and extension ".png" this gives "ab.png" in the images folder, or
    // "ab(1).png" when that file exists.
    CAtlString name = baseName;
    name.Remove(L'&');
    // A name that begins with a point is hidden: the folder's listing on
    // the next open would pass the file over and lose it.
    name.TrimLeft(L'.');
    if (name.IsEmpty())
        name = L"temp";
    CAtlString ext = extension;
    if (!ext.IsEmpty() && ext.GetAt(0) == L'.')
        ext = ext.Mid(1);

    // The images folder is the default for every extension not matched below, not just for
    // pictures.
    const COrvelDirectoryPath* folder = &m_ImagesFolder;
    if (ExtensionIs(ext, {L"mp3", L"wav", L"ogg"}))
        folder = &m_SoundsFolder;
    else if (ExtensionIs(ext, {L"flv"}))
        folder = &m_VideosFolder;
    else if (ExtensionIs(ext, {L"xml"}))
        folder = &m_AnnotationMetadataFolder;
    else if (ExtensionIs(ext, {L"galleryitem"}))
        folder = &m_SubmissionsFolder;
    else if (ExtensionIs(ext, {L"zip"}))
        folder = &m_LearningObjectsFolder;
    else if (CFileManipulator::Is3DFileExtension(ext))
        folder = &m_3DFolder;

    CAtlString fileName;
    fileName.Format(L"%s.%s", name.GetString(), ext.GetString());
    COrvelFilePath candidate = folder->CreateFilePath(fileName);
    // The name is free only at this moment: nothing is created or reserved here, so a second call
    // before the caller writes the file gives the same path.
    for (int n = 1; candidate.FileExists(); ++n) {
        fileName.Format(L"%s(%i).%s", name.GetString(), n, ext.GetString());
        candidate = folder->CreateFilePath(fileName);
    }
    return candidate;
}

CAtlString CTempFileManager::AddNewFileToMap(const COrvelFilePath& path, bool decodeNow)
{
    return AddNewFileToMap(path, decodeNow, path.GetFileChecksum());
}

CAtlString CTempFileManager::AddNewFileToMap(const COrvelFilePath& path, bool decodeNow, DWORD checksum)
{
    CAtlString fileName = path.GetFileName();
    CAtlString token;
    // These two keep their bare names as tokens. Others are named by their last folder, so a file
    // in a deeper folder loses the upper part of its path in the token.
    if (fileName == L"assessment.xml" || fileName == L"metadata.rdf")
        token = fileName;
    else
        token.Format(L"%s/%s", path.GetDirectoryPath().GetLastDirectoryName().GetString(), fileName.GetString());
    token = NormalizeUnicodeString(token);

    CManagedTempFilePtr managed(new CManagedTempFile(path, token, decodeNow, checksum));
    m_ManagedFiles.SetAt(token, managed);
    // Only images that are decoded already are counted; UnManageFile and Add3DFileMap take them
    // off again under the same test.
    if (managed->IsImageLoaded())
        ++m_nLoadedImages;
    return token;
}

bool CTempFileManager::IsFileAlreadyManaged(const COrvelFilePath& path, CManagedTempFilePtr& managed)
{
    managed.reset();
    DWORD size = path.GetFileSize();
    DWORD crc = size == 0xFFFFFFFF ? 0 : path.GetFileChecksum();
    POSITION position = m_ManagedFiles.GetStartPosition();
    while (position) {
        const CManagedTempFilePtr& candidate = m_ManagedFiles.GetNextValue(position);
        // The stored checksum and size rule out most candidates before any bytes are read from
        // disk; SameContent then settles the rest.
        if (candidate->GetCRC() == crc && candidate->GetFileSize() == size &&
            SameContent(candidate->GetPath(), path)) {
            managed = candidate;
            return true;
        }
    }
    return false;
}

HRESULT CTempFileManager::CopyOrMoveToWorkingSet(const COrvelFilePath& source, const CAtlString& name,
                                                 CAtlString& token, bool copy)
{
    // Folders are handled before the FileExists test, and they are passed on as copies even when
    // the caller asked for a move.
    if (!source.IsEmptyPath() && source.IsDirectory())
        return AddHtmlFolder(COrvelDirectoryPath(source.GetFilePathString()), token, true);
    if (source.IsEmptyPath() || !source.FileExists())
        return E_INVALIDARG;

    const CAtlString extension = source.GetFileExtension();
    if (ExtensionIs(extension, {L".swf"}))
        return AddFlashFile(source, token, true);
    // Here the token is an input: the model stays where it is and is recorded under the token the
    // caller passed in, whether a copy or a move was asked for.
    if (CFileManipulator::Is3DFileExtension(extension))
        return Add3DFileMap(source, token);
    // Whatever is not a known media, data or package type is taken in as a web file.
    if (!ExtensionIs(extension, {L".jpeg", L".jpg", L".gif", L".png", L".mp3", L".wav", L".ogg", L".flv", L".xml",
                                 L".galleryitem", L".zip", L".rdf"}))
        return AddHtmlFile(source, token, true);

    COrvelFilePath target;
    const COrvelFilePath ownAssessment = m_WorkingFolder.CreateFilePath(L"assessment.xml");
    const COrvelFilePath ownMetadata = m_WorkingFolder.CreateFilePath(L"metadata.rdf");
    const CAtlString sourceText = source.GetFilePathString();
    // Both the name and the full path must match. A file called assessment.xml from elsewhere gets
    // an ordinary free name in the working set.
    if (name == L"assessment" && sourceText == ownAssessment.GetFilePathString())
        target = ownAssessment;
    else if (name == L"metadata" && sourceText == ownMetadata.GetFilePathString())
        target = ownMetadata;
    else
        target = CreateWorkingFilePathName(name, extension);

    // The document's own files are registered where they lie.
    const bool inPlace = target.GetFilePathString() == sourceText;
    // CreateWorkingFilePathName returns only paths where no file exists, so an existing source can
    // equal its target only in the two fixed-name cases above.
    if (!inPlace) {
        bool done = copy ? CFileManipulator::CopyFileTo(source, target, false)
                         : CFileManipulator::MoveFileTo(source, target);
        if (!done)
            return E_UNEXPECTED;
    }

    // The document's own assessment and metadata stay whatever they hold:
    // they are read by their fixed names.
    const bool ownFile = target.GetFilePathString() == ownAssessment.GetFilePathString() ||
                         target.GetFilePathString() == ownMetadata.GetFilePathString();
    CManagedTempFilePtr twin;
    // The search runs on the target because a moved source is gone by now. The target is not
    // registered yet, so a match normally means another file.
    if (!ownFile && IsFileAlreadyManaged(target, twin)) {
        bool xml = ExtensionIs(extension, {L".xml"});
        // XML files with equal bytes share a token only if the source's file name is also the
        // twin's. Equal bytes under "a.xml" and "b.xml" stay two files with two tokens; other
        // types are merged whatever their names.
        if (!xml || source.GetFileName() == twin->GetPath().GetFileName()) {
            token = twin->GetToken();
            // Never delete the one copy the twin itself stands for.
            if (twin->GetPath().GetFilePathString() != target.GetFilePathString())
                CFileManipulator::DeleteFile(target);
            return S_OK;
        }
    }
    token = AddNewFileToMap(target);
    return S_OK;
}

HRESULT CTempFileManager::CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                               CAtlString& token)
{
    return CopyOrMoveToWorkingSet(source, baseName, token, true);
}

HRESULT CTempFileManager::MoveStagingAreaFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                                          CAtlString& token)
{
    return CopyOrMoveToWorkingSet(source, baseName, token, false);
}

CManagedTempFilePtr CTempFileManager::LookupToken(const CAtlString& token)
{
    // An empty or unknown token gives the null pointer, which callers must test before use.
    if (token.IsEmpty())
        return NULL_MANAGED_TEMP_FILE;
    CManagedTempFilePtr managed;
    if (m_ManagedFiles.Lookup(NormalizeUnicodeString(token), managed))
        return managed;
    return NULL_MANAGED_TEMP_FILE;
}

COrvelFilePath CTempFileManager::GetPathNameForToken(const CAtlString& token)
{
    const CAtlString normal = NormalizeUnicodeString(token);
    // Objects ask for an attachment by their link without "file://".
    const int attachment = normal.Left(18).CompareNoCase(kAttachmentPrefix) == 0       ? 19
                           : normal.Left(12).CompareNoCase(L"attachments/") == 0 ? 12
                                                                                   : 0;
    if (attachment != 0) {
        // An attachment is a bare file name in the attachments folder.
        CAtlString name = normal.Mid(attachment);
        if (name.IsEmpty() || name.Find(L'/') >= 0)
            return COrvelFilePath();
        return PathInsideWorkingFolder(CAtlString(L"attachments/") + name);
    }
    COrvelFilePath path;
    // These maps are asked before the managed files, so a token present in both resolves to the
    // path kept here. A token found nowhere gives an empty path.
    if (m_3DResources.Lookup(normal, path) || m_FlashAnd3DFiles.Lookup(normal, path) ||
        m_HtmlFolders.Lookup(normal, path))
        return path;
    CManagedTempFilePtr managed = LookupToken(normal);
    return managed ? managed->GetPath() : COrvelFilePath();
}

COrvelFilePath CTempFileManager::CreateAbsoluteFilePathFromToken(const CAtlString& token)
{
    // Works on the text alone: the token need not be registered, nor the file exist.
    return PathInsideWorkingFolder(token);
}

CAtlString CTempFileManager::UnManageFile(const CAtlString& token)
{
    const CAtlString normal = NormalizeUnicodeString(token);
    CManagedTempFilePtr managed;
    // The image count is corrected while the entry can still be found.
    if (m_ManagedFiles.Lookup(normal, managed) && managed->IsImageLoaded() && m_nLoadedImages > 0)
        --m_nLoadedImages;
    // The path has to be read before the key is removed, since the lookup needs the entry. The
    // file itself stays on disk, and the caller gets its path.
    CAtlString path = GetPathNameForToken(normal).GetFilePathString();
    m_ManagedFiles.RemoveKey(normal);
    return path;
}

HRESULT CTempFileManager::Add3DFileMap(const COrvelFilePath& path, const CAtlString& token)
{
    m_3DResources.SetAt(token, path);
    const CAtlString name = NormalizeUnicodeString(path.GetFileName());
    CManagedTempFilePtr managed;
    // A managed entry under the bare file name is dropped only if it stands for this very path;
    // another file of that name stays managed.
    if (m_ManagedFiles.Lookup(name, managed) &&
        managed->GetPath().GetFilePathString() == path.GetFilePathString()) {
        if (managed->IsImageLoaded() && m_nLoadedImages > 0)
            --m_nLoadedImages;
        m_ManagedFiles.RemoveKey(name);
    }
    return S_OK;
}

bool CTempFileManager::Query3DResourceFileByToken(const CAtlString& token, COrvelFilePath& path)
{
    return m_3DResources.Lookup(NormalizeUnicodeString(token), path);
}

int32_t CTempFileManager::GetSizeOfWorkingSet()
{
    COrvelFilePathArray files;
    m_WorkingFolder.FindFilesInDirectory(L"*.*", files);
    int32_t total = 0;
    for (size_t i = 0; i < files.GetCount(); ++i) {
        DWORD size = files[i].GetFileSize();
        // 0xFFFFFFFF marks a size that could not be read. Cast to a signed number it is -1, so
        // adding it would turn a total of 5000 into 4999.
        if (size != 0xFFFFFFFF)
            total += static_cast<int32_t>(size);
    }
    return total;
}

HRESULT CTempFileManager::CreateFlashPanel(const CAtlString&, COrvelFilePath& path)
{
    // The panel name is not used: every caller gets the same title page template path.
    path = m_TitlePageTemplateFile;
    return S_OK;
}

CAtlString CTempFileManager::GetStagingAreaPath() const
{
    return m_StagingArea.GetDirectoryPathString();
}

COrvelDirectoryPath CTempFileManager::GetImagesDirectoryPath()
{
    return m_ImagesFolder;
}

bool CTempFileManager::isImageCompressible(const COrvelFilePath& path)
{
    return OrvelCompressImage::CCompressImageCommand::ImageIsCompressible(path);
}
