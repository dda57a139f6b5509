// Writing a whole file under its final name in one step: the content goes
// to a temporary file in the same folder (so that the rename stays within
// one file system), which is flushed, closed and then renamed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "message.h"
#include "metimport/metimport.h"

int write_file_atomic(const std::string& path, const std::string& content)
{
    std::string tmp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        msg_printf("%s: cannot create a file there (%s)\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        msg_printf("%s: cannot write (%s)\n", tmp.c_str(), std::strerror(errno));
        ::close(fd);
        std::remove(tmp.c_str());
        return 1;
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fd) == 0) && ok;
    const int saved = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        msg_printf("%s: writing failed (%s)\n", path.c_str(), std::strerror(saved != 0 ? saved : errno));
        std::remove(tmp.c_str());
        return 1;
    }
    // mkstemp makes the file private; a written input file gets the usual mode
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(tmp.c_str(), 0666 & ~mask);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        msg_printf("%s: cannot put the file in place (%s)\n", path.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
