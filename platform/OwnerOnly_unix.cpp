// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OwnerOnly.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnerOnly {

// Gives files to their owner alone: create makes a missing file with mode 0600, and restrict takes
// the bits of group and others from an existing one, so 0644 becomes 0600.
void create(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);
}

void restrict(const QString &path)
{
    struct stat st = {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) == 0 && (st.st_mode & 077))
        ::chmod(name.constData(), st.st_mode & 07700);
}

} // namespace OwnerOnly
