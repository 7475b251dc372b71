// Import of web content, Flash movies, learning objects and pages, loading
// of a document's files and the staging area. Until these arrive every
// operation fails cleanly and leaves the working folder as it was.
#include "TempFileManager.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "NormalizeUnicodeString.h"

namespace {

// Matches names such as fs-1.2.3.js.
const wchar_t* const kAddOnScript = L"fs-*.*.*.js";

bool CopyOrMove(const COrvelFilePath& from, const COrvelFilePath& to, bool copy)
{
    return copy ? CFileManipulator::CopyFileTo(from, to, false) : CFileManipulator::MoveFileTo(from, to);
}

} // namespace

// Gives each file a new folder of its own. The token joins the last part of m_HtmlFolder and the
// new folder's name, so "web" and "html2" would give "web/html2".
HRESULT CTempFileManager::AddHtmlFile(const COrvelFilePath& file, CAtlString& token, bool copy)
{
    const COrvelDirectoryPath folder = m_HtmlFolder.CreateUniqueSubDirectoryPath(L"html");
    CDirectoryManipulator::CreateDirectory(folder);
    const COrvelFilePath target = folder.CreateFilePath(file.GetFileName());
    // Clears the target name before a copy; a move skips this step.
    if (copy && target.FileExists())
        CFileManipulator::DeleteFile(target);
    CopyOrMove(file, target, copy);
    // The token names the folder, which keeps the page's neighbours.
    token = NormalizeUnicodeString(m_HtmlFolder.GetLastDirectoryName() + L"/" + folder.GetLastDirectoryName());
    // The key is the normalized token, exactly as handed to the caller. The value is the folder's
    // path wrapped in a file path type, not the path of the page file.
    m_HtmlFolders.SetAt(token, COrvelFilePath(folder.GetDirectoryPathString()));
    return S_OK;
}

// Unlike the HTML methods, this returns a token that names the file itself and maps it to the full
// target path.
HRESULT CTempFileManager::AddFlashFile(const COrvelFilePath& file, CAtlString& token, bool copy)
{
    const COrvelDirectoryPath folder = m_FlashFolder.CreateUniqueSubDirectoryPath(L"flash");
    CDirectoryManipulator::CreateDirectory(folder);
    CAtlString name = file.GetBaseFileName();
    // The file name becomes part of the token, so "&" is removed and "?" becomes "_". With the
    // extension ".swf", "a&b" turns into "ab.swf" and a lone "&" into "temp.swf".
    name.Remove(L'&');
    // This test has to come before the extension is added, since afterwards the name would no
    // longer be empty.
    if (name.IsEmpty())
        name = L"temp";
    name += file.GetFileExtension();
    name.Replace(L"?", L"_");
    const COrvelFilePath target = folder.CreateFilePath(name);
    if (copy && target.FileExists())
        CFileManipulator::DeleteFile(target);
    CopyOrMove(file, target, copy);
    token.Format(L"flash/%s/%s", folder.GetLastDirectoryName().GetString(), name.GetString());
    token = NormalizeUnicodeString(token);
    m_FlashAnd3DFiles.SetAt(token, target);
    return S_OK;
}

// Imports a whole folder in a fixed order: check the subfolders, copy or move, strip the top-level
// scripts, then publish the token. A script found in a subfolder refuses the import before
// anything is created.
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
    // The last argument is the reverse of copy, so a false copy asks for the source to be moved.
    HRESULT hr = CDirectoryManipulator::RecursivelyCopyDirectory(source, folder, !copy);
    // Returning here leaves token and m_HtmlFolders unchanged.
    if (FAILED(hr))
        return hr;
    // Add-on scripts at the top level do not refuse the import; they are deleted from the new
    // folder. When the folder was copied, the source keeps its own.
    COrvelFilePathArray scripts;
    folder.FindFilesInDirectory(kAddOnScript, scripts);
    for (size_t i = 0; i < scripts.GetCount(); ++i)
        CFileManipulator::DeleteFile(scripts[i]);
    token = NormalizeUnicodeString(m_HtmlFolder.GetLastDirectoryName() + L"/" + folder.GetLastDirectoryName());
    m_HtmlFolders.SetAt(token, COrvelFilePath(folder.GetDirectoryPathString()));
    return S_OK;
}

// The directory is not used; any template path held from before is dropped.
void CTempFileManager::PrepareTitlePageTemplate(const COrvelDirectoryPath&)
{
    m_TitlePageTemplateFile.Empty();
}

// Neither output argument is written, so the caller must not read them after this failure code.
HRESULT CTempFileManager::CreateSWFToWrapFLVVideo(const CAtlString&, COrvelFilePath&, CAtlString&, const CAtlString&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateAnnotationsOnFilesInStagingArea(const COrvelFilePathArray&, CAnnotationArray&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreatePagesOnFilesInStagingArea(const COrvelFilePathArray&, CTemplateInfoArray&,
                                                          CAtlArray<CAtlString>&, CAtlArray<CAtlArray<CAtlString>>&,
                                                          bool)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateAnnotationsOnFiles(const COrvelFilePathArray&, CAnnotationArray&) { return E_NOTIMPL; }

HRESULT CTempFileManager::LoadAnnotationsFromPrivateClipboardFormat(TiXmlElement*, CAnnotationArray&)
{
    return E_NOTIMPL;
}

// The page pointer is left as the caller passed it.
HRESULT CTempFileManager::LoadPageFromPrivateClipboardFormat(TiXmlElement*, boost::shared_ptr<CTemplateInfo>*)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::CreateBrushOnFileInStagingArea(const COrvelFilePath&, SDBrushConfigure&) { return E_NOTIMPL; }

HRESULT CTempFileManager::CreateThemePagesOnFilesInStagingArea(const COrvelFilePath&, CTemplateInfoArray&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::HandleStagingAreaDownloadPreview(const COrvelFilePath&) { return E_NOTIMPL; }

HRESULT CTempFileManager::HandleStagingAreaDownloadContent(const COrvelFilePath&, const COrvelFilePath&,
                                                           IAnnotation4Base**)
{
    return E_NOTIMPL;
}

// Answers false for every file and leaves the text argument alone, so callers that branch on it
// take the path for ordinary files.
bool CTempFileManager::IsLearningObject(const COrvelFilePath&, CAtlString&) { return false; }

HRESULT CTempFileManager::HandleStagingAreaLearningObject(const COrvelFilePath&, const CAtlString&)
{
    return E_NOTIMPL;
}

HRESULT CTempFileManager::UnpackLearningObject(const COrvelFilePath&, CAtlArray<CAtlString>&) { return E_NOTIMPL; }

HRESULT CTempFileManager::Create3DAnnotationsOnFileSources(const COrvelFilePathArray&, CAnnotationArray&)
{
    return E_NOTIMPL;
}

