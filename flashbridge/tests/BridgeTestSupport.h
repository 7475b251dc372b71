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

    static IPenTrayHostComponent* PenTray()
    {
        CGenPtr<IPenTrayHostComponent> tray;
        if (!tray.QueryInterface(CAtlString(PEN_TRAY_HOST_GUID)))
            return nullptr;
        return tray.operator->();
    }
};
