#include "globals.h"

#include "ipc.h"
#include "rdf.h"

#include <xalanc/XPath/XPathEvaluator.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace Tallix {

// Made before main so that the RDF layer can lock from the first call on.
boost::recursive_mutex RDF::worldMutex;

int Globals::initcount = 0;
boost::shared_ptr<xercesc::DOMImplementation> Globals::impl;
boost::shared_ptr<RDF> Globals::rdf;

Globals::Globals()
{
    if (IPC::AtomicIncrement(&initcount) != 1)
        return;
    try {
        Start();
    } catch (...) {
        // Lets the next guard try again.
        IPC::AtomicDecrement(&initcount);
        throw;
    }
}

Globals::~Globals()
{
    if (IPC::AtomicDecrement(&initcount) == 0)
        IPC::AtomicIncrement(&initcount); // the libraries stay started
}

void Globals::Start()
{
    xercesc::XMLPlatformUtils::Initialize("en_US", nullptr, nullptr, nullptr);
    xalanc::XPathEvaluator::initialize();
    static const XMLCh kLoadAndSave[] = {'L', 'S', 0};
    impl.reset(xercesc::DOMImplementationRegistry::getDOMImplementation(kLoadAndSave), NoOpDeleter());
    rdf.reset(new RDF());
}

} // namespace Tallix
