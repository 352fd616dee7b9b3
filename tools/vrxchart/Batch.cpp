/*
 * Threads draw task indices from a shared atomic counter and run the tasks unlocked; reports are
 * stored under one mutex, and whichever thread fills a gap passes on those waiting behind it.
 */
#include "Batch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vrx::cli {

namespace {

// A standard exception leaving a helper thread would end the whole program, so it becomes a failed
// report here.
TaskReport RunGuarded(const std::function<TaskReport(size_t)>& task, size_t i) {
  try {
    return task(i);
  } catch (const std::bad_alloc&) {
    return {true, "out of memory\n"};
  } catch (const std::exception& e) {
    return {true, std::string(e.what()) + "\n"};
  }
}

}  // namespace

size_t RunTasks(size_t count, int jobs, const std::function<TaskReport(size_t)>& task,
                const std::function<void(size_t, const TaskReport&)>& report) {
  std::vector<std::optional<TaskReport>> done(count);
  size_t nextReport = 0;
  size_t failed = 0;
  std::mutex lock;
  std::atomic<size_t> nextTask{0};
  auto work = [&] {
    for (size_t i; (i = nextTask.fetch_add(1)) < count;) {
      TaskReport r = RunGuarded(task, i);
      const std::lock_guard<std::mutex> guard(lock);
      failed += r.failed ? 1 : 0;
      done[i] = std::move(r);
      // If task 1 ends before task 0, its report waits; task 0's thread then passes on both.
      for (; nextReport < count && done[nextReport]; ++nextReport) {
        report(nextReport, *done[nextReport]);
        done[nextReport].reset();
      }
    }
  };
  // 3 tasks with 8 jobs give 3 threads, two of them helpers.
  const size_t threads = std::min(count, static_cast<size_t>(std::max(jobs, 1)));
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones there do the work
    }
  }
  work();
  // The helpers use this function's locals by reference, so they must end before it returns.
  for (std::thread& h : helpers) h.join();
  return failed;
}

}  // namespace vrx::cli
