#include "AnnotationRoutes.h"

#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Base.h"

namespace v1_0_0 {

Annotation::Annotation(const boost::shared_ptr<CAPIServer>& server) : CPatternHandler(server, "/object/.*") {}

Annotation::Annotation(const boost::shared_ptr<CAPIServer>& server, const char* pattern)
    : CPatternHandler(server, pattern)
{
}

bool Annotation::isInteractive(IAnnotation4Base* object)
{
    const CComQIPtr<IAnnotation4ActiveContent, &UUID_IAnnotation4ActiveContent> active(object);
    return active.p != nullptr;
}

} // namespace v1_0_0
