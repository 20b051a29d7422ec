// nfse/danfse/danfse_rl_padrao_nacional_test.cpp — the national DANFSe: every band's caption in
// the PDF, the environment line and the red homologation mark (by its pixels), the parties from
// the note's national groups with the one-line notices of an absent recipient or intermediary, the
// "-" of an amount or rate not above zero, the IBS/CBS sums, the QR code and the stub that always
// prints; and the form each provider and DANFSe type prints on.
#include "nfse/danfse/danfse_rl_padrao_nacional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "nfse/danfse/danfse_test_support.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/report_test_support.h"

namespace orvo::nfse {
namespace {

using teste_danfse::AdicionarItem;
using teste_danfse::DANFSeTeste;
using teste_danfse::NotaCompleta;
using teste_danfse::SemBrancos;

// A national note: the issuer, the values computed, the IBS/CBS result and the DPS's groups.
TNFSe NotaNacional() {
  TNFSe n = NotaCompleta("1255");
  n.Producao = TnfseSimNao::snSim;
  n.CodigoVerificacao = "35503082211222333000181000000000012552612000000001";
  n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 10, 14, 30, 0, 0);
  n.infNFSe.xLocEmi = "São Paulo";
  n.infNFSe.UFLocEmi = "SP";
  n.infNFSe.ambGer = TambGer::agSistemaNacional;
  n.infNFSe.cStat = 100;
  n.infNFSe.xTribNac = "Análise e desenvolvimento de sistemas";
  n.infNFSe.xLocIncid = "São Paulo";
  TDadosPessoa& e = n.infNFSe.emit;
  e.RazaoSocial = "Oficina de Sistemas Ltda";
  e.Identificacao.CpfCnpj = "11222333000181";
  e.Identificacao.InscricaoMunicipal = "12345";
  e.Endereco.Endereco = "Rua das Flores";
  e.Endereco.Numero = "10";
  e.Endereco.Bairro = "Centro";
  e.Endereco.xMunicipio = "São Paulo";
  e.Endereco.UF = "SP";
  e.Endereco.CEP = "01001000";
  e.Contato.Telefone = "1133334444";
  e.Contato.Email = "fiscal@oficina.com.br";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CodigoMunicipio = "4209102";
  n.infNFSe.valores.BaseCalculo = 1500;
  n.infNFSe.valores.Aliquota = 2;
  n.infNFSe.valores.ValorIss = 30;
  n.infNFSe.valores.ValorLiquidoNfse = 1470;
  n.IBSCBS.finNFSe = TfinNFSe::fnfsRegular;
  return n;
}

class PadraoNacional : public DANFSeTeste {
 protected:
  PadraoNacional() { componente.Configuracoes().Geral().Provedor = TnfseProvedor::proPadraoNacional; }
  TfrlXDANFSeRLPadraoNacional& Preparar(const TNFSe& nota) { return teste_danfse::PrepararFormulario(form, nota, danfse); }
  std::unique_ptr<TfrlXDANFSeRLPadraoNacional> form;
};

TEST_F(PadraoNacional, EveryBandCaptionInThePdf) {
  const std::string texto = SemBrancos(TextoDoPDF(NotaNacional()));
  for (const char* trecho :
       {"DANFSe v2.0", "Documento Auxiliar da NFS-e", "Município: São Paulo/SP", "Ambiente Gerador: Sistema Nacional",
        "Tipo Ambiente: Produção", "Número da NFS-e", "1255", "Chave de Acesso da NFS-e",
        "35503082211222333000181000000000012552612000000001", "PRESTADOR / FORNECEDOR", "TOMADOR / ADQUIRENTE",
        "DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e", "INTERMEDIÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e",
        "SERVIÇO PRESTADO", "TRIBUTAÇÃO MUNICIPAL (ISSQN)", "TRIBUTAÇÃO FEDERAL (EXCETO CBS)", "TRIBUTAÇÃO IBS / CBS",
        "VALOR TOTAL DA NFS-E", "INFORMAÇÕES COMPLEMENTARES", "N. NFS-e / Chave NFS-e",
        "Identificação e Assinatura do Recebedor", "Situação da NFS-e", "NFS-e Gerada", "Finalidade", "Regular",
        "Competência da NFS-e", "01/12/2026", "Data e Hora de Emissão da NFS-e", "10/12/2026 14:35:20",
        "Data e Hora de Emissão da DPS", "10/12/2026 14:30:00"})
    EXPECT_NE(texto.find(SemBrancos(trecho)), std::string::npos) << trecho << "\n" << texto;
  EXPECT_EQ(texto.find("NFS-eemitidaemHomologação"), std::string::npos);
}

TEST_F(PadraoNacional, HomologationNoteShowsItsEnvironmentAndTheRedMark) {
  TNFSe nota = NotaNacional();
  nota.Producao = TnfseSimNao::snNao;
  nota.Link = "";
  // The printer's own environment stays production: only the mark is red.
  danfse.Producao = TnfseSimNao::snSim;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rlmPrefeitura"),
            "Município: São Paulo/SP\nAmbiente Gerador: Sistema Nacional\nTipo Ambiente: Homologação");
  EXPECT_TRUE(f.Controle("rllHomologacao")->Visible);
  EXPECT_FALSE(f.Controle("rllMsgTeste")->Visible);
  const auto vermelhos = [&](const TNFSe& n) {
    TfrlXDANFSeRLPadraoNacional& g = Preparar(n);
    const auto imagem = report::Bitmap::FromBytes(g.RLNFSe.Prepare().PageToPng(0, 96));
    const report::Bitmap& png = *imagem;
    int conta = 0;
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < png.Width(); ++x) {
        const uint32_t c = report::testing::PixelAt(png, x, y);
        if ((c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90) ++conta;
      }
    return conta;
  };
  EXPECT_GT(vermelhos(nota), 100);
  nota.Producao = TnfseSimNao::snSim;
  EXPECT_EQ(vermelhos(nota), 0);
  // The DANFSe's environment decides the notice of the remarks.
  danfse.Producao = TnfseSimNao::snNao;
  TfrlXDANFSeRLPadraoNacional& h = Preparar(nota);
  EXPECT_TRUE(h.Controle("rllMsgTeste")->Visible);
  EXPECT_FALSE(h.Controle("rllHomologacao")->Visible);
  EXPECT_EQ(h.Texto("rlmPrefeitura").substr(h.Texto("rlmPrefeitura").rfind('\n') + 1), "Tipo Ambiente: Produção");
}

// A note read without a taker (its name the reading's "Tomador Não Identificado"), or one whose
// address lacks parts, prints no stray commas, slashes or zero date.
TEST_F(PadraoNacional, MissingAddressPartsAndDatesPrintNothing) {
  TNFSe nota = NotaNacional();
  nota.Tomador = TDadosTomador{};
  nota.Tomador.RazaoSocial = std::string(kTomadorNaoIdentificado);
  nota.DataEmissaoRps = 0;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllTomaNome"), "Tomador Não Identificado");
  for (const char* nome : {"rllTomaEndereco", "rllTomaMunicipio", "rllTomaIBGECEP", "rllEmissaoDPS"})
    EXPECT_EQ(f.Texto(nome), "") << nome;

  TNFSe parcial = NotaNacional();
  parcial.Tomador.Endereco.Numero.clear();
  parcial.Tomador.Endereco.UF.clear();
  TfrlXDANFSeRLPadraoNacional& g = Preparar(parcial);
  EXPECT_EQ(g.Texto("rllTomaEndereco").find(", ,"), std::string::npos) << g.Texto("rllTomaEndereco");
  EXPECT_FALSE(g.Texto("rllTomaMunicipio").ends_with("/")) << g.Texto("rllTomaMunicipio");
}

TEST_F(PadraoNacional, AbsentPartiesPrintTheirNoticeInABandTwentyHigh) {
  TNFSe nota = NotaNacional();
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.rlbBanda05_Destinatario->Height, 20);
  EXPECT_EQ(f.rlbBanda06_Intermediario->Height, 20);
  for (const char* nome : {"rllDestAviso", "rllInterAviso"}) EXPECT_TRUE(f.Controle(nome)->Visible) << nome;
  for (const char* nome : {"rllDestTitulo", "rllDestDocumento_Titulo", "rllDestIM_Titulo", "rllDestTelefone_Titulo",
                           "rllInterTitulo", "rllInterDocumento_Titulo", "rllInterIM_Titulo",
                           "rllInterTelefone_Titulo"})
    EXPECT_FALSE(f.Controle(nome)->Visible) << nome;

  nota.IBSCBS.dest.xNome = "Destinatário Ltda";
  nota.IBSCBS.dest.CNPJCPF = "11444777000161";
  nota.IBSCBS.dest.IM = "998";
  nota.IBSCBS.dest.fone = "1144445555";
  nota.IBSCBS.dest.ender.xLgr = "Rua A";
  nota.IBSCBS.dest.ender.nro = "5";
  nota.IBSCBS.dest.ender.xBairro = "Bairro B";
  nota.IBSCBS.dest.ender.endNac.cMun = 3550308;
  nota.IBSCBS.dest.ender.endNac.UF = "SP";
  nota.IBSCBS.dest.ender.endNac.CEP = "01310100";
  nota.Intermediario.RazaoSocial = "Agência Intermediária SA";
  nota.Intermediario.Identificacao.Nif = "NIF-778";
  nota.Intermediario.Endereco.xMunicipio = "Curitiba";
  nota.Intermediario.Endereco.UF = "PR";
  TfrlXDANFSeRLPadraoNacional& g = Preparar(nota);
  // A party present takes its three rows of fields: 3 × 26 + 4.
  EXPECT_EQ(g.rlbBanda05_Destinatario->Height, 82);
  EXPECT_EQ(g.rlbBanda06_Intermediario->Height, 82);
  EXPECT_FALSE(g.Controle("rllDestAviso")->Visible);
  EXPECT_TRUE(g.Controle("rllDestTitulo")->Visible);
  EXPECT_EQ(g.Texto("rllDestNome"), "Destinatário Ltda");
  EXPECT_EQ(g.Texto("rllDestDocumento"), "11.444.777/0001-61");
  EXPECT_EQ(g.Texto("rllDestEndereco"), "Rua A, 5, Bairro B");
  EXPECT_EQ(g.Texto("rllDestMunicipio"), "3550308/SP");
  EXPECT_EQ(g.Texto("rllDestIBGECEP"), "3550308 / 01310-100");
  EXPECT_EQ(g.Texto("rllDestTelefone"), "(11)4444-5555");
  EXPECT_EQ(g.Texto("rllInterNome"), "Agência Intermediária SA");
  EXPECT_EQ(g.Texto("rllInterDocumento"), "NIF-778");
  EXPECT_EQ(g.Texto("rllInterMunicipio"), "Curitiba/PR");
  // A note printed after them shows nothing of theirs.
  TfrlXDANFSeRLPadraoNacional& h = Preparar(NotaNacional());
  EXPECT_EQ(h.Texto("rllDestNome"), "");
}

TEST_F(PadraoNacional, IssuerAndTakerFromTheNotesOwnGroups) {
  struct {
    const char* caso;
    void (*preparar)(TNFSe&);
    const char* documento;
  } casos[] = {
      {"estrangeiro com NIF", [](TNFSe& n) {
         n.Tomador.IdentificacaoTomador.Nif = "20-12345678-9";
         n.Tomador.IdentificacaoTomador.CpfCnpj = "";
       },
       "20-12345678-9"},
      {"só CPF", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735"; }, "111.444.777-35"},
  };
  for (const auto& c : casos) {
    TNFSe nota = NotaNacional();
    c.preparar(nota);
    EXPECT_EQ(Preparar(nota).Texto("rllTomaDocumento"), c.documento) << c.caso;
  }
  TNFSe nota = NotaNacional();
  // The DANFSe's own provider data never reaches this form.
  danfse.Prestador().RazaoSocial = "Outro Prestador";
  nota.OptanteSN = TOptanteSN::osnOptanteMEEPP;
  nota.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllEmitNome"), "Oficina de Sistemas Ltda");
  EXPECT_EQ(f.Texto("rllEmitDocumento"), "11.222.333/0001-81");
  EXPECT_EQ(f.Texto("rllEmitEndereco"), "Rua das Flores, 10, Centro");
  EXPECT_EQ(f.Texto("rllEmitMunicipio"), "São Paulo/SP");
  EXPECT_EQ(f.Texto("rllEmitIBGECEP"), "3550308 / 01001-000");
  EXPECT_EQ(f.Texto("rllEmitTelefone"), "(11)3333-4444");
  EXPECT_EQ(f.Texto("rllEmitSimples"), "Optante - MicroEmpresa EPP");
  EXPECT_EQ(f.Texto("rllEmitRegimeSN"), "Federais pelo SN");
  EXPECT_EQ(f.Texto("rllTomaNome"), "Padaria Pão Quente Ltda");
  EXPECT_EQ(f.Texto("rllTomaEndereco"), "Av. Brasil, 900, América");
  EXPECT_EQ(f.Texto("rllTomaIBGECEP"), "4209102 / 89204-100");
  nota.OptanteSN = TOptanteSN::osnOptanteMEI;
  TfrlXDANFSeRLPadraoNacional& g = Preparar(nota);
  EXPECT_EQ(g.Texto("rllEmitSimples"), "Optante - Microempreendedor Individual (MEI)");
  EXPECT_EQ(g.Texto("rllEmitRegimeSN"), "-");
}

TEST_F(PadraoNacional, AmountsAndRatesNotAboveZeroPrintADash) {
  TNFSe nota = NotaNacional();
  nota.Servico.Valores = TValores{};
  nota.infNFSe.valores = TValoresNfse{};
  nota.infNFSe.cStat = 104;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  for (const char* nome :
       {"rllBaseISSQN", "rllDescIncondISSQN", "rllAliquota", "rllDeducoes", "rllCalculoBM", "rllISSQNApurado",
        "rllIRRF", "rllPIS", "rllCPRetida", "rllCOFINS", "rllCSLLRetida", "rllCSTClassTrib", "rllIndicadorOperacao",
        "rllExclusoesBC", "rllBCIBSCBS", "rllReducaoAliquotas", "rllAliquotasIBS", "rllAliqEfetUF", "rllAliqEfetMun",
        "rllIBSUF", "rllIBSMun", "rllIBSTotal", "rllAliquotaCBS", "rllAliqEfetCBS", "rllCBS", "rllValorServico",
        "rllDescIncondicionado", "rllDescCondicionado", "rllTotalRetencoes", "rllValorLiquido", "rllTotalIBSCBS",
        "rllProcessoSuspensao", "rllBeneficio", "rllImunidade"})
    EXPECT_EQ(f.Texto(nome), "-") << nome;
  EXPECT_EQ(f.Texto("rllValorLiquidoIBSCBS"), "R$ 0,00");
  EXPECT_EQ(f.Texto("rllSituacao"), "104");
  EXPECT_EQ(f.Texto("rllSuspensao"), "Não");
  EXPECT_EQ(f.Texto("rllRetencaoISSQN"), "Não Retido");
  EXPECT_EQ(f.Texto("rllRegimeEspecial"), "Microempresa Municipal");
}

// A note as the national environment issues it from a DPS without IBS/CBS and with federal
// withholdings (the worked example's): issued at the moment the environment processed it, by the
// national system; no IBS/CBS base, so nothing excluded from one; the net value after the
// withholdings is what the IBS/CBS total adds to.
TEST_F(PadraoNacional, ANoteWithoutIbsCbsIssuedByTheNationalSystem) {
  TNFSe nota = NotaNacional();
  nota.DataEmissao = rtl::EncodeDate(2026, 12, 14);  // the form's date, at midnight
  nota.DataEmissaoRps = nota.DataEmissao;
  nota.infNFSe.dhProc = rtl::EncodeDateTime(2026, 12, 14, 10, 31, 5, 0);
  TValores& v = nota.Servico.Valores;
  v.ValorServicos = 1000;
  v.tribFed.vPis = 6.5;
  v.tribFed.vCofins = 30;
  v.tribFed.vRetIRRF = 15;
  v.tribFed.vRetCSLL = 46.5;
  nota.infNFSe.valores.BaseCalculo = 1000;
  nota.infNFSe.valores.Aliquota = 5;
  nota.infNFSe.valores.ValorIss = 50;
  nota.infNFSe.valores.vTotalRet = 61.5;
  nota.infNFSe.valores.ValorLiquidoNfse = 938.5;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllEmissaoNFSe"), "14/12/2026 10:31:05");
  EXPECT_EQ(f.Texto("rllEmissaoDPS"), "14/12/2026 00:00:00");
  EXPECT_EQ(f.Texto("rlmPrefeitura").find("Ambiente Gerador: Sistema Nacional"), std::string("Município: São Paulo/SP\n").size())
      << f.Texto("rlmPrefeitura");
  EXPECT_EQ(f.Texto("rllExclusoesBC"), "-");
  EXPECT_EQ(f.Texto("rllBCIBSCBS"), "-");
  EXPECT_EQ(f.Texto("rllValorLiquido"), "R$ 938,50");
  EXPECT_EQ(f.Texto("rllValorLiquidoIBSCBS"), "R$ 938,50");
}

TEST_F(PadraoNacional, TaxesAndTotalsOfTheNationalGroups) {
  TNFSe nota = NotaNacional();
  TValores& v = nota.Servico.Valores;
  v.ValorDeducoes = 150;
  v.DescontoIncondicionado = 10;
  v.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloIntermediario;
  v.tribMun.tpImunidade = TtpImunidade::timTemplos;
  v.tribMun.tpSusp = TtpSusp::tsProcessoAdm;
  v.tribMun.nProcesso = "PROC-9";
  v.tribMun.cPaisResult = 1058;
  v.tribFed.vPis = 6.5;
  v.tribFed.vCofins = 30;
  v.totTrib.vTotTribFed = 100;
  v.totTrib.vTotTribMun = 19.5;
  nota.IBSCBS.cIndOp = "100301";
  nota.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
  nota.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  TIBSCBSNfse& i = nota.infNFSe.IBSCBS;
  i.cLocalidadeIncid = 3550308;
  i.xLocalidadeIncid = "São Paulo";
  i.UFLocalidadeIncid = "SP";
  i.valores.vBC = 1423.5;
  i.valores.uf.pIBSUF = 0.1;
  i.valores.mun.pIBSMun = 0;
  i.valores.fed.pCBS = 0.9;
  i.valores.fed.pRedAliqCBS = 60;
  i.totCIBS.gIBS.vIBSTot = 1.42;
  i.totCIBS.gIBS.gIBSUFTot.vIBSUF = 1.42;
  i.totCIBS.gCBS.vCBS = 12.81;
  danfse.OutrasInformacaoesImp = "Do DANFSe";
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  // No deduction documents: the note's deductions.
  EXPECT_EQ(f.Texto("rllDeducoes"), "R$ 150,00");
  EXPECT_EQ(f.Texto("rllRetencaoISSQN"), "Retido Pelo Intermediário");
  EXPECT_EQ(f.Texto("rllImunidade"), "Templos");
  EXPECT_EQ(f.Texto("rllSuspensao"), "Processo Administrativo");
  EXPECT_EQ(f.Texto("rllProcessoSuspensao"), "PROC-9");
  EXPECT_EQ(f.Texto("rllLocalIncidencia"), "São Paulo / BR");
  EXPECT_EQ(f.Texto("rllAliquota"), "2,00%");
  EXPECT_EQ(f.Texto("rllCSTClassTrib"), "000 / 000001");
  EXPECT_EQ(f.Texto("rllIndicadorOperacao"), "100301 / 3550308 / São Paulo/SP");
  // Discount 10 + ISS 30 + PIS 6,50 + COFINS 30.
  EXPECT_EQ(f.Texto("rllExclusoesBC"), "R$ 76,50");
  EXPECT_EQ(f.Texto("rllReducaoAliquotas"), "0,00% 0,00% 60,00%");
  EXPECT_EQ(f.Texto("rllAliquotasIBS"), "0,10% 0,00%");
  EXPECT_EQ(f.Texto("rllAliquotaCBS"), "0,90%");
  EXPECT_EQ(f.Texto("rllTotalIBSCBS"), "R$ 14,23");
  // The net 1.470 + 1,42 + 12,81.
  EXPECT_EQ(f.Texto("rllValorLiquidoIBSCBS"), "R$ 1.484,23");
  EXPECT_EQ(f.Texto("rlmDadosAdicionais"),
            "Do DANFSe\nPedido 4411\nEntrega em 3 dias\nObrigado pela preferência\n"
            "Totais Aproximados dos Tributos cfe. Lei n. 12.741/2012: Federais: R$ 100,00 Estaduais: R$ 0,00 "
            "Municipais: R$ 19,50");

  TDocDeducaoCollectionItem& documento = *v.DocDeducao.New();
  documento.vDeducaoReducao = 40;
  EXPECT_EQ(Preparar(nota).Texto("rllDeducoes"), "R$ 40,00");
}

TEST_F(PadraoNacional, ServiceBandQRCodeAndTheStubAlwaysPrinted) {
  TNFSe nota = NotaNacional();
  nota.Servico.CodigoPais = 1058;
  nota.infNFSe.xTribMun = "Desenvolvimento municipal";
  danfse.ImprimeCanhoto = false;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rlmCodTributacao"), "14.01 - Desenvolvimento municipal");
  EXPECT_EQ(f.Texto("rllLocalPrestacao"), "Joinville / BR");
  EXPECT_TRUE(f.Controle("rlmDescricao")->Visible);
  const report::Element& qr = *f.Controle("imgQRCode");
  EXPECT_TRUE(qr.Visible);
  EXPECT_EQ(static_cast<const report::Barcode&>(qr).Caption, teste_danfse::kLink);
  EXPECT_TRUE(f.rlbCanhoto->Visible);
  EXPECT_EQ(f.Texto("rllCanhotoNumero"), "1255");
  EXPECT_EQ(f.Texto("rllCanhotoChave"), nota.CodigoVerificacao);
  // The competence by day whatever the DANFSe asks.
  danfse.DataCompetenciaCompleta = false;
  EXPECT_EQ(Preparar(nota).Texto("rllCompetencia"), "01/12/2026");

  provedor->ConfigGeral().DetalharServico = true;
  AdicionarItem(nota, "Análise", 2, 100);
  TfrlXDANFSeRLPadraoNacional& g = Preparar(nota);
  EXPECT_FALSE(g.Controle("rlmDescricao")->Visible);
  EXPECT_EQ(g.rlbBanda07_ServicoPrestado->Height, 76);
  EXPECT_TRUE(g.rlbBanda08_ItensDetalhado->Visible);
  EXPECT_EQ(g.Texto("txtValorTotal"), "200,00");
}

// A declaration made by another system, read as it came: its taker and values on the national
// form, the national groups it lacks as dashes.
TEST_F(PadraoNacional, DeclarationOfAnotherSystemPrintsOnTheNationalForm) {
  TNFSe* lida = CarregarDeclaracaoDeOutroSistema();
  ASSERT_NE(lida, nullptr);
  TNFSe& nota = *lida;
  std::string pdf;
  danfse.ImprimirDANFSePDF(pdf);
  const std::string texto = SemBrancos(report::testing::PageText(EmArquivo(pdf, "dps.pdf"), 1));
  for (const char* trecho : {"DANFSe v2.0", "ADRIANA FREIRE DOS SANTOS", "982.164.572-00", "060401",
                             "04/12/2025", "R$ 120,00", "DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"})
    EXPECT_NE(texto.find(SemBrancos(trecho)), std::string::npos) << trecho << "\n" << texto;
  TfrlXDANFSeRLPadraoNacional& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllSituacao"), "0");
  EXPECT_EQ(f.Texto("rllTotalIBSCBS"), "-");
}

// The form each provider and DANFSe type prints on, as the PDF shows it.
TEST_F(DANFSeTeste, LayoutChoiceReachesEachForm) {
  struct {
    TnfseProvedor provedor;
    TTipoDANFSE tipo;
    const char* marca;
  } casos[] = {{TnfseProvedor::proSimplISS, TTipoDANFSE::tpGeral, "NOTAFISCALDESERVIÇOSELETRÔNICA-NFS-E"},
               {TnfseProvedor::proISSNet, TTipoDANFSE::tpGeral, "NotaFIscaldeServiço"},
               {TnfseProvedor::proISSNet, TTipoDANFSE::tpPadraoNacional, "DANFSev2.0"},
               {TnfseProvedor::proPadraoNacional, TTipoDANFSE::tpGeral, "DANFSev2.0"},
               {TnfseProvedor::proNenhum, TTipoDANFSE::tpGeral, "NotaFiscaldeServiçoEletrônica-NFS-e"}};
  for (const auto& c : casos) {
    componente.Configuracoes().Geral().Provedor = c.provedor;
    danfse.TipoDANFSE = c.tipo;
    const std::string texto = SemBrancos(TextoDoPDF(NotaNacional()));
    EXPECT_NE(texto.find(c.marca), std::string::npos) << static_cast<int>(c.provedor) << "\n" << texto;
  }
}

}  // namespace
}  // namespace orvo::nfse
