// nfse/providers/el/nfse_w_el.h — EL's own RPS document: the root "Rps" without namespace, the
// RPS identification, the provider and taker with their addresses, the intermediary when named
// ("IdentificacaoIntermediario", as the service's schema names it),
// one "Servico" per item and the amounts.
//
// The item code goes as given (formatted without left zeros when the municipality says
// "NaoFormatarItemServico"); rates are divided by 100 unless "NaoDividir100", written with four
// decimals (two with "Aliquota2Casas"). More than 50 items are all written, with one alert.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_EL : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  void AjustarOpcoesGravacao() override;

 private:
  TNode GravarIdentificacaoRps();
  TNode GravarDadosPrestador();
  TNode GravarDadosTomador();
  // "IdentificacaoPrestador" or "IdentificacaoTomador" of the party's identification.
  TNode GravarIdentificacao(const char* ATag, const TIdentificacao& AId);
  TNode GravarEndereco(const TEndereco& AEndereco);
  TNode GravarContato(const TContato& AContato);
  TNode GravarIntermediario();
  TNode GravarServicos();
  TNode GravarValores();
  // The text with the form's line-break mark and its real line breaks as EL's break (the
  // municipality's "QuebradeLinha").
  std::string ComQuebraDoProvedor(const std::string& ATexto);
};

}  // namespace orvo::nfse
