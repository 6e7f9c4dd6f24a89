// Nelvix, the USB key watcher.
#include "watcher/NelvixApp.h"

int main(int argc, char** argv)
{
    return CNelvixApp({}).Run(argc, argv);
}
