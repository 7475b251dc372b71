// File and folder paths: value objects that hold one path in normal form
// (forward slashes, no trailing slash), answer questions about what it
// names, list folders, name temporary and unique files, and keep file and
// folder names valid on every platform documents travel to.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"

class COrvelFilePath;
class COrvelDirectoryPath;

typedef CAtlArray<COrvelFilePath> COrvelFilePathArray;
typedef CAtlArray<COrvelDirectoryPath> COrvelDirectoryPathArray;

// Normal form: every backslash becomes '/', then one trailing '/' is dropped.
CAtlString FixFolderPathForPlatform(const CAtlString& text);
CAtlString FixFilePathForPlatform(const CAtlString& text);

bool FileNameIsValidForAllPlatforms(const CAtlString& name);
void FixFileNameInvalidCharacters(CAtlString& name);
bool FilePathIsValidForAllPlatforms(const CAtlString& path);
void FixFilePathInvalidCharacters(CAtlString& path);
// Keeps only the last of several drive-qualified paths run together.
void CleanupPathNameBecauseWindowsHasBugs(CAtlString& path);

class COrvelFilePath
{
public:
    COrvelFilePath();
    COrvelFilePath(const CAtlString& text);
    COrvelFilePath(const wchar_t* text);

    bool createFromFileURL(const CAtlString& url);

    CAtlString GetFilePathString() const;
    CAtlStringA GetFilePathStringA_UTF8() const;
    CAtlStringA GetFilePathStringA() const;
    CAtlStringA GetFileNameA() const;
    bool IsEmptyPath() const;
    void Empty();
    bool IsEqualPath(const COrvelFilePath& other) const;

    CAtlString GetFileName() const;
    CAtlString GetBaseFileName() const;
    CAtlString GetFileExtension() const;
    void RenameFileExtension(const CAtlString& extension);
    COrvelDirectoryPath GetDirectoryPath() const;
    bool IsShortCut() const;
    bool IsURLShortCut() const;

    bool FileExists() const;
    bool IsDirectory() const;
    bool IsExecutable() const;
    bool CanFileBeWrittenTo() const;
    bool SetFileReadOnly() const;
    bool ClearFileReadOnly() const;
    // 0xFFFFFFFF when the file is missing, a folder or unreadable.
    DWORD GetFileSize() const;
    // The ctime() text of the modification time; the text is overwritten by
    // the next call on the same thread.
    const char* GetLastModificationTime() const;
    const char* GetCreationTime() const;
    int GetNumberOfDaysOld() const;
    DWORD GetFileChecksum() const;
    // The same for a UTF-8 path; safe on any thread.
    static DWORD GetFileChecksum(const char* utf8Path);

    // A free name in the temp-file folder; nothing is created.
    static COrvelFilePath CreateTempFileName(const CAtlString& extension,
                                             const CAtlString& baseName = CAtlString());

    static CAtlString MakeNameLegal(const CAtlString& name);
    bool IsValidForCrossPlatform() const;
    bool IsValidWindowsFileName() const;
    void MakeValidForCrossPlatform(const CAtlString& defaultName);

private:
    CAtlString m_path;
};

class COrvelDirectoryPath
{
public:
    COrvelDirectoryPath();
    COrvelDirectoryPath(const CAtlString& text);
    COrvelDirectoryPath(const wchar_t* text);
    static COrvelDirectoryPath CreateDirectoryPath(const CAtlString& text);

    CAtlString GetDirectoryPathString() const;
    CAtlStringA GetDirectoryPathStringA() const;
    bool IsEmptyPath() const;
    void Empty();
    bool IsEqualPath(const COrvelDirectoryPath& other) const;

    CAtlString GetLastDirectoryName() const;
    bool RemoveLastSubdirectoryFromPath();
    void AddDirectoryToPath(const CAtlString& name);
    COrvelFilePath CreateFilePath(const CAtlString& name) const;
    // Whether this folder is the other one or lies inside it, judged on the
    // resolved components of both paths.
    bool IsSubdirectoryOf(const COrvelDirectoryPath& other) const;
    // Whether the file lies below this folder, judged on the resolved
    // paths, so that neither ".." nor a link leads out; the folder itself
    // is no file of it.
    bool HoldsFile(const COrvelFilePath& file) const;
    static void SortPaths(COrvelDirectoryPathArray& paths);

    bool DirectoryExists() const;
    bool CanDirectoryBeWrittenTo() const;
    const char* GetCreationTime() const;
    int GetNumberOfDaysOld() const;

    // Both append to the caller's array and skip names starting with '.'.
    void FindFilesInDirectory(const CAtlString& pattern, COrvelFilePathArray& files) const;
    // Symbolic links to folders are listed but never entered.
    void ListSubDirectories(const CAtlString& pattern, COrvelDirectoryPathArray& folders,
                            bool recursive) const;

    static COrvelDirectoryPath GetTempDirectoryPath();
    static COrvelDirectoryPath GetTempDirectoryPath(COrvelDirectoryPath* path);
    static COrvelDirectoryPath GetORVELDirectoryPath();
    static COrvelDirectoryPath GetFoliosetTempDirectoryPath();
    static COrvelDirectoryPath GetApplicationTempFileDirectoryPath(const CAtlString& application);
    static void SetTempFileDirectoryPath(const COrvelDirectoryPath& folder);
    static COrvelDirectoryPath GetTempFileDirectoryPath();

    // Free names only; nothing is created.
    COrvelFilePath CreateTempFileNameInDirectory(const CAtlString& baseName, const CAtlString& extension) const;
    static COrvelFilePath CreateTempFileNameInDirectory(const COrvelDirectoryPath& folder, const CAtlString& baseName,
                                                        const CAtlString& extension);
    static COrvelFilePath CreateUniqueFilePath(const COrvelDirectoryPath& folder, const CAtlString& name,
                                               const CAtlString& extension);
    static COrvelDirectoryPath CreateUniqueSubDirectoryPath(const COrvelDirectoryPath& folder,
                                                            const CAtlString& name);
    COrvelDirectoryPath CreateUniqueSubDirectoryPath(const CAtlString& name) const;

    bool IsValidForCrossPlatform() const;
    void MakeValidForCrossPlatform();

private:
    void listSubDirectories(const CAtlString& pattern, COrvelDirectoryPathArray& folders, bool recursive) const;

    CAtlString m_path;
};
