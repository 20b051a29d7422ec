/* monitor/tests/laco_de_comandos.h — the loop of the benchmarks' small C responders: says it
 * waits for commands, then answers what is in the folder (`responder`: 0 when there was nothing
 * to take, below 0 on a failure) each time the folder changes, until SIGTERM (heard through a
 * descriptor watched with the folder's, so a signal arriving between two waits is not lost).
 * 0 at SIGTERM, 1 on a failure. */
#ifndef ORVO_MONITOR_TESTS_LACO_DE_COMANDOS_H
#define ORVO_MONITOR_TESTS_LACO_DE_COMANDOS_H

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

static int ResponderAteOTermino(int (*responder)(void)) {
  sigset_t termino;
  sigemptyset(&termino);
  sigaddset(&termino, SIGTERM);
  sigprocmask(SIG_BLOCK, &termino, NULL);
  const int sinal = signalfd(-1, &termino, SFD_CLOEXEC);
  const int vigia = inotify_init1(IN_CLOEXEC);
  if (sinal < 0 || vigia < 0 || inotify_add_watch(vigia, ".", IN_MOVED_TO | IN_CLOSE_WRITE) < 0) return 1;
  puts("Aguardando comandos");
  fflush(stdout);
  char eventos[4096];
  for (;;) {
    if (responder() < 0) return 1;
    struct pollfd fds[2] = {{sinal, POLLIN, 0}, {vigia, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return 1;
    if (fds[0].revents != 0) break;
    if (read(vigia, eventos, sizeof eventos) < 0) return 1;
  }
  return 0;
}

#endif
