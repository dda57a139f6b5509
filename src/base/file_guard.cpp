// Distinct files for distinct roles, and outputs that are never special
// files replaced by regular ones.
#include "base/file_guard.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "base/message.h"

namespace fs = std::filesystem;

namespace {

// What a name leads to: the device and inode of an existing file (links
// followed), or the normalised absolute path of one not yet made.
struct identity {
    bool exists = false;
    mode_t type = 0;  // S_IFREG, S_IFCHR, ... of an existing file
    dev_t dev = 0;
    ino_t ino = 0;
    std::string path;
};

identity identify(const std::string& name)
{
    identity id;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) {
        id.exists = true;
        id.type = st.st_mode & S_IFMT;
        id.dev = st.st_dev;
        id.ino = st.st_ino;
        return id;
    }
    // A link to a file not yet made names the file at its end: writing
    // either name makes that file.
    std::error_code ec;
    fs::path at = fs::absolute(name, ec);
    for (int hop = 0; hop < 40 && fs::is_symlink(at, ec); ++hop) {
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    const fs::path p = fs::weakly_canonical(at, ec);
    id.path = ec ? fs::path(name).lexically_normal().string() : p.string();
    return id;
}

// Only regular files (and files still to be made) hold data an output
// could destroy.
bool comparable(const identity& id)
{
    return !id.exists || id.type == S_IFREG;
}

bool same(const identity& a, const identity& b)
{
    if (!comparable(a) || !comparable(b) || a.exists != b.exists) return false;
    return a.exists ? a.dev == b.dev && a.ino == b.ino : a.path == b.path;
}

// Why an existing output cannot be written as a file; null when it can.
const char* special_kind(const identity& id)
{
    if (!id.exists) return nullptr;
    switch (id.type) {
    case S_IFREG:
    case S_IFCHR: return nullptr;
    case S_IFDIR: return "a directory";
    case S_IFIFO: return "a named pipe (FIFO)";
    case S_IFSOCK: return "a socket";
    case S_IFBLK: return "a block device";
    default: return "not a regular file";
    }
}

}  // namespace

void add_input(file_roles* roles, const std::string& role, const std::string& path)
{
    if (!path.empty()) roles->inputs.push_back({role, path});
}

void add_output(file_roles* roles, const std::string& role, const std::string& path)
{
    if (!path.empty()) roles->outputs.push_back({role, path});
}

int file_roles_check(const file_roles& roles, const std::string& where, std::vector<file_clash>* clashes)
{
    if (clashes) clashes->clear();
    std::vector<identity> in, out;
    for (const file_role& f : roles.inputs) in.push_back(identify(f.path));
    for (const file_role& f : roles.outputs) out.push_back(identify(f.path));
    auto may_share = [&](const std::string& output_role, const std::string& input_role) {
        for (const auto& [o, i] : roles.may_share)
            if (o == output_role && i == input_role) return true;
        return false;
    };
    int rc = 0;
    auto refuse = [&](std::size_t o, const file_role& other) {
        msg_printf("%sthe %s %s is the same file as the %s %s; an output must not replace an input or another "
                   "output\n",
                   where.c_str(), roles.outputs[o].role.c_str(), roles.outputs[o].path.c_str(), other.role.c_str(),
                   other.path.c_str());
        rc = 1;
    };
    for (std::size_t o = 0; o < out.size(); ++o) {
        const file_role& output = roles.outputs[o];
        if (const char* kind = special_kind(out[o])) {
            msg_printf("%sthe %s %s is %s; an output must be a regular file or a character device such as "
                       "/dev/null\n",
                       where.c_str(), output.role.c_str(), output.path.c_str(), kind);
            rc = 1;
            continue;
        }
        bool told = false;  // one file named in two input roles is told once
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (may_share(output.role, roles.inputs[i].role) || !same(out[o], in[i])) continue;
            if (!told) refuse(o, roles.inputs[i]);
            told = true;
            if (clashes) clashes->push_back({o, false, i});
        }
        for (std::size_t p = 0; p < o; ++p) {
            if (!same(out[o], out[p])) continue;
            refuse(o, roles.outputs[p]);
            if (clashes) clashes->push_back({o, true, p});
        }
    }
    return rc;
}

bool same_file(const std::string& a, const std::string& b)
{
    return same(identify(a), identify(b));
}

bool output_kind_ok(const std::string& path)
{
    return special_kind(identify(path)) == nullptr;
}

bool is_char_device(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string write_target(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path target = fs::canonical(path, ec);  // fails for a link to nothing: then the link is replaced
    return ec ? path : target.string();
}
