// States of upload and download tasks, as stored in their rows.
#pragma once

namespace clouddisk {

enum TaskState { TASK_PAUSED = 0, TASK_ACTIVE = 1, TASK_REMOVE = 2 };

} // namespace clouddisk
