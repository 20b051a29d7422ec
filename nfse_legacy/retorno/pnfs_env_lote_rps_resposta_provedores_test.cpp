// nfse_legacy/retorno/pnfs_env_lote_rps_resposta_provedores_test.cpp — the batch receipts of the
// providers with a layout of their own, checked against their schema where one is stored
// (ISSDSF, São Paulo, Equiplano); the others are written from the layouts' element names.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/retorno/pnfs_env_lote_rps_resposta.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasEnvLoteProv() { return testing::SharedDataDir() / "schemas" / "nfse-providers"; }

std::string ErrosDeEsquemaEnvLoteProv(const std::string& xml, const std::filesystem::path& xsd) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, xsd);
}

const rtl::TDateTime kAgoraEnvLoteProv = rtl::EncodeDateTime(2024, 3, 15, 10, 20, 30, 0);

class EnvLoteProvedores : public ::testing::Test {
 protected:
  void SetUp() override { anterior_ = rtl::SetLocalClock([] { return kAgoraEnvLoteProv; }); }
  void TearDown() override { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

struct LeituraEnvLoteProv {
  TretEnvLote leitor;
  bool resultado = false;
  LeituraEnvLoteProv(std::string_view xml, TnfseProvedor provedor) {
    leitor.Leitor.Arquivo = std::string(xml);
    leitor.Provedor = provedor;
    resultado = leitor.LerXml();
  }
  const TInfRec& rec() const { return leitor.InfRec; }
  int mensagens() const { return leitor.InfRec.MsgRetorno.Count(); }
  const TMsgRetornoEnvCollectionItem& msg(int i) const { return *leitor.InfRec.MsgRetorno.GetItem(i); }
  const TChaveNFeRPS& chave(int i) const { return leitor.InfRec.ListaChaveNFeRPS.GetItem(i)->ChaveNFeRPS; }
};

// An ISSDSF receipt with that success mark and three alerts written one right after the other.
std::string ReciboDSF(const char* sucesso) {
  return std::string(R"(<ns1:RetornoEnvioLoteRPS xmlns:ns1="http://localhost:8080/WsNFe2/lote"><Cabecalho>)"
                     "<CodCidade>6291</CodCidade><Sucesso>") +
         sucesso +
         "</Sucesso><NumeroLote>4521</NumeroLote><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
         "<DataEnvioLote>2023-05-06T07:08:09</DataEnvioLote><QtdNotasProcessadas>3</QtdNotasProcessadas>"
         "<TempoProcessamento>1</TempoProcessamento><ValorTotalServicos>150.00</ValorTotalServicos>"
         "<ValorTotalDeducoes>0</ValorTotalDeducoes><Versao>1</Versao><Assincrono>S</Assincrono></Cabecalho>"
         "<Alertas><Alerta><Codigo>201</Codigo><Descricao>Primeiro</Descricao></Alerta><Alerta><Codigo>202</Codigo>"
         "<Descricao>Segundo</Descricao></Alerta><Alerta><Codigo>203</Codigo><Descricao>Terceiro</Descricao></Alerta>"
         "</Alertas><Erros><Erro><Codigo>301</Codigo><Descricao>Um erro</Descricao></Erro></Erros>"
         "</ns1:RetornoEnvioLoteRPS>";
}

TEST_F(EnvLoteProvedores, DsfSiatCtaOnlyTrueAsWrittenAccepts) {
  ASSERT_EQ(ErrosDeEsquemaEnvLoteProv(ReciboDSF("true"), EsquemasEnvLoteProv() / "ISSDSF" / "RetornoEnvioLoteRPS.xsd"), "");
  for (TnfseProvedor provedor : {proIssDSF, proSiat, proCTA}) {
    LeituraEnvLoteProv aceito(ReciboDSF("true"), provedor);
    EXPECT_TRUE(aceito.resultado) << provedor;
    EXPECT_EQ(aceito.rec().NumeroLote, "4521") << provedor;
    EXPECT_EQ(aceito.rec().Protocolo, "4521") << provedor;
    EXPECT_EQ(aceito.rec().DataRecebimento, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0)) << provedor;
    ASSERT_EQ(aceito.mensagens(), 4) << provedor;
    EXPECT_EQ(aceito.msg(0).Codigo, "201");
    EXPECT_EQ(aceito.msg(1).Codigo, "202");
    EXPECT_EQ(aceito.msg(1).Mensagem, "Segundo");
    EXPECT_EQ(aceito.msg(2).Mensagem, "Terceiro");
    EXPECT_EQ(aceito.msg(3).Codigo, "301");

    LeituraEnvLoteProv maiuscula(ReciboDSF("True"), provedor);
    EXPECT_EQ(maiuscula.rec().Sucesso, "True");
    EXPECT_EQ(maiuscula.rec().NumeroLote, "") << provedor;
    EXPECT_EQ(maiuscula.rec().Protocolo, "") << provedor;
    EXPECT_EQ(maiuscula.rec().DataRecebimento, 0) << provedor;
  }
}

TEST_F(EnvLoteProvedores, DsfElementsWithAttributesAndMissingRoots) {
  // an "Alerta" whose start tag carries an attribute is not seen
  LeituraEnvLoteProv atributo("<RetornoEnvioLoteRPS><Alertas><Alerta id=\"1\"><Codigo>9</Codigo></Alerta>"
                              "<Alerta><Codigo>8</Codigo></Alerta></Alertas></RetornoEnvioLoteRPS>",
                              proIssDSF);
  ASSERT_EQ(atributo.mensagens(), 1);
  EXPECT_EQ(atributo.msg(0).Codigo, "8");

  LeituraEnvLoteProv enviar("<enviarResponse><enviarReturn>Erro de acesso</enviarReturn></enviarResponse>", proIssDSF);
  ASSERT_EQ(enviar.mensagens(), 1);
  EXPECT_EQ(enviar.msg(0).Mensagem, "<enviarReturn>Erro de acesso</enviarReturn>");

  LeituraEnvLoteProv siat("<Outra/>", proSiat);
  EXPECT_TRUE(siat.resultado);
  ASSERT_EQ(siat.mensagens(), 1);
  EXPECT_EQ(siat.msg(0).Mensagem, "");

  LeituraEnvLoteProv cta("<Outra><Erros><Erro><Codigo>1</Codigo></Erro></Erros></Outra>", proCTA);
  EXPECT_TRUE(cta.resultado);
  EXPECT_EQ(cta.mensagens(), 0);

  // CTA: the keys, and an error with no description read from its own text
  LeituraEnvLoteProv chaves("<ReqEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>7</NumeroLote></Cabecalho>"
                            "<ChaveNFSeRPS><NumeroNFe>100</NumeroNFe><CodigoVerificacao>AB</CodigoVerificacao>"
                            "<NumeroRPS>5</NumeroRPS></ChaveNFSeRPS><ChaveNFSeRPS><NumeroNFe>101</NumeroNFe></ChaveNFSeRPS>"
                            "<Erros><Erro>Falha geral</Erro></Erros></ReqEnvioLoteRPS>",
                            proCTA);
  ASSERT_EQ(chaves.rec().ListaChaveNFeRPS.Count(), 2);
  EXPECT_EQ(chaves.chave(0).Numero, "100");
  EXPECT_EQ(chaves.chave(0).CodigoVerificacao, "AB");
  EXPECT_EQ(chaves.chave(0).NumeroRPS, "5");
  EXPECT_EQ(chaves.chave(1).Numero, "101");
  ASSERT_EQ(chaves.mensagens(), 1);
  EXPECT_EQ(chaves.msg(0).Mensagem, "Falha geral");
}

// A São Paulo receipt with that batch number and remitter.
std::string ReciboSP(const char* numeroLote, const char* remetente) {
  return std::string(R"(<ns1:RetornoEnvioLoteRPS xmlns:ns1="http://www.prefeitura.sp.gov.br/nfe">)"
                     R"(<Cabecalho Versao="1"><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>)") +
         numeroLote + "</NumeroLote><InscricaoPrestador>39616924</InscricaoPrestador><CPFCNPJRemetente>" + remetente +
         "</CPFCNPJRemetente><DataEnvioLote>2023-05-06T07:08:09</DataEnvioLote>"
         "<QtdNotasProcessadas>2</QtdNotasProcessadas><TempoProcessamento>4</TempoProcessamento>"
         "<ValorTotalServicos>150.5</ValorTotalServicos></InformacoesLote></Cabecalho>"
         "<Alerta><Codigo>203</Codigo><Descricao>Aviso</Descricao><ChaveRPS><InscricaoPrestador>39616924"
         "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>4</NumeroRPS></ChaveRPS></Alerta>"
         "<Erro><Codigo>204</Codigo><Descricao>Nota</Descricao><ChaveNFe><InscricaoPrestador>39616924"
         "</InscricaoPrestador><NumeroNFe>76</NumeroNFe></ChaveNFe></Erro>"
         "<ChaveNFeRPS><ChaveNFe><InscricaoPrestador>39616924</InscricaoPrestador><NumeroNFe>77</NumeroNFe>"
         "<CodigoVerificacao>ABCD1234</CodigoVerificacao></ChaveNFe><ChaveRPS><InscricaoPrestador>39616924"
         "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>4</NumeroRPS></ChaveRPS></ChaveNFeRPS>"
         "</ns1:RetornoEnvioLoteRPS>";
}

TEST_F(EnvLoteProvedores, SaoPauloBatchAndKeys) {
  const std::string xml = ReciboSP("31", "<CNPJ>11222333000181</CNPJ>");
  ASSERT_EQ(ErrosDeEsquemaEnvLoteProv(xml, EsquemasEnvLoteProv() / "ISSSaoPaulo" / "RetornoEnvioLoteRPS_v01.xsd"), "");
  LeituraEnvLoteProv l(xml, proSP);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.rec().Sucesso, "true");
  EXPECT_EQ(l.rec().Protocolo, "31");
  EXPECT_EQ(l.rec().NumeroLote, "31");
  EXPECT_EQ(l.rec().DataRecebimento, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));
  EXPECT_EQ(l.rec().InformacoesLote.CPFCNPJRemetente, "11222333000181");
  EXPECT_EQ(l.rec().InformacoesLote.QtdNotasProcessadas, 2);
  EXPECT_EQ(l.rec().InformacoesLote.ValorTotalServico, rtl::Currency(150.5));
  ASSERT_EQ(l.rec().ListaChaveNFeRPS.Count(), 1);
  EXPECT_EQ(l.chave(0).Numero, "77");
  EXPECT_EQ(l.chave(0).CodigoVerificacao, "ABCD1234");
  EXPECT_EQ(l.chave(0).SerieRPS, "A");
  EXPECT_EQ(l.chave(0).NumeroRPS, "4");
  ASSERT_EQ(l.mensagens(), 2);
  EXPECT_EQ(l.msg(0).ChaveNFeRPS.NumeroRPS, "4");
  EXPECT_EQ(l.msg(1).Codigo, "204");
  EXPECT_EQ(l.msg(1).ChaveNFeRPS.Numero, "76");  // "NumeroNFe" inside an error too

  LeituraEnvLoteProv zero(ReciboSP("0", "<CNPJ></CNPJ><CPF>12345678909</CPF>"), proNotaBlu);
  EXPECT_EQ(zero.rec().Protocolo, "");
  EXPECT_EQ(zero.rec().NumeroLote, "0");
  EXPECT_EQ(zero.rec().InformacoesLote.NumeroLote, "0");
  EXPECT_EQ(zero.rec().InformacoesLote.CPFCNPJRemetente, "12345678909");

  LeituraEnvLoteProv semRaiz("<Outra><Sucesso>true</Sucesso></Outra>", proSP);
  EXPECT_TRUE(semRaiz.resultado);
  EXPECT_EQ(semRaiz.rec().Sucesso, "");
}

TEST_F(EnvLoteProvedores, EquiplanoElFriburgoInfisc) {
  const std::string equiplano =
      R"(<es:enviarLoteRpsResposta xmlns:es="http://www.equiplano.com.br/esnfs"><mensagemRetorno><listaErros>)"
      "<erro><cdMensagem>1</cdMensagem><dsMensagem>E1</dsMensagem></erro>"
      "<erro><cdMensagem>2</cdMensagem><dsMensagem>E2</dsMensagem></erro></listaErros><listaAlertas>"
      "<alerta><cdMensagem>3</cdMensagem><dsMensagem>A1</dsMensagem><dsCorrecao>C3</dsCorrecao></alerta>"
      "<alerta><cdMensagem>4</cdMensagem><dsMensagem>A2</dsMensagem></alerta></listaAlertas></mensagemRetorno>"
      "</es:enviarLoteRpsResposta>";
  ASSERT_EQ(
      ErrosDeEsquemaEnvLoteProv(equiplano, EsquemasEnvLoteProv() / "Equiplano" / "esRecepcionarLoteRpsResposta_v01.xsd"),
      "");
  LeituraEnvLoteProv eq(equiplano, proEquiplano);
  ASSERT_EQ(eq.mensagens(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(eq.msg(i).Codigo, std::to_string(i + 1));
  EXPECT_EQ(eq.msg(2).Correcao, "C3");
  EXPECT_EQ(eq.msg(3).Correcao, "");
  const std::string protocolo =
      R"(<es:enviarLoteRpsResposta xmlns:es="http://www.equiplano.com.br/esnfs"><protocolo><nrLote>12</nrLote>)"
      "<dtRecebimento>2023-05-06T07:08:09</dtRecebimento><nrProtocolo>998</nrProtocolo></protocolo>"
      "</es:enviarLoteRpsResposta>";
  ASSERT_EQ(
      ErrosDeEsquemaEnvLoteProv(protocolo, EsquemasEnvLoteProv() / "Equiplano" / "esRecepcionarLoteRpsResposta_v01.xsd"),
      "");
  LeituraEnvLoteProv eqOk(protocolo, proEquiplano);
  EXPECT_EQ(eqOk.rec().Protocolo, "998");
  EXPECT_EQ(eqOk.rec().NumeroLote, "12");
  EXPECT_EQ(eqOk.rec().DataRecebimento, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));

  LeituraEnvLoteProv el("<retorno><numeroLote>5</numeroLote><numeroProtocolo>P5</numeroProtocolo>"
                        "<dataRecebimento>2023-05-06T07:08:09</dataRecebimento><mensagens>E77 - x</mensagens>"
                        "<mensagens>E78 - nunca lida</mensagens></retorno>",
                        proEL);
  EXPECT_EQ(el.rec().Protocolo, "P5");
  EXPECT_EQ(el.mensagens(), 0);
  LeituraEnvLoteProv elMsg("<retorno><mensagens>E105 - Lote recusado</mensagens></retorno>", proEL);
  ASSERT_EQ(elMsg.mensagens(), 1);
  EXPECT_EQ(elMsg.msg(0).Codigo, "E105");
  EXPECT_EQ(elMsg.msg(0).Mensagem, "Lote recusado");

  LeituraEnvLoteProv friburgo("<EnviarLoteRpsResposta><Protocolo>P1</Protocolo><NumeroLote>3</NumeroLote>"
                              "<Erro><ErroID>9</ErroID><ErroMensagem>Falha</ErroMensagem><ErroSolucao>S</ErroSolucao></Erro>"
                              "</EnviarLoteRpsResposta>",
                              proFriburgo);
  EXPECT_EQ(friburgo.rec().Protocolo, "");
  EXPECT_EQ(friburgo.rec().NumeroLote, "3");
  ASSERT_EQ(friburgo.mensagens(), 1);
  EXPECT_EQ(friburgo.msg(0).Correcao, "S");
  EXPECT_EQ(LeituraEnvLoteProv("<R><Protocolo>P1</Protocolo></R>", proFriburgo).rec().Protocolo, "P1");

  auto infisc = [](const char* sit, const char* motivo) {
    return std::string("<confirmaLote><cLote>44</cLote><sit>") + sit + "</sit><CNPJ>11222333000181</CNPJ>"
           "<dhRecbto>2023-05-06T07:08:09</dhRecbto><mot>" + motivo + "</mot></confirmaLote>";
  };
  LeituraEnvLoteProv cem(infisc("100", ""), proInfisc);
  EXPECT_EQ(cem.rec().Protocolo, "44");
  EXPECT_EQ(cem.rec().DataRecebimento, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));
  EXPECT_EQ(cem.mensagens(), 0);
  LeituraEnvLoteProv comCodigo(infisc("200", "17 Error in date"), proInfiscv11);
  ASSERT_EQ(comCodigo.mensagens(), 1);
  EXPECT_EQ(comCodigo.msg(0).Codigo, "17");
  EXPECT_EQ(comCodigo.msg(0).Mensagem, "17 Error in date CNPJ 11222333000181 DATA 2023-05-06T07:08:09");
  EXPECT_EQ(comCodigo.rec().Protocolo, "");
  LeituraEnvLoteProv semCodigo(infisc("200", "Error in date"), proInfisc);
  ASSERT_EQ(semCodigo.mensagens(), 1);
  EXPECT_EQ(semCodigo.msg(0).Codigo, "");
}

TEST_F(EnvLoteProvedores, AssessorPublico) {
  LeituraEnvLoteProv aceito("<RETORNO><Mensagem> 981 </Mensagem></RETORNO>", proAssessorPublico);
  EXPECT_TRUE(aceito.resultado);
  EXPECT_EQ(aceito.rec().Protocolo, "981");
  EXPECT_EQ(aceito.rec().Sucesso, "Sim");
  EXPECT_EQ(aceito.rec().DataRecebimento, kAgoraEnvLoteProv);
  for (const char* mensagem : {"0", "abc", "-5", ""}) {
    LeituraEnvLoteProv l(std::string("<RETORNO><Mensagem>") + mensagem + "</Mensagem></RETORNO>", proAssessorPublico);
    EXPECT_TRUE(l.resultado) << mensagem;
    EXPECT_EQ(l.rec().Protocolo, "") << mensagem;
    EXPECT_EQ(l.mensagens(), 0) << mensagem;
  }
  LeituraEnvLoteProv erro("<RETORNO><Mensagem>981</Mensagem><ERRO>CNPJ inv\xC3\xA1lido</ERRO></RETORNO>",
                          proAssessorPublico);
  EXPECT_FALSE(erro.resultado);
  EXPECT_EQ(erro.rec().Protocolo, "");
  ASSERT_EQ(erro.mensagens(), 1);
  EXPECT_EQ(erro.msg(0).Mensagem, "CNPJ inv\xC3\xA1lido");
}

TEST_F(EnvLoteProvedores, NFSeBrasilGovernaConamSmarapd) {
  LeituraEnvLoteProv brasil("<RespostaLoteRps><Sucesso>false</Sucesso><NumeroLote>3</NumeroLote>"
                            "<Protocolo>Nao foi gerado numero de protocolo para essa transacao.</Protocolo></RespostaLoteRps>"
                            "<erros><erro>Primeiro erro</erro><erro>Segundo erro</erro></erros>"
                            "<confirmacoes><confirmacao>Recebido</confirmacao></confirmacoes>",
                            proNFSeBrasil);
  EXPECT_EQ(brasil.rec().Protocolo, "");
  EXPECT_EQ(brasil.rec().NumeroLote, "3");
  ASSERT_EQ(brasil.mensagens(), 3);
  EXPECT_EQ(brasil.msg(0).Mensagem, "Primeiro erro\r");
  EXPECT_EQ(brasil.msg(1).Mensagem, "Segundo erro\r");
  EXPECT_EQ(brasil.msg(2).Mensagem, "Recebido\r");
  EXPECT_EQ(LeituraEnvLoteProv("<RespostaLoteRps><Protocolo>PX1</Protocolo></RespostaLoteRps>", proNFSeBrasil)
                .rec()
                .Protocolo,
            "PX1");

  LeituraEnvLoteProv governa("<RetornoLoteRps><InfRetRps><FlgRet>F</FlgRet><NumNot>1</NumNot></InfRetRps>"
                             "<InfRetRps><FlgRet>V</FlgRet><NumNot>2</NumNot><CodVer>CV</CodVer><NumRPS>9</NumRPS>"
                             "</InfRetRps><DesOco>RPS 1: OK!</DesOco><DesOco>Importado com sucesso</DesOco>"
                             "<DesOco>RPS 2: data inv\xC3\xA1lida</DesOco></RetornoLoteRps>",
                             proGoverna);
  ASSERT_EQ(governa.rec().ListaChaveNFeRPS.Count(), 1);
  EXPECT_EQ(governa.chave(0).Numero, "2");
  EXPECT_EQ(governa.chave(0).CodigoVerificacao, "CV");
  EXPECT_EQ(governa.chave(0).NumeroRPS, "9");
  EXPECT_EQ(governa.rec().Protocolo, "0");
  EXPECT_EQ(governa.rec().Sucesso, "V");
  EXPECT_EQ(governa.rec().DataRecebimento, kAgoraEnvLoteProv);
  ASSERT_EQ(governa.mensagens(), 1);
  EXPECT_EQ(governa.msg(0).Mensagem, "RPS 2: data inv\xC3\xA1lida");

  auto conam = [](const char* id) {
    return std::string("<Sdt_processarpsout><Id>") + id +
           "</Id><Protocolo>555</Protocolo><Messages><Message><Id>1</Id><Description>Aviso</Description></Message>"
           "</Messages></Sdt_processarpsout>";
  };
  LeituraEnvLoteProv aceito(conam("Arquivo Aceito"), proCONAM);
  EXPECT_EQ(aceito.rec().Protocolo, "555");
  EXPECT_EQ(aceito.rec().NumeroLote, "555");
  LeituraEnvLoteProv recusado(conam("Arquivo aceito"), proCONAM);
  EXPECT_EQ(recusado.rec().Protocolo, "");
  EXPECT_EQ(recusado.rec().NumeroLote, "");
  ASSERT_EQ(recusado.mensagens(), 1);
  EXPECT_EQ(recusado.msg(0).Mensagem, "Aviso");

  LeituraEnvLoteProv smarapd("<recibo><codrecibo>R1</codrecibo><datahora>06/05/2023</datahora></recibo>", proSMARAPD);
  EXPECT_EQ(smarapd.rec().Protocolo, "R1");
  EXPECT_EQ(smarapd.rec().DataRecebimento, rtl::EncodeDate(2023, 5, 6));
  EXPECT_EQ(smarapd.mensagens(), 0);
  const std::string comErro = "<recibo><Erro>false</Erro><codrecibo>R1</codrecibo></recibo><Erro>Falhou</Erro>";
  LeituraEnvLoteProv smarapdErro(comErro, proSMARAPD);
  EXPECT_EQ(smarapdErro.rec().Protocolo, "");
  ASSERT_EQ(smarapdErro.mensagens(), 1);
  EXPECT_EQ(smarapdErro.msg(0).Mensagem, comErro);
}

TEST_F(EnvLoteProvedores, IpmGeisWebSigIss) {
  LeituraEnvLoteProv ipm("<retorno><mensagem><codigo>00001 - Lote recebido</codigo></mensagem>"
                         "<numero_nfse>120</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>06/05/2023</data_nfse>"
                         "<hora_nfse>07:08:09</hora_nfse><cod_verificador_autenticidade>XYZ</cod_verificador_autenticidade>"
                         "<link_nfse>https://x/y?a=1&amp;b=2</link_nfse></retorno>",
                         proIPM);
  EXPECT_TRUE(ipm.resultado);
  EXPECT_EQ(ipm.rec().Protocolo, "XYZ");
  // The note's number is no batch's: the batch keeps the number it was sent with.
  EXPECT_EQ(ipm.rec().NumeroLote, "");
  EXPECT_EQ(ipm.rec().DataRecebimento, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));
  ASSERT_EQ(ipm.rec().ListaChaveNFeRPS.Count(), 1);
  EXPECT_EQ(ipm.chave(0).Numero, "120");
  EXPECT_EQ(ipm.chave(0).CodigoVerificacao, "XYZ");
  EXPECT_EQ(ipm.chave(0).Link, "https://x/y?a=1&b=2");
  // A moment of the note that is none fails the reply naming it, where it once read as no date
  // (or as the hour alone).
  for (const auto& [de, para, falha] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"06/05/2023", "31/02/2023", "Campo <retorno/data_nfse> com conteúdo inválido: \"31/02/2023\""},
           {"07:08:09", "7h08", "Campo <retorno/hora_nfse> com conteúdo inválido: \"7h08\""}}) {
    std::string xml = "<retorno><mensagem><codigo>00001 - Lote recebido</codigo></mensagem><numero_nfse>120"
                      "</numero_nfse><data_nfse>06/05/2023</data_nfse><hora_nfse>07:08:09</hora_nfse></retorno>";
    xml.replace(xml.find(de), de.size(), para);
    LeituraEnvLoteProv errada(xml, proIPM);
    EXPECT_FALSE(errada.resultado) << para;
    EXPECT_EQ(errada.leitor.Falha, falha);
  }
  LeituraEnvLoteProv recusa("<retorno><mensagem><codigo>00099 - CNPJ inv\xC3\xA1lido</codigo>"
                            "<codigo>00098 - Data</codigo></mensagem></retorno>",
                            proIPM);
  EXPECT_FALSE(recusa.resultado);
  ASSERT_EQ(recusa.mensagens(), 2);
  EXPECT_EQ(recusa.msg(0).Codigo, "00099");
  EXPECT_EQ(recusa.msg(0).Mensagem, "00099 - CNPJ inv\xC3\xA1lido");
  EXPECT_EQ(recusa.msg(1).Codigo, "00098");
  LeituraEnvLoteProv semRaiz("Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario: 123", proIPM);
  EXPECT_FALSE(semRaiz.resultado);
  ASSERT_EQ(semRaiz.mensagens(), 1);
  // No city gave a code: none is made up.
  EXPECT_EQ(semRaiz.msg(0).Codigo, "");
  // Any other reply without IPM's "retorno" holds nothing the reader can take: no message of its
  // own, so the reply is told as unrecognised.
  LeituraEnvLoteProv html("<html><body>502 Bad Gateway</body></html>", proIPM);
  EXPECT_FALSE(html.resultado);
  EXPECT_EQ(html.mensagens(), 0);
  EXPECT_EQ(semRaiz.msg(0).Mensagem, "Usu\xC3\xA1rio e/ou senha informados s\xC3\xA3o inv\xC3\xA1lidos");

  LeituraEnvLoteProv geis("<EnviaLoteRpsResposta><Msg><Erro>1</Erro><Status>Rejeitado</Status></Msg>"
                          "</EnviaLoteRpsResposta>",
                          proGeisWeb);
  EXPECT_TRUE(geis.resultado);
  ASSERT_EQ(geis.mensagens(), 1);
  EXPECT_EQ(geis.msg(0).Mensagem, "Rejeitado");
  EXPECT_EQ(geis.rec().Protocolo, "");

  auto sigiss = [](const char* resultado) {
    return std::string("<GerarNotaResponse><RetornoNota><Resultado xsi:type=\"xsd:int\">") + resultado +
           "</Resultado><Nota xsi:type=\"xsd:int\">321</Nota></RetornoNota>"
           "<DescricaoErros><id xsi:type=\"xsd:string\">1</id><DescricaoProcesso>P1</DescricaoProcesso>"
           "<DescricaoErro>E1</DescricaoErro></DescricaoErros><DescricaoErros><id>2</id>"
           "<DescricaoProcesso>P2</DescricaoProcesso><DescricaoErro>E2</DescricaoErro></DescricaoErros>"
           "</GerarNotaResponse>";
  };
  LeituraEnvLoteProv s1(sigiss("1"), proSigIss);
  EXPECT_EQ(s1.rec().Protocolo, "321");
  EXPECT_EQ(s1.rec().DataRecebimento, kAgoraEnvLoteProv);
  ASSERT_EQ(s1.mensagens(), 2);
  EXPECT_EQ(s1.msg(0).Codigo, "1");
  EXPECT_EQ(s1.msg(0).Mensagem, "P1");
  EXPECT_EQ(s1.msg(1).Mensagem, "P2");
  LeituraEnvLoteProv s0(sigiss("0"), proSigIss);
  EXPECT_EQ(s0.rec().Protocolo, "");
  ASSERT_EQ(s0.mensagens(), 2);
  EXPECT_EQ(s0.msg(0).Mensagem, "E1");
  EXPECT_EQ(s0.msg(1).Mensagem, "E2");
}

TEST_F(EnvLoteProvedores, GiapFollowsItsLastNote) {
  const std::string aceita =
      "<notaFiscal><statusEmissao>200</statusEmissao><numeroNota>31</numeroNota><numeroRps>4</numeroRps>"
      "<codigoVerificacao>CV1</codigoVerificacao><link>https://giap/31</link></notaFiscal>";
  const std::string recusada =
      "<notaFiscal><statusEmissao>400</statusEmissao><numeroRps>5</numeroRps>"
      "<messages code=\"E7\" message=\"Campo X: vazio\"/></notaFiscal>";
  LeituraEnvLoteProv l("<nfeResposta>" + aceita + recusada + "</nfeResposta>", proGiap);
  EXPECT_FALSE(l.resultado);
  EXPECT_EQ(l.rec().Sucesso, "False");
  ASSERT_EQ(l.rec().ListaChaveNFeRPS.Count(), 1);
  EXPECT_EQ(l.chave(0).Numero, "31");
  EXPECT_EQ(l.chave(0).CodigoVerificacao, "CV1");
  EXPECT_EQ(l.chave(0).Link, "https://giap/31");
  ASSERT_EQ(l.mensagens(), 1);
  EXPECT_EQ(l.msg(0).Codigo, "E7 ");
  EXPECT_EQ(l.msg(0).Mensagem, "Campo X");
  EXPECT_EQ(l.msg(0).Correcao, " vazio");
  // "200" is the note's status, no protocol: Giap's batch has none.
  EXPECT_EQ(l.rec().Protocolo, "");
  EXPECT_GT(l.rec().DataRecebimento, 0);
  LeituraEnvLoteProv inversa("<nfeResposta>" + recusada + aceita + "</nfeResposta>", proGiap);
  EXPECT_TRUE(inversa.resultado);
  EXPECT_EQ(inversa.rec().Sucesso, "True");
  // A refusal told as the text of "messages" (Giap's service writes it so) is one message whose
  // code is the status; a status alone is one message with that code.
  for (const auto& [notaFiscal, mensagem] :
       {std::pair<std::string, std::string>{"<statusEmissao>406</statusEmissao><messages>RPS 41 ja informado</messages>",
                                            "RPS 41 ja informado"},
        {"<statusEmissao>401</statusEmissao>", ""}}) {
    LeituraEnvLoteProv texto("<nfeResposta><notaFiscal>" + notaFiscal + "</notaFiscal></nfeResposta>", proGiap);
    EXPECT_FALSE(texto.resultado);
    ASSERT_EQ(texto.mensagens(), 1) << notaFiscal;
    EXPECT_EQ(texto.msg(0).Codigo, notaFiscal.substr(15, 3));
    EXPECT_EQ(texto.msg(0).Mensagem, mensagem);
  }
  EXPECT_FALSE(LeituraEnvLoteProv("<Outra/>", proGiap).resultado);
}

// Makes the reading of one element fail while it lives, as a malformed value would.
class FalhaAoLerEnvLoteProv {
 public:
  explicit FalhaAoLerEnvLoteProv(std::string tag) : anterior_(dfe::ConversaoDeCampoLeitor()) {
    dfe::ConversaoDeCampoLeitor() = [tag](dfe::TOrvoTipoCampo, std::string_view lida, std::string_view,
                                          rtl::Variant&) -> bool {
      if (rtl::SameText(lida, tag)) throw std::runtime_error("valor ilegivel");
      return false;
    };
  }
  ~FalhaAoLerEnvLoteProv() { dfe::ConversaoDeCampoLeitor() = anterior_; }

 private:
  dfe::TConversaoDeCampoLeitor anterior_;
};

TEST_F(EnvLoteProvedores, ReadersStoppedByAnErrorKeepWhatTheyRead) {
  {
    // Giap: the error comes after the first note's key was recorded
    FalhaAoLerEnvLoteProv falha("link");
    TretEnvLote giap;
    giap.Leitor.Arquivo = "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><numeroNota>31</numeroNota>"
                          "<link>x</link></notaFiscal></nfeResposta>";
    giap.Provedor = proGiap;
    bool resultado = true;
    EXPECT_NO_THROW(resultado = giap.LerXml());
    EXPECT_FALSE(resultado);
    ASSERT_EQ(giap.InfRec.ListaChaveNFeRPS.Count(), 1);
    EXPECT_EQ(giap.InfRec.ListaChaveNFeRPS.GetItem(0)->ChaveNFeRPS.Numero, "31");
  }
  // a malformed date in the other readers: false, what came before kept
  struct Caso {
    TnfseProvedor provedor;
    std::string xml;
  } casos[] = {
      {proIssDSF, "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>9</NumeroLote>"
                  "<DataEnvioLote>2023-99-99T00:00:00</DataEnvioLote></Cabecalho></RetornoEnvioLoteRPS>"},
      {proEquiplano, "<r><nrLote>9</nrLote><dtRecebimento>2023-99-99T00:00:00</dtRecebimento></r>"},
      {proEL, "<r><numeroLote>9</numeroLote><dataRecebimento>2023-99-99T00:00:00</dataRecebimento></r>"},
      {proFriburgo, "<r><NumeroLote>9</NumeroLote><DataRecebimento>2023-99-99T00:00:00</DataRecebimento></r>"},
      {proInfisc, "<confirmaLote><sit>100</sit><cLote>9</cLote><dhRecbto>2023-99-99T00:00:00</dhRecbto></confirmaLote>"},
      {proSP, "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>9</NumeroLote>"
              "<DataEnvioLote>2023-99-99T00:00:00</DataEnvioLote></InformacoesLote></Cabecalho></RetornoEnvioLoteRPS>"},
  };
  for (const Caso& c : casos) {
    LeituraEnvLoteProv l(c.xml, c.provedor);
    EXPECT_FALSE(l.resultado) << c.provedor;
    EXPECT_EQ(l.rec().NumeroLote, "9") << c.provedor;
    EXPECT_EQ(l.rec().DataRecebimento, 0) << c.provedor;
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
