// ISSNet's own national-standard API through the component, against its city on the loopback
// service's client-certificate port: each operation as the city reads it ("nfse:<Operation>" with
// the header and the message as plain elements, the national namespace's action); every DPS the
// city takes checked against the national schema with its signature verified, its start tag the
// plain one the city requires; the reply messages, the queries and their readers, the link query
// and the cancellation event (checked against the national schema, signed and verified).
#include "nfse/providers/issnet/nfse_provider_issnet_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "foundation/util_strings.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace issnet_api {

using orvo::testing::LocalDoNameSpace;
using orvo::testing::TempDir;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsApi = "http://www.sped.fazenda.gov.br/nfse";
const fs::path kNacionalApi = orvo::testing::SharedDataDir() / "schemas" / "nfse-nacional" / "v1.01-libxml2";
constexpr const char* kChaveApi = "35503081211222333000181000000000007726120000000012";

struct OperacaoApi {
  const char* chave;  // the municipality table's key
  TMetodo metodo;
  const char* operacao;
  const char* resposta;
};
const OperacaoApi kOperacoesApi[] = {
    {"Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteDps", "EnviarLoteDpsResposta"},
    {"RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteDpsSincrono",
     "EnviarLoteDpsSincronoResposta"},
    {"GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {"ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteDps", "ConsultarLoteDpsResposta"},
    {"ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfseDps", "ConsultarNfseDpsResposta"},
    {"ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa",
     "ConsultarNfsePorFaixaResposta"},
    {"ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
     "ConsultarNfseServicoPrestadoResposta"},
    {"ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
     "ConsultarNfseServicoTomadoResposta"},
    {"ConsultarLinkNFSe", TMetodo::tmConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"},
    {"EnviarEvento", TMetodo::tmEnviarEvento, "CancelarNfse", "CancelarNfseResposta"},
};

const OperacaoApi& OperacaoDaChaveApi(const std::string& chave) {
  for (const OperacaoApi& o : kOperacoesApi)
    if (chave == o.chave) return o;
  throw std::logic_error("no ISSNet API operation " + chave);
}

std::string CaminhoApi(const std::string& chave) { return "/issnetapi/" + chave; }

std::string ChamarApi(TOrvoNFSeXWebservice& c, TMetodo m, const std::string& cab, const std::string& msg) {
  switch (m) {
    case TMetodo::tmConsultarLinkNFSe: return c.ConsultarLinkNFSe(cab, msg);
    case TMetodo::tmEnviarEvento: return c.EnviarEvento(cab, msg);
    default: return ChamarOperacaoAbrasf2(c, m, cab, msg);
  }
}

// The city's reading of a DPS message: every DPS with exactly the plain start tag it requires, each
// valid against the national schema (in the namespace the message declares).
std::string ConferirDpsDaMensagem(std::string& paraEsquema) {
  static const std::regex dps("<DPS[ >][\\s\\S]*?</DPS>");
  int quantas = 0;
  for (auto it = std::sregex_iterator(paraEsquema.begin(), paraEsquema.end(), dps); it != std::sregex_iterator(); ++it) {
    std::string um = it->str();
    if (um.rfind("<DPS versao=\"1.01\">", 0) != 0) return "DPS start tag " + um.substr(0, um.find('>') + 1);
    um.insert(4, " xmlns=\"" + kNsApi + "\"");
    if (std::string e = orvo::testing::ConferirEsquema(um, kNacionalApi / "DPS_v1.01.xsd"); !e.empty()) return e;
    ++quantas;
  }
  return quantas == 0 ? "no DPS" : "";
}

// The city's reading of the cancellation: "CancelarNfseEnvio" around a "pedRegEvento" valid against
// the national schema.
std::string ConferirPedidoDeEvento(std::string& paraEsquema) {
  const std::string raiz = "<CancelarNfseEnvio xmlns=\"" + kNsApi + "\">";
  if (paraEsquema.rfind(raiz, 0) != 0) return "not a CancelarNfseEnvio";
  std::string pedido = RecortarElementoXml(paraEsquema, "pedRegEvento", true, false);
  pedido.insert(13, " xmlns=\"" + kNsApi + "\"");
  return orvo::testing::ConferirEsquema(pedido, kNacionalApi / "pedRegEvento_v1.01.xsd");
}

// A reply element holding `conteudo` in the national namespace.
std::string RespostaApi(const std::string& elemento, const std::string& conteudo) {
  return "<" + elemento + " xmlns=\"" + kNsApi + "\">" + conteudo + "</" + elemento + ">";
}

// A national NFS-e of number `numero`, its DPS number `dps` (none: no DPS; "-": a DPS without
// infDPS), verification code `cVerif`.
std::string NfseApi(const std::string& numero, const std::string& dps, const std::string& nDFSe = "",
                    const std::string& cVerif = "") {
  std::string grupoDps;
  if (dps == "-") grupoDps = "<DPS versao=\"1.01\"/>";
  else if (!dps.empty())
    grupoDps = "<DPS versao=\"1.01\"><infDPS Id=\"DPS" + dps + "\"><serie>1</serie><nDPS>" + dps +
               "</nDPS></infDPS></DPS>";
  return "<NFSe versao=\"1.01\"><infNFSe Id=\"NFS" + numero + "\"><nNFSe>" + numero + "</nNFSe><nDFSe>" + nDFSe +
         "</nDFSe><cVerif>" + cVerif + "</cVerif><dhProc>2026-12-14T10:31:00-03:00</dhProc>" + grupoDps +
         "</infNFSe></NFSe>";
}

class ISSNetAPINaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream arquivo(tabela, std::ios::binary);
    arquivo << "[ISSNet]\r\nVersao=1.01\r\nParams=APIPropria:\r\n";
    for (const OperacaoApi& o : kOperacoesApi)
      arquivo << "Hom" << o.chave << "=" << cidade.Url(CaminhoApi(o.chave)) << "\r\nPro" << o.chave << "="
              << cidade.Url(CaminhoApi(o.chave)) << "\r\n";
    arquivo << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=ISSNet\r\n";
    arquivo.close();
    FComponente = std::make_unique<TOrvoNFSeX>();
    PrepararComponenteNacional(nfse(), pasta.path(), tabela);
    nfse().Configuracoes().WebServices().Ambiente = AAmbiente;
    nfse().Configuracoes().Geral().Emitente.InscMun = "123456";
    // The layout's schema is not published: the city checks each DPS against the national one.
    Provedor().ConfigSchemas().Validar = false;
  }
  TOrvoNFSeProviderISSNetAPIPropria& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderISSNetAPIPropria&>(*nfse().Provider());
  }
  TOrvoNFSeX& nfse() { return *FComponente; }
  // The city serving the operation: header and message as plain elements; the message read by
  // `conferir` (the city's own checks) and its signatures verified when `assinada`.
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas, bool assinada = false,
                std::function<std::string(std::string&)> conferir = {}) {
    const OperacaoApi& o = OperacaoDaChaveApi(chave);
    OperacaoDaCidade op;
    op.caminho = CaminhoApi(chave);
    op.elemento = std::string("nfse:") + o.operacao;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsApi;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Elementos, ""};
    op.assinada = assinada;
    op.conferirMensagem = std::move(conferir);
    op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:nfse=\"" + kNsApi + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, std::move(respostas), Carga::Inline);
  }
  TNFSe& NovaNota(const std::string& numero) {
    TNFSe& n = nfse().NotasFiscais().New()->NFSe();
    PreencherNota(n);
    n.IdentificacaoRps.Numero = numero;
    return n;
  }
  TInfEvento Evento(TtpEvento tipo, int numero, int motivo = 1) {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = kChaveApi;
    ev.pedRegEvento.tpEvento = tipo;
    ev.pedRegEvento.nPedRegEvento = numero;
    ev.pedRegEvento.cMotivo = motivo;
    ev.pedRegEvento.xMotivo = "Erro & correcao <1>";
    ev.pedRegEvento.chSubstituta = "35503081211222333000181000000000007826120000000013";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Orvo-1.0";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    return ev;
  }

  TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> FComponente;
};

// Each operation from a fixed header and message: "nfse:<Operation>" bound on the envelope to the
// national namespace, the header and the message (its declaration out) as plain elements, the
// action the national namespace + "/" + the operation, the answer found in its reply element.
TEST_F(ISSNetAPINaPrefeitura, EachOperationAsTheCityReadsIt) {
  Preparar();
  const std::string cabecalho = "<cabecalho versao=\"1.01\"><versaoDados>1.01</versaoDados></cabecalho>";
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (const OperacaoApi& o : kOperacoesApi) {
    SCOPED_TRACE(o.chave);
    Oferecer(o.chave, {[&o](const std::string&) {
               return std::string("<Outro><a>outro</a></Outro><") + o.resposta + "><a>ok</a></" + o.resposta + ">";
             }});
    auto cliente = Provedor().InstanciarWebservice(o.metodo);
    const std::string achada =
        ChamarApi(*cliente, o.metodo, cabecalho, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + mensagem);
    EXPECT_NE(achada.find("<a>ok</a>"), std::string::npos) << achada;
    EXPECT_EQ(achada.find("<a>outro</a>"), std::string::npos) << achada;
    const auto pedidos = cidade.Pedidos(CaminhoApi(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kNsApi + "/" + o.operacao));
    EXPECT_EQ(pedidos[0].elemento, std::string("nfse:") + o.operacao);
    EXPECT_EQ(pedidos[0].contentType.rfind("text/xml", 0), 0u) << pedidos[0].contentType;
    EXPECT_EQ(cidade.Mensagens(CaminhoApi(o.chave)).at(0), mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  // The cancellation goes as the event; the layout's own cancellation and substitution are none.
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmGerar);
  for (TMetodo m : {TMetodo::tmCancelarNFSe, TMetodo::tmSubstituirNFSe})
    EXPECT_NE(orvo::testing::ExceptionMessage([&] { ChamarApi(*cliente, m, "<c/>", "<m/>"); })
                  .find("não implementado para este provedor."),
              std::string::npos);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The unit send: one signed national DPS, its Id opening with the test city in homologation and with
// the issuer's city in production, entering the message as the plain "<DPS versao="1.01">"; the
// "prest" group reduced to document, registration and regime; the returned NFS-e kept in the note
// with "cVerif" as its code when "nDFSe" is empty; a second item without "NFSe" ends the reading
// without error.
TEST_F(ISSNetAPINaPrefeitura, TheUnitSendGoesAsAPlainSignedDps) {
  struct Caso {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* id;
  };
  for (const Caso& c : {Caso{dfe::TOrvoTipoAmbiente::taHomologacao, "DPS5002704"},
                        Caso{dfe::TOrvoTipoAmbiente::taProducao, "DPS3550308"}}) {
    SCOPED_TRACE(c.id);
    cidade.Servico.ClearRequests();
    Preparar(c.ambiente);
    Oferecer("GerarNFSe", {[](const std::string&) {
               return RespostaApi("GerarNfseResposta", "<ListaNfse><CompNfse>" + NfseApi("700", "123", "", "CV-9") +
                                                           "</CompNfse><CompNfse><Outro/></CompNfse></ListaNfse>");
             }},
             true, ConferirDpsDaMensagem);
    NovaNota("123");
    nfse().Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const TNFSeEmiteResponse& r = nfse().WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.NumeroNota, "700");
    EXPECT_EQ(r.CodigoVerificacao, "CV-9");
    ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
    EXPECT_NE(nfse().NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>700</nNFSe>"), std::string::npos);
    const auto mensagens = cidade.Mensagens(CaminhoApi("GerarNFSe"));
    ASSERT_FALSE(mensagens.empty());
    const std::string& m = mensagens.back();
    EXPECT_EQ(m.rfind("<GerarNfseEnvio xmlns=\"" + kNsApi + "\"><DPS versao=\"1.01\"><infDPS Id=\"" + c.id, 0), 0u) << m;
    const std::string prest = RecortarElementoXml(m, "prest", true, false);
    EXPECT_EQ(prest, "<prest><CNPJ>11222333000181</CNPJ><IM>12345</IM><regTrib><opSimpNac>1</opSimpNac>"
                     "<regEspTrib>0</regEspTrib></regTrib></prest>");
  }
}

// A synchronous batch of two DPS: "LoteDps" with its number, the issuer, the count and the list, each
// DPS signed and valid; a unit send below the configured minimum is not refused for it.
TEST_F(ISSNetAPINaPrefeitura, TheSynchronousBatchAndTheMinimum) {
  Preparar();
  Oferecer("RecepcionarSincrono", {[](const std::string&) {
             return RespostaApi("EnviarLoteDpsSincronoResposta",
                                "<Protocolo>P-7</Protocolo><ListaNfse><CompNfse>" + NfseApi("701", "11", "ND-1") +
                                    "</CompNfse><CompNfse>" + NfseApi("702", "12", "ND-2") + "</CompNfse></ListaNfse>");
           }},
           true, ConferirDpsDaMensagem);
  NovaNota("11");
  NovaNota("12");
  nfse().Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "P-7");
  const std::string m = cidade.Mensagens(CaminhoApi("RecepcionarSincrono")).at(0);
  EXPECT_EQ(m.rfind("<EnviarLoteDpsSincronoEnvio xmlns=\"" + kNsApi + "\"><LoteDps", 0), 0u) << m;
  EXPECT_NE(m.find("<NumeroLote>7</NumeroLote><Prestador><CNPJ>11222333000181</CNPJ><IM>123456</IM></Prestador>"
                   "<QuantidadeDps>2</QuantidadeDps><ListaDps><DPS versao=\"1.01\">"),
            std::string::npos)
      << m;

  Preparar();
  Oferecer("GerarNFSe", {[](const std::string&) {
             return RespostaApi("GerarNfseResposta", "<ListaNfse><CompNfse>" + NfseApi("703", "13") +
                                                         "</CompNfse></ListaNfse>");
           }},
           true, ConferirDpsDaMensagem);
  NovaNota("13");
  Provedor().ConfigGeral().NumMinRpsEnviar = 2;
  nfse().Emitir("8", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().Emite()), Mensagens{});
}

// The note of a synchronous batch's reply: "Nfse" in its "CompNfse", as ISSNet's published schema
// names it, read as the national NFS-e it is; a list whose first item holds no note the reader
// knows brings no note.
TEST_F(ISSNetAPINaPrefeitura, TheSynchronousReplyNamesTheNoteInThePublishedShape) {
  const struct {
    const char* nome;
    const char* elemento;
    const char* numero;
    Mensagens erros;
  } casos[] = {
      {"published", "Nfse", "701", {}},
      {"national", "NFSe", "701", {}},
      {"unknown", "Nota", "", {{"X203", "Não foi retornado nenhuma NFSe."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar();
    const std::string elemento = c.elemento;
    Oferecer("RecepcionarSincrono", {[elemento](const std::string&) {
               const std::string nota =
                   std::regex_replace(NfseApi("701", "11", "ND-1"), std::regex("(</?)NFSe([ >])"), "$1" + elemento + "$2");
               return RespostaApi("EnviarLoteDpsSincronoResposta",
                                  "<Protocolo>P-7</Protocolo><ListaNfse><CompNfse>" + nota + "</CompNfse></ListaNfse>");
             }},
             true, ConferirDpsDaMensagem);
    NovaNota("11");
    nfse().Emitir("7", TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = nfse().WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.NumeroNota, c.numero);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

// The messages of a reply: "L000" with a text an alert, another code an error, neither text nor
// correction nothing; an alert list's lone message an alert.
TEST_F(ISSNetAPINaPrefeitura, TheReplyMessagesAreSortedByTheirCodes) {
  Preparar();
  Oferecer("ConsultarLote", {[](const std::string&) {
             return RespostaApi(
                 "ConsultarLoteDpsResposta",
                 "<ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Processado</Mensagem>"
                 "</MensagemRetorno><MensagemRetorno><Codigo>E12</Codigo><Mensagem>Lote inexistente</Mensagem>"
                 "</MensagemRetorno><MensagemRetorno><Codigo>E13</Codigo></MensagemRetorno>"
                 "<MensagemRetorno><Codigo>E14</Codigo><Correcao>Corrija</Correcao></MensagemRetorno>"
                 "</ListaMensagemRetorno><ListaMensagemAlertaRetorno><Codigo>A1</Codigo><Mensagem>Atencao</Mensagem>"
                 "</ListaMensagemAlertaRetorno>");
           }});
  nfse().ConsultarLoteRps("P-1", "1");
  const TNFSeConsultaLoteRpsResponse& r = nfse().WebService().ConsultaLoteRps();
  EXPECT_EQ(ErrosDaResposta(r),
            (Mensagens{{"E12", "Lote inexistente"}, {"E14", ""}, {"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}));
  Mensagens alertas;
  for (const TNFSeEventoCollectionItem* a : r.Alertas) alertas.emplace_back(a->Codigo, a->Descricao);
  EXPECT_EQ(alertas, (Mensagens{{"L000", "Processado"}, {"A1", "Atencao"}}));
}

// The batch query: the note found by its DPS number and saved, the verification code left empty;
// without a protocol nothing is sent.
TEST_F(ISSNetAPINaPrefeitura, TheBatchQueryKeepsTheNoteOfItsDps) {
  Preparar();
  Oferecer("ConsultarLote", {[](const std::string&) {
             return RespostaApi("ConsultarLoteDpsResposta", "<Situacao>4</Situacao><ListaNfse><CompNfse>" +
                                                                NfseApi("704", "21", "ND-4") + "</CompNfse></ListaNfse>");
           }});
  NovaNota("21");
  nfse().ConsultarLoteRps("P-2", "2");
  const TNFSeConsultaLoteRpsResponse& r = nfse().WebService().ConsultaLoteRps();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Situacao, "4");
  EXPECT_EQ(r.NumeroNota, "704");
  EXPECT_EQ(r.CodigoVerificacao, "");
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_NE(nfse().NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>704</nNFSe>"), std::string::npos);
  EXPECT_FALSE(ArquivosSalvos(pasta.path(), "-nfse").empty());
  EXPECT_EQ(cidade.Mensagens(CaminhoApi("ConsultarLote")).at(0),
            "<ConsultarLoteDpsEnvio xmlns=\"" + kNsApi +
                "\"><Prestador><CNPJ>11222333000181</CNPJ><IM>123456</IM></Prestador><Protocolo>P-2</Protocolo>"
                "</ConsultarLoteDpsEnvio>");

  cidade.Servico.ClearRequests();
  nfse().ConsultarLoteRps("", "2");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaLoteRps()),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The query by DPS: its number and series, the issuer; the note read from the list.
TEST_F(ISSNetAPINaPrefeitura, TheQueryByDps) {
  Preparar();
  Oferecer("ConsultarNFSeRps", {[](const std::string&) {
             return RespostaApi("ConsultarNfseDpsResposta",
                                "<ListaNfse><CompNfse>" + NfseApi("705", "31") + "</CompNfse></ListaNfse>");
           }});
  nfse().ConsultarNFSePorRps("31", "1", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = nfse().WebService().ConsultaNFSeporRps();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "705");
  // The note is the national NFS-e of the item, read as one.
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().infNFSe.nNFSe, "705");
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->XmlNfse().find("CompNfse"), std::string::npos);
  EXPECT_EQ(cidade.Mensagens(CaminhoApi("ConsultarNFSeRps")).at(0),
            "<ConsultarNfseDpsEnvio xmlns=\"" + kNsApi +
                "\"><IdentificacaoDps><NumDPS>31</NumDPS><SerieDPS>1</SerieDPS></IdentificacaoDps><Prestador><CNPJ>"
                "11222333000181</CNPJ><IM>123456</IM></Prestador></ConsultarNfseDpsEnvio>");
}

// The range and services queries: their bodies; an item whose DPS lacks "infDPS" is "X203" and
// ends the reading.
TEST_F(ISSNetAPINaPrefeitura, TheRangeAndServicesQueries) {
  Preparar();
  const std::string lista = "<ListaNfse><CompNfse>" + NfseApi("706", "41") + "</CompNfse><CompNfse>" +
                            NfseApi("707", "-") + "</CompNfse><CompNfse>" + NfseApi("708", "43") +
                            "</CompNfse></ListaNfse>";
  for (const char* chave : {"ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado"})
    Oferecer(chave, {[lista, chave](const std::string&) {
               return RespostaApi(OperacaoDaChaveApi(chave).resposta, lista);
             }});
  nfse().ConsultarNFSePorFaixa("706", "706", 1);
  const TNFSeConsultaNFSeResponse& r = nfse().WebService().ConsultaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos[0]->NumeroNota, "706");
  EXPECT_EQ(cidade.Mensagens(CaminhoApi("ConsultarNFSePorFaixa")).at(0),
            "<ConsultarNfseFaixaEnvio xmlns=\"" + kNsApi +
                "\"><Prestador><CNPJ>11222333000181</CNPJ><IM>123456</IM></Prestador><Faixa><NumeroNfseInicial>706"
                "</NumeroNfseInicial></Faixa><Pagina>1</Pagina></ConsultarNfseFaixaEnvio>");

  TInfConsultaNFSe servicos;
  servicos.tpConsulta = TtpConsulta::tcServicoTomado;
  servicos.tpPeriodo = TtpPeriodo::tpCompetencia;
  servicos.DataInicial = rtl::EncodeDate(2026, 11, 1);
  servicos.DataFinal = rtl::EncodeDate(2026, 11, 30);
  servicos.CNPJPrestador = "11444777000161";
  servicos.Pagina = 2;
  nfse().ConsultarNFSeGenerico(servicos);
  EXPECT_EQ(cidade.Mensagens(CaminhoApi("ConsultarNFSeServicoTomado")).at(0),
            "<ConsultarNfseServicoTomadoEnvio xmlns=\"" + kNsApi +
                "\"><Consulente><CNPJ>11222333000181</CNPJ><IM>123456</IM></Consulente><PeriodoCompetencia>"
                "<DataInicial>2026-11-01</DataInicial><DataFinal>2026-11-30</DataFinal></PeriodoCompetencia>"
                "<Prestador><CNPJ>11444777000161</CNPJ></Prestador><Pagina>2</Pagina>"
                "</ConsultarNfseServicoTomadoEnvio>");
}

// The link query: one selector (an issue date beats a competence, never a DPS); every item
// summarised, one without its DPS with empty DPS data; the checks stop it before sending.
TEST_F(ISSNetAPINaPrefeitura, TheLinkQuery) {
  Preparar();
  Oferecer("ConsultarLinkNFSe", {[](const std::string&) {
             return RespostaApi("ConsultarUrlNfseResposta",
                                "<ListaLinks><Links><IdentificacaoNfse><nDFSe>709</nDFSe></IdentificacaoNfse>"
                                "<UrlVisualizacaoNfse>https://l/709?a=1&amp;b=2</UrlVisualizacaoNfse></Links>"
                                "<Links><IdentificacaoNfse><nDFSe>710</nDFSe></IdentificacaoNfse><IdentificacaoDps>"
                                "<NumDPS>51</NumDPS><SerieDPS>1</SerieDPS></IdentificacaoDps></Links></ListaLinks>");
           }});
  TInfConsultaLinkNFSe inf;
  inf.Pagina = 1;
  inf.NumeroRps = 51;
  inf.SerieRps = "1";
  inf.TipoRps = "1";
  inf.DtEmissao = rtl::EncodeDate(2026, 12, 3);
  inf.Competencia = rtl::EncodeDate(2026, 11, 1);
  nfse().ConsultarLinkNFSe(inf);
  const TNFSeConsultaLinkNFSeResponse& r = nfse().WebService().ConsultaLinkNFSe();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "709");
  EXPECT_EQ(r.Link, "https://l/709?a=1&b=2");
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos[0]->NumeroRps, "");
  EXPECT_EQ(r.Resumos[1]->NumeroRps, "51");
  EXPECT_EQ(cidade.Mensagens(CaminhoApi("ConsultarLinkNFSe")).at(0),
            "<ConsultarUrlNfseEnvio xmlns=\"" + kNsApi +
                "\"><Prestador><CNPJ>11222333000181</CNPJ><IM>123456</IM></Prestador><PeriodoEmissao><DataInicial>"
                "2026-12-03</DataInicial><DataFinal>2026-12-03</DataFinal></PeriodoEmissao><Pagina>1</Pagina>"
                "</ConsultarUrlNfseEnvio>");

  cidade.Servico.ClearRequests();
  inf = TInfConsultaLinkNFSe{};
  inf.Pagina = 1;
  nfse().ConsultarLinkNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaLinkNFSe()),
            (Mensagens{{"X108", "Número da NFSe não informado."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The cancellation event: "CancelarNfseEnvio" around "pedRegEvento", the Id the key, the event's
// digits and the request number in three digits; "tpAmb", "verAplic", "dhEvento" before the author;
// the reason escaped; a substitution's "cMotivo" in two digits followed by "xMotivo" and
// "chSubstituta"; valid, signed and verified.
TEST_F(ISSNetAPINaPrefeitura, TheCancellationEvent) {
  struct Caso {
    TtpEvento tipo;
    int numero, motivo;
    const char* id;
    const char* corpo;
    bool esquema;
  };
  const Caso casos[] = {
      {TtpEvento::teCancelamentoSubstituicao, 1, 2, "105102001",
       "<cMotivo>02</cMotivo><xMotivo>Erro &amp; correcao &lt;1&gt;</xMotivo><chSubstituta>"
       "35503081211222333000181000000000007826120000000013</chSubstituta></e105102>",
       true},
      {TtpEvento::teCancelamento, 7, 1, "101101007",
       "<e101101><xDesc>Cancelamento de NFS-e</xDesc><cMotivo>1</cMotivo><xMotivo>Erro &amp; correcao &lt;1&gt;"
       "</xMotivo></e101101>",
       true},
  };
  Preparar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    Oferecer("EnviarEvento",
             {[](const std::string&) {
               return RespostaApi("CancelarNfseResposta", "<Evento><infEvento Id=\"EVT" + std::string(kChaveApi) +
                                                              "101101007\"/><dhProc>2026-12-14T10:12:00-03:00</dhProc>"
                                                              "<nDFe>77</nDFe></Evento>");
             }},
             true, c.esquema ? ConferirPedidoDeEvento : [](std::string&) { return std::string(); });
    nfse().EnviarEvento(Evento(c.tipo, c.numero, c.motivo));
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const std::string m = cidade.Mensagens(CaminhoApi("EnviarEvento")).back();
    EXPECT_NE(m.find("<CancelarNfseEnvio xmlns=\"" + kNsApi + "\"><pedRegEvento versao=\"1.01\"><infPedReg Id=\"PRE" +
                     std::string(kChaveApi) + c.id + "\"><tpAmb>2</tpAmb><verAplic>Orvo-1.0</verAplic><dhEvento>"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("<CNPJAutor>11222333000181</CNPJAutor>"), std::string::npos) << m;
    EXPECT_NE(m.find(c.corpo), std::string::npos) << m;
  }
  const TNFSeEnviarEventoResponse& r = nfse().WebService().EnviarEvento();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Situacao, "Cancelado");
  EXPECT_EQ(r.NumeroNota, "77");
  EXPECT_GT(r.DataCanc, 0);
  EXPECT_NE(r.PathNome.find(std::string("EVT") + kChaveApi + "101101007-procCancNFSe"), std::string::npos)
      << r.PathNome;
  EXPECT_EQ(ArquivosSalvos(pasta.path(), "-procCancNFSe").size(), 1u);
}

// The event's replies: without "Evento" "X211"; without a processing date, or of another note's
// Id, no cancellation ("X211" naming why); with a date but no Id the document named by the note's
// key.
TEST_F(ISSNetAPINaPrefeitura, TheEventRepliesAreRead) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    const char* situacao;
    const char* nomeArquivo;
  };
  const Caso casos[] = {
      {"no event", RespostaApi("CancelarNfseResposta", "<Outro/>"),
       {{"X211", "Não foi retornado nenhum Evento."}}, "", ""},
      {"no processing date",
       RespostaApi("CancelarNfseResposta", "<Evento><infEvento Id=\"EVT" + std::string(kChaveApi) + "101101001\"/></Evento>"),
       {{"X211", "Não foi retornado nenhum Evento. A resposta não traz a data do processamento (dhProc)."}}, "", ""},
      {"another note's event",
       RespostaApi("CancelarNfseResposta", "<Evento><infEvento Id=\"EVT1101101001\"/>"
                                           "<dhProc>2026-12-14T10:12:00</dhProc></Evento>"),
       {{"X211", std::string("Não foi retornado nenhum Evento. A resposta traz o evento EVT1101101001, não o da NFS-e ") +
                     kChaveApi + " pedida."}},
       "", ""},
      {"no Id", RespostaApi("CancelarNfseResposta", "<Evento><infEvento/><dhProc>2026-12-14T10:12:00</dhProc></Evento>"),
       {}, "Cancelado", kChaveApi},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar();
    Oferecer("EnviarEvento", {[&c](const std::string&) { return c.resposta; }});
    nfse().EnviarEvento(Evento(TtpEvento::teCancelamento, 1));
    const TNFSeEnviarEventoResponse& r = nfse().WebService().EnviarEvento();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Situacao, c.situacao);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    if (*c.nomeArquivo) {
      EXPECT_NE(r.PathNome.find(std::string(c.nomeArquivo) + "-procCancNFSe"), std::string::npos) << r.PathNome;
    }
  }
  Preparar();
  TInfEvento semChave = Evento(TtpEvento::teCancelamento, 1);
  semChave.pedRegEvento.chNFSe.clear();
  cidade.Servico.ClearRequests();
  nfse().EnviarEvento(semChave);
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().EnviarEvento()),
            (Mensagens{{"X004", "Nenhum Evento adicionado ao componente"}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace issnet_api
}  // namespace
}  // namespace orvo::nfse::teste
