// A stand-in for Claude Desktop in the tests: started with --user-data-dir=<folder>, it
// writes fake-claude-desktop.txt into that folder and stays alive until SIGTERM. Started
// again on a folder whose instance runs, it notes the hand-over in
// fake-claude-desktop.activations there (its process id and arguments, one line) and
// quits, as an Electron instance does.
// Without the option its folder is $XDG_CONFIG_HOME/Claude.
//
// Switches, given as arguments or in FAKE_CLAUDE_DESKTOP_OPTIONS (space-separated, for
// instances that the code under test starts with a single argument):
//   --fake-write-to=<folder>  write into that folder instead of the data folder
//   --fake-ignore-sigterm     only SIGKILL ends it; each SIGTERM it shrugs off adds a
//                             line to fake-claude-desktop.ignored in its folder
//   --fake-exit               write its file, then quit at once
// With a --type= argument (a Chromium helper) it writes nothing and just waits.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t termIgnored = 0;

void onTerm(int) { stopRequested = 1; }
void onIgnoredTerm(int) { termIgnored = 1; }

bool startsWith(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }

void makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

void append(const std::string &path, const std::string &line)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
        ::close(fd);
    }
}

std::string defaultFolder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/Claude";
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/.config/Claude";
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const char *options = std::getenv("FAKE_CLAUDE_DESKTOP_OPTIONS")) {
        std::string all(options);
        for (std::size_t start = 0, end; start < all.size(); start = end + 1) {
            end = all.find(' ', start);
            if (end == std::string::npos)
                end = all.size();
            if (end > start)
                arguments.push_back(all.substr(start, end - start));
        }
    }

    std::string dataFolder, writeTo;
    bool ignoreTerm = false, exitAtOnce = false, helper = false;
    for (const std::string &argument : arguments) {
        if (startsWith(argument, "--user-data-dir=") && dataFolder.empty())
            dataFolder = argument.substr(16);
        else if (startsWith(argument, "--fake-write-to="))
            writeTo = argument.substr(16);
        else if (argument == "--fake-ignore-sigterm")
            ignoreTerm = true;
        else if (argument == "--fake-exit")
            exitAtOnce = true;
        else if (startsWith(argument, "--type="))
            helper = true;
    }
    // SIGTERM stays blocked except inside sigsuspend, so that one arriving between the
    // test of the flag and the wait is not lost.
    sigset_t term, waiting;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &waiting);
    sigdelset(&waiting, SIGTERM);
    std::signal(SIGTERM, ignoreTerm ? onIgnoredTerm : onTerm);

    const std::string folder = !writeTo.empty() ? writeTo : !dataFolder.empty() ? dataFolder : defaultFolder();
    if (!helper) {
        makeFolders(folder);
        const std::string pid = std::to_string(::getpid());
        const std::string state = folder + "/fake-claude-desktop.txt";
        const int lock = ::open(state.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            std::string line = pid;
            for (int i = 1; i < argc; ++i)
                line += std::string(" ") + argv[i];
            append(folder + "/fake-claude-desktop.activations", line + "\n");
            return 0;
        }
        if (lock >= 0 && ::ftruncate(lock, 0) == 0) {
            const std::string line = "pid " + pid + "\n";
            [[maybe_unused]] const auto written = ::write(lock, line.data(), line.size());
        }
        // The lock stays held (descriptor open) for the life of the process.
    }
    if (exitAtOnce)
        return 0;
    while (!stopRequested) {
        ::sigsuspend(&waiting);
        if (termIgnored && !helper) {
            termIgnored = 0;
            append(folder + "/fake-claude-desktop.ignored", "SIGTERM\n");
        }
    }
    return 0;
}
