// Sudoeste 2.02 and 3.02 against a Sudoeste city on the loopback service: the batch as the city
// reads it ("def:RecepcionarLoteRps", an empty action, the header and the message escaped, the
// 2.02 batch valid against the layout's schema), the header of version 2.02 under both versions,
// the reply messages of both name sets, the "@@RETORNO" marks, the 3.02 service group and the
// versions without a provider.
#include "nfse/providers/sudoeste/nfse_provider_sudoeste.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace sudoeste {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquema202 = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.02";
const std::string kNsServico = "http://DefaultNamespace";

std::string Caminho(const std::string& chave) { return "/sudoeste/" + chave; }

// One Sudoeste city with its own folder, the component of a shop served by it.
struct CidadeSudoeste {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};

  explicit CidadeSudoeste(const std::string& versao, const std::map<std::string, std::string>& extras = {}) {
    TabelaMunicipal t;
    t.provedor = "Sudoeste";
    t.versao = versao;
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(Caminho(o.chave));
    }
    t.extras = extras;
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    LigarEsquemaUnico(pasta.path() / "esquemas", kEsquema202, "nfse v2 02.xsd");
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The city serving the operation as Sudoeste's service reads it: the message checked against
  // `esquema` (none: not checked), the answers escaped in "<Operation>Return".
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> lista,
                const fs::path& esquema = {}) {
    cidade.Oferecer(OperacaoDefDaCidade(OperacaoAbrasf2DaChave(chave), Caminho(chave), kNsServico, esquema, false),
                    std::move(lista), Carga::Escapada);
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
    n.Servico.Valores.Aliquota = 2;
    return n;
  }
  // The bodies of the requests to the path, in order.
  std::vector<std::string> Corpos(const std::string& caminho) const {
    std::vector<std::string> corpos;
    for (const auto& pedido : cidade.Servico.Requests())
      if (pedido.Path() == caminho) corpos.push_back(pedido.body);
    return corpos;
  }
};

// The batch of each version: "def:RecepcionarLoteRps" with "def" declared on the envelope, an
// empty SOAP action, the header of version 2.02 in "Nfsecabecmsg" (also under 3.02, whose header is
// the one built for 2.02) and the batch of the version in "Nfsedadosmsg", both escaped; the 2.02
// batch valid against the layout's schema; the receipt read from "RecepcionarLoteRpsReturn". The
// RPS is "Rps_" + number + series, without the layout's NBS code, its rate divided by 100 with two
// decimals unless the city's Params say "NaoDividir100".
TEST(SudoesteNaPrefeitura, TheBatchOfEachVersionAsTheCityReadsIt) {
  const struct {
    const char* versao;
    const char* params;
    bool validado;
    const char* aliquota;
  } casos[] = {{"2.02", "", true, "<Aliquota>0.02</Aliquota>"},
               {"2.02", "NaoDividir100:", true, "<Aliquota>2.00</Aliquota>"},
               {"3.02", "", false, "<Aliquota>0.02</Aliquota>"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + " " + c.params);
    CidadeSudoeste s(c.versao, *c.params ? std::map<std::string, std::string>{{"Params", c.params}}
                                         : std::map<std::string, std::string>{});
    ASSERT_TRUE(s.nfse.Provider());
    s.Oferecer("Recepcionar", {[&](const std::string&) { return s.respostas.Recibo("7", "P-1"); }},
               c.validado ? kEsquema202 / "nfse v2 02.xsd" : fs::path{});
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(s.nfse.WebService().Emite().Protocolo, "P-1");
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});

    const auto pedidos = s.cidade.Pedidos(Caminho("Recepcionar"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(""));
    const std::string corpo = s.Corpos(Caminho("Recepcionar")).at(0);
    EXPECT_NE(corpo.find("xmlns:def=\"" + kNsServico + "\""), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("<def:RecepcionarLoteRps><Nfsecabecmsg>&lt;cabecalho versao=&quot;2.02&quot; xmlns=&quot;" +
                         std::string(kNsAbrasf2) +
                         "&quot;&gt;&lt;versaoDados&gt;2.02&lt;/versaoDados&gt;&lt;/cabecalho&gt;</Nfsecabecmsg>"
                         "<Nfsedadosmsg>&lt;"),
              std::string::npos)
        << corpo;
    const auto mensagens = s.cidade.Mensagens(Caminho("Recepcionar"));
    ASSERT_EQ(mensagens.size(), 1u);
    const std::string& lote = mensagens[0];
    EXPECT_NE(lote.find(std::string("<LoteRps Id=\"Lote_7\" versao=\"") + c.versao + "\">"), std::string::npos)
        << lote;
    EXPECT_NE(lote.find("<Rps Id=\"Rps_42B\">"), std::string::npos) << lote;
    EXPECT_EQ(lote.find("CodigoNbs"), std::string::npos) << lote;
    // 3.02's service group carries the NBS code in "cNBS".
    EXPECT_EQ(lote.find("<cNBS>115021000</cNBS>") != std::string::npos, !c.validado) << lote;
    EXPECT_NE(lote.find(c.aliquota), std::string::npos) << lote;
    EXPECT_NE(lote.find("<RazaoSocial>A &amp; B Consultoria</RazaoSocial>"), std::string::npos) << lote;
  }
}

// The reply messages: every one an error, from "Erro" items under either name set (or from their
// "MensagemRetorno"), or the list itself when it holds no "Erro"; an item with nothing adds
// nothing. "@@RETORNO" marks anywhere in the escaped answer disappear before it is read.
TEST(SudoesteNaPrefeitura, ReplyMessagesAndMarksAsTheCityGivesThem) {
  const std::string ns = kNsAbrasf2;
  const auto resposta = [&](const std::string& conteudo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsResposta xmlns=\"" + ns + "\">" + conteudo +
           "</EnviarLoteRpsResposta>";
  };
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
    const char* protocolo;
  } casos[] = {
      {"the second name set",
       resposta("<ListaMensagemRetorno><Erro><ErroID>E10</ErroID><ErroMensagem>Lote invalido</ErroMensagem>"
                "<ErroSolucao>Corrija</ErroSolucao></Erro></ListaMensagemRetorno>"),
       {{"E10", "Lote invalido"}},
       ""},
      {"the first name set, two items",
       resposta("<ListaMensagemRetorno><Erro><Codigo>A1</Codigo><Mensagem>Aviso</Mensagem></Erro>"
                "<Erro><MensagemRetorno><Codigo>E2</Codigo><Mensagem>RPS duplicado</Mensagem></MensagemRetorno>"
                "</Erro></ListaMensagemRetorno>"),
       {{"A1", "Aviso"}, {"E2", "RPS duplicado"}},
       ""},
      {"no Erro item: the list is the message",
       resposta("<ListaMensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem>"
                "</ListaMensagemRetorno>"),
       {{"E20", "CNPJ invalido"}},
       ""},
      // Nothing from the empty item; the batch without a protocol is no reception.
      {"an empty Erro adds nothing", resposta("<ListaMensagemRetorno><Erro></Erro></ListaMensagemRetorno>"),
       {{"X216", "Protocolo do lote não retornado."}}, ""},
      {"marks around and inside the answer",
       "@@RETORNO\n  " +
           resposta("<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
                    "<Protocolo>P-@@RETORNO9</Protocolo>") +
           "@@RETORNO",
       {},
       "P-9"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadeSudoeste s("2.02");
    const std::string corpo = c.corpo;
    s.Oferecer("Recepcionar", {[corpo](const std::string&) { return corpo; }});
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), c.erros);
    EXPECT_EQ(s.nfse.WebService().Emite().Alertas.Count(), 0);
    EXPECT_EQ(s.nfse.WebService().Emite().Protocolo, c.protocolo);
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  }
}

// The 3.02 service group: the layout's fields in their order, then the tax-reform codes, each only
// when set; an empty IBS/CBS situation writes no "CST".
TEST(SudoesteNaPrefeitura, The302ServiceGroupWritesTheReformCodesOnlyWhenSet) {
  const struct {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    const char* fim;  // the end of the group
    std::vector<const char*> ausentes;
  } casos[] = {
      {"no reform codes", [](TNFSe&) {}, "<NumeroProcesso>123/2026</NumeroProcesso><cNBS>115021000</cNBS></Servico>",
       {"<CST>", "<cClassTrib>", "<cIndOp>"}},
      {"every reform code",
       [](TNFSe& n) {
         n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
         n.IBSCBS.cIndOp = "1";
       },
       "<cNBS>115021000</cNBS><CST>000</CST><cClassTrib>000001</cClassTrib><cIndOp>1</cIndOp></Servico>",
       {}},
      {"a classification without a situation",
       [](TNFSe& n) { n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001"; },
       "<cNBS>115021000</cNBS><cClassTrib>000001</cClassTrib></Servico>", {"<CST>", "<cIndOp>"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadeSudoeste s("3.02");
    TNFSe n;
    PreencherNotaAbrasf2(n);
    c.ajustar(n);
    const std::string rps = DocumentoDoEscritor(s.nfse, n);
    const size_t inicio = rps.find("<Servico>"), fim = rps.find("</Servico>");
    ASSERT_NE(inicio, std::string::npos) << rps;
    const std::string servico = rps.substr(inicio, fim + 10 - inicio);
    EXPECT_NE(servico.find("<Valores><ValorServicos>1000.00</ValorServicos>"), std::string::npos) << servico;
    EXPECT_NE(servico.find("<CodigoMunicipio>3550308</CodigoMunicipio><CodigoPais>1058</CodigoPais>"
                           "<ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>3550308</MunicipioIncidencia>"),
              std::string::npos)
        << servico;
    EXPECT_TRUE(servico.ends_with(c.fim)) << servico;
    for (const char* a : c.ausentes) EXPECT_EQ(servico.find(a), std::string::npos) << a << "\n" << servico;
  }
}

// Only the versions 2.02 and 3.02 have a provider.
TEST(SudoesteNaPrefeitura, OnlyTheTwoVersionsHaveAProvider) {
  const struct {
    TVersaoNFSe versao;
    const char* classe;
  } casos[] = {{TVersaoNFSe::ve202, "202"}, {TVersaoNFSe::ve302, "302"}, {TVersaoNFSe::ve203, ""},
               {TVersaoNFSe::ve100, ""}};
  for (const auto& c : casos) {
    TOrvoNFSeX nfse;
    nfse.SetProvedor(TnfseProvedor::proSudoeste, c.versao);
    const auto* p = nfse.Provider().get();
    SCOPED_TRACE(c.classe);
    EXPECT_EQ(p != nullptr, *c.classe != '\0');
    // 2.02 and 3.02 share their class and are told apart by the row it serves.
    const auto* sudoeste = dynamic_cast<const TOrvoNFSeProviderSudoeste202*>(p);
    EXPECT_EQ(sudoeste != nullptr, *c.classe != '\0');
    EXPECT_EQ(sudoeste && &sudoeste->Linha() == &kLinhaSudoeste202, std::string(c.classe) == "202");
    EXPECT_EQ(sudoeste && &sudoeste->Linha() == &kLinhaSudoeste302, std::string(c.classe) == "302");
  }
}

}  // namespace sudoeste
}  // namespace
}  // namespace orvo::nfse::teste
