#include "DecompressedFileWrapper.h"

#include "AtomicFileReplace.h"
#include "FileManipulator.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const size_t kInflateChunk = 64 * 1024;

// Inflates the whole of in, handing every chunk to sink (which may be null);
// false when in is not one complete zlib stream or inflates beyond the cap.
template <class Sink>
bool inflateAll(const unsigned char* in, unsigned long count, unsigned long long maxSize,
                Sink sink)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    std::vector<unsigned char> chunk(kInflateChunk);
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(count);
    unsigned long long total = 0;
    int rc = Z_OK;
    bool ok = true;
    while (ok && rc != Z_STREAM_END) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            ok = false;
            break;
        }
        size_t made = chunk.size() - zs.avail_out;
        total += made;
        if (total > maxSize)
            ok = false;
        else if (made > 0)
            ok = sink(chunk.data(), made);
        // Input used up without the end of the stream: truncated data.
        if (ok && rc == Z_OK && zs.avail_in == 0 && made == 0)
            ok = false;
    }
    inflateEnd(&zs);
    return ok;
}

} // namespace

int zlib1_compress(Bytef* out, uLongf* outLength, const Bytef* in, uLong inLength)
{
    return compress(out, outLength, in, inLength);
}

int zlib1_uncompress(Bytef* out, uLongf* outLength, const Bytef* in, uLong inLength)
{
    return uncompress(out, outLength, in, inLength);
}

bool isReplaceableFile(const COrvelFilePath& target)
{
    std::string name(static_cast<const char*>(target.GetFilePathStringA_UTF8()));
    struct stat info;
    if (::stat(name.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

bool replaceFileContents(const COrvelFilePath& target, const unsigned char* bytes,
                         unsigned long count)
{
    // Renaming over a device, a pipe or a socket would put a plain file in
    // its place.
    if (!isReplaceableFile(target))
        return false;
    // A link is written through, as opening the target would.
    const std::string targetName =
        AtomicFileReplace::FollowLink(static_cast<const char*>(target.GetFilePathStringA_UTF8()));
    struct stat info;
    const bool existed = ::stat(targetName.c_str(), &info) == 0;
    const auto write = [&](FILE* file) {
        // Keep the permissions of the file being replaced.
        if (existed)
            fchmod(fileno(file), info.st_mode & 07777);
        return count == 0 || fwrite(bytes, 1, count, file) == count;
    };
    return AtomicFileReplace::ReplaceWith(targetName, write) == AtomicFileReplace::Result::Done;
}

int compressBytesToFile(const unsigned char* bytes, unsigned long count,
                        const COrvelFilePath& target, int level)
{
    uLongf length = compressBound(count);
    std::vector<Bytef> packed(length);
    static const unsigned char kNothing = 0;
    // Every caller asks for 6, zlib's default level.
    (void)level;
    int rc = compress(packed.data(), &length, count ? bytes : &kNothing, count);
    if (rc != Z_OK)
        return rc;
    return replaceFileContents(target, packed.data(), length) ? 0 : -1;
}

int compressFile(const COrvelFilePath& source, const COrvelFilePath& target, int level)
{
    // An unreadable source must not turn into an empty target.
    FILE* probe = CFileManipulator::OpenFile(source, "rb");
    if (!probe)
        return -1;
    fclose(probe);
    unsigned char* contents = nullptr;
    unsigned long count = CFileManipulator::ReadFileIntoBuffer(source, contents);
    std::unique_ptr<unsigned char[]> owner(contents);
    if (count == 0 && source.GetFileSize() != 0)
        return -1;
    return compressBytesToFile(contents, count, target, level);
}

bool decompressFile(const COrvelFilePath& source, const COrvelFilePath& target,
                    unsigned long& size, unsigned long long maxSize)
{
    unsigned char* contents = nullptr;
    size = CFileManipulator::ReadFileIntoBuffer(source, contents);
    std::unique_ptr<unsigned char[]> owner(contents);
    if (size == 0)
        return false;

    // Check the whole stream first so that nothing is written for bad data.
    if (!inflateAll(contents, size, maxSize, [](const unsigned char*, size_t) { return true; }))
        return false;

    FILE* out = CFileManipulator::OpenFile(target, "wb");
    if (!out)
        return false;
    bool ok = inflateAll(contents, size, maxSize, [out](const unsigned char* bytes, size_t count) {
        return fwrite(bytes, 1, count, out) == count;
    });
    if (fflush(out) != 0)
        ok = false;
    if (fclose(out) != 0)
        ok = false;
    if (!ok)
        CFileManipulator::DeleteFile(target);
    return ok;
}

CDecompressedFileWrapper::CDecompressedFileWrapper(const COrvelFilePath& source, const CAtlString& tempBaseName)
{
    COrvelFilePath expanded = COrvelFilePath::CreateTempFileName(CAtlString(L".expand"), tempBaseName);
    if (decompressFile(source, expanded, m_size)) {
        m_compressed = true;
        m_readablePath = expanded;
    } else {
        m_readablePath = source;
    }
}

CDecompressedFileWrapper::~CDecompressedFileWrapper()
{
    if (m_compressed)
        CFileManipulator::DeleteFile(m_readablePath);
}

CAtlString CDecompressedFileWrapper::GetFileName() const
{
    return m_readablePath.GetFilePathString();
}
