/*
 * Starts a program with posix_spawn, waits for it and gathers exit code, peak memory and output.
 * The child writes straight into two temporary files, which are read only after it has ended, so
 * no pipe has to be drained meanwhile. Failures to set up, start or wait return early with
 * exitCode still -1.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

// A temporary file that is gone again when the object is.
class CTempFile
{
public:
    CTempFile()
    {
        const char* dir = std::getenv("TMPDIR");
        m_path = std::string(dir && *dir ? dir : "/tmp") + "/tessarin-run-XXXXXX";
        // mkstemp replaces the X's in place, so m_path then holds the real name.
        m_fd = ::mkstemp(m_path.data());
    }
    ~CTempFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
    }
    // A copy would close and unlink the same file twice.
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    int Fd() const { return m_fd; }
    std::string Text() const
    {
        // Opened anew by path, so reading starts at the beginning whatever offset the child left
        // on the shared descriptor.
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace

SProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const SProgramOptions& options)
{
    SProgramRun run;
    CTempFile out;
    CTempFile err;
    if (out.Fd() < 0 || err.Fd() < 0)
        return run;

    std::vector<std::string> argvStrings;
    argvStrings.push_back(path);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into argvStrings, which must stay unchanged until the spawn.
    for (auto& arg : argvStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.stdoutPath.empty())
        posix_spawn_file_actions_adddup2(&actions, out.Fd(), 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, err.Fd(), 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;

    int status = 0;
    struct rusage usage {};
    // A signal may interrupt the wait, which is then repeated.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return run;
    }
    // A child killed by a signal keeps exitCode -1, but its output and peak size are still filled
    // in.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.peakKiB = usage.ru_maxrss;
    run.out = out.Text();
    run.err = err.Text();
    return run;
}
