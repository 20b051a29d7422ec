// monitor/nfse/formulario_abrasf2_test_support.h — the example RPS of each ABRASF 2.0x city of the
// local homologation service: Giss's and ISSNet's own forms, and for every other row the test
// company's RPS of Jundiai moved to the row's municipality (the service, both parties and the
// place of the service there).
#pragma once
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "nfse/providers/cidade_abrasf2_generica_test_support.h"

namespace orvo::monitor::teste {

// The example's file name the service writes beside its records.
inline std::string ExemploDaCidadeAbrasf2(const nfse::teste::LinhaCidadeAbrasf2& l) {
  return std::string(l.registros) + "-exemplo.ini";
}

// The example RPS of the row's city, in the NFS-e INI form with CR LF line ends.
inline std::string FormularioDaCidadeAbrasf2(const nfse::teste::LinhaCidadeAbrasf2& l) {
  const std::string provedor = l.provedor;
  if (provedor == "Giss") return kFormularioGiss;
  if (provedor == "ISSNet") return kFormularioISSNet;
  std::string f = kFormularioGiss;
  f = std::regex_replace(f, std::regex("CodMun=3525904"), std::string("CodMun=") + l.codigoIBGE);
  f = std::regex_replace(f, std::regex("xMun=Jundiai\r\nUF=SP"), std::string("xMun=") + l.nome + "\r\nUF=" + l.uf);
  if (*l.senhaWeb) f.insert(f.find("[pre]\r\n"), std::string("SenhaWeb=") + l.senhaWeb + "\r\n");
  if (*l.usuarioWeb) f.insert(f.find("[pre]\r\n"), std::string("UsuarioWeb=") + l.usuarioWeb + "\r\n");
  if (*l.codigoCnae) f += std::string("CodigoCnae=") + l.codigoCnae + "\r\n";
  return f;
}

}  // namespace orvo::monitor::teste
