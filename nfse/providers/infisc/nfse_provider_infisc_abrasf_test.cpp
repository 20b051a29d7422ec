// Infisc's ABRASF 2.01 and 2.03 providers against an Infisc city on the client-certificate port:
// each operation unprefixed in the service namespace with the header and message as they are and
// an empty action; the 2.01 batch with the fixed header, namespace-less RPS named "rps" + number +
// series; the 2.03 batch with the namespace on its RPS and header and two-decimal rates; both
// signed as the city verifies; the range answer the service leaves unclosed read.
#include "nfse/providers/infisc/nfse_provider_infisc_abrasf.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace infisc_abrasf {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsServico = "http://nfse.abrasf.org.br";
const std::string kCnpj = "11222333000181";

// The city's own copy of Infisc's operations: table key, operation element, answer document.
struct OperacaoInfisc {
  const char* chave;
  const char* operacao;
  const char* resposta;
};
const OperacaoInfisc kOperacoesInfisc[] = {
    {"Recepcionar", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {"RecepcionarSincrono", "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {"GerarNFSe", "GerarNfse", "GerarNfseResposta"},
    {"ConsultarLote", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {"ConsultarNFSePorFaixa", "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {"ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {"ConsultarNFSeServicoPrestado", "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {"ConsultarNFSeServicoTomado", "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {"CancelarNFSe", "CancelarNfse", "CancelarNfseResposta"},
    {"SubstituirNFSe", "SubstituirNfse", "SubstituirNfseResposta"},
};

std::string Caminho(const std::string& chave) { return "/infisc/abrasf/" + chave; }

class InfiscAbrasfNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& versao) {
    TabelaMunicipal t;
    t.provedor = "Infisc";
    t.versao = versao;
    t.codigoIBGE = "4305108";
    t.nome = "Caxias do Sul";
    t.uf = "RS";
    for (const OperacaoInfisc& o : kOperacoesInfisc) t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    // The published ABRASF schemas are of another namespace than Infisc's messages: the city
    // checks the envelope and the signatures, the component sends without validating.
    nfse.Provider()->ConfigSchemas().Validar = false;
  }
  // The city serving the operation: unprefixed in the service namespace, the header and the
  // message as they are, signatures verified when `assinada`; answered with `resposta`.
  void Oferecer(const std::string& chave, std::function<std::string(const std::string&)> resposta,
                bool assinada = false) {
    for (const OperacaoInfisc& o : kOperacoesInfisc) {
      if (chave != o.chave) continue;
      OperacaoDaCidade op;
      op.caminho = Caminho(o.chave);
      op.elemento = o.operacao;
      op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
      op.nameSpace = kNsServico;
      op.filhoCabecalho = "nfseCabecMsg";
      op.carregador = {"nfseDadosMsg", Embalagem::Elementos, ""};
      op.assinada = assinada;
      op.elementoResposta = std::string(o.operacao) + "Response";
      op.declaracaoResposta = "xmlns=\"" + kNsServico + "\"";
      op.elementoResultado = "";
      // The service sends its answer as escaped text.
      cidade.Oferecer(op, {std::move(resposta)}, Carga::Escapada);
    }
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.IdentificacaoRps.Serie = "A";
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.Valores.Aliquota = 2.5;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  static std::string SemDeclaracao(std::string r) {
    if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
    return r;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  const RespostasAbrasf2 respostas{[](const std::string&) { return kNsServico; }, kNsServico};
};

struct LoteDaVersao {
  const char* versao;
  std::string cabecalho;
  std::string lote;      // the batch's start
  std::string rps;       // the RPS element's start as written for the note
  const char* aliquota;  // the rate of the RPS
};
void PrintTo(const LoteDaVersao& l, std::ostream* os) { *os << l.versao; }

const LoteDaVersao kLotes[] = {
    {"2.01", "<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>",
     "<EnviarLoteRpsEnvio><LoteRps Id=\"Lote_7\" versao=\"2.01\">", "<Rps><InfDeclaracaoPrestacaoServico", "2.5000"},
    {"2.03", "<cabecalho versao=\"2.03\" xmlns=\"" + kNsServico + "\"><versaoDados>2.03</versaoDados></cabecalho>",
     "<EnviarLoteRpsEnvio xmlns=\"" + kNsServico + "\"><LoteRps Id=\"Lote_7\" versao=\"2.03\">",
     "<Rps xmlns=\"" + kNsServico + "\"><InfDeclaracaoPrestacaoServico", "2.50"},
};

class InfiscAbrasfLote : public InfiscAbrasfNaPrefeitura, public ::testing::WithParamInterface<LoteDaVersao> {};

TEST_P(InfiscAbrasfLote, TheBatchOfEachVersion) {
  const LoteDaVersao& c = GetParam();
  {
    Preparar(c.versao);
    Oferecer("Recepcionar", [&](const std::string&) { return SemDeclaracao(respostas.Recibo("7", "P-7")); }, true);
    nfse.NotasFiscais().Clear();
    NovaNota("42");
    nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.Protocolo, "P-7");
    const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(""));
    EXPECT_EQ(pedidos[0].elemento, "RecepcionarLoteRps");
    const std::string envelope = cidade.Servico.Requests().at(0).body;
    EXPECT_NE(envelope.find("<RecepcionarLoteRps><nfseCabecMsg>" + c.cabecalho + "</nfseCabecMsg><nfseDadosMsg>"),
              std::string::npos)
        << envelope;
    const std::string m = cidade.Mensagens(Caminho("Recepcionar")).at(0);
    EXPECT_EQ(m.rfind(c.lote, 0), 0u) << m;
    const std::string rps = nfse.NotasFiscais().Items(0)->XmlRps;
    EXPECT_NE(rps.find(c.rps), std::string::npos) << rps;
    EXPECT_EQ(TextosDe(m, "Aliquota"), std::vector<std::string>{c.aliquota}) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Versoes, InfiscAbrasfLote, ::testing::ValuesIn(kLotes),
                         [](const auto& i) { return std::string(i.param.versao) == "2.01" ? "v201" : "v203"; });

TEST_P(InfiscAbrasfLote, TheProvidersSettings) {
  const bool v203 = std::string(GetParam().versao) == "2.03";
  Preparar(GetParam().versao);
  auto* p = dynamic_cast<TOrvoNFSeProviderABRASFv2*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  // Both versions are the family's provider, told apart by their rows.
  auto* linha = dynamic_cast<TOrvoNFSeProviderInfisc203*>(p);
  ASSERT_NE(linha, nullptr);
  EXPECT_EQ(v203, &linha->Linha() == &kLinhaInfisc203);
  EXPECT_EQ(!v203, &linha->Linha() == &kLinhaInfisc201);
  const TConfigAssinar& a = p->ConfigAssinar();
  for (const bool assinado : {a.Rps, a.LoteRps, a.CancelarNFSe}) EXPECT_TRUE(assinado);
  // The queries unsigned: the ABRASF 2.0x schemas have no signature in them.
  for (const bool assinado : {a.ConsultarLote, a.ConsultarNFSeRps, a.ConsultarNFSePorFaixa,
                              a.ConsultarNFSeServicoPrestado, a.ConsultarNFSeServicoTomado})
    EXPECT_FALSE(assinado);
  EXPECT_EQ(a.RpsGerarNFSe, v203);
  EXPECT_EQ(p->ConfigGeral().CancPreencherSerieNfse, v203);
  EXPECT_EQ(p->ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal, v203);
  EXPECT_EQ(p->ConfigWebServices().VersaoDados, GetParam().versao);
  EXPECT_EQ(p->ConfigMsgDados().DadosCabecalho, GetParam().cabecalho);
}

// The RPS identifier keeps the number and series as given, a hyphen included.
TEST_F(InfiscAbrasfNaPrefeitura, TheRpsIdentifierOf201) {
  Preparar("2.01");
  for (const auto& [numero, id] : {std::pair{"42", "rps42A"}, std::pair{"4-2", "rps4-2A"}}) {
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = numero;
    n.IdentificacaoRps.Serie = "A";
    std::string xml, alertas;
    nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_EQ(n.InfID.ID, id);
  }
}

// The range answer whose closing tag the service sends as an opening one is closed and read.
TEST_F(InfiscAbrasfNaPrefeitura, TheUnclosedRangeAnswerIsRead) {
  Preparar("2.03");
  std::string lista = SemDeclaracao(respostas.ListaNfse("ConsultarNfseFaixaResposta", {"42"}, 601, kCnpj));
  const std::string fim = "</ConsultarNfseFaixaResposta>";
  lista.replace(lista.rfind(fim), fim.size(), "<ConsultarNfseFaixaResposta>");
  Oferecer("ConsultarNFSePorFaixa", [&](const std::string&) { return lista; });
  nfse.NotasFiscais().Clear();
  nfse.ConsultarNFSePorFaixa("601", "601");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()), Mensagens{});
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, "601");
  EXPECT_EQ(cidade.Pedidos(Caminho("ConsultarNFSePorFaixa")).at(0).elemento, "ConsultarNfseFaixa");
}

// Each query its city offers goes unsigned, as the ABRASF 2.01 schema has no signature in it, and the city,
// which checks it against that schema, takes it.
TEST(InfiscAbrasf201NaCidade, TheQueriesGoUnsignedAsTheSchemaHasThem) {
  orvo::testing::TempDir pasta;
  const std::vector<ConsultaNaCidade> consultas = ConsultasNaCidade(LinhaInfisc201(), pasta.path());
  ASSERT_FALSE(consultas.empty());
  for (const ConsultaNaCidade& c : consultas) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(c.achados, std::vector<std::string>{});
    EXPECT_EQ(c.pedido.find("Signature"), std::string::npos) << c.pedido;
  }
}

}  // namespace infisc_abrasf
}  // namespace
}  // namespace orvo::nfse::teste
