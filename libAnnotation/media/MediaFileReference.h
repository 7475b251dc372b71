// How the media objects of a page (pictures, learning objects) read the file
// reference of their element: embedded base64 data, a token of their own
// folder in the working folder, or a local file path. Data and paths are
// brought into the working folder, or into an own copy of the object when
// it has no working folder. Local paths are taken only in trusted loads
// (the program's own builders): a page file, paste or add-on that names
// one could otherwise pull any readable file into a lesson.
#pragma once

#include <functional>

#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class ITempFileManager;

class CMediaFileReference
{
public:
    // Makes the object's own copy of a file when there is no working folder.
    typedef std::function<HRESULT(const COrvelFilePath&)> OwnCopyMaker;

    // manager may be null; folder is the working folder's folder of the
    // kind ("images", "learningobjects").
    CMediaFileReference(ITempFileManager* manager, const wchar_t* folder, const OwnCopyMaker& ownCopy);

    // The name hints the working folder makes file names from: embedded
    // data (empty: the decoded file's own base name) and local paths.
    void SetNameHints(const CAtlString& forData, const CAtlString& forPath);

    // Reads an "xlink:href" value as stored (UTF-8). Sets the token when the
    // reference names or brings a working-folder file. Answers the decoder's
    // failure for undecodable data; a refused token or path leaves the token
    // alone and answers S_FALSE; copy failures are not reported.
    HRESULT ReadReference(const CAtlStringA& href, CAtlString& token) const;
    // A local file path (UTF-8) alone, as a "cachedfile" attribute names one.
    HRESULT ReadPath(const CAtlStringA& path, CAtlString& token) const;

    // The folder name in any case, '/', and one file name without '/' or
    // '\'; "." and ".." are no names. With a working folder, a file the
    // token resolves to must lie inside it.
    bool IsFolderToken(const CAtlString& text) const;
    // The last component of a hint: what follows its last '/' or '\';
    // empty for "." and "..".
    static CAtlString BareFileName(const CAtlString& hint);

private:
    HRESULT BringIn(const COrvelFilePath& file, const CAtlString& hint, CAtlString& token) const;

    ITempFileManager* m_pManager;
    CAtlString m_folder;
    OwnCopyMaker m_ownCopy;
    CAtlString m_dataHint;
    CAtlString m_pathHint;
};
