// nfse/danfse/danfse_rl_retrato_test.cpp — the fields of the portrait DANFSe as its band handlers
// fill them while the report is laid out: the number in eleven digits, the emission and competence
// dates, the service codes, the taker's address and identification, the line-break marker of the
// provider, the optional captions, the remarks with the QR code and the stub.
#include "nfse/danfse/danfse_rl_retrato.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nfse/danfse/danfse_test_support.h"

namespace orvo::nfse {
namespace {

using teste_danfse::AdicionarItem;
using teste_danfse::DANFSeTeste;
using teste_danfse::NotaCompleta;

class Retrato : public DANFSeTeste {
 protected:
  // The portrait form of the note, laid out; its fields hold what the handlers wrote.
  TfrlXDANFSeRLRetrato& Preparar(const TNFSe& nota, const std::string& quebra = ";") {
    return teste_danfse::PrepararFormulario(form, nota, danfse, quebra);
  }
  std::unique_ptr<TfrlXDANFSeRLRetrato> form;
};

TEST(NumeroOnzeDigitos, FilledToElevenOrZerosWhenNoNumber) {
  struct {
    const char* numero;
    const char* esperado;
  } casos[] = {{"123", "00000000123"}, {" 42 ", "00000000042"}, {"202600000000123", "202600000000123"},
               {"A12", "00000000000"},  {"", "00000000000"},      {"12-3", "00000000000"}};
  for (const auto& c : casos) EXPECT_EQ(TfrlXDANFSeRLRetrato::NumeroOnzeDigitos(c.numero), c.esperado) << c.numero;
}

TEST_F(Retrato, EmissionTimeLeftOutInTheHourAfterMidnight) {
  struct {
    int hora, minuto;
    const char* esperado;
  } casos[] = {{14, 35, "10/12/2026 14:35:20"}, {0, 0, "10/12/2026"}, {0, 59, "10/12/2026"}, {1, 0, "10/12/2026 01:00:20"}};
  for (const auto& c : casos) {
    TNFSe nota = NotaCompleta();
    nota.DataEmissao = rtl::EncodeDateTime(2026, 12, 10, c.hora, c.minuto, 20, 0);
    EXPECT_EQ(Preparar(nota).Texto("rllEmissao"), c.esperado) << c.hora << ":" << c.minuto;
  }
}

TEST_F(Retrato, CompetenceByMonthOrFullDateAndEmptyAtZero) {
  TNFSe nota = NotaCompleta();
  EXPECT_EQ(Preparar(nota).Texto("rllCompetencia"), "12/2026");
  danfse.DataCompetenciaCompleta = true;
  EXPECT_EQ(Preparar(nota).Texto("rllCompetencia"), "01/12/2026");
  nota.Competencia = 0;
  EXPECT_EQ(Preparar(nota).Texto("rllCompetencia"), "");
}

TEST_F(Retrato, HeaderFields) {
  TNFSe nota = NotaCompleta("A-1");
  danfse.Prefeitura = "PREFEITURA DE JOINVILLE;Secretaria da Fazenda";
  TfrlXDANFSeRLRetrato& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllNumNF0"), "00000000000");
  EXPECT_EQ(f.Texto("rllNumNF0Ent"), "00000000000");
  EXPECT_EQ(f.Texto("rlmPrefeitura"), "PREFEITURA DE JOINVILLE\nSecretaria da Fazenda");
  EXPECT_EQ(f.Texto("rllCodigoChave"), "Código de Verificação:");
  EXPECT_EQ(f.Texto("rllCodVerificacao"), "AB12CD34");
  EXPECT_EQ(f.Texto("rllNumeroRps"), "55/A1");
  EXPECT_EQ(f.Texto("rllNFSeSubstituida"), "98");
  EXPECT_EQ(f.RLNFSe.Title, "12345678000195-A-1-nfse");
  // The place of service only where the provider prints it.
  EXPECT_FALSE(f.Controle("rllMunicipioPrestacaoServico")->Visible);
  provedor->ConfigGeral().ImprimirLocalPrestServ = true;
  nota.IdentificacaoRps.Serie = "";
  TfrlXDANFSeRLRetrato& g = Preparar(nota);
  EXPECT_TRUE(g.Controle("rllMunicipioPrestacaoServico")->Visible);
  EXPECT_EQ(g.Texto("rllMunicipioPrestacaoServico"), "Joinville");
  EXPECT_EQ(g.Texto("rllNumeroRps"), "55");
}

TEST_F(Retrato, MarginsOfThePrinterReplaceTheFormsOwn) {
  danfse.MargemEsquerda = 12;
  danfse.MargemSuperior = 15;
  danfse.MargemDireita = 9;
  danfse.MargemInferior = 11;
  const report::PageSetup& pagina = Preparar(NotaCompleta()).RLNFSe.PageSetup;
  EXPECT_DOUBLE_EQ(pagina.LeftMargin, 12);
  EXPECT_DOUBLE_EQ(pagina.TopMargin, 15);
  EXPECT_DOUBLE_EQ(pagina.RightMargin, 9);
  EXPECT_DOUBLE_EQ(pagina.BottomMargin, 11);
}

TEST_F(Retrato, LineBreakMarkerBelongsToEachForm) {
  TNFSe nota = NotaCompleta();
  danfse.Prefeitura = "A|B;C";
  danfse.OutrasInformacaoesImp = "linha 1|linha 2";
  nota.InformacoesComplementares = "x|y";
  auto primeiro = std::make_unique<TfrlXDANFSeRLRetrato>();
  primeiro->QuebradeLinha("|");
  TfrlXDANFSeRLRetrato& f = Preparar(nota, ";");
  EXPECT_EQ(f.Texto("rlmPrefeitura"), "A|B\nC");
  // The other form keeps its own marker.
  EXPECT_EQ(primeiro->QuebradeLinha(), "|");
  TfrlXDANFSeRLRetrato& g = Preparar(nota, "|");
  EXPECT_EQ(g.Texto("rlmPrefeitura"), "A\nB;C");
  EXPECT_EQ(g.Texto("rlmDadosAdicionais"),
            "Cod/Municipio da incidencia do ISSQN: 4209102 / Joinville\nlinha 1\nlinha 2\nx\ny");
}

TEST_F(Retrato, ServiceCodesListedOnceAndInOrder) {
  struct {
    const char* caso;
    void (*preparar)(TNFSe&);
    const char* esperado;
  } casos[] = {
      {"itens", [](TNFSe& n) {
         AdicionarItem(n, "a", 1, 1, "14.01", "Lubrificação");
         AdicionarItem(n, "b", 1, 1, "14.02", "Assistência");
         AdicionarItem(n, "c", 1, 1, "14.01", "Lubrificação");
         AdicionarItem(n, "d", 1, 1, " ", "Sem código");
       },
       "Código Serviço:\n   14.01 - Lubrificação\n   14.02 - Assistência\nCódigo CNAE: 3314710"},
      {"do serviço", [](TNFSe&) {},
       "Código Serviço:\n   14.01 - Lubrificação, limpeza, lustração, revisão, carga e recarga\nCódigo CNAE: 3314710"},
      {"todos os códigos", [](TNFSe& n) {
         n.Servico.xItemListaServico = "";
         n.Servico.CodigoNBS = "115022000";
         n.Servico.xCodigoTributacaoMunicipio = "Manutenção de máquinas";
       },
       "Código NBS: 115022000\nAtividade: Conserto\nCód. Tributação Município: Manutenção de máquinas\n"
       "Código CNAE: 3314710"},
  };
  for (const auto& c : casos) {
    TNFSe nota = NotaCompleta();
    c.preparar(nota);
    danfse.Atividade = std::string(c.caso) == "todos os códigos" ? "Conserto" : "";
    EXPECT_EQ(Preparar(nota).Texto("rlmCodServico"), c.esperado) << c.caso;
  }
}

TEST_F(Retrato, TakerAddressAndIdentification) {
  struct {
    const char* caso;
    void (*preparar)(TNFSe&);
    const char* endereco;
    const char* rotulo;
    const char* documento;
  } casos[] = {
      {"nacional", [](TNFSe&) {}, "Av. Brasil, 900 - América - CEP: 89204-100", "CPF/CNPJ:", "11.222.333/0001-81"},
      {"exterior", [](TNFSe& n) {
         n.Tomador.Endereco.UF = "EX";
         n.Tomador.Endereco.xPais = " Argentina ";
         n.Tomador.IdentificacaoTomador.Nif = "20-12345678-9";
       },
       "Av. Brasil, Pais: Argentina", "NIF:", "20-12345678-9"},
      {"sem endereço na nota", [](TNFSe& n) {
         n.Tomador.Endereco.Endereco = "";
         n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
       },
       "Rua Configurada - CEP: 89204-100", "CPF/CNPJ:", "123.456.789-09"},
  };
  for (const auto& c : casos) {
    TNFSe nota = NotaCompleta();
    c.preparar(nota);
    danfse.Tomador().Endereco = " Rua Configurada ";
    TfrlXDANFSeRLRetrato& f = Preparar(nota);
    EXPECT_EQ(f.Texto("rllTomaEndereco"), c.endereco) << c.caso;
    EXPECT_EQ(f.Texto("lbIdentificacao"), c.rotulo) << c.caso;
    EXPECT_EQ(f.Texto("rllTomaCNPJ"), c.documento) << c.caso;
    EXPECT_EQ(f.Texto("rllTomaTelefone"), "(47)99988-7766") << c.caso;
    EXPECT_EQ(f.Texto("rllTomaComplemento"), "Loja 3") << c.caso;
  }
}

TEST_F(Retrato, ProviderBlockAndStub) {
  TNFSe nota = NotaCompleta();
  nota.Prestador.RazaoSocial = "";
  nota.Prestador.Endereco.Numero = "";
  nota.Prestador.Contato.Email = "";
  danfse.ImprimeCanhoto = true;
  TfrlXDANFSeRLRetrato& f = Preparar(nota);
  EXPECT_EQ(f.Texto("rllPrestNome"), "Oficina Vestrel");
  EXPECT_EQ(f.Texto("rllPrestCNPJ"), "12.345.678/0001-95");
  EXPECT_EQ(f.Texto("rlmEndPrestador"),
            "Rua das Palmeiras Sala 2\nCentro - Joinville - SC CEP: 89201-000\nFone: (47)3333-4444 ");
  EXPECT_EQ(f.Texto("rllPrestNomeEnt"), "Oficina Vestrel");
  EXPECT_EQ(f.Texto("rllResumoCanhotoRPS"), "Emissão:10/12/26-Tomador:Padaria Pão Quente Ltda-Total:1.500,00");
  EXPECT_TRUE(f.rlbCanhoto->Visible);
  danfse.ImprimeCanhoto = false;
  EXPECT_FALSE(Preparar(nota).rlbCanhoto->Visible);
}

TEST_F(Retrato, OptionalCaptionsAndTotals) {
  TNFSe nota = NotaCompleta();
  TfrlXDANFSeRLRetrato& f = Preparar(nota);
  // The provider of the tests prints the Simples Nacional option; without construction data the
  // construction block stays hidden.
  EXPECT_TRUE(f.Controle("rllOpcaoSimples")->Visible);
  EXPECT_FALSE(f.Controle("rllTituloConstCivil")->Visible);
  EXPECT_EQ(f.Texto("rllValorTotal"), "VALOR TOTAL DA NOTA = R$ 1.500,00");
  EXPECT_EQ(f.Texto("rllIncentivador"), "Não");

  provedor->ConfigGeral().ImprimirOptanteSN = false;
  nota.ConstrucaoCivil.Art = "ART-77";
  nota.Servico.Valores.ValorTaxaTurismo = 12.5;
  nota.Servico.Valores.ValorTotalNotaFiscal = 1512.5;
  nota.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  TfrlXDANFSeRLRetrato& g = Preparar(nota);
  EXPECT_FALSE(g.Controle("rllOpcaoSimples")->Visible);
  EXPECT_FALSE(g.Controle("rllRegimeEspecial_Titulo")->Visible);
  EXPECT_TRUE(g.Controle("rllTituloConstCivil")->Visible);
  EXPECT_EQ(g.Texto("rllCodigoArt"), "ART-77");
  EXPECT_EQ(g.Texto("rllValorTotal"), "VALOR TOTAL DA NOTA + (Taxa Turismo 12,50) = R$ 1.512,50");
}

TEST_F(Retrato, RemarksWithTheQRCodeOfTheLink) {
  TNFSe nota = NotaCompleta();
  danfse.OutrasInformacaoesImp = "";
  TfrlXDANFSeRLRetrato& f = Preparar(nota);
  const auto& qr = *static_cast<report::Barcode*>(f.Controle("imgQRCode"));
  EXPECT_TRUE(qr.Visible);
  EXPECT_EQ(qr.Caption, teste_danfse::kLink);
  EXPECT_EQ(f.Controle("rlmDadosAdicionais")->Width, 610);
  EXPECT_EQ(f.Texto("rlmDadosAdicionais"),
            "Cod/Municipio da incidencia do ISSQN: 4209102 / Joinville\nPedido 4411\nEntrega em 3 dias\n"
            "Obrigado pela preferência");
  nota.Link = "";
  nota.Servico.MunicipioIncidencia = 0;
  nota.OutrasInformacoes = "";
  danfse.Usuario = "CAIXA 1";
  TfrlXDANFSeRLRetrato& g = Preparar(nota);
  EXPECT_FALSE(g.Controle("imgQRCode")->Visible);
  EXPECT_EQ(g.Texto("rlmDadosAdicionais"), "Obrigado pela preferência");
  EXPECT_EQ(g.Texto("rllDataHoraImpressao"), "DATA / HORA DA IMPRESSÃO: 14/12/2026 09:08:07 - CAIXA 1");
  EXPECT_TRUE(g.Controle("rllDataHoraImpressao")->Visible);
}

}  // namespace
}  // namespace orvo::nfse
