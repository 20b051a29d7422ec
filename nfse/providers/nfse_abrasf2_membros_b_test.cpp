// The Tributus and Virtual providers against their cities on the loopback service, each component
// reading a municipality table that names its provider: every operation's envelope as the
// member's city reads it (one table over the members: request element, declarations of the
// envelope in order, packing of header and message, raw SOAP action, the answer in the member's
// reply path); Tributus's key in the address's query, encoded and hidden from failure texts, and
// its signed batch; Virtual's two reply paths and its note Id of two double quotes.
#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/exceptions.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/digifred/nfse_provider_digifred.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"
#include "nfse/providers/isslegal/nfse_provider_isslegal.h"
#include "nfse/providers/isse/nfse_provider_isse.h"
#include "nfse/providers/issjoinville/nfse_provider_issjoinville.h"
#include "nfse/providers/issportovelho/nfse_provider_issportovelho.h"
#include "nfse/providers/issvitoria/nfse_provider_issvitoria.h"
#include "nfse/providers/libre/nfse_provider_libre.h"
#include "nfse/providers/link3/nfse_provider_link3.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/tributus/nfse_provider_tributus.h"
#include "nfse/providers/virtual/nfse_provider_virtual.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace membros_b {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemasB = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
const std::string kEnvelopeSoap11 = "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
const std::string kDeclaracaoXd = "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\"";

std::string CaminhoB(const std::string& chave) { return "/ws/" + chave; }

// How one member's city takes each operation and answers it.
struct MembroB {
  const char* provedor;
  const char* versao;
  const char* prefixo;          // of the request element
  std::string nameSpace;        // bound to it in the envelope
  Embalagem embalagem;          // of the header and the message
  bool semCertificado;          // the city's plain TLS port
  // The raw SOAP action of each operation, by the table's key.
  std::map<std::string, std::string> acoes;
  // The operations that also declare the XML signature's prefix on the envelope.
  std::vector<std::string> comXd;
  // Where the answer lies in the response element: the result element, and inside it (when not
  // empty) one more element holding the answer.
  std::string resultado;
  std::string interno;
  Carga carga = Carga::Inline;  // how the answer is put in the result element
  // The layout's schema the member validates with (folder, file under the shared schemas); none:
  // validation off, the member's own shape fitting no published schema.
  const char* pastaEsquema = "";
  const char* arquivoEsquema = "";
  // The request element: the operation's name with its first letter made lower-case when said,
  // then the suffix; the header beside the message or not; the message's child (empty: the
  // message directly inside the request element).
  bool minusculo = false;
  const char* sufixo = "Request";
  bool cabecalho = true;
  const char* filhoDados = "nfseDadosMsg";
  // The layout's operations the member does not offer (refused by its client, nothing sent).
  std::vector<std::string> ausentes = {};
};

std::string ElementoB(const MembroB& m, const OperacaoAbrasf2& o) {
  std::string nome = o.operacao;
  if (m.minusculo) nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
  return std::string(m.prefixo) + ":" + nome + m.sufixo;
}

// Each operation's action: its request element's name without the prefix.
std::map<std::string, std::string> AcoesMinusculas() {
  std::map<std::string, std::string> r;
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
    std::string nome = o.operacao;
    nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
    r[o.chave] = nome;
  }
  return r;
}
void PrintTo(const MembroB& m, std::ostream* os) { *os << m.provedor; }

// Each operation's action: ABase followed by the operation's name.
std::map<std::string, std::string> AcoesPadrao(const std::string& ABase) {
  std::map<std::string, std::string> r;
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) r[o.chave] = ABase + o.operacao;
  return r;
}

// Each operation's action empty.
std::map<std::string, std::string> AcoesVazias() {
  std::map<std::string, std::string> r;
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) r[o.chave] = "";
  return r;
}

// The namespace the municipality table gives the members that read it (Libre).
const std::string kNameSpaceDaTabela = "http://libre.cidade.test/ws";
// The SOAP action base the municipality table gives the members that read it (ISSe).
const std::string kAcaoDaTabela = "http://isse.cidade.test/ws";

const std::string kApi = kNameSpaceApiTributus;
const std::string kServico = kBaseServicoAbrasf2Cidade;
const std::string kAcaoVirtual = std::string(kSiteAbrasfVirtual) + "action/awsnfsebarradogarcas.";

const MembroB kMembrosB[] = {
    {"Tributus", "2.04", "api", kApi, Embalagem::CDATA, false,
     AcoesPadrao(kApi),
     {"ConsultarLote", "ConsultarNFSePorFaixa", "ConsultarNFSeRps", "ConsultarNFSeServicoPrestado",
      "ConsultarNFSeServicoTomado", "CancelarNFSe", "SubstituirNFSe"},
     "outputXML", ""},
    {"Virtual", "2.02", "nfse", kSiteAbrasfVirtual, Embalagem::Escapado, true,
     {{"Recepcionar", kAcaoVirtual + "RECEPCIONARLOTERPS"},
      {"RecepcionarSincrono", kAcaoVirtual + "RECEPCIONARLOTERPSSINCRONO"},
      {"GerarNFSe", kAcaoVirtual + "GERARNFSE"},
      {"ConsultarLote", kAcaoVirtual + "CONSULTARLOTERPS"},
      {"ConsultarNFSePorFaixa", kAcaoVirtual + "CONSULTARNFSEFAIXA"},
      {"ConsultarNFSeRps", kAcaoVirtual + "CONSULTARNFSEPORRPS"},
      {"ConsultarNFSeServicoPrestado", kAcaoVirtual + "CONSULTARNFSESERVICOPRESTADO"},
      {"ConsultarNFSeServicoTomado", kAcaoVirtual + "CONSULTARNFSESERVICOTOMADO"},
      {"CancelarNFSe", kAcaoVirtual + "CANCELARNFSE"},
      {"SubstituirNFSe", kAcaoVirtual + "SUBSTITUIRNFSE"}},
     {},
     "return", "outputXML"},
    {"ISSCamacari", "2.01", "nfse", kServico, Embalagem::Escapado, false, AcoesPadrao(kServico + "/"), {},
     "outputXML", "", Carga::CDATA, "abrasf-2.01", "nfse v2 01.xsd"},
    {"ISSLegal", "2.03", "nfse", kServico, Embalagem::Escapado, false, AcoesPadrao(kServico + "/"), {},
     "outputXML", "", Carga::Escapada, "abrasf-2.03", "nfse_v2-03 2016.xsd"},
    {"ISSPortoVelho", "2.00", "nfse", kServico, Embalagem::Escapado, false, AcoesPadrao(kServico + "/"), {},
     "outputXML", "", Carga::Escapada, "ISSPortoVelho", "nfse_v2.0.xsd"},
    {"Libre", "2.04", "nfse", kNameSpaceDaTabela, Embalagem::Escapado, false, AcoesVazias(), {}, "return", "",
     Carga::Escapada, "", "", false, "", false, "xml", {"RecepcionarSincrono", "GerarNFSe"}},
    {"Digifred", "2.00", "ns2", kServico, Embalagem::Escapado, false, AcoesPadrao(kServico + "/"), {},
     "outputXML", "", Carga::Escapada},
    {"Link3", "2.00", "tns", kNameSpaceLink3, Embalagem::Escapado, false, AcoesMinusculas(), {}, "return",
     "outputXML", Carga::Inline, "", "", true, "", false, ""},
};

const MembroB& MembroBDe(const std::string& provedor) {
  for (const MembroB& m : kMembrosB)
    if (provedor == m.provedor) return m;
  throw std::logic_error("no member " + provedor);
}

std::string SemDeclaracaoB(std::string r) {
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  return r;
}

// The component of a shop of São Paulo served by the member, saving under APasta, every
// operation on its own path of ACidade (or of ABase, when given), with the authorisation key;
// the member's schema linked, else validation off.
void PrepararMembroB(TOrvoNFSeX& ANFSe, const fs::path& APasta, PrefeituraDeTeste& ACidade, const MembroB& m,
                     const std::string& AChave, const std::string& ABase = {}) {
  TabelaMunicipal t;
  t.provedor = m.provedor;
  t.versao = m.versao;
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
    const std::string url = !ABase.empty()       ? ABase + CaminhoB(o.chave)
                            : m.semCertificado   ? ACidade.UrlSemCertificado(CaminhoB(o.chave))
                                                 : ACidade.Url(CaminhoB(o.chave));
    t.homologacao[o.chave] = url;
    t.producao[o.chave] = url;
  }
  t.extras = {{"HomNameSpace", kNameSpaceDaTabela},
              {"ProNameSpace", kNameSpaceDaTabela},
              {"HomSoapAction", kAcaoDaTabela},
              {"ProSoapAction", kAcaoDaTabela}};
  auto& c = ANFSe.Configuracoes();
  c.Arquivos().SetPathSchemas((APasta / "esquemas").string() + "/");
  c.Geral().MontarPathSchema = false;
  PrepararComponenteDaCidade(ANFSe, APasta, t, dfe::TOrvoTipoAmbiente::taHomologacao);
  auto& emitente = c.Geral().Emitente;
  emitente.RazSocial = "Empresa de Teste";
  emitente.WSChaveAutoriz = AChave;
  // No schema is published for some members' own shapes ("id", an Id of two double quotes): their
  // requests are pinned by the tests instead.
  if (*m.pastaEsquema) LigarEsquemaUnico(APasta / "esquemas", kEsquemasB / m.pastaEsquema, m.arquivoEsquema);
  else if (ANFSe.Provider()) ANFSe.Provider()->ConfigSchemas().Validar = false;
}

class MembrosBNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const MembroB& m, const std::string& AChave = "chave-1", const std::string& ABase = {}) {
    PrepararMembroB(nfse, pasta.path(), cidade, m, AChave, ABase);
  }
  // The member's city serving the operation, its signatures verified when `assinada`, answered
  // with `resposta` of the message in the member's reply path.
  void Oferecer(const MembroB& m, const std::string& chave, std::function<std::string(const std::string&)> resposta,
                bool assinada = false, bool semInterno = false) {
    Oferecer(m, chave, resposta, assinada, semInterno, {});
  }
  // The same with the message checked against `esquema`.
  void Oferecer(const MembroB& m, const std::string& chave, std::function<std::string(const std::string&)> resposta,
                bool assinada, bool semInterno, const fs::path& esquema) {
    const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(chave);
    OperacaoDaCidade op;
    op.caminho = CaminhoB(o.chave);
    op.elemento = ElementoB(m, o);
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = m.nameSpace;
    op.filhoCabecalho = m.cabecalho ? "nfseCabecMsg" : "";
    op.carregador = {m.filhoDados, m.embalagem, ""};
    op.assinada = assinada;
    op.esquema = esquema;
    op.elementoResposta = std::string(m.prefixo) + ":" + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:" + std::string(m.prefixo) + "=\"" + m.nameSpace + "\"";
    op.elementoResultado = m.resultado;
    const std::string interno = semInterno ? "" : m.interno;
    cidade.Oferecer(op,
                    {[interno, resposta](const std::string& msg) {
                      const std::string r = SemDeclaracaoB(resposta(msg));
                      return interno.empty() ? r : "<" + interno + ">" + r + "</" + interno + ">";
                    }},
                    m.carga);
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  void NovaNota(const std::string& rps, bool comNbs) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
    if (!comNbs) n.Servico.CodigoNBS.clear();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- Every member's envelopes -------------------------------------------------------------------------

class MembroBNaPrefeitura : public MembrosBNaPrefeitura, public ::testing::WithParamInterface<MembroB> {};

// Each member's ten operations from a fixed header and message: the request element and its
// prefix's binding, the envelope's declarations in order, header and message packed as the city
// unpacks them, the raw SOAP action; the answer taken out of the member's reply path.
TEST_P(MembroBNaPrefeitura, EachOperationAsItsCityReadsIt) {
  const MembroB& m = GetParam();
  Preparar(m);
  const auto ausente = [&m](const std::string& chave) {
    return std::find(m.ausentes.begin(), m.ausentes.end(), chave) != m.ausentes.end();
  };
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2)
    if (!ausente(o.chave))
      Oferecer(m, o.chave, [o](const std::string&) {
        return std::string("<") + o.resposta + " xmlns=\"x\"><a>ok</a></" + o.resposta + ">";
      });
  const std::string cabecalho = "<c versao=\"1\">x</c>";
  const std::string mensagem = "<m q=\"x\">A &amp; B ]]> C</m>";
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    SCOPED_TRACE(o.chave);
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    if (ausente(o.chave)) {
      EXPECT_NE(orvo::testing::ExceptionMessage(
                    [&] { ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], cabecalho, mensagem); })
                    .find("não implementado para este provedor"),
                std::string::npos);
      EXPECT_TRUE(cidade.Pedidos(CaminhoB(o.chave)).empty());
      continue;
    }
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], cabecalho, mensagem);
    EXPECT_NE(resposta.find("<a>ok</a>"), std::string::npos) << resposta;
    const auto pedidos = cidade.Pedidos(CaminhoB(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(m.acoes.at(o.chave)));
    std::vector<std::string> declaracoes = {kEnvelopeSoap11,
                                            "xmlns:" + std::string(m.prefixo) + "=\"" + m.nameSpace + "\""};
    if (std::find(m.comXd.begin(), m.comXd.end(), o.chave) != m.comXd.end()) declaracoes.push_back(kDeclaracaoXd);
    EXPECT_EQ(pedidos[0].declaracoesEnvelope, declaracoes);
    EXPECT_EQ(pedidos[0].elemento, ElementoB(m, o));
    const auto mensagens = cidade.Mensagens(CaminhoB(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// An operation outside the layout's ten is the base's refusal, and nothing is sent.
TEST_P(MembroBNaPrefeitura, OperationsOutsideTheTableAreRefused) {
  Preparar(GetParam());
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarSituacao);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente->ConsultarSituacao("<c/>", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

INSTANTIATE_TEST_SUITE_P(Membros, MembroBNaPrefeitura, ::testing::ValuesIn(kMembrosB),
                         [](const ::testing::TestParamInfo<MembroB>& i) { return std::string(i.param.provedor); });

// ---- Tributus -------------------------------------------------------------------------------------------

// The key goes trimmed and percent-encoded after "?tokenAuth="; an empty key still ends the
// address in "?tokenAuth=".
TEST_F(MembrosBNaPrefeitura, TributusSendsTheTrimmedEncodedKeyInTheQuery) {
  const struct {
    const char* chave;
    const char* alvo;
  } casos[] = {
      {"abc123", "/ws/ConsultarLote?tokenAuth=abc123"},
      {"  k&y/1=2 ", "/ws/ConsultarLote?tokenAuth=k%26y%2F1%3D2"},
      {"", "/ws/ConsultarLote?tokenAuth="},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroB(componente, p.path(), cid, MembroBDe("Tributus"), c.chave);
    cid.Oferecer(
        [&] {
          OperacaoDaCidade o;
          o.caminho = "/ws/ConsultarLote";
          o.elemento = "api:ConsultarLoteRpsRequest";
          o.localNameSpace = LocalDoNameSpace::NoEnvelope;
          o.nameSpace = kApi;
          o.filhoCabecalho = "nfseCabecMsg";
          o.carregador = {"nfseDadosMsg", Embalagem::CDATA, ""};
          o.elementoResposta = "api:ConsultarLoteRpsResponse";
          o.declaracaoResposta = "xmlns:api=\"" + kApi + "\"";
          o.elementoResultado = "outputXML";
          return o;
        }(),
        {[](const std::string&) { return std::string("<ConsultarLoteRpsResposta xmlns=\"x\"><a>ok</a></ConsultarLoteRpsResposta>"); }},
        Carga::Inline);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    auto cliente = provedor->InstanciarWebservice(TMetodo::tmConsultarLote);
    EXPECT_NE(cliente->ConsultarLote("<c/>", "<m/>").find("<a>ok</a>"), std::string::npos);
    const auto pedidos = cid.Pedidos("/ws/ConsultarLote");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].alvo, c.alvo);
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// A failed exchange names the address with its key hidden.
TEST_F(MembrosBNaPrefeitura, TributusFailureTextHidesTheKey) {
  Preparar(MembroBDe("Tributus"), "segredo-42", "https://127.0.0.1:1");
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmRecepcionar);
  const std::string erro = orvo::testing::ExceptionMessage([&] { cliente->Recepcionar("<c/>", "<m/>"); });
  EXPECT_EQ(erro.find("segredo-42"), std::string::npos) << erro;
  EXPECT_NE(erro.find("https://127.0.0.1:1/ws/Recepcionar?tokenAuth=***"), std::string::npos) << erro;
}

// The batch goes with the RPS's own "id", the batch's "id", the provider group, the taker as
// "TomadorServico", rates with two decimals; every signature verifies at the city; the receipt's
// protocol is read from "outputXML".
TEST_F(MembrosBNaPrefeitura, TributusSendsASignedBatchWithItsOwnIds) {
  Preparar(MembroBDe("Tributus"));
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(MembroBDe("Tributus"), "Recepcionar", [&](const std::string&) { return respostas.Recibo("7", "P-7"); },
           true);
  NovaNota("42", true);
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P-7");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoB("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& lote = lotes[0];
  EXPECT_NE(lote.find("<LoteRps id=\"Lote_7\" versao=\"2.04\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Rps id=\"Rps_42"), std::string::npos) << lote;
  const size_t tomador = lote.find("<TomadorServico>");
  ASSERT_NE(tomador, std::string::npos);
  const std::string grupoTomador = lote.substr(tomador, lote.find("</TomadorServico>") - tomador);
  EXPECT_EQ(grupoTomador.find("<CodigoPais>"), std::string::npos) << grupoTomador;
  EXPECT_NE(lote.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Prestador>"), std::string::npos);
}

// ---- Virtual --------------------------------------------------------------------------------------------

// The receipt is read both under "return"/"outputXML" and directly under "return".
TEST_F(MembrosBNaPrefeitura, VirtualReadsTheAnswerUnderReturnWithOrWithoutOutputXml) {
  const bool casos[] = {false, true};
  for (const bool direto : casos) {
    SCOPED_TRACE(direto ? "under return" : "under return/outputXML");
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroB& m = MembroBDe("Virtual");
    PrepararMembroB(componente, p.path(), cid, m, "");
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    OperacaoDaCidade op;
    op.caminho = CaminhoB("Recepcionar");
    op.elemento = "nfse:RecepcionarLoteRpsRequest";
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = m.nameSpace;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
    op.elementoResposta = "nfse:RecepcionarLoteRpsResponse";
    op.declaracaoResposta = "xmlns:nfse=\"" + m.nameSpace + "\"";
    op.elementoResultado = "return";
    cid.Oferecer(op,
                 {[&](const std::string&) {
                   const std::string r = SemDeclaracaoB(respostas.Recibo("9", "V-9"));
                   return direto ? r : "<outputXML>" + r + "</outputXML>";
                 }},
                 Carga::Inline);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = "9";
    n.Servico.CodigoNBS.clear();
    componente.Emitir("9", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), Mensagens{});
    EXPECT_EQ(componente.WebService().Emite().Protocolo, "V-9");
    const auto pedidos = cid.Pedidos(CaminhoB("Recepcionar"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kAcaoVirtual + "RECEPCIONARLOTERPS"));
    EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// The declaration's Id is two double quotes, escaped in the attribute, whatever the RPS number;
// the values, retentions and discounts are always written.
TEST_F(MembrosBNaPrefeitura, VirtualWritesTheIdOfTwoDoubleQuotes) {
  Preparar(MembroBDe("Virtual"));
  const char* numeros[] = {"1", "42"};
  for (const char* numero : numeros) {
    SCOPED_TRACE(numero);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.IdentificacaoRps.Numero = numero;
    const std::string xml = DocumentoDoEscritor(nfse, nota);
    EXPECT_NE(xml.find("<InfDeclaracaoPrestacaoServico Id=\"&quot;&quot;\""), std::string::npos) << xml;
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    const dfe::TOrvoXmlNode* inf = doc.Root()->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico");
    ASSERT_NE(inf, nullptr);
    const dfe::TOrvoXmlAttribute* id = inf->Attributes().GetItem("Id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->Content(), "\"\"");
    for (const char* campo : {"<ValorPis>", "<ValorCofins>", "<ValorInss>", "<ValorIr>", "<ValorCsll>",
                              "<ValorIss>", "<OutrasRetencoes>", "<Aliquota>", "<DescontoIncondicionado>",
                              "<DescontoCondicionado>", "<MunicipioIncidencia>"})
      EXPECT_NE(xml.find(campo), std::string::npos) << campo;
  }
}

// Whoever withholds the ISS is written only when someone does: a note whose ISS is not withheld
// goes without ResponsavelRetencao, valid against the ABRASF 2.02 schema.
TEST_F(MembrosBNaPrefeitura, VirtualWritesWhoWithholdsOnlyWhenSomeoneDoes) {
  Preparar(MembroBDe("Virtual"));
  const struct {
    TnfseResponsavelRetencao responsavel;
    const char* esperado;
  } casos[] = {{TnfseResponsavelRetencao::rtTomador, "<ResponsavelRetencao>1</ResponsavelRetencao>"},
               {TnfseResponsavelRetencao::rtIntermediario, "<ResponsavelRetencao>2</ResponsavelRetencao>"},
               {TnfseResponsavelRetencao::rtNenhum, ""},
               {TnfseResponsavelRetencao::rtPrestador, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.responsavel));
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.Servico.CodigoNBS.clear();
    nota.Servico.ResponsavelRetencao = c.responsavel;
    const std::string xml = DocumentoDoEscritor(nfse, nota);
    if (*c.esperado) {
      EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
    } else {
      EXPECT_EQ(xml.find("ResponsavelRetencao"), std::string::npos) << xml;
    }
    EXPECT_EQ(ValidarRpsAbrasf2(xml, "abrasf-2.02", "nfse v2 02.xsd"), "") << xml;
  }
}

// ---- ISSCamacari and ISSLegal -------------------------------------------------------------------------

// The batch goes valid against the layout's schema of the member's version, with the RPS and the
// batch signed where ISSCamacari signs them (ISSLegal signs nothing); the receipt is read from the
// decoded reply.
TEST_F(MembrosBNaPrefeitura, ISSCamacariAndISSLegalSendValidBatches) {
  const struct {
    const char* provedor;
    bool assinada;
    const char* versaoLote;
  } casos[] = {{"ISSCamacari", true, "<LoteRps Id=\"Lote_7\" versao=\"2.01\">"},
               {"ISSLegal", false, "<LoteRps Id=\"Lote_7\" versao=\"2.03\">"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.provedor);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroB& m = MembroBDe(c.provedor);
    PrepararMembroB(componente, p.path(), cid, m, "chave-1");
    const std::string ns = kNsAbrasf2;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave("Recepcionar"), CaminhoB("Recepcionar"),
                                                  kEsquemasB / m.pastaEsquema / m.arquivoEsquema, c.assinada);
    // Carried inside the reply's own document, the answer has no declaration.
    cid.Oferecer(op, {[&](const std::string&) { return SemDeclaracaoB(respostas.Recibo("7", "P-7")); }}, m.carga);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = "42";
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
    componente.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), Mensagens{});
    EXPECT_EQ(componente.WebService().Emite().Protocolo, "P-7");
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    const auto lotes = cid.Mensagens(CaminhoB("Recepcionar"));
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_NE(lotes[0].find(c.versaoLote), std::string::npos) << lotes[0];
    EXPECT_EQ(lotes[0].find("<Signature") != std::string::npos, c.assinada);
  }
}

// ISSLegal sends "Authorization" with the key on every request, present and empty without a key.
TEST_F(MembrosBNaPrefeitura, ISSLegalSendsTheAuthorizationHeaderOnEveryRequest) {
  const struct {
    const char* chave;
    const char* linha;
  } casos[] = {{"chave-legal-1", "Authorization: chave-legal-1"}, {"", "Authorization:"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    const MembroB& m = MembroBDe("ISSLegal");
    PrepararMembroB(componente, p.path(), cid, m, c.chave);
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2)
      cid.Oferecer(OperacaoAbrasf2DaCidade(o, CaminhoB(o.chave), {}, false),
                   {[o](const std::string&) { return std::string("<") + o.resposta + "><a>ok</a></" + o.resposta + ">"; }});
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(componente.Provider().get());
    ASSERT_NE(provedor, nullptr);
    for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
      auto cliente = provedor->InstanciarWebservice(kMetodosAbrasf2[i]);
      ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], "<c/>", "<m/>");
    }
    const auto pedidos = cid.Servico.Requests();
    ASSERT_EQ(pedidos.size(), std::size(kOperacoesAbrasf2));
    for (const auto& pedido : pedidos) {
      SCOPED_TRACE(pedido.target);
      size_t linhas = 0;
      for (const std::string& h : pedido.header_lines)
        if (h.rfind("Authorization:", 0) == 0) {
          ++linhas;
          std::string valor = h;
          while (!valor.empty() && valor.back() == ' ') valor.pop_back();
          EXPECT_EQ(valor, c.linha);
        }
      EXPECT_EQ(linhas, 1u);
    }
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// ---- Link3 ----------------------------------------------------------------------------------------------

// The batch goes with the RPS and the batch signed, the declaration without Id, the ISS value and
// the rate written; the receipt read under "return"/"outputXML". The RPS's signature is made over
// the inner "Rps", which carries the Id it refers to: the city verifies every signature.
TEST_F(MembrosBNaPrefeitura, Link3SendsASignedBatchWithoutDeclarationId) {
  const MembroB& m = MembroBDe("Link3");
  Preparar(m);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "Recepcionar", [&](const std::string&) { return respostas.Recibo("5", "L-5"); }, true);
  NovaNota("42", false);
  nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "L-5");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Pedidos(CaminhoB("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("recepcionarLoteRps"));
  const auto lotes = cidade.Mensagens(CaminhoB("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<InfDeclaracaoPrestacaoServico>"), std::string::npos) << lotes[0];
  EXPECT_NE(lotes[0].find("<ValorIss>"), std::string::npos);
  EXPECT_NE(lotes[0].find("<Aliquota>"), std::string::npos);
  EXPECT_NE(lotes[0].find("<Reference URI=\"#Rps_42B\">"), std::string::npos) << lotes[0];
  EXPECT_NE(lotes[0].find("<Reference URI=\"#Lote_5\">"), std::string::npos) << lotes[0];
}

// ---- ISSVitoria -----------------------------------------------------------------------------------------

// Each of ISSVitoria's operations: its element with the layout's namespace as default, the
// message escaped in "mensagemXML", no header, nothing declared on the envelope, the action the
// namespace + "/" + the element; the answer under "<element>Result".
TEST_F(MembrosBNaPrefeitura, ISSVitoriaEachOperationAsItsCityReadsIt) {
  const struct {
    const char* chave;
    const char* elemento;
  } casos[] = {
      {"Recepcionar", "RecepcionarLoteRps"},
      {"RecepcionarSincrono", "RecepcionarLoteRpsSincrono"},
      {"GerarNFSe", "GerarNfse"},
      {"ConsultarLote", "ConsultarLoteRps"},
      {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa"},
      {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
      {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado"},
      {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado"},
      {"CancelarNFSe", "CancelarNfse"},
      {"SubstituirNFSe", "SubstituirNfse"},
  };
  MembroB vitoria{"ISSVitoria", "2.01", "", kNameSpaceISSVitoria, Embalagem::Escapado, false, {}, {}, "", ""};
  Preparar(vitoria);
  ASSERT_NE(dynamic_cast<TOrvoNFSeProviderISSVitoria200*>(nfse.Provider().get()), nullptr);
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    SCOPED_TRACE(c.chave);
    const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(c.chave);
    OperacaoDaCidade op;
    op.caminho = CaminhoB(c.chave);
    op.elemento = c.elemento;
    op.localNameSpace = LocalDoNameSpace::NoElemento;
    op.nameSpace = kNameSpaceISSVitoria;
    op.carregador = {"mensagemXML", Embalagem::Escapado, ""};
    op.elementoResposta = std::string(c.elemento) + "Response";
    op.declaracaoResposta = std::string("xmlns=\"") + kNameSpaceISSVitoria + "\"";
    op.elementoResultado = std::string(c.elemento) + "Result";
    const std::string resposta = std::string("<") + o.resposta + "><a>ok</a></" + o.resposta + ">";
    cidade.Oferecer(op, {[resposta](const std::string&) { return resposta; }}, Carga::Escapada);
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    EXPECT_NE(ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], "<c/>", mensagem).find("<a>ok</a>"),
              std::string::npos);
    const auto pedidos = cidade.Pedidos(CaminhoB(c.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(std::string(kNameSpaceISSVitoria) + "/" + c.elemento));
    EXPECT_EQ(pedidos[0].declaracoesEnvelope, std::vector<std::string>{kEnvelopeSoap11});
    EXPECT_EQ(pedidos[0].elemento, c.elemento);
    const auto mensagens = cidade.Mensagens(CaminhoB(c.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// "A31" is an alert with or without a text; every other code keeps the layout's rule.
TEST_F(MembrosBNaPrefeitura, ISSVitoriaTakesA31AsAnAlert) {
  MembroB vitoria{"ISSVitoria", "2.01", "", kNameSpaceISSVitoria, Embalagem::Escapado, false, {}, {}, "", ""};
  Preparar(vitoria);
  auto* provedor = dynamic_cast<TOrvoNFSeProviderISSVitoria200*>(nfse.Provider().get());
  ASSERT_NE(provedor, nullptr);
  const struct {
    const char* codigo;
    const char* mensagem;
    bool alerta, erro;
  } casos[] = {
      {"A31", "", true, false},        {"A31", "Aviso", true, false}, {"E10", "Falha", false, true},
      {"E10", "", false, false},       {"L000", "Ok", true, false},   {"A310", "Falha", false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + "/" + c.mensagem);
    EXPECT_EQ(provedor->CodigoIndicaAlerta(c.codigo, c.mensagem, ""), c.alerta);
    EXPECT_EQ(provedor->CodigoIndicaErro(c.codigo, c.mensagem, ""), c.erro);
  }
}

// The signed batch is valid against ISSVitoria's schema and its signatures verify at the city.
TEST_F(MembrosBNaPrefeitura, ISSVitoriaSendsAValidSignedBatch) {
  MembroB vitoria{"ISSVitoria", "2.01", "", kNameSpaceISSVitoria, Embalagem::Escapado, false, {}, {}, "", "",
                  Carga::Escapada, "ISSVitoria", "nfse v2 01.xsd"};
  Preparar(vitoria);
  const fs::path xsd = kEsquemasB / "ISSVitoria" / "nfse v2 01.xsd";
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  OperacaoDaCidade op;
  op.caminho = CaminhoB("Recepcionar");
  op.elemento = "RecepcionarLoteRps";
  op.localNameSpace = LocalDoNameSpace::NoElemento;
  op.nameSpace = kNameSpaceISSVitoria;
  op.carregador = {"mensagemXML", Embalagem::Escapado, ""};
  op.esquema = xsd;
  op.assinada = true;
  op.elementoResposta = "RecepcionarLoteRpsResponse";
  op.declaracaoResposta = std::string("xmlns=\"") + kNameSpaceISSVitoria + "\"";
  op.elementoResultado = "RecepcionarLoteRpsResult";
  cidade.Oferecer(op, {[&](const std::string&) { return SemDeclaracaoB(respostas.Recibo("3", "V-3")); }},
                  Carga::Escapada);
  NovaNota("42", false);
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "V-3");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoB("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<ValorPis>"), std::string::npos) << lotes[0];
}

// ---- ISSPortoVelho --------------------------------------------------------------------------------------

// The city's regime codes both ways: no "5", "7" the individual micro-entrepreneur, "8" the
// self-employed professionals; none, or a regime the city does not know, an empty code.
TEST_F(MembrosBNaPrefeitura, ISSPortoVelhoRegimeCodesBothWays) {
  Preparar(MembroBDe("ISSPortoVelho"));
  auto* provedor = dynamic_cast<TOrvoNFSeProviderISSPortoVelho200*>(nfse.Provider().get());
  ASSERT_NE(provedor, nullptr);
  using R = TnfseRegimeEspecialTributacao;
  const struct {
    R regime;
    const char* codigo;
    const char* descricao;
  } casos[] = {
      {R::retNenhum, "", ""},
      {R::retMovimentoMensal, "1", "1 - Movimento Mensal"},
      {R::retEstimativa, "2", "2 - Estimativa"},
      {R::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
      {R::retCooperativa, "4", "4 - Cooperativa"},
      {R::retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
      {R::retMicroempresarioIndividual, "7", "7 - Microempresário Individual (MEI)"},
      {R::retISSQNAutonomos, "8", "8 - ISSQN Profissionais Autônomos"},
      {R::retISSQNSociedade, "9", "9 - ISSQN de Sociedade de Profissionais PJ"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(provedor->RegimeEspecialTributacaoToStr(c.regime), c.codigo);
    EXPECT_EQ(provedor->RegimeEspecialTributacaoDescricao(c.regime), c.descricao);
    bool ok = false;
    EXPECT_EQ(provedor->StrToRegimeEspecialTributacao(ok, c.codigo), c.regime);
    EXPECT_TRUE(ok);
  }
  // Regimes outside the city's table, and codes it does not have.
  EXPECT_EQ(provedor->RegimeEspecialTributacaoToStr(R::retMicroempresaMunicipal), "");
  EXPECT_EQ(provedor->RegimeEspecialTributacaoDescricao(R::retLucroReal), "");
  for (const char* codigo : {"5", "10", "x"}) {
    SCOPED_TRACE(codigo);
    bool ok = true;
    EXPECT_EQ(provedor->StrToRegimeEspecialTributacao(ok, codigo), R::retNenhum);
    EXPECT_FALSE(ok);
  }
}

// The RPS always carries the regime: empty without one, the city's code with one, read back to
// the same regime.
TEST_F(MembrosBNaPrefeitura, ISSPortoVelhoAlwaysWritesTheRegime) {
  Preparar(MembroBDe("ISSPortoVelho"));
  using R = TnfseRegimeEspecialTributacao;
  const struct {
    R regime;
    const char* elemento;
  } casos[] = {
      {R::retNenhum, "<RegimeEspecialTributacao></RegimeEspecialTributacao>"},
      {R::retMicroempresarioIndividual, "<RegimeEspecialTributacao>7</RegimeEspecialTributacao>"},
      {R::retISSQNAutonomos, "<RegimeEspecialTributacao>8</RegimeEspecialTributacao>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.elemento);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.RegimeEspecialTributacao = c.regime;
    std::string xml = DocumentoDoEscritor(nfse, nota);
    std::string comparado = xml;
    const std::string vazio = "<RegimeEspecialTributacao/>";
    if (const size_t p = comparado.find(vazio); p != std::string::npos)
      comparado.replace(p, vazio.size(), "<RegimeEspecialTributacao></RegimeEspecialTributacao>");
    EXPECT_NE(comparado.find(c.elemento), std::string::npos) << xml;
    EXPECT_EQ(NotaLidaPeloProvedor(nfse, xml).RegimeEspecialTributacao, c.regime);
  }
}

// A batch of a micro-entrepreneur goes valid against ISSPortoVelho's schema, signed as the city
// verifies it.
TEST_F(MembrosBNaPrefeitura, ISSPortoVelhoSendsAValidSignedBatch) {
  const MembroB& m = MembroBDe("ISSPortoVelho");
  Preparar(m);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "Recepcionar", [&](const std::string&) { return respostas.Recibo("4", "PV-4"); }, true, false,
           kEsquemasB / m.pastaEsquema / m.arquivoEsquema);
  NovaNota("42", false);
  nfse.NotasFiscais()[0]->NFSe().RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioIndividual;
  nfse.Emitir("4", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "PV-4");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoB("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<RegimeEspecialTributacao>7</RegimeEspecialTributacao>"), std::string::npos) << lotes[0];
}

// ---- Digifred --------------------------------------------------------------------------------------------

// The signed batch, its signatures verifying: issue and competence as date-time (which the
// layout's published schemas, taking a date, do not describe), the rate with two decimals, the
// final number of a range always, never the service's country.
TEST_F(MembrosBNaPrefeitura, DigifredSendsASignedBatch) {
  const MembroB& m = MembroBDe("Digifred");
  Preparar(m);
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(m, "Recepcionar", [&](const std::string&) { return respostas.Recibo("5", "DG-5"); }, true);
  NovaNota("42", false);
  nfse.NotasFiscais()[0]->NFSe().Servico.CodigoPais = 1058;
  nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "DG-5");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lotes = cidade.Mensagens(CaminhoB("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  const auto pedidos = cidade.Pedidos(CaminhoB("Recepcionar"));
  EXPECT_EQ(pedidos.at(0).elemento, "ns2:RecepcionarLoteRpsRequest");
  EXPECT_EQ(lotes[0].find("<CodigoPais>"), std::string::npos) << lotes[0];
  EXPECT_EQ(TextosDe(lotes[0], "Competencia").at(0), "2026-12-01T00:00:00") << lotes[0];

  Oferecer(m, "ConsultarNFSePorFaixa",
           [&](const std::string&) { return respostas.Mensagens("ConsultarNfseFaixaResposta", {{"E1", "Nada"}}); });
  nfse.ConsultarNFSePorFaixa("7", "7");
  const auto faixa = cidade.Mensagens(CaminhoB("ConsultarNFSePorFaixa"));
  ASSERT_EQ(faixa.size(), 1u);
  EXPECT_NE(faixa[0].find("<NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7</NumeroNfseFinal>"),
            std::string::npos)
      << faixa[0];
}

// ---- Libre ----------------------------------------------------------------------------------------------

// Libre's own error reply with an empty message list becomes one error of its code and text (a text
// naming the reply keeps its words: the reply is renamed in its tags alone); a receipt gives its
// protocol. The batch carries no identifier and no version attribute.
TEST_F(MembrosBNaPrefeitura, LibreReadsItsOwnErrorReplyAsOneError) {
  const MembroB& m = MembroBDe("Libre");
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
    const char* protocolo;
  } casos[] = {
      {"error reply",
       std::string("<ErroWebServiceResposta xmlns=\"") + kNameSpaceLibre +
           "\"><ListaMensagemRetorno></ListaMensagemRetorno><CodigoErro>E45</CodigoErro>"
           "<MensagemErro>Lote sem RPS v&#225;lido (ErroWebServiceResposta)</MensagemErro></ErroWebServiceResposta>",
       {{"E45", "Lote sem RPS válido (ErroWebServiceResposta)"}}, ""},
      {"receipt",
       std::string("<EnviarLoteRpsResposta xmlns=\"") + kNameSpaceLibre +
           "\"><NumeroLote>8</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
           "<Protocolo>LB-8</Protocolo></EnviarLoteRpsResposta>",
       {}, "LB-8"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroB(componente, p.path(), cid, m, "");
    OperacaoDaCidade op;
    op.caminho = CaminhoB("Recepcionar");
    op.elemento = "nfse:RecepcionarLoteRps";
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNameSpaceDaTabela;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.elementoResposta = "nfse:RecepcionarLoteRpsResponse";
    op.declaracaoResposta = "xmlns:nfse=\"" + kNameSpaceDaTabela + "\"";
    op.elementoResultado = "return";
    const std::string resposta = c.resposta;
    cid.Oferecer(op, {[resposta](const std::string&) { return resposta; }}, Carga::Escapada);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = "8";
    componente.Emitir("8", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), c.erros);
    EXPECT_EQ(componente.WebService().Emite().Protocolo, c.protocolo);
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
    const auto lotes = cid.Mensagens(CaminhoB("Recepcionar"));
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_NE(lotes[0].find("<LoteRps>"), std::string::npos) << lotes[0];
    EXPECT_NE(lotes[0].find(std::string("xmlns=\"") + kNameSpaceLibre + "\""), std::string::npos);
    EXPECT_NE(lotes[0].find("<TomadorServico>"), std::string::npos);
  }
}

// A returned note takes the provider's name, address and contact from "PrestadorServico" and its
// CNPJ and registration from "Prestador"; either group alone gives only its own data.
TEST_F(MembrosBNaPrefeitura, LibreMergesTheTwoProviderGroupsOfANote) {
  Preparar(MembroBDe("Libre"));
  const std::string servico =
      "<PrestadorServico><RazaoSocial>Oficina A &amp;amp; B</RazaoSocial><NomeFantasia>Libre</NomeFantasia>"
      "<Endereco><Endereco>Rua A</Endereco><Numero>10</Numero><Bairro>Centro</Bairro>"
      "<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01001000</Cep></Endereco>"
      "<Contato><Telefone>1133334444</Telefone><Email>a@b.test</Email></Contato></PrestadorServico>";
  const std::string prestador =
      "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
      "</Prestador>";
  const struct {
    const char* caso;
    std::string grupos;
    const char* razao;
    const char* rua;
    const char* telefone;
    const char* cnpj;
    const char* inscricao;
  } casos[] = {
      {"both", servico + prestador, "Oficina A & B", "Rua A", "1133334444", "11222333000181", "123456"},
      {"services group only", servico, "Oficina A & B", "Rua A", "1133334444", "", ""},
      {"identification only", prestador, "", "", "", "11222333000181", "123456"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string xml = std::string("<CompNfse xmlns=\"") + kNameSpaceLibre +
                            "\"><Nfse versao=\"2.04\"><InfNfse><Numero>15</Numero><CodigoVerificacao>CV15"
                            "</CodigoVerificacao><DataEmissao>2026-12-14T10:00:00</DataEmissao>" +
                            c.grupos + "</InfNfse></Nfse></CompNfse>";
    const TNFSe nota = NotaLidaPeloProvedor(nfse, xml);
    EXPECT_EQ(nota.Prestador.RazaoSocial, c.razao);
    EXPECT_EQ(nota.Prestador.Endereco.Endereco, c.rua);
    EXPECT_EQ(nota.Prestador.Contato.Telefone, c.telefone);
    EXPECT_EQ(nota.Prestador.IdentificacaoPrestador.CpfCnpj, c.cnpj);
    EXPECT_EQ(nota.Prestador.IdentificacaoPrestador.InscricaoMunicipal, c.inscricao);
  }
}

// ---- ISSJoinville ---------------------------------------------------------------------------------------

const MembroB kJoinville{"ISSJoinville", "2.04", "", kNameSpaceDaTabela, Embalagem::Elementos, false, {}, {}, "", ""};

// The four operations send the message itself as the Body's content, the envelope declaring the
// table's service address as default namespace, the action that address, "/" and the message's
// root; every other operation is refused with nothing sent.
TEST_F(MembrosBNaPrefeitura, ISSJoinvilleSendsTheMessageItselfAsTheBody) {
  Preparar(kJoinville);
  ASSERT_NE(dynamic_cast<TOrvoNFSeProviderISSJoinville204*>(nfse.Provider().get()), nullptr);
  const struct {
    const char* chave;
    const char* raiz;
    const char* resposta;
  } casos[] = {
      {"Recepcionar", "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta"},
      {"ConsultarLote", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
      {"ConsultarNFSeRps", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta"},
      {"CancelarNFSe", "CancelarNfseEnvio", "CancelarNfseResposta"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    OperacaoDaCidade op;
    op.caminho = CaminhoB(c.chave);
    op.elemento = c.raiz;
    op.localNameSpace = LocalDoNameSpace::NoElemento;
    op.nameSpace = kNameSpaceDaTabela;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.elementoResposta = std::string(c.resposta);
    op.declaracaoResposta = "xmlns=\"" + kNameSpaceDaTabela + "\"";
    op.elementoResultado = "";
    const std::string resposta = std::string("<ns2:") + c.resposta + " xmlns:ns2=\"" + kNameSpaceDaTabela +
                                 "\"><ns2:Protocolo>J-1</ns2:Protocolo></ns2:" + c.resposta + ">";
    cidade.Oferecer(op, {[resposta](const std::string&) { return resposta; }}, Carga::Inline);
    const std::string mensagem = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + c.raiz +
                                 " xmlns=\"" + kNameSpaceDaTabela + "\"><Prestador>A &amp; B</Prestador></" +
                                 c.raiz + ">";
    const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(c.chave);
    size_t i = 0;
    while (std::string(kOperacoesAbrasf2[i].chave) != o.chave) ++i;
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    const std::string achada = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], "<c/>", mensagem);
    EXPECT_NE(achada.find("<Protocolo>J-1</Protocolo>"), std::string::npos) << achada;
    const auto pedidos = cidade.Pedidos(CaminhoB(c.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kNameSpaceDaTabela + "/" + c.raiz));
    EXPECT_EQ(pedidos[0].declaracoesEnvelope,
              (std::vector<std::string>{kEnvelopeSoap11, "xmlns=\"" + kNameSpaceDaTabela + "\""}));
    std::string corpo;
    for (const auto& r : cidade.Servico.Requests())
      if (r.Path() == CaminhoB(c.chave)) corpo = r.body;
    EXPECT_NE(corpo.find("<soapenv:Body>" + mensagem.substr(mensagem.find("?>") + 2) + "</soapenv:Body>"),
              std::string::npos)
        << corpo;
  }
  for (const TMetodo metodo : {TMetodo::tmRecepcionarSincrono, TMetodo::tmGerar, TMetodo::tmConsultarNFSePorFaixa,
                               TMetodo::tmSubstituirNFSe}) {
    auto cliente = Provedor().InstanciarWebservice(metodo);
    EXPECT_NE(orvo::testing::ExceptionMessage([&] { ChamarOperacaoAbrasf2(*cliente, metodo, "<c/>", "<m/>"); })
                  .find("não implementado para este provedor"),
              std::string::npos);
  }
  EXPECT_EQ(cidade.Servico.Requests().size(), std::size(casos));
}

// The batch query's reply: every "CompNfse" kept in the note of its RPS (or a new note), the
// situation "4"; a list without any gives "X203" with the reply's situation; no list "X202"; an
// empty reply "X201".
TEST_F(MembrosBNaPrefeitura, ISSJoinvilleBatchQueryKeepsEveryReturnedNote) {
  Preparar(kJoinville);
  auto* provedor = dynamic_cast<TOrvoNFSeProviderISSJoinville204*>(nfse.Provider().get());
  ASSERT_NE(provedor, nullptr);
  const auto comp = [](const std::string& numero, const std::string& rps) {
    return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"n" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><NumeroRps>" + rps +
           "</NumeroRps></InfNfse></Nfse></CompNfse>";
  };
  const std::string ns = " xmlns=\"" + kNameSpaceDaTabela + "\"";
  const struct {
    const char* caso;
    std::string retorno;
    Mensagens erros;
    const char* situacao;
    int notas;
  } casos[] = {
      {"two notes", "<ConsultarLoteRpsResposta" + ns + "><Situacao>2</Situacao><ListaNfse>" + comp("101", "11") +
                        comp("102", "12") + "</ListaNfse></ConsultarLoteRpsResposta>",
       {}, "4", 2},
      {"no note", "<ConsultarLoteRpsResposta" + ns + "><Situacao>2</Situacao><ListaNfse></ListaNfse>"
                  "</ConsultarLoteRpsResposta>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}, "2", 0},
      {"no list", "<ConsultarLoteRpsResposta" + ns + "><Situacao>1</Situacao></ConsultarLoteRpsResposta>",
       {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}, "1", 0},
      {"empty reply", "", {{"X201", "WebService retornou um XML vazio."}}, "", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    for (const char* rps : {"11", "12"}) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaAbrasf2(n);
      n.IdentificacaoRps.Numero = rps;
    }
    TNFSeConsultaLoteRpsResponse resposta;
    resposta.ArquivoRetorno = c.retorno;
    provedor->LerRespostaConsultaLoteRps(resposta);
    EXPECT_EQ(ErrosDaResposta(resposta), c.erros);
    EXPECT_EQ(resposta.Situacao, c.situacao);
    int guardadas = 0;
    for (const char* rps : {"11", "12"}) {
      TNotaFiscal* nota = nfse.NotasFiscais().FindByRps(rps);
      ASSERT_NE(nota, nullptr);
      if (nota->XmlNfse().find("<NumeroRps>" + std::string(rps) + "</NumeroRps>") != std::string::npos) ++guardadas;
    }
    EXPECT_EQ(guardadas, c.notas);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
  }
}

// In homologation the schema "nfse_v2-04.xsd" is looked for in the "Homologacao" folder, in
// production in "Producao".
TEST_F(MembrosBNaPrefeitura, ISSJoinvilleKeepsItsSchemaInAFolderPerEnvironment) {
  Preparar(kJoinville);
  EXPECT_EQ(Provedor().ConfigSchemas().Recepcionar, "nfse_v2-04.xsd");
  EXPECT_EQ(Provedor().ConfigSchemas().ConsultarLote, "nfse_v2-04.xsd");
  const std::string homologacao = Provedor().GetSchemaPath();
  EXPECT_TRUE(homologacao.ends_with("/Homologacao/")) << homologacao;
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  const std::string producao = Provedor().GetSchemaPath();
  EXPECT_TRUE(producao.ends_with("/Producao/")) << producao;
  // The same folder of the layout's version holds both.
  EXPECT_EQ(homologacao.substr(0, homologacao.size() - 12), producao.substr(0, producao.size() - 9));
}

// ---- ISSe -----------------------------------------------------------------------------------------------

const MembroB kISSe{"ISSe", "2.01", "ws", kAcaoDaTabela, Embalagem::CDATA, false, {}, {}, "return", ""};

// The city's operation: "ws:<name>" with the message in "xml" packed as said, "xmlns:ws" the
// table's action base on the envelope; the answer under "return".
OperacaoDaCidade OperacaoISSe(const std::string& chave, const std::string& nome, Embalagem embalagem) {
  OperacaoDaCidade op;
  op.caminho = CaminhoB(chave);
  op.elemento = "ws:" + nome;
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kAcaoDaTabela;
  op.carregador = {"xml", embalagem, ""};
  op.elementoResposta = "ws:" + nome + "Response";
  op.declaracaoResposta = "xmlns:ws=\"" + kAcaoDaTabela + "\"";
  op.elementoResultado = "return";
  return op;
}

// The batch goes in CDATA with the action "…#EnviarLoteRps"; its receipt gives the protocol under
// either of its names (an asynchronous "EnviarLoteRpsResposta" is not lost).
TEST_F(MembrosBNaPrefeitura, ISSeSendsTheBatchInCdataAndReadsEitherReceipt) {
  for (const char* elemento : {"EnviarLoteRpsResposta", "EnviarLoteRpsSincronoResposta"}) {
    SCOPED_TRACE(elemento);
    orvo::testing::TempDir p;
    PrefeituraDeTeste cid;
    TOrvoNFSeX componente;
    PrepararMembroB(componente, p.path(), cid, kISSe, "");
    const std::string ns = kNsAbrasf2;
    const std::string nome = elemento;
    const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
    cid.Oferecer(OperacaoISSe("Recepcionar", "EnviarLoteRps", Embalagem::CDATA),
                 {[&](const std::string&) {
                   return respostas.Raiz(nome, "<NumeroLote>6</NumeroLote><Protocolo>E-6</Protocolo>");
                 }},
                 Carga::Escapada);
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = "6";
    n.Servico.CodigoNBS.clear();
    componente.Emitir("6", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(componente.WebService().Emite()), Mensagens{});
    EXPECT_EQ(componente.WebService().Emite().Protocolo, "E-6");
    const auto pedidos = cid.Pedidos(CaminhoB("Recepcionar"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kAcaoDaTabela + "#EnviarLoteRps"));
    EXPECT_EQ(pedidos[0].declaracoesEnvelope,
              (std::vector<std::string>{kEnvelopeSoap11, "xmlns:ws=\"" + kAcaoDaTabela + "\""}));
    EXPECT_EQ(cid.Findings(), std::vector<std::string>{});
  }
}

// The cancellation and the queries go escaped, each with the action "…#<name>".
TEST_F(MembrosBNaPrefeitura, ISSeSendsTheOtherOperationsEscaped) {
  Preparar(kISSe);
  const struct {
    TMetodo metodo;
    const char* chave;
    const char* nome;
    const char* resposta;
  } casos[] = {
      {TMetodo::tmCancelarNFSe, "CancelarNFSe", "CancelarNfse", "CancelarNfseResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLote", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSePorFaixa", "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSeRps", "ConsultarNfseRps", "ConsultarNfseRpsResposta"},
  };
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string resposta = std::string("<") + c.resposta + "><a>ok</a></" + c.resposta + ">";
    cidade.Oferecer(OperacaoISSe(c.chave, c.nome, Embalagem::Escapado),
                    {[resposta](const std::string&) { return resposta; }}, Carga::Escapada);
    auto cliente = Provedor().InstanciarWebservice(c.metodo);
    EXPECT_NE(ChamarOperacaoAbrasf2(*cliente, c.metodo, "<c/>", mensagem).find("<a>ok</a>"), std::string::npos);
    const auto pedidos = cidade.Pedidos(CaminhoB(c.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kAcaoDaTabela + "#" + c.nome));
    const auto mensagens = cidade.Mensagens(CaminhoB(c.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A note whose only tax-reform datum is the recipient's name writes "IBSCBS" as the declaration's
// last child; a note without any writes none.
TEST_F(MembrosBNaPrefeitura, ISSeWritesTheTaxReformGroupOnlyWithData) {
  Preparar(kISSe);
  for (const bool comNome : {true, false}) {
    SCOPED_TRACE(comNome ? "recipient name" : "no tax-reform data");
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.IBSCBS = TIBSCBSDPS{};
    if (comNome) nota.IBSCBS.dest.xNome = "Destinatario";
    const std::string xml = DocumentoDoEscritor(nfse, nota);
    const size_t grupo = xml.find("<IBSCBS>");
    EXPECT_EQ(grupo != std::string::npos, comNome) << xml;
    if (comNome) {
      EXPECT_NE(xml.find("Destinatario", grupo), std::string::npos);
      EXPECT_EQ(xml.find("</IBSCBS></InfDeclaracaoPrestacaoServico>"), xml.find("</IBSCBS>")) << xml;
    }
  }
}

// A returned NFS-e's "IBSCBS" group (beside "InfNfse" in "Nfse") is read into the note's NFS-e
// data; without it nothing is set.
TEST_F(MembrosBNaPrefeitura, ISSeReadsTheTaxReformGroupOfTheNfse) {
  Preparar(kISSe);
  for (const bool comGrupo : {true, false}) {
    SCOPED_TRACE(comGrupo ? "with the group" : "without");
    const std::string grupo = comGrupo ? "<IBSCBS><cLocalidadeIncid>3550308</cLocalidadeIncid>"
                                         "<xLocalidadeIncid>Sao Paulo</xLocalidadeIncid></IBSCBS>"
                                       : "";
    const std::string xml = std::string("<CompNfse xmlns=\"") + kNsAbrasf2 +
                            "\"><Nfse versao=\"2.01\"><InfNfse><Numero>15</Numero><CodigoVerificacao>CV"
                            "</CodigoVerificacao><DataEmissao>2026-12-14T10:00:00</DataEmissao></InfNfse>" +
                            grupo + "</Nfse></CompNfse>";
    const TNFSe nota = NotaLidaPeloProvedor(nfse, xml);
    EXPECT_EQ(nota.infNFSe.IBSCBS.cLocalidadeIncid, comGrupo ? 3550308 : 0);
    EXPECT_EQ(nota.infNFSe.IBSCBS.xLocalidadeIncid, comGrupo ? "Sao Paulo" : "");
  }
}

}  // namespace membros_b
}  // namespace
}  // namespace orvo::nfse::teste
