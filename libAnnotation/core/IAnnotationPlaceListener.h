// Told when the place of an object it listens to changes, by whatever route
// changed it: a page keeps answers about where its objects lie and needs to
// hear a layer, script or add-on moving one straight on the object. It may
// be told just before the new place is set, so it reads the place later.
#pragma once

class IAnnotation4Base;

class IAnnotationPlaceListener
{
public:
    virtual void AnnotationPlaceChanged(IAnnotation4Base* object) = 0;

protected:
    ~IAnnotationPlaceListener() = default;
};
