#include "tests/support/conta_sem_privilegios.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace orvo::testing {

std::optional<ContaDeTeste> ContaSemPrivilegios() {
  static constexpr const char* kConta = "orvo-teste";
  // Test programs running side by side make the account once: the others wait on the lock and
  // then find it.
  const int trava = ::open("/tmp/orvo-conta-de-teste.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (trava >= 0) (void)::flock(trava, LOCK_EX);
  std::optional<ContaDeTeste> conta;
  for (int vez = 0; vez < 4; ++vez) {
    if (const passwd* pw = ::getpwnam(kConta)) {
      if (pw->pw_uid != 0) conta = ContaDeTeste{pw->pw_uid, pw->pw_gid};
      break;
    }
    if (::geteuid() != 0) break;
    // useradd gives up at once when another program holds the account files; it is tried again.
    (void)!std::system((std::string("useradd --system --no-create-home --shell /usr/sbin/nologin ") + kConta +
                        " >/dev/null 2>&1").c_str());
  }
  if (trava >= 0) ::close(trava);
  return conta;
}

void ComoUsuarioSemPrivilegios(const std::function<void()>& block) {
  std::optional<ContaDeTeste> conta;
  if (::geteuid() == 0) {
    conta = ContaSemPrivilegios();
    if (!conta) {
      ADD_FAILURE() << "the unprivileged test account orvo-teste could not be had";
      return;
    }
  }
  const ::testing::TestResult* resultado = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int partes_antes = resultado->total_part_count();
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t filho = ::fork();
  if (filho < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return;
  }
  if (filho == 0) {
    constexpr int kSemTrocaDeConta = 64;
    if (conta && (::setgroups(0, nullptr) != 0 || ::setgid(conta->gid) != 0 || ::setuid(conta->uid) != 0 ||
                  ::geteuid() == 0 || ::setuid(0) == 0))
      ::_exit(kSemTrocaDeConta);
    try {
      block();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "exception";
    }
    bool falhou = false;
    for (int i = partes_antes; i < resultado->total_part_count(); ++i)
      falhou = falhou || resultado->GetTestPartResult(i).failed();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(falhou ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(filho, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 64) {
    ADD_FAILURE() << "the child could not give up root for the account orvo-teste";
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child without root failed (its failures are above) or died; status " << status;
  }
}

}  // namespace orvo::testing
