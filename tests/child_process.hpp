// Runs the built program as a user would: through pipes or a terminal, with input fed to it
// and everything it writes collected.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ProgramRun {
    std::vector<std::string> arguments;
    std::string input;
    std::vector<std::pair<std::string, std::string>> environment;  // added to the test's own
    std::string stdinPath;          // read standard input from this file (or folder) instead
    std::string stdoutPath;         // write standard output to this file instead of a pipe
    std::string stderrPath;         // likewise for standard error
    bool errorsMerged = false;      // standard error written where standard output goes (2>&1)
    bool stdinClosed = false;       // start the program with no standard input at all
    bool stdoutClosed = false;      // start the program with no standard output at all
    bool stdoutReaderGone = false;  // a pipe whose reading end is closed before the start
    bool inputNeverComes = false;   // standard input stays open, and nothing is written to it
    bool nonBlocking = false;       // the program's ends of the pipes are left non-blocking
    std::chrono::milliseconds inputLateBy{0};  // the input comes this late
    std::string inputAfter;  // the input comes once standard output holds this, and a moment later
    std::chrono::milliseconds readerLateBy{0};  // the test starts reading output this late
    rlim_t addressSpaceLimit = 0;               // bytes; 0 for no limit
    rlim_t fileSizeLimit = 0;  // bytes a file may grow to, past which a write fails; 0 for none
    int cpus = 0;  // run on the first this many of the test's own processors; 0 for all of them
};

struct ProgramResult {
    std::string out;
    std::string err;
    int exitStatus = -1;  // -1 when ended by a signal
    int signal = 0;
};

namespace child_process {

inline void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + " failed: " + std::strerror(errno));
}

inline void setEnvironment(const std::vector<std::pair<std::string, std::string>>& environment) {
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
}

[[noreturn]] inline void execProgram(const std::string& program,
                                     const std::vector<std::string>& arguments = {}) {
    signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever the test process does
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

inline void waitForExit(pid_t pid, ProgramResult& result) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

}  // namespace child_process

// Runs the program to its end with the whole input given at once, then closed.
inline ProgramResult runProgram(const std::string& program, const ProgramRun& run) {
    using child_process::check;
    int in[2], out[2], err[2];
    check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
          "pipe");
    if (run.stdoutReaderGone) close(out[0]);
    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        if (!run.stdinPath.empty()) {
            const int fd = open(run.stdinPath.c_str(), O_RDONLY);
            if (fd < 0) _exit(126);
            dup2(fd, STDIN_FILENO);
        }
        if (run.stdinClosed) close(STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (!run.stderrPath.empty()) {
            const int fd = open(run.stderrPath.c_str(), O_WRONLY);
            if (fd < 0) _exit(126);
            dup2(fd, STDERR_FILENO);
        }
        if (run.stdoutClosed) {
            close(STDOUT_FILENO);
        } else if (!run.stdoutPath.empty()) {
            const int fd = open(run.stdoutPath.c_str(), O_WRONLY);
            if (fd < 0) _exit(126);
            dup2(fd, STDOUT_FILENO);
        } else {
            dup2(out[1], STDOUT_FILENO);
        }
        if (run.errorsMerged) dup2(STDOUT_FILENO, STDERR_FILENO);
        if (run.nonBlocking) {
            fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK);
            fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
        }
        if (run.addressSpaceLimit != 0) {
            const rlimit limit{run.addressSpaceLimit, run.addressSpaceLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (run.fileSizeLimit != 0) {
            signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the program
            const rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (run.cpus > 0) {
            cpu_set_t mine;
            cpu_set_t first;
            CPU_ZERO(&first);
            sched_getaffinity(0, sizeof mine, &mine);
            for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < run.cpus; ++cpu) {
                if (!CPU_ISSET(cpu, &mine)) continue;
                CPU_SET(cpu, &first);
                ++taken;
            }
            sched_setaffinity(0, sizeof first, &first);
        }
        child_process::setEnvironment(run.environment);
        child_process::execProgram(program, run.arguments);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);

    ProgramResult result;
    std::size_t inputSent = 0;
    std::vector<pollfd> fds = {
        {in[1], POLLOUT, 0}, {run.stdoutReaderGone ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (run.input.empty() && !run.inputNeverComes) {
        close(in[1]);
        in[1] = -1;
    }
    if (run.input.empty() || !run.inputAfter.empty()) fds[0].fd = -1;
    signal(SIGPIPE, SIG_IGN);  // the program may end before it has read all its input
    std::this_thread::sleep_for(run.inputLateBy);
    if (run.readerLateBy.count() > 0 && fds[0].fd >= 0) {
        // The input goes first, whole (it must fit in the pipe), so that only the reader is late.
        check(write(in[1], run.input.data(), run.input.size()) ==
                  static_cast<ssize_t>(run.input.size()),
              "write");
        close(in[1]);
        in[1] = -1;
        fds[0].fd = -1;
    }
    std::this_thread::sleep_for(run.readerLateBy);
    while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
        // A program that writes nothing for this long is stuck, waiting where it must not.
        constexpr int kStuckAfterMilliseconds = 30'000;
        if (!run.inputAfter.empty() && !run.input.empty() && in[1] >= 0 && fds[0].fd < 0 &&
            result.out.find(run.inputAfter) != std::string::npos) {
            // Seen: the program now waits for the input, which is not there yet.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            fds[0].fd = in[1];
        }
        const int ready = poll(fds.data(), fds.size(), kStuckAfterMilliseconds);
        if (ready == 0) {
            kill(pid, SIGKILL);
            result.err += "\n(killed by the test as stuck: nothing written for 30 s)\n";
            break;
        }
        if (ready < 0) {
            check(errno == EINTR, "poll");
            continue;
        }
        if (fds[0].fd >= 0 && fds[0].revents != 0) {
            const ssize_t n =
                write(in[1], run.input.data() + inputSent, run.input.size() - inputSent);
            if (n > 0) inputSent += static_cast<std::size_t>(n);
            if (n < 0 || inputSent == run.input.size()) {
                close(in[1]);
                in[1] = -1;
                fds[0].fd = -1;
            }
        }
        for (std::size_t i = 1; i < 3; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char block[65536];
            const ssize_t n = read(fds[i].fd, block, sizeof block);
            if (n > 0) {
                (i == 1 ? result.out : result.err).append(block, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {  // fds[0], when open, is in[1]
        if (fds[i].fd >= 0) close(fds[i].fd);
    }
    if (in[1] >= 0) close(in[1]);
    child_process::waitForExit(pid, result);
    return result;
}

// The program in a dialogue: the test sends input only after it has seen what it waits for,
// as a person at the keyboard would. Through pipes; through a terminal, where standard
// error and the echo of the typing arrive on the same screen; or with only standard input
// a terminal (which the test can hang up), standard output and error sharing one pipe.
class ProgramSession {
  public:
    enum class Console { pipes, terminal, terminalInput };

    ProgramSession(const std::string& program, Console console,
                   const std::vector<std::pair<std::string, std::string>>& environment)
        : console_(console) {
        using child_process::check;
        if (console == Console::terminalInput) {
            int master = -1;
            int slave = -1;
            int out[2];
            check(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0, "openpty");
            check(fcntl(master, F_SETFD, FD_CLOEXEC) == 0 && fcntl(slave, F_SETFD, FD_CLOEXEC) == 0,
                  "fcntl");
            check(pipe2(out, O_CLOEXEC) == 0, "pipe");
            pid_ = fork();
            check(pid_ >= 0, "fork");
            if (pid_ == 0) {
                dup2(slave, STDIN_FILENO);
                dup2(out[1], STDOUT_FILENO);
                dup2(out[1], STDERR_FILENO);
                child_process::setEnvironment(environment);
                child_process::execProgram(program);
            }
            close(slave);
            close(out[1]);
            toProgram_ = master;
            fromProgram_ = out[0];
            return;
        }
        if (console == Console::terminal) {
            int master = -1;
            pid_ = forkpty(&master, nullptr, nullptr, nullptr);
            check(pid_ >= 0, "forkpty");
            if (pid_ == 0) {
                child_process::setEnvironment(environment);
                child_process::execProgram(program);
            }
            toProgram_ = master;
            fromProgram_ = master;
            return;
        }
        int in[2], out[2];
        check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0, "pipe");
        pid_ = fork();
        check(pid_ >= 0, "fork");
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            child_process::setEnvironment(environment);
            child_process::execProgram(program);
        }
        close(in[0]);
        close(out[1]);
        toProgram_ = in[1];
        fromProgram_ = out[0];
    }
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;
    ~ProgramSession() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (toProgram_ >= 0) close(toProgram_);
        if (fromProgram_ >= 0 && fromProgram_ != toProgram_) close(fromProgram_);
    }

    void send(const std::string& text) {
        child_process::check(
            write(toProgram_, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
            "write");
    }

    // Waits until the program's output holds text that has not been waited for yet. Returns
    // false if the program stopped writing, or had written nothing more for a long time.
    bool waitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (true) {
            const std::size_t found = seen_.find(text, consumed_);
            if (found != std::string::npos) {
                consumed_ = found + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{fromProgram_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            char block[4096];
            const ssize_t n = read(fromProgram_, block, sizeof block);
            if (n <= 0) return false;
            seen_.append(block, static_cast<std::size_t>(n));
        }
    }

    // The end of input: closes the pipe, or types the end-of-file key at a terminal.
    void endInput() {
        if (console_ == Console::pipes) {
            close(toProgram_);
            toProgram_ = -1;
        } else {
            send("\x04");
        }
    }

    // The terminal of standard input goes away, as when its window is closed: the program's
    // reads then fail.
    void hangUp() {
        if (console_ != Console::terminalInput) throw std::logic_error("no terminal to hang up");
        close(toProgram_);
        toProgram_ = -1;
    }

    // The reader of the program's output goes away.
    void stopReading() {
        if (fromProgram_ != toProgram_) close(fromProgram_);
        fromProgram_ = -1;
    }

    // Whether the program ends within the time given; if it does, wait() returns at once.
    bool endsWithin(std::chrono::milliseconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            const pid_t ended = waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                ended_ = true;
                endStatus_ = status;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits for the program to end, with all it wrote that the test still has to read.
    ProgramResult wait() {
        for (char block[4096]; fromProgram_ >= 0;) {
            const ssize_t n = read(fromProgram_, block, sizeof block);
            if (n > 0) {
                seen_.append(block, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;  // the end, or at a terminal EIO once the program has closed it
            }
        }
        if (ended_) {
            ProgramResult result;
            if (WIFEXITED(endStatus_)) result.exitStatus = WEXITSTATUS(endStatus_);
            if (WIFSIGNALED(endStatus_)) result.signal = WTERMSIG(endStatus_);
            result.out = seen_;
            return result;
        }
        ProgramResult result;
        child_process::waitForExit(pid_, result);
        ended_ = true;
        result.out = seen_;
        return result;
    }

    const std::string& seen() const { return seen_; }

  private:
    Console console_;
    pid_t pid_ = -1;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    std::string seen_;
    std::size_t consumed_ = 0;
    bool ended_ = false;
    int endStatus_ = 0;
};
