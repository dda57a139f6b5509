// Exclusive advisory locks on output files.
#include "base/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

// A non-blocking flock is taken on a descriptor the caller then owns, and closing that descriptor
// is what gives the lock up.
int file_lock_take(const std::string& path, int* fd)
{
    *fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (*fd < 0) return LOCK_FAILED;
    if (::flock(*fd, LOCK_EX | LOCK_NB) == 0) return LOCK_TAKEN;
    // close may change errno, which callers read after LOCK_FAILED.
    const int err = errno;
    ::close(*fd);
    *fd = -1;
    errno = err;
    return err == EWOULDBLOCK ? LOCK_BUSY : LOCK_FAILED;
}

void file_lock_release(int* fd)
{
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
}
