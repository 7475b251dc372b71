// The add-on API's handler for the objects of the page the document shows
// (the /objects/ routes): all of them, with or without their descriptions,
// and the selected ones.
#pragma once

#include "AnnotationRoutes.h"

namespace v1_0_0 {

class SelectedAnnotation : public Annotation
{
public:
    explicit SelectedAnnotation(const boost::shared_ptr<CAPIServer>& server);

    // Null for a page without objects.
    static RouteStatus getAnnotationsListBatch(const json::jobject& params, RouteData& data);
    static RouteStatus getAnnotationsList(const json::jobject& params, RouteData& data);
    // In selection order; an empty array when nothing is selected.
    static RouteStatus getSelectedAnnotations(const json::jobject& params, RouteData& data);
};

} // namespace v1_0_0
