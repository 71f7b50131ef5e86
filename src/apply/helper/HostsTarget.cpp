// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsTarget.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Helper {

using HelperProtocol::Answer;
using HelperProtocol::Step;

namespace {

// As many links as the kernel follows in one path.
constexpr int maxLinks = 40;

bool onlyRootCanChange(const struct stat &info)
{
    // A link's own mode means nothing; who owns it does (the kernel's protected_symlinks checks the same).
    return info.st_uid == 0 && (S_ISLNK(info.st_mode) || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0);
}

// `name`, a single component, in `folder`, without following it when it is a link: links are read and
// followed here, one at a time, so that each can be checked. Where the kernel has openat2, it also refuses
// any way out of `folder` and any of /proc's magic links; kernels before 5.6 (and sandboxes that filter the
// call) get plain openat, where a single component with O_NOFOLLOW cannot go anywhere else either.
int openComponent(int folder, const std::string &name)
{
    static bool withoutOpenat2 = false;
    if (!withoutOpenat2) {
        open_how how{};
        how.flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        const long fd = syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return int(fd);
        withoutOpenat2 = true;
    }
    return openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

// The components of `path`, without empty ones and ".".
std::deque<std::string> componentsOf(std::string_view path)
{
    std::deque<std::string> components;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        if (!component.empty() && component != ".")
            components.emplace_back(component);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return components;
}

// The folder `path` (absolute, without links), checked from "/" down.
std::variant<FileDescriptor, Outcome> openRoot(const std::string &path)
{
    FileDescriptor folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (std::string &component : componentsOf(path)) {
        if (!folder)
            break;
        struct stat info {};
        if (fstat(folder.get(), &info) != 0)
            return failed(Step::Resolve, errno);
        if (!onlyRootCanChange(info))
            return Outcome{Answer::UnsafePath};
        folder.adopt(openat(folder.get(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!folder)
        return failed(Step::Resolve, errno);
    return folder;
}

} // namespace

std::variant<Target, Outcome> resolveTarget(const std::string &root, const std::string &name)
{
    std::variant<FileDescriptor, Outcome> rootFolder = openRoot(root);
    if (const Outcome *outcome = std::get_if<Outcome>(&rootFolder))
        return *outcome;

    // The folders from `root` down to where the walk is; ".." goes back up, never above `root`.
    std::vector<FileDescriptor> folders;
    folders.push_back(std::move(std::get<FileDescriptor>(rootFolder)));
    std::deque<std::string> rest{name};
    int links = 0;
    while (true) {
        struct stat info {};
        if (fstat(folders.back().get(), &info) != 0)
            return failed(Step::Resolve, errno);
        if (!onlyRootCanChange(info))
            return Outcome{Answer::UnsafePath};
        if (rest.empty())
            return Outcome{Answer::NotAFile};

        const std::string component = std::move(rest.front());
        rest.pop_front();
        if (component == "..") {
            if (folders.size() == 1)
                return Outcome{Answer::LinkOutsideEtc};
            folders.pop_back();
            continue;
        }
        FileDescriptor found(openComponent(folders.back().get(), component));
        if (!found)
            return errno == ENOENT ? Outcome{Answer::Conflict} : failed(Step::Resolve, errno);
        if (fstat(found.get(), &info) != 0)
            return failed(Step::Resolve, errno);

        if (S_ISDIR(info.st_mode)) {
            folders.push_back(std::move(found));
        } else if (S_ISLNK(info.st_mode)) {
            if (!onlyRootCanChange(info))
                return Outcome{Answer::UnsafePath};
            if (++links > maxLinks)
                return failed(Step::Resolve, ELOOP);
            char buffer[PATH_MAX];
            const ssize_t length = readlinkat(found.get(), "", buffer, sizeof buffer);
            if (length < 0)
                return failed(Step::Resolve, errno);
            if (std::size_t(length) == sizeof buffer)
                return failed(Step::Resolve, ENAMETOOLONG);
            const std::string_view link(buffer, std::size_t(length));
            std::deque<std::string> components = componentsOf(link);
            if (link.starts_with('/')) {
                // Absolute: only a way into `root` itself is followed.
                const std::deque<std::string> rootComponents = componentsOf(root);
                if (components.size() < rootComponents.size() ||
                    !std::equal(rootComponents.begin(), rootComponents.end(), components.begin()))
                    return Outcome{Answer::LinkOutsideEtc};
                components.erase(components.begin(), components.begin() + std::ptrdiff_t(rootComponents.size()));
                folders.resize(1);
            }
            rest.insert(rest.begin(), components.begin(), components.end());
        } else if (!rest.empty()) {
            return failed(Step::Resolve, ENOTDIR);
        } else if (!S_ISREG(info.st_mode)) {
            return Outcome{Answer::NotAFile};
        } else {
            Target target;
            target.folder.adopt(openat(folders.back().get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!target.folder)
                return failed(Step::Resolve, errno);
            target.name = component;
            target.file = std::move(found);
            target.status = info;
            return target;
        }
    }
}

} // namespace Helper
