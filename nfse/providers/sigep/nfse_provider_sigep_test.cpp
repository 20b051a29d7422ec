// Sigep against a Sigep city on the loopback service: the credentials block first in every
// request's root (values escaped, the password masked in the saved copies only), the synchronous
// batch, the cancellation with its own shape and a signature that verifies over what is sent, the
// query by RPS without the series, the missing credentials and the operations the city does not
// offer stopping the send, and the letter codes of the RPS type and status.
#include "nfse/providers/sigep/nfse_provider_sigep.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace sigep {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kSenha = "s&nha<7>";
const std::string kCredenciais =
    "<credenciais><usuario>usuario&lt;1&gt;</usuario><senha>s&amp;nha&lt;7&gt;</senha>"
    "<chavePrivada>chave&amp;1</chavePrivada></credenciais>";

std::string Caminho(const std::string& chave) { return "/sigep/" + chave; }

// How the city takes each operation: its "ws:" element, the element holding the message, and the
// answer's result element.
struct OperacaoSigep {
  const char* chave;
  const char* elemento;
  const char* carregador;
  const char* resultado;
};
constexpr OperacaoSigep kOperacoesSigep[] = {
    {"RecepcionarSincrono", "enviarLoteRpsSincrono", "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"},
    {"GerarNfse", "gerarNfse", "GerarNfseEnvio", "GerarNfseRetorno"},
    {"ConsultarLote", "consultarLoteRps", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
    {"ConsultarNFSeRps", "consultarNfseRps", "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta"},
    {"CancelarNFSe", "cancelarNfse", "CancelarNfseEnvio", "CancelarNfseResposta"},
};

const OperacaoSigep& OperacaoDaChave(const std::string& chave) {
  for (const OperacaoSigep& o : kOperacoesSigep)
    if (chave == o.chave) return o;
  throw std::logic_error("no Sigep operation " + chave);
}

// One Sigep city with its own folder, the component of a shop served by it (user, password and
// key holding markup characters), its requests not checked against a schema (the city publishes
// none) unless said.
struct CidadeSigep {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2, "R1", "CO"};

  explicit CidadeSigep(const std::string& usuario = "usuario<1>", const std::string& senha = kSenha,
                       bool validar = false) {
    TabelaMunicipal t;
    t.provedor = "Sigep";
    t.versao = "2.00";
    for (const char* chave : {"RecepcionarSincrono", "GerarNfse", "ConsultarLote", "ConsultarNFSeRps",
                              "CancelarNFSe", "ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado",
                              "ConsultarNFSeServicoTomado", "SubstituirNFSe", "Recepcionar"}) {
      t.homologacao[chave] = cidade.Url(Caminho(chave));
      t.producao[chave] = cidade.Url(Caminho(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& emitente = nfse.Configuracoes().Geral().Emitente;
    emitente.WSUser = usuario;
    emitente.WSSenha = senha;
    emitente.WSChaveAcesso = "chave&1";
    Provedor().ConfigSchemas().Validar = validar;
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  void Oferecer(const std::string& chave, PrefeituraDeTeste::Resposta resposta, bool assinada = false) {
    const OperacaoSigep& o = OperacaoDaChave(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = std::string("ws:") + o.elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kSigepNameSpaceIntegracao;
    op.carregador = {o.carregador, Embalagem::Escapado, ""};
    op.assinada = assinada;
    op.elementoResposta = std::string("ws:") + o.elemento + "Response";
    op.declaracaoResposta = std::string("xmlns:ws=\"") + kSigepNameSpaceIntegracao + "\"";
    op.elementoResultado = o.resultado;
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Escapada);
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
  }
  std::string MensagemUnica(const std::string& chave) const {
    const auto m = cidade.Mensagens(Caminho(chave));
    EXPECT_EQ(m.size(), 1u);
    return m.empty() ? std::string() : m[0];
  }
};

std::string Raiz(const std::string& elemento) {
  return "<" + elemento + " xmlns=\"" + kNsAbrasf2 + "\">";
}

// The synchronous batch: the credentials, escaped, first in the root; the RPS with its letter
// codes, dates with time and no series; the NFS-e of the answer read. The saved copies show the
// password masked, in no form in clear.
TEST(SigepNaPrefeitura, TheSynchronousBatchCarriesTheCredentialsFirst) {
  CidadeSigep s;
  s.Oferecer("RecepcionarSincrono", [&](const std::string&) {
    return s.respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 601, "11222333000181");
  });
  s.NovaNota("42");
  s.nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  const std::string lote = s.MensagemUnica("RecepcionarSincrono");
  EXPECT_NE(lote.find(Raiz("EnviarLoteRpsSincronoEnvio") + kCredenciais + "<LoteRps"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<IdentificacaoRps><Numero>42</Numero><Tipo>R1</Tipo></IdentificacaoRps>"
                      "<DataEmissao>2026-12-14T10:30:00</DataEmissao><Status>CO</Status>"),
            std::string::npos)
      << lote;
  EXPECT_EQ(s.nfse.NotasFiscais().Items(0)->NFSe().Numero, "601");

  // The wire carries the password; no saved file does.
  const std::string escapadaDuasVezes = "s&amp;amp;nha&amp;lt;7&amp;gt;";
  bool mascarada = false;
  for (const std::string& arquivo : ArquivosSalvos(s.pasta.path(), "")) {
    EXPECT_EQ(arquivo.find(kSenha), std::string::npos);
    EXPECT_EQ(arquivo.find("s&amp;nha&lt;7&gt;"), std::string::npos);
    EXPECT_EQ(arquivo.find(escapadaDuasVezes), std::string::npos);
    mascarada = mascarada || arquivo.find("senha&gt;********&lt;/senha") != std::string::npos ||
                arquivo.find("<senha>********</senha>") != std::string::npos;
  }
  EXPECT_TRUE(mascarada);
}

// The cancellation: the credentials first, the reason as "DescricaoCancelamento", the verification
// code kept, the municipality code out; its signature verifies over the request as it arrives.
TEST(SigepNaPrefeitura, TheCancellationInTheCitysShapeWithASignatureThatVerifies) {
  CidadeSigep s;
  s.Oferecer(
      "CancelarNFSe",
      [&](const std::string& m) {
        const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
        return s.respostas.Cancelamento(m.substr(a, b + 9 - a), "2026-12-14T11:00:00");
      },
      true);
  TInfCancelamento inf;
  inf.NumeroNFSe = "601";
  inf.CodCancelamento = "2";
  inf.MotCancelamento = "Erro de digitacao";
  inf.CodVerificacao = "CV601";
  inf.CodMunicipio = 3550308;
  s.nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  const std::string pedido = s.MensagemUnica("CancelarNFSe");
  EXPECT_NE(pedido.find(Raiz("CancelarNfseEnvio") + kCredenciais + "<Pedido>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<DescricaoCancelamento>Erro de digitacao</DescricaoCancelamento>"), std::string::npos)
      << pedido;
  EXPECT_NE(pedido.find("<CodigoVerificacao>CV601</CodigoVerificacao>"), std::string::npos) << pedido;
  EXPECT_EQ(pedido.find("MotivoCancelamento"), std::string::npos) << pedido;
  EXPECT_EQ(pedido.find("CodigoMunicipio"), std::string::npos) << pedido;
}

// The query by RPS goes without the series, its credentials first.
TEST(SigepNaPrefeitura, TheQueryByRpsGoesWithoutTheSeries) {
  CidadeSigep s;
  s.Oferecer("ConsultarNFSeRps", [&](const std::string&) {
    return s.respostas.ListaNfse("ConsultarNfseRpsResposta", {"42"}, 601, "11222333000181");
  });
  s.nfse.ConsultarNFSePorRps("42", "B", "1");
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  const std::string pedido = s.MensagemUnica("ConsultarNFSeRps");
  EXPECT_NE(pedido.find(Raiz("ConsultarNfseRpsEnvio") + kCredenciais), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<Numero>42</Numero><Tipo>"), std::string::npos) << pedido;
  EXPECT_EQ(pedido.find("<Serie>"), std::string::npos) << pedido;
}

// The unit send and the batch query: credentials first; the unit send's NFS-e read from
// "GerarNfseRetorno", the batch query's from the synchronous batch's answer element the city puts
// in "ConsultarLoteRpsResposta".
TEST(SigepNaPrefeitura, TheUnitSendAndTheBatchQueryReadTheirAnswers) {
  CidadeSigep s;
  s.Oferecer("GerarNfse", [&](const std::string&) {
    return s.respostas.ListaNfse("GerarNfseResposta", {"42"}, 601, "11222333000181");
  });
  s.Oferecer("ConsultarLote", [&](const std::string&) {
    return s.respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"43"}, 602, "11222333000181");
  });
  s.NovaNota("42");
  s.nfse.Emitir("7", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(s.nfse.NotasFiscais().Items(0)->NFSe().Numero, "601");
  s.nfse.ConsultarLoteRps("P-1", "7");
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().ConsultaLoteRps()), Mensagens{});
  EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  const std::string unitario = s.MensagemUnica("GerarNfse");
  EXPECT_NE(unitario.find(Raiz("GerarNfseEnvio") + kCredenciais + "<Rps>"), std::string::npos) << unitario;
  const std::string consulta = s.MensagemUnica("ConsultarLote");
  EXPECT_NE(consulta.find(Raiz("ConsultarLoteRpsEnvio") + kCredenciais + "<Prestador>"), std::string::npos)
      << consulta;
  bool lida = false;
  for (int i = 0; i < s.nfse.NotasFiscais().Count(); ++i)
    lida = lida || s.nfse.NotasFiscais().Items(i)->NFSe().Numero == "602";
  EXPECT_TRUE(lida);
}

// A returned note whose RPS status is none of the city's codes is no success: the send answers
// the reading's error naming the field, and no half-read note is kept as issued.
TEST(SigepNaPrefeitura, AReturnedNoteWithAFieldThatIsNoValueIsAFailureNamingIt) {
  CidadeSigep s;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2, "R1", "ZZ"};
  s.Oferecer("GerarNfse", [&](const std::string&) {
    return respostas.ListaNfse("GerarNfseResposta", {"42"}, 601, "11222333000181");
  });
  s.NovaNota("42");
  s.nfse.Emitir("7", TmodoEnvio::meUnitario, false);
  const Mensagens erros = ErrosDaResposta(s.nfse.WebService().Emite());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_TRUE(erros[0].second.ends_with("Campo <Rps/Status> com conteúdo inválido: \"ZZ\"")) << erros[0].second;
  EXPECT_FALSE(s.nfse.WebService().Emite().Sucesso);
  ASSERT_EQ(s.nfse.NotasFiscais().Count(), 1);
  const TNFSe& nota = s.nfse.NotasFiscais().Items(0)->NFSe();
  EXPECT_EQ(nota.IdentificacaoRps.Numero, "42");
  EXPECT_EQ(nota.Numero, "") << "the city's number is not taken from a note that did not read";
}

// Without the user only "X119", without the password only "X120": nothing reaches the city.
TEST(SigepNaPrefeitura, MissingCredentialsStopTheSend) {
  const struct {
    const char* usuario;
    const char* senha;
    Mensagens erros;
  } casos[] = {{"", "segredo", {{"X119", "Emitente.WSUser não informado."}}},
               {"", "", {{"X119", "Emitente.WSUser não informado."}}},
               {"usuario", "", {{"X120", "Emitente.WSSenha não informada."}}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.usuario) + "/" + c.senha);
    CidadeSigep s(c.usuario, c.senha);
    s.Oferecer("RecepcionarSincrono", [](const std::string&) { return std::string("<a/>"); });
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), c.erros);
    EXPECT_TRUE(s.cidade.NadaRecebido());
  }
}

// The range query, the queries of services provided and taken, and the substitution are not
// offered: "X001" with the checks on, and nothing sent.
TEST(SigepNaPrefeitura, OperationsTheCityDoesNotOfferAreRefused) {
  const struct {
    const char* nome;
    std::function<const TNFSeWebserviceResponse&(TOrvoNFSeX&)> chamar;
  } casos[] = {
      {"range", [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& {
         n.ConsultarNFSePorFaixa("1", "9");
         return n.WebService().ConsultaNFSe();
       }},
      {"services provided", [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& {
         n.ConsultarNFSeServicoPrestadoPorNumero("1");
         return n.WebService().ConsultaNFSe();
       }},
      {"services taken", [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& {
         n.ConsultarNFSeServicoTomadoPorNumero("1");
         return n.WebService().ConsultaNFSe();
       }},
      {"substitution", [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& {
         n.NotasFiscais().New()->NFSe().IdentificacaoRps.Numero = "43";
         n.SubstituirNFSe("601", "", "2", "Erro", "7", "CV601");
         return n.WebService().SubstituiNFSe();
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadeSigep s("usuario<1>", kSenha, true);
    const TNFSeWebserviceResponse& r = c.chamar(s.nfse);
    EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
    EXPECT_TRUE(s.cidade.NadaRecebido());
  }
}

// The RPS type and status as letters, both ways: text to value ignores letter case and takes the
// first match; a text of no code fails and gives the first value.
TEST(SigepNaPrefeitura, TheLetterCodesOfTheRpsTypeAndStatus) {
  CidadeSigep s;
  IOrvoNFSeXProvider& p = s.Provedor();
  const struct {
    TTipoRPS tipo;
    const char* codigo;
  } tipos[] = {{TTipoRPS::trRPS, "R1"}, {TTipoRPS::trNFConjugada, "R2"}, {TTipoRPS::trCupom, "R3"},
               {TTipoRPS::trNone, ""}};
  for (const auto& t : tipos) EXPECT_EQ(p.TipoRPSToStr(t.tipo), t.codigo);
  const struct {
    const char* texto;
    bool ok;
    TTipoRPS tipo;
  } lidos[] = {{"r2", true, TTipoRPS::trNFConjugada}, {"R3", true, TTipoRPS::trCupom}, {"X9", false, TTipoRPS::trRPS}};
  for (const auto& l : lidos) {
    bool ok = !l.ok;
    EXPECT_EQ(p.StrToTipoRPS(ok, l.texto), l.tipo) << l.texto;
    EXPECT_EQ(ok, l.ok) << l.texto;
  }
  EXPECT_EQ(p.StatusRPSToStr(TStatusRPS::srNormal), "CO");
  EXPECT_EQ(p.StatusRPSToStr(TStatusRPS::srCancelado), "CA");
  bool ok = false;
  EXPECT_EQ(p.StrToStatusRPS(ok, "ca"), TStatusRPS::srCancelado);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToStatusRPS(ok, "ZZ"), TStatusRPS::srNormal);
  EXPECT_FALSE(ok);
}

}  // namespace sigep
}  // namespace
}  // namespace orvo::nfse::teste
