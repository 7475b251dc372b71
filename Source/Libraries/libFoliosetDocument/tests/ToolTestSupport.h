// Shared helpers of the tool tests: a stand-in for the tool manager, the
// tool XML of a tool, and parsing.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <tinyxml.h>

#include "NullToolManager.h"
#include "XMLHelper.h"

// Answers what the test sets; reassignment maps a pointer back when a pair
// is given.
class CFakeToolManager : public CNullToolManager
{
public:
    POINTER_ID GetLastReceivedPointerID() override { return lastPointer; }
    INPUT_ID GetLastReceivedInputID() override { return lastInput; }
    void ReversePointerReassignment(POINTER_ID& pointer) override
    {
        auto found = reassignedFrom.find(pointer);
        if (found != reassignedFrom.end())
            pointer = found->second;
    }

    POINTER_ID lastPointer = -1;
    INPUT_ID lastInput = -1;
    // target pointer -> the pointer reassigned to it
    std::map<POINTER_ID, POINTER_ID> reassignedFrom;
};

// Publishes a fake tool manager for the life of a test.
class CFakeToolManagerScope
{
public:
    CFakeToolManagerScope() : manager(new CFakeToolManager) { pGlobalToolManager = manager; }
    ~CFakeToolManagerScope() { pGlobalToolManager.reset(); }
    boost::shared_ptr<CFakeToolManager> manager;
};

inline boost::shared_ptr<TiXmlDocument> ParseToolXML(const char* text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(document, text);
    return document;
}

inline INPUT_ID MakeInput(int pointer, int type)
{
    return static_cast<INPUT_ID>((pointer & 0xFF) | ((type & 0xFF) << 8));
}
