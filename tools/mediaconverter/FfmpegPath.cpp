// The ffmpeg of this build: the system's, or a test stand-in.
#include "FfmpegEncoder.h"

const char* const kFfmpegExeFileSpec = FOLIOSET_FFMPEG_PATH;
