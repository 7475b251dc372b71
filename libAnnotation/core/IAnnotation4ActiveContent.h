// The interface of page objects that take pointer and key input themselves
// (text, tables, Flash, video, pictures, measuring tools), the redraw sink
// through which such objects ask their page for repaints, and the values
// their contact-down handler hands back. Default bodies answer false or 0
// and do nothing.
#pragma once

#include <cstdint>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "ComPtr.h"
#include "SDTypes.h"
#include "WinTypes.h"

class SDGraphicsContext;

// Out-value of contact-down handlers: what the cursor should do next.
typedef int32_t CURSORACTION;

// The kind of interaction an object starts at contact down (0 to 10).
// What the page records for each is the selected-object layer's business.
enum tagINTERACTION_TYPE : int32_t {
    INTERACTION_TYPE_NONE = 0,
    INTERACTION_TYPE_ROTATE = 1,
    INTERACTION_TYPE_RESIZE = 2,
    INTERACTION_TYPE_MOVE = 3,             // the object moves itself
    INTERACTION_TYPE_SETTINGS = 4,         // long settings 142 and 143 change
    INTERACTION_TYPE_TOGGLE_143 = 5,       // the object flipped its setting 143
    INTERACTION_TYPE_TOGGLE_UNITS = 6,     // the object flipped its metric flag (117)
    INTERACTION_TYPE_SETTING_141 = 7,
    INTERACTION_TYPE_SETTING_116 = 8,
    INTERACTION_TYPE_OWN = 9,              // the object keeps the contact to itself
    INTERACTION_TYPE_NEW_OBJECT = 10       // the object makes a new page object
};

class IRedrawAdvise
{
public:
    virtual ~IRedrawAdvise() {}
    // Redraw the page object with that identifier.
    virtual void RequestRedraw(unsigned long id) = 0;
    virtual void RequestRedraw(tagRECT rect) = 0;
};

class IAnnotation4ActiveContent : public IUnknown
{
public:
    ~IAnnotation4ActiveContent() override {}

    // The sink for redraw requests; null withdraws it.
    virtual HRESULT RegisterAppRequest(IRedrawAdvise*) { return S_OK; }
    virtual bool CanInteractiveEdit() const { return false; }
    // The key handlers answer true when they used the key.
    virtual bool OnKeyDown(unsigned, unsigned, unsigned, unsigned) { return false; }
    virtual bool OnChar(tagPOINT, unsigned) { return false; }
    virtual bool OnKeyUp(unsigned, unsigned) { return false; }
    virtual bool SetCursor(tagPOINT, float) { return false; }
    // 0 when the object takes the contact; the interaction type it starts
    // goes to the last argument.
    virtual HRESULT OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF, unsigned,
                                  float, CURSORACTION&, tagINTERACTION_TYPE&)
    {
        return S_OK;
    }
    virtual HRESULT OnLButtonDown(unsigned, PointF, float) { return S_OK; }
    virtual HRESULT OnMouseMove(unsigned, PointF, float) { return S_OK; }
    virtual HRESULT OnLButtonUp(unsigned, PointF, float) { return S_OK; }
    // An undo state the object handed to the undo manager earlier.
    virtual void PerformUndo(boost::any) {}
    virtual void PerformRedo(boost::any) {}
    virtual bool IsEmptyActiveAnnotation() { return false; }
};
