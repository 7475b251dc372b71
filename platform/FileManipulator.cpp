#include "FileManipulator.h"
#include "UserFolders.h"

#include "makevalidhyperlink.h"
#include "RegularFile.h"
#include "utf8utils.h"
#include "WinBase.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char kURLShortcutHead[] = "[InternetShortcut]\nURL=";
const unsigned long kUnknownSize = 0xFFFFFFFFul;

std::string utf8Path(const COrvelFilePath& path)
{
    return std::string(static_cast<const char*>(path.GetFilePathStringA_UTF8()));
}

// The whole file as bytes; false when it cannot be opened or read.
bool readWholeFile(const COrvelFilePath& path, std::string& bytes)
{
    FILE* file = CFileManipulator::OpenFile(path, "rb");
    if (!file)
        return false;
    bytes.clear();
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, got);
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

bool containsAny(const CAtlString& text, const wchar_t* const* needles, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (text.Find(needles[i]) >= 0)
            return true;
    }
    return false;
}

} // namespace

FILE* CFileManipulator::OpenFile(const COrvelFilePath& path, const char* mode)
{
    if (path.IsEmptyPath() || !mode)
        return nullptr;
    const std::string name = utf8Path(path);
    if (mode[0] != 'r' || std::strchr(mode, '+'))
        return fopen(name.c_str(), mode);
    // Read only: a pipe or a device named in place of a file is not waited on.
    const int fd = RegularFile::OpenForReading(name);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

unsigned long CFileManipulator::ReadFileIntoBuffer(const COrvelFilePath& path,
                                                   unsigned char*& buffer)
{
    buffer = nullptr;
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return 0;
    unsigned long size = path.GetFileSize();
    unsigned long got = 0;
    if (size != 0 && size != kUnknownSize) {
        buffer = new unsigned char[size];
        got = static_cast<unsigned long>(fread(buffer, 1, size, file));
        if (got == 0) {
            delete[] buffer;
            buffer = nullptr;
        }
    }
    fclose(file);
    return got;
}

bool CFileManipulator::ReadRegularFile(const std::string& path, std::string& bytes, struct stat* info)
{
    struct stat own;
    struct stat& status = info ? *info : own;
    const int fd = RegularFile::OpenForReading(path, &status);
    if (fd < 0)
        return false;
    bool ok = true;
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t got = ::read(fd, &bytes[done], bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0;
        if (ok)
            done += static_cast<size_t>(got);
    }
    ::close(fd);
    return ok;
}

HRESULT CFileManipulator::ReadAsciiFileIntoAsciiString(const COrvelFilePath& path,
                                                       CAtlStringA& text, const char* prefix)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return E_INVALIDARG;
    unsigned long size = path.GetFileSize();
    if (size == kUnknownSize) {
        fclose(file);
        return E_UNEXPECTED;
    }
    size_t start = prefix ? strlen(prefix) : 0;
    std::vector<char> bytes(start + size + 1, '\0');
    if (start)
        memcpy(bytes.data(), prefix, start);
    size_t got = fread(bytes.data() + start, 1, size, file);
    fclose(file);
    if (got < size)
        return E_UNEXPECTED;
    // The text ends at its first 0 byte.
    text = bytes.data();
    return S_OK;
}

HRESULT CFileManipulator::WriteAsciiStringToFile(const COrvelFilePath& path, const void* bytes,
                                                 unsigned long count)
{
    if (count == 0 || !bytes || path.IsEmptyPath())
        return E_INVALIDARG;
    FILE* file = OpenFile(path, "wb");
    if (!file)
        return E_INVALIDARG;
    bool ok = fwrite(bytes, 1, count, file) == count;
    if (fclose(file) != 0)
        ok = false;
    return ok ? S_OK : E_INVALIDARG;
}

int CFileManipulator::StatFile(const COrvelFilePath& path, struct stat& info)
{
    return ::stat(utf8Path(path).c_str(), &info);
}

bool CFileManipulator::CopyFileTo(const COrvelFilePath& from, const COrvelFilePath& to,
                                  bool failIfExists)
{
    return ::CopyFile(from.GetFilePathString(), to.GetFilePathString(),
                      failIfExists ? TRUE : FALSE) != FALSE;
}

bool CFileManipulator::CopyFileTo(const COrvelFilePath& from, const COrvelDirectoryPath& folder,
                                  bool failIfExists)
{
    return CopyFileTo(from, folder.CreateFilePath(from.GetFileName()), failIfExists);
}

bool CFileManipulator::CopyFile(COrvelFilePath from, COrvelFilePath to, bool failIfExists)
{
    if (!from.FileExists() || failIfExists)
        return false;
    return CopyFileTo(from, to, false);
}

bool CFileManipulator::MoveFileTo(const COrvelFilePath& from, const COrvelFilePath& to)
{
    return ::MoveFile(from.GetFilePathString(), to.GetFilePathString()) != FALSE;
}

bool CFileManipulator::DeleteFile(const COrvelFilePath& path)
{
    if (!path.FileExists())
        return true;
    if (!::SetFileAttributes(path.GetFilePathString(), FILE_ATTRIBUTE_NORMAL))
        return false;
    return ::DeleteFile(path.GetFilePathString()) != FALSE;
}

bool CFileManipulator::DeleteFile(COrvelFilePath path, bool keep1, bool keep2)
{
    if (!path.FileExists())
        return true;
    if (keep1 || keep2)
        return false;
    return DeleteFile(path);
}

HRESULT CFileManipulator::CreateShortcut(const COrvelFilePath& shortcut,
                                         const COrvelFilePath& target)
{
    // UTF-8 on both sides, so that any target comes back unchanged.
    CAtlStringA text = MakeUTF8StringFromUnicodeString(target.GetFilePathString());
    return WriteAsciiStringToFile(shortcut, text.GetString(),
                                  static_cast<unsigned long>(text.GetLength()));
}

COrvelFilePath CFileManipulator::ResolveShortcut(const COrvelFilePath& shortcut)
{
    std::string bytes;
    if (!shortcut.FileExists() || !readWholeFile(shortcut, bytes))
        return COrvelFilePath();
    return COrvelFilePath(MakeWideStringFromUTF8String(CAtlStringA(bytes.c_str())));
}

HRESULT CFileManipulator::CreateURLShortcut(const CAtlString& url, const COrvelFilePath& path)
{
    if (path.IsEmptyPath() || path.IsDirectory())
        return E_INVALIDARG;
    if (path.FileExists())
        return S_OK;
    CAtlString link(url);
    MakeValidHyperlink(link);

    FILE* file = OpenFile(path, "w");
    if (!file)
        return E_FAIL;
    CAtlStringA text(kURLShortcutHead);
    text += MakeUTF8StringFromUnicodeString(link);
    text += "\n";
    size_t length = static_cast<size_t>(text.GetLength());
    bool ok = fwrite(text.GetString(), 1, length, file) == length;
    if (fclose(file) != 0)
        ok = false;
    if (!ok) {
        ::DeleteFile(path.GetFilePathString());
        return E_FAIL;
    }
    return S_OK;
}

CAtlString CFileManipulator::ResolveURLShortcut(const COrvelFilePath& path)
{
    std::string bytes;
    if (!path.FileExists() || !readWholeFile(path, bytes))
        return CAtlString();
    // Text mode: CR LF line ends count as LF.
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    size_t head = text.find(kURLShortcutHead);
    if (head == std::string::npos)
        return CAtlString();
    size_t start = head + strlen(kURLShortcutHead);
    size_t end = text.find('\n', start);
    std::string url = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return MakeWideStringFromUTF8String(CAtlStringA(url.c_str()));
}

COrvelDirectoryPath CFileManipulator::GetSpecialDirectory(int kind, const CAtlString& app)
{
    // The application-data kinds (the user's roaming and local folders and
    // the common one) keep what must outlive the program and the next
    // boot; every other kind is the program's temporary folder, as before.
    const int kAppData = 26, kLocalAppData = 28, kCommonAppData = 35;
    if (kind != kAppData && kind != kLocalAppData && kind != kCommonAppData)
        return COrvelDirectoryPath::GetApplicationTempFileDirectoryPath(app);
    COrvelDirectoryPath folder = CUserFolders::DataHome();
    if (!app.IsEmpty())
        folder.AddDirectoryToPath(app);
    return folder;
}

bool CFileManipulator::Is3DFileExtension(const CAtlString& extension)
{
    static const wchar_t* const kExtensions[] = {L".dae", L"dae", L".obj", L"obj", L".fbx", L"fbx"};
    for (const wchar_t* known : kExtensions) {
        if (extension.CompareNoCase(known) == 0)
            return true;
    }
    return false;
}

bool CFileManipulator::Has3DFileExtString(const CAtlString& text, bool withDot)
{
    static const wchar_t* const kDotted[] = {L".dae", L".obj", L".fbx"};
    static const wchar_t* const kBare[] = {L"dae", L"obj", L"fbx"};
    CAtlString lower(text);
    lower.MakeLower();
    return withDot ? containsAny(lower, kDotted, 3) : containsAny(lower, kBare, 3);
}
