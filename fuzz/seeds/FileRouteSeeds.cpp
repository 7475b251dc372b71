// Seeds of the file-route harness: forms with a token and a file as hosts
// send them, with names that hold folders, dots and control characters,
// and JSON uploads by address and by path.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteFileRouteSeeds()
{
    Write("fuzz_fileroutes", "form.txt",
          "Content-Disposition: form-data; name=\"token\"\r\n\r\nt1\r\n--B\r\n"
          "Content-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\nPNG");
    Write("fuzz_fileroutes", "form-folders.txt",
          "Content-Disposition: form-data; name=\"file\"; filename=\"../x/..\\\\c.png\"\r\n\r\nC\r\n--B\r\n"
          "Content-Disposition: form-data; name=\"tokens\"\r\n\r\nt2");
    Write("fuzz_fileroutes", "form-dots.txt",
          "Content-Disposition: form-data; name=\"file2\"; filename=\"..\"\r\n\r\nD");
    Write("fuzz_fileroutes", "form-control.txt",
          std::string("Content-Disposition: form-data; name=\"file\"; filename=\"a\x01\x7f.txt\"\r\n\r\n") +
              std::string(1, '\0') + "x");
    Write("fuzz_fileroutes", "url.txt", "{\"token\":\"web\",\"url\":\"http://127.0.0.1:1/dir/picture.png?size=2\"}");
    Write("fuzz_fileroutes", "url-scheme.txt", "{\"token\":\"web\",\"url\":\"file:///etc/hostname\"}");
    Write("fuzz_fileroutes", "path.txt", "{\"token\":\"own\",\"path\":\"widget:com.example.fuzz/images/../a.png\"}");
    Write("fuzz_fileroutes", "path-plain.txt", "{\"token\":\"\",\"path\":\"/etc/hostname\"}");
}

const seeds::SeedWriter registration(&WriteFileRouteSeeds);

} // namespace
