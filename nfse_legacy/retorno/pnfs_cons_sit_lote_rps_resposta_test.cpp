// nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta_test.cpp — batch situations: the ABRASF code
// rule and roots, SOAP faults, and the situation each own layout gives.
#include "nfse_legacy/retorno/pnfs_cons_sit_lote_rps_resposta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/conferencia_dfe.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

std::filesystem::path EsquemasSitLote() { return testing::SharedDataDir() / "schemas" / "nfse-providers"; }

struct LeituraSitLote {
  TretSitLote leitor;
  bool resultado = false;
  LeituraSitLote(std::string_view xml, TnfseProvedor provedor) {
    leitor.Leitor.Arquivo = std::string(xml);
    leitor.Provedor = provedor;
    resultado = leitor.LerXml();
  }
  const TInfSit& sit() const { return leitor.InfSit; }
  const TMsgRetornoSitCollectionItem& msg(int i) const { return *leitor.InfSit.MsgRetorno.GetItem(i); }
};

std::string ErrosDeEsquemaSitLote(const std::string& xml, const std::filesystem::path& xsd) {
  testing::ConferenciaDFe conferencia;
  testing::PedidoLido lido(xml);
  return conferencia.Esquema(lido, xsd);
}

// An ABRASF situation reply with the messages of those codes.
std::string SituacaoAbrasfComCodigos(const std::string& situacao, const std::vector<std::string>& codigos) {
  std::string xml = "<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>" + situacao +
                    "</Situacao><ListaMensagemRetorno>";
  for (const std::string& c : codigos)
    xml += "<MensagemRetorno><Codigo>" + c + "</Codigo><Mensagem>m" + c + "</Mensagem></MensagemRetorno>";
  return xml + "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>";
}

TEST(TretSitLote, NotaCariocaSituationAsTheFileSays) {
  const std::string xml = testing::ReadFileBytes(EsquemasSitLote() / "ISSRio" / "exemplos-nota-carioca" /
                                                 "ConsultarSituacaoLoteRpsResposta.xml");
  LeituraSitLote l(xml, proRJ);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.sit().NumeroLote, "60");
  EXPECT_EQ(l.sit().Situacao, "4");
  EXPECT_EQ(l.sit().MsgRetorno.Count(), 0);
}

TEST(TretSitLote, AbrasfCodeRuleLastMessageDecides) {
  struct Caso {
    const char* situacao;
    std::vector<std::string> codigos;
    const char* esperada;
  } casos[] = {
      {"1", {"E92"}, "2"},
      {"1", {"E92", "E10"}, "Erro"},
      {"1", {"E10", "E92"}, "2"},
      {"3", {""}, "3"},
      {"3", {" E92 "}, "2"},
      {"4", {}, "4"},
  };
  for (const Caso& c : casos) {
    LeituraSitLote l(SituacaoAbrasfComCodigos(c.situacao, c.codigos), proGINFES);
    EXPECT_TRUE(l.resultado);
    EXPECT_EQ(l.sit().Situacao, c.esperada) << c.codigos.size();
    EXPECT_EQ(l.sit().NumeroLote, "12");
    EXPECT_EQ(l.sit().MsgRetorno.Count(), static_cast<int>(c.codigos.size()));
  }
}

TEST(TretSitLote, Abrasf204ReplyCheckedAgainstItsSchema) {
  const std::string xml =
      R"(<ConsultarLoteRpsResposta xmlns="http://www.abrasf.org.br/nfse.xsd"><Situacao>1</Situacao><ListaMensagemRetorno>)"
      "<MensagemRetorno><Codigo>E92</Codigo><Mensagem>Lote ainda em processamento</Mensagem>"
      "<Correcao>Aguarde</Correcao></MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>";
  ASSERT_EQ(ErrosDeEsquemaSitLote(xml, EsquemasSitLote() / "abrasf-2.04" / "nfse_v2-04.xsd"), "");
  LeituraSitLote l(xml, proWebISSv2);
  EXPECT_EQ(l.sit().Situacao, "2");
  ASSERT_EQ(l.sit().MsgRetorno.Count(), 1);
  EXPECT_EQ(l.msg(0).Mensagem, "Lote ainda em processamento");
  EXPECT_EQ(l.msg(0).Correcao, "Aguarde");
}

TEST(TretSitLote, AbrasfRootsInTheirExactCase) {
  const char* aceitas[] = {"ConsultarSituacaoLoteRpsResposta", "Consultarsituacaoloterpsresposta",
                           "ConsultarLoteRpsResposta", "ConsultarSituacaoLoteRpsResult"};
  const char* recusadas[] = {"consultarSituacaoLoteRpsResposta", "CONSULTARSITUACAOLOTERPSRESPOSTA",
                             "ConsultarSituacaoLoteRPSResposta"};
  for (const char* raiz : aceitas) {
    LeituraSitLote l(std::string("<") + raiz + "><NumeroLote>5</NumeroLote><Situacao>3</Situacao></" + raiz + ">",
                     proGINFES);
    EXPECT_EQ(l.sit().Situacao, "3") << raiz;
  }
  for (const char* raiz : recusadas) {
    LeituraSitLote l(std::string("<") + raiz + "><NumeroLote>5</NumeroLote><Situacao>3</Situacao></" + raiz + ">",
                     proGINFES);
    EXPECT_EQ(l.sit().Situacao, "") << raiz;
    EXPECT_EQ(l.sit().NumeroLote, "") << raiz;
  }
}

TEST(TretSitLote, AbrasfSoapFaultIsAnError) {
  LeituraSitLote l(R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body><soap:Fault>)"
                   "<faultcode>soap:Client</faultcode><faultstring>Lote inexistente</faultstring>"
                   "</soap:Fault></soap:Body></soap:Envelope>",
                   proGINFES);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.sit().Situacao, "Erro");
  ASSERT_EQ(l.sit().MsgRetorno.Count(), 1);
  EXPECT_EQ(l.msg(0).Codigo, "soap:Client");
  EXPECT_EQ(l.msg(0).Mensagem, "Lote inexistente");
  EXPECT_EQ(l.msg(0).Correcao, "");
  // an own layout reads no fault
  LeituraSitLote equiplano("<Fault><faultcode>c</faultcode><faultstring>s</faultstring></Fault>", proEquiplano);
  EXPECT_EQ(equiplano.sit().MsgRetorno.Count(), 0);
}

TEST(TretSitLote, Infisc) {
  LeituraSitLote recebido("<confirmaLote><cLote>8</cLote><sit>217</sit></confirmaLote>", proInfisc);
  EXPECT_EQ(recebido.sit().Situacao, "1");
  EXPECT_EQ(recebido.sit().NumeroLote, "8");

  LeituraSitLote processando(
      "<confirmaLote><cLote>8</cLote><sit>100</sit><NFSe><chvAcessoNFSe>K1</chvAcessoNFSe><sit>217</sit></NFSe>"
      "</confirmaLote>",
      proInfiscv11);
  EXPECT_EQ(processando.sit().Situacao, "2");

  LeituraSitLote erro("<confirmaLote><cLote>8</cLote><sit>200</sit><motivos><mot>45 Error in field</mot></motivos>"
                      "</confirmaLote>",
                      proInfisc);
  EXPECT_EQ(erro.sit().Situacao, "3");
  ASSERT_EQ(erro.sit().MsgRetorno.Count(), 1);
  EXPECT_EQ(erro.msg(0).Codigo, "45");
  EXPECT_EQ(erro.msg(0).Mensagem, "45 Error in field");
  EXPECT_EQ(erro.msg(0).sit, "200");

  LeituraSitLote semError("<confirmaLote><sit>200</sit><mot>Lote recusado</mot></confirmaLote>", proInfisc);
  ASSERT_EQ(semError.sit().MsgRetorno.Count(), 1);
  EXPECT_EQ(semError.msg(0).Codigo, "");

  // each reason once per NFS-e, with that NFS-e's key
  LeituraSitLote duas(
      "<confirmaLote><cLote>8</cLote><sit>100</sit>"
      "<NFSe><chvAcessoNFSe>K1</chvAcessoNFSe><sit>100</sit></NFSe>"
      "<NFSe><chvAcessoNFSe>K2</chvAcessoNFSe><sit>100</sit></NFSe>"
      "<motivos><mot>7 Error a</mot><mot>aviso b</mot></motivos></confirmaLote>",
      proInfisc);
  EXPECT_EQ(duas.sit().Situacao, "4");
  ASSERT_EQ(duas.sit().MsgRetorno.Count(), 4);
  EXPECT_EQ(duas.msg(0).chvAcessoNFSe, "K1");
  EXPECT_EQ(duas.msg(0).Codigo, "7");
  EXPECT_EQ(duas.msg(1).Mensagem, "aviso b");
  EXPECT_EQ(duas.msg(1).chvAcessoNFSe, "K1");
  EXPECT_EQ(duas.msg(2).chvAcessoNFSe, "K2");
  EXPECT_EQ(duas.msg(3).chvAcessoNFSe, "K2");
  EXPECT_EQ(duas.msg(3).sit, "100");
  // Each note the reply names, with its own situation (the reply's where it gives none), so the
  // note sent is taken as issued only by its own key.
  LeituraSitLote chaves(
      "<resultadoLote><cLote>8</cLote><sit>100</sit>"
      "<NFSe><chvAcessoNFSe> K1 </chvAcessoNFSe><sit>100</sit></NFSe>"
      "<NFSe><chvAcessoNFSe>K2</chvAcessoNFSe><sit>217</sit></NFSe>"
      "<NFSe><chvAcessoNFSe>K3</chvAcessoNFSe></NFSe></resultadoLote>",
      proInfisc);
  ASSERT_EQ(chaves.sit().Notas.size(), 3u);
  EXPECT_EQ(chaves.sit().Notas[0].chvAcessoNFSe, "K1");
  EXPECT_EQ(chaves.sit().Notas[0].sit, "100");
  EXPECT_EQ(chaves.sit().Notas[1].sit, "217");
  EXPECT_EQ(chaves.sit().Notas[2].sit, "100");
  EXPECT_TRUE(recebido.sit().Notas.empty());
}

TEST(TretSitLote, SaoPaulo) {
  const std::string corpo =
      "<Alerta><Codigo>203</Codigo><Descricao>Aviso</Descricao><ChaveRPS><InscricaoPrestador>39</InscricaoPrestador>"
      "<SerieRPS>A</SerieRPS><NumeroRPS>4</NumeroRPS></ChaveRPS></Alerta>"
      "<Erro><Codigo>1</Codigo><Descricao>Erro um</Descricao><ChaveNFe><InscricaoPrestador>39</InscricaoPrestador>"
      "<Numero>77</Numero><CodigoVerificacao>AB</CodigoVerificacao></ChaveNFe></Erro>";
  auto resposta = [&](const char* sucesso) {
    return std::string("<RetornoInformacoesLote><Cabecalho><Sucesso>") + sucesso +
           "</Sucesso><InformacoesLote><NumeroLote>31</NumeroLote><InscricaoPrestador>39</InscricaoPrestador>"
           "<CPFCNPJRemetente><CNPJ></CNPJ><CPF>12345678909</CPF></CPFCNPJRemetente>"
           "<DataEnvioLote>2023-05-06T07:08:09</DataEnvioLote><QtdeNotasProcessadas>2</QtdeNotasProcessadas>"
           "<TempoProcessamento>3</TempoProcessamento><ValorTotalServicos>150.5</ValorTotalServicos>"
           "</InformacoesLote></Cabecalho>" +
           corpo + "</RetornoInformacoesLote>";
  };
  LeituraSitLote falso(resposta("false"), proSP);
  EXPECT_TRUE(falso.resultado);
  EXPECT_EQ(falso.sit().Situacao, "2");
  EXPECT_EQ(falso.sit().Sucesso, "false");
  EXPECT_EQ(falso.sit().NumeroLote, "");
  const TInformacoesLote& lote = falso.sit().InformacoesLote;
  EXPECT_EQ(lote.NumeroLote, "31");
  EXPECT_EQ(lote.CPFCNPJRemetente, "12345678909");
  EXPECT_EQ(lote.DataEnvioLote, rtl::EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));
  EXPECT_EQ(lote.QtdNotasProcessadas, 2);
  EXPECT_EQ(lote.TempoProcessamento, 3);
  EXPECT_EQ(lote.ValorTotalServico, rtl::Currency(150.5));
  ASSERT_EQ(falso.sit().MsgRetorno.Count(), 2);
  EXPECT_EQ(falso.msg(0).Codigo, "203");
  EXPECT_EQ(falso.msg(0).ChaveNFeRPS.NumeroRPS, "4");
  EXPECT_EQ(falso.msg(1).Mensagem, "Erro um");
  EXPECT_EQ(falso.msg(1).ChaveNFeRPS.Numero, "77");
  EXPECT_EQ(falso.msg(1).ChaveNFeRPS.CodigoVerificacao, "AB");

  EXPECT_EQ(LeituraSitLote(resposta("False"), proNotaBlu).sit().Situacao, "4");
  EXPECT_EQ(LeituraSitLote(resposta("true"), proSP).sit().Situacao, "4");
  LeituraSitLote semRaiz("<Outro><Sucesso>false</Sucesso></Outro>", proSP);
  EXPECT_FALSE(semRaiz.resultado);
  EXPECT_EQ(semRaiz.sit().Situacao, "");
}

TEST(TretSitLote, Conam) {
  auto resposta = [](const char* situacao, const char* id) {
    return std::string("<Sdt_consultaprotocoloout><Protocolo>99</Protocolo><PrtXSts>") + situacao +
           "</PrtXSts><Id>" + id +
           "</Id><Messages><Message><Id>1</Id><Description>Falta CNPJ</Description></Message>"
           "<Message><Id>2</Id><Description>Falta data</Description></Message></Messages></Sdt_consultaprotocoloout>";
  };
  LeituraSitLote cinco(resposta("5", "Arquivo Aceito"), proCONAM);
  EXPECT_EQ(cinco.sit().Situacao, "5");
  EXPECT_EQ(cinco.sit().NumeroLote, "99");
  EXPECT_EQ(cinco.sit().MsgRetorno.Count(), 0);
  LeituraSitLote tres(resposta("3", "Arquivo com erro"), proCONAM);
  EXPECT_EQ(tres.sit().NumeroLote, "");
  EXPECT_EQ(tres.sit().Sucesso, "Arquivo com erro");
  ASSERT_EQ(tres.sit().MsgRetorno.Count(), 2);
  EXPECT_EQ(tres.msg(1).Codigo, "2");
  EXPECT_EQ(tres.msg(1).Mensagem, "Falta data");
  LeituraSitLote semRaiz("<Outro><PrtXSts>3</PrtXSts></Outro>", proCONAM);
  EXPECT_TRUE(semRaiz.resultado);
  EXPECT_EQ(semRaiz.sit().Situacao, "");
}

TEST(TretSitLote, EquiplanoErrorsThenAlertsEachFromItsGroup) {
  const std::string xml =
      R"(<es:esConsultarSituacaoLoteRpsResposta xmlns:es="http://www.equiplano.com.br/esnfs"><mensagemRetorno>)"
      "<listaErros><erro><cdMensagem>100</cdMensagem><dsMensagem>Erro A</dsMensagem><dsCorrecao>Corrija</dsCorrecao>"
      "</erro></listaErros><listaAlertas>"
      "<alerta><cdMensagem>200</cdMensagem><dsMensagem>Alerta 1</dsMensagem></alerta>"
      "<alerta><cdMensagem>201</cdMensagem><dsMensagem>Alerta 2</dsMensagem></alerta>"
      "</listaAlertas></mensagemRetorno></es:esConsultarSituacaoLoteRpsResposta>";
  ASSERT_EQ(ErrosDeEsquemaSitLote(xml, EsquemasSitLote() / "Equiplano" / "esConsultarSituacaoLoteRpsResposta_v01.xsd"),
            "");
  LeituraSitLote l(xml, proEquiplano);
  EXPECT_TRUE(l.resultado);
  ASSERT_EQ(l.sit().MsgRetorno.Count(), 3);
  EXPECT_EQ(l.msg(0).Codigo, "100");
  EXPECT_EQ(l.msg(0).Correcao, "Corrija");
  EXPECT_EQ(l.msg(1).Codigo, "200");
  EXPECT_EQ(l.msg(1).Mensagem, "Alerta 1");
  EXPECT_EQ(l.msg(2).Codigo, "201");
  EXPECT_EQ(l.msg(2).Correcao, "");

  const std::string situacao =
      R"(<es:esConsultarSituacaoLoteRpsResposta xmlns:es="http://www.equiplano.com.br/esnfs"><nrLoteRps>15</nrLoteRps>)"
      "<stLote>1</stLote></es:esConsultarSituacaoLoteRpsResposta>";
  ASSERT_EQ(
      ErrosDeEsquemaSitLote(situacao, EsquemasSitLote() / "Equiplano" / "esConsultarSituacaoLoteRpsResposta_v01.xsd"),
      "");
  LeituraSitLote s(situacao, proEquiplano);
  EXPECT_EQ(s.sit().NumeroLote, "15");
  EXPECT_EQ(s.sit().Situacao, "1");
}

TEST(TretSitLote, ElMessagesSplitIntoCodeAndText) {
  LeituraSitLote l("<retorno><numeroLote>4</numeroLote><situacaoLoteRps>2</situacaoLoteRps>"
                   "<mensagens>E105 - Senha expirada</mensagens><mensagens>E7   - Opera\xE7\xE3o inv\xE1lida</mensagens>"
                   "<mensagens>E77 - x</mensagens><mensagens>E9 - nunca lida</mensagens></retorno>",
                   proEL);
  EXPECT_EQ(l.sit().NumeroLote, "4");
  EXPECT_EQ(l.sit().Situacao, "2");
  ASSERT_EQ(l.sit().MsgRetorno.Count(), 2);
  EXPECT_EQ(l.msg(0).Codigo, "E105");
  EXPECT_EQ(l.msg(0).Mensagem, "Senha expirada");
  EXPECT_EQ(l.msg(1).Codigo, "E7  ");
  EXPECT_EQ(l.msg(1).Mensagem, "Opera\xC3\xA7\xC3\xA3o inv\xC3\xA1lida");
}

TEST(TretSitLote, AssessorPublicoOneMessagePerStatus) {
  LeituraSitLote l("<RETORNO><LOTE>21</LOTE><NFSE><INCONSISTENCIA>"
                   "<STATUS>Rejeitada</STATUS><CHAVE>K1</CHAVE><ERRO>Valor inv\xC3\xA1lido</ERRO>"
                   "<STATUS>Pendente</STATUS></INCONSISTENCIA></NFSE></RETORNO>",
                   proAssessorPublico);
  EXPECT_TRUE(l.resultado);
  EXPECT_EQ(l.sit().NumeroLote, "21");
  ASSERT_EQ(l.sit().MsgRetorno.Count(), 2);
  EXPECT_EQ(l.msg(0).Correcao, "Rejeitada");
  EXPECT_EQ(l.msg(0).Codigo, "K1");
  EXPECT_EQ(l.msg(0).Mensagem, "Valor inv\xC3\xA1lido");
  EXPECT_EQ(l.msg(1).Correcao, "Pendente");
  EXPECT_EQ(l.msg(1).Codigo, "");
  EXPECT_EQ(l.msg(1).Mensagem, "");
}

TEST(TretSitLote, ProvidersWithoutSituationGiveNothing) {
  const std::string xml = SituacaoAbrasfComCodigos("4", {"E1"});
  for (TnfseProvedor provedor : {proIssDSF, proNFSeBrasil, proSiat}) {
    LeituraSitLote l(xml, provedor);
    EXPECT_FALSE(l.resultado) << provedor;
    EXPECT_EQ(l.sit().Situacao, "") << provedor;
    EXPECT_EQ(l.sit().MsgRetorno.Count(), 0) << provedor;
  }
}

TEST(TretSitLote, AssigningMessagesCopiesThem) {
  TInfSit origem;
  origem.MsgRetorno.New()->Codigo = "E92";
  TInfSit destino;
  destino.MsgRetorno = origem.MsgRetorno;
  ASSERT_EQ(destino.MsgRetorno.Count(), 1);
  EXPECT_NE(destino.MsgRetorno.GetItem(0), origem.MsgRetorno.GetItem(0));
  origem.MsgRetorno.Clear();
  EXPECT_EQ(destino.MsgRetorno.GetItem(0)->Codigo, "E92");
}

}  // namespace
}  // namespace orvo::nfse_legacy
