#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_writer.h"

namespace trastes {

/// The desktop's writer: one thread of its own does the saves in the order they were posted.
class ThreadFileWriter final : public FileWriter {
 public:
  ThreadFileWriter();
  /// Does what is still posted, then stops its thread; nothing posted is dropped.
  ~ThreadFileWriter() override;
  ThreadFileWriter(const ThreadFileWriter&) = delete;
  ThreadFileWriter& operator=(const ThreadFileWriter&) = delete;

  void post(Work work, Done done) override;
  void collect() override;
  void finish() override;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<Work, Done>> todo_;
  std::vector<std::pair<Done, FileWrite>> finished_;
  bool working_ = false;  // the thread holds a work taken from todo_
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace trastes
