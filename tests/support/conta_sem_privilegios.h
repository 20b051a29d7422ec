// tests/support/conta_sem_privilegios.h — what only a user without root meets (a read-only
// file, a folder of another account), tried under root too: the test's block runs in a child
// that gives up root for an unprivileged test account.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>

namespace orvo::testing {

// The unprivileged account tests play another user with, "orvo-teste" (made with useradd when
// the machine lacks it, which only root can do; test programs running side by side make it
// once): its uid and gid, or nothing when it cannot be had.
struct ContaDeTeste {
  uid_t uid = 0;
  gid_t gid = 0;
};
std::optional<ContaDeTeste> ContaSemPrivilegios();

// Runs `block` in a child process that is not root: under root the child gives up root for the
// unprivileged test account (no supplementary groups, no capability left); otherwise it runs as
// the test's own user. The block uses the test framework's assertions as usual: the child's
// failures are printed as they happen, and the call fails the test when the child failed, could
// not give up root, or died. What the block reaches must be open to that account (a folder of
// the test is made under the system temporary folder by the block itself, or opened to others
// first).
void ComoUsuarioSemPrivilegios(const std::function<void()>& block);

}  // namespace orvo::testing
