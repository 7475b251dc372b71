// Library side of the bridge's injection domain: the movies' event objects
// raise the movies' injections here.
#pragma once

#include "IGeneric.h"

#include "AtlGeometry.h"

extern const wchar_t* const INJECTION_LIB_GUID;

// The roots of a movie's injection commands.
extern const char* const INJECTION_TEXT;
extern const char* const INJECTION_XML;
extern const char* const INJECTION_SCR;

class IInjectionLibComponent : public virtual IGenericBase {
public:
    virtual void InjectText(int playerId, int x, int y, CAtlString text) = 0;
    virtual void InjectXML(int playerId, int x, int y, CAtlString type, CAtlString xml) = 0;
    virtual void InjectScreenSnapper(int playerId, int x, int y, tagRECT area) = 0;
    ~IInjectionLibComponent() override = default;
};
