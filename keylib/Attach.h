// Whether the load-time attach bound the token API: without it no export may run.
#pragma once

namespace tesker {

bool IsAttached();

} // namespace tesker
