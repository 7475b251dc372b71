// A listening TCP socket on the loopback interface, on a port of the
// system's choice, for the runtime's connection tests.
#pragma once

#include "stringbuffer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace TallixTest {

class LocalListener : public ::testing::Test
{
protected:
    void SetUp() override
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(listener_, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address));
        ASSERT_EQ(0, listen(listener_, 4));
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    void TearDown() override
    {
        if (listener_ >= 0)
            close(listener_);
    }
    Tallix::StringBuffer UrlText() const
    {
        return Tallix::StringBuffer(("http://127.0.0.1:" + std::to_string(port_) + "/").c_str());
    }

    int listener_ = -1;
    int port_ = 0;
};

} // namespace TallixTest
