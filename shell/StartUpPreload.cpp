// The start's worker: the calls it makes are safe from any thread and are made again, at once, where needed.
#include "shell/StartUpPreload.h"

#include "framework/Fonts.h"
#include "net/ServiceClient.h"

std::jthread StartUpPreload()
{
    return std::jthread([] {
        net::StartTransport();
        framework::ReadFontConfiguration();
    });
}
