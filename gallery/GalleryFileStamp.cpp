/*
 * Holds a file time as a separately allocated 32-bit value and copies it between disk, memory and
 * a cache image. A stamp can exist without that value, as it does after Finalize or Fixup; reading
 * it then gives 0, and methods that need the storage do nothing or fail. Initialize has to run
 * before such a stamp can take a time again.
 */
#include "GalleryFileStamp.h"

#include <sys/stat.h>
#include <utime.h>

#include <cmath>
#include <ctime>
#include <new>

#include "Gallery.h"
#include "GalleryMemory.h"
#include "GallerySerializationStream.h"
#include "utf8utils.h"

namespace {

CAtlStringA Utf8(const wchar_t* path)
{
    // A null path becomes an empty one, on which stat and utime fail, so callers get E_FAIL.
    return MakeUTF8StringFromUnicodeString(CAtlString(path ? path : L""));
}

} // namespace

HRESULT CGalleryFileStamp::CreateInstance(CGalleryFileStamp** out)
{
    if (!out)
        return E_POINTER;
    // Refusing an occupied pointer keeps a live stamp from being overwritten and leaked.
    if (*out)
        return E_INVALIDARG;
    CGalleryFileStamp* stamp = new (std::nothrow) CGalleryFileStamp;
    if (!stamp)
        return E_OUTOFMEMORY;
    const HRESULT made = stamp->Initialize();
    if (FAILED(made)) {
        DeleteInstance(&stamp);
        return made;
    }
    *out = stamp;
    return S_OK;
}

void CGalleryFileStamp::DeleteInstance(CGalleryFileStamp** stamp)
{
    if (!stamp || !*stamp)
        return;
    (*stamp)->Finalize();
    // Managed memory is not released one object at a time, so such a stamp is only finalized.
    if (!CGalleryMemory::IsManagedMemory(*stamp))
        delete *stamp;
    *stamp = nullptr;
}

HRESULT CGalleryFileStamp::Initialize()
{
    const HRESULT allocated = CGallery::AllocateMemory(1, sizeof(int32_t), &m_pValue);
    if (FAILED(allocated))
        return allocated;
    *m_pValue = static_cast<int32_t>(std::time(nullptr));
    return S_OK;
}

void CGalleryFileStamp::Finalize()
{
    CGallery::FreeMemory(&m_pValue);
}

HRESULT CGalleryFileStamp::Clone(CGalleryFileStamp** out) const
{
    const HRESULT made = CreateInstance(out);
    // Replaces the current time that CreateInstance put there; a source without a value gives 0.
    if (SUCCEEDED(made))
        *(*out)->m_pValue = GetValue();
    return made;
}

int CGalleryFileStamp::Compare(const CGalleryFileStamp* other) const
{
    if (!other)
        return -1;
    const int32_t mine = GetValue();
    const int32_t theirs = other->GetValue();
    return mine > theirs ? 1 : (mine < theirs ? -1 : 0);
}

void CGalleryFileStamp::Increment(double seconds)
{
    // NaN and infinity have no integer value, so they must not reach the conversion below.
    if (!m_pValue || !std::isfinite(seconds))
        return;
    // Beyond this the 32-bit time wraps in any case.
    const double most = 4294967296.0;
    // The limit keeps the step within 64 bits. The sum is made in 64 bits and narrowed through
    // uint32_t, so 2147483647 plus 1 becomes -2147483648 without signed overflow. A step of -1.9
    // counts as -1.
    const double step = seconds > most ? most : (seconds < -most ? -most : seconds);
    *m_pValue = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(*m_pValue) + static_cast<int64_t>(step)));
}

HRESULT CGalleryFileStamp::GetStampFromFile(const wchar_t* path)
{
    struct stat status;
    if (!m_pValue || ::stat(Utf8(path).GetString(), &status) != 0)
        return E_FAIL;
    *m_pValue = static_cast<int32_t>(status.st_mtime);
    return S_OK;
}

HRESULT CGalleryFileStamp::SetStampOfFile(const wchar_t* path) const
{
    if (!m_pValue)
        return E_FAIL;
    struct utimbuf times;
    times.actime = static_cast<time_t>(*m_pValue);
    times.modtime = static_cast<time_t>(*m_pValue);
    return ::utime(Utf8(path).GetString(), &times) == 0 ? S_OK : E_FAIL;
}

bool CGalleryFileStamp::PerformSanityChecks(bool) const
{
    return m_pValue != nullptr;
}

HRESULT CGalleryFileStamp::Serialize(CGallerySerializationStream* stream) const
{
    if (!stream)
        return E_INVALIDARG;
    const uint32_t record = stream->GetPosition();
    // Room for the offset, which sits at byte 0 of the record and can be known only once the value
    // is placed.
    HRESULT result = stream->Write(0u);
    const int32_t value = GetValue();
    if (SUCCEEDED(result))
        result = stream->Serialize(record, 0, &value, sizeof value);
    return FAILED(result) ? result : S_OK;
}

HRESULT CGalleryFileStamp::Fixup()
{
    Finalize();
    return S_OK;
}
