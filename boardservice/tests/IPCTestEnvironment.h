// The port records of the channel's tests.
#pragma once

namespace IPCTestEnvironment {

void ClearPortRecords();
bool HasPortRecord(const unsigned char* handshake);

} // namespace IPCTestEnvironment
