// A running bridge for one test: started before it and torn down after, so
// that each test sees the registry without the bridge's earlier events.
#pragma once

#include "EnhancedFlash.h"
#include "GenPtr.h"
#include "IPenTrayHostComponent.h"

#include <gtest/gtest.h>

class RunningBridge : public ::testing::Test {
protected:
    void SetUp() override { EnhancedFlash::Initialize(); }
    void TearDown() override { EnhancedFlash::Shutdown(); }

    static IPenTrayHostComponent* PenTray() { return Host<IPenTrayHostComponent>(PEN_TRAY_HOST_GUID); }

    // The registered component behind a GUID, null when there is none.
    template <class Interface>
    static Interface* Host(const wchar_t* guid)
    {
        CGenPtr<Interface> component;
        if (!component.QueryInterface(CAtlString(guid)))
            return nullptr;
        return component.operator->();
    }
};
