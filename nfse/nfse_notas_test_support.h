// nfse/nfse_notas_test_support.h — what the tests of the note list, the service steps and the
// own-layout base share: a small note layout (the RPS written as one XML text, an RPS or a
// returned NFS-e read back), a web-service client over SOAP 1.2 that records the operation it
// was asked for, and a provider on the own-layout base whose wrappers and reply readers are the
// tests' own, set up against a loopback HTTPS service that demands the test PKI's client
// certificate.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/provider/nfse_provider_proprio.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "nfse/xml/nfse_xml_reader.h"
#include "nfse/xml/nfse_xml_writer.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

inline constexpr const char* kNsRpsTeste = "http://nfse.teste/rps";

// The RPS in one text: its number, series, provider CNPJ and batch number.
class TEscritorRpsDeTeste : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override {
    const TNFSe& n = *NFSe;
    FConteudoTxt.Add(std::string("<Rps xmlns=\"") + kNsRpsTeste + "\"><InfRps Id=\"rps" + n.IdentificacaoRps.Numero +
                     "\"><NumeroRps>" + n.IdentificacaoRps.Numero + "</NumeroRps><Serie>" + n.IdentificacaoRps.Serie +
                     "</Serie><Cnpj>" + n.Prestador.IdentificacaoPrestador.CpfCnpj + "</Cnpj><Lote>" + n.NumeroLote +
                     "</Lote><Tomador>" + n.Tomador.RazaoSocial + "</Tomador></InfRps></Rps>");
    return true;
  }
};

// An RPS (InfRps) or a returned NFS-e (Nfse/InfNfse, an NFS-e number in Numero) read back.
class TLeitorNotaDeTeste : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override {
    Arquivo = NormatizarXml(Arquivo);
    tpXML = XmlEhNFSe(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    AnalisarArquivo();
    TNode no = Document().Root();
    for (const char* nome : {"Nfse", "InfNfse", "InfRps"})
      if (TNode filho = Filho(no, nome)) no = filho;
    NFSe->Numero = Texto(no, "Numero");
    NFSe->CodigoVerificacao = Texto(no, "CodigoVerificacao");
    NFSe->IdentificacaoRps.Numero = Texto(no, "NumeroRps");
    NFSe->IdentificacaoRps.Serie = Texto(no, "Serie");
    NFSe->Prestador.IdentificacaoPrestador.CpfCnpj = Texto(no, "Cnpj");
    NFSe->Tomador.RazaoSocial = Texto(no, "Tomador");
    return true;
  }
};

// A returned NFS-e of the test layout, its verification code "V<numero>" unless given.
inline std::string CompNfseDeTeste(const std::string& numero, const std::string& rps, const std::string& serie = "1",
                                   const std::string& cnpj = "12345678000195", const std::string& verificacao = "") {
  return "<CompNfse><Nfse><InfNfse><Numero>" + numero + "</Numero><CodigoVerificacao>" +
         (verificacao.empty() ? "V" + numero : verificacao) + "</CodigoVerificacao><NumeroRps>" + rps +
         "</NumeroRps><Serie>" + serie + "</Serie><Cnpj>" + cnpj +
         "</Cnpj><Tomador>Cliente</Tomador></InfNfse></Nfse></CompNfse>";
}

class TProvedorProprioDeTeste;

// SOAP 1.2 client of the tests: every operation a test uses sends the message as it is and
// records its name in the provider.
class TClienteProprioDeTeste : public TOrvoNFSeXWebserviceSoap12 {
 public:
  TClienteProprioDeTeste(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                         std::vector<std::string>& AOperacoes)
      : TOrvoNFSeXWebserviceSoap12(AOwner, AMetodo, AURL, "POST", "application/soap+xml"), FOperacoes(AOperacoes) {}

  std::string Recepcionar(const std::string&, const std::string& M) override { return Chamar("Recepcionar", M); }
  std::string RecepcionarSincrono(const std::string&, const std::string& M) override {
    return Chamar("RecepcionarSincrono", M);
  }
  std::string GerarNFSe(const std::string&, const std::string& M) override { return Chamar("GerarNFSe", M); }
  std::string TesteEnvio(const std::string&, const std::string& M) override { return Chamar("TesteEnvio", M); }
  std::string ConsultarNFSe(const std::string&, const std::string& M) override { return Chamar("ConsultarNFSe", M); }
  std::string ConsultarNFSePorFaixa(const std::string&, const std::string& M) override {
    return Chamar("ConsultarNFSePorFaixa", M);
  }
  std::string SubstituirNFSe(const std::string&, const std::string& M) override { return Chamar("SubstituirNFSe", M); }

 private:
  std::string Chamar(const std::string& AOperacao, const std::string& AMSG) {
    FOperacoes.push_back(AOperacao);
    MsgOrig = AMSG;
    return EnviarRequisicao("http://nfse.teste/" + AOperacao, AMSG, {"Resposta"});
  }
  std::vector<std::string>& FOperacoes;
};

// A provider on the own-layout base: its batch wrapped in <EnviarLoteRpsEnvio>, the reply's
// protocol and returned NFS-e read into the response and the notes; the wrappers' parameter
// objects and the phases that ran are kept for the tests.
class TProvedorProprioDeTeste : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  using TOrvoNFSeProviderProprio::EnveloparPedidoSubstituiNFSe;

  std::string Url;
  std::vector<std::string> Operacoes;
  std::vector<std::string> Fases;
  TNFSeParamsResponse UltimosParams;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return std::make_unique<TClienteProprioDeTeste>(Owner(), AMetodo, Url, Operacoes);
  }
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TEscritorRpsDeTeste>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TLeitorNotaDeTeste>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }

  void EnveloparPedidoEmissao(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override {
    UltimosParams = P;
    R.ArquivoEnvio = "<" + P.Prefixo + P.TagEnvio + P.NameSpace + "><" + P.Prefixo + "LoteRps" + P.IdAttr + P.Versao +
                     P.NameSpace2 + "><" + P.Prefixo + "NumeroLote>" + R.NumeroLote + "</" + P.Prefixo +
                     "NumeroLote>" + P.Xml + "</" + P.Prefixo + "LoteRps></" + P.Prefixo + P.TagEnvio + ">";
  }
  // The protocol, and each returned NFS-e stored in the note of its RPS (or a new one) and saved.
  void LerRespostaEmissao(TNFSeEmiteResponse& R) override {
    Fases.push_back("LerRespostaEmissao");
    R.Protocolo = RecortarElementoXml(R.ArquivoRetorno, "Protocolo", false, false);
    const std::string nota = RecortarElementoXml(R.ArquivoRetorno, "CompNfse", true, false);
    if (!nota.empty()) {
      TNotaFiscal* dona =
          Owner().NotasFiscais().FindByRps(RecortarElementoXml(nota, "NumeroRps", false, false));
      GravarArquivoNfse(*GuardarXmlNfse(dona, nota));
    }
    const std::string erro = RecortarElementoXml(R.ArquivoRetorno, "Erro", false, false);
    if (!erro.empty()) {
      auto* m = R.Erros.New();
      m->Codigo = "E1";
      m->Descricao = erro;
    }
  }

  // A cancellation request of its own, refused without an NFS-e number.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override {
    Fases.push_back("MontarPedidoCancelaNFSe");
    if (R.InfCancelamento.NumeroNFSe.empty()) {
      auto* m = R.Erros.New();
      m->Codigo = Cod108;
      m->Descricao = Desc108;
      m->Correcao = "Informe o número";
      auto* a = R.Alertas.New();
      a->Codigo = "A1";
      return;
    }
    R.ArquivoEnvio = "<ns3:CancelarNfseEnvio xmlns:ns3=\"http://nfse.teste/canc\"><Pedido><Numero>" +
                     R.InfCancelamento.NumeroNFSe + "</Numero><Motivo>" + R.InfCancelamento.MotCancelamento +
                     "</Motivo></Pedido></ns3:CancelarNfseEnvio>";
  }
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override {
    Fases.push_back("MontarPedidoSubstituiNFSe");
    TOrvoNFSeProviderProprio::MontarPedidoSubstituiNFSe(R);
  }
  void EnveloparPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R, TNFSeParamsResponse& P) override {
    UltimosParams = P;
    R.ArquivoEnvio = "<" + P.TagEnvio + P.NameSpace + "><SubstituicaoNfse" + P.IdAttr + "><Pedido>" + R.PedCanc +
                     "</Pedido>" + P.Xml + "</SubstituicaoNfse></" + P.TagEnvio + ">";
  }
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override { Fases.push_back("LerRespostaSubstituiNFSe"); }

  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& R) override {
    R.ArquivoEnvio = "<ConsultarNfseEnvio><Numero>" + R.InfConsultaNFSe.NumeroIniNFSe + "</Numero></ConsultarNfseEnvio>";
  }
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) override {
    R.ArquivoEnvio = "<ConsultarNfseFaixaEnvio/>";
  }
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) override {
    Fases.push_back("LerRespostaConsultaNFSePorNumero");
  }
};

// A component against the loopback HTTPS service (client certificate required) with the
// own-layout test provider, files saved into a scratch folder and every status change recorded.
class ServicoNFSe : public ::testing::Test {
 protected:
  ServicoNFSe() {
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSalvar(pasta.path().string());
    c.Arquivos().PathNFSe = (pasta / "notas").string();
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    c.WebServices().SetTimeOut(3000);
    c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
    provedor = TOrvoNFSeXProvider::Criar<TProvedorProprioDeTeste>(&nfse);
    // The test layout has no schema.
    provedor->ConfigSchemas().Validar = false;
    provedor->Url = servico->Url("/nfse");
    nfse.DefinirProvider(provedor);
    nfse.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfse.Status()); };
  }

  // A note of the component with its RPS number, series and provider CNPJ.
  TNotaFiscal& NovaNota(const std::string& rps, const std::string& serie = "1",
                        const std::string& cnpj = "12345678000195") {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    nota.NFSe().IdentificacaoRps.Numero = rps;
    nota.NFSe().IdentificacaoRps.Serie = serie;
    nota.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = cnpj;
    return nota;
  }

  static std::vector<std::string> Codigos(const TNFSeEventoCollection& lista) {
    std::vector<std::string> codigos;
    for (const TNFSeEventoCollectionItem* m : lista) codigos.push_back(m->Codigo);
    return codigos;
  }

  std::unique_ptr<orvo::testing::TaxServiceStandIn> servico = std::make_unique<orvo::testing::TaxServiceStandIn>();
  orvo::testing::TempDir pasta;
  TOrvoNFSeX nfse;
  std::shared_ptr<TProvedorProprioDeTeste> provedor;
  std::vector<TStatusOrvoNFSe> estados;
};

}  // namespace orvo::nfse::teste
