// dfe/xml/dfe_comum_dist_dfe_int.h — the document-distribution request of the national
// environment: from the last NSU already received, for one NSU, or for one access key.
// Written as text by concatenation.
#pragma once
#include <cstdint>
#include <string>
#include "dfe/dfe_conversao.h"

namespace orvo::dfe {

class TDistDFeInt {
 public:
  // ANameSpace is the whole namespace attribute; the NF-e passes "nfeDadosMsg", "consChNFe",
  // "chNFe" and true.
  TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, std::string AtagconsChDFe,
              std::string AtagchDFe, bool AGerarcUFAutor);

  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  int32_t cUFAutor = 0;
  std::string CNPJCPF;  // reduced to its letters and digits by GerarXML
  std::string ultNSU, NSU, Chave;

  // The NSU query wins over the key query, which wins over the last-NSU query. NSUs are
  // numbers of up to 15 digits written with 15 (an empty last NSU is 0). An NSU that is no such
  // number raises EOrvoDFeException `ultNSU="abc": não é um NSU` (or `NSU=…`), and a CNPJCPF of
  // more than 14 characters `CNPJCPF="…": não é um CNPJ nem um CPF`: neither is sent as another.
  std::string GerarXML();
  // "yyyymmddhhnnss-con-dist-dfe.xml" at the current local time.
  std::string ObterNomeArquivo() const;

 private:
  std::string FpVersao, FpNameSpace, FptagGrupoMsg, FptagconsChDFe, FptagchDFe;
  bool FpGerarcUFAutor;
};

}  // namespace orvo::dfe
