// Makes the route handlers of the add-on API, keeps them by API version and
// by the path pattern of each, and answers which handlers serve a request
// path. One instance per process, made on first use and dropped when the
// server stops.
#pragma once

#include "AtlString.h"
#include "stringbuffer.h"

#include <boost/regex.hpp>
#include <boost/shared_ptr.hpp>

#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CAPIHandler;
class CAPIServer;

class HandlerFactory
{
public:
    typedef boost::shared_ptr<CAPIHandler> HandlerPtr;
    typedef std::list<HandlerPtr> HandlerList;

    static HandlerFactory& Instance();
    // Drops the instance and its handlers; the next use makes a new one.
    static void Release();

    // Builds the handler set of version "1.0.0" for the server; a set that
    // is already there stays.
    void SetupHandlers(boost::shared_ptr<CAPIServer> server);
    // Keys the handler to its pattern within the version, unless that
    // pattern is taken.
    void AddHandler(const Tallix::StringBuffer& version, const HandlerPtr& handler);
    std::set<CAtlString> GetVersions();
    // The handlers whose pattern matches the whole path after the version,
    // in pattern order; none for a path without a version prefix.
    HandlerList GetHandlers(Tallix::StringBuffer& path);

private:
    typedef std::map<Tallix::StringBuffer, HandlerPtr> HandlerMap;

    // A handler as a path is tried on it: every match begins with the
    // prefix, so a path that does not is passed without the pattern.
    struct Candidate {
        std::string prefix;
        const boost::regex* pattern;
        HandlerPtr handler;
    };

    // The compiled form of a pattern, made once.
    const boost::regex& CompiledPattern(const Tallix::StringBuffer& pattern);
    // Makes the candidates of a version afresh from its handlers, and the
    // version's entry when it has none. Called with the lock held.
    std::vector<Candidate>& Rebuild(const Tallix::StringBuffer& version);

    std::mutex m_lock;
    std::map<Tallix::StringBuffer, HandlerMap> m_registry;
    // Every request and event matches each pattern of its version:
    // compiled once rather than each time.
    std::map<Tallix::StringBuffer, boost::regex> m_compiled;
    // Every request looks its version up here, by its text, rather than
    // through the handler maps.
    std::map<std::string, std::vector<Candidate>> m_candidates;
};
