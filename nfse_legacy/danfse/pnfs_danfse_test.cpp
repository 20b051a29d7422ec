// nfse_legacy/danfse/pnfs_danfse_test.cpp — the older component's DANFSe printer with the report
// engine writing real PDFs (read back with pdftotext and pdfinfo, the QR code with zbarimg), a
// recording print sink, an injected clock and NFS-e read by the ABRASF 2.0x reader from
// hand-written XML: the link with the component, print jobs, PDF names and folders, the line-break
// marks of paper and PDF, and what the form writes in its fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_retrato.h"
#include "nfse_legacy/danfse/pnfs_danfse_test_support.h"
#include "reports/common/formularios_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using teste_danfse::NotaDoDANFSe;

// ---- The link with the component -----------------------------------------------------------

TEST(DANFSeLegadoLigacao, BothSidesPointAtEachOtherAndForgetWhatGoes) {
  TOrvoNFSe a, b;
  TOrvoNFSeDANFSeRL danfse;
  danfse.SetOrvoNFSe(&a);
  EXPECT_EQ(a.DANFSE(), &danfse);

  // Another component taking the printer unlinks the first.
  b.SetDANFSE(&danfse);
  EXPECT_EQ(danfse.OrvoNFSe(), &b);
  EXPECT_EQ(a.DANFSE(), nullptr);

  // Another printer taking the component unlinks the first printer.
  TOrvoNFSeDANFSeRL outro;
  b.SetDANFSE(&outro);
  EXPECT_EQ(outro.OrvoNFSe(), &b);
  EXPECT_EQ(danfse.OrvoNFSe(), nullptr);

  foundation::TOrvoComponent qualquer;
  EXPECT_EQ(ExceptionMessage([&] { danfse.SetOrvoNFSe(&qualquer); }), "OrvoDANFSe.NFSe deve ser do tipo TOrvoNFSe");
  EXPECT_EQ(danfse.OrvoNFSe(), nullptr);

  // Whichever goes first leaves the other without a link (ASan sees any dangling pointer).
  {
    auto componente = std::make_unique<TOrvoNFSe>();
    componente->SetDANFSE(&danfse);
    componente.reset();
    EXPECT_EQ(danfse.OrvoNFSe(), nullptr);
  }
  {
    auto impressora = std::make_unique<TOrvoNFSeDANFSeRL>();
    impressora->SetOrvoNFSe(&a);
    impressora.reset();
    EXPECT_EQ(a.DANFSE(), nullptr);
  }
}

TEST(DANFSeLegadoLigacao, InterfaceOperationsRaiseTheirNames) {
  TOrvoNFSeDANFSeClass interface;
  TOrvoNFSeDANFSeRL impressora;
  EXPECT_EQ(ExceptionMessage([&] { interface.VisualizarDANFSe(); }), "VisualizarDANFSe");
  EXPECT_EQ(ExceptionMessage([&] { interface.ImprimirDANFSe(); }), "ImprimirDANFSe");
  EXPECT_EQ(ExceptionMessage([&] { interface.ImprimirDANFSePDF(); }), "ImprimirDANFSePDF");
  // No preview through it on the printer either.
  EXPECT_EQ(ExceptionMessage([&] { impressora.VisualizarDANFSe(); }), "VisualizarDANFSe");
  // Without a component nothing is printed.
  for (auto imprimir : {&TOrvoNFSeDANFSeRL::ImprimirDANFSe, &TOrvoNFSeDANFSeRL::ImprimirDANFSePDF})
    EXPECT_EQ(ExceptionMessage([&] { (impressora.*imprimir)(nullptr); }), "Componente OrvoNFSe não associado ao DANFSe.");
}

// ---- Print jobs ------------------------------------------------------------------------------

class DANFSeLegado : public teste_danfse::DANFSeLegadoTeste {};

TEST_F(DANFSeLegado, ThreeNotesPrintAsOneJobEachNumberedFromPageOne) {
  for (const char* numero : {"88", "89", "90"}) {
    NotaDoDANFSe n;
    n.numero = numero;
    Ler(n);
  }
  nfse.NotasFiscais().Imprimir();  // the note list prints through the linked printer
  ASSERT_EQ(sink.Jobs.size(), 1u);
  const auto& job = sink.Jobs[0];
  EXPECT_EQ(job.Pages, 3);
  EXPECT_EQ(job.Title, "NFS-e: 88");
  const std::string pdf = EmArquivo(job.Pdf, "job.pdf");
  for (int pagina = 1; pagina <= 3; ++pagina) {
    const std::string texto = TextoDoPDF(pdf, pagina);
    EXPECT_NE(texto.find("1/1"), std::string::npos) << pagina << "\n" << texto;
    EXPECT_NE(texto.find("000000000" + std::to_string(87 + pagina)), std::string::npos) << pagina;
  }
}

TEST_F(DANFSeLegado, AnEmptyListPrintsNothing) {
  danfse.ImprimirDANFSe();
  danfse.ImprimirDANFSePDF();
  EXPECT_TRUE(sink.Jobs.empty());
  EXPECT_TRUE(fs::is_empty(pasta.path()));
  EXPECT_EQ(danfse.ArquivoPDF(), "");
}

TEST_F(DANFSeLegado, PreviewGoesToThePreviewFolderAsDANFe) {
  orvo::testing::TempDir previa;
  const fs::path anterior = report::PreviewFolder();
  report::SetPreviewFolder(previa.path());
  danfse.MostraPreview = true;
  TNFSe& nota = Ler();
  danfse.ImprimirDANFSe(&nota);
  report::SetPreviewFolder(anterior);
  EXPECT_TRUE(sink.Jobs.empty());
  ASSERT_TRUE(fs::exists(previa / "DANFe.pdf"));
  EXPECT_NE(TextoDoPDF((previa / "DANFe.pdf").string()).find("00000000088"), std::string::npos);
}

// ---- PDF files -------------------------------------------------------------------------------

TEST_F(DANFSeLegado, PdfIsNamedByTheNoteAndCarriesItsInformation) {
  TNFSe& nota = Ler();
  nfse.NotasFiscais().Items(0).ImprimirPDF();
  const std::string esperado = foundation::PastaComBarra(pasta.path().string()) + "88K-nfse.pdf";
  EXPECT_EQ(danfse.ArquivoPDF(), esperado);
  ASSERT_TRUE(fs::exists(esperado));
  const std::string info = report::testing::PdfInfo(esperado);
  EXPECT_EQ(report::testing::InfoField(info, "Title"), "NFSe - 88");
  EXPECT_EQ(report::testing::InfoField(info, "Keywords"),
            "Número:88; Data de emissão: 30/11/2023; Tomador: Padaria Pão Quente Ltda; CNPJ: 11222333000181; "
            "Valor total: 1.500,00");
  EXPECT_EQ(report::testing::InfoField(info, "Creator"), "Projeto Orvo (Componente NFS-e)");
  EXPECT_EQ(nota.Numero, "88");
}

// Every note of a run under one NomeDocumento: the first keeps the name, the others are numbered,
// none overwrites another.
TEST_F(DANFSeLegado, NamedDocumentOfSeveralNotesKeepsEachNote) {
  for (const char* numero : {"88", "89"}) {
    NotaDoDANFSe n;
    n.numero = numero;
    Ler(n);
  }
  danfse.SetNomeDocumento("lote");
  danfse.ImprimirDANFSePDF();
  const std::string primeiro = (pasta / "lote-nfse.pdf").string(), segundo = (pasta / "lote-2-nfse.pdf").string();
  EXPECT_EQ(danfse.ArquivoPDF(), foundation::PastaComBarra(pasta.path().string()) + "lote-2-nfse.pdf");
  ASSERT_TRUE(fs::exists(primeiro));
  ASSERT_TRUE(fs::exists(segundo));
  EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(primeiro), "Title"), "NFSe - 88");
  EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(segundo), "Title"), "NFSe - 89");
}

// Two notes of one number, the second saved beside the first under a name of its RPS: each DANFSe
// is named as its note's file, the second never over the first.
TEST_F(DANFSeLegado, ANoteSavedBesideAnotherOfItsNumberHasItsOwnPdf) {
  for (int i = 0; i < 2; ++i) Ler();
  nfse.NotasFiscais().Items(1).NomeArq = (pasta / "88K-rps7K-nfse.xml").string();
  danfse.ImprimirDANFSePDF();
  EXPECT_TRUE(fs::exists(pasta / "88K-nfse.pdf"));
  EXPECT_TRUE(fs::exists(pasta / "88K-rps7K-nfse.pdf"));
  EXPECT_EQ(danfse.ArquivoPDF(), foundation::PastaComBarra(pasta.path().string()) + "88K-rps7K-nfse.pdf");
  // Read back from its file, saved by the number alone where the city's reply named no series.
  nfse.NotasFiscais().Items(1).NomeArq = (pasta / "88-rps7K-nfse.xml").string();
  danfse.ImprimirDANFSePDF(&nfse.NotasFiscais().Items(1).NFSe());
  EXPECT_EQ(danfse.ArquivoPDF(), foundation::PastaComBarra(pasta.path().string()) + "88-rps7K-nfse.pdf");
}

// A number from outside that names a path stays a plain name inside the PDF folder.
TEST_F(DANFSeLegado, NoteIdentifierStaysInsideThePdfFolder) {
  // A number no ABRASF note can carry (the reader refuses it) held by a note of another layout.
  TNFSe& nota = Ler();
  nota.Numero = "../../fora";
  danfse.ImprimirDANFSePDF(&nota);
  EXPECT_EQ(fs::path(danfse.ArquivoPDF()).parent_path(), fs::path(foundation::PastaSemBarra(pasta.path().string())));
  EXPECT_TRUE(fs::exists(danfse.ArquivoPDF())) << danfse.ArquivoPDF();
}

TEST_F(DANFSeLegado, PdfFolderFollowsTheFileRulesOfTheFirstNote) {
  danfse.UsaSeparadorPathPDF = true;
  TArquivosConfNFSe& arquivos = nfse.Configuracoes().Arquivos();
  arquivos.AdicionarLiteral = true;
  arquivos.SepararPorCNPJ = true;
  const std::string base = foundation::PastaComBarra(pasta.path().string());
  // No note: no sub-folder.
  EXPECT_EQ(danfse.PathPDF(), base);
  Ler();
  // The issuer's CNPJ and the literal, in the order the file rules give them.
  EXPECT_EQ(danfse.PathPDF(), base + "12345678000195/NFSe/");
  // The dated sub-folder: the note's emission with EmissaoPathNFSe, else today (the tests' clock).
  arquivos.AdicionarLiteral = false;
  arquivos.SepararPorCNPJ = false;
  arquivos.SetSepararPorMes(true);
  arquivos.OrdenacaoPath.Clear();  // the order is taken from the flags again
  EXPECT_EQ(danfse.PathPDF(), base + "202312/");
  arquivos.EmissaoPathNFSe = true;
  EXPECT_EQ(danfse.PathPDF(), base + "202311/");
}

TEST_F(DANFSeLegado, PdfFolderThatCannotBeMadeIsReported) {
  orvo::testing::WriteFileBytes(pasta / "arquivo", "x");
  danfse.SetPathPDF((pasta / "arquivo" / "sub").string());
  TNFSe& nota = Ler();
  const std::string erro = ExceptionMessage([&] { danfse.ImprimirDANFSePDF(&nota); });
  EXPECT_EQ(erro.rfind("Erro ao gerar PDF. Diretório: ", 0), 0u) << erro;
  EXPECT_NE(erro.find("arquivo/sub"), std::string::npos) << erro;
  EXPECT_NE(erro.find(" não pode ser criado"), std::string::npos) << erro;
}

// ---- Line-break marks --------------------------------------------------------------------------

// Paper breaks at the provider file's mark, PDF at the web-service setting's; either ignoring case.
TEST_F(DANFSeLegado, PaperAndPdfBreakTheDescriptionAtTheirOwnMarks) {
  NotaDoDANFSe n;
  n.discriminacao = "linha1|linha2";
  TNFSe& nota = Ler(n);
  danfse.ImprimirDANFSePDF(&nota);
  const std::string pdf = TextoDoPDF(danfse.ArquivoPDF());
  EXPECT_NE(pdf.find("linha1\n"), std::string::npos) << pdf;
  danfse.ImprimirDANFSe(&nota);
  ASSERT_EQ(sink.Jobs.size(), 1u);
  const std::string papel = TextoDoPDF(EmArquivo(sink.Jobs[0].Pdf, "papel.pdf"));
  EXPECT_NE(papel.find("linha1|linha2"), std::string::npos) << papel;

  // A mark of letters is found whatever their case.
  nfse.Configuracoes().Geral().ConfigGeral.QuebradeLinha = "<br>";
  nota.Servico.Discriminacao = "primeira<BR>segunda";
  danfse.ImprimirDANFSe(&nota);
  ASSERT_EQ(sink.Jobs.size(), 2u);
  const std::string maiusculas = TextoDoPDF(EmArquivo(sink.Jobs[1].Pdf, "br.pdf"));
  EXPECT_NE(maiusculas.find("primeira\n"), std::string::npos) << maiusculas;
  EXPECT_EQ(maiusculas.find("<BR>"), std::string::npos) << maiusculas;
}

// ---- What the form writes ----------------------------------------------------------------------

TEST(DANFSeLegadoFormulario, CompetenceByItsLength) {
  const struct {
    const char* competencia;
    const char* impressa;
  } casos[] = {{"202311", "11/2023"},     {"2023-11-30", "11/2023"}, {"30/11/2023", "11/2023"},
               {"11/2023", "11/2023"},    {"30-11-2023", "11-2023"}, {"2023-11-30T10:00:00", "11/2023"},
               {"", ""},                    {"2023", "/2023"}};
  for (const auto& c : casos) EXPECT_EQ(TfrlDANFSeRLRetrato::Competencia(c.competencia), c.impressa) << c.competencia;
}

TEST(DANFSeLegadoFormulario, QRCodeTextChoice) {
  const struct {
    const char* link;
    const char* outras;
    const char* codigo;
  } casos[] = {
      {"https://a.test/x", "veja http://b.test", "https://a.test/x"},
      {"Consulta: HTTP://a.test/x", "", "HTTP://a.test/x"},
      {"", "Consulte em http://b.test/y?n=1", "http://b.test/y?n=1"},
      {"", "https://b.test", ""},  // only the link's secure address counts
      {"www.a.test", "sem endereço", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TfrlDANFSeRLRetrato::LinkDoQRCode(c.link, c.outras), c.codigo) << c.link << " / " << c.outras;
}

class DANFSeLegadoCampos : public teste_danfse::DANFSeLegadoTeste {
 protected:
  // The form laid out for the note: its fields hold what the handlers wrote.
  TfrlDANFSeRLRetrato& Preparar(TNFSe& nota) {
    form = std::make_unique<TfrlDANFSeRLRetrato>();
    form->fpNFSe = &nota;
    form->fpDANFSe = &danfse;
    TfrlDANFSeRLRetrato::QuebradeLinha(";");
    form->RLNFSe.Prepare();
    return *form;
  }
  std::string Texto(const std::string& nome) const { return form->Texto(nome); }
  bool Visivel(const std::string& nome) const { return form->Controle(nome)->Visible; }
  std::unique_ptr<TfrlDANFSeRLRetrato> form;
};

TEST_F(DANFSeLegadoCampos, NoticeOfEnvironmentAndCancellation) {
  const struct {
    TnfseSimNao producao;
    bool comDataDeCancelamento;
    bool canceladaNaImpressora;
    const char* aviso;  // empty: none
  } casos[] = {
      {snSim, false, false, ""},
      {snNao, false, false, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
      {snNao, true, false, "NFS-e CANCELADA"},
      {snSim, true, false, "NFS-e CANCELADA"},
      {snSim, false, true, "NFS-e CANCELADA"},
  };
  for (const auto& c : casos) {
    NotaDoDANFSe n;
    if (c.comDataDeCancelamento) n.cancelamento = "2023-12-01T10:00:00";
    TNFSe& nota = Ler(n, c.producao);
    danfse.Cancelada = c.canceladaNaImpressora;
    Preparar(nota);
    SCOPED_TRACE(c.aviso);
    EXPECT_EQ(Visivel("pnlAviso"), *c.aviso != '\0');
    if (*c.aviso) {
      EXPECT_EQ(Texto("rllMsgTeste"), c.aviso);
    }
  }
}

TEST_F(DANFSeLegadoCampos, NumberHeadingAndCompetenceOfTheNote) {
  NotaDoDANFSe n;
  n.competencia = "202311";
  TNFSe& nota = Ler(n);
  // A number with a letter, as other layouts may hold (the ABRASF reader refuses it).
  nota.Numero = "12A";
  Preparar(nota);
  EXPECT_EQ(Texto("rllNumNF0"), "00000000000");
  EXPECT_EQ(Texto("rllNumNF0Ent"), "00000000000");
  EXPECT_EQ(Texto("rllCompetencia"), "11/2023");
  EXPECT_EQ(Texto("rllEmissao"), "30/11/2023 14:35");
  EXPECT_EQ(Texto("rllMunicipioPrestacaoServico"), "Joinville/SC");
  EXPECT_EQ(Texto("rllResumoCanhotoRPS"), "Emissão:30/11/23-Tomador:Padaria Pão Quente Ltda-Total:1.440,25");
  EXPECT_EQ(form->RLNFSe.Title, "NFS-e: 12A");
}

TEST_F(DANFSeLegadoCampos, PrinterTextsStandInForWhatTheNoteLacks) {
  TNFSe& nota = Ler();
  nota.PrestadorServico = TDadosPrestador();
  nota.Tomador.Endereco.Endereco.clear();
  nota.Tomador.Endereco.Complemento.clear();
  nota.Tomador.Contato = TContato();
  nota.Tomador.IdentificacaoTomador.InscricaoMunicipal.clear();
  danfse.RazaoSocial = "Prestadora Configurada";
  danfse.CNPJ_Prestador = "98765432000198";
  danfse.InscMunicipal = "1122";
  danfse.Endereco = "Rua Configurada, 5 ";
  danfse.Complemento = "Fundos";
  danfse.Fone = "4732221111";
  danfse.Municipio = "Joinville";
  danfse.UF = "SC";
  danfse.EMail_Prestador = "p@p.test";
  danfse.T_Endereco = " Rua do Tomador, 7";
  danfse.T_Complemento = "Casa";
  danfse.T_Fone = "4788887777";
  danfse.T_Email = "t@t.test";
  danfse.T_InscMunicipal = "3344";
  danfse.T_InscEstadual = "5566";
  Preparar(nota);
  const struct {
    const char* campo;
    const char* texto;
  } casos[] = {
      {"rllPrestNome", "Prestadora Configurada"},
      {"rllPrestCNPJ", "98.765.432/0001-98"},
      {"rllPrestInscMunicipal", "1122"},
      {"rllPrestEndereco", "Rua Configurada, 5"},
      {"rllPrestComplemento", "Fundos"},
      {"rllPrestTelefone", "(47)3222-1111"},
      {"rllPrestMunicipio", "Joinville"},
      {"rllPrestUF", "SC"},
      {"rllPrestEmail", "p@p.test"},
      {"rllPrestNomeEnt", "Prestadora Configurada"},
      {"rllTomaEndereco", "Rua do Tomador, 7 - CEP: 89204-100"},
      {"rllTomaComplemento", "Casa"},
      {"rllTomaTelefone", "(47)8888-7777"},
      {"rllTomaEmail", "t@t.test"},
      {"rllTomaInscMunicipal", "3344"},
      {"rllTomaInscEstadual", "5566"},
      {"rllTomaMunicipio", "4209102 - Joinville/SC"},  // the note's, always
  };
  for (const auto& c : casos) EXPECT_EQ(Texto(c.campo), c.texto) << c.campo;
}

TEST_F(DANFSeLegadoCampos, TheNoteOwnDataWinsAndTheTakerDocumentIsMaskedByItsLength) {
  TNFSe& nota = Ler();
  danfse.RazaoSocial = "Nao usada";
  Preparar(nota);
  EXPECT_EQ(Texto("rllPrestNome"), "Oficina Vestrel Serviços Ltda");
  EXPECT_EQ(Texto("rllPrestEndereco"), "Rua das Palmeiras, 120 - Centro - CEP: 89201-000");
  EXPECT_EQ(Texto("rllPrestMunicipio"), "4209102 - Joinville/SC");  // the note's IBGE code and city name
  EXPECT_EQ(Texto("rllTomaEndereco"), "Av. Brasil, 900 - América - CEP: 89204-100");
  const struct {
    const char* documento;
    const char* impresso;
  } casos[] = {{"11222333000181", "11.222.333/0001-81"}, {"12345678909", "123.456.789-09"}, {"", ""}};
  for (const auto& c : casos) {
    nota.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    Preparar(nota);
    EXPECT_EQ(Texto("rllTomaCNPJ"), c.impresso) << c.documento;
  }
}

TEST_F(DANFSeLegadoCampos, ServiceCodeBoxWithTheActivity) {
  const struct {
    const char* descricaoItem;
    const char* atividade;
    const char* tributacao;
    bool titulo;
    const char* tituloTexto;
    const char* memo;
  } casos[] = {
      {"Lubrificação", "", "", true, "Código do Serviço:", "14.01 - Lubrificação"},
      {"Lubrificação", "Oficina", "Manutenção", true, "Código do Serviço:", "Atividade: Oficina\n14.01 - Lubrificação"},
      {"", "Oficina", "", true, "Atividade:", "Oficina"},
      {"", "", "", false, "", ""},
  };
  TNFSe& nota = Ler();
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.descricaoItem) + "/" + c.atividade);
    nota.Servico.xItemListaServico = c.descricaoItem;
    nota.Servico.xCodigoTributacaoMunicipio = c.tributacao;
    danfse.Atividade = c.atividade;
    Preparar(nota);
    EXPECT_EQ(Visivel("rllCodServico_Titulo"), c.titulo);
    if (c.titulo) {
      EXPECT_EQ(Texto("rllCodServico_Titulo"), c.tituloTexto);
    }
    EXPECT_EQ(Texto("rlmCodServico"), c.memo);
    EXPECT_EQ(Visivel("rlmCodTributacaoMunicipio"), *c.tributacao != '\0');
    // Without the municipality's code the service codes take its room.
    const double altura = form->Controle("rlmCodServico")->Height;
    if (*c.tributacao)
      EXPECT_EQ(Texto("rlmCodTributacaoMunicipio"), c.tributacao);
    else
      EXPECT_GE(altura, 65);
  }
}

TEST_F(DANFSeLegadoCampos, ValuesTaxesAndNature) {
  TNFSe& nota = Ler();
  nota.NaturezaOperacao = no1;
  Preparar(nota);
  const struct {
    const char* campo;
    const char* texto;
  } casos[] = {
      {"rllValorServicos1", "1.500,00"},    {"rllRetencoesFederais", "59,75"}, {"rllValorLiquido", "1.440,25"},
      {"rllAliquota", "2,00"},              {"rllISSReter", "2 - Não"},        {"rllValorISS", "30,00"},
      {"rllValorPIS", "9,75"},              {"rllValorCOFINS", "45,00"},       {"rllValorCSLL", "5,00"},
      {"rllValorTotal", "VALOR TOTAL DA NOTA = R$ 1.500,00"},
      {"rlmNaturezaOperacao", "1 - Tributação no município"},
      {"rllRegimeEspecial", "1 - Microempresa municipal"},
      {"rllOpcaoSimples", "Não"},
  };
  for (const auto& c : casos) EXPECT_EQ(Texto(c.campo), c.texto) << c.campo;
  EXPECT_TRUE(Visivel("rllNaturezaOperacao_Titulo"));
  EXPECT_FALSE(Visivel("pnlConstrucaoCivil"));

  // A nature without a caption hides its title; a construction code shows its box.
  nota.NaturezaOperacao = no0;
  nota.ConstrucaoCivil.Art = "ART-77";
  Preparar(nota);
  EXPECT_EQ(Texto("rlmNaturezaOperacao"), "");
  EXPECT_FALSE(Visivel("rllNaturezaOperacao_Titulo"));
  EXPECT_TRUE(Visivel("pnlConstrucaoCivil"));
  EXPECT_EQ(Texto("rllCodigoArt"), "ART-77");
}

// An item without its total prints and keeps quantity times unit value.
TEST_F(DANFSeLegadoCampos, DetailedItemWithoutTotalGetsAndKeepsIt) {
  danfse.DetalharServico = true;
  TNFSe& nota = Ler();
  Item(nota, "Parafusos;de aço", 3, 2.5, 0);
  danfse.ImprimirDANFSePDF(&nota);
  const std::string pdf = TextoDoPDF(danfse.ArquivoPDF());
  EXPECT_NE(pdf.find("7,50"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("3,00"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("2,50"), std::string::npos) << pdf;
  EXPECT_EQ(nota.Servico.ItemServico[0]->ValorTotal, rtl::Currency(7.5));
  // The table replaces the description.
  EXPECT_EQ(pdf.find("Manutenção preventiva"), std::string::npos) << pdf;
}

TEST_F(DANFSeLegadoCampos, PrintLineWithUserAndSystemOnlyWhenSet) {
  TNFSe& nota = Ler();
  Preparar(nota);
  EXPECT_EQ(Texto("rllDataHoraImpressao"), "DATA E HORA DA IMPRESSÃO: 14/12/2023 09:08");
  EXPECT_EQ(Texto("rllSistema"), "");
  danfse.Usuario = "CAIXA 2";
  danfse.Sistema = "Vestrel";
  Preparar(nota);
  EXPECT_EQ(Texto("rllDataHoraImpressao"), "DATA E HORA DA IMPRESSÃO: 14/12/2023 09:08   USUÁRIO: CAIXA 2");
  EXPECT_EQ(Texto("rllSistema"), "Desenvolvido por Vestrel");
  EXPECT_FALSE(form->rlbCanhoto->Visible);
  danfse.ImprimeCanhoto = true;
  Preparar(nota);
  EXPECT_TRUE(form->rlbCanhoto->Visible);
}

TEST_F(DANFSeLegadoCampos, OtherInformationFromTheNoteOrThePrinter) {
  TNFSe& nota = Ler();
  danfse.OutrasInformacaoesImp = "Da impressora;segunda";
  Preparar(nota);
  EXPECT_EQ(Texto("rlmDadosAdicionais"), "Pedido 4411\nEntrega em 3 dias");
  nota.OutrasInformacoes.clear();
  Preparar(nota);
  EXPECT_EQ(Texto("rlmDadosAdicionais"), "Da impressora\nsegunda");
  EXPECT_FALSE(Visivel("imgQRCode"));
}

// The link's secure address wins over an address in the other information: the page's QR code
// holds it.
TEST_F(DANFSeLegado, QRCodeOfThePageHoldsTheLink) {
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink imagens{impressora};
  NotaDoDANFSe n;
  n.outrasInformacoes = "Veja http://b.test";
  TNFSe& nota = Ler(n);
  nota.Link = "https://a.test/x";
  danfse.ImprimirDANFSe(&nota);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(reports::testing::CodigosDeBarras(impressora.Trabalhos[0].Png), "QR-Code:https://a.test/x\n");
  EXPECT_EQ(impressora.Trabalhos[0].TextosFora, "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
