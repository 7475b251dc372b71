// Reads and parses a document's page files on a few threads of its own,
// a little ahead of the thread that builds the pages from them, so that
// parsing one page overlaps with building the one before. Pages too small
// to be worth a thread are parsed as they are taken.
#pragma once

#include <boost/shared_ptr.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TiXmlDocument;

class CPageFilePrefetch
{
public:
    // The files (UTF-8 paths) are prepared in this order. While it runs,
    // no other thread may switch TinyXML's white-space condensing on (it
    // is one setting for the whole process); every page reader keeps it off.
    explicit CPageFilePrefetch(const std::vector<std::string>& files);
    ~CPageFilePrefetch();

    CPageFilePrefetch(const CPageFilePrefetch&) = delete;
    CPageFilePrefetch& operator=(const CPageFilePrefetch&) = delete;

    // Waits for the file at index and hands it over, parsed as
    // TiXmlHelper::InitializeTiXmlDocumentFromFile parses it (the parser's
    // error included). Null for a file that the caller must read itself:
    // one missing, empty, or not starting with '<' (a compressed page).
    // Without a thread of its own (small pages, or none could be started)
    // the file is parsed here. Indexes are taken in rising order, each once.
    // strokePoints gets what the shape check counted (see CheckPageShape).
    boost::shared_ptr<TiXmlDocument> Take(size_t index, size_t* strokePoints = nullptr);
    // Hands a taken document back once it has been read, to be freed on a
    // worker (a large page takes a while to free); document is emptied.
    void Recycle(boost::shared_ptr<TiXmlDocument>& document);

    // Parses one file as Take answers it; for the workers and the tests.
    static boost::shared_ptr<TiXmlDocument> Prepare(const std::string& file, size_t* strokePoints = nullptr);

private:
    struct Slot
    {
        bool ready = false;
        boost::shared_ptr<TiXmlDocument> document;
        size_t strokePoints = SIZE_MAX;
    };

    void Work();
    boost::shared_ptr<TiXmlDocument> PrepareHere(size_t index, size_t* strokePoints);

    std::vector<std::string> m_files;
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_workers;
    std::vector<boost::shared_ptr<TiXmlDocument>> m_recycled;
    std::mutex m_mutex;
    // Separate, so that each wakes only the threads that wait for it.
    std::condition_variable m_slotReady;
    std::condition_variable m_roomAhead;
    size_t m_next = 0;
    size_t m_taken = 0;
    bool m_stopping = false;
};
