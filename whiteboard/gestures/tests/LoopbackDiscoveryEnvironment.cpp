// The contact conversions take a board client, which looks for the board
// service: in these tests on 127.0.0.1 only, sending nothing.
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
