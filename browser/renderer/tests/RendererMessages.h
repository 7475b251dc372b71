// What the renderer tests build and read of messages: a message read back
// from a frame's payload, and pointer messages at a place.
#pragma once

#include "Message.h"

template <class T>
T decoded(const QByteArray& payload)
{
    T message;
    QDataStream stream(payload);
    Message::setUpStream(stream);
    message.decode(stream);
    return message;
}

template <class T>
T pointer(float x, float y, int modifiers = 0)
{
    T message;
    message.x = x;
    message.y = y;
    message.modifiers = modifiers;
    return message;
}
