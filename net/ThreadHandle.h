// ThreadHandle: the libcurl handle a thread keeps between its transfers, so that they go over the
// connections it already has open.
#pragma once

#include "net/CurlLibrary.h"

namespace net {

// A handle with default options for one transfer: the calling thread's kept handle (its open connections
// kept), or a new one while that is in use; null when libcurl gives none. Give it back with ReleaseHandle on
// the same thread.
CURL* AcquireHandle(const CurlLibrary& library);
// Clears the options of a kept handle (texts and body pointers of the transfer included) and keeps it for the
// thread's next transfer; any other handle is closed.
void ReleaseHandle(const CurlLibrary& library, CURL* handle);

} // namespace net
