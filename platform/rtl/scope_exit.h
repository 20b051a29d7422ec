// platform/rtl/scope_exit.h — clean-up that runs when a scope is left, however it is left (its end,
// a return, an exception): the "finally" of a step whose clean-up no object owns, such as giving a
// setting back its value or freeing a C library's object.
//
// The clean-up must not throw: it runs while an exception may already be on its way out, so the
// callable has to be declared noexcept. Where a clean-up step can fail (writing a file, a call that
// reports its own errors), keep the first exception by hand with std::exception_ptr instead.
//
//   const bool antes = opcoes.RetirarAcentos;
//   rtl::ScopeExit restaurar([&]() noexcept { opcoes.RetirarAcentos = antes; });
#pragma once
#include <type_traits>
#include <utility>

namespace orvo::rtl {

// Runs the clean-up when it goes out of scope.
template <class F>
class [[nodiscard]] ScopeExit {
  static_assert(std::is_nothrow_invocable_v<F&>, "the clean-up of a scope guard must be noexcept");

 public:
  explicit ScopeExit(F cleanup) noexcept(std::is_nothrow_move_constructible_v<F>) : cleanup_(std::move(cleanup)) {}
  ~ScopeExit() { cleanup_(); }

  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F cleanup_;
};

// Runs the clean-up when it goes out of scope unless Cancel() was called first: the undo of a step
// that only a failure further on must take back.
template <class F>
class [[nodiscard]] CancellableScopeExit {
  static_assert(std::is_nothrow_invocable_v<F&>, "the clean-up of a scope guard must be noexcept");

 public:
  explicit CancellableScopeExit(F cleanup) noexcept(std::is_nothrow_move_constructible_v<F>)
      : cleanup_(std::move(cleanup)) {}
  ~CancellableScopeExit() {
    if (active_) cleanup_();
  }

  CancellableScopeExit(const CancellableScopeExit&) = delete;
  CancellableScopeExit& operator=(const CancellableScopeExit&) = delete;

  // The clean-up will not run.
  void Cancel() noexcept { active_ = false; }

 private:
  F cleanup_;
  bool active_ = true;
};

}  // namespace orvo::rtl
