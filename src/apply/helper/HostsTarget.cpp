// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostsTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace Helper {

using HelperProtocol::Answer;
using HelperProtocol::Step;

namespace {

// The canonical form of `path`, or the errno of the failure.
std::variant<std::string, int> canonical(const std::string &path)
{
    // realpath allocates the result itself when given no buffer, so it has to be released with
    // free on every way out.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return errno;
    return std::string(resolved.get());
}

} // namespace

std::variant<Target, Outcome> resolveTarget(const std::string &root, const std::string &name)
{
    const std::string path = root + '/' + name;
    struct stat info {};
    // lstat looks at the name itself; stat would follow a link, and the link case below would
    // never be taken.
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? Outcome{Answer::Conflict} : failed(Step::Resolve, errno);
    if (!S_ISLNK(info.st_mode))
        return Target{root, name};

    // The root is resolved as well, because the comparison below needs both paths free of links.
    const std::variant<std::string, int> rootPath = canonical(root);
    if (const int *error = std::get_if<int>(&rootPath))
        return failed(Step::Resolve, *error);
    const std::variant<std::string, int> resolved = canonical(path);
    if (const int *error = std::get_if<int>(&resolved))
        return *error == ENOENT ? Outcome{Answer::Conflict} : failed(Step::Resolve, *error);

    const std::string &inside = std::get<std::string>(rootPath);
    const std::string &file = std::get<std::string>(resolved);
    // The closing slash keeps "/etc" from matching "/etcetera/hosts"; a root of "/" already ends
    // in one.
    const std::string prefix = inside == "/" ? inside : inside + '/';
    if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0)
        return Outcome{Answer::LinkOutsideEtc};
    // For "/etc/net/hosts" the last slash is at 8, giving "/etc/net" and "hosts"; for "/hosts" it
    // is at 0, where the folder would otherwise come out empty.
    const std::size_t slash = file.rfind('/');
    return Target{slash == 0 ? std::string("/") : file.substr(0, slash), file.substr(slash + 1)};
}

} // namespace Helper
