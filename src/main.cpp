// pointvesk <initialization file name>
#include "run/entry.h"

int main(int argc, char** argv)
{
    return pointvesk_main(argc, argv);
}
