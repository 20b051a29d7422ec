// ModernizacaoPublica 2.02 against a ModernizacaoPublica city on the loopback service: the batch as
// the city reads it ("def:RecepcionarLoteRps", an empty action, the header and the message escaped,
// the signed batch valid against the city's schema, no client certificate), the RPS identifier, the
// reply's "Erro" items all read as errors, and which class the manager picks.
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace modernizacaopublica {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ModernizacaoPublica";
const fs::path kEsquema = kEsquemas / "nfse v2 02.xsd";
const std::string kNsServico = kModernizacaoPublicaNameSpace;

std::string Caminho(const std::string& chave) { return "/modernizacaopublica/" + chave; }

// One ModernizacaoPublica city with its own folder, the component of a shop served by it, its
// schema tree holding the city's 2.02 schema as "nfse_v202.xsd" (the provider validates).
struct CidadeModernizacaoPublica {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};

  CidadeModernizacaoPublica() {
    TabelaMunicipal t;
    t.provedor = "ModernizacaoPublica";
    t.versao = "2.02";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    const fs::path esquemas = pasta.path() / "esquemas";
    fs::create_directories(esquemas);
    fs::create_symlink(kEsquema, esquemas / "nfse_v202.xsd");
    fs::create_symlink(kEsquemas / "xmldsig-core-schema20020212.xsd", esquemas / "xmldsig-core-schema20020212.xsd");
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The city serving the operation as ModernizacaoPublica's service reads it: the signed message
  // checked against the city's schema, the answers escaped in "<Operation>Return".
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> lista) {
    cidade.Oferecer(OperacaoDefDaCidade(OperacaoAbrasf2DaChave(chave), Caminho(chave), kNsServico, kEsquema, true),
                    std::move(lista), Carga::Escapada);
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
};

// The batch: "def:RecepcionarLoteRps" with "def" declared on the envelope, the raw SOAPAction
// header present and empty, the header of version 2.02 in "Nfsecabecmsg" and the signed batch in
// "Nfsedadosmsg", both escaped, valid against the city's schema, no client certificate; the RPS Id
// "rps" + number + series + type; the receipt read from "RecepcionarLoteRpsReturn".
TEST(ModernizacaoPublicaNaPrefeitura, TheBatchAsTheCityReadsIt) {
  CidadeModernizacaoPublica s;
  ASSERT_TRUE(s.nfse.Provider());
  s.Oferecer("Recepcionar", {[&](const std::string&) { return s.respostas.Recibo("7", "P-1"); }});
  s.NovaNota("0042");
  s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(s.nfse.WebService().Emite().Protocolo, "P-1");
  EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});

  const auto pedidos = s.cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(""));
  EXPECT_TRUE(pedidos[0].sujeitoCertificado.empty());
  std::string corpo;
  for (const auto& pedido : s.cidade.Servico.Requests())
    if (pedido.Path() == Caminho("Recepcionar")) corpo = pedido.body;
  EXPECT_NE(corpo.find("xmlns:def=\"" + kNsServico + "\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<def:RecepcionarLoteRps><Nfsecabecmsg>&lt;cabecalho versao=&quot;2.02&quot; xmlns=&quot;" +
                       std::string(kNsAbrasf2) +
                       "&quot;&gt;&lt;versaoDados&gt;2.02&lt;/versaoDados&gt;&lt;/cabecalho&gt;</Nfsecabecmsg>"
                       "<Nfsedadosmsg>&lt;"),
            std::string::npos)
      << corpo;
  const auto mensagens = s.cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Rps Id=\"rps0042B1\">"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<RazaoSocial>A &amp; B Consultoria</RazaoSocial>"), std::string::npos)
      << mensagens[0];
}

// Every "Erro" of the list is an error with "ErroID", "ErroMensagem", never an alert; a receipt
// without a list has none.
TEST(ModernizacaoPublicaNaPrefeitura, EveryErroOfTheListIsAnError) {
  const std::string ns = kNsAbrasf2;
  const auto resposta = [&](const std::string& conteudo) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsResposta xmlns=\"" + ns + "\">" + conteudo +
           "</EnviarLoteRpsResposta>";
  };
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"two errors",
       resposta("<ListaMensagemRetorno><Erro><ErroID>E10</ErroID><ErroMensagem>Lote invalido</ErroMensagem>"
                "<ErroSolucao>Corrija</ErroSolucao></Erro><Erro><ErroID>A1</ErroID><ErroMensagem>Aviso"
                "</ErroMensagem></Erro></ListaMensagemRetorno>"),
       {{"E10", "Lote invalido"}, {"A1", "Aviso"}}},
      // Read as no message: the batch was received without a protocol, which is no reception.
      {"the usual items are not this city's",
       resposta("<ListaMensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>RPS duplicado</Mensagem>"
                "</MensagemRetorno></ListaMensagemRetorno>"),
       {{"X216", "Protocolo do lote não retornado."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadeModernizacaoPublica s;
    const std::string corpo = c.corpo;
    s.Oferecer("Recepcionar", {[corpo](const std::string&) { return corpo; }});
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), c.erros);
    EXPECT_EQ(s.nfse.WebService().Emite().Alertas.Count(), 0);
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  }
}

TEST(ModernizacaoPublicaNoGerenciador, TheOwnApiFlagPicksTheClass) {
  for (int v = 0; v < 10; ++v) {
    const auto versao = static_cast<TVersaoNFSe>(v);
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proModernizacaoPublica, versao, false),
              "TOrvoNFSeProviderModernizacaoPublica202")
        << v;
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proModernizacaoPublica, versao, true),
              "TOrvoNFSeProviderModernizacaoPublicaAPIPropria")
        << v;
  }
  TOrvoNFSeX nfse;
  nfse.SetProvedor(TnfseProvedor::proModernizacaoPublica, TVersaoNFSe::ve202);
  EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoNFSeProviderModernizacaoPublica202>(nfse.Provider()));
}

}  // namespace modernizacaopublica
}  // namespace
}  // namespace orvo::nfse::teste
