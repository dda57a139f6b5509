// Temporary files beside their final name, and the rename that puts them in
// place.
#include "base/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/file_guard.h"
#include "base/message.h"
#include "base/text_io.h"

// Replaces files by writing a new one beside the target and renaming it into place.
// temp_file_create picks an unused name and creates the file, the caller fills and closes it, and
// temp_file_commit does the rename, or removes the temporary file when the rename fails. Character
// devices bypass this: write_file_atomic writes them directly, and copy_into can fill them from a
// finished file.
int temp_file_create(const std::string& final_path, std::string* tmpname, std::FILE** fp)
{
    const std::string path = write_target(final_path);
    unsigned seed = static_cast<unsigned>(::getpid());
    // random_device may throw when no random source is available; the clock then joins the process
    // id in the seed. The seed need not be unique, as O_EXCL settles collisions.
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
            // Only a name already taken is worth another try; a missing folder or a lack of
            // permission would fail the same way each time.
            if (err == EEXIST) continue;
            break;
        }
        if (fp == nullptr) {
            if (::close(fd) == 0) return 0;
            err = errno;
        } else if ((*fp = ::fdopen(fd, "wb")) != nullptr) {
            return 0;
        } else {
            // A failed fdopen leaves the descriptor open and still owned here, so it is closed
            // before the empty file is removed.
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

std::string temp_folder_name(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    return (dir / ("pointvesk-" + base_name(path))).string();
}

int copy_into(const std::string& from, const std::string& to)
{
    // The output is opened, and so truncated, only after the input could be opened.
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = in ? std::fopen(to.c_str(), "wb") : nullptr;
    bool ok = out != nullptr;
    char buf[65536];
    std::size_t n;
    while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = std::fwrite(buf, 1, n, out) == n;
    if (in && std::ferror(in)) ok = false;
    // Kept before the closes, which may change errno.
    const int saved = errno;
    if (out && std::fclose(out) != 0) ok = false;
    if (in) std::fclose(in);
    if (!ok) msg_printf("Error writing %s (%s)\n", to.c_str(), std::strerror(saved != 0 ? saved : errno));
    return ok ? 0 : 1;
}

int temp_file_commit(const std::string& tmpname, const std::string& final_path)
{
    // Resolves links as temp_file_create does, so that the rename hits the file the temporary one
    // was made beside and the link itself stays.
    const std::string path = write_target(final_path);
    if (std::rename(tmpname.c_str(), path.c_str()) == 0) return 0;
    msg_printf("Error: cannot put %s in place of %s (%s)\n", tmpname.c_str(), path.c_str(), std::strerror(errno));
    std::remove(tmpname.c_str());
    return 1;
}

int write_file_atomic(const std::string& path, const std::string& content)
{
    if (is_char_device(path)) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f != nullptr && std::fwrite(content.data(), 1, content.size(), f) == content.size();
        if (f != nullptr && std::fclose(f) != 0) ok = false;
        if (!ok) msg_printf("Error writing %s (%s)\n", path.c_str(), std::strerror(errno));
        return ok ? 0 : 1;
    }
    std::string tmp;
    std::FILE* f = nullptr;
    if (temp_file_create(path, &tmp, &f)) return 1;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure.
    ok = std::fflush(f) == 0 && ok;
    // Must follow fflush, since fsync cannot see data still in the stream's own buffer.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    const int saved = errno;
    // Closed before the commit, as a failing close must still stop the rename.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        msg_printf("Error writing %s (%s)\n", tmp.c_str(), std::strerror(saved != 0 ? saved : errno));
        std::remove(tmp.c_str());
        return 1;
    }
    return temp_file_commit(tmp, path);
}
