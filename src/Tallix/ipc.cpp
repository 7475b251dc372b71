#include "ipc.h"

#include "bytebuffer.h"

#include <cerrno>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace Tallix {

namespace {

const char* Utf8OrEmpty(const ByteBuffer& bytes)
{
    const char* text = bytes;
    return text ? text : "";
}

} // namespace

IPC::IPC(const unsigned short* objectName, ObjectType objectType, bool create, bool signal)
    : type(objectType), name(objectName), handle(-1), created(false)
{
    const int hash = name.lastIndexOf(static_cast<UChar>('#'));
    const StringBuffer keyFile = hash < 0 ? name : StringBuffer(name.tempSubString(0, hash));
    const StringBuffer suffix = hash < 0 ? StringBuffer() : StringBuffer(name.tempSubString(hash + 1));

    int project = (static_cast<int>(getuid()) ^ 0xA7) & 0xFF;
    for (int i = 0; i < suffix.length(); ++i)
        project = (project ^ (suffix.charAt(i) << (i % 2))) & 0xFF;

    const ByteBuffer path = UTF16to8(keyFile);
    struct stat info;
    if (stat(Utf8OrEmpty(path), &info) != 0)
        return;

    const key_t key = ftok(Utf8OrEmpty(path), project);
    if (key == -1)
        return;
    handle = semget(key, 1, 0600);
    if (create) {
        if (handle == -1) {
            handle = semget(key, 1, IPC_CREAT | 0600);
            created = handle != -1;
        } else if (semctl(handle, 0, GETNCNT) != 0) {
            handle = -1;
            errno = EEXIST;
        }
    }
    if (handle != -1 && create && signal)
        Signal();
}

IPC::~IPC()
{
    if (handle != -1 && created) {
        semctl(handle, 0, IPC_RMID);
        unlink(Utf8OrEmpty(UTF16to8(name)));
    }
    handle = -1;
}

void IPC::Signal() {}

int IPC::Wait()
{
    return 0;
}

int IPC::TryWait()
{
    return 0;
}

void IPC::Created() {}

int IPC::AtomicIncrement(int* counter)
{
    return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

int IPC::AtomicDecrement(int* counter)
{
    return __atomic_sub_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

int IPC::AtomicExchange(int* target, int value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int IPC::AtomicCompareExchange(int* target, int comparand, int value)
{
    __atomic_compare_exchange_n(target, &comparand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand; // holds the old value either way
}

Timepoint::Timepoint() : seconds(0), microseconds(0) {}

Timepoint::Timepoint(const Timepoint& other) = default;

Timepoint& Timepoint::operator=(const Timepoint& other) = default;

Timepoint Timepoint::Now()
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    Timepoint result;
    result.seconds = static_cast<int>(now.tv_sec);
    result.microseconds = static_cast<int>(now.tv_usec);
    return result;
}

long long Timepoint::operator-(const Timepoint& other) const
{
    return (static_cast<long long>(seconds) - other.seconds) * 1000000LL +
           (static_cast<long long>(microseconds) - other.microseconds);
}

} // namespace Tallix
