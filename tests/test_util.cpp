/*
 * Makes temporary folders, fills and reads the files in them, and runs commands there. The
 * fixture, folder and float helpers build on the whole-file read and write functions. Both command
 * runners read the pipe to its end before they collect the exit status.
 */
#include "test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pvtest {

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    std::string base = (std::filesystem::temp_directory_path() / "pvtest-").string();
    base += std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the name.
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void write_text(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

file open_text(const std::string& path)
{
    file f{};
    // A path longer than the name field is cut, and the cut name is the one opened.
    std::snprintf(f.name, sizeof f.name, "%s", path.c_str());
    f.ptr = std::fopen(f.name, "r");
    return f;
}

file text_fixture(const std::string& path, const std::string& content)
{
    write_text(path, content);
    return open_text(path);
}

Stdout::Stdout() : active_(true)
{
    // Text already buffered must go to the real output first, or it would land in the capture.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
}

Stdout::~Stdout()
{
    if (active_) stop();
}

std::string Stdout::stop()
{
    std::fflush(stdout);
    // Cleared so that the destructor does not end the same capture a second time.
    active_ = false;
    return testing::internal::GetCapturedStdout();
}

int run_program(const std::filesystem::path& dir, const std::string& args, std::string* output)
{
    // With && the program does not start at all when cd fails; the caller then gets the shell's
    // nonzero status.
    std::string cmd = "cd '" + dir.string() + "' && '" + std::string(PV_BINARY) + "' " + args + " 2>&1";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ShellResult shell(const std::filesystem::path& dir, const std::string& command)
{
    TempDir logs;
    // The braces make the redirection cover every part of a compound command. The error file lies
    // in a folder of its own, so it never shows up among the files of `dir`.
    const std::string cmd = "cd '" + dir.string() + "' && { " + command + "; } 2>'" + logs.file("err") + "'";
    ShellResult r{-1, "", ""};
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_text(logs.file("err"));
    return r;
}

std::map<std::string, std::string> folder_files(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    // Subfolders are not entered.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_text(e.path().string());
    return files;
}

std::vector<float> read_floats(const std::string& path)
{
    std::string bytes = read_text(path);
    // Trailing bytes that do not fill a float are dropped: 10 bytes give 2 values.
    std::vector<float> v(bytes.size() / 4);
    for (std::size_t i = 0; i < v.size(); ++i) {
        unsigned char b[4];
        std::memcpy(b, bytes.data() + 4 * i, 4);
        // Built by shifts, so the host's byte order does not matter: bytes 00 00 80 3F give
        // 0x3F800000, which is 1.0.
        std::uint32_t u = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                          std::uint32_t(b[3]) << 24;
        std::memcpy(&v[i], &u, 4);
    }
    return v;
}

std::string null_device(const std::filesystem::path& dir)
{
    const std::string node = (dir / "null").string();
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return node;
    return ::geteuid() != 0 ? "/dev/null" : "";
}

void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // The target folder must exist already; files of the same name are overwritten.
    for (const auto& e : std::filesystem::directory_iterator(from)) {
        if (e.is_regular_file())
            std::filesystem::copy_file(e.path(), to / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace pvtest
