// Finds the current context of a properties-tab edit (the objects selected
// on the current page, the page background or the selected table cells,
// else the current tool of the process-wide tool manager) and reads or writes one property there, one undo
// record of type 42 per change.
#pragma once

#include <boost/shared_ptr.hpp>

#include "IAnnotation4Base.h"
#include "AnnProp.h"
#include "AtlContainers.h"
#include "WinTypes.h"

#include <list>

class IFoliosetDocument;

// Object tags are not offered by the tab.
class PropertiesTabTagElement;

class CPropertiesTabHelper
{
public:
    CPropertiesTabHelper() = delete;

    // 0 done, 1 (S_FALSE) nothing to act on or nothing changed (the
    // selection took none of it), negative a failure of the selection or
    // the tool.
    static HRESULT SetPropertyIntoCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                 CAnnProp const& property, bool keepUndo, bool toTool);
    static HRESULT SetPropertyIntoCurrentContextHelper(boost::shared_ptr<IFoliosetDocument>& document,
                                                       CAtlArray<CAnnProp*>& properties, bool keepUndo,
                                                       bool toTool, bool textToolAsSelection);
    static HRESULT GetPropertyFromCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                 CAnnProp& property);
    // Appends new font values (property 28) that the caller owns.
    static void GetTextPropertiesFromCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                    CAtlArray<CAnnProp*>& fonts);
    // Writes only the font fields the change's mask names.
    static HRESULT SetTextPropertyIntoCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                     CAnnProp const& font, bool textToolAsSelection);
    static HRESULT SetAnimationPropertyIntoCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                          CAnnProp const& property);
    static HRESULT ChangeObjectTagsForContext(std::list<boost::shared_ptr<PropertiesTabTagElement>>& tags,
                                              bool& changed);
};
