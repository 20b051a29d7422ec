// Elmar against an Elmar city on the loopback service: the batch of signed RPS posted as plain XML
// to the company's path with the bearer key, the replies read (a rejected batch is a failure, an
// escaped reply is decoded, returned NFS-e kept), and the queries that follow an emission reaching
// their own address with no path of the emission's.
#include "nfse/providers/elmar/nfse_provider_elmar.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/servico_municipal_corpos.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace elmar {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kChaveElmar = "chave-de-acesso-1";

// What the city checks of every request: the method was checked before; the bearer key and XML.
std::string ConferirPedidoElmar(const RecordedRequest& r) {
  if (r.Header("Authorization") != std::string("Bearer ") + kChaveElmar)
    return "authorization " + r.Header("Authorization");
  if (r.Header("Content-Type").rfind("application/xml", 0) != 0) return "content type " + r.Header("Content-Type");
  return "";
}

// The path of the emission: "/elmar/<user>/api/Rps/Xml/<CNPJ>", each segment decoded.
std::string ConferirCaminhoElmar(const RecordedRequest& r) {
  const std::vector<std::string> s = orvo::testing::SegmentosDoCaminho(r);
  const std::vector<std::string> devidos = {"elmar", "loja/1 ç", "api", "Rps", "Xml", "11.222.333/0001-81"};
  if (s != devidos) return "path " + r.Path();
  return "";
}

// The message escaped in "nfseDadosMsg" of an ABRASF wrapper.
std::string DadosDoEnvoltorioElmar(const RecordedRequest& r, std::string& motivo) {
  const size_t i = r.body.find("<nfseDadosMsg>");
  const size_t f = r.body.find("</nfseDadosMsg>");
  if (i == std::string::npos || f == std::string::npos) {
    motivo = "no nfseDadosMsg";
    return "";
  }
  return orvo::testing::DecodificarTextoXml(r.body.substr(i + 14, f - i - 14), motivo);
}

std::string CompNfseElmar() {
  return "<ListaNfse><CompNfse><Nfse versao=\"2.02\"><InfNfse><Numero>77</Numero><CodigoVerificacao>AB12"
         "</CodigoVerificacao><DataEmissao>2026-12-14T10:40:00</DataEmissao><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo>"
         "</IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
         "</CompNfse></ListaNfse>";
}

class ElmarNaPrefeitura : public ::testing::Test {
 protected:
  ElmarNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "Elmar";
    t.versao = "2.02";
    t.homologacao["Recepcionar"] = cidade.Url("/elmar");
    t.homologacao["ConsultarNFSeRps"] = cidade.Url("/consultas/rps");
    t.producao = t.homologacao;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSUser = "loja/1 ç";
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveElmar;
    // The batch queries are not what these tests look at.
    nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  }
  TOrvoNFSeProviderElmar202& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderElmar202*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Elmar provider");
    return *p;
  }
  // The emission as the city takes it: the whole body. Elmar's RPS go unsigned (the provider signs
  // nothing of the layout's).
  void OferecerEmissao(std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoPropria op;
    op.caminho = "/elmar/*";
    op.conferencias = {ConferirPedidoElmar, ConferirCaminhoElmar};
    op.desempacotar = DoCorpoInteiro();
    op.contentType = "application/xml; charset=utf-8";
    cidade.OferecerProprio(op, std::move(respostas));
  }
  void Emitir(int notas = 1) {
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < notas; ++i) {
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      PreencherNotaAbrasf2(n);
      n.IdentificacaoRps.Numero = std::to_string(42 + i);
    }
    nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  }
  std::string Mensagem() {
    const auto m = cidade.Mensagens("/elmar/*");
    return m.empty() ? std::string() : m.back();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(ElmarNaPrefeitura, TwoNotesGoAsOneBatch) {
  OferecerEmissao({[](const std::string&) {
    return std::string("<EnviarLoteRpsResposta><Protocolo>P-9</Protocolo></EnviarLoteRpsResposta>");
  }});
  Emitir(2);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P-9");
  const std::string lote = Mensagem();
  EXPECT_EQ(lote.rfind("<LoteRps><Rps", 0), 0u) << lote;
  EXPECT_EQ(lote.substr(lote.size() - 16), "</Rps></LoteRps>") << lote;
  EXPECT_EQ(lote.find("<?xml"), std::string::npos) << lote;
  EXPECT_EQ(lote.find("NumeroLote"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Numero>42</Numero>"), std::string::npos);
  EXPECT_NE(lote.find("<Numero>43</Numero>"), std::string::npos);
  ASSERT_EQ(cidade.Servico.Requests().size(), 1u);
  EXPECT_EQ(cidade.Servico.Requests()[0].method, "POST");
  EXPECT_EQ(cidade.Servico.Requests()[0].Path(), "/elmar/loja%2F1%20%C3%A7/api/Rps/Xml/11.222.333%2F0001-81");
}

// The replies of the emission: the messages read, an escaped reply decoded first, NFS-e kept.
TEST_F(ElmarNaPrefeitura, TheEmissionRepliesAreRead) {
  const std::string rejeicao =
      "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja "
      "informado</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    std::string numeroNota;
  };
  const Caso casos[] = {
      {"a rejected batch", rejeicao, {{"E10", "RPS ja informado"}}, ""},
      {"the same, escaped", orvo::testing::EscapadaEm({}, rejeicao), {{"E10", "RPS ja informado"}}, ""},
      {"the NFS-e of the batch", "<EnviarLoteRpsResposta>" + CompNfseElmar() + "</EnviarLoteRpsResposta>", {}, "77"},
      {"no XML at all", "Servico fora do ar", {{"X999", ""}}, ""},
  };
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    OferecerEmissao({[resposta](const std::string&) { return resposta; }});
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    Mensagens erros = ErrosDaResposta(r);
    if (!erros.empty() && erros[0].first == "X999") erros[0].second.clear();
    EXPECT_EQ(erros, c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
    EXPECT_EQ(r.NumeroNota, c.numeroNota) << c.nome;
    EXPECT_EQ(nfse.NotasFiscais().Items(0)->NFSe().Numero, c.numeroNota) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The bearer header goes also without a key.
TEST_F(ElmarNaPrefeitura, TheBearerHeaderGoesEvenWithoutAKey) {
  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
  cidade.ResponderCru("/elmar/*", orvo::testing::RespostaCrua("application/xml", "<EnviarLoteRpsResposta/>"));
  Emitir();
  ASSERT_EQ(cidade.Servico.Requests().size(), 1u);
  const std::string linha = cidade.Servico.Requests().at(0).Header("Authorization");
  EXPECT_EQ(rtl::Trim(linha), "Bearer");
}

// A query after an emission goes to its own address, with no path of the emission's, in its
// ABRASF wrapper; a query made before any emission is the same.
TEST_F(ElmarNaPrefeitura, QueriesNeverInheritTheEmissionsPath) {
  OperacaoPropria op;
  op.caminho = "/consultas/rps";
  op.conferencias = {ConferirPedidoElmar};
  op.desempacotar = DadosDoEnvoltorioElmar;
  op.contentType = "application/xml; charset=utf-8";
  cidade.OferecerProprio(op, {[](const std::string&) {
                           return orvo::testing::EscapadaEm({"ConsultarNfsePorRpsResponse", "outputXML"},
                               "<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4"
                               "</Codigo><Mensagem>RPS nao encontrado</Mensagem></MensagemRetorno>"
                               "</ListaMensagemRetorno></ConsultarNfseRpsResposta>");
                         }});
  OferecerEmissao({[](const std::string&) { return std::string("<EnviarLoteRpsResposta/>"); }});

  for (bool depoisDeEmitir : {false, true}) {
    if (depoisDeEmitir) Emitir();
    nfse.ConsultarNFSePorRps("42", "B", "1");
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()),
              (Mensagens{{"E4", "RPS nao encontrado"}}))
        << depoisDeEmitir;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens("/consultas/rps");
  ASSERT_EQ(mensagens.size(), 2u);
  EXPECT_NE(mensagens[1].find("<ConsultarNfseRpsEnvio"), std::string::npos) << mensagens[1];
  const auto pedidos = cidade.Pedidos("/consultas/rps");
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].alvo, "/consultas/rps");
}

// The checks of the batch report and send nothing.
TEST_F(ElmarNaPrefeitura, AnEmptyBatchSendsNothing) {
  nfse.NotasFiscais().Clear();
  nfse.Emitir("5", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
            (Mensagens{{"X002", "Nenhum RPS adicionado ao componente."},
                       {"X005", "Conjunto de RPS transmitidos (mínimo de 1 RPS). Quantidade atual: 0"}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace elmar
}  // namespace
}  // namespace orvo::nfse::teste
