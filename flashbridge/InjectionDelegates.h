// The three messages of the injection domain: a text, an XML and a grabbed
// area of its movie that a movie puts onto the page at one of its points.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "Delegate.h"

namespace Injection_namespace {

// (player id, x, y, text)
class CInjectTextDelegate : public CDelegate<int, int, int, CAtlString const> {};
// (player id, x, y, type, XML)
class CInjectXMLDelegate : public CDelegate<int, int, int, CAtlString const, CAtlString const> {};
// (player id, x, y, capture area)
class CInjectScreenCaptureDelegate : public CDelegate<int, int, int, tagRECT> {};

} // namespace Injection_namespace

// Owned by the injection event manager; the component only points at it.
class CInjectionDelegates {
public:
    Injection_namespace::CInjectTextDelegate injectText;
    Injection_namespace::CInjectXMLDelegate injectXML;
    Injection_namespace::CInjectScreenCaptureDelegate injectScreenCapture;
};
