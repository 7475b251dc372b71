// The build number of the programs (major.minor.build.revision), fixed when
// the program is built.
#pragma once

const char* buildVersionNumber();
