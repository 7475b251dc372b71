// Helpers of the main toolbars that need no toolbar widget: the preview a
// contextual tool button shows, and whether a stored toolbar document comes
// from an older release.
#pragma once

#include "ComPtr.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>

class IAnnotation4Base;
class OvlDocumentModel;

class ToolbarUtils
{
public:
    // Turns the tool's prototype object, in place, into the preview its
    // contextual button shows. Expects an object.
    static void GenerateToolPreview(TOOL kind, CComPtr<IAnnotation4Base>& object);
    // True for a document without info text or with the text of a release
    // before the current one; false for the current text and any unknown one.
    static bool IsDocumentOlderThanCurrentVersion(const boost::shared_ptr<OvlDocumentModel>& document);
};
