// Writes a stress design file: make_stress SIZE OUTPUT.vmd, SIZE one of 0.3M, 1M, 3M, 10M, or
// SCENES:ACTORS:FRAMES.
#include "StressDesign.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    // Exit code 2 means a usage error; 1 means the design could not be written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_stress 0.3M|1M|3M|10M|SCENES:ACTORS:FRAMES OUTPUT.vmd\n");
        return 2;
    }
    const std::string name = argv[1];
    stress::StressSize size;
    if (name == "0.3M")
        size = stress::kStress300k;
    else if (name == "1M")
        size = stress::kStress1M;
    else if (name == "3M")
        size = stress::kStress3M;
    else if (name == "10M")
        size = stress::kStress10M;
    else if (std::sscanf(argv[1], "%d:%d:%d", &size.scenes, &size.actorsPerScene, &size.framesPerScene) !=
                 3 ||
             size.scenes < 1 || size.actorsPerScene < 1 || size.framesPerScene < 2) {
        std::fprintf(stderr, "make_stress: unknown size %s\n", argv[1]);
        return 2;
    }
    try {
        stress::writeStressDesign(size, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_stress: %s\n", e.what());
        return 1;
    }
    // Reports the size's product, for example 20 × 200 × 250 = 1000000 actor-frames for 1M.
    std::printf("%s: %lld actor-frames\n", argv[2], static_cast<long long>(size.actorFrames()));
    return 0;
}
