// A run-time attribute that the page hands to every object it holds; its
// tag says which. Web-page objects take 1 (a resize begins) and 2 (the
// resize ended); other objects ignore attributes.
#pragma once

namespace AnnotationRuntime {
class CAttribute
{
public:
    int tag = 0;
};
} // namespace AnnotationRuntime
