// Temporary files beside their final name, and the rename that puts them in
// place.
#include "base/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include "base/message.h"

int temp_file_create(const std::string& path, std::string* tmpname, std::FILE** fp)
{
    unsigned seed = static_cast<unsigned>(::getpid());
    try {
        std::random_device rd;
        seed ^= rd();
    } catch (const std::exception&) {
        seed ^= static_cast<unsigned>(std::time(nullptr));
    }
    std::minstd_rand gen(seed);
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(gen()));
        *tmpname = path + suffix;
        // 0666 under the process's umask: the finished file gets the usual mode.
        const int fd = ::open(tmpname->c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            err = errno;
            if (err == EEXIST) continue;
            break;
        }
        if (fp == nullptr) {
            if (::close(fd) == 0) return 0;
            err = errno;
        } else if ((*fp = ::fdopen(fd, "wb")) != nullptr) {
            return 0;
        } else {
            err = errno;
            ::close(fd);
        }
        std::remove(tmpname->c_str());
        break;
    }
    msg_printf("Error: no temporary file can be created beside %s (%s)\n", path.c_str(), std::strerror(err));
    tmpname->clear();
    return 1;
}

int temp_file_commit(const std::string& tmpname, const std::string& path)
{
    if (std::rename(tmpname.c_str(), path.c_str()) == 0) return 0;
    msg_printf("Error: cannot put %s in place of %s (%s)\n", tmpname.c_str(), path.c_str(), std::strerror(errno));
    std::remove(tmpname.c_str());
    return 1;
}

int write_file_atomic(const std::string& path, const std::string& content)
{
    std::string tmp;
    std::FILE* f = nullptr;
    if (temp_file_create(path, &tmp, &f)) return 1;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    const int saved = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        msg_printf("Error writing %s (%s)\n", tmp.c_str(), std::strerror(saved != 0 ? saved : errno));
        std::remove(tmp.c_str());
        return 1;
    }
    return temp_file_commit(tmp, path);
}
