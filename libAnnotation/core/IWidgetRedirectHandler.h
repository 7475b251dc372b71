// Serves the files of HTML widget objects: the add-on server registers its
// handler with CAnnotationManipulator::GetWidgetRedirectHandler().
#pragma once

#include "AtlString.h"
#include "orvelfileutils.h"

class IAnnotation4Base;

class IWidgetRedirectHandler
{
public:
    virtual ~IWidgetRedirectHandler() {}

    // The address from which the widget object's file is served.
    virtual CAtlString GetRedirectUrl(IAnnotation4Base* object, const COrvelFilePath& file) = 0;
    // Checks a widget folder (its signed manifest).
    virtual bool verifyWidget(const COrvelDirectoryPath& folder) = 0;
};
