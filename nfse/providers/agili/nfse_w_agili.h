// nfse/providers/agili/nfse_w_agili.h — the Agili RPS: the document "Rps" holding the declaration
// "InfDeclaracaoPrestacaoServico" (layout version "1.00"): the issuer with its digital key, the RPS,
// the taker (a taker abroad by its street text and country), the coded groups in Agili's negative
// codes, the amounts Agili's schema has a place for, the activity code the municipality names, and
// one "DadosServico" per service item. Nothing of it is signed.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

// The CNAE code as Agili writes it: its digits, laid out "99.9.9-9.99" when there are exactly seven.
std::string FormatarCnaeAgili(std::string_view ACodigo);
// A service code as Agili's service-list number: its digits as a number, with a point before the
// last two digits when there are more than two ("01.07" gives "1.07", "7" gives "7").
std::string FormatarItemLei116Agili(std::string_view ACodigo);

class TNFSeW_Agili : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  // The base options, then the activity element's name ("NomeTagAtividadeEconomica", trimmed;
  // "CodigoCnaeAtividadeEconomica" without it) and the service elements "NaoGerarTag" drops.
  void AjustarOpcoesGravacao() override;
  bool GerarXml() override;

  std::string FpAtividadeEconomica;
  int FpNrOcorrCodigoCnae = 1;
  int FpNrOcorrItemLei116 = 1;

 protected:
  TNode GravarDeclaracao();
  TNode GravarIdentificacaoPrestador();
  TNode GravarRps();
  TNode GravarTomador();
  TNode GravarEndereco();
  TNode GravarEnderecoExterior();
  TNode GravarPais(bool nacional);
  TNode GravarIntermediario();
  // A group holding the one "Codigo" (its "Descricao" is never written).
  TNode GravarCodigo(const char* AGrupo, const std::string& ACodigo);
  void GravarAtividade(dfe::TOrvoXmlNode& ADeclaracao);
  TNode GravarListaServico();
};

}  // namespace orvo::nfse
