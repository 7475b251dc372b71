#include "CVersion95Utility.h"

#include "FileManipulator.h"
#include "UTFUtils.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    if (length >= 2 && length % 2 == 0 && IsUTF16BE(bytes.get()))
        UTF16ByteSwap(bytes.get(), length);

    const unsigned long units = length >= 2 ? (length - 2) / 2 : 0;
    std::vector<UTF16> text(units);
    for (unsigned long i = 0; i < units; ++i)
        text[i] = static_cast<UTF16>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));

    std::string utf8(units * 3 + 1, '\0');
    const UTF16* in = text.data();
    UTF8* out = reinterpret_cast<UTF8*>(&utf8[0]);
    ConvertUTF16toUTF8(&in, text.data() + units, &out,
                       reinterpret_cast<UTF8*>(&utf8[0]) + utf8.size(), lenientConversion);
    utf8.resize(static_cast<size_t>(out - reinterpret_cast<UTF8*>(&utf8[0])));

    RenameDeclaredEncoding(utf8);
    CFileManipulator::WriteAsciiStringToFile(target, utf8.data(),
                                             static_cast<unsigned long>(utf8.size()));
}

HRESULT CVersion95Utility::Fill9XFolder(const COrvelFilePath&, const COrvelDirectoryPath&,
                                       eLegacyFileType)
{
    return E_NOTIMPL;
}

HRESULT CVersion95Utility::Load9XQVKFile(const COrvelFilePath&, const COrvelFilePath&,
                                        eLegacyFileType)
{
    return E_NOTIMPL;
}
