// nfse/danfse/danfse_rl_simpliss_test.cpp — the SimplISS DANFSe: the heading as the PDF shows it
// (title, series "E", emission to the minute), the withholding text of each ISS situation, the
// items with the taxable mark and the total filled from quantity and unit value, the provider in
// separate fields, the taker's domestic address, the service codes or activity and the remarks.
#include "nfse/danfse/danfse_rl_simpliss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "nfse/danfse/danfse_test_support.h"

namespace orvo::nfse {
namespace {

using teste_danfse::AdicionarItem;
using teste_danfse::DANFSeTeste;
using teste_danfse::NotaCompleta;
using teste_danfse::SemBrancos;

class SimplISS : public DANFSeTeste {
 protected:
  SimplISS() { componente.Configuracoes().Geral().Provedor = TnfseProvedor::proSimplISS; }
  TfrlXDANFSeRLSimplISS& Preparar(const TNFSe& nota) { return teste_danfse::PrepararFormulario(form, nota, danfse); }
  std::unique_ptr<TfrlXDANFSeRLSimplISS> form;
};

TEST_F(SimplISS, HeadingAndWithholdingAsThePdfShowsThem) {
  struct {
    TnfseSituacaoTributaria situacao;
    const char* recolhimento;
  } casos[] = {{TnfseSituacaoTributaria::stRetencao, "Recolhimento: Com Retenção"},
               {TnfseSituacaoTributaria::stNormal, "Recolhimento: Sem Retenção"},
               {TnfseSituacaoTributaria::stSubstituicao, "Recolhimento: Substituição"}};
  for (const auto& c : casos) {
    TNFSe nota = NotaCompleta("77");
    nota.Servico.Valores.IssRetido = c.situacao;
    const std::string texto = SemBrancos(TextoDoPDF(nota));
    for (const char* trecho : {"NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-E", "Série: E", "Data Emissão: 10/12/2026 14:35",
                               "Data Geração: 10/12/2026 14:35", "00000000077", "Certificação: AB12CD34",
                               "DADOS DO PRESTADOR", "DADOS DO TOMADOR", "DISCRIMINAÇÃO DO SERVIÇO",
                               "Valor não Tributável", "0,00", "VALOR LÍQUIDO DA NOTA", c.recolhimento})
      EXPECT_NE(texto.find(SemBrancos(trecho)), std::string::npos) << trecho << "\n" << texto;
  }
}

TEST_F(SimplISS, OtherWithholdingSituationsLeaveTheFieldEmpty) {
  TNFSe nota = NotaCompleta();
  nota.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
  EXPECT_EQ(Preparar(nota).Texto("rllRecolhimento"), "");
}

TEST_F(SimplISS, ItemWithoutTotalPrintsQuantityTimesUnitValueAndKeepsIt) {
  danfse.DetalharServico = true;
  TNFSe& nota = Carregar(NotaCompleta());
  AdicionarItem(nota, "Regulagem do queimador", 3, 7.5);
  nota.Servico.ItemServico[0]->ValorTotal = 0;
  nota.Servico.ItemServico[0]->Tributavel = TnfseSimNao::snSim;
  AdicionarItem(nota, "Visita técnica", 2, 10);
  nota.Servico.ItemServico[1]->ValorTotal = 0;
  std::string pdf;
  danfse.ImprimirDANFSePDF(pdf);
  const std::string texto = report::testing::PageText(EmArquivo(pdf, "itens.pdf"), 1);
  for (const char* trecho : {"Item", "Tributável", "Vl.Unitário R$", "Total R$", "22,50", "20,00", "Sim", "Não"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
  EXPECT_DOUBLE_EQ(nota.Servico.ItemServico[0]->ValorTotal, 22.5);
  EXPECT_DOUBLE_EQ(nota.Servico.ItemServico[1]->ValorTotal, 20);
}

TEST_F(SimplISS, DetailSwitchIsTheDANFSesOwn) {
  TNFSe nota = NotaCompleta();
  AdicionarItem(nota, "Regulagem", 1, 10);
  provedor->ConfigGeral().DetalharServico = true;
  TfrlXDANFSeRLSimplISS& f = Preparar(nota);
  EXPECT_FALSE(f.rlbHeaderItensDetalhado->Visible);
  EXPECT_FALSE(f.subItens->Visible);
  // The description prints whatever the switch says.
  EXPECT_EQ(f.Texto("rlmDescricao"), nota.Servico.Discriminacao);
  danfse.DetalharServico = true;
  EXPECT_TRUE(Preparar(nota).subItens->Visible);
}

TEST_F(SimplISS, ProviderInSeparateFieldsAndTheStub) {
  TNFSe nota = NotaCompleta("A9");
  nota.Prestador.RazaoSocial = "";
  danfse.ImprimeCanhoto = true;
  TfrlXDANFSeRLSimplISS& f = Preparar(nota);
  // No fallback to the trade name.
  EXPECT_EQ(f.Texto("rllPrestNome"), "");
  EXPECT_EQ(f.Texto("rllPrestNomeFantasia"), "Oficina Vestrel");
  EXPECT_EQ(f.Texto("rllPrestCNPJ"), "12.345.678/0001-95");
  EXPECT_EQ(f.Texto("rllPrestEndereco"), "Rua das Palmeiras, 120 Centro -  CEP: 89201-000");
  EXPECT_EQ(f.Texto("rllPrestTelefone"), "(47)3333-4444");
  EXPECT_EQ(f.Texto("rllNumNF0Ent"), "00000000000");
  EXPECT_EQ(f.Texto("rllCodVerificacaoEnt"), "AB12CD34");
  EXPECT_TRUE(f.rlbCanhoto->Visible);
  danfse.ImprimeCanhoto = false;
  EXPECT_FALSE(Preparar(nota).rlbCanhoto->Visible);
}

TEST_F(SimplISS, TakerAddressAlwaysInTheDomesticForm) {
  struct {
    const char* caso;
    void (*preparar)(TNFSe&);
    const char* endereco;
  } casos[] = {
      {"nacional", [](TNFSe&) {}, "Av. Brasil, 900 - América - CEP: 89204-100"},
      {"exterior", [](TNFSe& n) {
         n.Tomador.Endereco.UF = "EX";
         n.Tomador.Endereco.xPais = "Argentina";
       },
       "Av. Brasil, 900 - América - CEP: 89204-100"},
      {"sem endereço na nota", [](TNFSe& n) { n.Tomador.Endereco.Endereco = ""; },
       "Rua Configurada - CEP: 89204-100"},
  };
  for (const auto& c : casos) {
    TNFSe nota = NotaCompleta();
    c.preparar(nota);
    danfse.Tomador().Endereco = "Rua Configurada";
    EXPECT_EQ(Preparar(nota).Texto("rllTomaEndereco"), c.endereco) << c.caso;
  }
}

TEST_F(SimplISS, ServiceCodesOrActivityAndTheBlockHeight) {
  TNFSe nota = NotaCompleta();
  danfse.Atividade = "Conserto";
  TfrlXDANFSeRLSimplISS& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rlmCodServico"),
            "Atividade: Conserto\n14.01 - Lubrificação, limpeza, lustração, revisão, carga e recarga");
  EXPECT_TRUE(f.Controle("rllTituloCodServico")->Visible);
  EXPECT_EQ(f.Texto("rllTituloCodServico"), "OUTRAS INFORMAÇÕES");
  EXPECT_EQ(f.Controle("rlmCodServico")->Height, 30);
  EXPECT_EQ(f.rlbISSQN->Height, 240);

  nota.Servico.xItemListaServico = "";
  nota.ConstrucaoCivil.CodigoObra = "OBRA-1";
  TfrlXDANFSeRLSimplISS& g = Preparar(nota);
  EXPECT_EQ(g.Texto("rllTituloCodServico"), "Atividade:");
  EXPECT_EQ(g.Texto("rlmCodServico"), "Conserto");
  EXPECT_TRUE(g.Controle("rllTituloConstCivil")->Visible);
  EXPECT_EQ(g.rlbISSQN->Height, 272);

  danfse.Atividade = "";
  EXPECT_FALSE(Preparar(nota).Controle("rllTituloCodServico")->Visible);
}

TEST_F(SimplISS, ValuesPrintLineAndCredit) {
  TNFSe nota = NotaCompleta();
  nota.Servico.Valores.ValorServicos = 1234.5;
  danfse.Usuario = "CAIXA 2";
  danfse.Sistema = "Loja";
  danfse.Site = "www.loja.com.br";
  TfrlXDANFSeRLSimplISS& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllValorBruto"), "1.234,50");
  EXPECT_EQ(f.Texto("rllValorNaoTributavel"), "0,00");
  EXPECT_EQ(f.Texto("rllCompetencia"), "12/2026");
  EXPECT_EQ(f.Texto("rllNumeroRps"), "55");
  EXPECT_EQ(f.Texto("rllSerieRps"), "");
  EXPECT_EQ(f.Texto("rllOpcaoSimples"), "Sim");
  EXPECT_EQ(f.Texto("rllImpressao"), "14/12/2026 09:08   USUÁRIO: CAIXA 2");
  EXPECT_EQ(f.Texto("rllSistema"), "Desenvolvido por Loja www.loja.com.br");
  danfse.Usuario = "";
  danfse.Sistema = "";
  TfrlXDANFSeRLSimplISS& g = Preparar(nota);
  EXPECT_EQ(g.Texto("rllImpressao"), "14/12/2026 09:08");
  EXPECT_EQ(g.Texto("rllSistema"), "");
}

TEST_F(SimplISS, RemarksPreferTheNotesOwnAndNarrowBesideTheQRCode) {
  TNFSe nota = NotaCompleta();
  danfse.OutrasInformacaoesImp = "Do DANFSe";
  TfrlXDANFSeRLSimplISS& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rlmDadosAdicionais"), "Pedido 4411\nEntrega em 3 dias\nObrigado pela preferência");
  EXPECT_EQ(f.Controle("rlmDadosAdicionais")->Width, 643);
  EXPECT_TRUE(f.Controle("imgQRCode")->Visible);
  nota.OutrasInformacoes = "";
  nota.Link = "";
  TfrlXDANFSeRLSimplISS& g = Preparar(nota);
  EXPECT_EQ(g.Texto("rlmDadosAdicionais"), "Do DANFSe\nObrigado pela preferência");
  EXPECT_FALSE(g.Controle("imgQRCode")->Visible);
}

}  // namespace
}  // namespace orvo::nfse
