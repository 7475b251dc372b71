/*
 * Stands in front of the C library's open, fopen and connect calls and aborts the run when one of
 * them reaches outside the allowed folders. The path wrappers hand their path to Report, which
 * does nothing while the count of live watches is zero, and then call the real function found
 * through dlsym. OutsideAccessWatch fills the folder list and raises the count; a report or a
 * failed check sets it back to zero before aborting. The rest serves the harnesses around a run:
 * temporary folders, tree listing and removal, file writing and a Qt application.
 */
#include "FuzzSupport.h"

#include <QApplication>

#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The number of live watches, read by the wrappers on whichever thread calls them. It is
// constant-initialized, so files opened before main already find zero and pass.
std::atomic<int> watching(0);
// Filled before the count rises and cleared after it falls, so that no path is judged against a
// list not yet filled or already emptied.
std::vector<std::string> allowed;

// Paths the runtime itself reads whatever the input says: shared libraries,
// ICU and gconv data, locale files, and the sanitizers' own look at /proc.
const char* const kRuntimePaths[] = {"/usr/lib/", "/lib/", "/usr/share/icu/", "/usr/share/locale/",
                                     "/usr/lib/locale/", "/proc/self/", "/dev/urandom"};

// A path shorter than the folder needs no check of its own: "/tm" against "/tmp/" differs at the
// fourth byte, where the path has its NUL.
bool Below(const char* path, const char* folder, size_t length)
{
    return std::strncmp(path, folder, length) == 0;
}

// The files libFuzzer itself writes when an input fails.
const char* const kArtifacts[] = {"crash-", "leak-", "timeout-", "oom-", "slow-unit-"};

// Called on every open of the run: compares in place, without copies.
bool Allowed(const char* path)
{
    // A null path names no file; the real call is left to deal with it.
    if (!path)
        return true;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    for (const char* artifact : kArtifacts) {
        if (Below(name, artifact, std::strlen(artifact)))
            return true;
    }
    for (const char* prefix : kRuntimePaths) {
        if (Below(path, prefix, std::strlen(prefix)))
            return true;
    }
    const size_t length = std::strlen(path);
    // The match is on plain text, so the closing '/' of an entry marks where the folder's name
    // ends: "/tmp/a/" takes "/tmp/a/x" but not "/tmp/ab". The second test takes the folder without
    // its slash: "/tmp/a" has 6 characters, one less than the entry's 7, and those 6 are equal.
    for (const std::string& folder : allowed) {
        if (Below(path, folder.c_str(), folder.size()))
            return true;
        // The folder itself, opened to make a write in it durable.
        if (!folder.empty() && folder.back() == '/' && length == folder.size() - 1 &&
            Below(path, folder.c_str(), length))
            return true;
    }
    return false;
}

// The absolute form of a path opened relative to a folder descriptor.
std::string Absolute(int dir, const char* path)
{
    // With dir 7 open on "/tmp/a", the path "b" becomes "/tmp/a/b". When the folder cannot be
    // found out, the path comes back as it was given and is judged in that form.
    if (!path || path[0] == '/')
        return path ? path : "";
    char base[4096] = "";
    if (dir == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return path;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
        // readlink writes no closing NUL, so one byte of the buffer is kept back for it.
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0)
            return path;
        base[n] = '\0';
    }
    return std::string(base) + "/" + path;
}

void Report(const char* call, int dir, const char* path)
{
    if (watching.load() == 0)
        return;
    // An absolute path is settled here without building a string, the common case of a permitted
    // open. A relative one cannot be compared with absolute folders until Absolute has completed
    // it.
    if (!path || path[0] == '/') {
        if (Allowed(path))
            return;
    }
    const std::string absolute = Absolute(dir, path);
    if (Allowed(absolute.c_str()))
        return;
    // What libFuzzer writes from here on is its own.
    watching = 0;
    fprintf(stderr, "==OUTSIDE ACCESS== %s(\"%s\") while reading outside input\n", call, absolute.c_str());
    fflush(stderr);
    abort();
}

// RTLD_NEXT looks past this definition to the next one in the search order; a plain lookup could
// find the wrapper again and recurse without end. F appears only in the result, so the caller has
// to spell it out.
template <typename F> F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A mode argument is passed only with these flags, and reading one that was not passed is
// undefined. O_TMPFILE shares a bit with O_DIRECTORY on Linux, so all of its bits are compared: a
// plain O_DIRECTORY open has no mode.
bool HasMode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace

// The C library's entry points, watched and passed on.
extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (HasMode(flags)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    // The check comes before the real call, so a refused path is not even opened or created.
    Report("open", AT_FDCWD, path);
    // Looked up at the first call and kept; the initialization of a local static is thread-safe.
    static auto real = Next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (HasMode(flags)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    Report("open64", AT_FDCWD, path);
    static auto real = Next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (HasMode(flags)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    // The descriptor goes along so that a relative path is reported below the folder it refers to,
    // not below the working directory.
    Report("openat", dir, path);
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
    return real(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode)
{
    Report("fopen", AT_FDCWD, path);
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    Report("fopen64", AT_FDCWD, path);
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

int connect(int socket, const struct sockaddr* address, socklen_t length)
{
    // While a watch lives, any connection ends the run: the allowed folders have no say here. The
    // text keeps its first value for a null address or another address family.
    if (watching.load() != 0) {
        char text[128] = "(unknown address)";
        if (address && address->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
        } else if (address && address->sa_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
        } else if (address && address->sa_family == AF_UNIX) {
            snprintf(text, sizeof text, "unix:%s", reinterpret_cast<const sockaddr_un*>(address)->sun_path);
        }
        watching = 0;
        fprintf(stderr, "==OUTSIDE ACCESS== connect(%s) while reading outside input\n", text);
        fflush(stderr);
        abort();
    }
    static auto real = Next<int (*)(int, const struct sockaddr*, socklen_t)>("connect");
    return real(socket, address, length);
}

} // extern "C"

namespace FuzzSupport {

OutsideAccessWatch::OutsideAccessWatch(std::vector<std::string> allowedFolders)
{
    // OpenSSL reads the machine's settings at its first use (hashes, keys,
    // TLS): files that no input names, and settings that differ from machine
    // to machine. It starts here without them, before any input is read.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
    allowed = std::move(allowedFolders);
    ++watching;
}

OutsideAccessWatch::~OutsideAccessWatch()
{
    // The count drops first, so opens on other threads pass from here on and are not held against
    // the emptied list.
    --watching;
    allowed.clear();
}

std::string MakeTempFolder(const char* stem)
{
    const char* base = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. TMPDIR "/dev/shm" and stem "page" give
    // "/dev/shm/page-XXXXXX"; the result carries no closing '/', so a caller that allows the
    // folder in a watch adds one.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated buffer. The result
    // points into that buffer and is copied before the buffer goes.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    Check(made != nullptr, "cannot make a temporary folder");
    return std::string(made);
}

void RemoveTree(const std::string& path)
{
    struct stat info;
    // lstat looks at a link itself, so a link to a folder is unlinked below and its target stays
    // untouched. A path that does not exist is no error.
    if (lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        // Entries may be unreadable or unwritable; give the owner rights back.
        chmod(path.c_str(), 0700);
        if (DIR* dir = opendir(path.c_str())) {
            // The names are gathered and the folder closed before anything in it is removed: the
            // listing does not change under readdir, and a deep tree does not hold one descriptor
            // per level.
            std::vector<std::string> names;
            while (dirent* entry = readdir(dir)) {
                if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                    names.push_back(entry->d_name);
            }
            closedir(dir);
            for (const std::string& name : names)
                RemoveTree(path + "/" + name);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

namespace {

// Keeps two forms of the same place: folder for the system calls, relative for the result. A file
// "b" in a subfolder "a" is reached as folder + "/a/b" and listed as "a/b", after the entry "a/".
// A folder that cannot be opened is listed without its contents.
void Walk(const std::string& folder, const std::string& relative, std::vector<std::string>& out)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            out.push_back(relative + name + "/");
            Walk(path, relative + name + "/", out);
        } else {
            out.push_back(relative + name);
        }
    }
}

} // namespace

std::vector<std::string> ListTree(const std::string& folder)
{
    std::vector<std::string> out;
    Walk(folder, std::string(), out);
    // readdir returns names in no fixed order; sorting lets two listings be compared.
    std::sort(out.begin(), out.end());
    return out;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty file needs no fwrite, so data may be null when size is 0.
    const bool written = size == 0 || fwrite(data, 1, size, file) == size;
    // fclose runs whatever fwrite returned, so the file is closed in either case, and its result
    // counts because buffered bytes may fail only when flushed.
    return fclose(file) == 0 && written;
}

std::vector<std::string> WithSystemFonts(std::vector<std::string> folders)
{
    // Breaking Thai text into lines reads the system's word dictionary.
    for (const char* fonts : {"/usr/share/fonts/", "/etc/fonts/", "/var/cache/fontconfig/", "/usr/share/libthai/"})
        folders.push_back(fonts);
    return folders;
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Must come before the application is made, since Qt picks its platform plugin in the
    // constructor.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so they must live as long as it does; it is
    // never deleted.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void Check(bool condition, const char* what)
{
    if (condition)
        return;
    // As in Report, files opened while the run aborts must not set off a second report.
    watching = 0;
    fprintf(stderr, "==HARNESS CHECK FAILED== %s\n", what);
    fflush(stderr);
    abort();
}

} // namespace FuzzSupport
