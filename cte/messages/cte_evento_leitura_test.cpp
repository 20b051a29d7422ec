// cte/messages/cte_evento_leitura_test.cpp
#include "cte/messages/cte_evento_leitura.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/cte_exceptions.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_test_support.h"

namespace orvo::cte {
namespace {

using namespace teste;

// A processed event as a stored file holds it: the identification fields given, the type's
// group inside detEvento and the authority's reply.
struct TCamposDoEventoCTe {
  std::string cOrgao = "35";
  std::string tpAmb = "2";
  std::string dhEvento = "2025-03-07T14:05:09-03:00";
  std::string tpEvento = "110110";
  std::string nSeqEvento = "1";
  std::string grupo = "<evCCeCTe><descEvento>Carta de Correcao</descEvento></evCCeCTe>";
};

std::string EventoCTeProcessado(const TCamposDoEventoCTe& c) {
  return std::string("<procEventoCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"4.00\"><eventoCTe versao=\"4.00\">" +
         "<infEvento Id=\"ID" + c.tpEvento + Chave() + "001\"><cOrgao>" + c.cOrgao + "</cOrgao><tpAmb>" + c.tpAmb +
         "</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" + Chave() + "</chCTe><dhEvento>" + c.dhEvento +
         "</dhEvento><tpEvento>" + c.tpEvento + "</tpEvento><nSeqEvento>" + c.nSeqEvento +
         "</nSeqEvento><detEvento versaoEvento=\"4.00\">" + c.grupo +
         "</detEvento></infEvento></eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb>"
         "<verAplic>SP-CTe</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
         "<chCTe>" +
         Chave() + "</chCTe><tpEvento>" + c.tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2025-03-07T14:05:10-03:00</dhRegEvento>"
         "<nProt>135250000000001</nProt></infEvento></retEventoCTe></procEventoCTe>";
}

TCamposDoEventoCTe Com(std::string TCamposDoEventoCTe::*campo, std::string valor) {
  TCamposDoEventoCTe c;
  c.*campo = std::move(valor);
  return c;
}

TCamposDoEventoCTe DoTipo(std::string tpEvento, std::string grupo) {
  TCamposDoEventoCTe c;
  c.tpEvento = std::move(tpEvento);
  c.grupo = std::move(grupo);
  return c;
}

TEST(LeituraDoEventoCTe, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  using C = TCamposDoEventoCTe;
  struct {
    const char* caso;
    TCamposDoEventoCTe campos;
    std::string mensagem;
  } casos[] = {
      {"cOrgao", Com(&C::cOrgao, "3S"), "Campo <infEvento/cOrgao> com conteúdo inválido: \"3S\""},
      {"tpAmb fora da tabela", Com(&C::tpAmb, "3"), "Campo <infEvento/tpAmb> com conteúdo inválido: \"3\""},
      {"dhEvento", Com(&C::dhEvento, "2025-02-30T10:00:00-03:00"),
       "Campo <infEvento/dhEvento> com conteúdo inválido: \"2025-02-30T10:00:00-03:00\""},
      {"tpEvento que não é código", Com(&C::tpEvento, "11O111"),
       "Campo <infEvento/tpEvento> com conteúdo inválido: \"11O111\""},
      {"nSeqEvento", Com(&C::nSeqEvento, "l"), "Campo <infEvento/nSeqEvento> com conteúdo inválido: \"l\""},
      {"nroItemAlterado",
       DoTipo("110110", "<evCCeCTe><infCorrecao><grupoAlterado>rem</grupoAlterado><nroItemAlterado>2a"
                        "</nroItemAlterado></infCorrecao></evCCeCTe>"),
       "Campo <infCorrecao/nroItemAlterado> com conteúdo inválido: \"2a\""},
      {"vTPrest do EPEC", DoTipo("110113", "<evEPECCTe><vTPrest>15O,00</vTPrest></evEPECCTe>"),
       "Campo <evEPECCTe/vTPrest> com conteúdo inválido: \"15O,00\""},
      {"vTPrest do EPEC com vírgula", DoTipo("110113", "<evEPECCTe><vTPrest>238.643,07</vTPrest></evEPECCTe>"),
       "Campo <evEPECCTe/vTPrest> com conteúdo inválido: \"238.643,07\""},
      {"toma fora da tabela", DoTipo("110113", "<evEPECCTe><toma4><toma>9</toma></toma4></evEPECCTe>"),
       "Campo <toma4/toma> com conteúdo inválido: \"9\""},
      {"modal fora da tabela", DoTipo("110113", "<evEPECCTe><modal>08</modal></evEPECCTe>"),
       "Campo <evEPECCTe/modal> com conteúdo inválido: \"08\""},
      {"dhEntrega", DoTipo("110180", "<evCECTe><dhEntrega>ontem</dhEntrega></evCECTe>"),
       "Campo <evCECTe/dhEntrega> com conteúdo inválido: \"ontem\""},
      {"latitude", DoTipo("110180", "<evCECTe><latitude>nan</latitude></evCECTe>"),
       "Campo <evCECTe/latitude> com conteúdo inválido: \"nan\""},
      {"tpMotivo fora da tabela", DoTipo("110190", "<evIECTe><tpMotivo>7</tpMotivo></evIECTe>"),
       "Campo <evIECTe/tpMotivo> com conteúdo inválido: \"7\""},
      {"nTentativa", DoTipo("110190", "<evIECTe><nTentativa>1.0</nTentativa></evIECTe>"),
       "Campo <evIECTe/nTentativa> com conteúdo inválido: \"1.0\""},
      {"qCarga da GTV", DoTipo("110170", "<evGTV><infGTV><nDoc>1</nDoc><qCarga>1,2,x</qCarga></infGTV></evGTV>"),
       "Campo <infGTV/qCarga> com conteúdo inválido: \"1,2,x\""},
      {"tpEspecie fora da tabela",
       DoTipo("110170", "<evGTV><infGTV><infEspecie><tpEspecie>5</tpEspecie></infEspecie></infGTV></evGTV>"),
       "Campo <infEspecie/tpEspecie> com conteúdo inválido: \"5\""},
      {"dhRecbto do MDF-e",
       DoTipo("310610", "<evCTeAutorizadoMDFe><MDFe><dhRecbto>2025-03-07T25:00:00-03:00</dhRecbto></MDFe>"
                        "</evCTeAutorizadoMDFe>"),
       "Campo <MDFe/dhRecbto> com conteúdo inválido: \"2025-03-07T25:00:00-03:00\""},
      {"nPag atributo", DoTipo("110300", "<evVincPgto><pgto nPag=\"3x\"/></evVincPgto>"),
       "Campo <pgto/nPag> com conteúdo inválido: \"3x\""},
      {"nPag elemento", DoTipo("110300", "<evVincPgto><pgto><nPag>três</nPag></pgto></evVincPgto>"),
       "Campo <pgto/nPag> com conteúdo inválido: \"três\""},
  };
  for (const auto& c : casos) {
    TEventoCTe lote;
    try {
      lote.LerXMLFromString(EventoCTeProcessado(c.campos));
      ADD_FAILURE() << c.caso << ": lido sem erro";
    } catch (const EOrvoCTeException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.caso;
    }
    EXPECT_EQ(lote.Evento.Count(), 0) << c.caso;
  }
}

TEST(LeituraDoEventoCTe, EmptyFieldsAndValuesWrittenLooselyReadAsBefore) {
  TCamposDoEventoCTe campos = DoTipo(
      "110180", "<evCECTe><dhEntrega></dhEntrega><latitude> -23.5 </latitude><longitude>-46.633308</longitude>"
                "<nTentativa/></evCECTe>");
  campos.cOrgao = "";
  campos.nSeqEvento = " 2 ";
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerXMLFromString(EventoCTeProcessado(campos)));
  ASSERT_EQ(lote.Evento.Count(), 1);
  const TInfEvento& e = lote.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.tpEvento, teComprEntrega);
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.detEvento.dhEntrega, 0);
  EXPECT_DOUBLE_EQ(e.detEvento.latitude, -23.5);
  EXPECT_DOUBLE_EQ(e.detEvento.longitude, -46.633308);
  EXPECT_EQ(lote.Evento.Items(0)->RetInfEvento.cStat, 135);

  // An event must name its environment.
  TEventoCTe semAmbiente;
  try {
    semAmbiente.LerXMLFromString(EventoCTeProcessado(Com(&TCamposDoEventoCTe::tpAmb, "")));
    ADD_FAILURE() << "lido sem ambiente";
  } catch (const EOrvoCTeException& e) {
    EXPECT_EQ(std::string(e.what()), "Campo <infEvento/tpAmb> com conteúdo inválido: \"\"");
  }
  // A text that does not parse is no field error: false, as before.
  TEventoCTe cortado;
  EXPECT_FALSE(cortado.LerXMLFromString(EventoCTeProcessado({}).substr(0, 200)));
}

}  // namespace
}  // namespace orvo::cte
