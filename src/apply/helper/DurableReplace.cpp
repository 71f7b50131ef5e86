// SPDX-License-Identifier: GPL-3.0-or-later
#include "DurableReplace.h"

#include "FaultPoints.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Helper {

using HelperProtocol::Answer;
using HelperProtocol::Step;

namespace {

constexpr std::size_t randomLength = 6;

std::string temporaryPrefix(const std::string &name)
{
    return name + ".vandrell.";
}

// 0 for a call that returned 0, otherwise its errno.
int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}

// Runs `call` (returning 0 or an errno) unless a failure of `step` is injected; the errno, or 0.
template<typename Call> int runStep(Step step, Call call)
{
    if (const int injected = injectedFailure(step))
        return injected;
    return call();
}

bool isSameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` is the file `status` describes.
bool isAt(int folder, const std::string &name, const struct stat &status)
{
    struct stat info {};
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && isSameFile(info, status);
}

// Only run under the lock, so no other helper is writing any of these; and only root can make names in this
// folder, so every such name is a helper's.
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
        if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
}

// Whether `fd` holds exactly `bytes`, read from its start; the errno of a failed read.
std::variant<bool, int> holdsExactly(int fd, std::string_view bytes)
{
    char buffer[65536];
    off_t offset = 0;
    while (true) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return bytes.empty();
        if (std::size_t(got) > bytes.size() ||
            std::string_view(buffer, std::size_t(got)) != bytes.substr(0, std::size_t(got)))
            return false;
        bytes.remove_prefix(std::size_t(got));
        offset += got;
    }
}

// The target file, open for reading, provided it is still the file that was found and holds exactly the
// loaded bytes. Opened without blocking and without taking a terminal, though only a regular file gets here.
std::variant<FileDescriptor, Outcome> openLoadedFile(const Target &target, const std::string &loaded)
{
    if (const int injected = injectedFailure(Step::Read))
        return failed(Step::Read, injected);
    FileDescriptor file(
        openat(target.folder.get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return errno == ENOENT || errno == ELOOP ? Outcome{Answer::Conflict} : failed(Step::Read, errno);
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return failed(Step::Read, errno);
    if (!isSameFile(info, target.status))
        return Outcome{Answer::Conflict};
    const std::variant<bool, int> same = holdsExactly(file.get(), loaded);
    if (const int *error = std::get_if<int>(&same))
        return failed(Step::Read, *error);
    if (!std::get<bool>(same))
        return Outcome{Answer::Conflict};
    return file;
}

// Every extended attribute of `from` on `to`: the POSIX ACL (system.posix_acl_access), security labels,
// trusted.* and user.* attributes; the errno of the first that cannot be copied, or 0.
int copyAttributes(int from, int to)
{
    std::string names;
    for (ssize_t size = flistxattr(from, nullptr, 0);; size = flistxattr(from, nullptr, 0)) {
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        names.resize(std::size_t(size));
        size = flistxattr(from, names.data(), names.size());
        if (size >= 0) {
            names.resize(std::size_t(size));
            break;
        }
        if (errno != ERANGE)
            return errno;
    }
    std::string value;
    for (std::size_t start = 0; start < names.size(); start = names.find('\0', start) + 1) {
        const char *name = names.c_str() + start;
        ssize_t size = 0;
        while (true) {
            size = fgetxattr(from, name, nullptr, 0);
            if (size < 0)
                break;
            value.resize(std::size_t(size));
            size = fgetxattr(from, name, value.data(), value.size());
            if (size >= 0 || errno != ERANGE)
                break;
        }
        if (size < 0 && errno == ENODATA)
            continue;
        if (size < 0)
            return errno;
        if (fsetxattr(to, name, value.data(), std::size_t(size), 0) != 0)
            return errno;
    }
    return 0;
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

// The new file beside the target. Whatever has its name at the end is removed, unless told otherwise: after
// a failure that is the new file, after the exchange with the target the old one.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder)
        : m_folder(folder)
    {}
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile() { remove(); }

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
    void keep() { m_name.clear(); }
    void remove()
    {
        m_file.reset();
        if (!m_name.empty())
            unlinkat(m_folder, m_name.c_str(), 0);
        m_name.clear();
    }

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

// Whether the file under `name` is the compared one (`current`, as `status`) with the loaded bytes still.
bool stillLoaded(int folder, const std::string &name, int current, const struct stat &status, std::string_view loaded)
{
    if (!isAt(folder, name, status))
        return false;
    const std::variant<bool, int> same = holdsExactly(current, loaded);
    return std::holds_alternative<bool>(same) && std::get<bool>(same);
}

// Puts the new file (`fresh`, as `freshStatus`) at the target's name, provided what it replaces is the file
// that was compared (`current`, as `currentStatus`) and still holds the loaded bytes.
//
// The two names are exchanged in one step, and the file that was displaced is checked afterwards: a
// replacement or an in-place change by another program up to the exchange is seen, and the exchange is
// undone, so that it is never overwritten whatever the timing. What the other program writes into its open
// old file after the exchange goes to a file that is no longer /etc/hosts, as after any replacement.
//
// File systems without the exchange (RENAME_EXCHANGE: EINVAL, on some network and FUSE file systems; ENOSYS
// before Linux 3.15) get the check right before a plain rename instead: a change made before that check is
// never overwritten, one in the microseconds between the check and the rename can be.
Outcome putInPlace(const Target &target, TemporaryFile &fresh, const struct stat &freshStatus, int current,
                   const struct stat &currentStatus, std::string_view loaded)
{
    const int folder = target.folder.get();
    const char *freshName = fresh.name().c_str();
    const char *name = target.name.c_str();
    const int error =
        runStep(Step::Rename, [&] { return errorOf(renameat2(folder, freshName, folder, name, RENAME_EXCHANGE)); });
    if (error == EINVAL || error == ENOSYS) {
        if (!stillLoaded(folder, target.name, current, currentStatus, loaded))
            return Outcome{Answer::Conflict};
        if (const int renameError = errorOf(renameat(folder, freshName, folder, name)))
            return renameError == EBUSY ? Outcome{Answer::MountPoint} : failed(Step::Rename, renameError);
        fresh.keep();
        return {};
    }
    if (error == EBUSY)
        return Outcome{Answer::MountPoint};
    if (error)
        return failed(Step::Rename, error);

    // The old file has the temporary name now, and goes with it.
    if (stillLoaded(folder, fresh.name(), current, currentStatus, loaded))
        return {};
    // Another program's file was displaced: it goes back. Should yet another file have taken the name
    // meanwhile, that one is put back in its place too, and the displaced older one goes.
    if (const int backError = errorOf(renameat2(folder, freshName, folder, name, RENAME_EXCHANGE))) {
        fresh.keep();
        return failed(Step::Rename, backError);
    }
    if (!isAt(folder, fresh.name(), freshStatus) && renameat2(folder, freshName, folder, name, RENAME_EXCHANGE) != 0)
        fresh.keep();
    return Outcome{Answer::Conflict};
}

} // namespace

Outcome replaceFile(const Target &target, const Request &request)
{
    const int folder = target.folder.get();
    removeLeftovers(folder, target.name);

    std::variant<FileDescriptor, Outcome> opened = openLoadedFile(target, request.loaded);
    if (const Outcome *outcome = std::get_if<Outcome>(&opened))
        return *outcome;
    const FileDescriptor current = std::move(std::get<FileDescriptor>(opened));
    const struct stat &old = target.status;

    TemporaryFile fresh(folder);
    if (const int error = runStep(Step::Create, [&] { return fresh.create(temporaryPrefix(target.name)); }))
        return failed(Step::Create, error);
    reached(FaultPoint::AfterCreate);

    if (const int error = runStep(Step::Write, [&] { return writeAll(fresh.fd(), request.text); }))
        return failed(Step::Write, error);
    reached(FaultPoint::AfterWrite);
    // The old file's owner, group and mode, in that order: a change of owner clears the set-id bits.
    if (const int error = runStep(Step::Mode, [&] {
            if (fchown(fresh.fd(), old.st_uid, old.st_gid) != 0)
                return errno;
            return errorOf(fchmod(fresh.fd(), old.st_mode & 07777));
        }))
        return failed(Step::Mode, error);
    if (const int error = runStep(Step::Label, [&] { return copyAttributes(current.get(), fresh.fd()); }))
        return failed(Step::Label, error);
    if (const int error = runStep(Step::Sync, [&] { return errorOf(fsync(fresh.fd())); }))
        return failed(Step::Sync, error);
    struct stat freshStatus {};
    if (fstat(fresh.fd(), &freshStatus) != 0)
        return failed(Step::Write, errno);
    if (const int error = fresh.close())
        return failed(Step::Write, error);
    reached(FaultPoint::AfterSync);

    const Outcome placed = putInPlace(target, fresh, freshStatus, current.get(), old, request.loaded);
    if (placed.answer != Answer::Written)
        return placed;
    fresh.remove();
    reached(FaultPoint::AfterRename);

    // The new file is in place and readers see it, but only a synced folder keeps it there through a power
    // cut. File systems that cannot sync a folder at all say so with these errors, and need no such sync.
    const int error = runStep(Step::SyncFolder, [&] { return errorOf(fsync(folder)); });
    if (error && error != EINVAL && error != EROFS && error != ENOTSUP)
        return failed(Step::SyncFolder, error);
    return {};
}

} // namespace Helper
