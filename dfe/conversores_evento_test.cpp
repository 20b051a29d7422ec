// dfe/conversores_evento_test.cpp — the event converters the program registers at start-up,
// and every registered converter reading its family's events from a distribution reply of the
// tax-service stand-in.
#include "dfe/conversores_evento.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dfe/dfe.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "foundation/compress.h"
#include "foundation/net/http_client.h"
#include "foundation/util_bytes.h"
#include "tests/support/driver_harness.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using enum TOrvoTipoEvento;

TEST(ConversoresDeEvento, TheProgramRegistersEveryFamilyTheCoreKnows) {
  RegistrarConversoresDeEvento();
  RegistrarConversoresDeEvento();  // a second call changes nothing
  EXPECT_EQ(RegistroConversoresTpEvento().Nomes(), (std::vector<std::string>{"NFE", "CTE", "MDFE", "BPE"}));

  struct {
    const char* codigo;
    const char* familia;
    TOrvoTipoEvento tipo;
    bool ok;
  } casos[] = {
      {"110112", "MDFe", teEncerramento, true},      {"110112", "NFe", teCancSubst, true},
      {"110114", "mdfe", teInclusaoCondutor, true},  {"310112", "MDFE", teEncerramentoFisco, true},
      {"110110", "MDFe", teNaoMapeado, false},       {"110110", "CTe", teCCe, true},
      {"110160", "cte", teMultiModal, true},         {"610110", "CTe", tePrestDesacordo, true},
      {"110112", "CTe", teNaoMapeado, false},        {"110116", "BPe", teAlteracaoPoltrona, true},
      {"110116", "MDFe", tePagamentoOperacao, true}, {"110111", "GTVe", teNaoMapeado, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(CodigoParaTpEventoDFe(ok, c.codigo, c.familia), c.tipo) << c.codigo << " " << c.familia;
    EXPECT_EQ(ok, c.ok) << c.codigo << " " << c.familia;
  }
}

// ---- Every registered converter against the tax-service stand-in ----------------------------

struct TFamilia {
  std::string nome;  // as the family writes it ("ch" + it names the key element)
  std::vector<std::pair<std::string, TOrvoTipoEvento>> eventos;  // code, type read
};

// What each family's events read as; a code of another family's event reads as not mapped.
const std::map<std::string, TFamilia> kFamilias = {
    {"NFE",
     {"NFe",
      {{"110110", teCCe}, {"110111", teCancelamento}, {"110112", teCancSubst}, {"210210", teManifDestCiencia},
       {"610614", teMDFeAutorizadoComCTe}, {"112150", teAtualizacaoDataPrevisaoEntrega},
       {"110114", teNaoMapeado}}}},
    {"CTE",
     {"CTe",
      {{"110110", teCCe}, {"110111", teCancelamento}, {"110113", teEPEC}, {"110160", teMultiModal},
       {"110170", teGTV}, {"110180", teComprEntrega}, {"110181", teCancComprEntrega},
       {"610110", tePrestDesacordo}, {"310610", teMDFeAutorizado2}, {"310611", teMDFeCancelado2},
       {"610111", teCancPrestDesacordo}, {"110190", teInsucessoEntregaCTe},
       {"110191", teCancInsucessoEntregaCTe}, {"510630", teRegistroPassagemMDFe}, {"110300", teVinculoPgto},
       {"110301", teCancVinculoPgto}, {"110112", teNaoMapeado}}}},
    {"MDFE",
     {"MDFe",
      {{"110111", teCancelamento}, {"110112", teEncerramento}, {"110114", teInclusaoCondutor},
       {"110115", teInclusaoDFe}, {"110116", tePagamentoOperacao}, {"310112", teEncerramentoFisco},
       {"510620", teRegistroPassagemBRId}, {"110117", teConfirmaServMDFe},
       {"110118", teAlteracaoPagtoServMDFe}, {"110110", teNaoMapeado}}}},
    {"BPE",
     {"BPe",
      {{"110111", teCancelamento}, {"110115", teNaoEmbarque}, {"110116", teAlteracaoPoltrona},
       {"110117", teExcessoBagagem}, {"110112", teNaoMapeado}}}},
};

const std::string kChave = "35240511222333000181580010000000011000000010";

std::string ResumoDeEvento(const std::string& familia, const std::string& codigo) {
  return "<resEvento versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>11222333000181</CNPJ><ch" + familia + ">" +
         kChave + "</ch" + familia + "><dhEvento>2024-05-02T08:00:00-03:00</dhEvento><tpEvento>" + codigo +
         "</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Evento</xEvento>"
         "<dhRecbto>2024-05-02T08:00:05-03:00</dhRecbto><nProt>135240000000010</nProt></resEvento>";
}

std::string RespostaDistribuicao(const TFamilia& familia) {
  std::string docs;
  int nsu = 0;
  for (const auto& [codigo, tipo] : familia.eventos)
    docs += "<docZip NSU=\"" + std::to_string(++nsu) + "\" schema=\"resEvento_v1.01.xsd\">" +
            foundation::EncodeBase64(foundation::ComprimirTextoGZip(ResumoDeEvento(familia.nome, codigo))) +
            "</docZip>";
  return "<retDistDFeInt versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.0</verAplic><cStat>138</cStat>"
         "<xMotivo>Documento localizado</xMotivo><dhResp>2024-05-06T10:00:00-03:00</dhResp>"
         "<ultNSU>1</ultNSU><maxNSU>1</maxNSU><loteDistDFeInt>" +
         docs + "</loteDistDFeInt></retDistDFeInt>";
}

class ConversorDeEvento : public orvo::testing::TesteDeDriver {};

TEST_P(ConversorDeEvento, ReadsTheFamilysEventsFromTheDistributionReply) {
  const auto familia = kFamilias.find(GetParam());
  ASSERT_NE(familia, kFamilias.end()) << "no events written down for the registered family " << GetParam();

  const std::string caminho = "/distribuicao/" + familia->second.nome;
  Sefaz().Reply(caminho, orvo::testing::CannedResponse::Text(RespostaDistribuicao(familia->second),
                                                             "application/xml; charset=utf-8"));
  foundation::THTTPSend http;
  http.Timeout = 10000;
  ASSERT_TRUE(http.HTTPMethod("GET", Sefaz().HttpUrl(caminho)));
  ASSERT_EQ(http.ResultCode, 200);

  orvo::testing::TempDir pasta;
  TOrvoDFe componente;
  componente.Configuracoes().Arquivos().SetPathSalvar(pasta.path().string());
  TRetDistDFeInt resposta(&componente, familia->second.nome);
  resposta.XmlRetorno = http.OutputStream;
  ASSERT_TRUE(resposta.LerXml());
  ASSERT_EQ(resposta.docZip().Count(), static_cast<int>(familia->second.eventos.size()));
  for (int i = 0; i < resposta.docZip().Count(); ++i) {
    const auto& [codigo, tipo] = familia->second.eventos[static_cast<std::size_t>(i)];
    const TdocZipCollectionItem& item = *resposta.docZip().GetItem(i);
    EXPECT_EQ(item.resEvento.tpEvento, tipo) << familia->second.nome << " " << codigo;
    EXPECT_EQ(item.resEvento.chDFe, kChave) << familia->second.nome << " " << codigo;
  }
}

ORVO_TESTAR_CADA_DRIVER(ConversorDeEvento, RegistrarConversoresDeEvento, RegistroConversoresTpEvento());

}  // namespace
}  // namespace orvo::dfe
