// BWSistemas against its city on the loopback service: the unit send inline with the credentials
// first (a password with markup arriving intact, masked in the saved files), the other operations'
// bodies and bare actions, its own service group and regime codes, the operations it does not offer.
#include "nfse/providers/bwsistemas/nfse_provider_bwsistemas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace bwsistemas {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kUsuario = "loja&1";
const std::string kSenha = "a&b<c";
const std::string kCredenciais =
    "<Credenciais><UserName>loja&amp;1</UserName><Password>a&amp;b&lt;c</Password></Credenciais>";

std::string Caminho(const std::string& chave) { return "/bw/" + chave; }

class BWSistemasNaCidade : public ::testing::Test {
 protected:
  BWSistemasNaCidade() {
    TabelaMunicipal t;
    t.provedor = "BWSistemas";
    t.versao = "2.00";
    for (const char* chave : {"Recepcionar", "GerarNFSe", "ConsultarNFSePorFaixa", "ConsultarNFSeRps", "CancelarNFSe",
                              "SubstituirNFSe"}) {
      t.homologacao[chave] = cidade.UrlSemCertificado(Caminho(chave));
      t.producao[chave] = cidade.UrlSemCertificado(Caminho(chave));
    }
    auto& c = nfse.Configuracoes();
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    c.WebServices().Salvar = true;
    auto& e = c.Geral().Emitente;
    e.RazSocial = "Empresa de Teste";
    e.WSUser = kUsuario;
    e.WSSenha = kSenha;
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  // The city taking the operation inline: its element (no namespace), the credentials it requires
  // first (compared once decoded), the answer element right in the response.
  void Oferecer(const std::string& chave, const std::string& elemento, std::function<std::string(const std::string&)> r) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = elemento;
    op.localNameSpace = LocalDoNameSpace::Nenhum;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.elementoResposta = "nfse:" + chave + "Response";
    op.declaracaoResposta = std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2Cidade + "\"";
    op.elementoResultado = "";
    op.conferirMensagem = [](std::string& msg) -> std::string {
      const auto usuarios = TextosDe(msg, "UserName");
      const auto senhas = TextosDe(msg, "Password");
      if (usuarios.size() != 1 || senhas.size() != 1) return "no credentials";
      std::string m1, m2;
      if (orvo::testing::DecodificarTextoXml(usuarios[0], m1) != kUsuario ||
          orvo::testing::DecodificarTextoXml(senhas[0], m2) != kSenha)
        return "credentials refused";
      return "";
    };
    cidade.Oferecer(op, {std::move(r)}, Carga::Inline);
  }
  RecordedRequest Ultimo(const std::string& chave) {
    for (const RecordedRequest& r : cidade.Servico.Requests())
      if (r.Path() == Caminho(chave)) return r;
    throw std::logic_error("nothing at " + chave);
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The unit send: "GerarNfseEnvio" without namespace holding the credentials then the RPS, the bare
// action, "nfse" declared on the envelope; the service group led by the PIS/COFINS codes, without
// "InfAdicional"; the regime "0" for none; the NFS-e read back; the password masked in every saved
// file.
TEST_F(BWSistemasNaCidade, TheUnitSendCarriesTheCredentialsFirst) {
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  Oferecer("GerarNFSe", "GerarNfseEnvio", [&](const std::string&) {
    return SemDeclaracaoXml(respostas.ListaNfse("GerarNfseResposta", {"42"}, 900, "11222333000181"));
  });
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  n.Servico.InfAdicional = "nao vai";
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "900");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const RecordedRequest r = Ultimo("GerarNFSe");
  const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
  EXPECT_EQ(g.soapAction, std::optional<std::string>("/GerarNfse"));
  EXPECT_EQ(g.declaracoesEnvelope,
            (std::vector<std::string>{"xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                                      std::string("xmlns:nfse=\"") + kBaseServicoAbrasf2Cidade + "\""}));
  const std::string corpo = CorpoSoapDoPedido(r);
  EXPECT_EQ(corpo.rfind("<GerarNfseEnvio>" + kCredenciais + "<Rps><InfDeclaracaoPrestacaoServico", 0), 0u) << corpo;
  EXPECT_NE(corpo.find("</Valores><CodSitTribPisCofins>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</CodSitTribPisCofins><TipoRetPisCofins>2</TipoRetPisCofins><IssRetido>"), std::string::npos)
      << corpo;
  EXPECT_EQ(corpo.find("InfAdicional"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<RegimeEspecialTributacao>0</RegimeEspecialTributacao>"), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("<LoteRps"), std::string::npos) << corpo;
  const auto salvos = ArquivosSalvos(pasta.path(), "");
  ASSERT_FALSE(ArquivosSalvos(pasta.path(), "-soap").empty());
  for (const std::string& s : salvos) EXPECT_EQ(s.find("a&amp;b&lt;c"), std::string::npos) << s;
  for (const std::string& s : ArquivosSalvos(pasta.path(), "-soap"))
    if (s.find("<Credenciais>") != std::string::npos) {
      EXPECT_NE(s.find("<Password>********</Password>"), std::string::npos) << s;
    }
}

// Each other operation: its body (the credentials where the city reads them, the query by RPS
// nested in its own element), its bare action, its answer element.
TEST_F(BWSistemasNaCidade, EachOperationsBodyAndAction) {
  const struct {
    const char* chave;
    TMetodo metodo;
    const char* elemento;
    const char* mensagem;
    std::string corpo;
    const char* acao;
    const char* resposta;
  } casos[] = {
      {"ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "Credenciais", "<ConsultarNfseFaixaEnvio/>",
       kCredenciais + "<ConsultarNfseFaixaEnvio/>", "/ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
      {"ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "Credenciais", "<ConsultarNfseRpsEnvio><x/></ConsultarNfseRpsEnvio>",
       kCredenciais + "<ConsultarNfseRpsEnvio><ConsultarNfseRpsEnvio><x/></ConsultarNfseRpsEnvio></ConsultarNfseRpsEnvio>",
       "/ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
      {"CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", "<Pedido><x/></Pedido>",
       "<CancelarNfseEnvio>" + kCredenciais + "<Pedido><x/></Pedido></CancelarNfseEnvio>", "/CancelarNfse",
       "CancelarNfseResposta"},
      {"SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfseEnvio", "<SubstituirNfseEnvio><x/></SubstituirNfseEnvio>",
       "<SubstituirNfseEnvio>" + kCredenciais + "<SubstituirNfseEnvio><x/></SubstituirNfseEnvio></SubstituirNfseEnvio>",
       "/SubstituirNfse", "SubstituirNfseResposta"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    const std::string resposta = c.resposta;
    Oferecer(c.chave, c.elemento, [resposta](const std::string&) {
      return "<" + resposta + " xmlns=\"x\"><a>ok</a></" + resposta + ">";
    });
    auto cliente = Provedor().InstanciarWebservice(c.metodo);
    EXPECT_NE(ChamarOperacaoAbrasf2(*cliente, c.metodo, "<cabecalho/>", c.mensagem).find("<a>ok</a>"),
              std::string::npos);
    const RecordedRequest r = Ultimo(c.chave);
    EXPECT_EQ(CorpoSoapDoPedido(r), c.corpo);
    EXPECT_EQ(orvo::testing::LerPedido(r).soapAction, std::optional<std::string>(c.acao));
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  for (const TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmConsultarLote, TMetodo::tmRecepcionarSincrono}) {
    auto cliente = Provedor().InstanciarWebservice(m);
    EXPECT_NE(orvo::testing::ExceptionMessage([&] { ChamarOperacaoAbrasf2(*cliente, m, "<c/>", "<m/>"); })
                  .find("não implementado para este provedor"),
              std::string::npos);
  }
}

// The cancellation goes as the layout's "Pedido" inside the client's wrapper with the credentials;
// the city's refusal is read.
TEST_F(BWSistemasNaCidade, TheCancellationIsThePedidoWrappedWithTheCredentials) {
  Oferecer("CancelarNFSe", "CancelarNfseEnvio", [](const std::string&) {
    return std::string("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                       "<Mensagem>Nota inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                       "</CancelarNfseResposta>");
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "77";
  inf.CodCancelamento = "1";
  inf.CodMunicipio = 3550308;
  nfse.CancelarNFSe(inf);
  const Mensagens erros = ErrosDaResposta(nfse.WebService().CancelaNFSe());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E1", "Nota inexistente"}));
  const std::string corpo = CorpoSoapDoPedido(Ultimo("CancelarNFSe"));
  EXPECT_EQ(corpo.rfind("<CancelarNfseEnvio>" + kCredenciais + "<Pedido><InfPedidoCancelamento", 0), 0u) << corpo;
  EXPECT_NE(corpo.find("</Pedido></CancelarNfseEnvio>"), std::string::npos) << corpo;
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The special regime: the city's codes both ways; a regime without a code writes an empty
// element, a code outside the table reads as none and fails.
TEST(ProvedorBWSistemas, TheSpecialRegimeCodes) {
  TOrvoNFSeX nfse;
  nfse.SetProvedor(TnfseProvedor::proBWSistemas, TVersaoNFSe::ve200);
  auto* p = dynamic_cast<TOrvoNFSeProviderBWSistemas200*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  const struct {
    TnfseRegimeEspecialTributacao regime;
    const char* codigo;
  } casos[] = {
      {TnfseRegimeEspecialTributacao::retNenhum, "0"},
      {TnfseRegimeEspecialTributacao::retMicroempresaMunicipal, "1"},
      {TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP, "6"},
      {TnfseRegimeEspecialTributacao::retLucroReal, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(p->RegimeEspecialTributacaoToStr(c.regime), c.codigo);
    if (!*c.codigo) continue;
    bool ok = false;
    EXPECT_EQ(p->StrToRegimeEspecialTributacao(ok, c.codigo), c.regime);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(p->StrToRegimeEspecialTributacao(ok, "9"), TnfseRegimeEspecialTributacao::retNenhum);
  EXPECT_FALSE(ok);
  TNFSe n;
  PreencherNotaAbrasf2(n);
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroReal;
  const std::string rps = DocumentoDoEscritor(nfse, n);
  EXPECT_TRUE(rps.find("<RegimeEspecialTributacao></RegimeEspecialTributacao>") != std::string::npos ||
              rps.find("<RegimeEspecialTributacao/>") != std::string::npos)
      << rps;
}

}  // namespace bwsistemas
}  // namespace
}  // namespace orvo::nfse::teste
