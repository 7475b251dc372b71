/*
 * Resolves an href in one of three ways: embedded base64 data is decoded and brought in, a token
 * into m_folder is checked and passed through, and other text is taken as a file path. Refusals
 * return S_FALSE, which SUCCEEDED accepts, so callers must compare with S_OK to notice them.
 */
#include "MediaFileReference.h"

#include <algorithm>

#include "AnnotationBase.h"
#include "AutoFileDestructor.h"
#include "ITempFileManager.h"
#include "utf8utils.h"
#include "xmlannotation.h"

CMediaFileReference::CMediaFileReference(ITempFileManager* manager, const wchar_t* folder,
                                         const OwnCopyMaker& ownCopy)
    : m_pManager(manager), m_folder(folder), m_ownCopy(ownCopy)
{
}

void CMediaFileReference::SetNameHints(const CAtlString& forData, const CAtlString& forPath)
{
    m_dataHint = forData;
    m_pathHint = forPath;
}

HRESULT CMediaFileReference::ReadReference(const CAtlStringA& href, CAtlString& token) const
{
    if (HasBase64Prefix(href.GetString())) {
        COrvelFilePath decoded;
        const HRESULT hr = CreateTempFileFromBase64Bytes(href.GetString(), href.GetLength(), &decoded, CAtlString());
        // A half-written file goes as well.
        CAutoFileDestructor scratch(decoded);
        if (FAILED(hr))
            return hr;
        // Has to finish before scratch goes out of scope and removes the decoded file, so the
        // callback must copy the file, not keep its path.
        BringIn(decoded, m_dataHint.IsEmpty() ? decoded.GetBaseFileName() : m_dataHint, token);
        return S_OK;
    }
    const CAtlString text = MakeWideStringFromUTF8String(href);
    if (text.Left(m_folder.GetLength()).CompareNoCase(m_folder) == 0) {
        // A reference into the kind's folder is never read as a path, so a
        // token that leaves the folder is refused, not opened elsewhere.
        if (!IsFolderToken(text))
            return S_FALSE;
        token = text;
        return S_OK;
    }
    return ReadPath(href, token);
}

HRESULT CMediaFileReference::ReadPath(const CAtlStringA& path, CAtlString& token) const
{
    if (!CXMLAnnotationHelper::IsTrustedLoad())
        return S_FALSE;
    BringIn(COrvelFilePath(MakeWideStringFromUTF8String(path)), m_pathHint, token);
    return S_OK;
}

HRESULT CMediaFileReference::BringIn(const COrvelFilePath& file, const CAtlString& hint, CAtlString& token) const
{
    if (m_pManager != nullptr)
        return m_pManager->CopyFileToWorkingSet(file, BareFileName(hint), token);
    // The callback gets neither the hint nor the token, so without a manager the token stays
    // unchanged.
    return m_ownCopy ? m_ownCopy(file) : E_UNEXPECTED;
}

bool CMediaFileReference::IsFolderToken(const CAtlString& text) const
{
    const int length = m_folder.GetLength();
    // With folder media, media/a.png passes while media/ and media2/a.png fail. The length test
    // comes first so that text[length] is in range.
    if (text.GetLength() <= length + 1 || text.Left(length).CompareNoCase(m_folder) != 0 || text[length] != L'/')
        return false;
    const CAtlString name = text.Mid(length + 1);
    if (name.Find(L'/') >= 0 || name.Find(L'\\') >= 0 || name == L"." || name == L"..")
        return false;
    if (m_pManager == nullptr)
        return true;
    const COrvelFilePath resolved = m_pManager->GetPathNameForToken(text);
    if (resolved.IsEmptyPath())
        return true;
    // An absolute path /w/media/a.png gives /w/media and then /w, so the resolved file's directory
    // is tested against /w, not against /w/media.
    COrvelDirectoryPath root = m_pManager->CreateAbsoluteFilePathFromToken(text).GetDirectoryPath();
    if (root.IsEmptyPath() || !root.RemoveLastSubdirectoryFromPath())
        return false;
    return resolved.GetDirectoryPath().IsSubdirectoryOf(root);
}

CAtlString CMediaFileReference::BareFileName(const CAtlString& hint)
{
    // ReverseFind gives -1 when nothing is found, so a bare name is kept whole; a/b\c.png has
    // separators at 1 and 3 and yields c.png.
    const int cut = std::max(hint.ReverseFind(L'/'), hint.ReverseFind(L'\\'));
    const CAtlString name = hint.Mid(cut + 1);
    if (name == L"." || name == L"..")
        return CAtlString();
    return name;
}
