// The tests' own virtual display: started before the first test, named in DISPLAY, stopped after the
// last. The window tests need nothing from the machine's own display, nor a display at all.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/x.H>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t serverPid = -1;

void stopServer()
{
    if (serverPid <= 0)
        return;
    kill(serverPid, SIGTERM);
    int status = 0;
    waitpid(serverPid, &status, 0);
    serverPid = -1;
}

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        serverPid = fork();
        ASSERT_GE(serverPid, 0);
        if (serverPid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM); // the server ends with the tests, however they end
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Also stopped when a test ends the process early (a death test's child, a fatal error).
        std::atexit(stopServer);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd pfd{fds[0], POLLIN, 0};
        while (number.empty() || number.back() != '\n') {
            if (poll(&pfd, 1, 20000) <= 0)
                break;
            char c;
            if (read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        close(fds[0]);
        ASSERT_TRUE(!number.empty() && number.back() == '\n') << "Xvfb did not start (is it installed?)";
        number.pop_back();
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    void TearDown() override
    {
        if (fl_display)
            fl_close_display();
        stopServer();
    }
};

[[maybe_unused]] ::testing::Environment* const xvfb =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

} // namespace
