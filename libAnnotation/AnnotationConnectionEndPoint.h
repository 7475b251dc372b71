// Reaching the data-connection side of page objects: an object that joins
// data connections (the 2D graph) answers IAnnotationConnectionEndPoint, the
// connection object answers IAnnotationConnection. The object kinds that
// implement them build on these.
#pragma once

#include "IAnnotationConnection.h"

class IAnnotation4Base;

class CAnnotationConnectionEndPoint
{
public:
    // The object's end-point interface, without a reference of its own: the
    // caller's reference to the object keeps it valid. Null when the object
    // is null or not an end point.
    static IAnnotationConnectionEndPoint* MakeConnectionEndPoint(IAnnotation4Base* object);
    static bool IsConnectionEndPoint(IAnnotation4Base* object);
};

class CoAnnotationConnection
{
public:
    // The object's connection interface, borrowed like the end point's.
    static IAnnotationConnection* MakeConnection(IAnnotation4Base* object);
};
