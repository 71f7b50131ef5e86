// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace Helper {

// An open descriptor, closed when this goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {}
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        adopt(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~FileDescriptor() { reset(); }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void adopt(int fd)
    {
        reset();
        m_fd = fd;
    }
    // Closes now; the errno of a failed close, or 0.
    int reset()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd >= 0 && close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

} // namespace Helper
