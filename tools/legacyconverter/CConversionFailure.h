// Why the current conversion failed, noted where the fault was found, so
// that the driver prints it in one line beside the file's name.
#pragma once

#include <string>

class CConversionFailure
{
public:
    // Keeps the first reason of a conversion: later ones are its effects.
    static void Note(const std::string& reason);
    // The reason noted, empty when none; forgets it.
    static std::string Take();

private:
    static std::string s_reason;
};
