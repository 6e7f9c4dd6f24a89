// Nelvix, the USB key watcher.
#include "watcher/CAControlKeyQuery.h"
#include "watcher/NelvixApp.h"

int main(int argc, char** argv)
{
    return CNelvixApp(watcher::CAControlKeyQuery::Create).Run(argc, argv);
}
