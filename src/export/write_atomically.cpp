// Files appear under their final name only when complete: each is written
// to a temporary name in the same folder (so that the rename cannot cross
// file systems) and renamed over the final name after a successful write.
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "export/export.h"
#include "message.h"

std::string temporary_name(const std::string& path)
{
    return path + "." + std::to_string(static_cast<long>(getpid())) + ".tmp";
}

int commit_temporary(const std::string& tmp, const std::string& path, int status)
{
    std::error_code ec;
    if (status == 0) {
        std::filesystem::rename(tmp, path, ec);
        if (!ec) return 0;
        msg_printf("Error: cannot rename %s to %s: %s\n", tmp.c_str(), path.c_str(), ec.message().c_str());
    }
    std::filesystem::remove(tmp, ec);
    return 1;
}
