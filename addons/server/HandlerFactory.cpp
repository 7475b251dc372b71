/*
 * Matches request paths to the handlers that serve them. SetupHandlers and AddHandler write the
 * registry, and Rebuild derives from it the candidate list that GetHandlers scans, so a registry
 * change without a Rebuild stays unseen by requests. One mutex guards the process-wide instance
 * pointer; the instance's own m_lock guards its maps.
 */
#include "HandlerFactory.h"

#include "APIRoutes.h"
#include "APIServer.h"

#include <boost/regex.hpp>

#include <cstring>
#include <memory>

namespace {

std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<HandlerFactory>& instance()
{
    static std::unique_ptr<HandlerFactory> factory;
    return factory;
}

std::string utf8Of(const Tallix::StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The plain characters a pattern begins with; none when it has
// alternatives, and not the one a quantifier applies to.
std::string LiteralPrefix(const std::string& pattern)
{
    // For example, "/probe/.*" gives "/probe/", while "/ab?c" gives "/a", because the "b" may be
    // absent from a match. An empty result is still correct: it sends each path on to the regex.
    std::string prefix;
    if (pattern.find('|') != std::string::npos)
        return prefix;
    for (const char c : pattern) {
        // strchr also finds the terminator, so a NUL character ends the prefix and drops the
        // character before it. A shorter prefix costs only speed, a too long one would lose
        // matches.
        if (c == '\0' || std::strchr("\\^$.|?*+()[]{}", c)) {
            if (std::strchr("?*+{", c) && !prefix.empty())
                prefix.pop_back();
            break;
        }
        prefix += c;
    }
    return prefix;
}

} // namespace

// The lock covers finding or making the instance, not its later use: the reference dangles once
// Release has run.
HandlerFactory& HandlerFactory::Instance()
{
    std::lock_guard<std::mutex> hold(instanceLock());
    if (!instance())
        instance().reset(new HandlerFactory);
    return *instance();
}

void HandlerFactory::Release()
{
    // Declared before the guard and so destroyed after it: the handlers are torn down with the
    // lock free, and a destructor that calls Instance() does not deadlock.
    std::unique_ptr<HandlerFactory> dropped;
    std::lock_guard<std::mutex> hold(instanceLock());
    dropped.swap(instance());
}

void HandlerFactory::SetupHandlers(boost::shared_ptr<CAPIServer> server)
{
    // Built before m_lock is taken, so the constructors and Path() run without it.
    const HandlerPtr handlers[] = {
        HandlerPtr(new v1_0_0::SelectedAnnotation(server)),
        HandlerPtr(new v1_0_0::Events(server)),
        HandlerPtr(new v1_0_0::Annotation(server)),
        HandlerPtr(new v1_0_0::File(server)),
        HandlerPtr(new v1_0_0::Page(server)),
        HandlerPtr(new v1_0_0::UndoManager(server)),
        HandlerPtr(new v1_0_0::Persist(server)),
        HandlerPtr(new v1_0_0::Settings(server)),
        HandlerPtr(new v1_0_0::Addon(server)),
        HandlerPtr(new v1_0_0::Addons(server)),
        HandlerPtr(new v1_0_0::Galix::GalleryObserver(server)),
        HandlerPtr(new v1_0_0::Galix::HttpProxy(server)),
        HandlerPtr(new v1_0_0::Galix::GalixUsageTracking(server)),
        HandlerPtr(new v1_0_0::Galix::OfflineContent(server)),
        HandlerPtr(new v1_0_0::Galix::FoliosetTempFolderHandler(server)),
        HandlerPtr(new v1_0_0::Galix::Utils(server)),
        HandlerPtr(new v1_0_0::Galix::FileUtils(server)),
        HandlerPtr(new v1_0_0::Document(server)),
    };
    HandlerMap map;
    for (const HandlerPtr& handler : handlers)
        map.emplace(handler->Path(), handler);
    const Tallix::StringBuffer version("1.0.0");
    std::lock_guard<std::mutex> hold(m_lock);
    // Taken whole or not at all: nothing is merged into an entry the version already has.
    m_registry.emplace(version, map);
    Rebuild(version);
}

// Here Path() runs with m_lock held; it must not call back into the factory, as the mutex is not
// recursive.
void HandlerFactory::AddHandler(const Tallix::StringBuffer& version, const HandlerPtr& handler)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_registry[version].emplace(handler->Path(), handler);
    Rebuild(version);
}

std::vector<HandlerFactory::Candidate>& HandlerFactory::Rebuild(const Tallix::StringBuffer& version)
{
    // Filled aside and swapped in last, so a pattern that boost::regex rejects by throwing leaves
    // the earlier list in place. The regex pointers stay valid because std::map does not move its
    // elements and nothing erases from m_compiled.
    std::vector<Candidate> candidates;
    for (const auto& entry : m_registry[version])
        candidates.push_back({LiteralPrefix(utf8Of(entry.first)), &CompiledPattern(entry.first), entry.second});
    std::vector<Candidate>& kept = m_candidates[utf8Of(version)];
    kept.swap(candidates);
    return kept;
}

std::set<CAtlString> HandlerFactory::GetVersions()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::set<CAtlString> versions;
    for (const auto& entry : m_registry)
        versions.insert(entry.first.CreateCAtlString());
    return versions;
}

HandlerFactory::HandlerList HandlerFactory::GetHandlers(Tallix::StringBuffer& path)
{
    static const boost::regex versioned("/([0-9]+\\.[0-9]+\\.[0-9]+)(/.*)", boost::regex::perl);
    HandlerList found;
    boost::smatch match;
    // Must outlive match, which holds iterators into it. "/1.0.0/probe/x" splits into "1.0.0" and
    // "/probe/x"; "/1.0/probe/x" does not match.
    const std::string text = utf8Of(path);
    if (!boost::regex_match(text, match, versioned))
        return found;
    const std::string version = match[1].str();
    const std::string rest = match[2].str();
    std::lock_guard<std::mutex> hold(m_lock);
    auto known = m_candidates.find(version);
    std::vector<Candidate>& candidates =
        known != m_candidates.end() ? known->second : Rebuild(Tallix::StringBuffer(version.c_str()));
    for (const Candidate& candidate : candidates) {
        if (rest.compare(0, candidate.prefix.size(), candidate.prefix) == 0 &&
            boost::regex_match(rest, *candidate.pattern))
            found.push_back(candidate.handler);
    }
    return found;
}

// Changes m_compiled on a first request for a pattern, so it needs m_lock held, as it is through
// Rebuild.
const boost::regex& HandlerFactory::CompiledPattern(const Tallix::StringBuffer& pattern)
{
    auto found = m_compiled.find(pattern);
    if (found == m_compiled.end())
        found = m_compiled.emplace(pattern, boost::regex(utf8Of(pattern), boost::regex::perl)).first;
    return found->second;
}
