// The capture tool's list of the files an object depends on: sounds,
// images and link attachments only, of the object and of what it holds.
#pragma once

#include "orvelfileutils.h"

class IAnnotation4Base;

namespace capture {

class CAnnotationManipulator
{
public:
    // Appends the files of the object, its group children and its table
    // cells; a null object adds nothing.
    static void GetDependenciesForAnnotation(IAnnotation4Base* object, COrvelFilePathArray& images,
                                             COrvelFilePathArray& sounds, COrvelFilePathArray& attachments);
};

} // namespace capture
