// nfse_legacy/retorno/pnfs_respostas_servicos_test.cpp — the substitution, session opening and
// NFS-e address replies.
#include <gtest/gtest.h>

#include <string>

#include "nfse_legacy/retorno/pnfs_abrir_sessao_resposta.h"
#include "nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.h"
#include "nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta.h"
#include "nfse_legacy/retorno/pnfs_cons_url_resposta.h"
#include "nfse_legacy/retorno/pnfs_subs_nfse_resposta.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::string ErrosAbrasf204Servicos(const std::string& xml) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04" /
                                       "nfse_v2-04.xsd");
}

TretSubsNFSe* LerSubstituicao(TretSubsNFSe& r, std::string_view xml, TnfseProvedor provedor, bool& resultado) {
  r.Leitor.Arquivo = std::string(xml);
  r.Provedor = provedor;
  resultado = r.LerXml();
  return &r;
}

constexpr std::string_view kSubstituicaoComMensagens =
    R"(<ns2:SubstituirNfseResposta xmlns:ns2="http://www.abrasf.org.br/nfse.xsd"><ns2:ListaMensagemRetorno>)"
    R"(<ns2:MensagemRetorno><ns2:Codigo>E1</ns2:Codigo><ns2:Mensagem>Nota j&#225; substitu&#237;da</ns2:Mensagem>)"
    R"(<ns2:Correcao>Nenhuma</ns2:Correcao></ns2:MensagemRetorno>)"
    R"(<ns2:MensagemRetorno><ns2:Codigo>E2</ns2:Codigo><ns2:Mensagem>Outra</ns2:Mensagem></ns2:MensagemRetorno>)"
    R"(</ns2:ListaMensagemRetorno></ns2:SubstituirNfseResposta>)";

TEST(TretSubsNFSe, ListMessagesThenTheFirstAgain) {
  ASSERT_EQ(ErrosAbrasf204Servicos(std::string(kSubstituicaoComMensagens)), "");
  TretSubsNFSe r;
  bool resultado = false;
  LerSubstituicao(r, kSubstituicaoComMensagens, proWebISSv2, resultado);
  EXPECT_TRUE(resultado);
  ASSERT_EQ(r.MsgRetorno.Count(), 3);
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Codigo, "E1");
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Mensagem, "Nota j\xC3\xA1 substitu\xC3\xAD" "da");
  EXPECT_EQ(r.MsgRetorno.GetItem(1)->Codigo, "E2");
  EXPECT_EQ(r.MsgRetorno.GetItem(2)->Codigo, "E1");
  EXPECT_EQ(r.MsgRetorno.GetItem(2)->Correcao, "Nenhuma");
  EXPECT_EQ(r.NotaSubstituidora.Count(), 0);

  // a substitution without messages gives none
  TretSubsNFSe vazio;
  LerSubstituicao(vazio, "<SubstituirNfseResposta><RetSubstituicao/></SubstituirNfseResposta>", proWebISSv2, resultado);
  EXPECT_TRUE(resultado);
  EXPECT_EQ(vazio.MsgRetorno.Count(), 0);
}

TEST(TretSubsNFSe, LanguageAttributesStayAndDoNotDisturb) {
  TretSubsNFSe r;
  bool resultado = false;
  LerSubstituicao(r,
                  R"(<SubstituirNfseResposta xml:lang="pt-BR"><ListaMensagemRetorno xml:lang="pt-BR">)"
                  R"(<MensagemRetorno><Codigo>E9</Codigo><Mensagem xml:lang="pt-BR">Texto</Mensagem></MensagemRetorno>)"
                  "</ListaMensagemRetorno></SubstituirNfseResposta>",
                  proGINFES, resultado);
  EXPECT_NE(r.Leitor.Arquivo.find(R"(xml:lang="pt-BR")"), std::string::npos);
  ASSERT_EQ(r.MsgRetorno.Count(), 2);
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Codigo, "E9");
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Mensagem, "Texto");
}

TEST(TretSubsNFSe, FaultsAndUnreadProviders) {
  const std::string falha =
      R"(<soap:Fault xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><faultcode>soap:Client</faultcode>)"
      "<faultstring>Pedido inv\xC3\xA1lido</faultstring><detail>d</detail></soap:Fault>";
  TretSubsNFSe r;
  bool resultado = false;
  LerSubstituicao(r, falha, proGINFES, resultado);
  EXPECT_TRUE(resultado);
  ASSERT_EQ(r.MsgRetorno.Count(), 1);
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Codigo, "soap:Client");
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Mensagem, "Pedido inv\xC3\xA1lido");
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Correcao, "");

  for (TnfseProvedor provedor : {proIssDSF, proEquiplano, proEL, proInfisc, proInfiscv11, proNFSeBrasil, proSiat}) {
    for (std::string_view xml : {std::string_view(kSubstituicaoComMensagens), std::string_view(falha)}) {
      TretSubsNFSe p;
      LerSubstituicao(p, xml, provedor, resultado);
      EXPECT_FALSE(resultado) << provedor;
      EXPECT_EQ(p.MsgRetorno.Count(), 0) << provedor;
      EXPECT_EQ(p.NotaSubstituidora.Count(), 0) << provedor;
    }
  }
}

TEST(TretSubsNFSe, AssigningListsCopiesTheItems) {
  TretSubsNFSe r;
  TMsgRetornoSubsCollection outra;
  outra.New()->Codigo = "E1";
  TNotaSubstituidoraCollection notas;
  notas.New()->NumeroNota = "7";
  r.MsgRetorno = outra;
  r.NotaSubstituidora = notas;
  EXPECT_NE(r.MsgRetorno.GetItem(0), outra.GetItem(0));
  EXPECT_NE(r.NotaSubstituidora.GetItem(0), notas.GetItem(0));
  outra.Clear();
  notas.Clear();
  EXPECT_EQ(r.MsgRetorno.GetItem(0)->Codigo, "E1");
  EXPECT_EQ(r.NotaSubstituidora.GetItem(0)->NumeroNota, "7");
}

struct LeituraSessao {
  TretAbrirSessao leitor;
  bool resultado = false;
  LeituraSessao(std::string_view xml, TnfseProvedor provedor = proEL) {
    leitor.Leitor.Arquivo = std::string(xml);
    leitor.Provedor = provedor;
    resultado = leitor.LerXml();
  }
  const TInfAbrirSessao& inf() const { return leitor.InfAbrirSessao; }
};

TEST(TretAbrirSessao, ElHashAndMessages) {
  LeituraSessao hash("<autenticarContribuinteResponse><return>9f8e7d6c</return></autenticarContribuinteResponse>");
  EXPECT_TRUE(hash.resultado);
  EXPECT_EQ(hash.inf().HashIdent, "9f8e7d6c");
  EXPECT_EQ(hash.inf().MsgRetorno.Count(), 0);

  LeituraSessao expirada("<retorno><mensagens>E105 - Senha expirada</mensagens></retorno>");
  ASSERT_EQ(expirada.inf().MsgRetorno.Count(), 1);
  EXPECT_EQ(expirada.inf().MsgRetorno.GetItem(0)->Codigo, "E105");
  EXPECT_EQ(expirada.inf().MsgRetorno.GetItem(0)->Mensagem, "Senha expirada");
  EXPECT_EQ(expirada.inf().MsgRetorno.GetItem(0)->Correcao, "");

  // a blank text ends the list: the second group is never read
  LeituraSessao branco("<retorno><mensagens>E100 -       </mensagens><mensagens>E101 - Lida?</mensagens></retorno>");
  EXPECT_TRUE(branco.resultado);
  EXPECT_EQ(branco.inf().MsgRetorno.Count(), 0);

  // a reply in Windows-1252 bytes
  LeituraSessao cp1252("<retorno><mensagens>E200 - Opera\xE7\xE3o inv\xE1lida</mensagens></retorno>");
  ASSERT_EQ(cp1252.inf().MsgRetorno.Count(), 1);
  EXPECT_EQ(cp1252.inf().MsgRetorno.GetItem(0)->Mensagem, "Opera\xC3\xA7\xC3\xA3o inv\xC3\xA1lida");
  // and in UTF-8, a code point counted as one character
  LeituraSessao utf8("<retorno><mensagens>\xC3\x89" "105 - Sa\xC3\xAD" "da</mensagens></retorno>");
  ASSERT_EQ(utf8.inf().MsgRetorno.Count(), 1);
  EXPECT_EQ(utf8.inf().MsgRetorno.GetItem(0)->Codigo, "\xC3\x89" "105");
  EXPECT_EQ(utf8.inf().MsgRetorno.GetItem(0)->Mensagem, "Sa\xC3\xAD" "da");
}

TEST(TretAbrirSessao, OtherProvidersAreNotRead) {
  LeituraSessao outro("<retorno><return>abc</return><mensagens>E105 - Senha expirada</mensagens></retorno>", proGINFES);
  EXPECT_FALSE(outro.resultado);
  EXPECT_EQ(outro.inf().HashIdent, "");
  EXPECT_EQ(outro.inf().MsgRetorno.Count(), 0);
}

TEST(TretURL, AddressFromEitherRoot) {
  struct Caso {
    std::string xml;
    const char* url;
  } casos[] = {
      {"<ConsultarUrlVisualizacaoNfseResposta><UrlVisualizacao>https://nfse.exemplo.gov.br/v?n=1&amp;c=AB</UrlVisualizacao>"
       "</ConsultarUrlVisualizacaoNfseResposta>",
       "https://nfse.exemplo.gov.br/v?n=1&c=AB"},
      {"<ConsultarUrlVisualizacaoNfseResult><UrlVisualizacao>https://x/y</UrlVisualizacao>"
       "</ConsultarUrlVisualizacaoNfseResult>",
       "https://x/y"},
      {"<ConsultarUrlVisualizacaoNfseResposta><ListaMensagemRetorno/></ConsultarUrlVisualizacaoNfseResposta>", ""},
      {"<Outra><UrlVisualizacao>https://x/y</UrlVisualizacao></Outra>", ""},
  };
  for (const Caso& c : casos) {
    TretURL r;
    r.Leitor.Arquivo = c.xml;
    r.Provedor = proSigCorp;
    EXPECT_TRUE(r.LerXml()) << c.xml;
    EXPECT_EQ(r.InfURL.URL, c.url) << c.xml;
  }
}

// A SOAP 1.2 fault keeps its code and reason in every reader that reports faults, with no
// correction.
TEST(RespostasNFSeLegado, Soap12FaultKeepsItsReason) {
  const std::string falha =
      R"(<env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope"><env:Body><env:Fault><env:Code>)"
      R"(<env:Value>env:Sender</env:Value></env:Code><env:Reason><env:Text xml:lang="pt-BR">Certificado recusado)"
      R"(</env:Text></env:Reason><env:Detail>d</env:Detail></env:Fault></env:Body></env:Envelope>)";
  TretSitLote sit;
  sit.Leitor.Arquivo = falha;
  sit.Provedor = proGINFES;
  sit.LerXml();
  EXPECT_EQ(sit.InfSit.Situacao, "Erro");
  ASSERT_EQ(sit.InfSit.MsgRetorno.Count(), 1);
  EXPECT_EQ(sit.InfSit.MsgRetorno.GetItem(0)->Codigo, "env:Sender");
  EXPECT_EQ(sit.InfSit.MsgRetorno.GetItem(0)->Mensagem, "Certificado recusado");
  EXPECT_EQ(sit.InfSit.MsgRetorno.GetItem(0)->Correcao, "");

  TretCancNFSe canc;
  canc.Leitor.Arquivo = falha;
  canc.Provedor = proBetha;
  canc.LerXml();
  ASSERT_EQ(canc.InfCanc.MsgRetorno.Count(), 1);
  EXPECT_EQ(canc.InfCanc.MsgRetorno.GetItem(0)->Codigo, "env:Sender");
  EXPECT_EQ(canc.InfCanc.MsgRetorno.GetItem(0)->Mensagem, "Certificado recusado");
  EXPECT_EQ(canc.InfCanc.MsgRetorno.GetItem(0)->Correcao, "");

  TretSubsNFSe subs;
  bool resultado = false;
  LerSubstituicao(subs, falha, proGINFES, resultado);
  ASSERT_EQ(subs.MsgRetorno.Count(), 1);
  EXPECT_EQ(subs.MsgRetorno.GetItem(0)->Mensagem, "Certificado recusado");
  EXPECT_EQ(subs.MsgRetorno.GetItem(0)->Correcao, "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
