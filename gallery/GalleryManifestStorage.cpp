// CGalleryManifest's stored forms: opening from a folder, a package archive,
// a legacy collection, the XML description (plain or gzip) and the binary
// cache; saving into each of them; and whether the description changed.
// Every file the gallery writes is put in place whole (written beside its
// target, forced to the disk, renamed over it), so that a full disk or a
// crash never leaves a cut-off index or cache behind.
#include "GalleryManifest.h"

#include "AtomicFileReplace.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryCRC.h"
#include "GalleryFileStamp.h"
#include "GalleryMemory.h"
#include "GalleryOrganization.h"
#include "GallerySerializationStream.h"
#include "ORVELSax.h"
#include "ORVELSaxOpenXmlHandler.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "ziphelper.h"

#include <QtGlobal>

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Length of BINARY_CACHE_HEADER as stored at the start of a cache. The checksum slot begins right
// after it, so SaveBinaryCache also uses this number as the offset to seek to when it fills in the
// checksum.
const uint32_t kHeaderBytes = 64;
// How much later than its description a freshly written cache is stamped.
const double kCacheStampLead = 7.0;

std::string Utf8(const COrvelFilePath& path)
{
    return std::string(path.GetFilePathStringA_UTF8().GetString());
}

std::string Utf8(const COrvelDirectoryPath& folder)
{
    return std::string(MakeUTF8StringFromUnicodeString(folder.GetDirectoryPathString()).GetString());
}

// The result keeps its leading dot, so "Pack.ZIP" gives ".zip", and a name without an extension
// gives an empty string, which SaveAs takes as a sign of a folder.
CAtlString LowerExtension(const COrvelFilePath& path)
{
    CAtlString extension = path.GetFileExtension();
    extension.MakeLower();
    return extension;
}

// A new folder of the user's private temporary folder, readable by the user
// alone, named from the name and six random characters.
bool MakePrivateFolder(const char* name, COrvelDirectoryPath& made)
{
    const COrvelDirectoryPath temporary = COrvelDirectoryPath::GetTempDirectoryPath();
    if (temporary.IsEmptyPath())
        return false;
    std::string pattern = Utf8(temporary) + "/" + name + "XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer, not the string itself. The name is read back from the same buffer afterwards.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return false;
    made = COrvelDirectoryPath(MakeWideStringFromUTF8String(CAtlStringA(buffer.data())));
    return true;
}

// Callback for RemoveTree. FTW_DEPTH makes nftw report a folder after its contents, as FTW_DP, so
// rmdir finds it already emptied. A nonzero return would stop the walk.
int RemoveEntry(const char* path, const struct stat*, int kind, struct FTW*)
{
    // What cannot be removed stays; the walk goes on with the rest.
    if (kind == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// Removes the folder and everything in it, hidden names included; links
// are removed, never followed.
void RemoveTree(const COrvelDirectoryPath& folder)
{
    // An empty path is skipped. The 16 given to nftw limits how many folders it keeps open at
    // once, not how deep the tree may be.
    const std::string name = Utf8(folder);
    if (!name.empty())
        ::nftw(name.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// A new empty file of the private temporary folder with that extension.
bool ReservePrivateFile(const char* prefix, const char* extension, COrvelFilePath& made)
{
    // Only the name is wanted, so the descriptor is closed at once. The empty file stays behind to
    // keep the name taken, and the caller has to unlink it.
    const int descriptor =
        CGallery::CreateUniqueFile(COrvelDirectoryPath::GetTempDirectoryPath(), prefix, extension, made);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// Puts bytes in place of the file (through a link, as opening it would),
// keeping the permissions of the file they replace.
bool ReplaceFile(const COrvelFilePath& target, const CAtlStringA& bytes)
{
    // The rename would otherwise replace the link itself with a regular file. Resolving it first
    // leaves the link alone and changes the file it points to.
    const std::string name = AtomicFileReplace::FollowLink(Utf8(target));
    struct stat info;
    // A failed stat counts as a new file, with no permissions to carry over. An existing target
    // that is not a regular file, such as a folder or a device, is refused.
    const bool existed = ::stat(name.c_str(), &info) == 0;
    if (existed && !S_ISREG(info.st_mode))
        return false;
    const size_t count = static_cast<size_t>(bytes.GetLength());
    const char* data = bytes.GetString();
    const auto write = [&](FILE* file) {
        // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. They
        // are set on the new file before it takes the target's place, so the target never appears
        // with other permissions.
        if (existed && ::fchmod(::fileno(file), info.st_mode & 07777) != 0)
            return false;
        return count == 0 || std::fwrite(data, 1, count, file) == count;
    };
    return AtomicFileReplace::ReplaceWith(name, write) == AtomicFileReplace::Result::Done;
}

// A stamp holding the file's modification time; null when there is none.
CGalleryFileStamp* StampOfFile(const COrvelFilePath& path, HRESULT& result)
{
    // The caller owns the stamp and must hand it to DeleteInstance. On failure the reason is in
    // result, and the returned null relies on DeleteInstance clearing the pointer it is given.
    CGalleryFileStamp* stamp = nullptr;
    result = CGalleryFileStamp::CreateInstance(&stamp);
    if (SUCCEEDED(result))
        result = stamp->GetStampFromFile(path.GetFilePathString());
    if (FAILED(result))
        CGalleryFileStamp::DeleteInstance(&stamp);
    return stamp;
}

} // namespace

// --- Opening -----------------------------------------------------------------------

HRESULT CGalleryManifest::Open(const wchar_t* path, IGalleryManifestOpenObserver* observer, bool useCache)
{
    if (!path)
        return E_INVALIDARG;
    // The same text is read both as a folder and as a file, and it is opened as a folder only when
    // both readings agree. The extension is looked at only after that, so a folder named "set.zip"
    // is still opened as a folder.
    const COrvelDirectoryPath folder(CGallery::StandardizePath(COrvelDirectoryPath(CAtlString(path))));
    const COrvelFilePath file(CGallery::StandardizePath(COrvelFilePath(CAtlString(path))));
    if (folder.DirectoryExists() && file.IsDirectory())
        return OpenFolder(folder, observer, useCache);
    const CAtlString extension = LowerExtension(file);
    if (extension == L".zip" || extension == L".gallery")
        return OpenArchive(file, observer);
    if (extension == L".qvc")
        return OpenLegacyCollection(file, observer);
    if (extension == L".xml")
        return OpenXml(file, observer, useCache);
    // Any other extension ends up here, including that of the gallery's own cache files. The
    // header check in OpenBinaryCache turns away files of other kinds.
    return OpenBinaryCache(file);
}

HRESULT CGalleryManifest::OpenFolder(const COrvelDirectoryPath& folder, IGalleryManifestOpenObserver* observer,
                                     bool useCache)
{
    const COrvelFilePath xml = folder.CreateFilePath(CGallery::ImsManifestXml);
    // S_FALSE means there is no description in the folder. It passes SUCCEEDED, so a caller that
    // needs a loaded package must compare with S_OK.
    if (!xml.FileExists())
        return S_FALSE;
    return OpenXml(xml, observer, useCache);
}

HRESULT CGalleryManifest::OpenArchive(const COrvelFilePath& archive, IGalleryManifestOpenObserver* observer)
{
    // SaveXml reads this flag and writes no cache for a package that came out of an archive.
    m_bTemporary = true;
    COrvelDirectoryPath folder;
    if (!MakePrivateFolder("gallery", folder))
        return E_FAIL;
    bool unpacked = false;
    {
        // The helper lives only for this block, so it is in effect while entry names are unpacked
        // and gone before the description is opened.
        CGalleryZipArchiveOEMCPHelper codePage(archive);
        // A package with an entry skipped (unsafe or damaged) would show
        // items whose files are missing: it is refused as unreadable.
        CZipEntryFailures skipped;
        unpacked = CZipHelper::UnzipToFolder(archive, folder, &skipped) && skipped.empty();
    }
    if (!unpacked) {
        RemoveTree(folder);
        return E_FAIL;
    }
    // The folder is recorded before it is opened, so RemoveUnpackFolders clears it even if the
    // opening fails. No cache is used, because every open unpacks into a newly named folder and a
    // cache would have no later open to serve.
    m_unpackFolders.Add(folder);
    return OpenFolder(folder, observer, false);
}

HRESULT CGalleryManifest::OpenLegacyCollection(const COrvelFilePath& collection, IGalleryManifestOpenObserver* observer)
{
    COrvelFilePath archive;
    if (!ReservePrivateFile("gallery", ".gallery", archive))
        return E_FAIL;
    // The collection is first turned into a gallery archive, then opened like any other. The
    // intermediate archive can be unlinked straight afterwards, because OpenArchive has unpacked
    // it into a folder of its own.
    HRESULT result = CGallery::ConvertFile(collection, archive);
    if (SUCCEEDED(result))
        result = OpenArchive(archive, observer);
    ::unlink(Utf8(archive).c_str());
    return result;
}

HRESULT CGalleryManifest::OpenXml(const COrvelFilePath& xml, IGalleryManifestOpenObserver* observer, bool useCache)
{
    CGalleryFileStamp::DeleteInstance(&m_pFileStamp);
    HRESULT result = CGalleryFileStamp::CreateInstance(&m_pFileStamp);
    if (FAILED(result))
        return result;
    // A missing description still binds the path, so a later SaveChanges knows where to create the
    // file. S_FALSE tells the caller that nothing was loaded.
    if (!xml.FileExists()) {
        const HRESULT bound = SetXmlPath(xml.GetFilePathString());
        return FAILED(bound) ? bound : S_FALSE;
    }

    COrvelFilePath cache;
    // Anything but S_OK from the cache falls back to the description. When the cache is used,
    // OpenBinaryCache has already replaced m_pFileStamp with one holding the cache file's time.
    if (useCache && OpenCachedXml(xml, cache) == S_OK) {
        result = S_OK;
    } else {
        result = ReadXml(xml, observer);
        if (result == S_OK) {
            result = SetXmlPath(xml.GetFilePathString());
            if (SUCCEEDED(result))
                m_pFileStamp->GetStampFromFile(xml.GetFilePathString());
            if (SUCCEEDED(result) && useCache) {
                cache = CGallery::GetCachePath(xml);
                const HRESULT cached = SaveAs(cache.GetFilePathString(), false);
                if (SUCCEEDED(cached)) {
                    // The stamp must be set after the save, which gives the cache a time of its
                    // own. With a description stamped 100, the cache and m_pFileStamp both become
                    // 107, so OpenCachedXml finds the cache current and IsUpToDate measures later
                    // edits against 107.
                    m_pFileStamp->Increment(kCacheStampLead);
                    m_pFileStamp->SetStampOfFile(cache.GetFilePathString());
                } else {
                    // The package was read; only the next open is slower.
                    qWarning("Gallery: the cache of %s could not be written (0x%08x)", Utf8(xml).c_str(),
                             static_cast<unsigned>(cached));
                }
            }
        }
    }
    MarkReadOnlyUnlessWritable(xml);
    return result;
}

HRESULT CGalleryManifest::ReadXml(const COrvelFilePath& xml, IGalleryManifestOpenObserver* observer)
{
    // For "a.xml" the compressed copy is "a.xml.gz". It is read only if it is at least as new as
    // the plain file, so an edit to the plain file alone makes the copy count as stale.
    const COrvelFilePath compressed(xml.GetFilePathString() + L".gz");
    if (compressed.FileExists()) {
        HRESULT stamped = S_OK;
        CGalleryFileStamp* plainStamp = StampOfFile(xml, stamped);
        CGalleryFileStamp* compressedStamp = StampOfFile(compressed, stamped);
        const bool current = plainStamp && compressedStamp && compressedStamp->Compare(plainStamp) >= 0;
        CGalleryFileStamp::DeleteInstance(&plainStamp);
        CGalleryFileStamp::DeleteInstance(&compressedStamp);
        if (current) {
            ORVELSaxOpenXmlHandler handler(this, observer);
            if (ORVELSax::ReadXmlFile(compressed, &handler) == S_OK)
                return S_OK;
            // What the broken copy added would be read again from the plain file.
            const HRESULT reset = ResetContent();
            if (FAILED(reset))
                return reset;
        }
    }
    // A second handler is made for the plain file, so no parsing state is carried over from a
    // failed read of the compressed copy.
    ORVELSaxOpenXmlHandler handler(this, observer);
    return ORVELSax::ReadXmlFile(xml, &handler);
}

void CGalleryManifest::MarkReadOnlyUnlessWritable(const COrvelFilePath& xml)
{
    // Mode "r+" asks for write access but neither creates nor truncates the file, so this test
    // leaves the description as it was.
    FILE* file = std::fopen(Utf8(xml).c_str(), "r+");
    if (file) {
        std::fclose(file);
        return;
    }
    for (uint32_t i = 0; m_pOrganizations && i < m_pOrganizations->GetCount(); ++i)
        m_pOrganizations->GetAt(i)->SetReadOnly(true);
}

HRESULT CGalleryManifest::OpenCachedXml(const COrvelFilePath& xmlPath, COrvelFilePath& cachePath)
{
    cachePath = CGallery::GetCachePath(xmlPath);
    if (!cachePath.FileExists())
        return E_FAIL;
    HRESULT result = S_OK;
    CGalleryFileStamp* cacheStamp = StampOfFile(cachePath, result);
    // The second stamp is taken only if the first succeeded, so Compare is reached only when both
    // exist. Equal times count as current.
    CGalleryFileStamp* xmlStamp = SUCCEEDED(result) ? StampOfFile(xmlPath, result) : nullptr;
    const bool current = SUCCEEDED(result) && cacheStamp->Compare(xmlStamp) >= 0;
    CGalleryFileStamp::DeleteInstance(&cacheStamp);
    CGalleryFileStamp::DeleteInstance(&xmlStamp);
    if (FAILED(result))
        return result;
    if (!current)
        return E_FAIL;
    // This goes back through Open, which picks the binary form by the cache's extension. The XML
    // path is bound afterwards so that SaveChanges writes to the description and not to the cache.
    result = Open(cachePath.GetFilePathString(), nullptr, false);
    if (result == S_OK)
        result = SetXmlPath(xmlPath.GetFilePathString());
    return result;
}

HRESULT CGalleryManifest::OpenBinaryCache(const COrvelFilePath& cache)
{
    CGallerySerializationStream* stream = nullptr;
    HRESULT result = CGallerySerializationStream::CreateInstance(&stream);
    if (FAILED(result))
        return result;
    result = stream->Open(cache, false);
    CGalleryMemory* block = nullptr;
    if (result == S_OK) {
        // This has to run before BINARY_CACHE_HEADER is used. SaveBinaryCache calls it too before
        // writing, so the bytes compared here are prepared in the same way as those stored.
        PatchBinaryCacheHeader();
        // Zero-filled, so that after a short read the comparison sees zeros in the rest of the
        // buffer and not leftover memory.
        char header[kHeaderBytes + 1] = {};
        uint32_t got = 0;
        // A foreign file is turned away before it is read whole.
        result = stream->Read(header, kHeaderBytes, &got, true);
        if (SUCCEEDED(result) && std::memcmp(header, BINARY_CACHE_HEADER, kHeaderBytes) != 0)
            result = E_FAIL;
        // The length covers the whole file, header included. After the seek back to 0 the block
        // starts with the header again, and LoadBinaryCache receives it in that form.
        const uint32_t length = SUCCEEDED(result) ? stream->GetLength() : 0;
        if (SUCCEEDED(result))
            result = stream->Seek(0);
        if (SUCCEEDED(result))
            result = CGalleryMemory::CreateInstance(length, &block);
        if (SUCCEEDED(result))
            result = stream->Read(block->GetBase(), length, &got, true);
        // A file that yields fewer bytes than its length is refused, so LoadBinaryCache never sees
        // a partly filled block.
        if (SUCCEEDED(result) && got != block->GetLength())
            result = E_FAIL;
    } else if (result == S_FALSE) {
        // No such file: not a package either.
        result = E_FAIL;
    }
    CGallerySerializationStream::DeleteInstance(&stream);
    if (SUCCEEDED(result))
        result = LoadBinaryCache(block->GetBase(), block->GetLength());
    CGalleryMemory::DeleteInstance(&block);
    // Out of memory is passed on as it is, and every other failure becomes E_FAIL, meaning that
    // this is not a readable package.
    if (FAILED(result))
        return result == E_OUTOFMEMORY ? result : E_FAIL;
    result = SetCachePath(cache.GetFilePathString());
    if (SUCCEEDED(result)) {
        CGalleryFileStamp::DeleteInstance(&m_pFileStamp);
        result = CGalleryFileStamp::CreateInstance(&m_pFileStamp);
    }
    if (SUCCEEDED(result))
        m_pFileStamp->GetStampFromFile(cache.GetFilePathString());
    return result;
}

void CGalleryManifest::RemoveUnpackFolders()
{
    for (size_t i = 0; i < m_unpackFolders.GetCount(); ++i)
        RemoveTree(m_unpackFolders[i]);
    // Emptying the list makes a second call harmless. Files of items opened from an archive are
    // gone after this, so it must wait until they are no longer needed.
    m_unpackFolders.RemoveAll();
}

// --- Saving ------------------------------------------------------------------------

HRESULT CGalleryManifest::SaveAs(const wchar_t* path, bool writeCache)
{
    // An empty path is refused as well as a null one. SaveChanges depends on this when no XML path
    // was ever bound, since its null pointer becomes an empty string.
    if (!path || !*path)
        return E_INVALIDARG;
    const COrvelDirectoryPath folder(CGallery::StandardizePath(COrvelDirectoryPath(CAtlString(path))));
    const COrvelFilePath file(CGallery::StandardizePath(COrvelFilePath(CAtlString(path))));
    const CAtlString extension = LowerExtension(file);
    // A path that does not exist and has no extension, such as "out/course", means a new folder.
    // If "course" is already a file, it falls through to the binary form instead.
    if ((folder.DirectoryExists() && file.IsDirectory()) || (!file.FileExists() && extension.IsEmpty()))
        return SaveFolder(folder, writeCache);
    if (extension == L".gallery")
        return SaveGalleryArchive(file);
    if (extension == L".qvc")
        return SaveLegacyCollection(file);
    if (extension == L".xml")
        return SaveXml(file, writeCache);
    return SaveBinaryCache(file);
}

HRESULT CGalleryManifest::SaveFolder(const COrvelDirectoryPath& folder, bool writeCache)
{
    if (!CDirectoryManipulator::CreateDirectory(folder))
        return E_FAIL;
    // The description goes first, and if it cannot be saved no item files are copied. A failure in
    // CopyFiles leaves the new description in place.
    const HRESULT saved = SaveXml(folder.CreateFilePath(CGallery::ImsManifestXml), writeCache);
    return FAILED(saved) ? saved : CopyFiles(folder);
}

HRESULT CGalleryManifest::SaveGalleryArchive(const COrvelFilePath& archive)
{
    COrvelDirectoryPath folder;
    if (!MakePrivateFolder("gallery", folder))
        return E_FAIL;
    // The package is laid out in a private folder and zipped from there. No cache is written, as
    // it would describe a folder that is removed a few lines below, whatever the outcome.
    HRESULT result = SaveFolder(folder, false);
    if (SUCCEEDED(result) && !CZipHelper::ZipFolderToFile(folder, archive))
        result = E_FAIL;
    RemoveTree(folder);
    return FAILED(result) ? result : S_OK;
}

HRESULT CGalleryManifest::SaveLegacyCollection(const COrvelFilePath& collection)
{
    COrvelFilePath archive;
    if (!ReservePrivateFile("gallery", ".gallery", archive))
        return E_FAIL;
    // The reverse of OpenLegacyCollection: the reserved empty file is filled with a gallery
    // archive, which is then converted into the collection. It is unlinked on success and on
    // failure.
    HRESULT result = SaveGalleryArchive(archive);
    if (SUCCEEDED(result))
        result = CGallery::ConvertFile(archive, collection);
    ::unlink(Utf8(archive).c_str());
    return result;
}

HRESULT CGalleryManifest::SaveXml(const COrvelFilePath& xml, bool writeCache)
{
    IORVELXMLWriter* writer = nullptr;
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    if (FAILED(result))
        return result;
    if (!writer)
        return E_FAIL;
    // The whole document is built in memory first, so an error while writing it returns before the
    // target file is touched.
    result = WriteXmlDocument(writer);
    if (SUCCEEDED(result))
        result = writer->Close();
    // The text is copied out after Close, which completes the document, and before Release, which
    // may destroy the writer that holds it.
    const CAtlStringA document = SUCCEEDED(result) ? writer->get_output() : CAtlStringA();
    writer->Release();
    if (FAILED(result))
        return result;

    // Held until the method returns, so it covers the description, its cache and the stamp
    // together. SaveChanges already holds one when it gets here, so the lock has to allow nesting
    // on one thread.
    CGalleryLockHold hold;
    if (!ReplaceFile(xml, document))
        return E_FAIL;
    // The cache is written after the description, so its own modification time is normally no
    // earlier and OpenCachedXml accepts it without an added lead.
    if (!m_bTemporary && writeCache) {
        const COrvelFilePath cache = CGallery::GetCachePath(xml);
        const HRESULT cached = SaveAs(cache.GetFilePathString(), false);
        // The description is saved; only the next open is slower.
        if (FAILED(cached))
            qWarning("Gallery: the cache of %s could not be written (0x%08x)", Utf8(xml).c_str(),
                     static_cast<unsigned>(cached));
    }
    // The old stamp is given up only once a new one exists. The new one holds no file time yet;
    // SaveChanges reads it in after the save.
    CGalleryFileStamp* fresh = nullptr;
    if (SUCCEEDED(CGalleryFileStamp::CreateInstance(&fresh))) {
        CGalleryFileStamp::DeleteInstance(&m_pFileStamp);
        m_pFileStamp = fresh;
    }
    return S_OK;
}

HRESULT CGalleryManifest::SaveBinaryCache(const COrvelFilePath& cache) const
{
    PatchBinaryCacheHeader();
    const COrvelDirectoryPath folder = cache.GetDirectoryPath();
    if (!CDirectoryManipulator::CreateDirectory(folder))
        return E_FAIL;
    // Written beside the cache under a name of its own, then moved over it.
    COrvelFilePath staged;
    // The staged file must be in the cache's own folder, because a rename is atomic only within
    // one file system. For a cache "a.bin" the prefix is "a.bin.", which keeps staged files
    // recognisable.
    const std::string prefix = std::string(cache.GetFileNameA().GetString()) + ".";
    const int descriptor = CGallery::CreateUniqueFile(folder, prefix.c_str(), ".~new", staged);
    if (descriptor < 0)
        return E_FAIL;
    ::close(descriptor);

    CGallerySerializationStream* stream = nullptr;
    HRESULT result = CGallerySerializationStream::CreateInstance(&stream);
    if (SUCCEEDED(result))
        result = stream->Open(staged, true);
    if (SUCCEEDED(result))
        result = stream->Write(BINARY_CACHE_HEADER, kHeaderBytes);
    // Placeholder for the checksum, which can be computed only when the contents are written.
    // Reserving the slot now keeps the contents from having to move later.
    if (SUCCEEDED(result))
        result = stream->Write(0u);
    if (SUCCEEDED(result))
        result = Serialize(stream);
    // Remembered because computing and storing the checksum both move the position.
    const uint32_t end = SUCCEEDED(result) ? stream->GetPosition() : 0;
    CGalleryCRC* crc = nullptr;
    if (SUCCEEDED(result))
        result = stream->Seek(BinaryCacheRecordOffset);
    if (SUCCEEDED(result))
        result = CGalleryCRC::CreateInstance(&crc);
    // The checksum is taken from the stream's current position, which is why the seek to
    // BinaryCacheRecordOffset comes before it. The result then goes into the slot at offset 64.
    if (SUCCEEDED(result))
        result = crc->Add(stream);
    if (SUCCEEDED(result))
        result = stream->Seek(kHeaderBytes);
    if (SUCCEEDED(result))
        result = stream->Write(crc->GetChecksum());
    if (SUCCEEDED(result))
        result = stream->Seek(end);
    CGalleryCRC::DeleteInstance(&crc);
    if (stream) {
        // Closing can still fail while writing out the last data, so its result counts and it
        // comes before the move. An earlier error is kept in preference to this one.
        const HRESULT closed = stream->Close();
        if (SUCCEEDED(result))
            result = closed;
    }
    CGallerySerializationStream::DeleteInstance(&stream);
    // The previous cache stays untouched unless every step has succeeded. On any failure, the move
    // included, the staged file is unlinked.
    if (SUCCEEDED(result) && !AtomicFileReplace::MoveOver(Utf8(staged), Utf8(cache)))
        result = E_FAIL;
    if (FAILED(result))
        ::unlink(Utf8(staged).c_str());
    return FAILED(result) ? result : S_OK;
}

HRESULT CGalleryManifest::SaveChanges()
{
    CGalleryLockHold hold;
    // Set only for the duration of the save, and cleared whether or not the save succeeds.
    m_bUpdated = true;
    const CAtlString path(m_pwszXmlPath);
    const HRESULT result = SaveAs(path, true);
    m_bUpdated = false;
    // Read after the save, so that IsUpToDate does not take the gallery's own write for a change
    // made by someone else.
    if (m_pFileStamp)
        m_pFileStamp->GetStampFromFile(path);
    return result;
}

bool CGalleryManifest::IsUpToDate()
{
    CGalleryLockHold hold;
    CGalleryFileStamp* stamp = nullptr;
    // If no stamp can be made there is no sign of a change, so the answer is true.
    if (FAILED(CGalleryFileStamp::CreateInstance(&stamp)))
        return true;
    const bool read = SUCCEEDED(stamp->GetStampFromFile(m_pwszXmlPath));
    // An unreadable or missing description counts as changed. With m_pFileStamp at 107, a file
    // stamped 100 is up to date and one stamped 120 is not.
    const bool upToDate = read && stamp->Compare(m_pFileStamp) <= 0;
    CGalleryFileStamp::DeleteInstance(&stamp);
    return upToDate;
}
