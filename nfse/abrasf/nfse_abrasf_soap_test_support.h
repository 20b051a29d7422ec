// nfse/abrasf/nfse_abrasf_soap_test_support.h — what the tests of the ABRASF providers (1.00 and
// 2.0x) share to talk to the loopback HTTPS tax service: the component set up as a shop's (the
// test PKI's certificate, files saved in a temporary folder, the layout's schema), a
// municipality's SOAP 1.1 client carrying
// the header and the message as text in "nfseCabecMsg"/"nfseDadosMsg" (the reply's message is the
// text of "outputXML"), the SOAP 1.1 reply around a message, and the message as the tax service
// reads it from a recorded request.
#pragma once
#include <filesystem>
#include <regex>
#include <string>

#include "foundation/util_xmlhtml.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/webservice/nfse_webservice_transportes.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

inline constexpr const char* kNsWsdlAbrasf = "http://nfse.abrasf.org.br";

// The component as a shop sets it up for the layout's provider: the issuer, files saved under
// APasta (notes in "notas"), the test PKI's certificate and CA, and a schemas folder naming the
// layout's schema AEsquema as the provider's "nfse.xsd".
inline void PrepararComponenteAbrasf(TOrvoNFSeX& nfse, const std::filesystem::path& APasta,
                                     const std::filesystem::path& AEsquema, TVersaoNFSe AVersao,
                                     const std::string& ACnpj) {
  namespace fs = std::filesystem;
  auto& c = nfse.Configuracoes();
  c.Arquivos().SetPathSalvar(APasta.string());
  c.Arquivos().PathNFSe = (APasta / "notas").string();
  c.Geral().Salvar = true;
  c.Geral().SetVersao(AVersao);
  c.Geral().Emitente.CNPJ = ACnpj;
  c.Geral().Emitente.InscMun = "12345";
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.WebServices().Salvar = true;
  c.WebServices().SetTimeOut(3000);
  c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
  c.Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
  c.Certificados().SetSenha("1234");
  const fs::path esquemas = APasta / "esquemas";
  fs::create_directories(esquemas);
  fs::create_symlink(AEsquema, esquemas / "nfse.xsd");
  fs::create_symlink(AEsquema.parent_path() / "xmldsig-core-schema20020212.xsd",
                     esquemas / "xmldsig-core-schema20020212.xsd");
  c.Arquivos().SetPathSchemas(esquemas.string() + "/");
  c.Geral().MontarPathSchema = false;
}

// The component's emission response cleared and filled as the provider base fills it before the
// request is built: batch number, send mode and the provider's limits.
inline TNFSeEmiteResponse& NovaEmissaoAbrasf(TOrvoNFSeX& nfse, IOrvoNFSeXProvider& AProvedor,
                                             const std::string& ALote, TmodoEnvio AModo) {
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.Clear();
  r.NumeroLote = ALote;
  r.ModoEnvio = AModo;
  r.MinRps = AProvedor.ConfigGeral().NumMinRpsEnviar;
  r.MaxRps = AModo == TmodoEnvio::meUnitario ? AProvedor.ConfigGeral().NumMaxRpsGerar
                                             : AProvedor.ConfigGeral().NumMaxRpsEnviar;
  return r;
}

// The municipality's SOAP 1.1 client: each operation's request element holds the header and the
// message as text.
class TClienteAbrasfMunicipal : public TOrvoNFSeXWebserviceSoap11 {
 public:
  TClienteAbrasfMunicipal(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL)
      : TOrvoNFSeXWebserviceSoap11(AOwner, AMetodo, AURL, "POST", "text/xml; charset=utf-8") {
    UseOuterXml = false;
  }
  std::string Recepcionar(const std::string& C, const std::string& M) override {
    return Chamar("RecepcionarLoteRps", C, M);
  }
  std::string RecepcionarSincrono(const std::string& C, const std::string& M) override {
    return Chamar("RecepcionarLoteRpsSincrono", C, M);
  }
  std::string GerarNFSe(const std::string& C, const std::string& M) override { return Chamar("GerarNfse", C, M); }
  std::string ConsultarSituacao(const std::string& C, const std::string& M) override {
    return Chamar("ConsultarSituacaoLoteRps", C, M);
  }
  std::string ConsultarLote(const std::string& C, const std::string& M) override {
    return Chamar("ConsultarLoteRps", C, M);
  }
  std::string ConsultarNFSePorRps(const std::string& C, const std::string& M) override {
    return Chamar("ConsultarNfsePorRps", C, M);
  }
  std::string ConsultarNFSe(const std::string& C, const std::string& M) override {
    return Chamar("ConsultarNfse", C, M);
  }
  std::string ConsultarNFSePorFaixa(const std::string& C, const std::string& M) override {
    return Chamar("ConsultarNfsePorFaixa", C, M);
  }
  std::string ConsultarNFSeServicoTomado(const std::string& C, const std::string& M) override {
    return Chamar("ConsultarNfseServicoTomado", C, M);
  }
  std::string Cancelar(const std::string& C, const std::string& M) override { return Chamar("CancelarNfse", C, M); }
  std::string SubstituirNFSe(const std::string& C, const std::string& M) override {
    return Chamar("SubstituirNfse", C, M);
  }

 private:
  std::string Chamar(const std::string& AOperacao, const std::string& ACabecalho, const std::string& AMSG) {
    const std::string pedido = "<nfse:" + AOperacao + "Request><nfseCabecMsg>" +
                               foundation::TraduzirEntidadesXml(ACabecalho) + "</nfseCabecMsg><nfseDadosMsg>" +
                               foundation::TraduzirEntidadesXml(AMSG) + "</nfseDadosMsg></nfse:" + AOperacao +
                               "Request>";
    return EnviarRequisicao(std::string(kNsWsdlAbrasf) + "/" + AOperacao, pedido, {"outputXML"},
                            {std::string("xmlns:nfse=\"") + kNsWsdlAbrasf + "\""});
  }
};

// The text of the first element of that name in the request body, unescaped (the municipality's
// messages travel as text).
inline std::string TextoDoPedido(const orvo::testing::RecordedRequest& pedido, const std::string& elemento) {
  std::smatch m;
  std::regex_search(pedido.body, m, std::regex("<" + elemento + ">([\\s\\S]*?)</" + elemento + ">"));
  return m.empty() ? "" : foundation::TraduzirEntidadesXml(m[1].str(), true);
}

// The request as the tax service reads it: the body is the message carried in "nfseDadosMsg".
inline orvo::testing::RecordedRequest MensagemDoPedido(const orvo::testing::RecordedRequest& pedido) {
  orvo::testing::RecordedRequest r = pedido;
  r.body = TextoDoPedido(pedido, "nfseDadosMsg");
  return r;
}

// The message with only its n-th signature kept, so each RPS's signature is verified on its own
// over the bytes received.
inline orvo::testing::RecordedRequest SoComAssinatura(const orvo::testing::RecordedRequest& mensagem, size_t n) {
  orvo::testing::RecordedRequest r = mensagem;
  r.body.clear();
  size_t pos = 0, indice = 0;
  for (size_t inicio; (inicio = mensagem.body.find("<Signature", pos)) != std::string::npos; ++indice) {
    const size_t fim = mensagem.body.find("</Signature>", inicio) + std::string("</Signature>").size();
    r.body += mensagem.body.substr(pos, inicio - pos);
    if (indice == n) r.body += mensagem.body.substr(inicio, fim - inicio);
    pos = fim;
  }
  r.body += mensagem.body.substr(pos);
  return r;
}

// The SOAP 1.1 reply of the municipality around its message (carried as text in "outputXML").
inline std::string SoapDeResposta(const std::string& resposta) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<ns2:RecepcionarLoteRpsSincronoResponse xmlns:ns2=\"http://nfse.abrasf.org.br\"><outputXML>" +
         foundation::TraduzirEntidadesXml(resposta) +
         "</outputXML></ns2:RecepcionarLoteRpsSincronoResponse></soap:Body></soap:Envelope>";
}

}  // namespace orvo::nfse::teste
