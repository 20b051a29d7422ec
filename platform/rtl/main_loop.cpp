#include "platform/rtl/main_loop.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace orvo::rtl {
namespace {

// The thread that runs the program's static initialisation is the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();

struct PostedCall {
  const std::function<void()>* call;
  bool done = false;
  std::exception_ptr error;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable_any posted;  // wakes a thread waiting in WaitForMainThreadCalls
  std::condition_variable finished;  // wakes the threads waiting for their calls
  std::deque<std::shared_ptr<PostedCall>> calls;
  MainThreadWaker waker;
};

// Never destroyed: a background thread (a mail being sent, a connection) may still be waiting
// for its call when the program ends, and destroying a condition variable that has waiters
// blocks the exit for ever.
Queue& TheQueue() {
  static Queue* const queue = new Queue;
  return *queue;
}

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void RunOnMainThread(const std::function<void()>& call) {
  if (IsMainThread()) {
    call();
    return;
  }
  Queue& q = TheQueue();
  auto entry = std::make_shared<PostedCall>();
  entry->call = &call;
  std::unique_lock lock(q.mutex);
  q.calls.push_back(entry);
  q.posted.notify_all();
  if (q.waker.wake != nullptr) q.waker.wake(q.waker.context);
  q.finished.wait(lock, [&] { return entry->done; });
  if (entry->error) std::rethrow_exception(entry->error);
}

int ProcessMainThreadCalls() {
  Queue& q = TheQueue();
  std::deque<std::shared_ptr<PostedCall>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.calls);
  }
  for (auto& entry : batch) {
    try {
      (*entry->call)();
    } catch (...) {
      entry->error = std::current_exception();
    }
    std::lock_guard lock(q.mutex);
    entry->done = true;
    q.finished.notify_all();
  }
  return static_cast<int>(batch.size());
}

bool WaitForMainThreadCalls(std::chrono::milliseconds timeout) {
  Queue& q = TheQueue();
  std::unique_lock lock(q.mutex);
  return q.posted.wait_for(lock, timeout, [&] { return !q.calls.empty(); });
}

bool WaitForMainThreadCalls(std::stop_token stop) {
  Queue& q = TheQueue();
  std::unique_lock lock(q.mutex);
  return q.posted.wait(lock, stop, [&] { return !q.calls.empty(); });
}

MainThreadWaker SetMainThreadWaker(MainThreadWaker waker) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  const MainThreadWaker before = q.waker;
  q.waker = waker;
  if (q.waker.wake != nullptr && !q.calls.empty()) q.waker.wake(q.waker.context);
  return before;
}

}  // namespace orvo::rtl
