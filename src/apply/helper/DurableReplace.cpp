// SPDX-License-Identifier: GPL-3.0-or-later
#include "DurableReplace.h"

#include "FaultPoints.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Helper {

using HelperProtocol::Answer;
using HelperProtocol::Step;

namespace {

constexpr const char *labelAttribute = "security.selinux";
constexpr std::size_t randomLength = 6;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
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

std::string temporaryPrefix(const std::string &name)
{
    return name + ".vandrell.";
}

// Only run under the folder's lock, so no other helper is writing any of these.
void removeLeftovers(int folder, const std::string &name)
{
    const int copy = dup(folder);
    if (copy < 0)
        return;
    DIR *entries = fdopendir(copy);
    if (!entries) {
        close(copy);
        return;
    }
    const std::string prefix = temporaryPrefix(name);
    while (const dirent *entry = readdir(entries)) {
        const std::string_view entryName(entry->d_name);
        if (entryName.size() != prefix.size() + randomLength || !entryName.starts_with(prefix))
            continue;
        struct stat info {};
        if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid())
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
}

struct CurrentFile {
    std::string bytes;
    std::optional<std::string> label;
};

// At most `limit` bytes of the file, and its label; a file that is gone or no longer a plain file is a
// conflict.
std::variant<CurrentFile, Outcome> readCurrent(int folder, const std::string &name, std::size_t limit)
{
    const FileDescriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return errno == ENOENT || errno == ELOOP ? Outcome{Answer::Conflict} : failed(Step::Read, errno);
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return failed(Step::Read, errno);
    if (!S_ISREG(info.st_mode))
        return Outcome{Answer::Conflict};

    CurrentFile current;
    char buffer[65536];
    while (current.bytes.size() < limit) {
        const ssize_t got = read(file.get(), buffer, std::min(sizeof buffer, limit - current.bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(Step::Read, errno);
        if (got == 0)
            break;
        current.bytes.append(buffer, std::size_t(got));
    }

    const ssize_t size = fgetxattr(file.get(), labelAttribute, nullptr, 0);
    if (size > 0) {
        std::string label(std::size_t(size), '\0');
        const ssize_t got = fgetxattr(file.get(), labelAttribute, label.data(), label.size());
        if (got < 0)
            return failed(Step::Label, errno);
        label.resize(std::size_t(got));
        current.label = std::move(label);
    } else if (size < 0 && errno != ENODATA && errno != ENOTSUP) {
        return failed(Step::Label, errno);
    }
    return current;
}

// Whether the file still holds exactly the loaded bytes; an outcome when it does not or cannot be read.
std::variant<CurrentFile, Outcome> unchangedFile(int folder, const std::string &name, const std::string &loaded)
{
    std::variant<CurrentFile, Outcome> current = readCurrent(folder, name, loaded.size() + 1);
    if (const CurrentFile *file = std::get_if<CurrentFile>(&current); file && file->bytes != loaded)
        return Outcome{Answer::Conflict};
    return current;
}

std::string randomSuffix()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[randomLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        // The name only needs to be free; the exclusive create checks that.
        for (std::size_t i = 0; i < randomLength; ++i)
            bytes[i] = static_cast<unsigned char>((getpid() >> i) + i * 7);
    }
    std::string suffix;
    for (const unsigned char byte : bytes)
        suffix += alphabet[byte % (sizeof alphabet - 1)];
    return suffix;
}

// The new file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder)
        : m_folder(folder)
    {}
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        m_file.reset();
        if (!m_name.empty())
            unlinkat(m_folder, m_name.c_str(), 0);
    }

    // The errno of a failed create, or 0.
    int create(const std::string &prefix)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = prefix + randomSuffix();
            const int fd = openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                m_name = name;
                m_file.adopt(fd);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int fd() const { return m_file.get(); }
    const std::string &name() const { return m_name; }
    int close() { return m_file.reset(); }
    void renamed() { m_name.clear(); }

private:
    int m_folder;
    FileDescriptor m_file;
    std::string m_name;
};

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        bytes.remove_prefix(std::size_t(written));
    }
    return 0;
}

// Runs `call` (a system call returning 0 on success) unless a failure of `step` is injected; the errno it
// failed with, or 0.
template<typename Call> int runStep(Step step, Call call)
{
    if (const int injected = injectedFailure(step))
        return injected;
    return call() == 0 ? 0 : errno;
}

} // namespace

Outcome replaceFile(const Target &target, const Request &request)
{
    const FileDescriptor folder(open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return failed(Step::Lock, errno);
    if (flock(folder.get(), LOCK_EX) != 0)
        return failed(Step::Lock, errno);
    removeLeftovers(folder.get(), target.name);

    std::variant<CurrentFile, Outcome> current = unchangedFile(folder.get(), target.name, request.loaded);
    if (const Outcome *outcome = std::get_if<Outcome>(&current))
        return *outcome;
    const std::optional<std::string> label = std::get<CurrentFile>(current).label;

    TemporaryFile fresh(folder.get());
    if (const int error = fresh.create(temporaryPrefix(target.name)))
        return failed(Step::Create, error);
    reached(FaultPoint::AfterCreate);

    if (const int error = writeAll(fresh.fd(), request.text))
        return failed(Step::Write, error);
    reached(FaultPoint::AfterWrite);
    if (fchmod(fresh.fd(), 0644) != 0 || fchown(fresh.fd(), 0, 0) != 0)
        return failed(Step::Mode, errno);
    if (label && fsetxattr(fresh.fd(), labelAttribute, label->data(), label->size(), 0) != 0)
        return failed(Step::Label, errno);
    if (const int error = runStep(Step::Sync, [&] { return fsync(fresh.fd()); }))
        return failed(Step::Sync, error);
    if (const int error = fresh.close())
        return failed(Step::Write, error);
    reached(FaultPoint::AfterSync);

    // Once more just before the rename: a change made while the new file was written is not overwritten.
    current = unchangedFile(folder.get(), target.name, request.loaded);
    if (const Outcome *outcome = std::get_if<Outcome>(&current))
        return *outcome;

    const int renameError = runStep(
        Step::Rename, [&] { return renameat(folder.get(), fresh.name().c_str(), folder.get(), target.name.c_str()); });
    if (renameError == EBUSY)
        return Outcome{Answer::MountPoint};
    if (renameError)
        return failed(Step::Rename, renameError);
    fresh.renamed();
    reached(FaultPoint::AfterRename);

    // The rename is done and visible; a folder that cannot be synced (some file systems refuse) changes
    // nothing about that.
    fsync(folder.get());
    return {};
}

} // namespace Helper
