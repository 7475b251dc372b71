// The factory of the outside graph engine behind the 2D graph object. It
// is registered with CAnnotationManipulator::RegisterGraphFactory; nothing
// in this program registers one.
#pragma once

class IAnnotationGraphFactory
{
public:
    virtual ~IAnnotationGraphFactory() {}
};
