// Parent associations and the connection state of objects.
#include "annotationhelper.h"

#include "IAnnotationConnection.h"

bool CAnnotationManipulator::HasSameParent(IAnnotation4Base* object, IAnnotation4Base* candidate)
{
    if (object == nullptr || candidate == nullptr)
        return false;
    // The pointers themselves are compared: two siblings in one group give false, because neither
    // is the other's parent.
    return object->GetAnnotationParent() == candidate;
}

bool CAnnotationManipulator::IsConnected(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    CComQIPtr<IAnnotationConnectionEndPoint, &UUID_IAnnotationConnectionEndPoint> endPoint(object);
    // An object that does not offer the end point interface leaves the pointer empty and counts as
    // not connected.
    return endPoint && endPoint->IsConnected();
}
