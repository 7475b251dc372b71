/*
 * Turns an old XML lesson into a current document, either unpacked in a folder or packed into one
 * file. UTF-16 input has a separate step that callers run beforehand: the file is tested for a
 * byte-order mark and rewritten as UTF-8. The folder conversion streams the lesson through a SAX
 * parser into a converter, which fills a private build folder; manifest, metadata and preview
 * follow, and the finished folder is moved into place. The packed form runs the same conversion in
 * a temporary folder and zips the outcome. Reasons for many failures go to CConversionFailure
 * beside the returned HRESULT.
 */
#include "CVersion95Utility.h"

#include "CConversionFailure.h"
#include "CHighEfficiencyLegacyXMLParser.h"
#include "CPrivateTempFolder.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "StreamFactory.h"
#include "TinySAXParser.h"
#include "ziphelper.h"
#include "UTFUtils.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a folder holding the user's own files is refused with.
const HRESULT kFolderNotEmpty = static_cast<HRESULT>(0x80070091u);

// A folder that cannot be opened counts as not empty, so Fill9XFolder refuses it unless it finds a
// manifest there.
bool IsEmptyFolder(const COrvelDirectoryPath& folder)
{
    const CAtlStringA path = folder.GetDirectoryPathStringA();
    DIR* directory = ::opendir(path.GetString());
    if (!directory)
        return false;
    bool empty = true;
    while (struct dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(directory);
    return empty;
}

// Works on the path text alone, without touching the disk: "/a/b/" gives "/a", "/a" gives "/", and
// a bare "lesson" gives ".", the current folder.
COrvelDirectoryPath ParentFolder(const COrvelDirectoryPath& folder)
{
    std::string path(folder.GetDirectoryPathStringA().GetString());
    // Trailing slashes go first, or "/a/b/" would yield "/a/b", the folder itself; the size test
    // keeps a lone "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return COrvelDirectoryPath(CAtlString(L"."));
    return COrvelDirectoryPath(CAtlString(slash == 0 ? "/" : path.substr(0, slash).c_str()));
}

COrvelDirectoryPath SubFolder(const COrvelDirectoryPath& folder, const wchar_t* name)
{
    COrvelDirectoryPath child(folder);
    child.AddDirectoryToPath(CAtlString(name));
    return child;
}

// Only the XML declaration names the encoding: text of the lesson that
// happens to say "UTF-16" is content and stays as it is.
void RenameDeclaredEncoding(std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text.compare(start, 5, "<?xml") != 0)
        return;
    const size_t end = text.find("?>", start);
    if (end == std::string::npos)
        return;
    std::string declaration = text.substr(start, end - start);
    // Resuming at + 5 steps over the "UTF-8" just put in, which is one character shorter than the
    // name it replaced.
    for (size_t at = declaration.find("UTF-16"); at != std::string::npos;
         at = declaration.find("UTF-16", at + 5))
        declaration.replace(at, 6, "UTF-8");
    text.replace(start, end - start, declaration);
}

} // namespace

bool CVersion95Utility::IsUTF16LE(const unsigned char* bytes)
{
    return bytes && bytes[0] == 0xFF && bytes[1] == 0xFE;
}

bool CVersion95Utility::IsUTF16BE(const unsigned char* bytes)
{
    return bytes && bytes[0] == 0xFE && bytes[1] == 0xFF;
}

bool CVersion95Utility::IsUTF16File(const COrvelFilePath& file)
{
    FILE* handle = CFileManipulator::OpenFile(file, "rb");
    if (!handle)
        return false;
    unsigned char mark[2] = {0, 0};
    const size_t got = std::fread(mark, 1, 2, handle);
    std::fclose(handle);
    // A file of fewer than two bytes cannot hold a mark; like one that cannot be opened, it counts
    // as not UTF-16.
    return got == 2 && (IsUTF16LE(mark) || IsUTF16BE(mark));
}

bool CVersion95Utility::UTF16ByteSwap(unsigned char* bytes, unsigned long length)
{
    if (length % 2 != 0)
        return false;
    for (unsigned long i = 0; i + 1 < length; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return true;
}

void CVersion95Utility::ConvertUnicodeXMLFileToUTF8(const COrvelFilePath& source,
                                                    COrvelFilePath& target)
{
    unsigned char* raw = nullptr;
    const unsigned long length = CFileManipulator::ReadFileIntoBuffer(source, raw);
    std::unique_ptr<unsigned char[]> bytes(raw);
    // Its last byte is dropped; should the rest not convert, this is why.
    if (length % 2 != 0)
        CConversionFailure::Note("the UTF-16 text has an odd number of bytes");
    // Big-endian text is swapped in place first, since the loop below puts each unit together low
    // byte first.
    if (length >= 2 && length % 2 == 0 && IsUTF16BE(bytes.get()))
        UTF16ByteSwap(bytes.get(), length);

    // The two bytes of the mark are left out: 10 bytes give 4 units. Input shorter than the mark
    // gives none.
    const unsigned long units = length >= 2 ? (length - 2) / 2 : 0;
    std::vector<UTF16> text(units);
    for (unsigned long i = 0; i < units; ++i)
        text[i] = static_cast<UTF16>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));

    // One UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair takes four for two units),
    // and the extra byte keeps &utf8[0] usable when there is no text.
    std::string utf8(units * 3 + 1, '\0');
    const UTF16* in = text.data();
    UTF8* out = reinterpret_cast<UTF8*>(&utf8[0]);
    ConvertUTF16toUTF8(&in, text.data() + units, &out,
                       reinterpret_cast<UTF8*>(&utf8[0]) + utf8.size(), lenientConversion);
    // The converter has advanced out past its last written byte, so the difference is the true
    // length.
    utf8.resize(static_cast<size_t>(out - reinterpret_cast<UTF8*>(&utf8[0])));

    RenameDeclaredEncoding(utf8);
    CFileManipulator::WriteAsciiStringToFile(target, utf8.data(),
                                             static_cast<unsigned long>(utf8.size()));
}

HRESULT CVersion95Utility::Fill9XFolder(const COrvelFilePath& source,
                                       const COrvelDirectoryPath& folder, eLegacyFileType kind)
{
    // A folder that holds anything but an earlier converted document is the
    // user's own: it is never emptied.
    if (folder.DirectoryExists() && !IsEmptyFolder(folder) &&
        !folder.CreateFilePath(CAtlString(L"imsmanifest.xml")).FileExists()) {
        CConversionFailure::Note("the destination folder holds other files");
        return kFolderNotEmpty;
    }

    // The document is built beside the folder and moved in only once it is
    // complete, so a failed conversion leaves the folder as it was.
    const COrvelDirectoryPath parent = ParentFolder(folder);
    CDirectoryManipulator::CreateDirectory(parent);
    CPrivateTempFolder build(parent, ".converting");
    if (!build.IsValid())
        return E_FAIL;
    const COrvelDirectoryPath document = build.GetFolder();
    CHighEfficiencyLegacyXMLParser converter(document, SubFolder(document, L"images"),
                                             SubFolder(document, L"sounds"),
                                             SubFolder(document, L"videos"),
                                             SubFolder(document, L"attachments"),
                                             SubFolder(document, L"annotationmetadata"), kind);
    // Stays in place when no stream can be opened, so that case fails too.
    HRESULT hr = E_INVALIDARG;
    {
        // The inner scope lets go of the stream and the parser before the package is completed.
        CComPtr<ICompressedStream> stream = CStreamFactory::CreateReadableCompressedStreamOnFile(source);
        if (stream) {
            legacysax::CTinySAXParser parser;
            hr = parser.ParseFile(stream, &converter);
            if (FAILED(hr))
                CConversionFailure::Note(legacysax::CTinySAXParser::Describe(parser.Problem()));
        } else {
            CConversionFailure::Note("the file cannot be read");
        }
    }
    if (FAILED(hr))
        return hr;
    // The package is completed where it was built. Without its manifest or
    // metadata it is no document; only the preview may be missing.
    hr = converter.CreateManifestAndMetadata(document.CreateFilePath(CAtlString(L"imsmanifest.xml")),
                                             document.CreateFilePath(CAtlString(L"metadata.xml")));
    if (FAILED(hr)) {
        CConversionFailure::Note("the lesson's manifest cannot be written");
        return hr;
    }
    converter.CreateThumbnail(document.CreateFilePath(CAtlString(L"preview.png")));
    // An earlier document has to go before the move; by now the new one is complete.
    if (folder.DirectoryExists() && !CDirectoryManipulator::RemoveDirectoryAndContents(folder))
        return E_FAIL;
    return build.MoveTo(folder) ? S_OK : E_FAIL;
}

HRESULT CVersion95Utility::Load9XQVKFile(const COrvelFilePath& source,
                                        const COrvelFilePath& destination, eLegacyFileType kind)
{
    CPrivateTempFolder work("QVKconversion");
    if (!work.IsValid())
        return E_FAIL;
    // Using a subfolder makes the working folder the parent, so the build folder is created there
    // rather than beside the destination.
    const COrvelDirectoryPath document = SubFolder(work.GetFolder(), L"document");
    HRESULT hr = Fill9XFolder(source, document, kind);
    if (SUCCEEDED(hr))
        hr = CZipHelper::ZipFolderToFile(document, destination) ? S_OK : E_FAIL;
    return hr;
}
