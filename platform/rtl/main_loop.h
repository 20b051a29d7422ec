// platform/rtl/main_loop.h — running work on the main thread from other threads.
//
// The main thread is the one that starts the program. Another thread posts a call with
// RunOnMainThread and waits for it; the main thread's event loop runs the posted calls
// with ProcessMainThreadCalls, woken by the waker it sets (SetMainThreadWaker) or asleep in
// WaitForMainThreadCalls until one arrives. Calls run in the order they were posted.
#pragma once
#include <chrono>
#include <functional>
#include <stop_token>

namespace orvo::rtl {

// Whether the calling thread is the main thread.
bool IsMainThread();

// Runs `call` on the main thread and waits until it has run. On the main thread itself
// it runs at once. An exception thrown by `call` is raised again in the calling thread.
void RunOnMainThread(const std::function<void()>& call);

// Runs every call posted so far (on the main thread); returns how many ran. Calls posted
// while they run wait for the next turn.
int ProcessMainThreadCalls();

// Waits until a call is posted or the time runs out; true when a call is waiting.
bool WaitForMainThreadCalls(std::chrono::milliseconds timeout);
// Waits until a call is posted or a stop is requested; true when a call is waiting.
bool WaitForMainThreadCalls(std::stop_token stop);

// What wakes the main thread's loop when a call is posted: `wake(context)`, called by the
// posting thread (with the queue locked, so it must only signal, never wait or post). Set
// while calls are waiting, it is called at once.
struct MainThreadWaker {
  void (*wake)(void* context) = nullptr;
  void* context = nullptr;
};
// Sets the waker (an empty one: none) and returns the one it replaces.
MainThreadWaker SetMainThreadWaker(MainThreadWaker waker);

}  // namespace orvo::rtl
