// What Corvane's start will soon need, made ready on a worker thread beside it.
#pragma once

#include <thread>

// First the transport library, which the start-up check needs for its first request, then the font
// configuration, which the main window's first text needs. Call it once the application object exists; the
// thread joins when the returned object goes.
std::jthread StartUpPreload();
