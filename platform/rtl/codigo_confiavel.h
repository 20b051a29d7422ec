// platform/rtl/codigo_confiavel.h — whether a library or program that a setting names may be
// loaded or run as this process's own code. A file that another account can replace (write
// it, or rename something over it in its folder) would run that account's code with the
// monitor's rights, so only files owned by root or by this process's user, in folders of
// those same owners, none of them writable by anyone else, are accepted.
#pragma once
#include <string>

namespace orvo::rtl {

// Empty when the file may be loaded or run; otherwise why not, in the user's words. A bare
// name (no folder) is accepted: the system looks it up in its own library or program folders.
// A symbolic link is followed; the link and every folder on the way to it and to its target
// must pass as well.
std::string MotivoCodigoNaoConfiavel(const std::string& caminho);

}  // namespace orvo::rtl
