// nfse_legacy/retorno/pnfs_env_lote_rps_resposta_test.cpp — batch receipts: the Nota Carioca
// files as they come, ABRASF 2.0x replies checked against their schema first, the date, message
// and fault rules, the dispatch by provider and the owning lists.
#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/conferencia_dfe.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasEnvLote() { return testing::SharedDataDir() / "schemas" / "nfse-providers"; }

// A reader of one reply for one provider, already read; `resultado` holds what LerXml gave.
struct LeituraEnvLote {
  TretEnvLote leitor;
  bool resultado = false;
  LeituraEnvLote(std::string_view xml, TnfseProvedor provedor) {
    leitor.Leitor.Arquivo = std::string(xml);
    leitor.Provedor = provedor;
    resultado = leitor.LerXml();
  }
  const TInfRec& rec() const { return leitor.InfRec; }
  const TMsgRetornoEnvCollectionItem& msg(int i) const { return *leitor.InfRec.MsgRetorno.GetItem(i); }
};

// What is wrong with a hand-written ABRASF 2.04 reply against the schema; empty when nothing is.
std::string ErrosAbrasf204EnvLote(const std::string& xml) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, EsquemasEnvLote() / "abrasf-2.04" / "nfse_v2-04.xsd");
}

constexpr std::string_view kAbrasf204ErrosEnvLote =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<ns2:EnviarLoteRpsResposta xmlns:ns2="http://www.abrasf.org.br/nfse.xsd"><ns2:ListaMensagemRetorno>)"
    R"(<ns2:MensagemRetorno><ns2:Codigo>E160</ns2:Codigo><ns2:Mensagem>Arquivo em desacordo com o XML Schema.</ns2:Mensagem>)"
    R"(<ns2:Correcao>Confira o leiaute.</ns2:Correcao></ns2:MensagemRetorno>)"
    R"(<ns2:MensagemRetorno><ns2:Codigo>E10</ns2:Codigo><ns2:Mensagem>RPS j&#225; informado &amp; aceito.</ns2:Mensagem>)"
    R"(</ns2:MensagemRetorno></ns2:ListaMensagemRetorno></ns2:EnviarLoteRpsResposta>)";

TEST(TretEnvLote, NotaCariocaReceiptAsTheFileSays) {
  const std::string xml = testing::ReadFileBytes(EsquemasEnvLote() / "ISSRio" / "exemplos-nota-carioca" /
                                                 "EnviarLoteRpsResposta.xml");
  LeituraEnvLote l(xml, proRJ);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.rec().NumeroLote, "1");
  EXPECT_EQ(l.rec().Protocolo, "00000000000000000000000000000000000000000000000001");
  EXPECT_EQ(l.rec().DataRecebimento, rtl::EncodeDateTime(2010, 1, 1, 21, 0, 35, 0));
  EXPECT_EQ(l.rec().MsgRetorno.Count(), 0);
}

TEST(TretEnvLote, AbrasfErrorReplyGivesEveryMessage) {
  // the Nota Carioca layout (ABRASF 1.00) with its default namespace
  const std::string erro10 =
      R"(<EnviarLoteRpsResposta xmlns="http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"><ListaMensagemRetorno>)"
      "<MensagemRetorno><Codigo>E4</Codigo><Mensagem>Esse RPS n\xC3\xA3o foi enviado.</Mensagem>"
      "<Correcao>Envie o RPS.</Correcao></MensagemRetorno>"
      "<MensagemRetorno><Codigo>E11</Codigo><Mensagem>Lote inv\xC3\xA1lido</Mensagem><Correcao/></MensagemRetorno>"
      "</ListaMensagemRetorno></EnviarLoteRpsResposta>";
  LeituraEnvLote l(erro10, proRJ);
  EXPECT_TRUE(l.resultado);
  ASSERT_EQ(l.rec().MsgRetorno.Count(), 2);
  EXPECT_EQ(l.msg(0).Codigo, "E4");
  EXPECT_EQ(l.msg(0).Mensagem, "Esse RPS n\xC3\xA3o foi enviado.");
  EXPECT_EQ(l.msg(0).Correcao, "Envie o RPS.");
  EXPECT_EQ(l.msg(1).Codigo, "E11");
  EXPECT_EQ(l.msg(1).Mensagem, "Lote inv\xC3\xA1lido");
  EXPECT_EQ(l.msg(1).Correcao, "");
  EXPECT_TRUE(l.rec().Protocolo.empty());

  // an ABRASF 2.04 reply valid against its schema, entities decoded
  ASSERT_EQ(ErrosAbrasf204EnvLote(std::string(kAbrasf204ErrosEnvLote)), "");
  LeituraEnvLote l2(kAbrasf204ErrosEnvLote, proABRASFv2);
  ASSERT_EQ(l2.rec().MsgRetorno.Count(), 2);
  EXPECT_EQ(l2.msg(0).Codigo, "E160");
  EXPECT_EQ(l2.msg(0).Correcao, "Confira o leiaute.");
  EXPECT_EQ(l2.msg(1).Mensagem, "RPS j\xC3\xA1 informado & aceito.");
}

TEST(TretEnvLote, Abrasf204AcceptedReceipt) {
  const std::string xml =
      R"(<EnviarLoteRpsResposta xmlns="http://www.abrasf.org.br/nfse.xsd"><NumeroLote>77</NumeroLote>)"
      "<DataRecebimento>2023-05-06T07:08:09</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta>";
  ASSERT_EQ(ErrosAbrasf204EnvLote(xml), "");
  LeituraEnvLote l(xml, proWebISSv2);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.rec().NumeroLote, "77");
  EXPECT_EQ(l.rec().Protocolo, "PROT-1");
  EXPECT_EQ(l.rec().DataRecebimento, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));
}

TEST(TretEnvLote, ReceiptDateOfTenCharactersIsMidnight) {
  struct Caso {
    const char* data;
    rtl::TDateTime esperado;
  } casos[] = {
      {"2023-05-06", rtl::EncodeDate(2023, 5, 6)},
      {"2023-05-06T07:08:09", rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0)},
      {"", 0},
  };
  for (const Caso& c : casos) {
    LeituraEnvLote l(std::string("<EnviarLoteRpsResposta><DataRecebimento>") + c.data +
                         "</DataRecebimento></EnviarLoteRpsResposta>",
                     proGINFES);
    EXPECT_TRUE(l.resultado) << c.data;
    EXPECT_EQ(l.rec().DataRecebimento, c.esperado) << c.data;
  }
}

TEST(TretEnvLote, MessagesListFirstThenErrorGroupsEachOnce) {
  const std::string xml =
      "<EnviarLoteRpsResposta><ListaMensagemRetorno>"
      "<MensagemRetorno><IdentificacaoRps><Numero>5</Numero><Serie>A</Serie><Tipo>2</Tipo></IdentificacaoRps>"
      "<Codigo>E1</Codigo><Mensagem>um</Mensagem><Correcao>c1</Correcao></MensagemRetorno>"
      "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>dois</Mensagem></MensagemRetorno>"
      "<Erro><ErroID>X9</ErroID><ErroMensagem>tr\xC3\xAAs</ErroMensagem><ErroSolucao>s3</ErroSolucao></Erro>"
      "</ListaMensagemRetorno></EnviarLoteRpsResposta>";
  LeituraEnvLote l(xml, proGINFES);
  ASSERT_EQ(l.rec().MsgRetorno.Count(), 3);
  EXPECT_EQ(l.msg(0).Codigo, "E1");
  EXPECT_EQ(l.msg(0).IdentificacaoRps.Numero, "5");
  EXPECT_EQ(l.msg(0).IdentificacaoRps.Serie, "A");
  EXPECT_EQ(l.msg(0).IdentificacaoRps.Tipo, trNFConjugada);
  EXPECT_EQ(l.msg(1).Codigo, "E2");
  EXPECT_EQ(l.msg(1).Mensagem, "dois");
  EXPECT_EQ(l.msg(1).IdentificacaoRps.Tipo, trRPS);  // no type: an ordinary RPS
  EXPECT_EQ(l.msg(2).Codigo, "X9");
  EXPECT_EQ(l.msg(2).Mensagem, "tr\xC3\xAAs");
  EXPECT_EQ(l.msg(2).Correcao, "s3");
}

TEST(TretEnvLote, ErrorGroupsWithoutListAreFoundAnywhere) {
  const std::string xml =
      "<RecepcionarLoteRpsResult><Resposta>"
      "<Erro><ErroID>101</ErroID><ErroMensagem>Certificado vencido</ErroMensagem><ErroSolucao>Renove</ErroSolucao></Erro>"
      "<Outro><Erro><erroid>102</erroid><ErroMensagem>CNPJ</ErroMensagem></Erro></Outro>"
      "</Resposta></RecepcionarLoteRpsResult>";
  LeituraEnvLote l(xml, proISSNet);
  ASSERT_EQ(l.rec().MsgRetorno.Count(), 2);
  EXPECT_EQ(l.msg(0).Codigo, "101");
  EXPECT_EQ(l.msg(0).Mensagem, "Certificado vencido");
  EXPECT_EQ(l.msg(0).Correcao, "Renove");
  EXPECT_EQ(l.msg(1).Codigo, "102");  // field names match in any letter case
  EXPECT_EQ(l.msg(1).Correcao, "");
}

// A message's RPS type by the provider's codes (Agili 1.00's own, ABRASF's for the others, Agili
// 2.00 among them); none is an ordinary RPS. A type the codes lack stops the reading naming the
// field and its text, never an ordinary RPS in its place.
TEST(TretEnvLote, RpsTypeOfEachText) {
  const auto resposta = [](const char* tipo) {
    return std::string("<R><MensagemRetorno><IdentificacaoRps><Numero>5</Numero><Tipo>") + tipo +
           "</Tipo></IdentificacaoRps><Codigo>A</Codigo></MensagemRetorno></R>";
  };
  struct Lido {
    TnfseProvedor provedor;
    const char* tipo;
    TnfseTipoRPS esperado;
  } lidos[] = {{proGINFES, "0", trNone},       {proGINFES, "1", trRPS},  {proGINFES, "2", trNFConjugada},
               {proGINFES, "3", trCupom},      {proGINFES, "", trRPS},   {proAgiliv2, "3", trCupom},
               {proAgili, "-4", trNFConjugada}, {proAgili, "-5", trCupom}, {proAgili, "", trRPS}};
  for (const Lido& c : lidos) {
    LeituraEnvLote l(resposta(c.tipo), c.provedor);
    EXPECT_TRUE(l.resultado) << c.provedor << " " << c.tipo;
    ASSERT_EQ(l.rec().MsgRetorno.Count(), 1) << c.tipo;
    EXPECT_EQ(l.msg(0).IdentificacaoRps.Tipo, c.esperado) << c.provedor << " " << c.tipo;
  }
  struct Recusado {
    TnfseProvedor provedor;
    const char* tipo;
  } recusados[] = {{proGINFES, "7"}, {proGINFES, "x"}, {proAgiliv2, "9"}, {proAgiliv2, "-2"}, {proAgili, "1"}};
  for (const Recusado& c : recusados) {
    LeituraEnvLote l(resposta(c.tipo), c.provedor);
    EXPECT_FALSE(l.resultado) << c.provedor << " " << c.tipo;
    EXPECT_EQ(l.leitor.Falha, std::string("Campo <MensagemRetorno/Tipo> com conteúdo inválido: \"") + c.tipo + "\"")
        << c.provedor;
  }
}

TEST(TretEnvLote, GroupNamesMatchWithTheirCase) {
  // "mensagemretorno" is no "MensagemRetorno" group
  LeituraEnvLote l("<R><mensagemretorno><Codigo>E1</Codigo></mensagemretorno></R>", proGINFES);
  EXPECT_EQ(l.rec().MsgRetorno.Count(), 0);
}

TEST(TretEnvLote, ProviderBranchesOfTheAbrasfLayout) {
  // Elotech: the keys of the generated NFS-e, and the lists once more as messages
  LeituraEnvLote elotech(
      "<EnviarLoteRpsSincronoResposta><ListaNfse><CompNfse><Nfse><InfNfse><ChaveAcesso>K1</ChaveAcesso></InfNfse>"
      "</Nfse></CompNfse><CompNfse><Nfse><InfNfse><ChaveAcesso>K2</ChaveAcesso></InfNfse></Nfse></CompNfse>"
      "</ListaNfse></EnviarLoteRpsSincronoResposta>",
      proElotech);
  ASSERT_EQ(elotech.rec().ListaChaveNFeRPS.Count(), 2);
  EXPECT_EQ(elotech.rec().ListaChaveNFeRPS.GetItem(0)->ChaveNFeRPS.Numero, "K1");
  EXPECT_EQ(elotech.rec().ListaChaveNFeRPS.GetItem(1)->ChaveNFeRPS.Numero, "K2");
  LeituraEnvLote outro(std::string("<R><InfNfse><ChaveAcesso>K1</ChaveAcesso></InfNfse></R>"), proGINFES);
  EXPECT_EQ(outro.rec().ListaChaveNFeRPS.Count(), 0);

  // AEG: "Resultado" groups only when the reply holds "ResultadoErro"
  const std::string aeg =
      "<R><Resultado><ResultadoCodigo>9</ResultadoCodigo><ResultadoErro>Falhou</ResultadoErro></Resultado></R>";
  LeituraEnvLote comErro(aeg, proAEG);
  ASSERT_EQ(comErro.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(comErro.msg(0).Codigo, "9");
  EXPECT_EQ(comErro.msg(0).Mensagem, "Falhou");
  LeituraEnvLote semErro("<R><Resultado><ResultadoCodigo>0</ResultadoCodigo></Resultado></R>", proAEG);
  EXPECT_EQ(semErro.rec().MsgRetorno.Count(), 0);
  LeituraEnvLote naoAeg(aeg, proGINFES);
  EXPECT_EQ(naoAeg.rec().MsgRetorno.Count(), 0);

  // web-service errors
  LeituraEnvLote ws("<R><ErroWebServiceResposta><CodigoErro>5</CodigoErro><MensagemErro>Fora do ar</MensagemErro>"
                    "</ErroWebServiceResposta></R>",
                    proGINFES);
  ASSERT_EQ(ws.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(ws.msg(0).Codigo, "5");
  EXPECT_EQ(ws.msg(0).Mensagem, "Fora do ar");
}

TEST(TretEnvLote, SoapFaultsAddOneMessageEachAfterTheLayoutMessages) {
  const std::string soap12 =
      R"(<soap:Fault xmlns:soap="http://www.w3.org/2003/05/soap-envelope"><soap:Code><soap:Value>soap:Receiver</soap:Value>)"
      R"(</soap:Code><soap:Reason><soap:Text xml:lang="pt-BR">Servi&#231;o indispon&#237;vel</soap:Text></soap:Reason></soap:Fault>)";
  LeituraEnvLote l12(soap12, proGINFES);
  EXPECT_TRUE(l12.resultado);
  ASSERT_EQ(l12.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(l12.msg(0).Codigo, "soap:Receiver");
  EXPECT_EQ(l12.msg(0).Mensagem, "Servi\xC3\xA7o indispon\xC3\xADvel");

  const std::string soap11 =
      R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body><soap:Fault>)"
      "<faultcode>soap:Server</faultcode><faultstring>Erro ao processar</faultstring><detail>pilha</detail>"
      "</soap:Fault></soap:Body></soap:Envelope>";
  LeituraEnvLote l11(soap11, proSigCorp);
  ASSERT_EQ(l11.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(l11.msg(0).Codigo, "soap:Server");
  EXPECT_EQ(l11.msg(0).Mensagem, "Erro ao processar");
  EXPECT_EQ(l11.msg(0).Correcao, "pilha");

  // the layout's own message first, the fault after it; also for an own-layout provider
  const std::string ambos =
      "<R><MensagemRetorno><Codigo>E1</Codigo></MensagemRetorno>"
      "<Fault><faultcode>Client</faultcode><faultstring>F</faultstring></Fault></R>";
  LeituraEnvLote l(ambos, proGINFES);
  ASSERT_EQ(l.rec().MsgRetorno.Count(), 2);
  EXPECT_EQ(l.msg(0).Codigo, "E1");
  EXPECT_EQ(l.msg(1).Codigo, "Client");
  LeituraEnvLote proprio("<Fault><faultcode>Client</faultcode><faultstring>F</faultstring></Fault>", proGeisWeb);
  ASSERT_EQ(proprio.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(proprio.msg(0).Mensagem, "F");
}

TEST(TretEnvLote, ReaderStoppedByAnErrorKeepsWhatItRead) {
  const std::string xml =
      "<EnviarLoteRpsResposta><NumeroLote>9</NumeroLote><Protocolo>P9</Protocolo>"
      "<DataRecebimento>2023-13-45T99:00:00</DataRecebimento>"
      "<Fault><faultcode>c</faultcode><faultstring>s</faultstring></Fault></EnviarLoteRpsResposta>";
  TretEnvLote leitor;
  leitor.Leitor.Arquivo = xml;
  leitor.Provedor = proGINFES;
  bool resultado = true;
  EXPECT_NO_THROW(resultado = leitor.LerXml());
  EXPECT_FALSE(resultado);
  EXPECT_EQ(leitor.Falha, "Campo <EnviarLoteRpsResposta/DataRecebimento> com conteúdo inválido: \"2023-13-45T99:00:00\"");
  EXPECT_EQ(leitor.InfRec.NumeroLote, "9");
  EXPECT_EQ(leitor.InfRec.Protocolo, "P9");
  EXPECT_EQ(leitor.InfRec.MsgRetorno.Count(), 1);  // the fault is still reported
}

TEST(TretEnvLote, ReplyMatchingNothingIsEmptyAndTrue) {
  LeituraEnvLote l("<Qualquer><Coisa>1</Coisa></Qualquer>", proBetha);
  EXPECT_TRUE(l.resultado);
  EXPECT_TRUE(l.rec().Protocolo.empty());
  EXPECT_EQ(l.rec().DataRecebimento, 0);
  EXPECT_EQ(l.rec().MsgRetorno.Count(), 0);
}

TEST(TretEnvLote, ReplyIsNeverExpandedOrLoaded) {
  // a declared entity stays as written: nothing in the reply is expanded or fetched
  const std::string xml =
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<EnviarLoteRpsResposta><Protocolo>&x;</Protocolo></EnviarLoteRpsResposta>";
  LeituraEnvLote l(xml, proGINFES);
  EXPECT_EQ(l.rec().Protocolo, "&x;");
}

TEST(TretEnvLote, CleanUpFollowsTheProvider) {
  // IssCuritiba's replies keep their prefixes: a prefixed element is not the element read
  const std::string prefixado =
      R"(<ns2:EnviarLoteRpsResposta xmlns:ns2="http://www.abrasf.org.br/nfse.xsd"><ns2:Protocolo>P7</ns2:Protocolo>)"
      "</ns2:EnviarLoteRpsResposta>";
  EXPECT_EQ(LeituraEnvLote(prefixado, proGINFES).rec().Protocolo, "P7");
  EXPECT_EQ(LeituraEnvLote(prefixado, proIssCuritiba).rec().Protocolo, "");
  // and lose their default namespace like every other provider's
  LeituraEnvLote curitiba(R"(<EnviarLoteRpsResposta xmlns="http://www.abrasf.org.br/nfse.xsd"><ListaMensagemRetorno>)"
                          "<MensagemRetorno><Codigo>E1</Codigo></MensagemRetorno></ListaMensagemRetorno>"
                          "</EnviarLoteRpsResposta>",
                          proIssCuritiba);
  ASSERT_EQ(curitiba.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(curitiba.msg(0).Codigo, "E1");
}

TEST(TretEnvLote, WindowsCodePageReplyReadsAsUtf8) {
  LeituraEnvLote l("<R><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Opera\xE7\xE3o inv\xE1lida</Mensagem>"
                   "</MensagemRetorno></R>",
                   proGINFES);
  ASSERT_EQ(l.rec().MsgRetorno.Count(), 1);
  EXPECT_EQ(l.msg(0).Mensagem, "Opera\xC3\xA7\xC3\xA3o inv\xC3\xA1lida");
}

// The providers with a receipt layout of their own; every other provider reads ABRASF.
const std::set<TnfseProvedor> kLayoutsPropriosEnvLote = {
    proIssDSF, proSiat,   proCTA,   proSP,      proNotaBlu,  proEquiplano, proEL,  proFriburgo, proInfisc, proInfiscv11,
    proAssessorPublico, proNFSeBrasil, proGoverna, proCONAM, proSMARAPD, proIPM, proGeisWeb, proGiap, proSigIss};

TEST(TretEnvLote, EveryOtherProviderReadsTheAbrasfReceipt) {
  const std::string xml =
      "<EnviarLoteRpsResposta><NumeroLote>3</NumeroLote><DataRecebimento>2023-05-06T07:08:09</DataRecebimento>"
      "<Protocolo>ABC</Protocolo></EnviarLoteRpsResposta>";
  for (int p = 0; p < kQuantidadeProvedores; ++p) {
    const auto provedor = static_cast<TnfseProvedor>(p);
    if (kLayoutsPropriosEnvLote.count(provedor)) continue;
    LeituraEnvLote l(xml, provedor);
    EXPECT_TRUE(l.resultado) << p;
    EXPECT_EQ(l.rec().Protocolo, "ABC") << p;
    EXPECT_EQ(l.rec().NumeroLote, "3") << p;
  }
}

TEST(TretEnvLote, AssigningListsCopiesTheItems) {
  TInfRec origem;
  origem.MsgRetorno.New()->Codigo = "E1";
  origem.ListaChaveNFeRPS.New()->ChaveNFeRPS.Numero = "10";
  {
    TInfRec destino;
    destino.MsgRetorno.New()->Codigo = "velho";
    destino.MsgRetorno = origem.MsgRetorno;
    destino.ListaChaveNFeRPS = origem.ListaChaveNFeRPS;
    ASSERT_EQ(destino.MsgRetorno.Count(), 1);
    EXPECT_NE(destino.MsgRetorno.GetItem(0), origem.MsgRetorno.GetItem(0));
    destino.MsgRetorno.GetItem(0)->Codigo = "mudado";
    EXPECT_EQ(origem.MsgRetorno.GetItem(0)->Codigo, "E1");
    EXPECT_NE(destino.ListaChaveNFeRPS.GetItem(0), origem.ListaChaveNFeRPS.GetItem(0));
  }
  // the copy is gone, the original items still live
  EXPECT_EQ(origem.MsgRetorno.GetItem(0)->Codigo, "E1");
  EXPECT_EQ(origem.ListaChaveNFeRPS.GetItem(0)->ChaveNFeRPS.Numero, "10");
  EXPECT_THROW(origem.MsgRetorno.GetItem(1), rtl::EListError);
}

}  // namespace
}  // namespace orvo::nfse_legacy
