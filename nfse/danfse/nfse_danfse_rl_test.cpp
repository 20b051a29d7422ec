// nfse/danfse/nfse_danfse_rl_test.cpp — the DANFSe printer bound to the NFS-e component: the layout
// it chooses, one PDF file a note with its title and keywords, the PDF stream, several notes in
// one print job or preview each numbered from page 1, the notices, the item columns, the link
// with the component and the errors of a print without notes or component.
#include "nfse/danfse/nfse_danfse_rl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/danfse/danfse_test_support.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse {
namespace {

using orvo::testing::ExceptionMessage;
using report::testing::InfoField;
using report::testing::PageText;
using report::testing::PdfInfo;
using teste_danfse::AdicionarItem;
using teste_danfse::DANFSeTeste;
using teste_danfse::NotaCompleta;
namespace fs = std::filesystem;

bool Contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

TEST(EscolherLayoutDANFSe, NationalFirstThenTheProvidersOwnThenPortrait) {
  using enum TLayoutDANFSe;
  using P = TnfseProvedor;
  using T = TTipoDANFSE;
  using L = TLayout;
  struct {
    P provedor;
    T tipo;
    L layout;
    TLayoutDANFSe esperado;
  } casos[] = {
      {P::proPadraoNacional, T::tpGeral, L::loABRASF, ldPadraoNacional},
      {P::proISSNet, T::tpPadraoNacional, L::loABRASF, ldPadraoNacional},
      {P::proSimplISS, T::tpGeral, L::loPadraoNacional, ldPadraoNacional},
      {P::proNenhum, T::tpGeral, L::loPadraoNacional, ldPadraoNacional},
      {P::proISSNet, T::tpGeral, L::loABRASF, ldISSnet},
      {P::proISSNet, T::tpGeral, L::loProprio, ldISSnet},
      {P::proSimplISS, T::tpGeral, L::loABRASF, ldSimplISS},
      {P::proNenhum, T::tpGeral, L::loABRASF, ldRetrato},
      {P::proAbaco, T::tpGeral, L::loABRASF, ldRetrato},
      {P::proISSJoinville, T::tpGeral, L::loProprio, ldRetrato},
  };
  for (const auto& c : casos)
    EXPECT_EQ(EscolherLayoutDANFSe(c.provedor, c.tipo, c.layout), c.esperado)
        << static_cast<int>(c.provedor) << " " << static_cast<int>(c.tipo) << " " << static_cast<int>(c.layout);
}

TEST_F(DANFSeTeste, LayoutOfThePrintFollowsTheConfiguredProvider) {
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proSimplISS;
  Carregar(NotaCompleta());
  std::string pdf;
  danfse.ImprimirDANFSePDF(pdf);
  // The provider is taken from the configuration at the start of the print.
  EXPECT_EQ(danfse.Provedor, TnfseProvedor::proSimplISS);
  EXPECT_EQ(danfse.LayoutDaImpressao(), TLayoutDANFSe::ldSimplISS);
  danfse.TipoDANFSE = TTipoDANFSE::tpPadraoNacional;
  EXPECT_EQ(danfse.LayoutDaImpressao(), TLayoutDANFSe::ldPadraoNacional);
}

TEST_F(DANFSeTeste, OnePdfFileANoteNamedByItsIdentifier) {
  Carregar(NotaCompleta("101")).SeriePrestacao = "E";
  TNFSe& segunda = Carregar(NotaCompleta("102"));
  segunda.Servico.Valores.ValorServicos = 1234.5;
  segunda.Tomador.RazaoSocial = "Mercado Bom Preço";
  danfse.ImprimirDANFSePDF();
  // Named as the notes' files are: the issuer's CNPJ, then the note's number (its own series
  // left out).
  const std::string primeiro = Arquivo("12345678000195-101-nfse.pdf");
  const std::string ultimo = Arquivo("12345678000195-102-nfse.pdf");
  ASSERT_TRUE(fs::exists(primeiro));
  ASSERT_TRUE(fs::exists(ultimo));
  EXPECT_EQ(danfse.ArquivoPDF(), ultimo);

  const std::string info = PdfInfo(ultimo);
  EXPECT_EQ(InfoField(info, "Title"), "NFSe - 102");
  EXPECT_EQ(InfoField(info, "Keywords"),
            "Número:102; Data de emissão: 10/12/2026; Tomador: Mercado Bom Preço; CNPJ: 11222333000181; "
            "Valor total: 1.234,50");
  EXPECT_EQ(InfoField(info, "Creator"), "Projeto Orvo (Componente NFS-e)");

  // The portrait captions and the note's values.
  const std::string texto = PageText(primeiro, 1);
  for (const char* trecho :
       {"Nota Fiscal de Serviço Eletrônica - NFS-e", "Número da Nota", "00000000101", "10/12/2026 14:35:20",
        "Código de Verificação:", "AB12CD34", "Competência:", "12/2026", "Num. RPS/Ser.:", "55/A1",
        "PRESTADOR DE SERVIÇOS", "Oficina Vestrel Serviços Ltda", "12.345.678/0001-95", "TOMADOR DE SERVIÇOS",
        "Padaria Pão Quente Ltda", "11.222.333/0001-81", "Av. Brasil, 900 - América - CEP: 89204-100",
        "compras@paoquente.com.br", "DISCRIMINAÇÃO DOS SERVIÇOS", "Manutenção preventiva do forno",
        "Código Serviço:", "14.01 - Lubrificação", "Código CNAE: 3314710", "Valor dos Serviços", "1.500,00",
        "(x) Alíquota (%)", "2,00", "ISS a reter:", "2 - Nao", "TRIBUTOS FEDERAIS", "9,75", "45,00",
        "Regime Especial de Tributação", "1 - Microempresa municipal", "Opção Simples Nacional", "Sim",
        "VALOR TOTAL DA NOTA = R$ 1.500,00", "OUTRAS INFORMAÇÕES",
        "Cod/Municipio da incidencia do ISSQN: 4209102 / Joinville", "Pedido 4411", "Entrega em 3 dias",
        "Desenvolvido por Projeto Orvo"})
    EXPECT_TRUE(Contem(texto, trecho)) << trecho;
  // No homologation or cancellation notice in production.
  EXPECT_FALSE(Contem(texto, "HOMOLOGAÇÃO"));
  EXPECT_FALSE(Contem(texto, "CANCELADA"));
}

TEST_F(DANFSeTeste, DocumentNameWithoutExtensionGetsPdfAndTheLastNoteWins) {
  Carregar(NotaCompleta("101"));
  Carregar(NotaCompleta("102"));
  danfse.SetNomeDocumento("nota1");
  danfse.ImprimirDANFSePDF();
  EXPECT_EQ(danfse.ArquivoPDF(), Arquivo("nota1.pdf"));
  EXPECT_EQ(InfoField(PdfInfo(Arquivo("nota1.pdf")), "Title"), "NFSe - 102");
  EXPECT_FALSE(fs::exists(Arquivo("nota1pdf")));
}

TEST_F(DANFSeTeste, KeywordsInTheBrazilianFormatWhateverTheProgramsSettings) {
  rtl::TFormatSettings& ajustes = rtl::FormatSettings();
  const rtl::TFormatSettings antes = ajustes;
  ajustes.DecimalSeparator = '.';
  ajustes.ThousandSeparator = ',';
  TNFSe& nota = Carregar(NotaCompleta("7"));
  nota.Servico.Valores.ValorServicos = 1000;
  danfse.ImprimirDANFSePDF(&nota);
  ajustes = antes;
  EXPECT_TRUE(Contem(InfoField(PdfInfo(danfse.ArquivoPDF()), "Keywords"), "; Valor total: 1.000,00"));
}

TEST_F(DANFSeTeste, AnIdentifierNeverLeavesThePdfFolder) {
  TNFSe& nota = Carregar(NotaCompleta("../../fora"));
  danfse.ImprimirDANFSePDF(&nota);
  EXPECT_EQ(fs::path(danfse.ArquivoPDF()).parent_path(), fs::path(Arquivo("x")).parent_path());
  EXPECT_TRUE(fs::exists(danfse.ArquivoPDF()));
}

TEST_F(DANFSeTeste, StreamGetsOneCompletePdfANote) {
  Carregar(NotaCompleta("101"));
  Carregar(NotaCompleta("102"));
  std::string stream;
  danfse.ImprimirDANFSePDF(stream);
  ASSERT_EQ(stream.substr(0, 5), "%PDF-");
  const size_t segundo = stream.find("%PDF-", 5);
  ASSERT_NE(segundo, std::string::npos);
  EXPECT_EQ(stream.find("%PDF-", segundo + 5), std::string::npos);
  EXPECT_EQ(InfoField(PdfInfo(EmArquivo(stream.substr(0, segundo), "a.pdf")), "Title"), "NFSe - 101");
  EXPECT_EQ(InfoField(PdfInfo(EmArquivo(stream.substr(segundo), "b.pdf")), "Title"), "NFSe - 102");
  // Through the note list, which empties the stream first: the same two documents.
  std::string daLista = "antes";
  ASSERT_TRUE(componente.NotasFiscais().ImprimirPDF(daLista));
  EXPECT_EQ(daLista.substr(0, 5), "%PDF-");
}

TEST_F(DANFSeTeste, SeveralNotesInOnePrintJobEachNumberedFromPageOne) {
  TNFSe& primeira = Carregar(NotaCompleta("101"));
  Carregar(NotaCompleta("102"));
  danfse.SetNumCopias(2);
  danfse.ImprimirDANFSe();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Pages, 2);
  EXPECT_EQ(sink.Jobs[0].Copies, 2);
  // Named as the note's PDF is.
  EXPECT_EQ(sink.Jobs[0].Title, "12345678000195-101-nfse");
  const std::string job = EmArquivo(sink.Jobs[0].Pdf, "job.pdf");
  for (int pagina : {1, 2}) {
    const std::string texto = PageText(job, pagina);
    EXPECT_TRUE(Contem(texto, "1/1")) << pagina;
    EXPECT_TRUE(Contem(texto, "0000000010" + std::to_string(pagina))) << pagina;
  }
  danfse.ImprimirDANFSe(&primeira);
  ASSERT_EQ(sink.Jobs.size(), 2u);
  EXPECT_EQ(sink.Jobs[1].Pages, 1);
  EXPECT_EQ(sink.Jobs[1].Title, "NFSe - 101");
}

TEST_F(DANFSeTeste, PreviewIsOnePdfWhosePagesRestartForEachNote) {
  const fs::path antes = report::PreviewFolder();
  report::SetPreviewFolder(pasta / "previa");
  danfse.MostraPreview = true;
  TNFSe& longa = Carregar(NotaCompleta("101"));
  // The first note runs over two pages.
  provedor->ConfigGeral().DetalharServico = true;
  for (int i = 0; i < 70; ++i) AdicionarItem(longa, "Peça de reposição " + std::to_string(i + 1), 1, 10);
  Carregar(NotaCompleta("102"));
  danfse.ImprimirDANFSe();
  report::SetPreviewFolder(antes);
  EXPECT_TRUE(sink.Jobs.empty());
  std::vector<fs::path> previas;
  for (const auto& e : fs::directory_iterator(pasta / "previa")) previas.push_back(e.path());
  ASSERT_EQ(previas.size(), 1u);
  const std::string info = PdfInfo(previas[0]);
  EXPECT_EQ(InfoField(info, "Pages"), "3");
  EXPECT_TRUE(Contem(PageText(previas[0], 1), "1/2"));
  EXPECT_TRUE(Contem(PageText(previas[0], 2), "2/2"));
  EXPECT_TRUE(Contem(PageText(previas[0], 3), "1/1"));
  EXPECT_TRUE(Contem(PageText(previas[0], 3), "00000000102"));
}

TEST_F(DANFSeTeste, HomologationAndCancellationNotices) {
  struct {
    const char* caso;
    TnfseSimNao producao;
    TnfseSimNao producaoDaNota;  // the note's own, where its layout carries it
    bool cancelada;
    rtl::TDateTime dataCancelamento;
    TStatusNFSe situacao;
    TStatusRPS statusRps;
    const char* aviso;  // empty: none
  } casos[] = {
      {"produção", TnfseSimNao::snSim, TnfseSimNao::snSim, false, 0, TStatusNFSe::snNormal, TStatusRPS::srNormal, ""},
      {"homologação", TnfseSimNao::snNao, TnfseSimNao::snSim, false, 0, TStatusNFSe::snNormal, TStatusRPS::srNormal,
       "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
      {"nota de homologação, impressora em produção", TnfseSimNao::snSim, TnfseSimNao::snNao, false, 0,
       TStatusNFSe::snNormal, TStatusRPS::srNormal, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
      {"marcada cancelada", TnfseSimNao::snSim, TnfseSimNao::snSim, true, 0, TStatusNFSe::snNormal, TStatusRPS::srNormal,
       "NFS-e CANCELADA"},
      {"data de cancelamento", TnfseSimNao::snSim, TnfseSimNao::snSim, false, 46000, TStatusNFSe::snNormal, TStatusRPS::srNormal,
       "NFS-e CANCELADA"},
      {"situação cancelada", TnfseSimNao::snSim, TnfseSimNao::snSim, false, 0, TStatusNFSe::snCancelado, TStatusRPS::srNormal,
       "NFS-e CANCELADA"},
      {"RPS cancelado em homologação", TnfseSimNao::snNao, TnfseSimNao::snSim, false, 0, TStatusNFSe::snNormal, TStatusRPS::srCancelado,
       "NFS-e CANCELADA"},
  };
  for (const auto& c : casos) {
    TNFSe nota = NotaCompleta();
    nota.NfseCancelamento.DataHora = c.dataCancelamento;
    nota.SituacaoNfse = c.situacao;
    nota.StatusRps = c.statusRps;
    nota.Producao = c.producaoDaNota;
    danfse.Producao = c.producao;
    danfse.Cancelada = c.cancelada;
    const std::string texto = TextoDoPDF(nota);
    if (*c.aviso) {
      EXPECT_TRUE(Contem(texto, c.aviso)) << c.caso;
      EXPECT_FALSE(Contem(texto, std::string(c.aviso) == "NFS-e CANCELADA" ? "HOMOLOGAÇÃO" : "CANCELADA")) << c.caso;
    } else {
      EXPECT_FALSE(Contem(texto, "HOMOLOGAÇÃO")) << c.caso;
      EXPECT_FALSE(Contem(texto, "CANCELADA")) << c.caso;
    }
  }
}

TEST_F(DANFSeTeste, DetailedServiceShowsTheItemColumnsInsteadOfTheDescription) {
  TNFSe nota = NotaCompleta();
  AdicionarItem(nota, "Troca de resistência", 2, 150);
  AdicionarItem(nota, "Limpeza do queimador", 1, 80.5, "14.02", "Assistência técnica");
  std::string texto = TextoDoPDF(nota);
  EXPECT_TRUE(Contem(texto, "Manutenção preventiva do forno"));
  EXPECT_FALSE(Contem(texto, "Valor Unitário"));

  provedor->ConfigGeral().DetalharServico = true;
  texto = TextoDoPDF(nota);
  EXPECT_FALSE(Contem(texto, "Manutenção preventiva do forno"));
  for (const char* trecho : {"Qtde", "Descrição", "Valor Unitário", "Valor do Serviço", "Base Cálc. (%)", "Valor ISS",
                             "Troca de resistência", "150,00", "300,00", "6,00", "Limpeza do queimador", "80,50",
                             "14.02 - Assistência técnica"})
    EXPECT_TRUE(Contem(texto, trecho)) << trecho;
}

TEST_F(DANFSeTeste, EveryNoteShowsItsOwnProviderWithTheIssuerAsFallback) {
  componente.Configuracoes().Geral().Emitente.RazSocial = "Emitente Configurado SA";
  componente.Configuracoes().Geral().Emitente.DadosEmitente.Telefone = "4732221111";
  Carregar(NotaCompleta("101"));
  TNFSe& segunda = Carregar(NotaCompleta("102"));
  segunda.Prestador.RazaoSocial = "";
  segunda.Prestador.Contato.Telefone = "";
  std::string stream;
  danfse.ImprimirDANFSePDF(stream);
  const size_t meio = stream.find("%PDF-", 5);
  const std::string primeira = PageText(EmArquivo(stream.substr(0, meio), "1.pdf"), 1);
  const std::string outra = PageText(EmArquivo(stream.substr(meio), "2.pdf"), 1);
  EXPECT_TRUE(Contem(primeira, "Oficina Vestrel Serviços Ltda"));
  EXPECT_TRUE(Contem(primeira, "(47)3333-4444"));
  EXPECT_FALSE(Contem(outra, "Oficina Vestrel Serviços Ltda"));
  EXPECT_TRUE(Contem(outra, "Emitente Configurado SA"));
  EXPECT_TRUE(Contem(outra, "(47)3222-1111"));
}

TEST_F(DANFSeTeste, TakerDataNeverLeaksFromOneNoteToTheNext) {
  // The user's own fallback e-mail, for notes without one.
  danfse.Tomador().Email = "padrao@cliente.com.br";
  Carregar(NotaCompleta("101"));
  TNFSe& segunda = Carregar(NotaCompleta("102"));
  segunda.Tomador.Contato.Email = "";
  segunda.Tomador.IdentificacaoTomador.InscricaoMunicipal = "";
  std::string stream;
  danfse.ImprimirDANFSePDF(stream);
  const size_t meio = stream.find("%PDF-", 5);
  const std::string primeira = PageText(EmArquivo(stream.substr(0, meio), "1.pdf"), 1);
  const std::string outra = PageText(EmArquivo(stream.substr(meio), "2.pdf"), 1);
  EXPECT_TRUE(Contem(primeira, "compras@paoquente.com.br"));
  EXPECT_TRUE(Contem(primeira, "778899"));
  EXPECT_FALSE(Contem(outra, "compras@paoquente.com.br"));
  EXPECT_FALSE(Contem(outra, "778899"));
  EXPECT_TRUE(Contem(outra, "padrao@cliente.com.br"));
  // After the print the user's values are as they were.
  EXPECT_EQ(danfse.Tomador().Email, "padrao@cliente.com.br");
  EXPECT_EQ(danfse.Tomador().InscricaoMunicipal, "");
}

TEST_F(DANFSeTeste, GivenNotePrintsWithAnEmptyList) {
  TNFSe nota = NotaCompleta("555");
  ASSERT_EQ(componente.NotasFiscais().Count(), 0);
  danfse.ImprimirDANFSePDF(&nota);
  EXPECT_EQ(danfse.ArquivoPDF(), Arquivo("12345678000195-555-nfse.pdf"));
  EXPECT_TRUE(fs::exists(danfse.ArquivoPDF()));
  danfse.ImprimirDANFSe(&nota);
  EXPECT_EQ(sink.Jobs.size(), 1u);
}

TEST_F(DANFSeTeste, PrintsWithoutNotesOrComponentRaiseClearErrors) {
  std::string stream;
  const char* semNotas = "Nenhuma NFS-e carregada para imprimir o DANFSe.";
  EXPECT_EQ(ExceptionMessage([&] { danfse.ImprimirDANFSe(); }), semNotas);
  EXPECT_EQ(ExceptionMessage([&] { danfse.ImprimirDANFSePDF(); }), semNotas);
  EXPECT_EQ(ExceptionMessage([&] { danfse.ImprimirDANFSePDF(stream); }), semNotas);
  EXPECT_THROW(danfse.ImprimirDANFSe(), EOrvoNFSeException);

  TOrvoNFSeXDANFSeRL solto;
  TNFSe nota = NotaCompleta();
  const char* semComponente = "Componente OrvoNFSe não associado ao DANFSe.";
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirDANFSe(&nota); }), semComponente);
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirDANFSePDF(&nota); }), semComponente);
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirDANFSePDF(stream, &nota); }), semComponente);
  EXPECT_EQ(ExceptionMessage([&] { solto.SetDadosTomador(0); }), semComponente);
  EXPECT_TRUE(stream.empty());
  EXPECT_TRUE(sink.Jobs.empty());
}

TEST_F(DANFSeTeste, OperationsOfThePrintingInterfaceRaiseTheirNames) {
  EXPECT_EQ(ExceptionMessage([&] { danfse.VisualizarDANFSe(); }), "VisualizarDANFSe");
  TOrvoNFSeXDANFSeClass base;
  std::string stream;
  EXPECT_EQ(ExceptionMessage([&] { base.VisualizarDANFSe(); }), "VisualizarDANFSe");
  EXPECT_EQ(ExceptionMessage([&] { base.ImprimirDANFSe(); }), "ImprimirDANFSe");
  EXPECT_EQ(ExceptionMessage([&] { base.ImprimirDANFSePDF(); }), "ImprimirDANFSePDF");
  EXPECT_EQ(ExceptionMessage([&] { base.ImprimirDANFSePDF(stream); }), "ImprimirDANFSePDF");
}

TEST_F(DANFSeTeste, ComponentWithoutDANFSeRefusesToPrint) {
  TOrvoNFSeX outro;
  outro.NotasFiscais().New()->NFSe() = NotaCompleta();
  for (auto imprimir : {+[](TOrvoNFSeX& c) { c.NotasFiscais().Imprimir(); },
                        +[](TOrvoNFSeX& c) { c.NotasFiscais().ImprimirPDF(); },
                        +[](TOrvoNFSeX& c) { c.NotasFiscais().Items(0)->Imprimir(); },
                        +[](TOrvoNFSeX& c) { c.NotasFiscais().Items(0)->ImprimirPDF(); }})
    EXPECT_EQ(ExceptionMessage([&] { imprimir(outro); }), "Componente DANFSE não associado.");
}

TEST_F(DANFSeTeste, LinkWithTheComponentGoesBothWays) {
  EXPECT_EQ(danfse.OrvoNFSe(), &componente);
  EXPECT_EQ(componente.DANFSE(), &danfse);

  // Anything else is refused and the binding stays.
  foundation::TOrvoComponent outraCoisa;
  EXPECT_EQ(ExceptionMessage([&] { danfse.SetOrvoNFSe(&outraCoisa); }),
            "OrvoDANFSeX.OrvoNFSe deve ser do tipo TOrvoNFSeX");
  EXPECT_EQ(danfse.OrvoNFSe(), &componente);
  EXPECT_EQ(componente.DANFSE(), &danfse);

  // Moving to another component unlinks the first.
  {
    TOrvoNFSeX outro;
    danfse.SetOrvoNFSe(&outro);
    EXPECT_EQ(outro.DANFSE(), &danfse);
    EXPECT_EQ(componente.DANFSE(), nullptr);
  }
  // The component going away unbinds it.
  EXPECT_EQ(danfse.OrvoNFSe(), nullptr);

  // The printer going away unlinks the component.
  {
    TOrvoNFSeXDANFSeRL passageiro;
    passageiro.SetOrvoNFSe(&componente);
    EXPECT_EQ(componente.DANFSE(), &passageiro);
  }
  EXPECT_EQ(componente.DANFSE(), nullptr);
  danfse.SetOrvoNFSe(nullptr);
  EXPECT_EQ(danfse.OrvoNFSe(), nullptr);

  // Linked from the component's side, the printer is bound as well; another printer takes the
  // place of the first, which is unbound.
  componente.SetDANFSE(&danfse);
  EXPECT_EQ(danfse.OrvoNFSe(), &componente);
  TOrvoNFSeXDANFSeRL segundo;
  componente.SetDANFSE(&segundo);
  EXPECT_EQ(segundo.OrvoNFSe(), &componente);
  EXPECT_EQ(danfse.OrvoNFSe(), nullptr);
  componente.SetDANFSE(nullptr);
  EXPECT_EQ(segundo.OrvoNFSe(), nullptr);
}

TEST_F(DANFSeTeste, PdfFolderOfTheFirstNoteWhenSeparated) {
  TNFSe& nota = Carregar(NotaCompleta("101"));
  auto& arquivos = componente.Configuracoes().Arquivos();
  arquivos.AdicionarLiteral = true;
  arquivos.SepararPorCNPJ = true;
  danfse.UsaSeparadorPathPDF = true;
  danfse.ImprimirDANFSePDF(&nota);
  const std::string pdf = danfse.ArquivoPDF();
  EXPECT_TRUE(Contem(pdf, "12345678000195")) << pdf;
  EXPECT_TRUE(Contem(pdf, "NFSe")) << pdf;
  EXPECT_TRUE(fs::exists(pdf)) << pdf;
  // Without notes the folder is the one given.
  componente.NotasFiscais().Clear();
  EXPECT_EQ(danfse.MontarPastaPDF("/pasta/"), "/pasta/");
}

}  // namespace
}  // namespace orvo::nfse
