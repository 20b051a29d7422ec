// nfse/providers/nfse_abrasf1_membros_test_support.h — what the tests of the municipal providers on
// ABRASF 1.00 share: the six operations of the layout's service, a call of one of them on a
// client, and a fixture of a shop whose municipality the table names for the provider, each
// operation on its own path of the loopback city (the client-certificate port, or the plain TLS
// port for a city that takes none), the schemas of the provider's folder of the shared data.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

// One operation of the layout's service: the municipality table's key and the client method.
struct OperacaoAbrasf1 {
  const char* chave;
  TMetodo metodo;
};
inline constexpr OperacaoAbrasf1 kOperacoesAbrasf1[] = {
    {"Recepcionar", TMetodo::tmRecepcionar},
    {"ConsultarSituacao", TMetodo::tmConsultarSituacao},
    {"ConsultarLote", TMetodo::tmConsultarLote},
    {"ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps},
    {"ConsultarNFSe", TMetodo::tmConsultarNFSe},
    {"CancelarNFSe", TMetodo::tmCancelarNFSe},
};

inline const char* ChaveAbrasf1(TMetodo AMetodo) {
  for (const OperacaoAbrasf1& o : kOperacoesAbrasf1)
    if (o.metodo == AMetodo) return o.chave;
  throw std::logic_error("no ABRASF 1.00 operation for the method");
}

// The client's operation of the method called with the header and the message.
inline std::string ChamarOperacaoAbrasf1(TOrvoNFSeXWebservice& ACliente, TMetodo AMetodo,
                                         const std::string& ACabecalho, const std::string& AMensagem) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return ACliente.Recepcionar(ACabecalho, AMensagem);
    case TMetodo::tmConsultarSituacao: return ACliente.ConsultarSituacao(ACabecalho, AMensagem);
    case TMetodo::tmConsultarLote: return ACliente.ConsultarLote(ACabecalho, AMensagem);
    case TMetodo::tmConsultarNFSePorRps: return ACliente.ConsultarNFSePorRps(ACabecalho, AMensagem);
    case TMetodo::tmConsultarNFSe: return ACliente.ConsultarNFSe(ACabecalho, AMensagem);
    case TMetodo::tmCancelarNFSe: return ACliente.Cancelar(ACabecalho, AMensagem);
    default: throw std::logic_error("no ABRASF 1.00 operation for the method");
  }
}

// What the city must find in the request of one operation.
struct EnvelopeEsperado {
  TMetodo metodo;
  const char* elemento;                      // the operation element, qualified
  orvo::testing::LocalDoNameSpace local;     // where its prefix is declared
  const char* acao;                          // the raw SOAPAction value
  Carregador carregador;                     // where and how the message travels
  const char* filhoCabecalho = nullptr;      // the header's child (packed as the message); none:
                                             // the header is not sent
};

// The message every envelope test sends: a taker "A & B" and a "]]>" that must not end a CDATA
// section early; the header the provider is handed (none of these providers sends it).
inline const std::string kMensagemDeTeste = "<m q=\"]]>\">A &amp; B</m>";
inline const std::string kCabecalhoDeTeste = "<cabecalhoDeTeste/>";

// A reply element of the layout (its namespace AN) carrying one message: code and text.
inline std::string RecusaAbrasf1(const std::string& AElemento, const std::string& ACodigo, const std::string& ATexto,
                                 const std::string& ANs = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd") {
  return "<" + AElemento + " xmlns=\"" + ANs + "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>" + ACodigo +
         "</Codigo><Mensagem>" + ATexto + "</Mensagem></MensagemRetorno></ListaMensagemRetorno></" + AElemento + ">";
}

// A shop of the municipality the table names for a provider, on the loopback city.
class MembroAbrasf1NaPrefeitura : public ::testing::Test {
 protected:
  struct Opcoes {
    std::string provedor;          // the table's provider section ("DBSeller")
    std::string versao = "1.00";
    std::string params;            // the municipality's Params ("" none)
    bool semCertificado = false;   // the city's plain TLS port (no client certificate)
    std::string pfx = "company.pfx";
    dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    std::string esquemas;          // the provider's folder of schemas ("" validation off)
    std::vector<std::string> outrasOperacoes;  // keys beyond the layout's six ("GerarNFSe"), each on
                                               // its own path too
    std::map<std::string, std::string> extras;  // further keys of the provider section
  };

  void Preparar(const Opcoes& o) {
    FOpcoes = o;
    TabelaMunicipal t;
    t.provedor = o.provedor;
    t.versao = o.versao;
    t.extras = o.extras;
    if (!o.params.empty()) t.extras["Params"] = o.params;
    std::vector<std::string> chaves = o.outrasOperacoes;
    for (const OperacaoAbrasf1& op : kOperacoesAbrasf1) chaves.push_back(op.chave);
    for (const std::string& chave : chaves) {
      const std::string url = o.semCertificado ? cidade.UrlSemCertificado(Caminho(chave)) : cidade.Url(Caminho(chave));
      t.homologacao[chave] = url;
      t.producao[chave] = url;
    }
    // A fresh component for each set-up: the component reads its municipality table once.
    FComponente = std::make_unique<TOrvoNFSeX>();
    TOrvoNFSeX& nfse = *FComponente;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, o.ambiente);
    nfse.Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / o.pfx).string());
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    if (o.esquemas.empty()) {
      if (nfse.Provider()) Provedor().ConfigSchemas().Validar = false;
    } else {
      nfse.Configuracoes().Arquivos().SetPathSchemas(PastaEsquemas().string() + "/");
    }
  }
  std::filesystem::path PastaEsquemas() const {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / FOpcoes.esquemas;
  }
  std::string Caminho(const std::string& chave) const { return "/" + FOpcoes.provedor + "/" + chave; }
  TOrvoNFSeX& nfse() { return *FComponente; }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse().Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The client the provider makes for the operation (the city's address of it).
  std::unique_ptr<TOrvoNFSeXWebservice> Cliente(TMetodo AMetodo) { return Provedor().InstanciarWebservice(AMetodo); }
  // The request the client sent for the operation, the city answering `resposta` raw.
  orvo::testing::RecordedRequest Enviar(TMetodo AMetodo, const std::string& ACabecalho, const std::string& AMensagem,
                                        std::string* AResposta = nullptr, const std::string& resposta = "<a>ok</a>") {
    const std::string caminho = Caminho(ChaveAbrasf1(AMetodo));
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(caminho, orvo::testing::RespostaCrua("text/xml", resposta));
    const std::string r = ChamarOperacaoAbrasf1(*Cliente(AMetodo), AMetodo, ACabecalho, AMensagem);
    if (AResposta) *AResposta = r;
    const auto pedidos = cidade.Servico.Requests();
    if (pedidos.size() != 1) throw std::logic_error("expected one request");
    return pedidos[0];
  }
  // A note of the layout with every group the ABRASF 1.00 writer takes, RPS number ANumero.
  TNFSe& NovaNota(const std::string& ANumero = "15") {
    TNFSe& n = nfse().NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = ANumero;
    n.RpsSubstituido = TIdentificacaoRps{};
    return n;
  }
  // Each operation's request as the city reads it: element, where its namespace ADeclaracao is
  // declared, SOAP action, the message unpacked intact, the header where the city takes one and
  // nowhere else, the client certificate only
  // on the certificate port.
  void ConferirEnvelopes(std::span<const EnvelopeEsperado> AEsperados, const std::string& ADeclaracao) {
    for (const EnvelopeEsperado& e : AEsperados) {
      SCOPED_TRACE(ChaveAbrasf1(e.metodo));
      const orvo::testing::RecordedRequest pedido = Enviar(e.metodo, kCabecalhoDeTeste, kMensagemDeTeste);
      const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedido);
      EXPECT_EQ(g.versaoSoap, 11);
      EXPECT_EQ(g.elemento, e.elemento);
      EXPECT_EQ(g.localNameSpace, e.local);
      EXPECT_NE(pedido.body.find(ADeclaracao), std::string::npos) << pedido.body;
      EXPECT_EQ(g.soapAction, std::optional<std::string>(e.acao));
      EXPECT_EQ(g.contentType.rfind("text/xml", 0), 0u) << g.contentType;
      EXPECT_EQ(g.sujeitoCertificado.empty(), FOpcoes.semCertificado);
      std::string motivo;
      EXPECT_EQ(orvo::testing::Desempacotar(pedido, e.carregador, motivo), kMensagemDeTeste);
      EXPECT_EQ(motivo, "");
      if (e.filhoCabecalho) {
        EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedido, e.filhoCabecalho, e.carregador.embalagem, motivo),
                  kCabecalhoDeTeste);
        EXPECT_EQ(motivo, "");
      } else {
        EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos) << pedido.body;
      }
    }
  }
  // The cancellation of the NFS-e ANumero (code 2) through the component; the messages the city
  // took at its cancellation path.
  std::vector<std::string> Cancelar(const std::string& ANumero) {
    TInfCancelamento inf;
    inf.NumeroNFSe = ANumero;
    inf.CodCancelamento = "2";
    nfse().CancelarNFSe(inf);
    return cidade.Mensagens(Caminho("CancelarNFSe"));
  }
  // A version the provider does not serve: no provider, a send refused before anything goes out.
  void ConferirSemProvedor() {
    EXPECT_EQ(nfse().Provider().get(), nullptr);
    NovaNota();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse().Emitir("1", TmodoEnvio::meAutomatico, false); }),
              "Nenhum provedor selecionado");
    EXPECT_TRUE(cidade.NadaRecebido());
  }
  static std::vector<std::pair<std::string, std::string>> Erros(const TNFSeWebserviceResponse& r) {
    return ErrosDaResposta(r);
  }

  Opcoes FOpcoes;
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> FComponente;
};

}  // namespace orvo::nfse::teste
