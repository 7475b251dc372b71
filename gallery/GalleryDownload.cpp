#include "GalleryDownload.h"

#include <map>
#include <vector>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

long s_nextId = 1;

std::vector<CGalleryDownload*>& Registry()
{
    static std::vector<CGalleryDownload*> registry;
    return registry;
}

// Completed downloads and the object each one produced.
std::map<long, long>& Completed()
{
    static std::map<long, long> completed;
    return completed;
}

CAtlString Text(const QString& text)
{
    return CAtlString(text);
}

// Addresses given relative to the base address get it and the suffixes.
CAtlString Absolute(const CAtlString& address, const MarketplaceDownloadSpecifier& specifier)
{
    if (address.IsEmpty() || QString(address).contains(QLatin1String("http:")))
        return address;
    return specifier.base + address + specifier.suffix1 + specifier.suffix2;
}

void ReadSize(const QString& value, MarketplaceDownloadSpecifier& specifier)
{
    const QStringList parts = value.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        specifier.width = parts[0].toFloat();
        specifier.height = parts[1].toFloat();
        return;
    }
    bool ok = false;
    const float n = value.toFloat(&ok);
    if (!ok)
        return;
    if (n < 1.0f) {
        specifier.width = 400.0f * n;
        specifier.height = 400.0f;
    } else {
        specifier.width = 400.0f;
        specifier.height = 400.0f * n;
    }
}

} // namespace

CGalleryDownload::CCriticalSection::CCriticalSection()
{
    registryLock().lock();
}

CGalleryDownload::CCriticalSection::~CCriticalSection()
{
    registryLock().unlock();
}

std::recursive_mutex& CGalleryDownload::registryLock()
{
    static std::recursive_mutex lock;
    return lock;
}

CGalleryDownload::CGalleryDownload(const CAtlString& url) : m_id(s_nextId++), m_url(url)
{
    CCriticalSection lock;
    Registry().push_back(this);
}

CGalleryDownload::~CGalleryDownload()
{
    CCriticalSection lock;
    std::vector<CGalleryDownload*>& registry = Registry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (*it == this) {
            registry.erase(it);
            break;
        }
    }
}

CGalleryDownload* CGalleryDownload::find(long id)
{
    for (CGalleryDownload* download : Registry())
        if (download->m_id == id)
            return download;
    return nullptr;
}

void CGalleryDownload::MarkFinished()
{
    CCriticalSection lock;
    m_finished = true;
    Completed().emplace(m_id, long(-1));
}

void CGalleryDownload::SetAnnotation(long id)
{
    CCriticalSection lock;
    Completed()[m_id] = id;
}

HRESULT CGalleryDownload::Download()
{
    return E_NOTIMPL;
}

HRESULT CGalleryDownload::Download(long id)
{
    CCriticalSection lock;
    CGalleryDownload* download = find(id);
    return download ? download->Download() : E_FAIL;
}

bool CGalleryDownload::Cancel(long id)
{
    CCriticalSection lock;
    CGalleryDownload* download = find(id);
    if (!download)
        return false;
    download->m_cancelled = true;
    return true;
}

CAtlString CGalleryDownload::GetFileName(long id)
{
    CCriticalSection lock;
    CGalleryDownload* download = find(id);
    if (!download || download->m_cancelled || download->m_finished)
        return CAtlString();
    return download->m_target.GetFileName();
}

bool CGalleryDownload::IsDownloadInProgress(long id)
{
    CCriticalSection lock;
    CGalleryDownload* download = find(id);
    return download && !download->m_cancelled && !download->m_finished;
}

long CGalleryDownload::GetAnnotation(long id)
{
    CCriticalSection lock;
    auto it = Completed().find(id);
    return it == Completed().end() ? long(-1) : it->second;
}

MarketplaceDownloadSpecifier CGalleryDownload::ParseMarketplaceUrl(const CAtlString& url)
{
    MarketplaceDownloadSpecifier specifier;
    const QString address(url);
    const int query = address.indexOf(QLatin1Char('?'));
    if (query < 0)
        return specifier;
    const QStringList pairs =
        address.mid(query + 1).split(QRegularExpression(QStringLiteral("[ &]")), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        QString value = pair.mid(equals + 1);
        const int quote = value.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            value.truncate(quote);
        if (value.isEmpty())
            continue;
        value = QUrl::fromPercentEncoding(value.toUtf8());
        switch (pair.at(0).toLower().toLatin1()) {
        case 'p': specifier.preview = Text(value); break;
        case 'm': specifier.metadata = Text(value); break;
        case 'c': specifier.content = Text(value); break;
        case 'r': specifier.report = Text(value); break;
        case 'b': specifier.base = Text(value); break;
        case 'o': specifier.suffix1 = Text(value); break;
        case 't': specifier.suffix2 = Text(value); break;
        case 'a': specifier.name = Text(value); break;
        case 'z': specifier.reportNumber = value.toInt(); break;
        case 's': ReadSize(value, specifier); break;
        default: break;
        }
    }
    specifier.preview = Absolute(specifier.preview, specifier);
    specifier.metadata = Absolute(specifier.metadata, specifier);
    specifier.content = Absolute(specifier.content, specifier);
    specifier.report = Absolute(specifier.report, specifier);
    return specifier;
}
