// Message ids and kinds fixed on the wire.
#pragma once

#include <cstdint>

class CMessageConstants
{
public:
    static constexpr int32_t REGISTRATION_MESSAGE_ID = 1;
    // The first id of the library's users; they number their messages from it.
    static constexpr int32_t USER_MESSAGE_BASE_ID = 5;
    static constexpr uint8_t MESSAGE_TYPE_ASYNC = 1;
    static constexpr uint8_t MESSAGE_TYPE_BLOCKING_REQUEST = 2;
    static constexpr uint8_t MESSAGE_TYPE_BLOCKING_RESPONSE = 3;
};
