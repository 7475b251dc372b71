// Tests of files and folders a user may not read or write, run as any
// user. The superuser passes over every file's mode; while a
// WithoutFileAccessOverride lives, the calling thread has lost that right
// (its capabilities to pass over read, write and search permissions), so a
// file of mode 000, or a folder of mode 000 or 0555, refuses it as it
// refuses anyone else. Capabilities belong to the thread: the rest of the
// process is untouched, and the right comes back when the object goes.
#pragma once

#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutFileAccessOverride
{
public:
    WithoutFileAccessOverride()
    {
        if (::geteuid() != 0) {
            m_active = true; // refused already
            return;
        }
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, m_saved, sizeof lowered);
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        m_active = m_lowered;
    }
    ~WithoutFileAccessOverride()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutFileAccessOverride(const WithoutFileAccessOverride&) = delete;
    WithoutFileAccessOverride& operator=(const WithoutFileAccessOverride&) = delete;

    // False when the right could not be given up here (a test then skips).
    bool Active() const { return m_active; }

private:
    __user_cap_header_struct m_header = {};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
    bool m_active = false;
};
