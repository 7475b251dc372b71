// Host side of the bridge's injection domain.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>
#include "AtlGeometry.h"

// The injection face through which widget movies put text, XML and grabbed
// screen areas onto the page.
extern const wchar_t* const INJECTION_HOST_GUID;
extern const wchar_t* const INJECTION_LIB_GUID;

class IInjectionHostComponent : public virtual IGenericBase {
public:
    virtual int addInjectTextListener(boost::function<void(int, int, int, CAtlString const)> listener) = 0;
    virtual void removeInjectTextListener(int id) = 0;
    virtual void blockInjectText(int id) = 0;
    virtual void unblockInjectText(int id) = 0;
    virtual int addInjectXMLListener(boost::function<void(int, int, int, CAtlString const, CAtlString const)> listener) = 0;
    virtual void removeInjectXMLListener(int id) = 0;
    virtual void blockInjectXML(int id) = 0;
    virtual void unblockInjectXML(int id) = 0;
    virtual int addInjectScreenSnapperListener(boost::function<void(int, int, int, tagRECT)> listener) = 0;
    virtual void removeInjectScreenSnapperListener(int id) = 0;
    virtual void blockInjectScreenSnapper(int id) = 0;
    virtual void unblockInjectScreenSnapper(int id) = 0;
    ~IInjectionHostComponent() override = default;
};
