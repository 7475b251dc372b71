// The process-wide switchboard of named feature flags: each flag is on or off
// and may carry a value of any type. The main window fills it at start-up;
// the rest of the program asks it by name.
#pragma once

#include "AtlString.h"

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <map>

class COrvelFeatureEnabler {
public:
    virtual ~COrvelFeatureEnabler();

    // The single instance, made on first call; used from the main thread only.
    static boost::shared_ptr<COrvelFeatureEnabler> Instance();

    // The flag's state, and value becomes a copy of its stored value; false
    // (value untouched) for a name never set. Names are case-sensitive.
    bool IsEnabled(const CAtlString& name, boost::any& value) const;
    bool IsEnabled(const CAtlString& name) const;
    // Stores state and value, replacing what the flag held before.
    void SetEnabled(const CAtlString& name, bool enabled, const boost::any& value);

private:
    struct Flag {
        bool enabled = false;
        boost::any value;
    };

    // Ordered with the string's own less-than.
    struct NameLess {
        bool operator()(const CAtlString& a, const CAtlString& b) const { return a < b; }
    };

    std::map<CAtlString, Flag, NameLess> m_flags;
};
