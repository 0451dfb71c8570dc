#include "app/Entry.h"

#include <cstdio>
#include <cstring>

namespace app {

const char* usage()
{
    return "Usage:\n"
           "  vemo2swf                          open the exporter window\n"
           "  vemo2swf -e SOURCE.vmd DEST.swf   export a Vemo design file to a Flash movie\n"
           "  vemo2swf --dump FILE              print a design or player file as JSON\n"
           "  vemo2swf --help | --version\n";
}

int entry(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vemo2swf %s\n", VEMO_VERSION);
        return 0;
    }
    std::fputs(usage(), stderr);
    return 1;
}

} // namespace app
