#include "GalleryDownload.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "DirectoryManipulator.h"
#include "FileManipulator.h"

COrvelDirectoryPath CGalleryDownload::DownloadDirectoryPath;

namespace {

// --- The registry -------------------------------------------------------------------

boost::recursive_mutex& DownloadQueueMutex()
{
    static boost::recursive_mutex mutex;
    return mutex;
}

std::vector<CGalleryDownload*>& DownloadQueue()
{
    static std::vector<CGalleryDownload*> queue;
    return queue;
}

std::atomic<long> DownloadTagIndex{1};

std::map<long, ANNOTATION_ID>& CompletedDownloads()
{
    static std::map<long, ANNOTATION_ID> completed;
    return completed;
}

std::map<long, MarketplaceDownloadSpecifier>& CancelledDownloads()
{
    static std::map<long, MarketplaceDownloadSpecifier> cancelled;
    return cancelled;
}

// How long a store download waits before it starts, in naps that a cancel
// or the program's end cut short.
const double kDelayedStartSeconds = 5.0;
const double kDelayNapSeconds = 0.05;
const int kMostTitleCharacters = 90;
const uint32_t kDetailBytes = 0x8000;

// --- Link values ------------------------------------------------------------------------

// The link alphabet; a character's place is its value.
const char kLinkAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
// The value of the bytes that fill the last group of a link value.
const unsigned char kLinkPadding = 63;

const std::array<int8_t, 128>& UrlDecodingArray()
{
    static const std::array<int8_t, 128> table = [] {
        std::array<int8_t, 128> values;
        values.fill(-1);
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kLinkAlphabet[i])] = static_cast<int8_t>(i);
        return values;
    }();
    return table;
}

// --- Query values -------------------------------------------------------------------------

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Each "%" and two hexadecimal digits become the one character of that
// code; a "%" without two digits stays as it is, "%00" gives nothing.
CAtlString PercentDecoded(const CAtlString& value)
{
    CAtlString decoded;
    const int length = value.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t c = value[i];
        if (c == L'%' && i + 2 < length && HexDigit(value[i + 1]) >= 0 && HexDigit(value[i + 2]) >= 0) {
            const wchar_t code = wchar_t(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            if (code != 0)
                decoded += code;
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

// A decimal number at the start of the text; 0 for none, for infinities
// and for not-a-number.
float DecimalNumber(const CAtlString& text)
{
    const wchar_t* start = text.GetString();
    while (*start == L' ')
        ++start;
    if (!((*start >= L'0' && *start <= L'9') || *start == L'.' || *start == L'-' || *start == L'+'))
        return 0.0f;
    const double number = std::wcstod(start, nullptr);
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(number);
}

int32_t DecimalInteger(const CAtlString& text)
{
    const long long number = std::wcstoll(text.GetString(), nullptr, 10);
    if (number > INT32_MAX)
        return INT32_MAX;
    if (number < INT32_MIN)
        return INT32_MIN;
    return int32_t(number);
}

void ReadPlaceholderSize(const CAtlString& value, MarketplaceDownloadSpecifier& specifier)
{
    if (value.FindOneOf(L"xX") >= 0) {
        int position = 0;
        specifier.width = DecimalNumber(value.Tokenize(L"x", position));
        specifier.height = DecimalNumber(value.Tokenize(L"\\", position));
        return;
    }
    float n = DecimalNumber(value);
    // A factor so large that the size overflows counts as none.
    if (!std::isfinite(400.0f * n))
        n = 0.0f;
    if (n < 1.0f) {
        specifier.width = 400.0f * n;
        specifier.height = 400.0f;
    } else {
        specifier.width = 400.0f;
        specifier.height = 400.0f * n;
    }
}

// An address given relative to the base gets it and both suffixes.
void CompleteAddress(CAtlString& address, const CAtlString& base, const MarketplaceDownloadSpecifier& specifier)
{
    if (!address.IsEmpty() && address.Find(L"http:") < 0)
        address = base + address + specifier.suffix1 + specifier.suffix2;
}

CAtlString SpacesEncoded(const CAtlString& url)
{
    CAtlString address(url);
    address.Replace(L" ", L"%20");
    return address;
}

// Only a file counts: a name that came out as "." or ".." is the folder.
bool IsFile(const COrvelFilePath& path)
{
    return path.FileExists() && !path.IsDirectory();
}

// Stops the metadata transfer with the download it belongs to; sends no
// events.
class CStopWithDownload : public CGalleryInstallationMetaObserver
{
public:
    explicit CStopWithDownload(CGalleryDownload& download) : m_download(download) {}
    bool ShouldStopTransfer() override { return m_download.ShouldStopTransfer(); }

private:
    CGalleryDownload& m_download;
};

} // namespace

// --- Lock -------------------------------------------------------------------------------------

CGalleryDownload::CCriticalSection::CCriticalSection() : m_mutex(DownloadQueueMutex()), m_held(true)
{
    m_mutex.lock();
}

CGalleryDownload::CCriticalSection::~CCriticalSection()
{
    if (m_held)
        m_mutex.unlock();
}

void CGalleryDownload::CCriticalSection::Leave()
{
    if (!m_held)
        throw boost::lock_error();
    m_held = false;
    m_mutex.unlock();
}

// --- Construction ------------------------------------------------------------------------

CGalleryDownload::CGalleryDownload(const CAtlString& url)
    : m_content(url), m_id(DownloadTagIndex.fetch_add(1)), m_delayedStart(false)
{
    // Named and registered under one hold of the lock, so that no other
    // download can take the same name in between.
    CCriticalSection lock;
    m_target = CreateFilePath(url, false);
    Register();
}

CGalleryDownload::CGalleryDownload(const MarketplaceDownloadSpecifier& specifier)
    : m_preview(specifier.preview), m_metadata(specifier.metadata), m_content(specifier.content),
      m_report(specifier.report), m_width(specifier.width), m_height(specifier.height),
      m_suffix1(specifier.suffix1), m_suffix2(specifier.suffix2), m_sizeInBytes(specifier.sizeInBytes),
      m_name(specifier.name), m_id(DownloadTagIndex.fetch_add(1)), m_delayedStart(true),
      m_totalBytes(uint32_t(specifier.sizeInBytes))
{
    CCriticalSection lock;
    m_target = CreateFilePath(specifier, false);
    Register();
}

void CGalleryDownload::Register()
{
    CCriticalSection lock;
    DownloadQueue().push_back(this);
}

CGalleryDownload::~CGalleryDownload()
{
    {
        CCriticalSection lock;
        std::vector<CGalleryDownload*>& queue = DownloadQueue();
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (*it == this) {
                queue.erase(it);
                break;
            }
        }
    }
    // Not under the lock: the worker takes it on its way out.
    Join();
}

// --- One download ------------------------------------------------------------------------

HRESULT CGalleryDownload::Download()
{
    if (m_content.IsEmpty() || m_target.IsEmptyPath())
        return E_FAIL;
    if (m_result != S_OK)
        return m_result;
    if (m_terminated)
        return kTerminated;
    if (FAILED(Start(false)))
        return E_FAIL;
    return m_result;
}

void CGalleryDownload::Cancel()
{
    m_cancelled = true;
    CGalleryThreadBase::Cancel();
}

void CGalleryDownload::Terminate()
{
    m_terminated = true;
    CGalleryThreadBase::Cancel();
}

CAtlString CGalleryDownload::GetFileName() const
{
    return m_target.GetFileName();
}

void CGalleryDownload::GetHeaders(CAtlArray<CAtlString>& headers) const
{
    headers.RemoveAll();
    for (size_t i = 0; i < m_headers.GetCount(); ++i)
        headers.Add(m_headers[i]);
}

void CGalleryDownload::SetHeaders(const CAtlArray<CAtlString>& headers)
{
    m_headers.RemoveAll();
    for (size_t i = 0; i < headers.GetCount(); ++i)
        m_headers.Add(headers[i]);
}

void CGalleryDownload::SetAnnotation(ANNOTATION_ID id)
{
    CCriticalSection lock;
    CompletedDownloads()[m_id] = id;
}

void CGalleryDownload::NoLongerACandidateForRedirection()
{
    CCriticalSection lock;
    for (CGalleryDownload* download : DownloadQueue())
        if (download == this)
            m_candidate = false;
}

MarketplaceDownloadSpecifier CGalleryDownload::Specifier() const
{
    MarketplaceDownloadSpecifier specifier;
    specifier.preview = m_preview;
    specifier.metadata = m_metadata;
    specifier.content = m_content;
    specifier.report = m_report;
    specifier.width = m_width;
    specifier.height = m_height;
    specifier.suffix1 = m_suffix1;
    specifier.suffix2 = m_suffix2;
    specifier.sizeInBytes = m_sizeInBytes;
    specifier.name = m_name;
    return specifier;
}

// --- The worker ----------------------------------------------------------------------------

void CGalleryDownload::WaitBeforeStart()
{
    for (double waited = 0.0; waited < kDelayedStartSeconds && !ShouldStopTransfer(); waited += kDelayNapSeconds)
        CGalleryThreadBase::Sleep(kDelayNapSeconds);
}

int32_t CGalleryDownload::ThreadProc()
{
    if (m_delayedStart)
        WaitBeforeStart();
    if (m_terminated) {
        m_result = kTerminated;
        return 0;
    }
    bool transferred = false;
    if (m_cancelled) {
        m_result = kCancelled;
    } else if (m_result == S_OK) {
        if (!m_metadata.IsEmpty())
            HandleMetadata();
        SetProxyObserver(nullptr);
        m_result = PerformDownload();
        transferred = true;
        if (m_cancelled || m_terminated || FAILED(m_result)) {
            DeleteFiles();
            if (m_terminated) {
                m_result = kTerminated;
                return 0;
            }
            if (m_cancelled)
                m_result = kCancelled;
        }
    }
    if (transferred && !m_report.IsEmpty()) {
        const unsigned long outcome = m_cancelled ? 2 : m_result == S_OK ? 1 : 0;
        CGalleryInstallation::GalleryDownloadHttpPost(m_report, outcome, m_bytesReceived);
    }
    NoLongerACandidateForRedirection();
    if (!m_terminated)
        Complete(m_result);
    return 0;
}

void CGalleryDownload::HandleMetadata()
{
    m_metadataPath = CreateFilePath(m_metadata, true);
    CAtlArray<CAtlString> headers;
    GetHeaders(headers);
    CStopWithDownload stopper(*this);
    const HRESULT fetched = CGalleryInstallation::Download(SpacesEncoded(m_metadata), m_metadataPath, L"",
                                                           static_cast<CGalleryInstallationMetaObserver*>(&stopper),
                                                           nullptr, 0, headers);
    if (FAILED(fetched)) {
        if (IsFile(m_metadataPath))
            CFileManipulator::DeleteFile(m_metadataPath);
        m_metadataPath.Empty();
    }
}

HRESULT CGalleryDownload::PerformDownload()
{
    if (IsFile(m_target))
        return S_OK;
    CAtlArray<CAtlString> headers;
    GetHeaders(headers);
    return CGalleryInstallation::Download(SpacesEncoded(m_content), m_target, m_target.GetFileName(),
                                          static_cast<CGalleryInstallationMetaObserver*>(this), nullptr, 0,
                                          headers);
}

void CGalleryDownload::DeleteFiles()
{
    if (IsFile(m_target))
        CFileManipulator::DeleteFile(m_target);
    if (!m_metadataPath.IsEmptyPath() && IsFile(m_metadataPath))
        CFileManipulator::DeleteFile(m_metadataPath);
}

HRESULT CGalleryDownload::OnProgress(unsigned long done, unsigned long total, unsigned long, const wchar_t*)
{
    if (m_cancelled)
        return kCancelled;
    if (m_terminated)
        return kTerminated;
    const uint32_t received = uint32_t(done);
    if (m_totalBytes == 0) {
        m_totalBytes = uint32_t(total);
        if (m_totalBytes == 0) {
            m_bytesReceived = received;
            return S_OK;
        }
    }
    const uint32_t percent = uint32_t(uint64_t(received) * 100u / m_totalBytes);
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        if (!m_cancelled && !m_terminated)
            Progress(int(percent));
    }
    if (uint32_t(received - m_lastDetailBytes) > kDetailBytes) {
        DetailProgress(received, m_totalBytes);
        m_lastDetailBytes = received;
    }
    m_bytesReceived = received;
    return S_OK;
}

// --- File paths ----------------------------------------------------------------------------

namespace {

COrvelDirectoryPath DownloadFolder()
{
    if (CGalleryDownload::DownloadDirectoryPath.IsEmptyPath()) {
        COrvelDirectoryPath folder = COrvelDirectoryPath::GetFoliosetTempDirectoryPath();
        folder.AddDirectoryToPath(L"Download");
        CGalleryDownload::DownloadDirectoryPath = folder;
    }
    if (!CGalleryDownload::DownloadDirectoryPath.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(CGalleryDownload::DownloadDirectoryPath);
    return CGalleryDownload::DownloadDirectoryPath;
}

// "_" and the id the next download gets; a name taken even so gets a
// second number, counting up from 2.
CAtlString Suffix(bool numbered, int repeat)
{
    CAtlString suffix;
    if (!numbered)
        return suffix;
    suffix.Format(L"_%i", int(DownloadTagIndex.load()));
    if (repeat > 1)
        suffix.AppendFormat(L"_%i", repeat);
    return suffix;
}

// Never the folder itself or its parent.
CAtlString LegalName(const CAtlString& name)
{
    CAtlString legal = COrvelFilePath::MakeNameLegal(name);
    if (legal.IsEmpty() || legal == L"." || legal == L"..")
        legal = L"download" + legal;
    return legal;
}

CAtlString NameFromUrl(const CAtlString& url, const CAtlString& suffix)
{
    const COrvelFilePath asPath(url);
    return LegalName(asPath.GetBaseFileName() + suffix + asPath.GetFileExtension());
}

CAtlString NameFromTitle(const MarketplaceDownloadSpecifier& specifier, const CAtlString& suffix)
{
    const CAtlString title =
        specifier.name.GetLength() > kMostTitleCharacters ? specifier.name.Left(kMostTitleCharacters) : specifier.name;
    return LegalName(title + suffix + COrvelFilePath(specifier.content).GetFileExtension());
}

bool NameTaken(const CAtlString& name)
{
    for (CGalleryDownload* download : DownloadQueue())
        if (download->GetFileName() == name)
            return true;
    return false;
}

template <typename Namer>
COrvelFilePath UniquePath(bool numbered, const Namer& nameFor)
{
    CGalleryDownload::CCriticalSection lock;
    const COrvelDirectoryPath folder = DownloadFolder();
    for (int repeat = numbered ? 1 : 0;; ++repeat) {
        const COrvelFilePath path = folder.CreateFilePath(nameFor(Suffix(repeat > 0, repeat)));
        if (!NameTaken(path.GetFileName()))
            return path;
    }
}

} // namespace

COrvelFilePath CGalleryDownload::CreateFilePath(const CAtlString& url, bool numbered)
{
    return UniquePath(numbered, [&](const CAtlString& suffix) { return NameFromUrl(url, suffix); });
}

COrvelFilePath CGalleryDownload::CreateFilePath(const MarketplaceDownloadSpecifier& specifier, bool numbered)
{
    if (specifier.name.IsEmpty())
        return CreateFilePath(specifier.content, true);
    return UniquePath(numbered, [&](const CAtlString& suffix) { return NameFromTitle(specifier, suffix); });
}

// --- The registry ----------------------------------------------------------------------------

CGalleryDownload* CGalleryDownload::Find(long id)
{
    if (id == -1)
        return nullptr;
    for (CGalleryDownload* download : DownloadQueue())
        if (download->m_id == id)
            return download;
    return nullptr;
}

bool CGalleryDownload::InProgress(const CGalleryDownload* download, const CAtlString& url)
{
    return download->m_content == url && !download->m_cancelled && download->m_candidate;
}

HRESULT CGalleryDownload::Download(long id)
{
    CCriticalSection lock;
    CGalleryDownload* download = Find(id);
    return download ? download->Download() : E_FAIL;
}

bool CGalleryDownload::Cancel(long id)
{
    CCriticalSection lock;
    CGalleryDownload* download = Find(id);
    if (!download)
        return false;
    download->Cancel();
    CancelledDownloads()[id] = download->Specifier();
    return true;
}

bool CGalleryDownload::IsDownloadInProgress(long id)
{
    CCriticalSection lock;
    const CGalleryDownload* download = Find(id);
    return download && !download->m_cancelled && download->m_candidate;
}

bool CGalleryDownload::IsDownloadCompleted(long id)
{
    if (id == -1)
        return false;
    CCriticalSection lock;
    return CompletedDownloads().count(id) != 0;
}

ANNOTATION_ID CGalleryDownload::GetAnnotation(long id)
{
    CCriticalSection lock;
    const auto found = CompletedDownloads().find(id);
    return found == CompletedDownloads().end() ? ANNOTATION_ID(-1) : found->second;
}

bool CGalleryDownload::GetCancelledDownloadSpec(long id, MarketplaceDownloadSpecifier& specifier)
{
    CCriticalSection lock;
    const auto found = CancelledDownloads().find(id);
    if (found == CancelledDownloads().end())
        return false;
    specifier = found->second;
    return true;
}

CAtlString CGalleryDownload::GetFileName(long id)
{
    CCriticalSection lock;
    const CGalleryDownload* download = Find(id);
    return download ? download->GetFileName() : CAtlString();
}

CAtlString CGalleryDownload::GetUrl(long id)
{
    CCriticalSection lock;
    const CGalleryDownload* download = Find(id);
    return download ? download->m_content : CAtlString();
}

bool CGalleryDownload::IsDownloadInProgress(const CAtlString& url)
{
    return FindDownloadInProgress(url, nullptr) != -1;
}

long CGalleryDownload::FindDownloadInProgress(const CAtlString& url, CGalleryDownload* skip)
{
    if (url.IsEmpty())
        return -1;
    CCriticalSection lock;
    for (CGalleryDownload* download : DownloadQueue())
        if (download != skip && InProgress(download, url))
            return download->m_id;
    return -1;
}

void CGalleryDownload::GetExistingDownloads(const CAtlString& url, CGalleryDownload* skip,
                                            CAtlArray<CGalleryDownload*>& downloads)
{
    if (url.IsEmpty())
        return;
    CCriticalSection lock;
    for (CGalleryDownload* download : DownloadQueue())
        if (download != skip && InProgress(download, url))
            downloads.Add(download);
}

void CGalleryDownload::GetAllDownloads(CAtlArray<CGalleryDownload*>& downloads)
{
    CCriticalSection lock;
    downloads.RemoveAll();
    for (CGalleryDownload* download : DownloadQueue())
        downloads.Add(download);
}

void CGalleryDownload::CleanUp()
{
    {
        CCriticalSection lock;
        for (CGalleryDownload* download : DownloadQueue())
            download->Terminate();
    }
    for (;;) {
        CGalleryDownload* first = nullptr;
        {
            CCriticalSection lock;
            if (DownloadQueue().empty())
                break;
            first = DownloadQueue().front();
        }
        first->Join();
        delete first;
    }
    CCriticalSection lock;
    if (!DownloadDirectoryPath.IsEmptyPath())
        CDirectoryManipulator::RemoveAllFilesAndSubDirectories(DownloadDirectoryPath);
}

// --- Addresses -----------------------------------------------------------------------------

bool CGalleryDownload::IsDownloadRequired(const CAtlString& url)
{
    return url.Find(L"insertinfolioset") >= 0;
}

bool CGalleryDownload::IsDownloadRequired(const COrvelFilePath& shortcut)
{
    const CAtlString url = CFileManipulator::ResolveURLShortcut(shortcut);
    return !url.IsEmpty() && IsDownloadRequired(url);
}

CAtlString CGalleryDownload::GetUrlFromFile(const COrvelFilePath& shortcut)
{
    if (!shortcut.FileExists())
        return CAtlString();
    return CFileManipulator::ResolveURLShortcut(shortcut);
}

CAtlString CGalleryDownload::Decode(const CAtlString& text)
{
    const int length = text.GetLength();
    if (length == 0 || length % 4 != 0)
        return CAtlString();
    const std::array<int8_t, 128>& table = UrlDecodingArray();
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(length) / 4 * 3);
    for (int group = 0; group < length; group += 4) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            const wchar_t c = text[group + i];
            // A character outside the alphabet makes the whole value void.
            if (c < 0 || c >= 128 || table[size_t(c)] < 0)
                return CAtlString();
            bits = bits << 6 | uint32_t(table[size_t(c)]);
        }
        bytes.push_back(static_cast<unsigned char>(bits >> 16));
        bytes.push_back(static_cast<unsigned char>(bits >> 8));
        bytes.push_back(static_cast<unsigned char>(bits));
    }
    for (int dropped = 0; dropped < 2 && !bytes.empty() && bytes.back() == kLinkPadding; ++dropped)
        bytes.pop_back();

    // The characters run from the last byte to the first, seven bits each,
    // the first bit read being a character's highest.
    std::string kept;
    unsigned character = 0;
    int bitsIn = 0;
    const auto take = [&](unsigned bit) {
        character = character << 1 | bit;
        if (++bitsIn < 7)
            return;
        if (character >= 0x20 && character < 0x7F)
            kept += char(character);
        character = 0;
        bitsIn = 0;
    };
    const size_t n = bytes.size();
    if (n > 0) {
        for (unsigned bit = unsigned(n % 7); bit < 8; ++bit)
            take((bytes[n - 1] >> bit) & 1u);
        for (size_t i = n - 1; i-- > 0;)
            for (unsigned bit = 0; bit < 8; ++bit)
                take((bytes[i] >> bit) & 1u);
    }
    if (kept.empty())
        return CAtlString();
    CAtlString decoded(kept.c_str());
    decoded.Replace(L"+", L"http://");
    return decoded;
}

MarketplaceDownloadSpecifier CGalleryDownload::ParseMarketplaceUrl(const CAtlString& url)
{
    MarketplaceDownloadSpecifier specifier;
    const int query = url.Find(L'?');
    if (query < 0)
        return specifier;
    const CAtlString rest = url.Mid(query + 1);
    CAtlString base, content, metadata, preview, report;
    bool plain = false;
    for (int position = 0; position >= 0;) {
        const CAtlString token = rest.Tokenize(L" &", position);
        const int equals = token.Find(L'=');
        if (equals <= 0)
            continue;
        int start = equals + 1;
        while (start < token.GetLength() && token[start] == L'=')
            ++start;
        while (start < token.GetLength() && token[start] == L'"')
            ++start;
        int end = token.Find(L'"', start);
        if (end < 0)
            end = token.GetLength();
        const CAtlString raw = token.Mid(start, end - start);
        if (raw.IsEmpty())
            continue;
        const wchar_t key = token[0];
        const CAtlString value = (key == L'd' || plain) ? PercentDecoded(raw) : Decode(raw);
        if (value.IsEmpty())
            continue;
        switch (key) {
        case L'a': specifier.name = value; break;
        case L'b': base = value; break;
        case L'c': content = value; break;
        case L'd':
            if (value.Find(L"yes") >= 0)
                plain = false;
            else if (value.Find(L"no") >= 0)
                plain = true;
            break;
        case L'm': metadata = value; break;
        case L'o': specifier.suffix1 = value; break;
        case L'p': preview = value; break;
        case L'r': report = value; break;
        case L's': ReadPlaceholderSize(value, specifier); break;
        case L't': specifier.suffix2 = value; break;
        case L'z': specifier.sizeInBytes = DecimalInteger(value); break;
        default: break;
        }
    }
    for (CAtlString* address : {&preview, &metadata, &content, &report})
        CompleteAddress(*address, base, specifier);
    specifier.preview = preview;
    specifier.metadata = metadata;
    specifier.content = content;
    specifier.report = report;
    return specifier;
}
