// nfe/reports/danfe_rl_test.cpp — the DANFE component and the portrait form: texts and pages as
// poppler reads them from the PDF, barcodes as zbar decodes them, the form's prepared state for
// the status table, and jobs as a recording print sink receives them.
#include "nfe/reports/danfe_rl.h"

#include <gtest/gtest.h>

#include "platform/report/document.h"

#include <filesystem>
#include <regex>

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/bitmap.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "nfe/reports/danfe_rl_retrato.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using dfe::TOrvoTipoEmissao;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using report::testing::PageText;
using report::testing::RunCommand;

const char* kChave = "35240511222333000181550070000012341123456780";

nfe::TNFe NotaDeTeste(int itens = 1) {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = std::string("NFe") + kChave;
  nota.Ide.serie = 7;
  nota.Ide.nNF = 1234;
  for (int i = 1; i < itens; ++i) nota.Det.New()->Prod.nItem = i + 1;
  return nota;
}

// The form prepared for a document, as it stands before the first band prints.
std::unique_ptr<TfrlDANFeRLRetrato> Preparado(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = std::make_unique<TfrlDANFeRLRetrato>(danfe.PosCanhoto);
  form->fpNFe = &nota;
  form->fpDANFe = &danfe;
  form->PrepararRelatorio();
  return form;
}

std::string DecodificarBarras(const std::filesystem::path& png) {
  return RunCommand("zbarimg --quiet --raw '" + png.string() + "' 2>/dev/null").output;
}

std::filesystem::path AmostraAutorizada() {
  return orvo::testing::SharedDataDir() / "samples/nfe/sped-nfe/nfe_layout4_com_prot.xml";
}

TEST(TfrlDANFeRLRetrato, AuthorisedSamplePrintsProtocolKeyPortalAndBarcode) {
  ASSERT_TRUE(std::filesystem::exists(AmostraAutorizada())) << AmostraAutorizada();
  nfe::TOrvoNFe componente;
  ASSERT_TRUE(componente.NotasFiscais().LoadFromFile(AmostraAutorizada().string()));
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  TempDir dir;
  danfe.SetPathPDF(dir.path().string());
  danfe.ImprimirDANFEPDF();
  const std::filesystem::path pdf = dir / "43180906929383000163550010000000261000010301-nfe.pdf";
  ASSERT_EQ(danfe.ArquivoPDF(), pdf.string());
  const std::string texto = PageText(pdf, 1);
  for (const char* esperado : {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "143180006932433 25/09/2018 16:21:05",
                               "4318 0906 9293 8300 0163 5500 1000 0000 2610 0001 0301",
                               "Consulta de autenticidade no portal nacional da NF-e", "www.nfe.fazenda.gov.br/portal",
                               "ou no site da Sefaz Autorizadora", "IDENTIFICAÇAO DO EMITENTE", "fl. 1/1", "SÉRIE 001",
                               "Nº 000.000.026", "DESTINATÁRIO / REMETENTE"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  RunCommand("pdftoppm -r 200 -f 1 -l 1 -png '" + pdf.string() + "' '" + (dir / "p").string() + "'");
  EXPECT_NE(DecodificarBarras(dir / "p-1.png").find("43180906929383000163550010000000261000010301"), std::string::npos);
}

// The issuer box keeps a company name of two lines off the address and shows the "TEL:" line,
// with the logo above the name or beside the address.
TEST(TfrlDANFeRLRetrato, IssuerBoxShowsTwoLineNameAddressAndPhone) {
  for (const bool logoEmCima : {true, false}) {
    nfe::TNFe nota = NotaDeTeste();
    nota.Emit.xNome = "COMERCIO DE MATERIAIS DE CONSTRUCAO E FERRAGENS SAO JOAO BATISTA E FILHOS LTDA";
    nota.Emit.EnderEmit.xLgr = "Avenida Doutor Professor Engenheiro Joaquim Francisco de Almeida Prado";
    nota.Emit.EnderEmit.fone = "5133334444";
    TOrvoNFeDANFeRL danfe;
    danfe.LogoemCima = logoEmCima;
    danfe.MargemEsquerda = 6, danfe.MargemDireita = 5.1, danfe.MargemSuperior = 8, danfe.MargemInferior = 8;
    auto form = std::make_unique<TfrlDANFeRLRetrato>(danfe.PosCanhoto);
    form->fpNFe = &nota;
    form->fpDANFe = &danfe;
    const report::Document doc = form->RLNFe.Prepare();
    double fimDoNome = 0, inicioDoEndereco = 1e9;
    bool telefone = false;
    for (const report::TextRun& t : doc.TextRuns(0)) {
      if (t.Element == "rlmEmitente") fimDoNome = std::max(fimDoNome, t.Ink.Bottom);
      if (t.Element == "rlmEndereco") {
        inicioDoEndereco = std::min(inicioDoEndereco, t.Ink.Top);
        EXPECT_TRUE(t.Inside(0.5)) << logoEmCima << " '" << t.Text << "'";
        telefone = telefone || t.Text.find("TEL: ") != std::string::npos;
      }
    }
    EXPECT_TRUE(telefone) << logoEmCima;
    EXPECT_GT(fimDoNome, 0) << logoEmCima;
    EXPECT_LE(fimDoNome, inicioDoEndereco) << logoEmCima;
  }
}

TEST(TfrlDANFeRLRetrato, StatusTexts) {
  const struct {
    const char* name;
    int cStat;
    TOrvoTipoEmissao tpEmis;
    bool cancelada;
    const char* motivo;  // nullptr: the status word is hidden
    const char* faixa;   // nullptr: no cancelled/denied band
    bool protocolo;      // protocol caption and value shown
    const char* descricao;
    bool aviso;
  } cases[] = {
      {"never sent", 0, TOrvoTipoEmissao::teNormal, false, "NF-E NÃO ENVIADA PARA SEFAZ", nullptr, false, nullptr, false},
      {"authorised", 100, TOrvoTipoEmissao::teNormal, false, nullptr, nullptr, true, "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
      {"cancelled 135", 135, TOrvoTipoEmissao::teNormal, false, "NF-e CANCELADA", "NF-e CANCELADA", true, nullptr, false},
      {"denied 205", 205, TOrvoTipoEmissao::teNormal, false, "NF-e DENEGADA", "NF-e DENEGADA", true, nullptr, false},
      {"Cancelada set", 100, TOrvoTipoEmissao::teNormal, true, "NF-e CANCELADA", "NF-e CANCELADA", true, nullptr, false},
      {"other code", 539, TOrvoTipoEmissao::teNormal, false, "Rejeição: Duplicidade", nullptr, false, nullptr, false},
      {"FS-DA", 0, TOrvoTipoEmissao::teFSDA, false, "", nullptr, true, "DADOS DA NF-E", true},
      {"EPEC without protocol", 0, TOrvoTipoEmissao::teDPEC, false, "", nullptr, true, "NÚMERO DE REGISTRO DO EPEC", true},
      {"EPEC with protocol", 100, TOrvoTipoEmissao::teDPEC, false, nullptr, nullptr, true,
       "PROTOCOLO DE AUTORIZAÇÃO DE USO", false},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NotaDeTeste();
    nota.procNFe.cStat = c.cStat;
    nota.procNFe.xMotivo = "Rejeição: Duplicidade";
    if (c.cStat == 100) nota.procNFe.nProt = "135240000000001";
    nota.Ide.tpEmis = c.tpEmis;
    TOrvoNFeDANFeRL danfe;
    danfe.Cancelada = c.cancelada;
    danfe.Protocolo = c.tpEmis == TOrvoTipoEmissao::teDPEC ? "EPEC-123" : "";
    auto form = Preparado(danfe, nota);
    const auto& motivo = *form->Controle("rllXmotivo");
    EXPECT_EQ(motivo.Visible, c.motivo != nullptr) << c.name;
    if (c.motivo) {
      EXPECT_EQ(form->Texto("rllXmotivo"), c.motivo) << c.name;
    }
    EXPECT_EQ(form->rlbCanceladaDenegada->Visible, c.faixa != nullptr) << c.name;
    if (c.faixa) {
      EXPECT_EQ(form->Texto("rllCanceladaDenegada"), c.faixa) << c.name;
    }
    EXPECT_EQ(form->Controle("rllDadosVariaveis3_Descricao")->Visible, c.protocolo) << c.name;
    EXPECT_EQ(form->Controle("rllDadosVariaveis3")->Visible, c.protocolo) << c.name;
    if (c.descricao) {
      EXPECT_EQ(form->Texto("rllDadosVariaveis3_Descricao"), c.descricao) << c.name;
    }
    EXPECT_EQ(form->rlbAvisoContingencia->Visible, c.aviso) << c.name;
    if (c.cStat == 0 && c.tpEmis == TOrvoTipoEmissao::teNormal) {
      EXPECT_EQ(form->Texto("rllHomologacao"), "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL") << c.name;
    }
    if (std::string(c.name) == "EPEC without protocol") {
      EXPECT_EQ(form->Texto("rllDadosVariaveis3"), "EPEC-123");
      EXPECT_EQ(form->Texto("rllAvisoContingencia"),
                "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil");
    }
    if (std::string(c.name) == "EPEC with protocol") {
      EXPECT_EQ(form->Texto("rllDadosVariaveis3"), "135240000000001 ") << "the document's protocol, no receipt time";
    }
  }
}

TEST(TfrlDANFeRLRetrato, SecurityFormPrintsTheContingencyDataBarcode) {
  nfe::TNFe nota = NotaDeTeste();
  nota.Ide.tpEmis = TOrvoTipoEmissao::teFSDA;
  nfe::TOrvoNFe componente;
  const std::string dados = componente.GerarChaveContingencia(nota);
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  auto form = Preparado(danfe, nota);
  EXPECT_EQ(form->Texto("rllDadosVariaveis3"), dfe::FormatarChaveEmBlocos(dados));
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "fs.pdf", pdf);
  const std::string texto = PageText(dir / "fs.pdf", 1);
  EXPECT_NE(texto.find("DADOS DA NF-E"), std::string::npos) << texto;
  EXPECT_NE(texto.find("DANFE em Contingência - Impresso em decorrência de problemas técnicos"), std::string::npos);
  RunCommand("pdftoppm -r 200 -png '" + (dir / "fs.pdf").string() + "' '" + (dir / "p").string() + "'");
  const std::string barras = DecodificarBarras(dir / "p-1.png");
  EXPECT_NE(barras.find(dados), std::string::npos) << barras;
  EXPECT_NE(barras.find(kChave), std::string::npos) << barras;
}

TEST(TfrlDANFeRLRetrato, Identification) {
  const struct {
    const char* name;
    bool formatar;
    double versao;
    rtl::TDateTime saida, hora;
    const char* numero;
    const char* horaSaida;
  } cases[] = {
      {"formatted, 4.00", true, 4.00, rtl::EncodeDateTime(2024, 5, 7, 8, 9, 10, 0), 0, "Nº 000.001.234", "08:09:10"},
      {"plain, 2.00", false, 2.00, rtl::EncodeDateTime(2024, 5, 7, 0, 0, 0, 0), rtl::EncodeTime(13, 14, 15, 0), "Nº 1234",
       "13:14:15"},
      {"date without time", true, 3.10, rtl::EncodeDateTime(2024, 5, 7, 0, 0, 0, 0), 0, "Nº 000.001.234", ""},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NotaDeTeste();
    nota.infNFe.Versao = c.versao;
    nota.Ide.dSaiEnt = c.saida;
    nota.Ide.hSaiEnt = c.hora;
    nota.Emit.EnderEmit.nro = "0";
    TOrvoNFeDANFeRL danfe;
    danfe.FormatarNumeroDocumento = c.formatar;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->Texto("rllNumNF0"), c.numero) << c.name;
    EXPECT_EQ(form->Texto("rllNumNF1"), c.numero) << c.name;
    EXPECT_EQ(form->Texto("rllSERIE1"), "SÉRIE 007") << c.name;
    EXPECT_EQ(form->Texto("rllSaida"), "07/05/2024") << c.name;
    EXPECT_EQ(form->Texto("rllHoraSaida"), c.horaSaida) << c.name;
    EXPECT_EQ(form->Texto("rlmEndereco").find(", 0"), std::string::npos) << c.name;
    EXPECT_EQ(form->Texto("rllRecebemosDe"),
              "RECEBEMOS DE EMPRESA DE TESTE LTDA OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO");
  }
}

TEST(TfrlDANFeRLRetrato, PickupPlaceNeedsAStreet) {
  nfe::TNFe nota = NotaDeTeste();
  nota.Retirada.xNome = "DEPOSITO";
  nota.Entrega.xLgr = "RUA DA ENTREGA";
  nota.Entrega.nro = "10";
  nota.Entrega.xCpl = "FUNDOS";
  TOrvoNFeDANFeRL danfe;
  auto form = Preparado(danfe, nota);
  EXPECT_FALSE(form->rlbRetirada->Visible);
  EXPECT_TRUE(form->rlbEntrega->Visible);
  EXPECT_EQ(form->Texto("rllEntregaEndereco"), "RUA DA ENTREGA, 10 - FUNDOS");
}

// A document of many items: the header on every page, the stub and the recipient on the first.
TEST(TfrlDANFeRLRetrato, PagesAfterTheFirst) {
  const nfe::TNFe nota = NotaDeTeste(130);
  nfe::TNFe denegada = NotaDeTeste(130);
  denegada.procNFe.cStat = 205;
  TOrvoNFeDANFeRL danfe;
  danfe.EspacoEntreProdutos = 13;
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "n.pdf", pdf);
  danfe.ImprimirDANFEPDF(pdf, &denegada);
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  ASSERT_EQ(report::testing::InfoField(report::testing::PdfInfo(dir / "n.pdf"), "Pages"), "3");
  for (int p = 1; p <= 3; ++p) {
    const std::string texto = PageText(dir / "n.pdf", p);
    EXPECT_NE(texto.find("fl. " + std::to_string(p) + "/3"), std::string::npos) << p;
    EXPECT_NE(texto.find("IDENTIFICAÇAO DO EMITENTE"), std::string::npos) << p;
    EXPECT_EQ(texto.find("RECEBEMOS DE") != std::string::npos, p == 1) << p;
    EXPECT_EQ(texto.find("DESTINATÁRIO / REMETENTE") != std::string::npos, p == 1) << p;
    EXPECT_EQ(texto.find("DADOS ADICIONAIS") != std::string::npos, p == 1) << p;
    EXPECT_EQ(texto.find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS") != std::string::npos, p > 1) << p;
    EXPECT_NE(PageText(dir / "d.pdf", p).find("NF-e DENEGADA"), std::string::npos) << "denied band on page " << p;
  }
}

TEST(TfrlDANFeRLRetrato, StubAtTheFootOfTheFirstPage) {
  const nfe::TNFe nota = NotaDeTeste(130);
  TOrvoNFeDANFeRL danfe;
  danfe.PosCanhoto = dfe::TPosRecibo::prRodape;
  danfe.EspacoEntreProdutos = 13;
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "r.pdf", pdf);
  const std::string xml = RunCommand("pdftotext -f 1 -l 1 -bbox-layout '" + (dir / "r.pdf").string() + "' -").output;
  double recebemos[4], dados[4];
  ASSERT_TRUE(report::testing::WordBox(xml, "RECEBEMOS", recebemos)) << xml;
  ASSERT_TRUE(report::testing::WordBox(xml, "ADICIONAIS", dados)) << xml;
  EXPECT_GT(recebemos[1], dados[3] + 100) << "the stub lies under the additional information box";
  EXPECT_GT(recebemos[1], 841.89 - 80) << "at the foot of the page";
  EXPECT_EQ(PageText(dir / "r.pdf", 2).find("RECEBEMOS DE"), std::string::npos);
}

TEST(TfrlDANFeRLRetrato, ContinuousFormPrintsNoTitlesFramesOrLogo) {
  const nfe::TNFe nota = NotaDeTeste();
  TOrvoNFeDANFeRL danfe;
  danfe.FormularioContinuo = true;
  auto form = Preparado(danfe, nota);
  for (const char* nome : {"rllDANFE", "rliEmitente", "rliChave", "rliLogo", "rlmEmitente", "rlmEndereco", "rliCanhoto",
                           "rllIdentificacaoEmitente", "rllChaveAcesso"})
    EXPECT_FALSE(form->Controle(nome)->Visible) << nome;
  EXPECT_TRUE(form->Controle("rllChave")->Visible);
  EXPECT_TRUE(form->Controle("rllNumNF1")->Visible);
}

TEST(TOrvoNFeDANFeRL, FormChoiceAndEanColumn) {
  using dfe::TOrvoTipoImpressao;
  const struct {
    TOrvoTipoImpressao tipo;
    bool etiqueta;
    TFormularioDANFe form;
  } cases[] = {
      {TOrvoTipoImpressao::tiPaisagem, true, TFormularioDANFe::fdPaisagem},
      {TOrvoTipoImpressao::tiSimplificado, true, TFormularioDANFe::fdSimplificado},
      {TOrvoTipoImpressao::tiRetrato, true, TFormularioDANFe::fdEtiqueta},
      {TOrvoTipoImpressao::tiRetrato, false, TFormularioDANFe::fdRetrato},
      {TOrvoTipoImpressao::tiSemGeracao, false, TFormularioDANFe::fdRetrato},
      {TOrvoTipoImpressao::tiNFCe, false, TFormularioDANFe::fdRetrato},
      {TOrvoTipoImpressao::tiMsgEletronica, false, TFormularioDANFe::fdRetrato},
  };
  for (const auto& c : cases) {
    TOrvoNFeDANFeRL danfe;
    danfe.SetTipoDANFE(c.tipo);
    danfe.Etiqueta = c.etiqueta;
    EXPECT_EQ(danfe.EscolherFormulario(), c.form) << static_cast<int>(c.tipo);
  }
  TOrvoNFeDANFeRL danfe;
  danfe.SetTipoDANFE(TOrvoTipoImpressao::tiRetrato);
  danfe.SetExibeEAN(true);
  EXPECT_FALSE(danfe.ExibeEAN());
  danfe.SetTipoDANFE(TOrvoTipoImpressao::tiPaisagem);
  danfe.SetExibeEAN(true);
  EXPECT_TRUE(danfe.ExibeEAN());
  danfe.SetTipoDANFE(TOrvoTipoImpressao::tiRetrato);
  danfe.SetTipoDANFE(TOrvoTipoImpressao::tiPaisagem);
  EXPECT_FALSE(danfe.ExibeEAN()) << "switching to portrait cleared it";
  EXPECT_EQ(danfe.Fonte().Nome, TNomeFonte::nfTimesNewRoman);
  EXPECT_EQ(danfe.Fonte().TamanhoFonteDemaisCampos, 8);
  EXPECT_EQ(danfe.LarguraCodProd, 54);
  EXPECT_EQ(danfe.AltLinhaComun, 30);
}

TEST(TOrvoNFeDANFeRL, PdfFilesNamesAndInformation) {
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  nfe::TNFe a = NotaDeTeste();
  nfe::TNFe b = NotaDeTeste();
  b.infNFe.ID = "NFe35240511222333000181550070000012351123456781";
  componente.NotasFiscais().Add()->NFe() = a;
  componente.NotasFiscais().Add()->NFe() = b;
  TempDir dir;
  danfe.PastaPrograma = dir.path().string();
  danfe.ImprimirDANFEPDF();
  const std::string pa = (dir / "pdf" / (std::string(kChave) + "-nfe.pdf")).string();
  const std::string pb = (dir / "pdf" / "35240511222333000181550070000012351123456781-nfe.pdf").string();
  EXPECT_EQ(danfe.ArquivoPDF(), pa + "\r\n" + pb);
  const std::string info = report::testing::PdfInfo(pa);
  EXPECT_EQ(report::testing::InfoField(info, "Title"), "DANFE - Nota fiscal nº 000.001.234");
  EXPECT_EQ(report::testing::InfoField(info, "Creator"), "Projeto Orvo (Componente NF-e)");
  EXPECT_EQ(report::testing::InfoField(info, "Keywords"),
            "Número:000.001.234; Data de emissão: 06/05/2024; Destinatário: CLIENTE DE TESTE; CNPJ: 12345678909; "
            "Valor total: 0,00");
  danfe.SetNomeDocumento("escolhido.pdf");
  danfe.ImprimirDANFEPDF(&a);
  EXPECT_EQ(danfe.ArquivoPDF(), (dir / "pdf" / "escolhido.pdf").string());
  EXPECT_TRUE(std::filesystem::exists(danfe.ArquivoPDF()));
  EXPECT_EQ(ExceptionMessage([&] { danfe.ImprimirDANFEPDF(static_cast<std::string*>(nullptr)); }),
            "AStream precisa estar definido");
  EXPECT_EQ(ExceptionMessage([&] { danfe.ImprimirDANFEResumido(); }),
            "ImprimirDANFEResumido não implementado em: TOrvoNFeDANFeRL");
  componente.SetDANFE(nullptr);
}

TEST(TOrvoNFeDANFeRL, OneJobRestartsNumberingPreviewPrintsNothing) {
  report::RecordingPrintSink sink;
  sink.Queues = {"padrao", "laser"};
  report::ScopedPrintSink scoped(sink);
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  componente.NotasFiscais().Add()->NFe() = NotaDeTeste(130);
  componente.NotasFiscais().Add()->NFe() = NotaDeTeste();
  danfe.MostraPreview = false;
  danfe.Impressora = "laser";
  danfe.SetNumCopias(2);
  danfe.ImprimirDANFE();
  ASSERT_EQ(sink.Jobs.size(), 1u) << "one job for both documents";
  EXPECT_EQ(sink.Jobs[0].Queue, "laser");
  EXPECT_EQ(sink.Jobs[0].Copies, 2);
  EXPECT_EQ(sink.Jobs[0].Pages, 4);
  TempDir dir;
  orvo::testing::WriteFileBytes(dir / "job.pdf", sink.Jobs[0].Pdf);
  EXPECT_NE(PageText(dir / "job.pdf", 3).find("fl. 3/3"), std::string::npos);
  EXPECT_NE(PageText(dir / "job.pdf", 4).find("fl. 1/1"), std::string::npos) << "the second document starts at 1";

  const auto antes = report::PreviewFolder();
  report::SetPreviewFolder(dir / "previa");
  danfe.MostraPreview = true;
  danfe.ImprimirDANFE();
  report::SetPreviewFolder(antes);
  EXPECT_EQ(sink.Jobs.size(), 1u) << "a preview prints nothing";
  EXPECT_TRUE(std::filesystem::exists(dir / "previa" / (std::string(kChave) + ".pdf")));
  TOrvoNFeDANFeRL vazio;
  EXPECT_NO_THROW(vazio.ImprimirDANFE()) << "no document, nothing printed";
  componente.SetDANFE(nullptr);
}

// A changed scale enlarges the form's texts and geometry by NovaEscala / 96.
TEST(TOrvoNFeDANFeRL, ScaleFollowsNovaEscala) {
  const nfe::TNFe nota = NotaDeTeste();
  TempDir dir;
  auto altura = [&](bool alterar, int escala) {
    TOrvoNFeDANFeRL danfe;
    danfe.AlterarEscalaPadrao = alterar;
    danfe.NovaEscala = escala;
    std::string pdf;
    danfe.ImprimirDANFEPDF(pdf, &nota);
    orvo::testing::WriteFileBytes(dir / "e.pdf", pdf);
    const std::string xml = RunCommand("pdftotext -bbox-layout '" + (dir / "e.pdf").string() + "' -").output;
    double caixa[4] = {0, 0, 0, 0};
    EXPECT_TRUE(report::testing::WordBox(xml, "DANFE", caixa)) << xml;
    return caixa[3] - caixa[1];
  };
  const double normal = altura(false, 144);
  EXPECT_NEAR(altura(true, 144) / normal, 1.5, 0.1);
  EXPECT_NEAR(altura(true, 96) / normal, 1.0, 0.01);
}

// Page 1 of the authorised sample against its reviewed picture (`make golden`
// runs this test with ORVO_UPDATE_GOLDEN set).
TEST(TfrlDANFeRLRetrato, MatchesGoldenImage) {
  nfe::TOrvoNFe componente;
  ASSERT_TRUE(componente.NotasFiscais().LoadFromFile(AmostraAutorizada().string()));
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  auto form = std::make_unique<TfrlDANFeRLRetrato>();
  form->fpNFe = &componente.NotasFiscais().Items(0)->NFe();
  form->fpDANFe = &danfe;
  const std::string png = form->RLNFe.Prepare().PageToPng(0, std::getenv("DPI") ? atof(std::getenv("DPI")) : 72);
  ORVO_COMPARAR_COM_IMAGEM_DE_REFERENCIA(png, "danfe_retrato.png");
  componente.SetDANFE(nullptr);
}

}  // namespace
}  // namespace orvo::reports
