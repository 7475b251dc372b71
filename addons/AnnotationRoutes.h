// The add-on API's handler for single page objects (the /object/ routes).
// For now it holds the one question that other parts already ask of it:
// whether an object has an interaction of its own.
#pragma once

class IAnnotation4Base;

namespace v1_0_0 {

class Annotation
{
public:
    // True when the object handles pointer and key input itself (answers
    // IAnnotation4ActiveContent); false for a null object.
    static bool isInteractive(IAnnotation4Base* object);
};

} // namespace v1_0_0
