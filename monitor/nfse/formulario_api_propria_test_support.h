// monitor/nfse/formulario_api_propria_test_support.h — the example RPS of each own-API city of the
// local homologation service (nfse/providers/cidades_api_propria_linhas_test_support.h): the test
// company's national RPS of São Paulo moved to the row's municipality (the issuer, the taker and
// the place of the service there), with the web-service login the city knows where it asks one.
#pragma once
#include <regex>
#include <string>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "nfse/providers/cidade_api_propria_generica_test_support.h"

namespace orvo::monitor::teste {

// The example RPS of the row's city, in the NFS-e INI form with CR LF line ends.
inline std::string FormularioDaCidadeApiPropria(const nfse::teste::LinhaCidadeApiPropria& l) {
  std::string f = kFormularioNacional;
  f = std::regex_replace(f, std::regex("CodMun=3550308"), "CodMun=" + l.codigoIBGE);
  f = std::regex_replace(f, std::regex("xMun=Sao Paulo\r\nUF=SP"), "xMun=" + l.nome + "\r\nUF=" + l.uf);
  if (!l.usuarioWeb.empty())
    f.insert(f.find("[pre]"), "UsuarioWeb=" + l.usuarioWeb + "\r\nSenhaWeb=" + l.senhaWeb + "\r\n");
  return f;
}

}  // namespace orvo::monitor::teste
