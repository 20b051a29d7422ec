// platform/rtl/main_loop.h — running work on the main thread from other threads.
//
// The main thread is the one that starts the program. Another thread posts a call with
// RunOnMainThread and waits for it; the main thread's event loop runs the posted calls
// with ProcessMainThreadCalls (and may sleep in WaitForMainThreadCalls until one
// arrives). Calls run in the order they were posted.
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

}  // namespace orvo::rtl
