// The interface of response panels (UUID_IFlashPanel): the Flash movie on a
// quiz cover page or question page that shows titles, votes and results.
#pragma once

#include "AtlString.h"
#include "ComPtr.h"

class IFlashPanelCallback;

class IFlashPanel : public IUnknown
{
public:
    // The page's call-back (null clears it); a panel then sends its movie
    // everything the movie needs.
    virtual void RegisterFlashPanelCallback(IFlashPanelCallback* /*callback*/) {}
    // The panel's kind, such as "votetitleblock".
    virtual CAtlString GetPanelType() = 0;
    // A named variable, such as "QuizName"; empty when never set.
    virtual CAtlString GetPanelVariable(const CAtlString& name) = 0;
    // Nothing when the variable already holds the value.
    virtual void SetPanelVariable(const CAtlString& name, const CAtlString& value) = 0;
    // The panel's state, such as "results".
    virtual CAtlString GetPanelState() = 0;
};
