// nfse/danfse/danfse_rl_issnet_test.cpp — the ISSnet DANFSe: the city hall in up to three heading
// lines, the number as stored, the provider's logo only from a file (the fields taking its place
// otherwise, names cut to their room), the taxes as "R$" amounts rounded to four decimals first,
// the competence by day, the note's identification, the construction band with the notice, the
// item total filled from quantity and unit value.
#include "nfse/danfse/danfse_rl_issnet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nfse/danfse/danfse_test_support.h"
#include "platform/report/report_test_support.h"

namespace orvo::nfse {
namespace {

using teste_danfse::AdicionarItem;
using teste_danfse::DANFSeTeste;
using teste_danfse::NotaCompleta;

class ISSnet : public DANFSeTeste {
 protected:
  ISSnet() { componente.Configuracoes().Geral().Provedor = TnfseProvedor::proISSNet; }
  TfrlXDANFSeRLISSnet& Preparar(const TNFSe& nota) { return teste_danfse::PrepararFormulario(form, nota, danfse); }
  std::unique_ptr<TfrlXDANFSeRLISSnet> form;
};

TEST(ISSnetMoeda, RoundedToFourDecimalsThenToCents) {
  struct {
    double valor;
    const char* esperado;
  } casos[] = {{1234.56789, "R$ 1.234,57"}, {0, "R$ 0,00"}, {0.00449, "R$ 0,00"}, {0.00495, "R$ 0,01"},
               {1000000, "R$ 1.000.000,00"}};
  for (const auto& c : casos) EXPECT_EQ(TfrlXDANFSeRLISSnet::Moeda(c.valor), c.esperado) << c.valor;
}

TEST_F(ISSnet, HeadingLinesNumberAndTaxesAsThePdfShowsThem) {
  danfse.Prefeitura = "Estado;Prefeitura;Secretaria";
  TNFSe nota = NotaCompleta("00042");
  nota.Servico.Valores.ValorServicos = 1234.56789;
  const std::string texto = TextoDoPDF(nota);
  for (const char* trecho : {"Estado", "Prefeitura", "Secretaria", "Nota FIscal de Serviço", "Eletrônica - NFS-e",
                             "Número do Documento", "00042", "Dados do Prestador de Serviço",
                             "Identificação da Nota Fiscal Eletrônica", "Dados do Tomador de Serviço",
                             "Detalhamento dos Tributos", "Base de Cáculo", "Deduções Base Cáculo", "R$ 1.234,57",
                             "Informações Adicionais"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
  EXPECT_EQ(texto.find("00000000042"), std::string::npos) << texto;
}

TEST_F(ISSnet, CityHallSplitIntoAtMostThreeLines) {
  struct {
    const char* prefeitura;
    const char* linhas[3];
  } casos[] = {{"Estado;Prefeitura;Secretaria", {"Estado", "Prefeitura", "Secretaria"}},
               {"Prefeitura de Joinville", {"Prefeitura de Joinville", "", ""}},
               {"A;B;C;D", {"A", "B", "C\nD"}}};
  for (const auto& c : casos) {
    danfse.Prefeitura = c.prefeitura;
    TfrlXDANFSeRLISSnet& f = Preparar(NotaCompleta());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f.Texto("rlmPrefeitura" + std::to_string(i + 1)), c.linhas[i]) << c.prefeitura << " " << i;
  }
}

TEST_F(ISSnet, ProviderLogoOnlyFromAFile) {
  const std::string nome(70, 'N');
  const std::string fantasia(70, 'F');
  TNFSe nota = NotaCompleta();
  nota.Prestador.RazaoSocial = "  " + nome;
  nota.Prestador.NomeFantasia = fantasia;
  // Picture bytes: no logo, the fields in its place, names trimmed and cut to 58 and 65.
  danfse.Prestador().Logo = report::testing::MakePng(40, 30, true, 0.2, 0.4, 0.7);
  TfrlXDANFSeRLISSnet& f = Preparar(nota);
  const report::Element& logo = *f.Controle("rliPrestLogo");
  EXPECT_FALSE(logo.Visible);
  EXPECT_EQ(f.Texto("rllPrestNome"), nome.substr(0, 58));
  EXPECT_EQ(f.Texto("rllPrestNomeFantasia"), fantasia.substr(0, 65));
  EXPECT_EQ(f.Controle("rllPrestNome")->Left, logo.Left);
  EXPECT_EQ(f.Controle("rllPrestNomeFantasia")->Left, logo.Left + 1);
  EXPECT_EQ(f.Controle("rlmEndPrestador")->Left, logo.Left + 10);
  EXPECT_EQ(f.Controle("rllPrestCNPJ_Titulo")->Left, logo.Left + 10);
  EXPECT_EQ(f.Controle("rllPrestCNPJ")->Left, logo.Left + 10 + f.Controle("rllPrestCNPJ_Titulo")->Width);
  EXPECT_EQ(f.Controle("rllPrestInscMunicipal")->Left,
            logo.Left + 10 + f.Controle("rllPrestInscMunicipal_Titulo")->Width);

  // A file: the logo shows and the names are cut to 44 and 50 as they stand.
  danfse.Prestador().Logo = EmArquivo(report::testing::MakePng(40, 30, true, 0.2, 0.4, 0.7), "logo.png");
  TfrlXDANFSeRLISSnet& g = Preparar(nota);
  EXPECT_TRUE(g.Controle("rliPrestLogo")->Visible);
  EXPECT_EQ(g.Texto("rllPrestNome"), ("  " + nome).substr(0, 44));
  EXPECT_EQ(g.Texto("rllPrestNomeFantasia"), fantasia.substr(0, 50));
  EXPECT_GT(g.Controle("rllPrestNome")->Left, g.Controle("rliPrestLogo")->Left + g.Controle("rliPrestLogo")->Width);
}

TEST_F(ISSnet, DatesCompetenceByDayAndTheNotesIdentification) {
  TNFSe nota = NotaCompleta();
  nota.DataEmissaoRps = rtl::EncodeDate(2026, 12, 9);
  nota.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
  danfse.DataCompetenciaCompleta = false;
  TfrlXDANFSeRLISSnet& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllDataGeracao"), "10/12/2026 14:35:20");
  EXPECT_EQ(f.Texto("rllCompetencia"), "01/12/2026");
  EXPECT_EQ(f.Texto("rllCodVerificacao"), "AB12CD34");
  EXPECT_EQ(f.Texto("rllNumeroRps"), "55");
  EXPECT_EQ(f.Texto("rllSerieRps"), "");
  EXPECT_EQ(f.Texto("rllDataRps"), "09/12/2026");
  EXPECT_EQ(f.Texto("rllLocalServicos"), "Joinville");
  EXPECT_EQ(f.Texto("rllMunicipioIncidencia"), "Joinville");
  EXPECT_EQ(f.Texto("rllResponsavelRetencao"), provedor->ResponsavelRetencaoDescricao(nota.Servico.ResponsavelRetencao));
  EXPECT_TRUE(f.Controle("imgQRCode")->Visible);
  nota.Competencia = 0;
  nota.Link = "";
  TfrlXDANFSeRLISSnet& g = Preparar(nota);
  EXPECT_EQ(g.Texto("rllCompetencia"), "");
  EXPECT_FALSE(g.Controle("imgQRCode")->Visible);
}

TEST_F(ISSnet, ConstructionBandPrintsForTheWorkOrTheNotice) {
  TNFSe nota = NotaCompleta();
  // Neither: the band has nothing to print.
  TfrlXDANFSeRLISSnet& f = Preparar(nota);
  EXPECT_FALSE(f.Controle("rllTituloConstCivil")->Visible);
  EXPECT_FALSE(f.Controle("rllMsgTeste")->Visible);
  danfse.Producao = TnfseSimNao::snNao;
  EXPECT_EQ(Preparar(nota).Texto("rllMsgTeste"), "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  nota.SituacaoNfse = TStatusNFSe::snCancelado;
  nota.ConstrucaoCivil.Art = "ART-77";
  TfrlXDANFSeRLISSnet& g = Preparar(nota);
  EXPECT_EQ(g.Texto("rllMsgTeste"), "NFS-e CANCELADA");
  EXPECT_TRUE(g.Controle("rllTituloConstCivil")->Visible);
  EXPECT_EQ(g.Texto("rllCodigoArt"), "ART-77");
}

TEST_F(ISSnet, ItemWithoutTotalPrintsQuantityTimesUnitValueAndKeepsIt) {
  provedor->ConfigGeral().DetalharServico = true;
  TNFSe& nota = Carregar(NotaCompleta());
  AdicionarItem(nota, "Visita técnica", 2, 10);
  nota.Servico.ItemServico[0]->ValorTotal = 0;
  std::string pdf;
  danfse.ImprimirDANFSePDF(pdf);
  const std::string texto = report::testing::PageText(EmArquivo(pdf, "itens.pdf"), 1);
  EXPECT_NE(texto.find("20,00"), std::string::npos) << texto;
  // The items instead of the description.
  EXPECT_EQ(texto.find("Manutenção preventiva"), std::string::npos) << texto;
  EXPECT_DOUBLE_EQ(nota.Servico.ItemServico[0]->ValorTotal, 20);
}

TEST_F(ISSnet, TakerForeignAddressCEPAndRemarks) {
  TNFSe nota = NotaCompleta();
  nota.Tomador.Endereco.UF = "EX";
  nota.Tomador.Endereco.xPais = "Uruguai";
  danfse.OutrasInformacaoesImp = "Do DANFSe";
  danfse.Usuario = "CAIXA 1";
  danfse.Site = "www.vestrel.com.br";
  TfrlXDANFSeRLISSnet& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllTomaEndereco"), "Av. Brasil, Pais: Uruguai");
  EXPECT_EQ(f.Texto("rllTomaCEP"), "89204-100");
  EXPECT_EQ(f.Texto("rlmDadosAdicionais"), "Do DANFSe\nObrigado pela preferência");
  EXPECT_EQ(f.Texto("rllDataHoraImpressao"), "DATA / HORA DA IMPRESSÃO: 14/12/2026 09:08:07 - CAIXA 1");
  EXPECT_EQ(f.Texto("rllSite"), "www.vestrel.com.br");
  EXPECT_EQ(f.Texto("rllNumNF0Ent"), "00000000123");
}

}  // namespace
}  // namespace orvo::nfse
