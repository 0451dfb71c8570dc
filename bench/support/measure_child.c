/* Runs a program as its child and tells on file descriptor 3 what the child cost, as wait4 reports
 * it: "STATUS MAXRSS_KB USER_SECONDS SYSTEM_SECONDS". Linux counts a process's largest resident
 * size from what its parent held when it was made: the benchmarks start their programs through this
 * small process so that their own memory (pictures, movies) is not counted as the program's. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

enum { kReportFd = 3, kCannotStart = 127, kCannotWait = 126 };

int main(int argc, char** argv)
{
    if (argc < 2)
        return kCannotStart;
    const pid_t child = fork();
    if (child < 0)
        return kCannotStart;
    if (child == 0) {
        close(kReportFd);
        execv(argv[1], argv + 1);
        _exit(kCannotStart);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child)
        return kCannotWait;
    dprintf(kReportFd, "%d %ld %ld.%06ld %ld.%06ld\n", status, usage.ru_maxrss, (long)usage.ru_utime.tv_sec,
            (long)usage.ru_utime.tv_usec, (long)usage.ru_stime.tv_sec, (long)usage.ru_stime.tv_usec);
    return 0;
}
