// Where the messaging library's error texts go: an installed logger, if any,
// gets each text (at most 4095 bytes) under one lock. Without a logger the
// texts go nowhere. The debug trace writes nothing.
#pragma once

class CErrorLoggerIntf
{
public:
    virtual ~CErrorLoggerIntf();
    virtual void LogMessage(const char* text) = 0;
};

// Formats like printf and hands the text to the installed logger.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs the logger, or removes it with null.
void SetErrorLogger(CErrorLoggerIntf* logger);

void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Kept around the life of each connection manager.
void StartDebugTracer();
void EndDebugTracer();
