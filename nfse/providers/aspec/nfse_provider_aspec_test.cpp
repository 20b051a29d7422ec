// The Aspec writer, reader and provider: the flat JSON note as a JSON parser reads it, sends to an
// Aspec city on the loopback service (plain TLS), what the city refuses, the replies a broken
// service gives, and Aspec's reading differences.
#include "nfse/providers/aspec/nfse_provider_aspec.h"

#include <gtest/gtest.h>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/aspec/cidade_aspec_test_support.h"
#include "nfse/providers/aspec/nfse_r_aspec.h"
#include "nfse/providers/aspec/nfse_w_aspec.h"
#include "nfse/providers/bauhaus/nfse_bauhaus_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace aspec {

using Cidade = CidadeAspecDeTeste;
using json = nlohmann::ordered_json;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

// A note of the test company in the Aspec city.
void PreencherNotaAspec(TNFSe& n, const std::string& rps) {
  PreencherNotaBauhaus(n, rps);
  n.DataEmissaoRps = rtl::EncodeDate(2026, 12, 14);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Cidade::kDocumentoPrestador;
  n.Prestador.Endereco.CodigoMunicipio = Cidade::kCodigoMunicipio;
  n.Tomador.Endereco.CodigoMunicipio = Cidade::kCodigoMunicipio;
  n.Servico.Discriminacao = "Desenvolvimento";
}

class AspecNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::function<void(TabelaMunicipal&)>& ATabela = {}) {
    TabelaMunicipal t = cidade.Tabela();
    if (ATabela) ATabela(t);
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t),
                                std::stoi(Cidade::kCodigoMunicipio), "4455", dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = Cidade::kChaveAcesso;
  }
  const TNFSeEmiteResponse& Emitir(const std::string& rps, const std::function<void(TNFSe&)>& ajustar = {}) {
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAspec(n, rps);
    if (ajustar) ajustar(n);
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
    return nfse.WebService().Emite();
  }
  // The writer's text parsed back.
  json Escrever(TNFSe& n) {
    auto w = TNFSeWClass::Criar<TNFSeW_Aspec>(*nfse.Provider());
    w->NFSe = &n;
    w->ChaveAcesso = Cidade::kChaveAcesso;
    EXPECT_TRUE(w->GerarXml());
    const std::string texto = w->ConteudoTxt();
    EXPECT_EQ(texto.front(), '[');
    return json::parse(texto);
  }

  orvo::testing::TempDir pasta;
  Cidade cidade;
  TOrvoNFSeX nfse;
};

TEST_F(AspecNaPrefeitura, TheProvidersSettings) {
  Preparar();
  auto* p = dynamic_cast<TOrvoNFSeProviderAspec*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  const TConfigGeral& g = p->ConfigGeral();
  ConferirConfiguracaoJsonRest(g);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meUnitario);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_FALSE(g.Autenticacao.RequerChaveAutorizacao);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarUnitario);
  EXPECT_FALSE(g.ServicosDisponibilizados.ConsultarRps || g.ServicosDisponibilizados.CancelarNfse);
  EXPECT_FALSE(p->ConfigSchemas().Validar);
}

// An 11-digit prestador document with punctuation goes under "cpf…" as stored; the phone gives its
// area code and number with the third digit in both; a minimal note writes every member.
TEST_F(AspecNaPrefeitura, TheDocumentAsAJsonParserReadsIt) {
  Preparar();
  TNFSe n;
  PreencherNotaAspec(n, "31");
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "123.456.789-01";
  n.Tomador.Contato.Telefone = "11987654321";
  n.Tomador.RazaoSocial = "  Cliente \"Norte\"  ";
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
  n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
  n.Prestador.Endereco.CodigoMunicipio = "5103403";
  const json j = Escrever(n);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 1u);
  const json& o = j[0];
  std::vector<std::string> chaves;
  for (auto it = o.begin(); it != o.end(); ++it) chaves.push_back(it.key());
  EXPECT_EQ(chaves, Cidade::Membros("cpfPessoaPrestador", "cnpjPessoaTomador"));
  EXPECT_EQ(o["cpfPessoaPrestador"], "123.456.789-01");
  EXPECT_EQ(o["cnpjPessoaTomador"], "12345678000195");
  EXPECT_EQ(o["dddFixoTomador"], "119");
  EXPECT_EQ(o["telefoneFixoTomador"], "987654321");
  EXPECT_EQ(o["nomePessoaTomador"], "Cliente \"Norte\"");
  EXPECT_EQ(o["localPrestacaoServico"], (json{{"codIBGE", 5103403}}));
  EXPECT_EQ(o["issRetidoPeloTomador"], "SIM");
  EXPECT_EQ(o["rpsDataEmissaoStr"], "14/12/2026");
  EXPECT_EQ(o["rpsNumero"], 31);
  EXPECT_EQ(o["rpsSerie"], "1");
  EXPECT_EQ(o["tokenRPS"], Cidade::kChaveAcesso);
  EXPECT_EQ(o["valorTotal"], 1500);

  TNFSe minima;
  minima.IdentificacaoRps.Numero = "1";
  minima.Tomador.Endereco.CodigoMunicipio = "5107602";
  const json m = Escrever(minima)[0];
  chaves.clear();
  for (auto it = m.begin(); it != m.end(); ++it) chaves.push_back(it.key());
  EXPECT_EQ(chaves, Cidade::Membros("cnpjPessoaPrestador", "cnpjPessoaTomador"));
  EXPECT_EQ(m["dddFixoTomador"], "");
  EXPECT_EQ(m["issRetidoPeloTomador"], "NAO");
  EXPECT_EQ(m["rpsDataEmissaoStr"], "");
  EXPECT_EQ(m["paisLocalPrestacaoServico"], (json{{"codigoBacen", 0}}));
}

// The city issues the note from the key in the note (no authorisation header); the same RPS again
// is refused, and the refusal is the send's failure; the test environment issues nothing.
TEST_F(AspecNaPrefeitura, SendsAsTheCityReadsThem) {
  Preparar();
  const auto& r = Emitir("31");
  EXPECT_EQ(cidade.Recusas(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.CodigoVerificacao, "AB88");
  ASSERT_EQ(cidade.Pedidos().size(), 1u);
  EXPECT_EQ(cidade.Pedidos()[0].target, Cidade::kCaminho);
  EXPECT_EQ(orvo::testing::LinhaDeCabecalho(cidade.Pedidos()[0], "Authorization"), std::nullopt);
  ASSERT_EQ(cidade.Emitidas().size(), 1u);
  EXPECT_EQ(cidade.Emitidas()[0]["rpsNumero"], 31);

  const auto& r2 = Emitir("31");
  EXPECT_FALSE(r2.Sucesso);
  EXPECT_EQ(ErrosDaResposta(r2), (Mensagens{{"", "RPS 31 já enviado."}}));

  cidade.AmbienteDeTeste(true);
  const auto& r3 = Emitir("32");
  EXPECT_FALSE(r3.Sucesso);
  EXPECT_EQ(r3.NumeroNota, "");
  EXPECT_EQ(ErrosDaResposta(r3), (Mensagens{{"X999", "Nota validada em AMBIENTE DE TESTE."}}));
  EXPECT_EQ(r3.Erros.Items(0)->Correcao,
            "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
  EXPECT_EQ(cidade.Emitidas().size(), 1u);
}

// An RPS number that is no integer stops the send with the conversion's error: nothing is sent.
TEST_F(AspecNaPrefeitura, ANonIntegerRpsNumberStopsTheSend) {
  Preparar();
  EXPECT_ANY_THROW(Emitir("31A"));
  EXPECT_TRUE(cidade.Pedidos().empty());
}

// Without the send's address in homologation: the URL text, nothing sent.
TEST_F(AspecNaPrefeitura, WithoutTheAddress) {
  Preparar([](TabelaMunicipal& t) { t.homologacao.clear(); });
  const auto& r = Emitir("31");
  EXPECT_EQ(ErrosDaResposta(r),
            (Mensagens{{"X999", std::string("Erro de Conexão: ") + kSemURLHomologacao}}));
  EXPECT_TRUE(cidade.Pedidos().empty());
}

// Replies of a broken service, each served in place of the city.
TEST_F(AspecNaPrefeitura, RepliesOfABrokenService) {
  constexpr const char* kQuebrado = "/aspec/quebrado";
  Preparar([&](TabelaMunicipal& t) { t.homologacao["Recepcionar"] = cidade.Prefeitura().UrlSemCertificado(kQuebrado); });
  const std::string html = "<html><body>502 Bad Gateway</body></html>";
  const struct {
    const char* caso;
    std::string corpo;
    Mensagens esperado;
    std::string numero;
  } casos[] = {
      {"a refusal array", R"([{"msg":"Competência fechada"}])", {{"", "Competência fechada"}}, ""},
      {"an array that is not JSON", "[não é JSON", {{"", "[não é JSON"}}, ""},
      {"a Message object", R"({"Message":{"Code":"ASPC0007","Message":"Token expirado"}})", {{"007", "Token expirado"}}, ""},
      // A web page is told as one, with its status, content type and text.
      {"an HTML error page is a failure", html,
       {{"X999", "Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor "
                 "(HTTP 200, Content-Type: text/html): \"502 Bad Gateway\""}}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    cidade.Prefeitura().ResponderCru(kQuebrado, orvo::testing::RespostaCrua("text/html", c.corpo));
    const auto& r = Emitir("31");
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(ErrosDaResposta(r), c.esperado);
    EXPECT_EQ(r.NumeroNota, c.numero);
  }
  cidade.Prefeitura().ResponderCru(kQuebrado, orvo::testing::RespostaCrua("application/json", "{\"numeroNFSe\":"));
  const auto& r = Emitir("31");
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0)->Descricao.rfind("Resposta do serviço ilegível: ", 0), 0u);
}

// Aspec's reader: the note's tpXML is left alone, the RPS date is not the note's, and its INI
// form reads the prestador's CNPJ and leaves the dates unset with only "DataEmissao".
TEST_F(AspecNaPrefeitura, TheReadersDifferences) {
  Preparar();
  TNFSe n;
  n.tpXML = TtpXML::txmlEspelho;
  TNFSeR_Aspec r(*nfse.Provider());
  r.NFSe = &n;
  r.Arquivo = R"({"DadosNota":{"Observacoes":"a;b","Rps":{"Numero":"7","DataEmissao":"2026-12-10"}}})";
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(n.tpXML, TtpXML::txmlEspelho);
  EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2026, 12, 10));
  EXPECT_EQ(n.DataEmissao, 0);

  TNFSe ini;
  TNFSeR_Aspec ri(*nfse.Provider());
  ri.NFSe = &ini;
  ri.Arquivo = "[Prestador]\nCNPJ=11222333000181\n[IdentificacaoRps]\nNumero=5\nDataEmissao=10/12/2026\n"
               "[Tomador]\nInscricaoEstadual=123\n[Servico]\nDiscriminacao=x;y\n";
  EXPECT_TRUE(ri.LerIni());
  EXPECT_EQ(ini.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(ini.IdentificacaoRps.Numero, "5");
  EXPECT_EQ(ini.DataEmissaoRps, 0);
  EXPECT_EQ(ini.DataEmissao, 0);
  EXPECT_EQ(ini.Tomador.IdentificacaoTomador.InscricaoEstadual, "123");
  EXPECT_EQ(ini.Servico.Discriminacao, "x\r\ny");
}

}  // namespace aspec
}  // namespace
}  // namespace orvo::nfse::teste
