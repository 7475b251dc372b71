#pragma once

// A daemon of no thread of its own for tests of a server's start: it keeps
// the server it is given, and each test's daemon says in Start() what the
// start reports.

#include "server.h"
#include "serverdaemon.h"

#include <boost/shared_ptr.hpp>

class TallixTestDaemon : public Tallix::ServerDaemon
{
public:
    bool Include(boost::shared_ptr<Tallix::Server>& server) override
    {
        m_server = server;
        return true;
    }
    void Exclude(Tallix::Server*) override { m_server.reset(); }
    void ForgetListeningSocket(Tallix::Server*) override {}
    void MonitorPerformance(boost::shared_ptr<Tallix::NetworkPerformanceMonitor>&) override {}
    void Abort() override { m_server.reset(); }
    bool HasThread() const override { return false; }
    bool IsOwnThread() const override { return false; }
    void Join() override {}

protected:
    boost::shared_ptr<Tallix::Server> m_server;
};
