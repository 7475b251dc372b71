/*
 * Converts a media file by running ffmpeg as a child process, with options picked from the
 * extension of the output name. IsInstalled stores the program path that EncodeFile later starts.
 * EncodeFile builds the arguments, runs the program and, for MP3 only, tries once more with
 * another encoder name.
 */
#include "FfmpegEncoder.h"

#include "orvelfileutils.h"
#include "utf8utils.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{

enum class OutputKind { Mp3, Flv, Other };

OutputKind KindOf(const CAtlStringA& out)
{
    const CAtlString extension = COrvelFilePath(MakeWideStringFromUTF8String(out)).GetFileExtension();
    if (extension.CompareNoCase(L".mp3") == 0)
        return OutputKind::Mp3;
    if (extension.CompareNoCase(L".flv") == 0)
        return OutputKind::Flv;
    return OutputKind::Other;
}

// The "file:" prefix keeps ffmpeg from taking a name with a colon for a protocol or one with a
// leading dash for an option.
CAtlStringA FileUrl(const CAtlStringA& path)
{
    CAtlStringA url("file:");
    if (path.GetString()[0] != '/')
    {
        // Called this way getcwd allocates the buffer itself, so it is released with free. If it
        // fails, the path stays relative.
        char* here = getcwd(nullptr, 0);
        if (here)
        {
            url += here;
            url += "/";
            free(here);
        }
    }
    url += path;
    return url;
}

void Add(CAtlArray<CAtlStringA>& args, const char* text) { args.Add(CAtlStringA(text)); }

} // namespace

bool CFfmpegEncoder::IsInstalled()
{
    m_csEncoderExeFileSpec = kFfmpegExeFileSpec;
    return COrvelFilePath(MakeWideStringFromUTF8String(m_csEncoderExeFileSpec)).FileExists();
}

void CFfmpegEncoder::BuildArguments(const CAtlStringA& in, const CAtlStringA& out, bool mp3Fallback,
                                    CAtlArray<CAtlStringA>& args)
{
    args.RemoveAll();
    // Keeps ffmpeg from reading the parent's standard input.
    Add(args, "-nostdin");
    Add(args, "-i");
    args.Add(FileUrl(in));
    switch (KindOf(out))
    {
    case OutputKind::Mp3:
        Add(args, "-acodec");
        Add(args, mp3Fallback ? "mp3" : "libmp3lame");
        Add(args, "-ab");
        Add(args, "192k");
        break;
    case OutputKind::Flv:
        break;
    case OutputKind::Other:
        // The deinterlacing filter touches video streams only.
        Add(args, "-y");
        Add(args, "-vf");
        Add(args, "yadif");
        Add(args, "-ab");
        Add(args, "56k");
        Add(args, "-ar");
        Add(args, "22050");
        Add(args, "-ac");
        Add(args, "2");
        break;
    }
    args.Add(FileUrl(out));
}

bool CFfmpegEncoder::EncodeFile(const CAtlStringA& in, const CAtlStringA& out)
{
    CAtlArray<CAtlStringA> args;
    BuildArguments(in, out, false, args);
    HRESULT result = StartChildProcess(m_csEncoderExeFileSpec, args);
    // A failed run can leave a partial file. Removing it also clears the way for the second MP3
    // run, which is started without "-y".
    if (FAILED(result))
        unlink(out.GetString());
    if (FAILED(result) && KindOf(out) == OutputKind::Mp3)
    {
        // BuildArguments empties the list first, so the same array can be used again.
        BuildArguments(in, out, true, args);
        result = StartChildProcess(m_csEncoderExeFileSpec, args);
        if (FAILED(result))
            unlink(out.GetString());
    }
    return SUCCEEDED(result);
}
