// Discovery in these tests stays on 127.0.0.1 and sends nothing unless a
// test points it at a port of its own: no test sends multicast.
#include "ServerDiscovery.h"

#include <gtest/gtest.h>

namespace {

class LoopbackDiscovery : public ::testing::Environment
{
public:
    void SetUp() override { CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0); }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new LoopbackDiscovery);

} // namespace
