// nfse/danfse/danfse_golden_test.cpp — the portrait DANFSe as it goes to the printer at the
// printer's own margins (0,8 cm top and bottom, 0,6 cm left, 0,51 cm right): page 1 against its
// reviewed golden picture in nfse/danfse/testdata, every text inside its box, and the QR code of
// the note's address as zbarimg reads it (`make golden` remakes the pictures).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "nfse/danfse/danfse_test_support.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/ini_files.h"
#include "reports/common/formularios_test_support.h"
#include "resources/resources.h"

namespace orvo::nfse {
namespace {

using reports::testing::ConferirFormulario;
using reports::testing::ImpressoraDeImagens;
using teste_danfse::AdicionarItem;
using teste_danfse::NotaCompleta;

class FormulariosNFSe : public teste_danfse::DANFSeTeste {
 protected:
  void SetUp() override {
    danfse.Logo = report::testing::MakePng(120, 80, true, 0.2, 0.4, 0.7);  // a blue logo
    danfse.Prefeitura = "PREFEITURA MUNICIPAL DE JOINVILLE;Secretaria da Fazenda";
    danfse.Usuario = "CAIXA 1";
    danfse.ImprimeCanhoto = true;
  }
  ImpressoraDeImagens impressora;
  report::ScopedPrintSink imagens{impressora};
};

TEST_F(FormulariosNFSe, PortraitDANFSeMatchesGoldenImage) {
  danfse.Producao = TnfseSimNao::snNao;
  Carregar(NotaCompleta("123"));
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_retrato.png",
                     std::string("QR-Code:") + teste_danfse::kLink + "\n");
}

TEST_F(FormulariosNFSe, DetailedCancelledDANFSeMatchesGoldenImage) {
  provedor->ConfigGeral().DetalharServico = true;
  TNFSe& nota = Carregar(NotaCompleta("124"));
  nota.SituacaoNfse = TStatusNFSe::snCancelado;
  nota.ConstrucaoCivil.CodigoObra = "OBRA-2026-15";
  nota.ConstrucaoCivil.Art = "ART-77";
  AdicionarItem(nota, "Troca de resistência do forno de lastro, com mão de obra e deslocamento", 2, 150);
  AdicionarItem(nota, "Limpeza do queimador", 1, 80.5, "14.02", "Assistência técnica");
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_retrato_itens_cancelada.png",
                     std::string("QR-Code:") + teste_danfse::kLink + "\n");
}

TEST_F(FormulariosNFSe, SimplISSDANFSeMatchesGoldenImage) {
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proSimplISS;
  danfse.Producao = TnfseSimNao::snNao;
  danfse.DetalharServico = true;
  danfse.Atividade = "Manutenção de equipamentos";
  TNFSe& nota = Carregar(NotaCompleta("125"));
  nota.ConstrucaoCivil.CodigoObra = "OBRA-2026-15";
  AdicionarItem(nota, "Troca de resistência do forno de lastro", 3, 7.5);
  nota.Servico.ItemServico[0]->ValorTotal = 0;
  nota.Servico.ItemServico[0]->Tributavel = TnfseSimNao::snSim;
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_simpliss.png",
                     std::string("QR-Code:") + teste_danfse::kLink + "\n");
}

TEST_F(FormulariosNFSe, ISSnetDANFSeMatchesGoldenImage) {
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proISSNet;
  danfse.Producao = TnfseSimNao::snNao;
  danfse.Prefeitura = "Estado de Santa Catarina;Prefeitura Municipal de Joinville;Secretaria da Fazenda";
  danfse.Site = "www.vestrel.com.br";
  TNFSe& nota = Carregar(NotaCompleta("00042"));
  nota.ConstrucaoCivil.Art = "ART-77";
  nota.DescricaoCodigoTributacaoMunicipio = "Manutenção de máquinas";
  nota.DataEmissaoRps = rtl::EncodeDate(2026, 12, 9);
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_issnet.png",
                     std::string("QR-Code:") + teste_danfse::kLink + "\n");
}

TEST_F(FormulariosNFSe, NationalDANFSeMatchesGoldenImage) {
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional;
  danfse.LogoNFSe = report::testing::MakePng(160, 50, true, 0.1, 0.5, 0.3);  // a green logo
  TNFSe& nota = Carregar(NotaCompleta("1255"));
  nota.Producao = TnfseSimNao::snNao;
  nota.CodigoVerificacao = "35503082211222333000181000000000012552612000000001";
  nota.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 10, 14, 30, 0, 0);
  nota.infNFSe.xLocEmi = "Joinville";
  nota.infNFSe.UFLocEmi = "SC";
  nota.infNFSe.ambGer = TambGer::agSistemaNacional;
  nota.infNFSe.cStat = 100;
  nota.infNFSe.xTribNac = "Lubrificação, limpeza, lustração, revisão, carga e recarga";
  nota.infNFSe.xLocIncid = "Joinville";
  TDadosPessoa& e = nota.infNFSe.emit;
  e.RazaoSocial = "Oficina Vestrel Serviços Ltda";
  e.Identificacao.CpfCnpj = "12345678000195";
  e.Identificacao.InscricaoMunicipal = "445566";
  e.Endereco = nota.Prestador.Endereco;
  e.Contato = nota.Prestador.Contato;
  nota.Prestador.Endereco.CodigoMunicipio = "4209102";
  nota.Tomador.Endereco.CodigoMunicipio = "4209102";
  nota.Intermediario.RazaoSocial = "Agência Intermediária SA";
  nota.Intermediario.Identificacao.CpfCnpj = "11444777000161";
  nota.Intermediario.Endereco.Endereco = "Rua Augusta";
  nota.Intermediario.Endereco.Numero = "50";
  nota.Intermediario.Endereco.Bairro = "Consolação";
  nota.Intermediario.Endereco.xMunicipio = "São Paulo";
  nota.Intermediario.Endereco.UF = "SP";
  nota.Intermediario.Endereco.CodigoMunicipio = "3550308";
  nota.Intermediario.Endereco.CEP = "01305000";
  nota.infNFSe.valores.BaseCalculo = 1500;
  nota.infNFSe.valores.Aliquota = 2;
  nota.infNFSe.valores.ValorIss = 30;
  nota.infNFSe.valores.ValorLiquidoNfse = 1470;
  nota.infNFSe.valores.vTotalRet = 30;
  nota.Servico.Valores.tribFed.vPis = 9.75;
  nota.Servico.Valores.tribFed.vCofins = 45;
  nota.Servico.Valores.totTrib.vTotTribFed = 100;
  nota.Servico.Valores.totTrib.vTotTribMun = 30;
  nota.IBSCBS.cIndOp = "100301";
  nota.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
  nota.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  TIBSCBSNfse& i = nota.infNFSe.IBSCBS;
  i.cLocalidadeIncid = 4209102;
  i.xLocalidadeIncid = "Joinville";
  i.UFLocalidadeIncid = "SC";
  i.valores.vBC = 1415.25;
  i.valores.uf.pIBSUF = 0.1;
  i.valores.fed.pCBS = 0.9;
  i.totCIBS.gIBS.vIBSTot = 1.42;
  i.totCIBS.gIBS.gIBSUFTot.vIBSUF = 1.42;
  i.totCIBS.gCBS.vCBS = 12.74;
  danfse.ImprimeCanhoto = false;
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_nacional.png",
                     std::string("QR-Code:") + teste_danfse::kLink + "\n");
}

// A note whose verification code is its 50-digit access key (a city answering in the national
// form) prints the whole key inside the portrait heading's cell, in two lines.
TEST_F(FormulariosNFSe, PortraitDANFSeWithAnAccessKeyAsCodeMatchesGoldenImage) {
  TNFSe& nota = Carregar(NotaCompleta("126"));
  nota.CodigoVerificacao = "24026002211222333000181000000000012612601000000126";
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_retrato_chave.png",
                     std::string("QR-Code:") + teste_danfse::kLink + "\n");
}

// Each layout's verification code as the PDF's text holds it: an ordinary code on one line as the
// layout always printed it; codes too long for one line whole, in two lines; each inside its box.
// SimplISS prints the code twice, in its heading and in its stub.
size_t Ocorrencias(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + parte.size())) ++n;
  return n;
}

TEST_F(FormulariosNFSe, EachLayoutPrintsTheWholeVerificationCode) {
  const TnfseProvedor semLayoutProprio = componente.Configuracoes().Geral().Provedor;
  // The city hall's first line in capitals, wider than ISSnet's heading holds at its size: printed
  // smaller there, whole, inside its place.
  const std::string prefeitura = danfse.Prefeitura;
  ASSERT_TRUE(prefeitura.starts_with("PREFEITURA MUNICIPAL DE JOINVILLE;")) << prefeitura;
  const struct {
    const char* nome;
    TnfseProvedor provedor;
    size_t copias;
  } layouts[] = {{"portrait", semLayoutProprio, 1},
                 {"SimplISS", TnfseProvedor::proSimplISS, 2},
                 {"ISSnet", TnfseProvedor::proISSNet, 1}};
  struct {
    const char* codigo;
    bool umaLinha;
  } casos[] = {{"AB12CD34", true},
               {"24026002211222333000181000000000012612601000000126", false},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0", false},
               {"9A8B7C6D5E4F3G2H1I0J9A8B7C6D5E4F3G2H1I0J9A8B7C6D5E4F3G2H1I0J", false}};
  for (const auto& l : layouts) {
    componente.Configuracoes().Geral().Provedor = l.provedor;
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(l.nome) + ": " + c.codigo);
      componente.NotasFiscais().Clear();
      impressora.Trabalhos.clear();
      TNFSe& nota = Carregar(NotaCompleta("127"));
      nota.CodigoVerificacao = c.codigo;
      danfse.ImprimirDANFSe(&nota);
      ASSERT_EQ(impressora.Trabalhos.size(), 1u);
      EXPECT_EQ(impressora.Trabalhos[0].TextosFora, "");
      const std::string texto = TextoDoPDF(nota);
      EXPECT_GE(reports::testing::VezesDoCodigo(texto, c.codigo), l.copias) << texto;
      EXPECT_NE(texto.find("PREFEITURA MUNICIPAL DE JOINVILLE"), std::string::npos) << texto;
      if (c.umaLinha)
        EXPECT_GE(Ocorrencias(texto, c.codigo), l.copias) << texto;
      else
        EXPECT_EQ(Ocorrencias(texto, c.codigo), 0u) << texto;
    }
  }
}

// The 50-digit access key as the code of a SimplISS note (heading and stub) and of an ISSnet note:
// in two lines inside each box.
TEST_F(FormulariosNFSe, SimplISSAndISSnetDANFSeWithAnAccessKeyAsCodeMatchGoldenImages) {
  const struct {
    TnfseProvedor provedor;
    const char* prefeitura;
    const char* golden;
  } casos[] = {{TnfseProvedor::proSimplISS, "PREFEITURA MUNICIPAL DE JOINVILLE;Secretaria da Fazenda",
                "nfse/danfse/testdata/danfse_simpliss_chave.png"},
               {TnfseProvedor::proISSNet,
                "Estado de Santa Catarina;Prefeitura Municipal de Joinville;Secretaria da Fazenda",
                "nfse/danfse/testdata/danfse_issnet_chave.png"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.golden);
    componente.Configuracoes().Geral().Provedor = c.provedor;
    danfse.Prefeitura = c.prefeitura;
    componente.NotasFiscais().Clear();
    impressora.Trabalhos.clear();
    TNFSe& nota = Carregar(NotaCompleta("128"));
    nota.CodigoVerificacao = "24026002211222333000181000000000012812601000000128";
    nota.DataEmissaoRps = rtl::EncodeDate(2026, 12, 9);
    danfse.ImprimirDANFSe(&nota);
    ASSERT_EQ(impressora.Trabalhos.size(), 1u);
    ConferirFormulario(impressora.Trabalhos[0], c.golden, std::string("QR-Code:") + teste_danfse::kLink + "\n");
  }
}

// The heading of every page fits the code from the cell's own size: a code that needs two lines
// on the first page keeps them on the next.
TEST_F(FormulariosNFSe, PortraitDANFSeHeadingOfEveryPageHoldsTheCodeAlike) {
  provedor->ConfigGeral().DetalharServico = true;
  TNFSe& nota = Carregar(NotaCompleta("129"));
  // Too wide for one line at the cell's size, though not at the smaller size its two lines take.
  nota.CodigoVerificacao = "12345678901234567890123456";
  for (int i = 0; i < 90; ++i) AdicionarItem(nota, "Revisão do forno " + std::to_string(i + 1), 1, 10);
  std::string pdf;
  danfse.ImprimirDANFSePDF(pdf, &nota);
  const std::string arquivo = EmArquivo(pdf, "paginas.pdf");
  for (int pagina : {1, 2}) {
    SCOPED_TRACE(pagina);
    const std::string texto = report::testing::PageText(arquivo, pagina);
    EXPECT_NE(texto.find("Revisão do forno"), std::string::npos) << "a page of items";
    EXPECT_NE(texto.find("1234567890123\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("4567890123456\n"), std::string::npos) << texto;
    EXPECT_EQ(texto.find(nota.CodigoVerificacao), std::string::npos) << texto;
  }
}

// A national note with a recipient of the operation and the stub, as the built-in municipality
// table leaves it: one page, and the QR code of the national public consultation by its key.
TEST_F(FormulariosNFSe, NationalDANFSeWithARecipientOnOnePage) {
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional;
  // The link templates of the national standard in the built-in municipality table.
  {
    const auto tabela = resources::FindResource("ORVONFSEXSERVICOS.ini");
    ASSERT_TRUE(tabela.has_value());
    rtl::TTextEncoding codificacao;
    rtl::TMemIniFile ini;
    ini.SetText(rtl::DecodeTextFile(*tabela, codificacao));
    provedor->ConfigWebServices().LoadLinkUrlProducao(ini, "PadraoNacional");
    provedor->ConfigWebServices().LoadLinkUrlHomologacao(ini, "PadraoNacional");
  }
  TNFSe& nota = Carregar(NotaCompleta("1256"));
  nota.Link.clear();
  nota.OutrasInformacoes.clear();
  nota.ChaveAcesso = "42091022112223330001810000000000125612600000000001";
  nota.CodigoVerificacao = nota.ChaveAcesso;
  nota.infNFSe.ID = "NFS" + nota.ChaveAcesso;
  nota.infNFSe.cStat = 100;
  nota.infNFSe.xLocEmi = "Joinville";
  nota.infNFSe.UFLocEmi = "SC";
  nota.Prestador.Endereco.CodigoMunicipio = "4209102";
  TDadosPessoa& e = nota.infNFSe.emit;
  e.RazaoSocial = "Oficina Vestrel Serviços Ltda";
  e.Identificacao.CpfCnpj = "12345678000195";
  e.Endereco = nota.Prestador.Endereco;
  TDadosdaPessoa& d = nota.IBSCBS.dest;
  d.xNome = "Destinatário da Operação Ltda";
  d.CNPJCPF = "11444777000161";
  d.ender.xLgr = "Rua das Palmeiras";
  d.ender.nro = "77";
  d.ender.xBairro = "América";
  d.ender.endNac.cMun = 4209102;
  d.ender.endNac.UF = "SC";
  d.ender.endNac.CEP = "89201000";
  d.email = "compras@destinatario.com.br";
  danfse.ImprimeCanhoto = true;
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(impressora.Trabalhos[0].Paginas, 1);
  ConferirFormulario(impressora.Trabalhos[0], "nfse/danfse/testdata/danfse_nacional_destinatario.png",
                     "QR-Code:https://www.producaorestrita.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + nota.ChaveAcesso +
                         "\n");
}

// A declaration made by another system, read as it came, prints with its values whole and every
// text inside its box.
TEST_F(FormulariosNFSe, DeclarationOfAnotherSystemPrintsWhole) {
  ASSERT_NE(CarregarDeclaracaoDeOutroSistema(), nullptr);
  danfse.ImprimeCanhoto = false;
  danfse.MostraPreview = false;
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(impressora.Trabalhos[0].Paginas, 1);
  EXPECT_EQ(impressora.Trabalhos[0].TextosFora, "");
  std::string pdf;
  danfse.ImprimirDANFSePDF(pdf);
  const std::string texto = report::testing::PageText(EmArquivo(pdf, "dps.pdf"), 1);
  for (const char* trecho : {"44.827.692/0001-11", "1255", "ADRIANA FREIRE DOS SANTOS", "982.164.572-00",
                             "VICINAL DA ROXA, S/N - ZONA RURAL - CEP: 68485-000", "120,00", "12/2025"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << "\n" << texto;
}

// The receipt stub at the foot of a national DANFSe holds the note's whole 50-digit access key.
TEST_F(FormulariosNFSe, NationalStubHoldsTheWholeAccessKey) {
  componente.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional;
  TNFSe* nota = CarregarDeclaracaoDeOutroSistema();
  ASSERT_NE(nota, nullptr);
  nota->CodigoVerificacao = "35503081211222333000181000000000032226120000003229";
  danfse.MostraPreview = false;
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ASSERT_EQ(impressora.Trabalhos[0].Paginas, 1) << "the stub on the page checked";
  EXPECT_EQ(impressora.Trabalhos[0].TextosFora, "");
}

}  // namespace
}  // namespace orvo::nfse
