#include "platform/thread_file_writer.h"

namespace trastes {

ThreadFileWriter::ThreadFileWriter() : thread_([this] { run(); }) {}

ThreadFileWriter::~ThreadFileWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ThreadFileWriter::post(Work work, Done done) {
  {
    const std::lock_guard lock(mutex_);
    todo_.emplace_back(std::move(work), std::move(done));
  }
  changed_.notify_all();
}

void ThreadFileWriter::collect() {
  std::vector<std::pair<Done, FileWrite>> finished;
  {
    const std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }
  // Outside the lock: a done may post again.
  for (auto& [done, result] : finished) done(result);
}

void ThreadFileWriter::finish() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return todo_.empty() && !working_; });
      if (finished_.empty()) return;
    }
    // A done may post more work, so the loop waits again until nothing is left to collect.
    collect();
  }
}

void ThreadFileWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
    // An empty queue here means stopping_ is set, so the thread leaves only after the last posted
    // work.
    if (todo_.empty()) return;
    auto [work, done] = std::move(todo_.front());
    todo_.pop_front();
    working_ = true;
    // The lock is let go so that post() and collect() need not wait for a slow work.
    lock.unlock();
    FileWrite result = work();
    lock.lock();
    working_ = false;
    finished_.emplace_back(std::move(done), std::move(result));
    changed_.notify_all();
  }
}

}  // namespace trastes
