// The add-on API's handler for single page objects (the /object/ routes).
// For now it holds the one question that other parts already ask of it:
// whether an object has an interaction of its own; its routes come later.
#pragma once

#include "APIHandler.h"

class IAnnotation4Base;

namespace v1_0_0 {

class Annotation : public CPatternHandler
{
public:
    explicit Annotation(const boost::shared_ptr<CAPIServer>& server);

    // True when the object handles pointer and key input itself (answers
    // IAnnotation4ActiveContent); false for a null object.
    static bool isInteractive(IAnnotation4Base* object);

protected:
    // For the handlers that share the object lookups under a path of their own.
    Annotation(const boost::shared_ptr<CAPIServer>& server, const char* pattern);
};

} // namespace v1_0_0
