// Runs a program with this process's standard streams and reports on standard error what it
// cost: "SECONDS_OF_PROCESSOR PEAK_RESIDENT_BYTES EXIT_STATUS". A small process of its own,
// so that the peak it reports is the program's and not that of whoever started it (a child
// keeps its parent's peak until it executes another program). The program stays on the core it
// starts on, which steadies its timings on a busy machine, unless --every-core comes first.

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool everyCore = argc > 1 && std::strcmp(argv[1], "--every-core") == 0;
    if (everyCore) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure [--every-core] PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0 && everyCore) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    if (pid == 0) {
        cpu_set_t here;
        CPU_ZERO(&here);
        CPU_SET(sched_getcpu(), &here);
        sched_setaffinity(0, sizeof here, &here);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return 2;
    const double seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::fprintf(stderr, "%.6f %ld %d\n", seconds, usage.ru_maxrss * 1024L,
                 WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
