// mdfe/messages/mdfe_evento_leitura_test.cpp
#include "mdfe/messages/mdfe_evento_leitura.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "mdfe/mdfe_exceptions.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_evento_test_support.h"

namespace orvo::mdfe {
namespace {

using namespace teste;

// A processed event as a stored file holds it: the identification fields given, the type's
// group inside detEvento and the authority's reply.
struct TCamposDoEventoMDFe {
  std::string cOrgao = "41";
  std::string tpAmb = "2";
  std::string dhEvento = "2025-03-07T14:05:09-03:00";
  std::string tpEvento = "110112";
  std::string nSeqEvento = "1";
  std::string grupo = "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>941250000012345</nProt>"
                      "<dtEnc>2025-03-07</dtEnc><cUF>41</cUF><cMun>4106902</cMun></evEncMDFe>";
};

std::string EventoMDFeProcessado(const TCamposDoEventoMDFe& c) {
  return "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><eventoMDFe versao=\"3.00\">"
         "<infEvento Id=\"ID" +
         c.tpEvento + Chave() + "01\"><cOrgao>" + c.cOrgao + "</cOrgao><tpAmb>" + c.tpAmb +
         "</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + Chave() + "</chMDFe><dhEvento>" + c.dhEvento +
         "</dhEvento><tpEvento>" + c.tpEvento + "</tpEvento><nSeqEvento>" + c.nSeqEvento +
         "</nSeqEvento><detEvento versaoEvento=\"3.00\">" + c.grupo +
         "</detEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb>"
         "<verAplic>RS-MDFe</verAplic><cOrgao>41</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
         "<chMDFe>" +
         Chave() + "</chMDFe><tpEvento>" + c.tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2025-03-07T14:05:10-03:00</dhRegEvento>"
         "<nProt>941250000054321</nProt></infEvento></retEventoMDFe></procEventoMDFe>";
}

TCamposDoEventoMDFe Com(std::string TCamposDoEventoMDFe::*campo, std::string valor) {
  TCamposDoEventoMDFe c;
  c.*campo = std::move(valor);
  return c;
}

TCamposDoEventoMDFe DoTipo(std::string tpEvento, std::string grupo) {
  TCamposDoEventoMDFe c;
  c.tpEvento = std::move(tpEvento);
  c.grupo = std::move(grupo);
  return c;
}

std::string Pagamento(const std::string& campos) { return "<evPagtoOperMDFe><infPag>" + campos + "</infPag></evPagtoOperMDFe>"; }

TEST(LeituraDoEventoMDFe, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  using C = TCamposDoEventoMDFe;
  struct {
    const char* caso;
    TCamposDoEventoMDFe campos;
    std::string mensagem;
  } casos[] = {
      {"cOrgao", Com(&C::cOrgao, "4l"), "Campo <infEvento/cOrgao> com conteúdo inválido: \"4l\""},
      {"tpAmb fora da tabela", Com(&C::tpAmb, "9"), "Campo <infEvento/tpAmb> com conteúdo inválido: \"9\""},
      {"tpAmb vazio", Com(&C::tpAmb, ""), "Campo <infEvento/tpAmb> com conteúdo inválido: \"\""},
      {"dhEvento", Com(&C::dhEvento, "07/03/2025 14h"), "Campo <infEvento/dhEvento> com conteúdo inválido: \"07/03/2025 14h\""},
      {"tpEvento que não é código", Com(&C::tpEvento, "11O112"),
       "Campo <infEvento/tpEvento> com conteúdo inválido: \"11O112\""},
      {"nSeqEvento fora do intervalo", Com(&C::nSeqEvento, "99999999999"),
       "Campo <infEvento/nSeqEvento> com conteúdo inválido: \"99999999999\""},
      {"dtEnc", DoTipo("110112", "<evEncMDFe><dtEnc>2025-02-30</dtEnc></evEncMDFe>"),
       "Campo <evEncMDFe/dtEnc> com conteúdo inválido: \"2025-02-30\""},
      {"cMun", DoTipo("110112", "<evEncMDFe><cMun>41O6902</cMun></evEncMDFe>"),
       "Campo <evEncMDFe/cMun> com conteúdo inválido: \"41O6902\""},
      {"indEncPorTerceiro fora da tabela", DoTipo("110112", "<evEncMDFe><indEncPorTerceiro>S</indEncPorTerceiro></evEncMDFe>"),
       "Campo <evEncMDFe/indEncPorTerceiro> com conteúdo inválido: \"S\""},
      {"cMunDescarga", DoTipo("110115", "<evIncDFeMDFe><infDoc><cMunDescarga>x</cMunDescarga></infDoc></evIncDFeMDFe>"),
       "Campo <infDoc/cMunDescarga> com conteúdo inválido: \"x\""},
      {"qtdViagens", DoTipo("110116", "<evPagtoOperMDFe><infViagens><qtdViagens>1,5</qtdViagens></infViagens>"
                                     "</evPagtoOperMDFe>"),
       "Campo <infViagens/qtdViagens> com conteúdo inválido: \"1,5\""},
      {"vContrato", DoTipo("110116", Pagamento("<vContrato>R$ 10,00</vContrato>")),
       "Campo <infPag/vContrato> com conteúdo inválido: \"R$ 10,00\""},
      {"vContrato com vírgula", DoTipo("110116", Pagamento("<vContrato>238.643,07</vContrato>")),
       "Campo <infPag/vContrato> com conteúdo inválido: \"238.643,07\""},
      {"indPag fora da tabela", DoTipo("110116", Pagamento("<indPag>7</indPag>")),
       "Campo <infPag/indPag> com conteúdo inválido: \"7\""},
      {"tpComp fora da tabela", DoTipo("110116", Pagamento("<Comp><tpComp>77</tpComp></Comp>")),
       "Campo <Comp/tpComp> com conteúdo inválido: \"77\""},
      {"tpAntecip fora da tabela", DoTipo("110116", Pagamento("<tpAntecip>5</tpAntecip>")),
       "Campo <infPag/tpAntecip> com conteúdo inválido: \"5\""},
      {"dVenc", DoTipo("110116", Pagamento("<indPag>1</indPag><infPrazo><nParcela>1</nParcela><dVenc>amanhã</dVenc>"
                                          "</infPrazo>")),
       "Campo <infPrazo/dVenc> com conteúdo inválido: \"amanhã\""},
      {"vParcela", DoTipo("110116", Pagamento("<indPag>1</indPag><infPrazo><vParcela>inf</vParcela></infPrazo>")),
       "Campo <infPrazo/vParcela> com conteúdo inválido: \"inf\""},
  };
  for (const auto& c : casos) {
    TEventoMDFe lote;
    try {
      lote.LerXMLFromString(EventoMDFeProcessado(c.campos));
      ADD_FAILURE() << c.caso << ": lido sem erro";
    } catch (const EOrvoMDFeException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.caso;
    }
    EXPECT_EQ(lote.Evento.Count(), 0) << c.caso;
  }
}

TEST(LeituraDoEventoMDFe, EmptyFieldsAndValuesWrittenLooselyReadAsBefore) {
  TCamposDoEventoMDFe campos =
      DoTipo("110112", "<evEncMDFe><dtEnc></dtEnc><cUF> 41 </cUF><cMun/><indEncPorTerceiro>1</indEncPorTerceiro>"
                       "</evEncMDFe>");
  campos.cOrgao = "";
  TEventoMDFe lote;
  ASSERT_TRUE(lote.LerXMLFromString(EventoMDFeProcessado(campos)));
  ASSERT_EQ(lote.Evento.Count(), 1);
  const TInfEvento& e = lote.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.tpEvento, teEncerramento);
  EXPECT_EQ(e.cOrgao(), 41);
  EXPECT_EQ(e.detEvento.dtEnc, 0);
  EXPECT_EQ(e.detEvento.cUF, 41);
  EXPECT_EQ(e.detEvento.cMun, 0);
  EXPECT_EQ(e.detEvento.indEncPorTerceiro, TIndicador::tiSim);
  EXPECT_EQ(lote.Evento.Items(0)->RetInfEvento.cStat, 135);

  TEventoMDFe pagamento;
  ASSERT_TRUE(pagamento.LerXMLFromString(EventoMDFeProcessado(
      DoTipo("110116", Pagamento("<vContrato> 10.50 </vContrato><indPag></indPag><tpAntecip/>")))));
  EXPECT_DOUBLE_EQ(pagamento.Evento.Items(0)->InfEvento.detEvento.infPag[0]->vContrato, 10.5);

  // A text that does not parse is no field error: false, as before.
  TEventoMDFe cortado;
  EXPECT_FALSE(cortado.LerXMLFromString(EventoMDFeProcessado({}).substr(0, 200)));
}

}  // namespace
}  // namespace orvo::mdfe
