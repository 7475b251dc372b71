// Tallix::Globals: the runtime's start-up guard. The first guard starts
// Xerces-C (DOM), Xalan-C (XPath over that DOM) and the librdf world; they
// then stay running until the process ends. Every operation that calls into
// those libraries holds a guard while it works.
#pragma once

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMImplementation.hpp>

namespace Tallix {

class RDF;

// For handles to objects that their library owns.
struct NoOpDeleter {
    template <typename T>
    void operator()(T*) const
    {
    }
};

class Globals
{
public:
    Globals();
    virtual ~Globals();

    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    // Live guards; never falls back to 0 once the libraries are started.
    static int initcount;
    // The load-and-save DOM implementation; empty when start-up failed.
    static boost::shared_ptr<xercesc::DOMImplementation> impl;
    static boost::shared_ptr<RDF> rdf;

private:
    static void Start();
};

} // namespace Tallix
