// nfe/reports/danfe_evento_rl_test.cpp — the event printout: the form's prepared texts and
// visibility per event type, the PDF as poppler reads it, the key barcode as zbar decodes it, and
// the component's pairing of events with loaded documents.
#include "nfe/reports/danfe_evento_rl.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/util_strings.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using dfe::TOrvoTipoEvento;
using orvo::testing::TempDir;
using report::testing::InfoField;
using report::testing::PageText;
using report::testing::PdfInfo;
using report::testing::RunCommand;

// The key of the correction-letter sample and the identifier of its event.
const char* kChave = "53181011028793000173550010000066701204276800";
const char* kIdEvento = "1101105318101102879300017355001000006670120427680001";

std::filesystem::path AmostraCCe() {
  return orvo::testing::SharedDataDir() / "samples/nfe/sped-da/110110-53181011028793000173550010000066701204276800-1-procEventoNfe.xml";
}

nfe::TNFe NotaDaChave(const std::string& chave = kChave) {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = "NFe" + chave;
  nota.Ide.nNF = 6670;
  return nota;
}

// The clock the printing date comes from, pinned for the test's life.
struct RelogioFixo {
  rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 6, 1, 9, 8, 7, 0); });
  ~RelogioFixo() { rtl::SetLocalClock(anterior); }
};

// The event form prepared as it stands before its first band prints.
std::unique_ptr<TfrlDANFeEventoRLRetrato> Preparado(TOrvoNFeDANFeRL& danfe, const nfe::TInfEventoCollectionItem& e,
                                                    const nfe::TNFe* nota = nullptr) {
  auto form = std::make_unique<TfrlDANFeEventoRLRetrato>();
  form->fpDANFe = &danfe;
  form->fpEventoNFe = &e;
  form->fpNFe = nota;
  form->AjustarLayout();
  form->PreencherDados();
  return form;
}

std::string DecodificarBarras(const std::filesystem::path& pdf, const TempDir& dir) {
  RunCommand("pdftoppm -r 200 -f 1 -l 1 -png '" + pdf.string() + "' '" + (dir / "p").string() + "'");
  return RunCommand("zbarimg --quiet --raw '" + (dir / "p-1.png").string() + "' 2>/dev/null").output;
}

TEST(TfrlDANFeEventoRLRetrato, CorrectionLetterWithItsDocument) {
  ASSERT_TRUE(std::filesystem::exists(AmostraCCe())) << AmostraCCe();
  for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      nfe::TOrvoNFe componente;
      TOrvoNFeDANFeRL danfe;
      componente.SetDANFE(&danfe);
      ASSERT_TRUE(componente.EventoNFe().LerXML(AmostraCCe().string()));
      componente.EventoNFe().Evento[0]->InfEvento.detEvento.xCorrecao = "primeira linha|segunda linha";
      componente.NotasFiscais().Add()->NFe() = NotaDaChave();
      TempDir dir;
      danfe.SetPathPDF(dir.path().string());
      danfe.ImprimirEVENTOPDF();
      const std::filesystem::path pdf = dir / (std::string(kIdEvento) + "-procEventoNFe.pdf");
      ASSERT_EQ(danfe.ArquivoPDF(), pdf.string()) << zona;
      EXPECT_EQ(InfoField(PdfInfo(pdf), "Title"), "Evento - Nota fiscal nº 000.006.670") << zona;
      const std::string texto = PageText(pdf, 1);
      for (const char* esperado :
           {"Carta de Correcao", "Não possui valor fiscal. Simples representação do evento indicado abaixo.",
            "CONDIÇÕES DE USO", "CORREÇÃO", "EMITENTE", "EMPRESA DE TESTE LTDA", "DESTINATÁRIO / REMETENTE",
            "CLIENTE DE TESTE", "5318 1011 0287 9300 0173 5500 1000 0066 7012 0427 6800", "05/10/2018 17:34:36",
            "135 - Evento registrado e vinculado a NF-e", "353180043800804", "05/10/2018 17:34:57", "110110",
            "PRODUÇÃO", "primeira linha", "segunda linha"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << zona << ": " << esperado << "\n" << texto;
      EXPECT_NE(DecodificarBarras(pdf, dir).find(kChave), std::string::npos) << zona;

      auto form = Preparado(danfe, *componente.EventoNFe().Evento[0], &componente.NotasFiscais().Items(0)->NFe());
      EXPECT_EQ(form->Texto("rllTitulo"), "Carta de Correcao");
      EXPECT_EQ(form->Texto("rllNomeEvento"), "Carta de Correcao");
      EXPECT_NE(form->Texto("rlmCondUso").find("relacionado com:\r\nI - as variaveis"), std::string::npos)
          << form->Texto("rlmCondUso");
      EXPECT_EQ(form->Texto("rlmCorrecao"), "primeira linha\r\nsegunda linha");
      EXPECT_TRUE(form->rlbEmitente->Visible);
      EXPECT_TRUE(form->rlbDestinatario->Visible);
      EXPECT_FALSE(form->rlbJustificativa->Visible);
      componente.SetDANFE(nullptr);
    });
  }
}

// Without its document the event shows what its key holds and no party.
TEST(TfrlDANFeEventoRLRetrato, WithoutDocumentTheKeyTellsTheDocument) {
  const struct {
    const char* name;
    int cStat;
    rtl::TDateTime registro;
    bool status, dataRegistro;
  } cases[] = {
      {"answered", 135, rtl::EncodeDateTime(2018, 10, 5, 17, 34, 57, 0), true, true},
      {"no answer", 0, 0, false, false},
      {"status without date", 135, 0, true, false},
  };
  for (const auto& c : cases) {
    nfe::TInfEventoCollectionItem e;
    e.InfEvento.chNFe = kChave;
    e.InfEvento.tpEvento = TOrvoTipoEvento::teCCe;
    e.RetInfEvento.cStat = c.cStat;
    e.RetInfEvento.xMotivo = "Evento registrado";
    e.RetInfEvento.dhRegEvento = c.registro;
    TOrvoNFeDANFeRL danfe;
    auto form = Preparado(danfe, e);
    EXPECT_EQ(form->Texto("rllModeloNF"), "55") << c.name;
    EXPECT_EQ(form->Texto("rllSerieNF"), "001") << c.name;
    EXPECT_EQ(form->Texto("rllNumNF"), "000.006.670") << c.name;
    EXPECT_EQ(form->Texto("rllMesAnoEmissaoNF"), "10/18") << c.name;
    EXPECT_EQ(form->Texto("rllOrgao"), "53") << c.name << ": the key's state when the event names none";
    EXPECT_FALSE(form->rlbEmitente->Visible) << c.name;
    EXPECT_FALSE(form->rlbDestinatario->Visible) << c.name;
    EXPECT_EQ(form->Controle("rllStatusEvento")->Visible, c.status) << c.name;
    EXPECT_EQ(form->Controle("rllDataHoraRegistro")->Visible, c.dataRegistro) << c.name;
  }
  // A key cut short prints what there is of it.
  nfe::TInfEventoCollectionItem curto;
  curto.InfEvento.chNFe = "5318";
  TOrvoNFeDANFeRL danfe;
  auto form = Preparado(danfe, curto);
  EXPECT_EQ(form->Texto("rllModeloNF"), "");
  EXPECT_EQ(form->Texto("rllMesAnoEmissaoNF"), "/18");
  std::string pdf;
  EXPECT_NO_THROW(TfrlDANFeEventoRL::SalvarPDF(danfe, curto, pdf));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
}

TEST(TfrlDANFeEventoRLRetrato, ContentByEventType) {
  const std::string ref = "35250311222333000181550010000001231123456781";
  const struct {
    TOrvoTipoEvento tipo;
    const char* titulo;        // nullptr: the event's own description
    const char* cabecalho;     // heading of the conditions block; nullptr: hidden
    const char* justificativa;  // nullptr: band hidden
    const char* condUso;
    bool correcao;  // the correction band and its label
  } cases[] = {
      {TOrvoTipoEvento::teCancelamento, nullptr, "CONDIÇÕES DE USO", "Erro na emissao", "", true},
      {TOrvoTipoEvento::teCancSubst, nullptr, "CONDIÇÕES DE USO", "Erro na emissao\r\n35250311222333000181550010000001231123456781",
       "", true},
      {TOrvoTipoEvento::teManifDestCiencia, nullptr, "CONDIÇÕES DE USO", "", "", true},
      {TOrvoTipoEvento::teEPECNFe, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", "DESCRIÇÃO", nullptr,
       "Destinatário    : 12345678909\nValor da Nota   : 1.234.567,89\nValor do ICMS   : 18,00\n"
       "Valor do ICMS ST: 0,00",
       true},
      {TOrvoTipoEvento::teCanPedProrrog1, nullptr, "Identificação do Pedido Cancelado", "", "ID1111", true},
      {TOrvoTipoEvento::teComprEntregaNFe, nullptr, "DESCRIÇÃO", "",
       "Destinatário: RECEBEDOR\nData/Hora   : 2025-03-07T14:05:09\nNum. Doc.   : 123", true},
      {TOrvoTipoEvento::teAtorInteressadoNFe, nullptr, "ATOR", "", "CNPJ/CPF: 11222333000181\nCNPJ/CPF: 12345678909",
       true},
      {TOrvoTipoEvento::teInsucessoEntregaNFe, nullptr, nullptr, "Cliente ausente", "", false},
      {TOrvoTipoEvento::teConcFinanceira, nullptr, nullptr, "", "", false},
  };
  for (const auto& c : cases) {
    nfe::TInfEventoCollectionItem e;
    nfe::TInfEvento& inf = e.InfEvento;
    inf.chNFe = kChave;
    inf.tpEvento = c.tipo;
    nfe::TDetEvento& d = inf.detEvento;
    d.descEvento = "Descricao do evento";
    d.xJust = "Erro na emissao";
    d.chNFeRef = ref;
    d.dest.CNPJCPF = "12345678909";
    d.vNF = rtl::Currency(1234567.89);
    d.vICMS = rtl::Currency(18);
    d.idPedidoCancelado = "ID1111";
    d.xNome = "RECEBEDOR";
    d.dhEntrega = rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0);
    d.nDoc = "123";
    d.autXML.New()->CNPJCPF = "11222333000181";
    d.autXML.New()->CNPJCPF = "12345678909";
    d.xJustMotivo = "Cliente ausente";
    TOrvoNFeDANFeRL danfe;
    auto form = Preparado(danfe, e);
    const std::string nome = inf.TipoEvento();
    EXPECT_EQ(form->Texto("rllTitulo"), c.titulo ? c.titulo : "Descricao do evento") << nome;
    EXPECT_EQ(form->Texto("rllNomeEvento"), form->Texto("rllTitulo")) << nome;
    EXPECT_EQ(form->Controle("RLLabel21")->Visible, c.cabecalho != nullptr) << nome;
    EXPECT_EQ(form->Controle("rlmCondUso")->Visible, c.cabecalho != nullptr) << nome;
    EXPECT_EQ(form->Controle("RLDraw50")->Visible, c.cabecalho != nullptr) << nome;
    if (c.cabecalho) {
      EXPECT_EQ(form->Texto("RLLabel21"), c.cabecalho) << nome;
    }
    EXPECT_EQ(form->Texto("rlmCondUso"), c.condUso) << nome;
    EXPECT_EQ(form->rlbCorrecao->Visible, c.correcao) << nome;
    EXPECT_EQ(form->Controle("RLLabel6")->Visible, c.correcao) << nome;
    if (c.justificativa) {
      EXPECT_EQ(form->Texto("rlmJustificativa"), c.justificativa) << nome;
    }
    const bool comJustificativa = c.tipo != TOrvoTipoEvento::teEPECNFe && c.tipo != TOrvoTipoEvento::teCCe;
    EXPECT_EQ(form->rlbJustificativa->Visible, comJustificativa) << nome;
  }
}

TEST(TfrlDANFeEventoRLRetrato, FontChoiceAndFooter) {
  nfe::TInfEventoCollectionItem e;
  e.InfEvento.chNFe = kChave;
  e.InfEvento.tpEvento = TOrvoTipoEvento::teCancelamento;
  const nfe::TNFe nota = NotaDaChave();
  TOrvoNFeDANFeRL times;
  auto normal = Preparado(times, e, &nota);
  TOrvoNFeDANFeRL courier;
  courier.Fonte().Nome = TNomeFonte::nfCourierNew;
  courier.Fonte().Negrito = true;
  auto menor = Preparado(courier, e, &nota);
  for (const char* nome : {"rllTitulo", "rllCabecalhoLinha1", "rllModeloNF", "rllModeloNF_Titulo", "rllEmitNome",
                           "rlmJustificativa", "rllSistema"}) {
    const report::Font& a = *FonteDe(*normal->Controle(nome));
    const report::Font& b = *FonteDe(*menor->Controle(nome));
    EXPECT_EQ(a.Name, "Times New Roman") << nome;
    EXPECT_EQ(b.Name, "Courier New") << nome;
    EXPECT_DOUBLE_EQ(b.Size, a.Size - 1) << nome;
  }
  EXPECT_FALSE(FonteDe(*normal->Controle("rllModeloNF"))->Bold) << "values lose their style without Negrito";
  EXPECT_TRUE(FonteDe(*menor->Controle("rllModeloNF"))->Bold);

  RelogioFixo relogio;
  const struct {
    const char *sistema, *usuario;
    bool mostraSistema, mostraUsuario;
  } rodapes[] = {{"", "", false, false}, {"Meu Sistema", "", true, false}, {"", "ana", false, true}};
  for (const auto& r : rodapes) {
    TOrvoNFeDANFeRL danfe;
    danfe.Sistema = r.sistema;
    danfe.Usuario = r.usuario;
    auto form = Preparado(danfe, e);
    EXPECT_EQ(form->Controle("rllSistema")->Visible, r.mostraSistema) << r.sistema;
    EXPECT_EQ(form->Controle("rllUsuario")->Visible, r.mostraUsuario) << r.usuario;
    EXPECT_EQ(form->Texto("rllUsuario"), std::string("DATA / HORA DA IMPRESSÃO: 01/06/2024 09:08:07 - ") + r.usuario);
  }
}

// Printing pairs every event with the loaded document of its key, or prints it alone.
TEST(TOrvoNFeDANFeRL, EventsArePrintedWithTheirDocuments) {
  report::RecordingPrintSink sink;
  sink.Queues = {"padrao"};
  report::ScopedPrintSink scoped(sink);
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  danfe.MostraPreview = false;
  const std::string outra = "35240511222333000181550070000012341123456780";
  for (const std::string& chave : {std::string(kChave), outra}) {
    nfe::TInfEventoCollectionItem& e = *componente.EventoNFe().Evento.New();
    e.InfEvento.chNFe = chave;
    e.InfEvento.tpEvento = TOrvoTipoEvento::teCancelamento;
    e.InfEvento.id = "ID110111" + chave + "01";
  }
  componente.NotasFiscais().Add()->NFe() = NotaDaChave(outra);
  danfe.ImprimirEVENTO();
  ASSERT_EQ(sink.Jobs.size(), 2u) << "one job an event";
  TempDir dir;
  orvo::testing::WriteFileBytes(dir / "a.pdf", sink.Jobs[0].Pdf);
  orvo::testing::WriteFileBytes(dir / "b.pdf", sink.Jobs[1].Pdf);
  EXPECT_EQ(PageText(dir / "a.pdf", 1).find("EMITENTE"), std::string::npos) << "no document has its key";
  EXPECT_NE(PageText(dir / "b.pdf", 1).find("EMPRESA DE TESTE LTDA"), std::string::npos);
  EXPECT_EQ(sink.Jobs[1].Title, "Evento - Nota fiscal nº 000.006.670");

  // A preview is a PDF named as the event's PDF (apart from its document's DANFE preview, named
  // by the key); nothing is printed.
  const auto antes = report::PreviewFolder();
  report::SetPreviewFolder(dir / "previa");
  danfe.MostraPreview = true;
  danfe.ImprimirEVENTO();
  report::SetPreviewFolder(antes);
  danfe.MostraPreview = false;
  EXPECT_EQ(sink.Jobs.size(), 2u);
  for (const std::string& chave : {std::string(kChave), outra})
    EXPECT_TRUE(std::filesystem::exists(dir / "previa" / ("110111" + chave + "01-procEventoNFe.pdf"))) << chave;
  EXPECT_FALSE(std::filesystem::exists(dir / "previa" / (outra + ".pdf")));

  danfe.SetPathPDF(dir.path().string());
  danfe.ImprimirEVENTOPDF();
  EXPECT_EQ(danfe.ArquivoPDF(), (dir / ("110111" + std::string(kChave) + "01-procEventoNFe.pdf")).string() + "\r\n" +
                                    (dir / ("110111" + outra + "01-procEventoNFe.pdf")).string());

  // Into bytes without a document: one PDF, a page an event, each with its document or none.
  std::string todos;
  danfe.ImprimirEVENTOPDF(todos);
  orvo::testing::WriteFileBytes(dir / "todos.pdf", todos);
  EXPECT_EQ(InfoField(PdfInfo(dir / "todos.pdf"), "Pages"), "2");
  EXPECT_EQ(PageText(dir / "todos.pdf", 1).find("EMITENTE"), std::string::npos);
  EXPECT_NE(PageText(dir / "todos.pdf", 2).find("EMPRESA DE TESTE LTDA"), std::string::npos);

  // Into bytes with a document: only the event of its key; with a document no event names, the
  // batch's first event alone.
  const nfe::TNFe& nota = componente.NotasFiscais().Items(0)->NFe();
  std::string bytes;
  danfe.ImprimirEVENTOPDF(bytes, &nota);
  orvo::testing::WriteFileBytes(dir / "c.pdf", bytes);
  EXPECT_NE(PageText(dir / "c.pdf", 1).find("7000 0012 3411 2345 6780"), std::string::npos);
  const nfe::TNFe estranha = NotaDaChave("35240511222333000181550070000099991123456789");
  bytes.clear();
  danfe.ImprimirEVENTOPDF(bytes, &estranha);
  orvo::testing::WriteFileBytes(dir / "d.pdf", bytes);
  const std::string d = PageText(dir / "d.pdf", 1);
  EXPECT_NE(d.find("0066 7012 0427 6800"), std::string::npos) << d;
  EXPECT_EQ(d.find("EMITENTE"), std::string::npos);
  componente.SetDANFE(nullptr);
}

}  // namespace
}  // namespace orvo::reports
