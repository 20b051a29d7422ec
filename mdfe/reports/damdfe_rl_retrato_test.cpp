// mdfe/reports/damdfe_rl_retrato_test.cpp — the portrait DAMDFE as its pages show it: the header
// and its boxes, the issuer lines, the protocol box, the status messages, the road, waterway and
// other modes, the totals, the documents of each unloading municipality and what repeats on
// every page.
#include "mdfe/reports/damdfe_rl_retrato.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util_strings.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/reports/damdfe_test_support.h"
#include "reports/common/formularios_test_support.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "platform/report/document.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe {
namespace {

using teste_damdfe::Autorizado;
using teste_damdfe::Linhas;
using teste_damdfe::Mostra;
using teste_damdfe::RodoviarioAutorizado;
using teste_damdfe::TextoDe;

// The portrait DAMDFE of an MDF-e laid out with the printer's settings.
class DAMDFeRetrato : public ::testing::Test {
 protected:
  report::Document Preparar(const TMDFe& mdfe) {
    TfrlDAMDFeRLRetrato form;
    form.fpMDFe = &mdfe;
    form.fpDAMDFe = &damdfe;
    return form.RLMDFe.Prepare();
  }

  teste_damdfe::RelogioFixo relogio;
  TOrvoMDFeDAMDFeRL damdfe;
};

// `quantidade` NF-e of the test company unloaded in the municipality.
void NFes(TinfMunDescargaCollectionItem& municipio, int quantidade, int primeiro = 1) {
  for (int i = 0; i < quantidade; ++i)
    municipio.infNFe.New()->chNFe = testes::Chave(55, primeiro + i);
}

TEST_F(DAMDFeRetrato, HeaderBoxesAndKey) {
  const TMDFe mdfe = RodoviarioAutorizado(7);
  const report::Document doc = Preparar(mdfe);
  const std::string chave = teste_damdfe::Chave(7);
  EXPECT_EQ(TextoDe(doc, 0, "rllModelo"), "58");
  EXPECT_EQ(TextoDe(doc, 0, "rllSerie"), "007");
  EXPECT_EQ(TextoDe(doc, 0, "rllNumMDFe"), "000.000.123");
  EXPECT_EQ(TextoDe(doc, 0, "rlsFolha"), "1/1");
  EXPECT_EQ(TextoDe(doc, 0, "rllEmissao"), "09/10/2021 13:42:27");
  EXPECT_EQ(TextoDe(doc, 0, "rllUFCarrega"), "PR");
  EXPECT_EQ(TextoDe(doc, 0, "rllUFDescarrega"), "RS");
  EXPECT_EQ(TextoDe(doc, 0, "rllChave"), dfe::FormatarChaveEmBlocos(chave));
  EXPECT_EQ(TextoDe(doc, 0, "rllModal"), "MODAL RODOVIÁRIO DE CARGA");
  EXPECT_EQ(TextoDe(doc, 0, "rlmEmitente"), "EMPRESA DEMONSTRACAO LTDA");
  EXPECT_EQ(TextoDe(doc, 0, "rllConsulta"), "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta");
}

TEST_F(DAMDFeRetrato, IssuerLines) {
  struct Caso {
    const char* caso;
    const char* documento;
    const char* nro;
    const char* complemento;
    const char* bairro;
    const char* esperado;
  } casos[] = {
      {"CNPJ", "22545265000108", "1", "", "CENTRO",
       "AVENIDA JULIO ASSIS CAVALHEIRO, CENTRO, 1\nFrancisco Beltrao - PR   CEP: 85601-000\n"
       "CNPJ: 22.545.265/0001-08   IE: 90695310-21\nTEL.: (46)3523-0686\nwww.vestrel.com.br  fiscal@vestrel.com.br"},
      {"CPF, number 0, a complement", "11144477735", "0", "SALA 2", "CENTRO",
       "AVENIDA JULIO ASSIS CAVALHEIRO, CENTRO\nSALA 2\nFrancisco Beltrao - PR   CEP: 85601-000\n"
       "CPF: 111.444.777-35   IE: 90695310-21\nTEL.: (46)3523-0686\nwww.vestrel.com.br  fiscal@vestrel.com.br"},
      {"no district", "22545265000108", "15", "", "",
       "AVENIDA JULIO ASSIS CAVALHEIRO, 15\nFrancisco Beltrao - PR   CEP: 85601-000\n"
       "CNPJ: 22.545.265/0001-08   IE: 90695310-21\nTEL.: (46)3523-0686\nwww.vestrel.com.br  fiscal@vestrel.com.br"},
  };
  damdfe.Site = "www.vestrel.com.br";
  damdfe.Email = "fiscal@vestrel.com.br";
  for (const Caso& c : casos) {
    TMDFe mdfe = RodoviarioAutorizado();
    mdfe.emit.CNPJCPF = c.documento;
    mdfe.emit.enderEmit.nro = c.nro;
    mdfe.emit.enderEmit.xCpl = c.complemento;
    mdfe.emit.enderEmit.xBairro = c.bairro;
    EXPECT_EQ(TextoDe(Preparar(mdfe), 0, "rlmDadosEmitente"), c.esperado) << c.caso;
  }
  // Without site and e-mail the last line is still there, with the two blanks.
  damdfe.Site.clear();
  damdfe.Email.clear();
  EXPECT_EQ(Linhas(TextoDe(Preparar(RodoviarioAutorizado()), 0, "rlmDadosEmitente")).back(), "  ");
}

TEST_F(DAMDFeRetrato, ProtocolBox) {
  struct Caso {
    const char* caso;
    TOrvoTipoEmissao tpEmis;
    const char* nProt;
    const char* protocolo;  // the printer's
    const char* esperado;
    bool contingencia;
  } casos[] = {
      {"normal", TOrvoTipoEmissao::teNormal, "941210000123456", "", "941210000123456   09/10/2021 13:45:00", false},
      {"normal, the printer's protocol", TOrvoTipoEmissao::teNormal, "941210000123456", "PROTOCOLO 999", "PROTOCOLO 999",
       false},
      {"contingency, authorised", TOrvoTipoEmissao::teContingencia, "941210000123456", "PROTOCOLO 999",
       "941210000123456   09/10/2021 13:45:00", false},
      {"contingency, not yet authorised", TOrvoTipoEmissao::teContingencia, "", "PROTOCOLO 999",
       "EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (09/10/2021 13:42)", true},
  };
  for (const Caso& c : casos) {
    TMDFe mdfe = RodoviarioAutorizado();
    mdfe.Ide.tpEmis = c.tpEmis;
    mdfe.procMDFe.nProt = c.nProt;
    damdfe.Protocolo = c.protocolo;
    TfrlDAMDFeRLRetrato form;
    form.fpMDFe = &mdfe;
    form.fpDAMDFe = &damdfe;
    const report::Document doc = form.RLMDFe.Prepare();
    EXPECT_EQ(TextoDe(doc, 0, "rllProtocolo"), c.esperado) << c.caso;
    EXPECT_EQ(form.RLPanel_Contingencia->Visible, c.contingencia) << c.caso;
    const report::Memo& memo = *static_cast<report::Memo*>(form.Controle("rllProtocolo"));
    EXPECT_EQ(memo.Color, c.contingencia ? report::clBlack : report::clWhite) << c.caso;
    EXPECT_EQ(memo.Font.Color, c.contingencia ? report::clSilver : report::clBlack) << c.caso;
  }
}

TEST_F(DAMDFeRetrato, StatusMessages) {
  struct Caso {
    const char* caso;
    int cStat;
    TOrvoTipoAmbiente tpAmb;
    bool cancelada;
    bool encerrado;
    const char* msg1;
    const char* msg2;
    bool canceladoNoArquivo = false;  // the file carries the registered cancellation
  } casos[] = {
      {"never sent", 0, TOrvoTipoAmbiente::taHomologacao, false, true, "MDF-E NÃO ENVIADO PARA SEFAZ", ""},
      // Printed as cancelled wins over every other notice, as the file's own cancellation does.
      {"never sent, printed as cancelled", 0, TOrvoTipoAmbiente::taHomologacao, true, true,
       "MDF-E NÃO ENVIADO PARA SEFAZ", "MDF-e CANCELADO"},
      // The file's cancellation wins over the closing asked for, in either environment.
      {"cancelled in the file", 100, TOrvoTipoAmbiente::taProducao, false, true, "", "MDF-e CANCELADO", true},
      {"cancelled in the file, homologation", 100, TOrvoTipoAmbiente::taHomologacao, false, false,
       "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "MDF-e CANCELADO", true},
      {"authorised in production", 100, TOrvoTipoAmbiente::taProducao, false, false, "", ""},
      {"homologation", 100, TOrvoTipoAmbiente::taHomologacao, false, false,
       "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", ""},
      {"closed", 100, TOrvoTipoAmbiente::taProducao, false, true, "", "MDF-e ENCERRADO"},
      {"cancelled by the printer wins over closed", 100, TOrvoTipoAmbiente::taProducao, true, true, "",
       "MDF-e CANCELADO"},
      {"cancelled by the printer", 100, TOrvoTipoAmbiente::taProducao, true, false, "", "MDF-e CANCELADO"},
      {"cancelled", 101, TOrvoTipoAmbiente::taProducao, false, true, "", "MDF-e CANCELADO"},
      {"denied", 110, TOrvoTipoAmbiente::taProducao, false, false, "", "MDF-e DENEGADO"},
      {"rejected", 204, TOrvoTipoAmbiente::taProducao, false, false, "", "Rejeição: Duplicidade de MDF-e"},
      {"rejected, printed as cancelled", 204, TOrvoTipoAmbiente::taProducao, true, false, "", "MDF-e CANCELADO"},
  };
  for (const Caso& c : casos) {
    TMDFe mdfe = RodoviarioAutorizado();
    mdfe.procMDFe.cStat = c.cStat;
    mdfe.procMDFe.xMotivo = c.cStat == 204 ? "Rejeição: Duplicidade de MDF-e" : "Autorizado o uso do MDF-e";
    mdfe.Ide.tpAmb = c.tpAmb;
    mdfe.CanceladoNoArquivo = c.canceladoNoArquivo;
    damdfe.Cancelada = c.cancelada;
    damdfe.Encerrado = c.encerrado;
    const report::Document doc = Preparar(mdfe);
    EXPECT_EQ(TextoDe(doc, 0, "rllMsg1"), c.msg1) << c.caso;
    EXPECT_EQ(TextoDe(doc, 0, "rllMsg2"), c.msg2) << c.caso;
  }
}

// A long issuer name and a long rejection reason stay within their boxes.
TEST_F(DAMDFeRetrato, LongTextsKeepToTheirBoxes) {
  TMDFe mdfe = RodoviarioAutorizado();
  mdfe.emit.xNome = "TRANSPORTADORA DE CARGAS E ENCOMENDAS RODOVIARIAS DO SUL LTDA";
  mdfe.procMDFe.cStat = 611;
  mdfe.procMDFe.xMotivo =
      "Rejeição: Existe MDF-e não encerrado para esta placa, tipo de emitente e UF descarregamento "
      "[chMDFe Não Encerrada: 41211022545265000108580260000004081908511405][NroProtocolo: 941210000123456]";
  const report::Document doc = Preparar(mdfe);
  EXPECT_EQ(TextoDe(doc, 0, "rlmEmitente"), mdfe.emit.xNome);
  EXPECT_EQ(TextoDe(doc, 0, "rllMsg2"), mdfe.procMDFe.xMotivo);
  for (const report::TextRun& t : doc.TextRuns(0)) EXPECT_TRUE(t.Inside(0.5)) << t.Element;
}

TEST_F(DAMDFeRetrato, ObservationFooter) {
  TMDFe mdfe = RodoviarioAutorizado();
  mdfe.infAdic.infCpl = "PRIMEIRA&lt;br&gt;SEGUNDA|TERCEIRA&LT;BR&GT;QUARTA";
  damdfe.Usuario = "CAIXA 1";
  damdfe.Sistema = "Sistema da Loja";
  const report::Document doc = Preparar(mdfe);
  EXPECT_EQ(TextoDe(doc, 0, "rlmObservacao"), "PRIMEIRA\nSEGUNDA\nTERCEIRA\nQUARTA");
  EXPECT_EQ(TextoDe(doc, 0, "rllDataHoraImpressao"), "DATA / HORA DA IMPRESSÃO: 01/06/2024 09:08:07 - CAIXA 1");
  EXPECT_EQ(TextoDe(doc, 0, "rllSistema"), "Sistema da Loja");
  damdfe.Usuario.clear();
  EXPECT_EQ(TextoDe(Preparar(mdfe), 0, "rllDataHoraImpressao"), "DATA / HORA DA IMPRESSÃO: 01/06/2024 09:08:07");
}

// Every line of the observation shows: past the nine its box holds at 8 points they print in a
// smaller font (they were cut off), then over the room down to the printing date; one that does
// not fit even so draws no DAMDFE, naming the manifest and how many lines the box holds. The next
// manifest's box is back at its size.
TEST_F(DAMDFeRetrato, EveryLineOfTheObservationShowsOrNothingPrints) {
  const auto observacao = [](int linhas) {
    std::string texto;
    for (int i = 1; i <= linhas; ++i) texto += (i > 1 ? "|" : "") + std::string("LINHA ") + std::to_string(i) + " DA OBSERVACAO";
    return texto;
  };
  TMDFe mdfe = RodoviarioAutorizado();
  TfrlDAMDFeRLRetrato form;
  form.fpMDFe = &mdfe;
  form.fpDAMDFe = &damdfe;
  const auto* caixa = dynamic_cast<const report::Memo*>(form.Controle("rlmObservacao"));
  ASSERT_NE(caixa, nullptr);
  const struct {
    int linhas;
    double fonte;   // the box's font
    double altura;  // the box's height
  } casos[] = {{4, 8, 114}, {9, 8, 114}, {12, 6, 114}, {15, 5, 114}, {16, 5, 120}, {9, 8, 114}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linhas);
    mdfe.infAdic.infCpl = observacao(c.linhas);
    const report::Document doc = form.RLMDFe.Prepare();
    EXPECT_EQ(TextoDe(doc, 0, "rlmObservacao"), foundation::SubstituirTextoRapido(mdfe.infAdic.infCpl, "|", "\n"));
    EXPECT_EQ(caixa->Font.Size, c.fonte);
    EXPECT_EQ(caixa->Height, c.altura);
  }
  mdfe.infAdic.infCpl = observacao(40);
  try {
    form.RLMDFe.Prepare();
    ADD_FAILURE() << "printed";
  } catch (const EOrvoMDFeObservacaoDemais& e) {
    EXPECT_STREQ(e.what(), ("Observação demais para o MDF-e " + foundation::FiltrarDigitos(mdfe.infMDFe.Id) +
                            ": 40 linhas impressas, e cabem 16 na caixa de observação.")
                               .c_str());
  }
}

// The status messages and the observation both read: the messages move down under the
// observation's text, above the printing date; an observation that leaves no room for them has
// them in grey behind its text.
TEST_F(DAMDFeRetrato, StatusMessagesAndObservationBothRead) {
  struct Caso {
    const char* caso;
    int linhas;  // of the observation
    int cStat;
    TOrvoTipoAmbiente tpAmb;
    bool atras;  // the messages lie behind the text, in grey
  } casos[] = {
      {"never sent, no observation", 0, 0, TOrvoTipoAmbiente::taProducao, false},
      {"never sent, three lines", 3, 0, TOrvoTipoAmbiente::taProducao, false},
      {"never sent, seven lines", 7, 0, TOrvoTipoAmbiente::taProducao, false},
      {"cancelled in homologation, three lines", 3, 101, TOrvoTipoAmbiente::taHomologacao, false},
      {"cancelled in production, seven lines", 7, 101, TOrvoTipoAmbiente::taProducao, false},
      {"cancelled in homologation, the box full", 12, 101, TOrvoTipoAmbiente::taHomologacao, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    TMDFe mdfe = RodoviarioAutorizado();
    mdfe.procMDFe.cStat = c.cStat;
    mdfe.Ide.tpAmb = c.tpAmb;
    for (int i = 1; i <= c.linhas; ++i)
      mdfe.infAdic.infCpl += (i > 1 ? "|" : "") + std::string("LINHA ") + std::to_string(i) + " DA OBSERVACAO DO MANIFESTO";
    TfrlDAMDFeRLRetrato form;
    form.fpMDFe = &mdfe;
    form.fpDAMDFe = &damdfe;
    const report::Document doc = form.RLMDFe.Prepare();
    const report::TextRun* observacao = nullptr;
    const report::TextRun* data = nullptr;
    std::vector<const report::TextRun*> mensagens;
    const std::vector<report::TextRun> textos = doc.TextRuns(0);
    for (const report::TextRun& t : textos) {
      if (t.Element == "rlmObservacao") observacao = &t;
      if (t.Element == "rllDataHoraImpressao") data = &t;
      if (t.Element == "rllMsg1" || t.Element == "rllMsg2") mensagens.push_back(&t);
    }
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(mensagens.size(), c.cStat == 0 || c.tpAmb == TOrvoTipoAmbiente::taProducao ? 1u : 2u);
    for (const report::TextRun* m : mensagens) {
      SCOPED_TRACE(m->Element);
      EXPECT_LE(m->Ink.Bottom, data->Ink.Top);
      const auto* memo = dynamic_cast<const report::Memo*>(form.Controle(m->Element));
      ASSERT_NE(memo, nullptr);
      EXPECT_EQ(memo->Font.Color, c.atras ? report::clSilver : report::clBlack);
      if (observacao == nullptr || c.atras) continue;
      const report::Rect comum = m->Ink.Intersect(observacao->Ink);
      EXPECT_TRUE(comum.Right <= comum.Left || comum.Bottom <= comum.Top) << "over the observation's text";
    }
    if (mensagens.size() == 2) {
      EXPECT_LE(mensagens[0]->Ink.Bottom, mensagens[1]->Ink.Top);
    }
  }
}

TEST_F(DAMDFeRetrato, QRCodeOnlyWhenGiven) {
  TfrlDAMDFeRLRetrato form;
  TMDFe mdfe = RodoviarioAutorizado();
  form.fpMDFe = &mdfe;
  form.fpDAMDFe = &damdfe;
  form.RLMDFe.Prepare();
  EXPECT_TRUE(form.Controle("imgQRCode")->Visible);
  mdfe.infMDFeSupl.qrCodMDFe = "   ";
  form.RLMDFe.Prepare();
  EXPECT_FALSE(form.Controle("imgQRCode")->Visible);
}

TEST_F(DAMDFeRetrato, RoadPanel) {
  TMDFe mdfe = RodoviarioAutorizado();
  Trodo& rodo = mdfe.rodo;
  rodo.veicTracao.placa = " abc1d23 ";
  rodo.veicTracao.prop.RNTRC = "11111111";  // the owner's
  rodo.veicReboque.Clear();
  TveicReboqueCollectionItem& r1 = *rodo.veicReboque.New();
  r1.placa = "DEF4567";
  r1.UF = "SC";
  r1.prop.RNTRC = "22222222";
  TveicReboqueCollectionItem& r2 = *rodo.veicReboque.New();
  r2.placa = "GHI8901";
  r2.UF = "RS";  // no owner's RNTRC
  rodo.infANTT.RNTRC = "33333333";
  rodo.RNTRC = "44444444";

  // From layout 3 the carrier's RNTRC is the freight registry's; before it, the road group's.
  struct Caso {
    double versao;
    const char* rntrc;
  } casos[] = {{3, "11111111\n22222222\n33333333"}, {1, "11111111\n22222222\n44444444"}};
  for (const Caso& c : casos) {
    mdfe.infMDFe.versao = c.versao;
    const report::Document doc = Preparar(mdfe);
    EXPECT_EQ(TextoDe(doc, 0, "rlmPlaca"), "ABC-1D23 - PR\nDEF-4567 - SC\nGHI-8901 - RS") << c.versao;
    EXPECT_EQ(TextoDe(doc, 0, "rlmRNTRC"), c.rntrc) << c.versao;
  }

  const report::Document doc = Preparar(mdfe);
  EXPECT_EQ(TextoDe(doc, 0, "rlmCPF"), "529.982.247-25\n111.444.777-35");
  EXPECT_EQ(TextoDe(doc, 0, "rlmCondutor"), "MOTORISTA\nMOTORISTA");
  // The road group has no toll voucher: the freight registry's.
  EXPECT_EQ(TextoDe(doc, 0, "rlmRespCNPJ"), "22.545.265/0001-08\n22.545.265/0001-08");
  EXPECT_EQ(TextoDe(doc, 0, "rlmFornCNPJ"), "11.222.333/0001-81\n22.545.265/0001-08");
  EXPECT_EQ(TextoDe(doc, 0, "rlmNumComprovante"), "998877\n998877");
  EXPECT_EQ(TextoDe(doc, 0, "rlmRespSeguro"), "TOMADOR SERVICO");
  EXPECT_EQ(TextoDe(doc, 0, "rlmNomeSeguradora"), "SEGURADORA EXEMPLO");
  EXPECT_EQ(TextoDe(doc, 0, "rlmNumApolice"), "AP-123");

  // A voucher of the road group itself comes first.
  TdispCollectionItem& proprio = *rodo.valePed.disp.New();
  proprio.CNPJPg = "11222333000181";
  proprio.CNPJForn = "52998224000100";
  proprio.nCompra = "555";
  const report::Document comVale = Preparar(mdfe);
  EXPECT_EQ(TextoDe(comVale, 0, "rlmRespCNPJ"), "11.222.333/0001-81");
  EXPECT_EQ(TextoDe(comVale, 0, "rlmNumComprovante"), "555");

  // The issuer insures its own cargo.
  const report::Document propria = Preparar(Autorizado(testes::PreencherCargaPropria));
  EXPECT_EQ(TextoDe(propria, 0, "rlmRespSeguro"), "EMITENTE");
}

TEST_F(DAMDFeRetrato, Totals) {
  struct Caso {
    const char* caso;
    int qNFe;
    int qMDFe;
    TUnidMed unidade;
    const char* legendaQuantidade;
    const char* quantidade;
    const char* legendaPeso;
  } casos[] = {
      {"NF-e in kilograms", 5, 0, TUnidMed::uKG, "QTDE NF-e", "5", "PESO TOTAL (Kg)"},
      {"MDF-e in tonnes", 5, 2, TUnidMed::uTON, "QTDE MDF-e", "2", "PESO TOTAL (Ton)"},
      {"cubic metres", 0, 0, TUnidMed::uM3, "QTDE NF-e", "0", "PESO TOTAL (Kg)"},
      {"units", 1, 0, TUnidMed::uUNIDADE, "QTDE NF-e", "1", "PESO TOTAL (Kg)"},
  };
  for (const Caso& c : casos) {
    TMDFe mdfe = RodoviarioAutorizado();
    mdfe.tot.qNFe = c.qNFe;
    mdfe.tot.qMDFe = c.qMDFe;
    mdfe.tot.cUnid = c.unidade;
    mdfe.tot.qCarga = 12345.125;
    const report::Document doc = Preparar(mdfe);
    EXPECT_EQ(TextoDe(doc, 0, "lblQTDENFeMDFe"), c.legendaQuantidade) << c.caso;
    EXPECT_EQ(TextoDe(doc, 0, "rllqNFeMDFe"), c.quantidade) << c.caso;
    EXPECT_EQ(TextoDe(doc, 0, "rlLabel12"), c.legendaPeso) << c.caso;
    EXPECT_EQ(TextoDe(doc, 0, "rllPesoTotal"), "12.345,1250") << c.caso;
    EXPECT_EQ(TextoDe(doc, 0, "rllqCTe"), "2") << c.caso;
  }
}

TEST_F(DAMDFeRetrato, DocumentsOfOneMunicipality) {
  TMDFe mdfe = RodoviarioAutorizado();
  mdfe.infDoc.infMunDescarga.Clear();
  TinfMunDescargaCollectionItem& m = *mdfe.infDoc.infMunDescarga.New();
  m.xMunDescarga = "Porto Alegre";
  for (int i = 1; i <= 3; ++i) m.infCTe.New()->chCTe = testes::Chave(57, i);
  NFes(m, 2, 10);
  const std::string cte1 = "CT-e          " + dfe::FormatarChaveEmBlocos(testes::Chave(57, 1));
  const std::string cte2 = "CT-e          " + dfe::FormatarChaveEmBlocos(testes::Chave(57, 2));
  const std::string cte3 = "CT-e          " + dfe::FormatarChaveEmBlocos(testes::Chave(57, 3));
  const std::string nfe1 = "NF-e          " + dfe::FormatarChaveEmBlocos(testes::Chave(55, 10));
  const std::string nfe2 = "NF-e          " + dfe::FormatarChaveEmBlocos(testes::Chave(55, 11));
  const std::string nove(9, ' ');
  const std::string esperado = cte1 + nove + cte2 + "\n" + cte3 + nove + nfe1 + "\n" + nfe2 + nove + "\n ";

  const report::Document doc = Preparar(mdfe);
  EXPECT_EQ(TextoDe(doc, 0, "rlmChave1"), esperado);
  EXPECT_EQ(TextoDe(doc, 0, "rlbMunicipio"), "");
  EXPECT_TRUE(Mostra(doc, 0, "rllTituloDocumentos"));

  damdfe.ExibirMunicipioDescarregamento = true;
  EXPECT_EQ(TextoDe(Preparar(mdfe), 0, "rlbMunicipio"), "Município de Descarregamento: Porto Alegre ");

  // Without the list: neither its titles nor its lines, and the observation on the one page.
  damdfe.ImprimeDadosExtras = {TDadosExtrasMDFe::deValorTotal};
  const report::Document semLista = Preparar(mdfe);
  EXPECT_EQ(semLista.PageCount(), 1);
  EXPECT_FALSE(Mostra(semLista, 0, "rllTituloDocumentos"));
  EXPECT_FALSE(Mostra(semLista, 0, "rlmChave1"));
  EXPECT_FALSE(Mostra(semLista, 0, "rlbMunicipio"));
  EXPECT_EQ(TextoDe(semLista, 0, "rlmObservacao"), "ENTREGA EM HORARIO COMERCIAL");
}

TEST_F(DAMDFeRetrato, EveryKindOfDocumentNumberedAcrossKinds) {
  TMDFe mdfe = RodoviarioAutorizado();
  mdfe.emit.CNPJCPF = "22545265000108";
  mdfe.infDoc.infMunDescarga.Clear();
  TinfMunDescargaCollectionItem& m = *mdfe.infDoc.infMunDescarga.New();
  TinfCTCollectionItem& ct = *m.infCT.New();
  ct.serie = 1;
  ct.nCT = "4567";
  TinfNFCollectionItem& nf = *m.infNF.New();
  nf.CNPJ = "11222333000181";
  nf.serie = 2;
  nf.nNF = 890;
  m.infMDFeTransp.New()->chMDFe = testes::Chave(58, 3);
  EXPECT_EQ(TextoDe(Preparar(mdfe), 0, "rlmChave1"),
            "CT            22.545.265/0001-08 - 1-4567         NF            11.222.333/0001-81 - 2-890\n"
            "MDF-e         " + dfe::FormatarChaveEmBlocos(testes::Chave(58, 3)) + "         \n ");
}

// Page by page: the header, its boxes and the list titles on each; quantities, key, vehicles and
// the observation on page 1 only.
TEST_F(DAMDFeRetrato, RoadMDFeOverThreePages) {
  TMDFe mdfe = RodoviarioAutorizado();
  mdfe.infDoc.infMunDescarga.Clear();
  for (int i = 0; i < 8; ++i) {
    TinfMunDescargaCollectionItem& m = *mdfe.infDoc.infMunDescarga.New();
    m.xMunDescarga = "Municipio " + std::to_string(i + 1);
    NFes(m, 30, 100 * (i + 1));
  }
  const report::Document doc = Preparar(mdfe);
  ASSERT_EQ(doc.PageCount(), 3);
  for (int pagina = 0; pagina < 3; ++pagina) {
    const bool primeira = pagina == 0;
    EXPECT_EQ(TextoDe(doc, pagina, "rlmEmitente"), "EMPRESA DEMONSTRACAO LTDA") << pagina;
    EXPECT_EQ(TextoDe(doc, pagina, "rlsFolha"), std::to_string(pagina + 1) + "/3") << pagina;
    EXPECT_TRUE(Mostra(doc, pagina, "rllTituloDocumentos")) << pagina;
    EXPECT_EQ(Mostra(doc, pagina, "rlmPlaca"), primeira) << pagina;
    EXPECT_EQ(Mostra(doc, pagina, "rllChave"), primeira) << pagina;
    EXPECT_EQ(Mostra(doc, pagina, "rllqCTe"), primeira) << pagina;
    EXPECT_EQ(Mostra(doc, pagina, "rlmObservacao"), primeira) << pagina;
  }
}

// A municipality with more documents than a page holds: every one of them prints, each line
// within the page.
TEST_F(DAMDFeRetrato, LongListOfOneMunicipalityRunsOnOverPages) {
  TMDFe mdfe = RodoviarioAutorizado();
  mdfe.infDoc.infMunDescarga.Clear();
  TinfMunDescargaCollectionItem& m = *mdfe.infDoc.infMunDescarga.New();
  m.xMunDescarga = "Porto Alegre";
  NFes(m, 301);
  damdfe.ExibirMunicipioDescarregamento = true;
  const report::Document doc = Preparar(mdfe);
  ASSERT_GT(doc.PageCount(), 1);
  std::vector<std::string> impressas;
  int legendas = 0;
  for (int pagina = 0; pagina < doc.PageCount(); ++pagina) {
    for (const report::TextRun& t : doc.TextRuns(pagina)) {
      EXPECT_LE(t.Ink.Bottom, doc.PageHeight(pagina)) << t.Element << " on page " << pagina + 1;
      EXPECT_TRUE(t.Inside(0.5)) << t.Element << " on page " << pagina + 1;
      if (t.Element == "rlbMunicipio") ++legendas;
      if (t.Element != "rlmChave1") continue;
      for (const std::string& linha : Linhas(t.Text)) impressas.push_back(linha);
    }
  }
  EXPECT_EQ(legendas, 1);
  ASSERT_EQ(impressas.size(), 152u);  // 151 lines of two documents (the last of one) and the closing line
  EXPECT_EQ(impressas[0].substr(0, 14), "NF-e          ");
  EXPECT_EQ(impressas[150], "NF-e          " + dfe::FormatarChaveEmBlocos(testes::Chave(55, 301)) + "         ");
  EXPECT_EQ(impressas[151], " ");
}

TEST_F(DAMDFeRetrato, ModesOtherThanRoad) {
  // The waterway's vessel band repeats on every page; air and rail print no modal section.
  TMDFe aquav = Autorizado(testes::PreencherAquaviario);
  for (int i = 0; i < 8; ++i) NFes(*aquav.infDoc.infMunDescarga.New(), 30, 100 * (i + 1));
  const report::Document doc = Preparar(aquav);
  ASSERT_GE(doc.PageCount(), 2);
  EXPECT_EQ(TextoDe(doc, 0, "rllModal"), "MODAL AQUAVIÁRIO DE CARGA");
  for (int pagina = 0; pagina < doc.PageCount(); ++pagina) {
    EXPECT_EQ(TextoDe(doc, pagina, "rllCodEmbar"), "EMB1") << pagina;
    EXPECT_EQ(TextoDe(doc, pagina, "rllNomeEmbar"), "NAVIO EXEMPLO") << pagina;
    EXPECT_EQ(TextoDe(doc, pagina, "rlmNomeTermCarreg"), "TERMINAL PARANAGUA") << pagina;
    EXPECT_EQ(TextoDe(doc, pagina, "rlmNomeTermDescarreg"), "TERMINAL RIO GRANDE") << pagina;
    EXPECT_FALSE(Mostra(doc, pagina, "rlmPlaca")) << pagina;
  }
  struct Caso {
    void (*preencher)(TMDFe&);
    const char* modal;
  } casos[] = {{testes::PreencherAereo, "MODAL AÉREO DE CARGA"},
               {testes::PreencherFerroviario, "MODAL FERROVIÁRIO DE CARGA"}};
  for (const Caso& c : casos) {
    const report::Document outro = Preparar(Autorizado(c.preencher));
    EXPECT_EQ(TextoDe(outro, 0, "rllModal"), c.modal);
    EXPECT_FALSE(Mostra(outro, 0, "rlmPlaca")) << c.modal;
    EXPECT_FALSE(Mostra(outro, 0, "rllNomeEmbar")) << c.modal;
  }
}

}  // namespace
}  // namespace orvo::mdfe

namespace orvo::mdfe {
namespace {

TEST_F(DAMDFeRetrato, LogoBesideOrInPlaceOfTheIssuer) {
  const TMDFe mdfe = RodoviarioAutorizado();
  damdfe.Logo = reports::testing::PngBytes();
  TfrlDAMDFeRLRetrato form;
  form.fpMDFe = &mdfe;
  form.fpDAMDFe = &damdfe;
  report::Document doc = form.RLMDFe.Prepare();
  const auto& logo = *static_cast<report::Image*>(form.Controle("rliLogo"));
  EXPECT_NE(logo.Picture, nullptr);
  EXPECT_GT(reports::testing::PixelsDoLogo(doc.PageToPng(0, 96)), 500u) << "the logo is printed";
  EXPECT_TRUE(Mostra(doc, 0, "rlmDadosEmitente"));
  // The expanded logo takes the issuer's place.
  damdfe.ExpandeLogoMarca = true;
  doc = form.RLMDFe.Prepare();
  EXPECT_EQ(logo.Width, 317);
  EXPECT_EQ(logo.Height, 163);
  EXPECT_GT(reports::testing::PixelsDoLogo(doc.PageToPng(0, 96)), 5000u) << "the expanded logo is printed";
  EXPECT_FALSE(Mostra(doc, 0, "rlmEmitente"));
  EXPECT_FALSE(Mostra(doc, 0, "rlmDadosEmitente"));
}

}  // namespace
}  // namespace orvo::mdfe
