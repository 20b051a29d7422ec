// ecf/descritores_abertos_test_support.h — for the test builds of makers' libraries: the file
// descriptors of this process open on a path (a serial port), read from /proc/self/fd, so a
// library can tell whether the driver still holds the port it was lent.
#pragma once
#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orvo::testing {

inline std::vector<int> DescritoresAbertosEm(const std::string& caminho) {
  std::vector<int> r;
  if (caminho.empty()) return r;
  char real[PATH_MAX];
  if (!realpath(caminho.c_str(), real)) return r;
  DIR* d = opendir("/proc/self/fd");
  if (!d) return r;
  while (dirent* entrada = readdir(d)) {
    if (entrada->d_name[0] == '.') continue;
    const int fd = std::atoi(entrada->d_name);
    if (fd == dirfd(d)) continue;
    char alvo[PATH_MAX];
    const ssize_t t = readlink((std::string("/proc/self/fd/") + entrada->d_name).c_str(), alvo, sizeof alvo - 1);
    if (t <= 0) continue;
    alvo[t] = '\0';
    if (std::strcmp(alvo, real) == 0) r.push_back(fd);
  }
  closedir(d);
  return r;
}

}  // namespace orvo::testing
