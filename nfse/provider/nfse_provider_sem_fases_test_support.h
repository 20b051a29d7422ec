// nfse/provider/nfse_provider_sem_fases_test_support.h — a provider for tests and benchmarks whose
// phases do nothing: every layout version, no web-service client, no request built or read. A test
// gives it the writer and reader it needs, or takes the bases' (TProvedorDeTeste).
#pragma once
#include <memory>

#include "nfse/provider/nfse_provider_base.h"
#include "nfse/webservice/nfse_webservice_base.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse::teste {

class TProvedorSemFases : public TOrvoNFSeXProvider {
 public:
  using TOrvoNFSeXProvider::TOrvoNFSeXProvider;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo) override { return nullptr; }
  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }
  void MontarPedidoEmissao(TNFSeEmiteResponse&) override {}
  void EnveloparPedidoEmissao(TNFSeEmiteResponse&) override {}
  void LerRespostaEmissao(TNFSeEmiteResponse&) override {}
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) override {}
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse&) override {}
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse&) override {}
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) override {}
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) override {}
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) override {}
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse&) override {}
  void EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse&) override {}
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse&) override {}
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override {}
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override {}
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override {}
  void MontarPedidoToken(TNFSeGerarTokenResponse&) override {}
  void EnveloparPedidoToken(TNFSeGerarTokenResponse&) override {}
  void LerRespostaToken(TNFSeGerarTokenResponse&) override {}
  void MontarPedidoEvento(TNFSeEnviarEventoResponse&) override {}
  void EnveloparPedidoEvento(TNFSeEnviarEventoResponse&) override {}
  void LerRespostaEvento(TNFSeEnviarEventoResponse&) override {}
  void MontarPedidoConsultaEvento(TNFSeConsultarEventoResponse&) override {}
  void EnveloparPedidoConsultaEvento(TNFSeConsultarEventoResponse&) override {}
  void LerRespostaConsultaEvento(TNFSeConsultarEventoResponse&) override {}
  void MontarPedidoConsultaDFe(TNFSeConsultarDFeResponse&) override {}
  void EnveloparPedidoConsultaDFe(TNFSeConsultarDFeResponse&) override {}
  void LerRespostaConsultaDFe(TNFSeConsultarDFeResponse&) override {}
  void MontarPedidoConsultaParam(TNFSeConsultarParamResponse&) override {}
  void EnveloparPedidoConsultaParam(TNFSeConsultarParamResponse&) override {}
  void LerRespostaConsultaParam(TNFSeConsultarParamResponse&) override {}
  void MontarPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) override {}
  void EnveloparPedidoConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) override {}
  void LerRespostaConsultaSeqRps(TNFSeConsultarSeqRpsResponse&) override {}
  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse&) override {}
  void EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse&) override {}
  void LerRespostaDANFSE(TNFSeObterDANFSEResponse&) override {}
};

// A provider of the tests: the base's defaults and codes, phases that do nothing, every layout
// version, and no web-service client of its own (a test makes the client it needs).
class TProvedorDeTeste : public TProvedorSemFases {
 public:
  using TProvedorSemFases::TProvedorSemFases;
  // The bases themselves: a test that converts notes gives its provider a layout of its own.
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeWClass>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TNFSeRClass>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
  using TOrvoNFSeXProvider::AssinarPedido;
};

}  // namespace orvo::nfse::teste
