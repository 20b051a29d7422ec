// fintelISS: every operation of 2.00/2.02 ("web:") and 2.04 ("nfse:") as the city reads it; the
// replies without their nil attributes; the 2.00 batch signed and valid against the city's schema
// in the municipality's folder; the 2.02 RPS with its services listed one per item, its Id on
// "Rps" and its INI items read back once; the 2.04 batch answer; the versions without a provider.
#include "nfse/providers/finteliss/nfse_provider_finteliss.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace finteliss {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
const std::string kWeb = std::string(kBasefintelISS) + "/WebService";
// The production XML namespace the municipality table gives 2.02.
const std::string kNsDaTabela = "http://www.abrasf.org.br/nfse.xsd";

std::string Caminho(const std::string& chave) { return "/fintel/" + chave; }

// The operation names of the service (2.04's answer to the batch is its own).
struct OperacaoFintel {
  const char* chave;
  TMetodo metodo;
  const char* operacao;
  const char* resposta;
  const char* resposta204;
};
const OperacaoFintel kOperacoes[] = {
    {"Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta", "RecepcionarLoteRpsResposta"},
    {"RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
     "EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"},
    {"GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta", "GerarNfseResposta"},
    {"ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta",
     "ConsultarLoteRpsResposta"},
    {"ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta",
     "ConsultarNfseFaixaResposta"},
    {"ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta",
     "ConsultarNfseRpsResposta"},
    {"ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
     "ConsultarNfseServicoPrestadoResposta", "ConsultarNfseServicoPrestadoResposta"},
    {"ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
     "ConsultarNfseServicoTomadoResposta", "ConsultarNfseServicoTomadoResposta"},
    {"CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta", "CancelarNfseResposta"},
    {"SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta", "SubstituirNfseResposta"},
};
const OperacaoFintel& OperacaoDaChave(const std::string& chave) {
  for (const OperacaoFintel& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error("no operation " + chave);
}

class FintelNaCidade : public ::testing::Test {
 protected:
  // The component on the version, every operation on its own plain TLS path, the table's XML
  // namespace for 2.02; schemas looked for in the provider's folder.
  void Preparar(const char* versao) {
    TabelaMunicipal t;
    t.provedor = "fintelISS";
    t.versao = versao;
    for (const OperacaoFintel& o : kOperacoes) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    t.extras = {{"ProXMLNameSpace", kNsDaTabela}, {"HomXMLNameSpace", "http://homologacao.cidade.test/nfse.xsd"}};
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = true;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    c.Geral().Emitente.RazSocial = "Empresa de Teste";
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The schema of the shared folder under the name the provider asks for, in its folder.
  void LigarEsquema(const char* arquivo, const char* nome) {
    const fs::path onde = Provedor().GetSchemaPath();
    fs::create_directories(onde);
    fs::create_symlink(kEsquemas / "fintelISS" / arquivo, onde / nome);
    fs::create_symlink(kEsquemas / "fintelISS" / "xmldsig-core-schema20020212.xsd",
                       onde / "xmldsig-core-schema20020212.xsd");
  }
  // The city taking the operation in the version's shape, answering `resposta`.
  void Oferecer(const std::string& chave, bool v204, std::function<std::string(const std::string&)> resposta,
                bool assinada = false, const fs::path& esquema = {}) {
    const OperacaoFintel& o = OperacaoDaChave(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.assinada = assinada;
    op.esquema = esquema;
    if (v204) {
      op.elemento = std::string("nfse:") + o.operacao;
      op.nameSpace = kBaseServicoAbrasf2;
      op.filhoCabecalho = "nfseCabecMsg";
      op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
      op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
      op.declaracaoResposta = std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"";
      op.elementoResultado = "outputXML";
    } else {
      op.elemento = std::string("web:") + o.operacao;
      op.nameSpace = kWeb;
      op.filhoCabecalho = "cabecalho";
      op.carregador = {"xml", Embalagem::Escapado, ""};
      op.elementoResposta = std::string("web:") + o.operacao + "Response";
      op.declaracaoResposta = "xmlns:web=\"" + kWeb + "\"";
      op.elementoResultado = std::string(o.operacao) + "Result";
    }
    cidade.Oferecer(op, {[resposta](const std::string& m) { return SemDeclaracaoXml(resposta(m)); }}, Carga::Escapada);
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
    n.Tomador.RazaoSocial = "A & B Consultoria";
    return n;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

struct VersaoFintel {
  const char* versao;
  bool v204;
};
void PrintTo(const VersaoFintel& v, std::ostream* os) { *os << v.versao; }

class OperacoesFintel : public FintelNaCidade, public ::testing::WithParamInterface<VersaoFintel> {};

// Every operation of the version from a fixed header and message: the request element, its
// namespace on the envelope, the raw SOAP action, header and message unpacked byte for byte, the
// answer taken out of the version's reply path.
TEST_P(OperacoesFintel, EachOperationAsTheCityReadsIt) {
  const VersaoFintel& v = GetParam();
  const std::string cabecalho = "<cabecalho versao=\"2.02\"><versaoDados>2.02</versaoDados></cabecalho>";
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  Preparar(v.versao);
  for (const OperacaoFintel& o : kOperacoes) {
    const std::string resposta = v.v204 ? o.resposta204 : o.resposta;
    Oferecer(o.chave, v.v204, [resposta](const std::string&) {
      return "<" + resposta + " xmlns=\"x\"><a>ok</a></" + resposta + ">";
    });
  }
  for (const OperacaoFintel& o : kOperacoes) {
    SCOPED_TRACE(o.chave);
    auto cliente = Provedor().InstanciarWebservice(o.metodo);
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, o.metodo, cabecalho, mensagem);
    EXPECT_NE(resposta.find("<a>ok</a>"), std::string::npos) << resposta;
    const auto pedidos = cidade.Pedidos(Caminho(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction,
              std::optional<std::string>(v.v204 ? std::string(kBaseServicoAbrasf2) + "/" + o.operacao
                                                : kWeb + "/" + o.operacao));
    EXPECT_EQ(pedidos[0].declaracoesEnvelope.back(),
              v.v204 ? std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"" : "xmlns:web=\"" + kWeb + "\"");
    EXPECT_EQ(pedidos[0].elemento, std::string(v.v204 ? "nfse:" : "web:") + o.operacao);
    EXPECT_EQ(cidade.Mensagens(Caminho(o.chave)).at(0), mensagem);
    std::string motivo;
    const auto todos = cidade.Servico.Requests();
    EXPECT_EQ(orvo::testing::DesempacotarCabecalho(todos.back(), v.v204 ? "nfseCabecMsg" : "cabecalho",
                                                   Embalagem::Escapado, motivo),
              cabecalho);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Versoes, OperacoesFintel,
                         ::testing::Values(VersaoFintel{"2.00", false}, VersaoFintel{"2.02", false},
                                           VersaoFintel{"2.04", true}),
                         [](const ::testing::TestParamInfo<VersaoFintel>& i) {
                           std::string n = i.param.versao;
                           n.erase(n.find('.'), 1);
                           return "V" + n;
                         });

// A reply whose elements carry `xsi:nil="true"` reaches the answer's reader without those
// attributes (and the blank before each); other attributes stay.
TEST_F(FintelNaCidade, NilAttributesLeaveTheReplyBeforeItIsRead) {
  const struct {
    const char* resposta;
    const char* limpa;
  } casos[] = {
      {"<ConsultarLoteRpsResposta xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Situacao>4</Situacao>"
       "<ListaNfse xsi:nil=\"true\"/><Protocolo  xsi:nil='true' a=\"1\"/></ConsultarLoteRpsResposta>",
       "<ConsultarLoteRpsResposta xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Situacao>4</Situacao>"
       "<ListaNfse/><Protocolo a=\"1\"/></ConsultarLoteRpsResposta>"},
      {"<ConsultarLoteRpsResposta><x xsi:nil=\"false\"/></ConsultarLoteRpsResposta>",
       "<ConsultarLoteRpsResposta><x xsi:nil=\"false\"/></ConsultarLoteRpsResposta>"},
  };
  Preparar("2.00");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    Oferecer("ConsultarLote", false, [&c](const std::string&) { return std::string(c.resposta); });
    auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarLote);
    EXPECT_EQ(cliente->ConsultarLote("<c/>", "<m/>"), c.limpa);
  }
}

// The 2.00 batch: signed (RPS and batch), valid against the city's schema in the municipality's
// own folder, the IBS/CBS group closing the declaration when the note has IBS/CBS data; the
// receipt read with its nil attributes gone.
TEST_F(FintelNaCidade, Version200SendsASignedBatchValidInTheMunicipalityFolder) {
  Preparar("2.00");
  EXPECT_EQ(fs::path(Provedor().GetSchemaPath()).parent_path().filename(), "3550308");
  LigarEsquema("nfse v2 02.xsd", "nfseV202.xsd");
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  Oferecer("Recepcionar", false,
           [&](const std::string&) {
             std::string r = respostas.Recibo("5", "F-5");
             r.insert(r.find("<NumeroLote>") + 11, " xsi:nil=\"true\"");
             return r;
           },
           true, kEsquemas / "fintelISS" / "nfse v2 02.xsd");
  NovaNota("12");
  nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "F-5");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string lote = cidade.Mensagens(Caminho("Recepcionar")).at(0);
  EXPECT_NE(lote.find("<LoteRps Id=\"Lote_5\" versao=\"2.02\">"), std::string::npos) << lote;
  EXPECT_EQ(lote.find("<IBSCBS>"), std::string::npos) << lote;
}

// ---- 2.02 ----------------------------------------------------------------------------------------------

class Fintel202 : public FintelNaCidade {
 protected:
  Fintel202() { Preparar("2.02"); }
  static void Itens(TNFSe& n, int quantos) {
    for (int i = 1; i <= quantos; ++i) {
      TItemServicoCollectionItem& item = *n.Servico.ItemServico.New();
      item.Descricao = "Servico " + std::to_string(i) + ";linha 2";
      item.ValorTotal = 100.0 * i;
      item.ValorDeducoes = i;
      item.ValorISS = 2.0 * i;
      item.Aliquota = 2;
      item.BaseCalculo = 100.0 * i - i;
    }
  }
  std::string Rps(TNFSe& n) { return DocumentoDoEscritor(nfse, n); }
};

// The declaration is the ABRASF 2.02 one fintelISS publishes, whatever the items: one "Servico"
// with the note's values (never a "ListaServicos" or "ValoresServico" group), right after the
// competence, which like the emission is a date; no other information, which that declaration lacks.
TEST_F(Fintel202, OneServiceGroupWhateverTheItems) {
  for (const int itens : {0, 3}) {
    SCOPED_TRACE(itens);
    TNFSe n;
    PreencherNotaAbrasf2(n);
    n.OutrasInformacoes = "Pedido 7";
    Itens(n, itens);
    const std::string rps = Rps(n);
    for (const char* fora : {"<ListaServicos>", "<ValoresServico>", "<OutrasInformacoes>"})
      EXPECT_EQ(rps.find(fora), std::string::npos) << fora << ": " << rps;
    size_t servicos = 0;
    for (size_t p = rps.find("<Servico>"); p != std::string::npos; p = rps.find("<Servico>", p + 1)) ++servicos;
    EXPECT_EQ(servicos, 1u) << rps;
    EXPECT_TRUE(std::regex_search(rps, std::regex("</Rps><Competencia>[0-9]{4}-[0-9]{2}-[0-9]{2}</Competencia><Servico>")))
        << rps;
    EXPECT_TRUE(std::regex_search(rps, std::regex("<DataEmissao>[0-9]{4}-[0-9]{2}-[0-9]{2}</DataEmissao>"))) << rps;
  }
}

// The Id "rps" + number + series on "Rps", none on the declaration; the messages in the table's
// production XML namespace whatever the environment.
TEST_F(Fintel202, TheIdOnRpsAndTheTableNamespace) {
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.IdentificacaoRps.Numero = "12";
  n.IdentificacaoRps.Serie = "A";
  const std::string rps = Rps(n);
  EXPECT_NE(rps.find("<Rps xmlns=\"" + kNsDaTabela + "\"><InfDeclaracaoPrestacaoServico><Rps Id=\"rps12A\">"),
            std::string::npos)
      << rps;
  EXPECT_EQ(Provedor().ConfigMsgDados().XmlRps.xmlns, kNsDaTabela);
  EXPECT_EQ(fs::path(Provedor().GetSchemaPath()).parent_path().filename(), "3550308");
}

// The batch goes with one signature, the batch's (its RPS unsigned), verified at the city.
TEST_F(Fintel202, TheBatchIsSignedButNotItsRps) {
  Provedor().ConfigSchemas().Validar = false;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  Oferecer("Recepcionar", false, [&](const std::string&) { return respostas.Recibo("8", "F-8"); }, true);
  Itens(NovaNota("12"), 2);
  nfse.Emitir("8", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "F-8");
  const std::string lote = cidade.Mensagens(Caminho("Recepcionar")).at(0);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{}) << lote;
  size_t assinaturas = 0;
  for (size_t p = lote.find("<Signature xmlns"); p != std::string::npos; p = lote.find("<Signature xmlns", p + 1))
    ++assinaturas;
  EXPECT_EQ(assinaturas, 1u) << lote;
  EXPECT_NE(lote.find("<LoteRps Id=\"Lote_8\" versao=\"2.02\">"), std::string::npos) << lote;
  EXPECT_NE(lote.find("</LoteRps><Signature"), std::string::npos) << lote;
}

// The unit send's RPS goes signed over the inner "Rps", the one element with an Id, and the
// reference names it: the city verifies the signature.
TEST_F(Fintel202, TheUnitRpsSignatureVerifies) {
  Provedor().ConfigSchemas().Validar = false;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  Oferecer("GerarNFSe", false,
           [&](const std::string&) { return respostas.ListaNfse("GerarNfseResposta", {"12"}, 15, "11222333000181"); },
           true);
  NovaNota("12");
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  const std::string mensagem = cidade.Mensagens(Caminho("GerarNFSe")).at(0);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{}) << mensagem;
  EXPECT_NE(mensagem.find("<Reference URI=\"#rps12B\">"), std::string::npos) << mensagem;
}

// The INI of a note with items, read back, gives the same items once, with their deductions.
TEST_F(Fintel202, TheIniItemsReadBackOnce) {
  TNFSe n;
  PreencherNotaAbrasf2(n);
  Itens(n, 2);
  const std::string ini = Provedor().GerarIni(n);
  TNFSe lida;
  ASSERT_TRUE(Provedor().LerIni(ini, lida));
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TItemServicoCollectionItem& a = *n.Servico.ItemServico.Items(i);
    const TItemServicoCollectionItem& b = *lida.Servico.ItemServico.Items(i);
    EXPECT_EQ(b.Descricao, a.Descricao);
    EXPECT_DOUBLE_EQ(b.ValorTotal, a.ValorTotal);
    EXPECT_DOUBLE_EQ(b.ValorDeducoes, a.ValorDeducoes);
    EXPECT_DOUBLE_EQ(b.ValorISS, a.ValorISS);
    EXPECT_DOUBLE_EQ(b.Aliquota, a.Aliquota);
    EXPECT_DOUBLE_EQ(b.BaseCalculo, a.BaseCalculo);
  }
}

// ---- 2.04 and the versions ----------------------------------------------------------------------------

// The batch's receipt comes under "RecepcionarLoteRpsResposta"; the schema folder is the version's.
TEST_F(FintelNaCidade, Version204ReadsTheBatchAnswerUnderItsOwnName) {
  Preparar("2.04");
  Provedor().ConfigSchemas().Validar = false;
  EXPECT_NE(fs::path(Provedor().GetSchemaPath()).parent_path().filename(), "3550308");
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  Oferecer("Recepcionar", true,
           [&](const std::string&) {
             std::string r = respostas.Recibo("3", "G-3");
             for (const std::string de : {"<EnviarLoteRpsResposta", "</EnviarLoteRpsResposta"})
               r.replace(r.find(de), de.size(), de[1] == '/' ? "</RecepcionarLoteRpsResposta" : "<RecepcionarLoteRpsResposta");
             return r;
           },
           true);
  NovaNota("3");
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "G-3");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const std::string lote = cidade.Mensagens(Caminho("Recepcionar")).at(0);
  EXPECT_NE(lote.find("<Prestador><CpfCnpj>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<TomadorServico>"), std::string::npos) << lote;
}

// A range of one number carries its last number too, as the 2.04 schema requires: the city, which
// checks the request against that schema, takes it.
TEST(Fintel204, ARangeOfOneNumberCarriesItsLastNumber) {
  orvo::testing::TempDir pasta;
  const auto [achados, pedido] = FaixaDeUmNumeroNaCidade(LinhafintelISS204(), pasta.path(), "7");
  EXPECT_EQ(achados, std::vector<std::string>{});
  EXPECT_NE(pedido.find("<NumeroNfseInicial>7</NumeroNfseInicial><NumeroNfseFinal>7</NumeroNfseFinal>"),
            std::string::npos) << pedido;
}

TEST(ProvedorFintelISS, TheManagerGivesAProviderForItsThreeVersionsOnly) {
  const struct {
    TVersaoNFSe versao;
    const char* classe;
  } casos[] = {
      {TVersaoNFSe::ve200, "TOrvoNFSeProviderfintelISS200"}, {TVersaoNFSe::ve202, "TOrvoNFSeProviderfintelISS202"},
      {TVersaoNFSe::ve204, "TOrvoNFSeProviderfintelISS204"}, {TVersaoNFSe::ve201, ""},
      {TVersaoNFSe::ve203, ""},
  };
  for (const auto& c : casos) {
    TOrvoNFSeX nfse;
    nfse.SetProvedor(TnfseProvedor::profintelISS, c.versao);
    std::string classe;
    if (std::dynamic_pointer_cast<TOrvoNFSeProviderfintelISS202>(nfse.Provider())) classe = "TOrvoNFSeProviderfintelISS202";
    else if (std::dynamic_pointer_cast<TOrvoNFSeProviderfintelISS200>(nfse.Provider())) classe = "TOrvoNFSeProviderfintelISS200";
    else if (std::dynamic_pointer_cast<TOrvoNFSeProviderfintelISS204>(nfse.Provider())) classe = "TOrvoNFSeProviderfintelISS204";
    EXPECT_EQ(classe, c.classe) << static_cast<int>(c.versao);
  }
}

}  // namespace finteliss
}  // namespace
}  // namespace orvo::nfse::teste
