#pragma once
// Running independent tasks (one chart each) on several threads, with their reports kept in
// the order of the tasks: a run's messages read the same whatever the number of threads.
#include <cstddef>
#include <functional>
#include <string>

namespace vrx::cli {

struct TaskReport {
  bool failed = false;
  std::string text;  // what the task has to say (complete lines), possibly nothing
};

// Runs task(i) for every i below `count` on up to `jobs` threads, the calling thread among
// them (one thread: all on the calling thread, in order); a thread that finishes a task takes
// the next one not yet started. An exception escaping a task fails it with its message. Each
// report is handed to `report` once it and every one before it are in, one call at a time.
// Returns the number of failed tasks.
size_t RunTasks(size_t count, int jobs, const std::function<TaskReport(size_t)>& task,
                const std::function<void(size_t, const TaskReport&)>& report);

}  // namespace vrx::cli
