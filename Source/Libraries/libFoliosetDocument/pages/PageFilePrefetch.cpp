#include "PageFilePrefetch.h"

#include "FileManipulator.h"
#include "ParallelFor.h"
#include "PageShapeCheck.h"
#include "XMLHelper.h"

#include <tinyxml.h>

#include <QtGlobal>

#include <algorithm>
#include <system_error>

#include <sys/stat.h>

namespace {

// Parsing takes about as long as building the page from it: a few
// threads keep ahead of the builder.
const unsigned kMostWorkers = 3;
// Parsed pages waiting for the builder, at most: memory stays that of a
// few pages, whatever the document's length.
const size_t kMostAhead = 8;
// Pages smaller than this all together parse in less time than threads
// take to start: they are parsed on the builder's thread.
const unsigned long long kFewestBytesForWorkers = 64 << 10;

unsigned long long TotalSize(const std::vector<std::string>& files)
{
    unsigned long long total = 0;
    for (const std::string& file : files) {
        struct stat info;
        if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            total += static_cast<unsigned long long>(info.st_size);
        if (total >= kFewestBytesForWorkers)
            break;
    }
    return total;
}

} // namespace

CPageFilePrefetch::CPageFilePrefetch(const std::vector<std::string>& files) : m_files(files), m_slots(files.size())
{
    // Set here, before any worker reads it: the parsers only read it then.
    TiXmlBase::SetCondenseWhiteSpace(false);
    const unsigned cores = ProcessorCount();
    const unsigned workers =
        TotalSize(files) < kFewestBytesForWorkers ? 0 : std::min<unsigned>(kMostWorkers, cores > 1 ? cores - 1 : 0);
    for (unsigned i = 0; i < workers && i < files.size(); ++i) {
        try {
            m_workers.emplace_back(&CPageFilePrefetch::Work, this);
        } catch (const std::system_error&) {
            break;
        }
    }
}

CPageFilePrefetch::~CPageFilePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_roomAhead.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

boost::shared_ptr<TiXmlDocument> CPageFilePrefetch::Prepare(const std::string& file, size_t* strokePoints)
{
    if (strokePoints)
        *strokePoints = SIZE_MAX;
    std::string bytes;
    struct stat info;
    const bool tooLarge = ::stat(file.c_str(), &info) == 0 && !CheckPageFileSize(info.st_size).empty();
    // A compressed page (a zlib stream never starts with '<') and anything
    // unusual take the reader's own way; so does a file too large to read.
    if (tooLarge || !CFileManipulator::ReadRegularFile(file, bytes) || bytes.empty() || bytes[0] != '<')
        return boost::shared_ptr<TiXmlDocument>();
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    // A page past the reader's limits is refused before the parser sees it.
    const std::string why = CheckPageShape(bytes.data(), bytes.size(), PageShapeLimits(), nullptr, strokePoints);
    if (!why.empty()) {
        qWarning("Refusing the page %s: %s", file.c_str(), why.c_str());
        document->SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return document;
    }
    // The text ends at its first zero byte, as the file reader's does.
    TiXmlHelper::InitializeTiXmlDocumentFromText(document, bytes.c_str());
    return document;
}

boost::shared_ptr<TiXmlDocument> CPageFilePrefetch::Take(size_t index, size_t* strokePoints)
{
    if (strokePoints)
        *strokePoints = SIZE_MAX;
    if (index >= m_slots.size())
        return boost::shared_ptr<TiXmlDocument>();
    if (m_workers.empty())
        return PrepareHere(index, strokePoints);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (index + 1 > m_taken) {
        // Each index taken leaves room for one more file ahead.
        const bool skipped = index > m_taken;
        m_taken = index + 1;
        if (skipped)
            m_roomAhead.notify_all();
        else
            m_roomAhead.notify_one();
    }
    m_slotReady.wait(lock, [&] { return m_slots[index].ready; });
    boost::shared_ptr<TiXmlDocument> document;
    document.swap(m_slots[index].document);
    if (strokePoints)
        *strokePoints = m_slots[index].strokePoints;
    return document;
}

boost::shared_ptr<TiXmlDocument> CPageFilePrefetch::PrepareHere(size_t index, size_t* strokePoints)
{
    try {
        return Prepare(m_files[index], strokePoints);
    } catch (...) {
        // Out of memory: the builder reads this file itself.
        if (strokePoints)
            *strokePoints = SIZE_MAX;
        return boost::shared_ptr<TiXmlDocument>();
    }
}

void CPageFilePrefetch::Recycle(boost::shared_ptr<TiXmlDocument>& document)
{
    if (!document)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_workers.empty() || m_stopping) {
        document.reset();
        return;
    }
    m_recycled.push_back(boost::shared_ptr<TiXmlDocument>());
    m_recycled.back().swap(document);
}

void CPageFilePrefetch::Work()
{
    for (;;) {
        size_t index = 0;
        std::vector<boost::shared_ptr<TiXmlDocument>> recycled;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_roomAhead.wait(lock, [&] {
                return m_stopping || m_next >= m_files.size() || m_next < m_taken + kMostAhead;
            });
            if (m_stopping || m_next >= m_files.size())
                return;
            index = m_next++;
            recycled.swap(m_recycled);
        }
        // Freed here, outside the lock.
        recycled.clear();
        boost::shared_ptr<TiXmlDocument> document;
        size_t points = SIZE_MAX;
        try {
            document = Prepare(m_files[index], &points);
        } catch (...) {
            // Out of memory: the builder reads this file itself.
            points = SIZE_MAX;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[index].document.swap(document);
            m_slots[index].strokePoints = points;
            m_slots[index].ready = true;
        }
        m_slotReady.notify_one();
    }
}
