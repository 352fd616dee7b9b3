// Tasks run on several threads: every task once, reports in the order of the tasks, failures
// counted, and as many at once as the jobs allow.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Batch.h"

namespace vrx::cli {
namespace {

TEST(Batch, ReportsComeInTheOrderOfTheTasks) {
  for (const int jobs : {1, 3, 16}) {
    std::vector<size_t> reported;
    std::string text;
    const size_t failed = RunTasks(
        50, jobs,
        [](size_t i) {
          if (i % 7 == 3) throw std::runtime_error("task " + std::to_string(i) + " threw");
          return TaskReport{i % 5 == 0, "task " + std::to_string(i) + "\n"};
        },
        [&](size_t i, const TaskReport& r) {
          reported.push_back(i);
          text += r.text;
        });
    std::vector<size_t> expected(50);
    std::string expectedText;
    size_t expectedFailed = 0;
    for (size_t i = 0; i < 50; ++i) {
      expected[i] = i;
      expectedText += "task " + std::to_string(i) + (i % 7 == 3 ? " threw\n" : "\n");
      expectedFailed += i % 7 == 3 || i % 5 == 0;
    }
    EXPECT_EQ(reported, expected) << jobs << " jobs";
    EXPECT_EQ(text, expectedText) << jobs << " jobs";
    EXPECT_EQ(failed, expectedFailed) << jobs << " jobs";
  }
}

// Four jobs run four tasks at once: each waits until all four are running (a run that did them
// one after another would only get there when the wait gives up, and fail).
TEST(Batch, JobsRunAtTheSameTime) {
  std::mutex lock;
  std::condition_variable changed;
  int running = 0;
  int sawAll = 0;
  RunTasks(
      4, 4,
      [&](size_t) {
        std::unique_lock<std::mutex> guard(lock);
        ++running;
        changed.notify_all();
        if (changed.wait_for(guard, std::chrono::seconds(60), [&] { return running == 4; })) ++sawAll;
        return TaskReport{};
      },
      [](size_t, const TaskReport&) {});
  EXPECT_EQ(sawAll, 4);
}

TEST(Batch, NoTasksNoReports) {
  int reports = 0;
  EXPECT_EQ(RunTasks(0, 8, [](size_t) { return TaskReport{true, ""}; }, [&](size_t, const TaskReport&) { ++reports; }),
            0u);
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace vrx::cli
