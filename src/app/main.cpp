#include "app/Entry.h"

int main(int argc, char** argv)
{
    return app::entry(argc, argv);
}
