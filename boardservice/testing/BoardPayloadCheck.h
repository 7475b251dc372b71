// A check of the board service's payload readers over any received buffer:
// every payload class reads it as the message of its id (the variable-int
// classes with the count given), every getter reads what was accepted, and
// what a class accepted reads back the same when it is written and read
// again. The classes that write exactly what they read must write back the
// bytes they read.
#pragma once

#include "MessageBuffer.h"

#include <string>

// Empty when every class held to the rules; else the first that did not.
std::string CheckEveryBoardPayload(MessageBufferIntf* buffer, int intCount);
