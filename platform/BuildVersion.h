// The build number of the programs (major.minor.build.revision) and the
// build's time and date, fixed when the program is built.
#pragma once

const char* buildVersionNumber();
// The compiler's build time and date: "hh:mm:ss Mmm dd yyyy".
const char* buildDate();
