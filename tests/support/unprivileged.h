#pragma once

// Root writes into any folder, so "a folder the user may not write" is tested as the user a
// station runs the program as: when the tests run as root, the test drops to the unprivileged
// user "nobody" (in the test process for a while, or for good in a child program); when they run
// as anyone else, that user is already without root's rights and nothing changes.
#include <QFile>
#include <QProcess>
#include <QString>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

struct UnprivilegedUser
{
    uid_t uid = 65534;
    gid_t gid = 65534;

    static UnprivilegedUser nobody()
    {
        const passwd *entry = ::getpwnam("nobody");
        return entry ? UnprivilegedUser{entry->pw_uid, entry->pw_gid} : UnprivilegedUser{};
    }
};

// Makes a file or folder the unprivileged user's, so that the program run as that user may write
// it; nothing to do when the tests do not run as root.
inline bool giveToUnprivilegedUser(const QString &path)
{
    if (!runningAsRoot())
        return true;
    const UnprivilegedUser user = UnprivilegedUser::nobody();
    return ::chown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0;
}

// The test process acts as the unprivileged user for as long as this lives: the effective user
// and group change and the real ones stay root's, so that the destructor can change back.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser()
        : m_wasRoot(runningAsRoot())
        , m_gid(::getegid())
    {
        if (!m_wasRoot)
            return;
        m_groups.resize(std::size_t(::getgroups(0, nullptr)));
        ::getgroups(int(m_groups.size()), m_groups.data());
        const UnprivilegedUser user = UnprivilegedUser::nobody();
        m_switched = ::setgroups(0, nullptr) == 0 && ::setegid(user.gid) == 0
                     && ::seteuid(user.uid) == 0;
    }
    ~AsUnprivilegedUser()
    {
        if (!m_wasRoot)
            return;
        ::seteuid(0);
        ::setegid(m_gid);
        ::setgroups(m_groups.size(), m_groups.data());
    }
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

    // False when the tests run as root and the change failed: the case would then test nothing.
    bool ok() const { return m_switched || !m_wasRoot; }

private:
    bool m_wasRoot;
    gid_t m_gid;
    std::vector<gid_t> m_groups;
    bool m_switched = false;
};

// The child program runs as the unprivileged user from its start, for good.
inline void runAsUnprivilegedUser(QProcess &process)
{
    if (!runningAsRoot())
        return;
    const UnprivilegedUser user = UnprivilegedUser::nobody();
    process.setChildProcessModifier([user] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(126);
    });
}
