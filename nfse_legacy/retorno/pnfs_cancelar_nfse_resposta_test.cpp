// nfse_legacy/retorno/pnfs_cancelar_nfse_resposta_test.cpp — cancellation replies: the Nota Carioca
// file as it comes, the ABRASF branches, the providers' own layouts (checked against their schema
// where one is stored), faults, and readers stopped by an error.
#include "nfse_legacy/retorno/pnfs_cancelar_nfse_resposta.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasCanc() { return testing::SharedDataDir() / "schemas" / "nfse-providers"; }

std::string ErrosDeEsquemaCanc(const std::string& xml, const std::filesystem::path& xsd) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, xsd);
}

// A fixed "now" for the layouts that date a confirmed cancellation themselves.
const rtl::TDateTime kAgoraCanc = rtl::EncodeDateTime(2024, 3, 15, 10, 20, 30, 0);

class RelogioCanc : public ::testing::Test {
 protected:
  void SetUp() override { anterior_ = rtl::SetLocalClock([] { return kAgoraCanc; }); }
  void TearDown() override { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

struct LeituraCanc {
  TretCancNFSe leitor;
  bool resultado = false;
  LeituraCanc(std::string_view xml, TnfseProvedor provedor, const std::string& numero = "") {
    leitor.Leitor.Arquivo = std::string(xml);
    leitor.Provedor = provedor;
    leitor.NumeroNFSe = numero;
    resultado = leitor.LerXml();
  }
  const TInfCanc& canc() const { return leitor.InfCanc; }
  int mensagens() const { return leitor.InfCanc.MsgRetorno.Count(); }
  const TMsgRetornoCancCollectionItem& msg(int i) const { return *leitor.InfCanc.MsgRetorno.GetItem(i); }
};

TEST(TretCancNFSe, NotaCariocaReplyAsItComes) {
  const std::string xml =
      testing::ReadFileBytes(EsquemasCanc() / "ISSRio" / "exemplos-nota-carioca" / "CancelarNfseResposta.xml");
  LeituraCanc l(xml, proRJ);
  EXPECT_TRUE(l.resultado);
  // "DataHoraCancelamento" is read from the whole root, wherever it stands
  EXPECT_EQ(l.canc().DataHora, rtl::EncodeDateTime(2010, 7, 1, 14, 6, 14, 0));
  EXPECT_EQ(l.canc().Pedido.InfID.ID, "2994275_21");
  EXPECT_EQ(l.canc().Pedido.IdentificacaoNfse.Numero, "21");
  EXPECT_EQ(l.canc().Pedido.IdentificacaoNfse.Cnpj, "04642554000143");
  EXPECT_EQ(l.canc().Pedido.IdentificacaoNfse.CodigoMunicipio, "3304557");
  EXPECT_EQ(l.canc().Pedido.CodigoCancelamento, "3230");
  EXPECT_EQ(l.canc().Confirmacao, "");
  EXPECT_EQ(l.mensagens(), 0);
}

TEST(TretCancNFSe, Abrasf204Confirmation) {
  const std::string xml =
      R"(<CancelarNfseResposta xmlns="http://www.abrasf.org.br/nfse.xsd"><RetCancelamento>)"
      R"(<NfseCancelamento versao="2.04"><Confirmacao Id="C1"><Pedido><InfPedidoCancelamento Id="P1">)"
      "<IdentificacaoNfse><Numero>123</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
      "<InscricaoMunicipal>12345</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
      "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
      "<DataHora>2021-11-30T09:08:07</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
      "</CancelarNfseResposta>";
  ASSERT_EQ(ErrosDeEsquemaCanc(xml, EsquemasCanc() / "abrasf-2.04" / "nfse_v2-04.xsd"), "");
  LeituraCanc l(xml, proWebISSv2);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
  EXPECT_EQ(l.canc().Confirmacao, "C1");
  EXPECT_EQ(l.canc().Pedido.InfID.ID, "P1");
  EXPECT_EQ(l.canc().Pedido.CodigoCancelamento, "1");
  EXPECT_EQ(l.canc().Pedido.IdentificacaoNfse.Numero, "123");
  EXPECT_EQ(l.canc().Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(l.mensagens(), 0);
}

TEST(TretCancNFSe, GenericListGivesEachMessageThenTheFirstAgain) {
  const std::string xml =
      R"(<CancelarNfseResposta xmlns="http://www.abrasf.org.br/nfse.xsd"><ListaMensagemRetorno>)"
      "<MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota j\xC3\xA1 cancelada</Mensagem><Correcao>Nada</Correcao>"
      "</MensagemRetorno><MensagemRetorno><Codigo>E80</Codigo><Mensagem>Outra</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetorno></CancelarNfseResposta>";
  ASSERT_EQ(ErrosDeEsquemaCanc(xml, EsquemasCanc() / "abrasf-2.04" / "nfse_v2-04.xsd"), "");
  LeituraCanc l(xml, proWebISSv2);
  ASSERT_EQ(l.mensagens(), 3);
  EXPECT_EQ(l.msg(0).Codigo, "E79");
  EXPECT_EQ(l.msg(0).Mensagem, "Nota j\xC3\xA1 cancelada");
  EXPECT_EQ(l.msg(1).Codigo, "E80");
  EXPECT_EQ(l.msg(2).Codigo, "E79");  // the list's first message once more
  EXPECT_EQ(l.msg(2).Correcao, "Nada");
  EXPECT_EQ(l.canc().DataHora, 0);
}

TEST(TretCancNFSe, GenericAttributesAsWritten) {
  LeituraCanc minusculo(R"(<CancelarNfseResposta><InfPedidoCancelamento id="p9"><CodigoCancelamento>2</CodigoCancelamento>)"
                        "</InfPedidoCancelamento></CancelarNfseResposta>",
                        proBetha);
  EXPECT_EQ(minusculo.canc().Pedido.InfID.ID, "p9");
  LeituraCanc doisBrancos(R"(<CancelarNfseResposta><Confirmacao  Id="c9"><x/></Confirmacao></CancelarNfseResposta>)",
                          proBetha);
  EXPECT_EQ(doisBrancos.canc().Confirmacao, "");
  LeituraCanc umBranco(R"(<CancelarNfseResposta><Confirmacao Id="c9"><x/></Confirmacao></CancelarNfseResposta>)", proBetha);
  EXPECT_EQ(umBranco.canc().Confirmacao, "c9");
}

TEST(TretCancNFSe, AbrasfProviderBranches) {
  // GINFES: the success mark in any letter case; the confirmation text is no message
  auto ginfes = [](const char* sucesso, const char* mensagem) {
    return std::string("<CancelarNfseResposta><Sucesso>") + sucesso +
           "</Sucesso><DataHora>2021-11-30T09:08:07</DataHora></CancelarNfseResposta><MensagemRetorno><Codigo>C1</Codigo>"
           "<Mensagem>" +
           mensagem + "</Mensagem></MensagemRetorno>";
  };
  LeituraCanc g1(ginfes("TRUE", "Nota CANCELADA com Sucesso"), proGINFES);
  EXPECT_EQ(g1.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
  EXPECT_EQ(g1.canc().Sucesso, "TRUE");
  EXPECT_EQ(g1.mensagens(), 0);
  LeituraCanc g2(ginfes("false", "Nota inexistente"), proGINFES);
  EXPECT_EQ(g2.canc().DataHora, 0);
  ASSERT_EQ(g2.mensagens(), 1);
  EXPECT_EQ(g2.msg(0).Mensagem, "Nota inexistente");

  // Adm: code 05 is the confirmation, only the error is reported
  LeituraCanc adm("<CancelarNfseEnvioResposta><ListaMensagemRetorno>"
                  "<MensagemRetorno><Codigo>05</Codigo><Mensagem>NOTA Cancelada com sucesso</Mensagem></MensagemRetorno>"
                  "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>Falha</Mensagem><Correcao>Veja</Correcao></MensagemRetorno>"
                  "</ListaMensagemRetorno></CancelarNfseEnvioResposta>",
                  proAdm);
  EXPECT_EQ(adm.canc().Sucesso, "S");
  ASSERT_EQ(adm.mensagens(), 1);
  EXPECT_EQ(adm.msg(0).Codigo, "E1");
  EXPECT_EQ(adm.msg(0).Correcao, "Veja");

  // Centi decides by its status only
  auto centi = [](const char* status) {
    return std::string("<CancelarNfseResposta><Status>") + status + "</Status><Sucesso>true</Sucesso></CancelarNfseResposta>";
  };
  EXPECT_EQ(LeituraCanc(centi("3"), proCenti).canc().Sucesso, "S");
  EXPECT_EQ(LeituraCanc(centi("2"), proCenti).canc().Sucesso, "");

  // SigCorp writes the month first; everyone else the day first
  const std::string dataHora =
      "<CancelarNfseResposta><DataHoraCancelamento>11/30/2021 09:08:07</DataHoraCancelamento></CancelarNfseResposta>";
  EXPECT_EQ(LeituraCanc(dataHora, proSigCorp).canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
  const std::string diaPrimeiro =
      "<CancelarNfseResposta><DataHoraCancelamento>10/11/2021 09:08:07</DataHoraCancelamento></CancelarNfseResposta>";
  EXPECT_EQ(LeituraCanc(diaPrimeiro, proBetha).canc().DataHora, rtl::EncodeDateTime(2021, 11, 10, 9, 8, 7, 0));
  LeituraCanc mesPrimeiroOutro(dataHora, proBetha);  // month 30 read day first: no date
  EXPECT_FALSE(mesPrimeiroOutro.resultado);
  EXPECT_EQ(mesPrimeiroOutro.canc().DataHora, 0);

  // SimplISS copies the cancellation code into the success mark
  EXPECT_EQ(LeituraCanc("<CancelarNfseResposta><Sucesso>x</Sucesso><CodigoCancelamento>2</CodigoCancelamento>"
                        "</CancelarNfseResposta>",
                        proSimplISS)
                .canc()
                .Sucesso,
            "2");

  // Elotech: a 14-digit date-time in the confirmation
  LeituraCanc elotech("<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento>"
                      "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>55</Numero></IdentificacaoNfse>"
                      "</InfPedidoCancelamento></Pedido><DataHora>20211130090807</DataHora></ConfirmacaoCancelamento>"
                      "</NfseCancelamento></tcRetCancelamento></CancelarNfseResposta>",
                      proElotech);
  EXPECT_EQ(elotech.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
  EXPECT_EQ(elotech.canc().Sucesso, "S");
  EXPECT_EQ(elotech.canc().Pedido.IdentificacaoNfse.Numero, "55");

  // ISSNet: the document inside "CpfCnpj"
  LeituraCanc issnet("<CancelarNfseResposta><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
                     "<Numero>8</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoNfse>"
                     "</InfPedidoCancelamento></Pedido><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
                     "<DataHora>2021-11-30T09:08:07</DataHora></InfConfirmacaoCancelamento></Confirmacao>"
                     "</CancelarNfseResposta>",
                     proISSNet);
  EXPECT_EQ(issnet.canc().Pedido.IdentificacaoNfse.Cnpj, "11222333000181");
  EXPECT_EQ(issnet.canc().Sucesso, "true");
  EXPECT_EQ(issnet.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
}

// SpeedGov's confirmation (the cancellation of its schema) names the note of its request: the note
// asked for is confirmed, another note is not. GINFES's reply of the older cancellation names none.
TEST(TretCancNFSe, SpeedGovConfirmsOnlyTheNoteItsRequestNamed) {
  const auto resposta = [](const char* numero) {
    return std::string("<CancelarNfseResposta xmlns=\"http://ws.speedgov.com.br/cancelar_nfse_resposta_v1.xsd\">"
                       "<Cancelamento><Confirmacao Id=\"C1\"><Pedido><InfPedidoCancelamento Id=\"P1\">"
                       "<IdentificacaoNfse><Numero>") +
           numero + "</Numero><Cnpj>11222333000181</Cnpj><CodigoMunicipio>2304400</CodigoMunicipio>"
           "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
           "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2021-11-30T09:08:07</DataHora>"
           "</InfConfirmacaoCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
  };
  LeituraCanc propria(resposta("0015"), proSpeedGov, "15");
  EXPECT_EQ(propria.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
  EXPECT_EQ(propria.canc().Pedido.IdentificacaoNfse.Numero, "0015");
  EXPECT_EQ(propria.leitor.ConfirmacaoDeOutraNota(), "");
  LeituraCanc outra(resposta("16"), proSpeedGov, "15");
  EXPECT_EQ(outra.leitor.ConfirmacaoDeOutraNota(),
            "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e 16, não a NFS-e 15 pedida.");
  LeituraCanc ginfes("<CancelarNfseResposta><Sucesso>true</Sucesso><DataHora>2021-11-30T09:08:07</DataHora>"
                     "</CancelarNfseResposta>",
                     proGINFES, "15");
  EXPECT_EQ(ginfes.canc().Pedido.IdentificacaoNfse.Numero, "");
  EXPECT_EQ(ginfes.leitor.ConfirmacaoDeOutraNota(), "");
}

TEST(TretCancNFSe, FaultsAndRepliesMatchingNothing) {
  LeituraCanc falha(R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)"
                    "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Erro interno</faultstring>"
                    "<detail>pilha</detail></soap:Fault><soap:Fault><faultcode>b</faultcode><faultstring>c</faultstring>"
                    "</soap:Fault></soap:Body></soap:Envelope>",
                    proGINFES);
  EXPECT_TRUE(falha.resultado);
  ASSERT_EQ(falha.mensagens(), 2);
  EXPECT_EQ(falha.msg(0).Codigo, "soap:Server");
  EXPECT_EQ(falha.msg(0).Mensagem, "Erro interno");
  EXPECT_EQ(falha.msg(0).Correcao, "");
  EXPECT_EQ(falha.msg(1).Codigo, "b");

  LeituraCanc nada("<Outra><Coisa>1</Coisa></Outra>", proBetha);
  EXPECT_TRUE(nada.resultado);
  EXPECT_EQ(nada.canc().DataHora, 0);
  EXPECT_EQ(nada.canc().Sucesso, "");
  EXPECT_EQ(nada.mensagens(), 0);
}

TEST_F(RelogioCanc, IssDsfSuccessIsTodayAtMidnight) {
  const std::string modelo =
      R"(<ns1:RetornoCancelamentoNFSe xmlns:ns1="http://localhost:8080/WsNFe2/lote"><Cabecalho><CodCidade>6291</CodCidade>)"
      "<Sucesso>SUCESSO</Sucesso><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><Versao>1</Versao></Cabecalho>"
      "<Alertas><Alerta><Codigo>201</Codigo><Descricao>Alerta um</Descricao></Alerta>"
      "<Alerta><Codigo>202</Codigo><Descricao>Alerta dois</Descricao></Alerta></Alertas>"
      "<Erros><Erro><Codigo>301</Codigo><Descricao>Erro um</Descricao></Erro></Erros></ns1:RetornoCancelamentoNFSe>";
  auto resposta = [&](const char* sucesso) {
    std::string xml = modelo;
    xml.replace(xml.find("SUCESSO"), 7, sucesso);
    return xml;
  };
  ASSERT_EQ(ErrosDeEsquemaCanc(resposta("true"), EsquemasCanc() / "ISSDSF" / "RetornoCancelamentoNFSe.xsd"), "");
  struct Caso {
    const char* sucesso;
    TnfseProvedor provedor;
    rtl::TDateTime esperada;
  } casos[] = {{"S", proIssDSF, rtl::EncodeDate(2024, 3, 15)},  {"true", proCTA, rtl::EncodeDate(2024, 3, 15)},
               {"true", proSiat, rtl::EncodeDate(2024, 3, 15)}, {"True", proIssDSF, 0},
               {"false", proIssDSF, 0}};
  for (const Caso& c : casos) {
    LeituraCanc l(resposta(c.sucesso), c.provedor);
    EXPECT_TRUE(l.resultado) << c.sucesso;
    EXPECT_EQ(l.canc().DataHora, c.esperada) << c.sucesso;
    ASSERT_EQ(l.mensagens(), 3) << c.sucesso;
    EXPECT_EQ(l.msg(0).Codigo, "201");
    EXPECT_EQ(l.msg(1).Mensagem, "Alerta dois");
    EXPECT_EQ(l.msg(2).Codigo, "301");
    EXPECT_EQ(l.msg(2).Mensagem, "Erro um");
  }
  LeituraCanc notas("<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho><NotasCanceladas>"
                    "<Nota><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><NumeroNota>10</NumeroNota>"
                    "<CodigoVerificacao>AB</CodigoVerificacao></Nota><Nota><NumeroNota>11</NumeroNota></Nota>"
                    "</NotasCanceladas></RetornoCancelamentoNFSe>",
                    proIssDSF);
  ASSERT_EQ(notas.canc().NotasCanceladas.Count(), 2);
  EXPECT_EQ(notas.canc().NotasCanceladas.GetItem(0)->CodigoVerficacao, "AB");
  EXPECT_EQ(notas.canc().NotasCanceladas.GetItem(1)->NumeroNota, "11");
  LeituraCanc semRaiz("<Outra/>", proIssDSF);
  EXPECT_FALSE(semRaiz.resultado);
}

TEST(TretCancNFSe, EquiplanoErrorsThenAlerts) {
  const std::string xml =
      R"(<es:esCancelarNfseResposta xmlns:es="http://www.equiplano.com.br/esnfs"><mensagemRetorno><listaErros>)"
      "<erro><cdMensagem>1</cdMensagem><dsMensagem>E um</dsMensagem></erro>"
      "<erro><cdMensagem>2</cdMensagem><dsMensagem>E dois</dsMensagem><dsCorrecao>Corrija</dsCorrecao></erro>"
      "</listaErros><listaAlertas>"
      "<alerta><cdMensagem>3</cdMensagem><dsMensagem>A um</dsMensagem></alerta>"
      "<alerta><cdMensagem>4</cdMensagem><dsMensagem>A dois</dsMensagem></alerta>"
      "<alerta><cdMensagem>5</cdMensagem><dsMensagem>A tr\xC3\xAAs</dsMensagem></alerta>"
      "</listaAlertas></mensagemRetorno></es:esCancelarNfseResposta>";
  ASSERT_EQ(ErrosDeEsquemaCanc(xml, EsquemasCanc() / "Equiplano" / "esCancelarNfseResposta_v01.xsd"), "");
  LeituraCanc l(xml, proEquiplano);
  ASSERT_EQ(l.mensagens(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(l.msg(i).Codigo, std::to_string(i + 1));
  EXPECT_EQ(l.msg(1).Correcao, "Corrija");
  EXPECT_EQ(l.msg(4).Mensagem, "A tr\xC3\xAAs");

  const std::string confirmado =
      R"(<es:esCancelarNfseResposta xmlns:es="http://www.equiplano.com.br/esnfs"><sucesso>true</sucesso>)"
      "<dtCancelamento>2021-11-30T09:08:07</dtCancelamento></es:esCancelarNfseResposta>";
  ASSERT_EQ(ErrosDeEsquemaCanc(confirmado, EsquemasCanc() / "Equiplano" / "esCancelarNfseResposta_v01.xsd"), "");
  LeituraCanc c(confirmado, proEquiplano);
  EXPECT_EQ(c.canc().Sucesso, "true");
  EXPECT_EQ(c.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
}

TEST(TretCancNFSe, InfiscReasonCode) {
  auto resposta = [](const char* motivo) {
    return std::string("<resCancelaNFSe><sit>200</sit><nProt>77</nProt><CNPJ>11222333000181</CNPJ>"
                       "<dhRecbto>2021-11-30T09:08:07</dhRecbto><mot>") +
           motivo + "</mot></resCancelaNFSe>";
  };
  struct Caso {
    const char* motivo;
    const char* codigo;
  } casos[] = {{"45 Error in field", "45"}, {"Error in field", ""}, {"Nota inexistente", ""}, {"45Error", ""}};
  for (const Caso& c : casos) {
    LeituraCanc l(resposta(c.motivo), proInfisc);
    ASSERT_EQ(l.mensagens(), 1) << c.motivo;
    EXPECT_EQ(l.msg(0).Codigo, c.codigo) << c.motivo;
    EXPECT_EQ(l.msg(0).Mensagem, std::string(c.motivo) + " CNPJ 11222333000181 DATA 2021-11-30T09:08:07");
    EXPECT_EQ(l.canc().Protocolo, "77");
  }
  LeituraCanc ok("<resCancelaNFSe><sit>100</sit><nProt>78</nProt><CNPJ>1</CNPJ><chvAcessoNFS-e>K</chvAcessoNFS-e>"
                 "<dhRecbto>2021-11-30T09:08:07</dhRecbto></resCancelaNFSe>",
                 proInfiscv11);
  EXPECT_EQ(ok.canc().DataHora, rtl::EncodeDateTime(2021, 11, 30, 9, 8, 7, 0));
  EXPECT_EQ(ok.canc().Pedido.IdentificacaoNfse.Numero, "K");
  EXPECT_EQ(ok.mensagens(), 0);
}

TEST_F(RelogioCanc, GovernaReadsEveryOccurrence) {
  LeituraCanc l("<RetornoLoteCancelamento><InfRetNotCan><FlgRet>F</FlgRet><DesOco>Nota 1 ja cancelada</DesOco>"
                "<DesOco>Falha A</DesOco></InfRetNotCan><InfRetNotCan><FlgRet>V</FlgRet><DesOco>OK!</DesOco>"
                "<DesOco>Falha B</DesOco></InfRetNotCan></RetornoLoteCancelamento>",
                proGoverna);
  EXPECT_EQ(l.canc().Sucesso, "V");
  EXPECT_EQ(l.canc().DataHora, kAgoraCanc);
  ASSERT_EQ(l.mensagens(), 3);
  EXPECT_EQ(l.msg(0).Mensagem, "Nota 1 ja cancelada");
  EXPECT_EQ(l.msg(1).Mensagem, "Falha A");
  EXPECT_EQ(l.msg(2).Mensagem, "Falha B");
  LeituraCanc falso("<RetornoLoteCancelamento><InfRetNotCan><FlgRet>F</FlgRet><DesOco>Nota cancelada</DesOco>"
                    "</InfRetNotCan></RetornoLoteCancelamento>",
                    proGoverna);
  EXPECT_EQ(falso.canc().DataHora, 0);
  EXPECT_EQ(falso.mensagens(), 0);
}

// Governa's entry names the note it is about (NumNot): an entry of another note than the one asked
// for (77) confirms nothing of it, and the reply is no confirmation, naming the note it named.
TEST_F(RelogioCanc, GovernaConfirmsOnlyTheEntryOfTheNoteAskedFor) {
  const auto resposta = [](const char* numero, const char* ocorrencia) {
    return std::string("<RetornoLoteCancelamento><InfRetNotCan><NumNot>") + numero + "</NumNot><FlgRet>V</FlgRet>"
           "<DesOco>" + ocorrencia + "</DesOco></InfRetNotCan></RetornoLoteCancelamento>";
  };
  for (const char* ocorrencia : {"OK!", "Nota ja cancelada"}) {
    SCOPED_TRACE(ocorrencia);
    LeituraCanc propria(resposta("0077", ocorrencia), proGoverna, "77");
    EXPECT_EQ(propria.canc().DataHora, kAgoraCanc);
    EXPECT_EQ(propria.leitor.ConfirmacaoDeOutraNota(), "");
    LeituraCanc outra(resposta("88", ocorrencia), proGoverna, "77");
    EXPECT_EQ(outra.canc().DataHora, 0);
    EXPECT_EQ(outra.leitor.ConfirmacaoDeOutraNota(),
              "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e 88, não a NFS-e 77 pedida.");
  }
}

TEST_F(RelogioCanc, IpmCodeBeforeTheHyphen) {
  auto resposta = [](const char* codigo) {
    return std::string("<retorno><mensagem><codigo>") + codigo + "</codigo></mensagem></retorno>";
  };
  LeituraCanc ok(resposta("1 - Cancelamento efetuado"), proIPM);
  EXPECT_TRUE(ok.resultado);
  EXPECT_EQ(ok.canc().Sucesso, "True");
  EXPECT_EQ(ok.canc().MsgCanc, "Cancelamento efetuado");
  EXPECT_EQ(ok.canc().DataHora, kAgoraCanc);
  EXPECT_EQ(ok.mensagens(), 0);
  LeituraCanc recusa(resposta("4 - Nota inexistente"), proIPM);
  EXPECT_FALSE(recusa.resultado);
  EXPECT_EQ(recusa.canc().Sucesso, "False");
  ASSERT_EQ(recusa.mensagens(), 1);
  EXPECT_EQ(recusa.msg(0).Codigo, "4");
  EXPECT_EQ(recusa.msg(0).Mensagem, "Nota inexistente");
  LeituraCanc semTraco(resposta(" Sem codigo "), proIPM);
  ASSERT_EQ(semTraco.mensagens(), 1);
  EXPECT_EQ(semTraco.msg(0).Codigo, "");
  EXPECT_EQ(semTraco.msg(0).Mensagem, "Sem codigo");
  EXPECT_FALSE(LeituraCanc("<retorno><codigo>1 - x</codigo></retorno>", proIPM).resultado);
}

TEST_F(RelogioCanc, GiapFollowsItsLastNote) {
  const std::string aceita =
      "<notaFiscal><statusEmissao>200</statusEmissao><numeroNota>31</numeroNota></notaFiscal>";
  const std::string recusada =
      "<notaFiscal><statusEmissao>400</statusEmissao><numeroNota>32</numeroNota>"
      "<messages code=\"E7\" message=\"Campo X: vazio\"/></notaFiscal>";
  LeituraCanc l("<nfeResposta>" + aceita + recusada + "</nfeResposta>", proGiap);
  EXPECT_FALSE(l.resultado);
  ASSERT_EQ(l.canc().NotasCanceladas.Count(), 1);
  EXPECT_EQ(l.canc().NotasCanceladas.GetItem(0)->NumeroNota, "31");
  EXPECT_EQ(l.canc().MsgCanc, "Nota Fiscal Cancelada com Sucesso!");
  ASSERT_EQ(l.mensagens(), 1);
  EXPECT_EQ(l.msg(0).Codigo, "E7 ");
  EXPECT_EQ(l.msg(0).Mensagem, "Campo X");
  EXPECT_EQ(l.msg(0).Correcao, " vazio");
  LeituraCanc inversa("<nfeResposta>" + recusada + aceita + "</nfeResposta>", proGiap);
  EXPECT_TRUE(inversa.resultado);
}

TEST_F(RelogioCanc, SigIssAndGeisWeb) {
  LeituraCanc naoExiste("<RetornoNota><Resultado>0</Resultado></RetornoNota>", proSigIss);
  EXPECT_FALSE(naoExiste.resultado);
  ASSERT_EQ(naoExiste.mensagens(), 1);
  EXPECT_EQ(naoExiste.msg(0).Codigo, "0");
  EXPECT_EQ(naoExiste.msg(0).Mensagem, "Nota N\xC3\xA3o Existe");
  LeituraCanc ok("<RetornoNota><Resultado>1</Resultado><DescricaoProcesso>Cancelada</DescricaoProcesso></RetornoNota>",
                 proSigIss);
  EXPECT_TRUE(ok.resultado);
  EXPECT_EQ(ok.canc().MsgCanc, "Cancelada: ");
  EXPECT_EQ(ok.canc().NotasCanceladas.Count(), 1);
  LeituraCanc erro("<RetornoNota><Resultado>0</Resultado></RetornoNota><DescricaoErros><id>9</id>"
                   "<DescricaoProcesso>P</DescricaoProcesso><DescricaoErro>E</DescricaoErro></DescricaoErros>",
                   proSigIss);
  ASSERT_EQ(erro.mensagens(), 1);
  EXPECT_EQ(erro.msg(0).Codigo, "9");
  EXPECT_EQ(erro.msg(0).Mensagem, "P: E");

  LeituraCanc geis("<CancelaNfseResposta><Msg><Erro>1</Erro><Status>Cancelada</Status></Msg>"
                   "<Msg><Erro>0</Erro><Status>Ok</Status></Msg></CancelaNfseResposta>",
                   proGeisWeb);
  EXPECT_TRUE(geis.resultado);
  ASSERT_EQ(geis.mensagens(), 2);
  EXPECT_EQ(geis.msg(1).Mensagem, "Ok");
  EXPECT_EQ(geis.canc().DataHora, 0);
  EXPECT_EQ(geis.canc().Sucesso, "");
}

// SMARAPD and Assessor Público have no success mark: a cancellation is confirmed only by the
// cancelled note itself, under the number asked for; a word in the reply's text confirms nothing.
TEST(TretCancNFSe, LayoutsWithoutASuccessMarkConfirmOnlyTheNoteAskedFor) {
  const std::string notaSmarapd =
      "<nfdok><NewDataSet><NOTA_FISCAL><NumeroNota>0123</NumeroNota><ChaveValidacao>K9</ChaveValidacao>"
      "<SituacaoNf>Cancelada</SituacaoNf></NOTA_FISCAL></NewDataSet></nfdok>";
  const std::string notaAssessor =
      "<Mensagem><NFSE><NOTA><COD>123</COD><DATACANCEL>14/03/2024</DATACANCEL><HORACANCEL>09:30:00</HORACANCEL>"
      "</NOTA></NFSE></Mensagem>";
  struct Caso {
    const char* nome;
    TnfseProvedor provedor;
    std::string resposta;
    std::string numero;
    bool cancelada;
    const char* mensagem;  // the first message, or the cause in Falha when there is none
  };
  const Caso casos[] = {
      {"smarapd note cancelled", proSMARAPD, "<return>" + notaSmarapd + "</return>", "123", true, ""},
      {"smarapd word only", proSMARAPD, "<return>Nota cancelada com sucesso</return>", "123", false,
       "a resposta não traz a NFS-e 123 com a situação \"Cancelada\""},
      {"smarapd another note", proSMARAPD, "<return>" + notaSmarapd + "</return>", "124", false,
       "a resposta não traz a NFS-e 124"},
      {"smarapd note not cancelled", proSMARAPD,
       "<return><NOTA_FISCAL><NumeroNota>123</NumeroNota><SituacaoNf>Normal</SituacaoNf></NOTA_FISCAL></return>",
       "123", false, "com a situação"},
      {"smarapd refusal", proSMARAPD, "<return>Erro: nota ja cancelada com sucesso</return>", "123", false,
       "Erro: nota ja cancelada com sucesso"},
      {"smarapd coded refusal beside the note", proSMARAPD,
       "<return><Codigo>12</Codigo><Descricao>Prazo expirado</Descricao></return><return>" + notaSmarapd +
           "</return>",
       "123", false, "Prazo expirado"},
      {"smarapd empty", proSMARAPD, "", "123", false, "a resposta não traz a NFS-e 123"},
      {"smarapd no number asked", proSMARAPD, "<return>" + notaSmarapd + "</return>", "", false,
       "o pedido não nomeia a NFS-e"},
      {"assessor note cancelled", proAssessorPublico, notaAssessor, "123", true, ""},
      {"assessor word only", proAssessorPublico, "<Mensagem>Nota cancelada com Sucesso</Mensagem>", "123", false,
       "a resposta não traz a NFS-e 123 com a sua data de cancelamento"},
      {"assessor another note", proAssessorPublico, notaAssessor, "12", false, "a resposta não traz a NFS-e 12 "},
      {"assessor note without a cancellation", proAssessorPublico,
       "<Mensagem><NFSE><NOTA><COD>123</COD></NOTA></NFSE></Mensagem>", "123", false, "DATACANCEL"},
      {"assessor refusal", proAssessorPublico,
       "<Mensagem><NFSE><INCONSISTENCIA><ERRO>Nota inexistente</ERRO></INCONSISTENCIA></NFSE></Mensagem>", "123",
       false, "Nota inexistente"},
      {"assessor unreadable date", proAssessorPublico,
       "<Mensagem><NFSE><NOTA><COD>123</COD><DATACANCEL>31/02/2024</DATACANCEL></NOTA></NFSE></Mensagem>", "123",
       false, "31/02/2024"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TretCancNFSe leitor;
    leitor.Leitor.Arquivo = caso.resposta;
    leitor.Provedor = caso.provedor;
    leitor.NumeroNFSe = caso.numero;
    leitor.LerXml();
    const TInfCanc& inf = leitor.InfCanc;
    const bool cancelada = inf.DataHora > 0 || inf.Sucesso == "S" || rtl::SameText(inf.Sucesso, "true");
    EXPECT_EQ(cancelada, caso.cancelada);
    if (caso.cancelada) {
      EXPECT_EQ(inf.MsgRetorno.Count(), 0);
      ASSERT_EQ(inf.NotasCanceladas.Count(), 1);
      EXPECT_TRUE(leitor.Falha.empty()) << leitor.Falha;
      continue;
    }
    const std::string motivo = inf.MsgRetorno.Count() > 0 ? inf.MsgRetorno.GetItem(0)->Mensagem : leitor.Falha;
    EXPECT_NE(motivo.find(caso.mensagem), std::string::npos) << motivo;
  }
  TretCancNFSe assessor;
  assessor.Leitor.Arquivo = notaAssessor;
  assessor.Provedor = proAssessorPublico;
  assessor.NumeroNFSe = "123";
  assessor.LerXml();
  EXPECT_EQ(assessor.InfCanc.DataHora, rtl::EncodeDateTime(2024, 3, 14, 9, 30, 0, 0));
}

TEST_F(RelogioCanc, WholeReplyLayoutsAndTheRest) {
  LeituraCanc el("<retorno><situacao>C</situacao><mensagens>M1</mensagens><mensagens>M2</mensagens></retorno>", proEL);
  EXPECT_EQ(el.canc().DataHora, kAgoraCanc);
  ASSERT_EQ(el.mensagens(), 2);
  EXPECT_EQ(el.msg(1).Mensagem, "M2");

  LeituraCanc egov("<CancelarResponse><Erro>true</Erro><MensagemErro>Nota paga</MensagemErro></CancelarResponse>",
                   proEgoverneISS);
  ASSERT_EQ(egov.mensagens(), 1);
  EXPECT_EQ(egov.msg(0).Codigo, "Erro");
  EXPECT_EQ(egov.msg(0).Mensagem, "Nota paga");
  EXPECT_EQ(LeituraCanc("<CancelarResponse><Erro>false</Erro></CancelarResponse>", proEgoverneISS).canc().Sucesso,
            "true");

  LeituraCanc conam("<Sdt_retornocancelanfe><Retorno>true</Retorno><Messages><Message><Id>3</Id>"
                    "<Description>Aviso</Description></Message></Messages></Sdt_retornocancelanfe>",
                    proCONAM);
  EXPECT_EQ(conam.canc().Sucesso, "true");
  EXPECT_EQ(conam.canc().DataHora, kAgoraCanc);
  ASSERT_EQ(conam.mensagens(), 1);
  EXPECT_EQ(conam.msg(0).Mensagem, "Aviso");
  // a refusal is not dated, so it is not reported as a cancellation done
  LeituraCanc conamRecusa("<Sdt_retornocancelanfe><Retorno>false</Retorno><Messages><Message><Id>7</Id>"
                          "<Description>Nota paga</Description></Message></Messages></Sdt_retornocancelanfe>",
                          proCONAM);
  EXPECT_EQ(conamRecusa.canc().DataHora, 0);
  EXPECT_EQ(conamRecusa.canc().Sucesso, "false");
  // nor is a reply cut before its status
  EXPECT_EQ(LeituraCanc("<Sdt_retornocancelanfe><Messages></Messages></Sdt_retornocancelanfe>", proCONAM)
                .canc()
                .DataHora,
            0);
  ASSERT_EQ(conamRecusa.mensagens(), 1);
  EXPECT_EQ(conamRecusa.msg(0).Codigo, "7");

  auto respostaSP = [](const char* sucesso) {
    return std::string(R"(<ns1:RetornoCancelamentoNFe xmlns:ns1="http://www.prefeitura.sp.gov.br/nfe">)"
                       R"(<Cabecalho Versao="1"><Sucesso>)") +
           sucesso +
           "</Sucesso></Cabecalho><Erro><Codigo>101</Codigo><Descricao>D</Descricao><ChaveNFe>"
           "<InscricaoPrestador>39616924</InscricaoPrestador><NumeroNFe>9</NumeroNFe><CodigoVerificacao>ABCD1234"
           "</CodigoVerificacao></ChaveNFe></Erro></ns1:RetornoCancelamentoNFe>";
  };
  ASSERT_EQ(ErrosDeEsquemaCanc(respostaSP("true"), EsquemasCanc() / "ISSSaoPaulo" / "RetornoCancelamentoNFe_v01.xsd"),
            "");
  LeituraCanc sp(respostaSP("true"), proSP);
  EXPECT_TRUE(sp.resultado);
  EXPECT_EQ(sp.canc().DataHora, kAgoraCanc);
  ASSERT_EQ(sp.mensagens(), 1);
  EXPECT_EQ(sp.msg(0).Codigo, "101");
  EXPECT_EQ(sp.msg(0).ChaveNFeRPS.Numero, "9");  // the schema's "NumeroNFe"
  EXPECT_EQ(sp.msg(0).ChaveNFeRPS.CodigoVerificacao, "ABCD1234");
  EXPECT_EQ(LeituraCanc(respostaSP("false"), proNotaBlu).canc().DataHora, 0);
  EXPECT_FALSE(LeituraCanc("<Outra/>", proNotaBlu).resultado);

  // NFSeBrasil's replies are not read
  LeituraCanc brasil("<CancelarNfseResposta><Sucesso>true</Sucesso></CancelarNfseResposta>", proNFSeBrasil);
  EXPECT_FALSE(brasil.resultado);
  EXPECT_EQ(brasil.canc().Sucesso, "");
  EXPECT_EQ(brasil.mensagens(), 0);
}

// Makes the reading of one element fail while it lives, as a malformed value would.
class FalhaAoLerCanc {
 public:
  explicit FalhaAoLerCanc(std::string tag) : anterior_(dfe::ConversaoDeCampoLeitor()) {
    dfe::ConversaoDeCampoLeitor() = [tag](dfe::TOrvoTipoCampo, std::string_view lida, std::string_view,
                                          rtl::Variant&) -> bool {
      if (rtl::SameText(lida, tag)) throw std::runtime_error("valor ilegivel");
      return false;
    };
  }
  ~FalhaAoLerCanc() { dfe::ConversaoDeCampoLeitor() = anterior_; }

 private:
  dfe::TConversaoDeCampoLeitor anterior_;
};

TEST(TretCancNFSe, ReadersStoppedByAnErrorEndFalseWithoutEscaping) {
  {
    // Giap: the error comes after the note's acceptance was recorded
    FalhaAoLerCanc falha("numeroNota");
    TretCancNFSe giap;
    giap.Leitor.Arquivo = "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><numeroNota>31</numeroNota>"
                          "</notaFiscal></nfeResposta>";
    giap.Provedor = proGiap;
    bool resultado = true;
    EXPECT_NO_THROW(resultado = giap.LerXml());
    EXPECT_FALSE(resultado);
    EXPECT_EQ(giap.InfCanc.Sucesso, "True");
    EXPECT_EQ(giap.InfCanc.Protocolo, "200");
  }
  {
    FalhaAoLerCanc falha("MensagemErro");
    TretCancNFSe egov;
    egov.Leitor.Arquivo = "<CancelarResponse><Erro>true</Erro><MensagemErro>x</MensagemErro></CancelarResponse>";
    egov.Provedor = proEgoverneISS;
    bool resultado = true;
    EXPECT_NO_THROW(resultado = egov.LerXml());
    EXPECT_FALSE(resultado);
    ASSERT_EQ(egov.InfCanc.MsgRetorno.Count(), 1);  // the message begun is kept
    EXPECT_EQ(egov.InfCanc.MsgRetorno.GetItem(0)->Codigo, "Erro");
  }

  LeituraCanc abrasf("<CancelarNfseResposta><CodigoCancelamento>2</CodigoCancelamento>"
                     "<DataHora>2021-99-99T00:00:00</DataHora><ListaMensagemRetorno><MensagemRetorno><Codigo>E</Codigo>"
                     "</MensagemRetorno></ListaMensagemRetorno><Fault><faultcode>x</faultcode></Fault></CancelarNfseResposta>",
                     proBetha);
  EXPECT_FALSE(abrasf.resultado);
  EXPECT_EQ(abrasf.mensagens(), 0);  // stopped before the messages and the fault step

  LeituraCanc equiplano("<r><sucesso>true</sucesso><dtCancelamento>30/30/2021 25:00:00</dtCancelamento></r>",
                        proEquiplano);
  EXPECT_FALSE(equiplano.resultado);
  EXPECT_EQ(equiplano.canc().Sucesso, "true");
}

TEST(TretCancNFSe, AssigningListsCopiesTheItems) {
  TInfCanc origem;
  origem.MsgRetorno.New()->Codigo = "E1";
  origem.NotasCanceladas.New()->NumeroNota = "5";
  TInfCanc destino;
  destino.MsgRetorno = origem.MsgRetorno;
  destino.NotasCanceladas = origem.NotasCanceladas;
  EXPECT_NE(destino.MsgRetorno.GetItem(0), origem.MsgRetorno.GetItem(0));
  EXPECT_NE(destino.NotasCanceladas.GetItem(0), origem.NotasCanceladas.GetItem(0));
  origem.MsgRetorno.Clear();
  origem.NotasCanceladas.Clear();
  EXPECT_EQ(destino.MsgRetorno.GetItem(0)->Codigo, "E1");
  EXPECT_EQ(destino.NotasCanceladas.GetItem(0)->NumeroNota, "5");
}

}  // namespace
}  // namespace orvo::nfse_legacy
