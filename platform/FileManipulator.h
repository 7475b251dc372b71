// Changes to single files on behalf of the rest of the program: open, read
// and write whole, copy, move, delete, and the two shortcut-file formats
// (".lnk" holding a target path, ".url" holding a web link).
#pragma once

#include "WinTypes.h"
#include "AtlString.h"
#include "orvelfileutils.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

class CFileManipulator
{
public:
    // fopen of the path's UTF-8 text; the caller closes the handle.
    static FILE* OpenFile(const COrvelFilePath& path, const char* mode);
    // The whole file in a new[] buffer the caller deletes; 0 and a null
    // buffer when the file cannot be opened or is empty.
    static unsigned long ReadFileIntoBuffer(const COrvelFilePath& path, unsigned char*& buffer);
    // The whole of a regular file (UTF-8 path) in one read loop, safe to
    // call from any thread; false when it cannot be opened or read, or is
    // no regular file. `info`, when given, gets the file's status as read.
    static bool ReadRegularFile(const std::string& path, std::string& bytes, struct stat* info = nullptr);
    // text = prefix (when given) followed by the file, up to its first 0 byte.
    static HRESULT ReadAsciiFileIntoAsciiString(const COrvelFilePath& path, CAtlStringA& text,
                                                const char* prefix);
    static HRESULT WriteAsciiStringToFile(const COrvelFilePath& path, const void* bytes,
                                          unsigned long count);
    static int StatFile(const COrvelFilePath& path, struct stat& info);

    static bool CopyFileTo(const COrvelFilePath& from, const COrvelFilePath& to,
                           bool failIfExists);
    static bool CopyFileTo(const COrvelFilePath& from, const COrvelDirectoryPath& folder,
                           bool failIfExists);
    static bool CopyFile(COrvelFilePath from, COrvelFilePath to, bool failIfExists);
    static bool MoveFileTo(const COrvelFilePath& from, const COrvelFilePath& to);
    // Gives back write permission first, so read-only files go too.
    static bool DeleteFile(const COrvelFilePath& path);
    static bool DeleteFile(COrvelFilePath path, bool keep1, bool keep2);

    static HRESULT CreateShortcut(const COrvelFilePath& shortcut, const COrvelFilePath& target);
    static COrvelFilePath ResolveShortcut(const COrvelFilePath& shortcut);
    // Never overwrites an existing file.
    static HRESULT CreateURLShortcut(const CAtlString& url, const COrvelFilePath& path);
    static CAtlString ResolveURLShortcut(const COrvelFilePath& path);

    // The folder of the kind (the Windows shell's CSIDL numbers) for the
    // application: the application-data kinds below the user's data folder,
    // which outlives a reboot; any other kind in the temporary folder.
    static COrvelDirectoryPath GetSpecialDirectory(int kind, const CAtlString& app);

    static bool Is3DFileExtension(const CAtlString& extension);
    static bool Has3DFileExtString(const CAtlString& text, bool withDot);
};
