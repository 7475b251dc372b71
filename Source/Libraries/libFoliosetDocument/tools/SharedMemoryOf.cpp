/*
 * Opens a System V shared-memory block by name and keeps it attached until the holder is
 * destroyed. The constructor runs through fixed stages: key from name, segment from key, check of
 * owner and mode, then attachment. Any failing stage records an error object and leaves the
 * address null, so callers test Address() or OpenError() instead of catching exceptions.
 */
#include "SharedMemoryOf.h"

#include <cerrno>
#include <cstdio>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Steps named in the error messages.
const int kStepStat = 252;
const int kStepFtok = 296;
const int kStepShmget = 289;
const int kStepTrust = 285;
const int kStepShmat = 278;

std::string Number(long long value)
{
    return std::to_string(value);
}

} // namespace

SharedMemoryOpenError::SharedMemoryOpenError(int error, int step, const char* description, const char* operation)
    : m_nError(error), m_nStep(step)
{
    m_Message = std::string("can't open shared memory with ") + description + "; operation: " + operation +
                " on line: " + Number(step) + " failed with error: " + Number(error);
    // The pointer refers to the text inside m_Message, so it is taken only after that string is
    // complete.
    m_pMessage = m_Message.c_str();
}

void SharedMemoryBlock::KeyParts(const char* name, std::string& file, int& projectNumber)
{
    const std::string text(name);
    // Starting from the user id gives different users different project numbers for one name, as
    // far as the low byte allows.
    unsigned number = static_cast<unsigned>(::getuid());
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos) {
        file = text;
    } else {
        file = text.substr(0, hash);
        int shift = 0;
        // Characters are folded in with shifts of 0 and 1 in turn. For user 1000 (0x3E8) and the
        // suffix "AB", 0x3E8 ^ 0x41 = 0x3A9, then 0x3A9 ^ (0x42 << 1) = 0x32D, and the low byte
        // gives 45.
        for (size_t i = hash + 1; i < text.size(); ++i) {
            number ^= static_cast<unsigned>(static_cast<int>(static_cast<signed char>(text[i])) << shift);
            shift ^= 1;
        }
    }
    projectNumber = static_cast<int>(number & 0xFFu);
}

SharedMemoryBlock::SharedMemoryBlock(const char* name, bool create, size_t size)
    : m_pAddress(nullptr), m_pOpenError(nullptr), m_Key(-1), m_nProjectNumber(0), m_nSegment(-1),
      m_bCreate(create)
{
    std::string description = std::string("name: ") + name;
    std::string file;
    KeyParts(name, file, m_nProjectNumber);
    description += "; file: " + file + "; m_ftokid: " + Number(m_nProjectNumber);

    struct stat status;
    // ftok derives its key from an existing file, so a missing one is reported as a step of its
    // own.
    if (::stat(file.c_str(), &status) != 0) {
        Fail(kStepStat, "stat", description);
        return;
    }
    m_Key = ::ftok(file.c_str(), m_nProjectNumber);
    if (m_Key == -1) {
        Fail(kStepFtok, "ftok", description);
        return;
    }
    char key[16];
    std::snprintf(key, sizeof(key), "%x", static_cast<unsigned>(m_Key));
    description += std::string("; m_key: 0x") + key;

    // Our own block is made for this user alone; one that exists already
    // (another instance of the program) is adopted only after the checks.
    int segment = -1;
    if (create)
        segment = ::shmget(m_Key, size, IPC_CREAT | IPC_EXCL | 0600);
    // Only EEXIST leads from making to adopting; other errors from the first call stand. An
    // existing segment smaller than size makes this second call fail.
    if (segment == -1 && (!create || errno == EEXIST))
        segment = ::shmget(m_Key, size, 0);
    if (segment == -1) {
        Fail(kStepShmget, "shmget", description);
        return;
    }
    description += "; m_shmid: " + Number(segment);
    if (!IsTrusted(segment, description)) {
        Fail(kStepTrust, "IPC_STAT", description);
        return;
    }
    m_nSegment = segment;

    void* address = ::shmat(segment, nullptr, create ? 0 : SHM_RDONLY);
    if (address == reinterpret_cast<void*>(-1)) {
        // shmctl may overwrite errno, so the cause of the failed attachment is saved and put back
        // for Fail to read. Clearing m_nSegment keeps the destructor from removing the segment a
        // second time.
        const int error = errno;
        if (create) {
            ::shmctl(segment, IPC_RMID, nullptr);
            m_nSegment = -1;
        }
        errno = error;
        {
            Fail(kStepShmat, "shmat", description);
            return;
        }
    }
    m_pAddress = address;
}

bool SharedMemoryBlock::IsTrusted(int segment, std::string& description)
{
    struct shmid_ds info;
    if (::shmctl(segment, IPC_STAT, &info) != 0)
        return false;
    const uid_t self = ::getuid();
    const bool owner = info.shm_perm.uid == self || (!m_bCreate && info.shm_perm.uid == 0);
    // The mask covers the write bits of group and others: mode 0644 passes, 0660 does not. The
    // message below prints the mode in decimal, so 0660 appears as 432.
    const bool nobodyElseWrites = (info.shm_perm.mode & 0022) == 0;
    if (owner && nobodyElseWrites)
        return true;
    description += "; untrusted owner " + Number(info.shm_perm.uid) + " mode " + Number(info.shm_perm.mode & 0777);
    // Set last, because building the description could disturb errno and Fail reports whatever it
    // holds.
    errno = EACCES;
    return false;
}

void SharedMemoryBlock::Fail(int step, const char* operation, const std::string& description)
{
    const int error = errno;
    delete m_pOpenError;
    m_pOpenError = new SharedMemoryOpenError(error, step, description.c_str(), operation);
}

SharedMemoryBlock::~SharedMemoryBlock()
{
    delete m_pOpenError;
    m_pOpenError = nullptr;
    if (m_pAddress != nullptr)
        ::shmdt(m_pAddress);
    m_pAddress = nullptr;
    if (m_bCreate && m_nSegment != -1)
        ::shmctl(m_nSegment, IPC_RMID, nullptr);
    m_nSegment = -1;
    m_Key = -1;
    m_nProjectNumber = 0;
}

bool SharedMemoryBlock::IsCurrent() const
{
    // Size 0 without IPC_CREAT only looks the key up and makes nothing. A segment marked for
    // removal no longer answers to its key, so the lookup fails or finds another number.
    return m_pAddress != nullptr && m_nSegment != -1 && ::shmget(m_Key, 0, 0) == m_nSegment;
}
