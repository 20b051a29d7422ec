// A name service that hangs, loaded into a program under test with LD_PRELOAD: a look-up of a
// name ending in ".parado.invalid" never ends, as a DNS server that takes the question and never
// answers (or a name service module that hangs) keeps the system's resolver; every other name is
// looked up by the C library as usual.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>

static int Parado(const char* nome) {
  static const char kSufixo[] = ".parado.invalid";
  const size_t n = nome ? strlen(nome) : 0;
  return n >= sizeof kSufixo - 1 && strcasecmp(nome + n - (sizeof kSufixo - 1), kSufixo) == 0;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
  if (Parado(node))
    for (;;) pause();
  typedef int (*Original)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static Original original;
  if (!original) original = (Original)dlsym(RTLD_NEXT, "getaddrinfo");
  return original ? original(node, service, hints, res) : EAI_FAIL;
}
