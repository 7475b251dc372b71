/*
 * Defines the interface id that CStreamUnknown::QueryInterface compares requests with.
 */
#include "IStream.h"

const _GUID IID_IStream = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
