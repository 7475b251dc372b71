// The interchange converter's command line: one conversion per run between a
// lesson (".folioset") and an interchange package (".iwb"), chosen by the
// source's extension, its result reported as the exit status.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

// The result of a source that does not exist: a failure, so that the caller
// never takes an old destination for the conversion's output.
#define INTERCHANGE_E_SOURCE_MISSING static_cast<HRESULT>(0x80070002u)

// Runs the command line (argc counts the program name; arguments are UTF-8)
// and answers the conversion's HRESULT.
HRESULT RunInterchangeConverter(int argc, char** argv);

int ConvertBectaFile(char* source, char* destination);
int ConvertBectaFile(wchar_t* source, wchar_t* destination);
HRESULT ConvertBectaFile(const CAtlString& source, const CAtlString& destination);

// The path the import saves its lesson at, for the destination as given.
CAtlString ImportDestination(const CAtlString& destination);

// Start and stop the runtime libraries the document library needs; the
// cleanup answers 1 when there was a runtime to stop, else 0.
int initInterchangeconverter();
int cleaupInterchangeconverter();
