// The figures of the scores are drawn by the Python package (matplotlib)
// in a child process: posix_spawn, so that a program running sites in
// threads can start it safely, with its output collected for a message.
#include "score/python_helper.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/message.h"

// Runs a module of the Python package as a child process and waits for it. The argument and
// environment lists are built first, then the child is started with stdout and stderr on one pipe,
// which is read to its end before the exit status is collected. The collected text is printed only
// on failure.
extern char** environ;

int python_helper(const std::string& python, const std::string& python_path, const std::string& module,
                  const std::vector<std::string>& args)
{
    std::vector<std::string> argv_text = {python, "-m", "pointvesk." + module};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argv_text, which must not grow or change from here until the spawn.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The environment with the package's folder first on PYTHONPATH and a
    // plotting backend that needs no display.
    std::vector<std::string> env_text;
    std::string old_path;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        // PYTHONPATH and MPLBACKEND are held back so that each appears once, with the value set
        // below.
        if (v.rfind("PYTHONPATH=", 0) == 0) old_path = v.substr(11);
        else if (v.rfind("MPLBACKEND=", 0) != 0) env_text.push_back(v);
    }
    std::string path = python_path;
    // "/a" before an old "/b:/c" gives "/a:/b:/c".
    if (!old_path.empty()) path += (path.empty() ? "" : ":") + old_path;
    if (!path.empty()) env_text.push_back("PYTHONPATH=" + path);
    env_text.push_back("MPLBACKEND=Agg");
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        msg_printf("Error: cannot start %s (%s)\n", python.c_str(), std::strerror(errno));
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    // posix_spawn does not search PATH, and returns its error number instead of setting errno.
    const int rc = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or the read below would never see end of file.
    close(out[1]);
    std::string text;
    char buf[4096];
    // Reading comes before waitpid, since a child with much output would block on a full pipe.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (rc != 0) {
        msg_printf("Error: cannot start %s (%s); the plot needs Python 3 with matplotlib\n", python.c_str(),
                   std::strerror(rc));
        return 1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        msg_printf("Error: the plot (%s -m pointvesk.%s) failed:\n%s", python.c_str(), module.c_str(), text.c_str());
        if (!text.empty() && text.back() != '\n') msg_printf("\n");
        return 1;
    }
    return 0;
}

