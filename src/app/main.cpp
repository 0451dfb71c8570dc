#include "app/Entry.h"

// The window toolkit keeps the fonts it loaded until the process ends; that is not a leak to report
// in builds with the leak checker.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak checker looks for
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libXft.so\n";
}

int main(int argc, char** argv)
{
    return app::entry(argc, argv);
}
