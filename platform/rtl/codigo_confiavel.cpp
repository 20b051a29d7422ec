// platform/rtl/codigo_confiavel.cpp
#include "platform/rtl/codigo_confiavel.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace orvo::rtl {

namespace {

bool DonoConfiavel(uid_t dono) { return dono == 0 || dono == geteuid(); }

// Every folder from the root down to the one holding `caminho` (an absolute path).
std::string MotivoDasPastas(const std::filesystem::path& caminho) {
  std::filesystem::path pasta;
  for (const auto& parte : caminho.parent_path()) {
    pasta /= parte;
    struct stat st {};
    if (::stat(pasta.c_str(), &st) != 0) return "pasta inacessível: " + pasta.string();
    if (!DonoConfiavel(st.st_uid)) return "pasta de outro usuário: " + pasta.string();
    // A folder others may write is safe only with the sticky bit (/tmp): nobody renames or
    // removes another's file there.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
      return "pasta gravável por outros usuários: " + pasta.string();
  }
  return {};
}

}  // namespace

std::string MotivoCodigoNaoConfiavel(const std::string& caminho) {
  if (caminho.find('/') == std::string::npos) return {};
  const std::filesystem::path dado = std::filesystem::absolute(caminho).lexically_normal();
  if (std::string motivo = MotivoDasPastas(dado); !motivo.empty()) return motivo;
  struct stat link {};
  if (::lstat(dado.c_str(), &link) != 0) return "arquivo não encontrado: " + caminho;
  if (S_ISLNK(link.st_mode) && !DonoConfiavel(link.st_uid)) return "link de outro usuário: " + caminho;
  char real[PATH_MAX];
  if (::realpath(dado.c_str(), real) == nullptr) return "arquivo não encontrado: " + caminho;
  if (std::string motivo = MotivoDasPastas(real); !motivo.empty()) return motivo;
  struct stat st {};
  if (::stat(real, &st) != 0 || !S_ISREG(st.st_mode)) return "não é um arquivo comum: " + caminho;
  if (!DonoConfiavel(st.st_uid)) return "arquivo de outro usuário: " + caminho;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "arquivo gravável por outros usuários: " + caminho;
  return {};
}

}  // namespace orvo::rtl
