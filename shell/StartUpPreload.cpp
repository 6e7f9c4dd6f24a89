// The start's worker: the calls it makes are safe from any thread and are made again, at once, where needed.
#include "shell/StartUpPreload.h"

#include "framework/Fonts.h"
#include "net/ServiceClient.h"

CStartUpPreload::CStartUpPreload()
    : m_thread([] {
        net::StartTransport();
        framework::ReadFontConfiguration();
    })
{
}

CStartUpPreload::~CStartUpPreload()
{
    m_thread.join();
}
