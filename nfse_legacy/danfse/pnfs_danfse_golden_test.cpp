// nfse_legacy/danfse/pnfs_danfse_golden_test.cpp — the older component's portrait DANFSe as it goes
// to the printer at the monitor's DANFSe settings (margins of 1,2 mm at top and bottom and 1,3 mm at
// the sides, the receipt stub on): page 1 against its reviewed golden picture in
// nfse_legacy/danfse/testdata, every text inside its box, and the QR code as zbarimg reads it
// (`make golden` remakes the pictures).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "nfse_legacy/danfse/pnfs_danfse_test_support.h"
#include "reports/common/formularios_test_support.h"

namespace orvo::nfse_legacy {
namespace {

using reports::testing::ConferirFormulario;
using reports::testing::ImpressoraDeImagens;

class FormularioDANFSeLegado : public teste_danfse::DANFSeLegadoTeste {
 protected:
  void SetUp() override {
    danfse.MargemSuperior = danfse.MargemInferior = 1.2;
    danfse.MargemEsquerda = danfse.MargemDireita = 1.3;
    danfse.ImprimeCanhoto = true;
    danfse.Sistema = "Vestrel Sistemas - www.vestrel.com.br";
    danfse.Usuario = "CAIXA 1";
    danfse.Logo = report::testing::MakePng(120, 80, true, 0.2, 0.4, 0.7);  // a blue logo
    danfse.PrestLogo = report::testing::MakePng(90, 90, true, 0.8, 0.5, 0.1);  // an orange one
    danfse.Prefeitura = "PREFEITURA MUNICIPAL DE JOINVILLE;Secretaria da Fazenda";
    danfse.Atividade = "Manutenção de máquinas";
  }
  ImpressoraDeImagens impressora;
  report::ScopedPrintSink imagens{impressora};
};

// A full note with its free-text description; the link is a page of the city hall.
TEST_F(FormularioDANFSeLegado, FullNoteMatchesGoldenImage) {
  teste_danfse::NotaDoDANFSe n;
  n.discriminacao = "Manutenção preventiva do forno industrial;Troca de resistências do lastro";
  TNFSe& nota = Ler(n);
  nota.NaturezaOperacao = no1;  // the ABRASF 2.0x NFS-e carries none
  nota.Link = "http://nfse.joinville.sc.gov.br/consulta?n=88&c=AB12CD34";
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(impressora.Trabalhos[0].Titulo, "NFS-e: 88");
  EXPECT_EQ(impressora.Trabalhos[0].Paginas, 1);
  ConferirFormulario(impressora.Trabalhos[0], "nfse_legacy/danfse/testdata/danfse_legado_retrato.png",
                     "QR-Code:http://nfse.joinville.sc.gov.br/consulta?n=88&c=AB12CD34\n");
}

// The same note with its services as a table of three items.
TEST_F(FormularioDANFSeLegado, DetailedNoteMatchesGoldenImage) {
  danfse.DetalharServico = true;
  TNFSe& nota = Ler();
  Item(nota, "Troca de resistência do forno de lastro;com mão de obra", 3, 250, 750);
  Item(nota, "Limpeza do queimador", 1, 80.5, 80.5);
  Item(nota, "Deslocamento do técnico", 2, 12.25, 0);
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse_legacy/danfse/testdata/danfse_legado_itens.png", "");
}

// A cancelled note of the homologation environment, whose other information holds the address.
TEST_F(FormularioDANFSeLegado, CancelledHomologationNoteMatchesGoldenImage) {
  teste_danfse::NotaDoDANFSe n;
  n.numero = "124";
  n.outrasInformacoes = "Consulte em http://nfse.joinville.sc.gov.br/v?n=124";
  n.cancelamento = "2023-12-01T10:00:00";
  TNFSe& nota = Ler(n, snNao);
  nota.ConstrucaoCivil.CodigoObra = "OBRA-2023-15";
  nota.ConstrucaoCivil.Art = "ART-77";
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse_legacy/danfse/testdata/danfse_legado_cancelada.png",
                     "QR-Code:http://nfse.joinville.sc.gov.br/v?n=124\n");
}

// A note whose verification code is its 50-digit access key prints the whole key inside the
// heading's cell, in two lines.
TEST_F(FormularioDANFSeLegado, NoteWithAnAccessKeyAsCodeMatchesGoldenImage) {
  TNFSe& nota = Ler();
  nota.CodigoVerificacao = "42091022211222333000181000000000008823111000000088";
  danfse.ImprimirDANFSe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "nfse_legacy/danfse/testdata/danfse_legado_chave.png", "");
}

// The code as the PDF's text holds it: an ordinary code on one line as the form always printed it;
// codes too long for one line whole, in two lines; inside its cell at the form's own scale and at
// the printer's.
TEST_F(FormularioDANFSeLegado, HeadingPrintsTheWholeVerificationCode) {
  struct {
    const char* codigo;
    bool umaLinha;
  } casos[] = {{"AB12CD34", true},
               {"42091022211222333000181000000000008823111000000088", false},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD", false},
               {"9A8B7C6D5E4F3G2H1I0J9A8B7C6D5E4F3G2H1I0J9A8B7C6D5E4F3G2H1I0J", false}};
  TNFSe& nota = Ler();
  for (int escala : {0, 80, 110}) {
    danfse.AlterarEscalaPadrao = escala != 0;
    danfse.NovaEscala = escala;
    for (const auto& c : casos) {
      SCOPED_TRACE(std::to_string(escala) + ": " + c.codigo);
      impressora.Trabalhos.clear();
      nota.CodigoVerificacao = c.codigo;
      danfse.ImprimirDANFSe(&nota);
      ASSERT_EQ(impressora.Trabalhos.size(), 1u);
      EXPECT_EQ(impressora.Trabalhos[0].TextosFora, "");
      danfse.ImprimirDANFSePDF(&nota);
      const std::string texto = TextoDoPDF(danfse.ArquivoPDF());
      EXPECT_EQ(reports::testing::VezesDoCodigo(texto, c.codigo), 1u) << texto;
      EXPECT_EQ(texto.find(c.codigo) != std::string::npos, c.umaLinha) << texto;
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy

namespace orvo::nfse_legacy {
namespace {

// What each page of a job shows: its texts, those outside their boxes, and its picture.
class ImpressoraDePaginas : public report::PrintSink {
 public:
  std::vector<std::string> Textos, TextosFora, Pngs;
  std::vector<std::map<std::string, std::string>> Elementos;  // each page's texts by element
  bool QueueExists(const std::string& fila) override { return fila == "Padrao"; }
  std::string DefaultQueue() override { return "Padrao"; }
  void Print(const report::Document& documento, const std::string&, int, const report::DocumentInfo&) override {
    for (int p = 0; p < documento.PageCount(); ++p) {
      std::string textos;
      std::map<std::string, std::string> elementos;
      for (const report::TextRun& t : documento.TextRuns(p)) {
        textos += t.Text + "\n";
        elementos[t.Element] += t.Text;
      }
      Textos.push_back(textos);
      Elementos.push_back(elementos);
      TextosFora.push_back(reports::testing::TextosForaDaCaixa(documento, p));
      Pngs.push_back(documento.PageToPng(p, reports::testing::kResolucaoDasImagens));
    }
  }
};

// A long table of items runs over pages: the heading and the item captions on every page, the
// issuer and taker on the first only, every text of every page inside its box.
TEST_F(FormularioDANFSeLegado, LongDetailedNoteRunsOverPages) {
  ImpressoraDePaginas paginas;
  report::ScopedPrintSink vigente{paginas};
  danfse.DetalharServico = true;
  TNFSe& nota = Ler();
  for (int i = 0; i < 60; ++i) Item(nota, "Peça de reposição número " + std::to_string(i + 1), i + 1, 12.5, 0);
  danfse.ImprimirDANFSe(&nota);
  ASSERT_GE(paginas.Pngs.size(), 2u);
  const size_t n = paginas.Pngs.size();
  for (size_t p = 0; p < n; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_EQ(paginas.TextosFora[p], "");
    const std::string& textos = paginas.Textos[p];
    EXPECT_NE(textos.find("00000000088\n"), std::string::npos);
    EXPECT_NE(textos.find(std::to_string(p + 1) + "/" + std::to_string(n) + "\n"), std::string::npos);
    EXPECT_NE(textos.find("Qtde\n"), std::string::npos);
    EXPECT_EQ(textos.find("PRESTADOR DE SERVIÇOS") != std::string::npos, p == 0);
  }
  // The last item and the values at the end.
  EXPECT_NE(paginas.Textos[n - 1].find("Peça de reposição número 60\n"), std::string::npos);
  EXPECT_NE(paginas.Textos[n - 1].find("VALOR TOTAL DA NOTA"), std::string::npos);
}

// The heading of every page fits the code from the cell's own size: a code that needs two lines on
// the first page keeps them on the next, though one line at their smaller size would fit.
TEST_F(FormularioDANFSeLegado, HeadingOfEveryPageHoldsTheCodeAlike) {
  ImpressoraDePaginas paginas;
  report::ScopedPrintSink vigente{paginas};
  danfse.DetalharServico = true;
  TNFSe& nota = Ler();
  nota.CodigoVerificacao = "1234567890123456789012345678901234567890";
  for (int i = 0; i < 60; ++i) Item(nota, "Peça de reposição número " + std::to_string(i + 1), i + 1, 12.5, 0);
  danfse.ImprimirDANFSe(&nota);
  ASSERT_GE(paginas.Pngs.size(), 2u);
  for (size_t p = 0; p < paginas.Pngs.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_EQ(paginas.TextosFora[p], "");
    EXPECT_NE(paginas.Textos[p].find("\n12345678901234567890\n12345678901234567890\n"), std::string::npos)
        << paginas.Textos[p];
  }
}

// A form scaled by the printer's NovaEscala still fills the width between the margins, with every
// text inside its box and its QR code readable.
TEST_F(FormularioDANFSeLegado, ScaledFormKeepsItsTextsInsideTheirBoxes) {
  danfse.AlterarEscalaPadrao = true;
  TNFSe& nota = Ler();
  nota.Link = "http://nfse.joinville.sc.gov.br/consulta?n=88";
  for (int escala : {80, 110}) {
    SCOPED_TRACE(escala);
    danfse.NovaEscala = escala;
    ImpressoraDePaginas paginas;
    report::ScopedPrintSink vigente{paginas};
    danfse.ImprimirDANFSe(&nota);
    ASSERT_FALSE(paginas.Pngs.empty());
    for (size_t p = 0; p < paginas.Pngs.size(); ++p) EXPECT_EQ(paginas.TextosFora[p], "") << "page " << p + 1;
    EXPECT_EQ(reports::testing::CodigosDeBarras(paginas.Pngs[0]), "QR-Code:http://nfse.joinville.sc.gov.br/consulta?n=88\n");
  }
}

// An Infisc 1.1 NFS-e as Garibaldi's service returns it, of a company in the normal regime
// ("regimeTrib" 3) that does not opt for the Simples Nacional. The layout's note is numbered by its
// issuer and names no RPS.
const char kNFSeInfisc11[] =
    "<NFS-e><infNFSe versao=\"1.1\"><Id><cNFS-e>000000041</cNFS-e><mod>98</mod><serie>1</serie>"
    "<nNFS-e>41</nNFS-e><dEmi>2023-11-30</dEmi><hEmi>14:35</hEmi><tpNF>1</tpNF>"
    "<refNF>431122233300018198001000000041000000041</refNF><tpEmis>N</tpEmis><cancelada>N</cancelada>"
    "<canhoto>0</canhoto></Id><prest><CNPJ>11222333000181</CNPJ><xNome>Oficina Vestrel Servicos Ltda</xNome>"
    "<xFant>Oficina Vestrel</xFant><IM>123456</IM><xEmail>nf@vestrel.com.br</xEmail><end>"
    "<xLgr>Rua das Palmeiras</xLgr><nro>100</nro><xBairro>Centro</xBairro><cMun>4308607</cMun>"
    "<xMun>Garibaldi</xMun><UF>RS</UF><CEP>95720000</CEP><cPais>1058</cPais><xPais>Brasil</xPais></end>"
    "<fone>5133334444</fone><IE>0961234567</IE><regimeTrib>3</regimeTrib></prest>"
    "<TomS><CPF>12345678909</CPF><xNome>Cliente Teste</xNome><ender><xLgr>Rua B</xLgr><nro>5</nro>"
    "<xBairro>Centro</xBairro><cMun>4308607</cMun><xMun>Garibaldi</xMun><UF>RS</UF><CEP>95720000</CEP>"
    "<cPais>1058</cPais><xPais>Brasil</xPais></ender><xEmail>cliente@example.com</xEmail>"
    "<fone>5133335555</fone></TomS><det><nItem>1</nItem><serv><cServ>0107</cServ><cLCServ>0107</cLCServ>"
    "<xServ>Suporte tecnico</xServ><localTributacao>4308607</localTributacao><uTrib>UN</uTrib>"
    "<qTrib>1.0000</qTrib><vUnit>100.000</vUnit><vServ>100.00</vServ><vBCISS>100.00</vBCISS>"
    "<pISS>2.00</pISS><vISS>2.00</vISS></serv></det><total><vServ>100.00</vServ><vDesc>0.00</vDesc>"
    "<vtNF>100.00</vtNF><vtLiq>100.00</vtLiq><ISS><vBCISS>100.00</vBCISS><vISS>2.00</vISS></ISS></total>"
    "<infAdicLT>4308607</infAdicLT><infAdic>Suporte tecnico</infAdic></infNFSe></NFS-e>";

// The DANFSe of an Infisc 1.1 note prints the regime the note carries, the normal regime being no
// special one and no Simples Nacional, and leaves the RPS it does not carry empty.
TEST_F(FormularioDANFSeLegado, InfiscElevenNoteMatchesGoldenImage) {
  ImpressoraDePaginas paginas;
  report::ScopedPrintSink vigente{paginas};
  danfse.Prefeitura = "PREFEITURA MUNICIPAL DE GARIBALDI;Secretaria da Fazenda";
  danfse.Atividade.clear();
  TNFSe& nota = LerXml(kNFSeInfisc11, snSim, proInfiscv11);
  danfse.ImprimirDANFSe(&nota);
  ASSERT_EQ(paginas.Pngs.size(), 1u);
  EXPECT_TRUE(reports::testing::ConfereComImagemDeReferencia(paginas.Pngs[0],
                                                             "nfse_legacy/danfse/testdata/danfse_legado_infisc11.png"));
  EXPECT_EQ(paginas.TextosFora[0], "");
  std::map<std::string, std::string>& elementos = paginas.Elementos[0];
  EXPECT_NE(paginas.Textos[0].find("00000000041\n"), std::string::npos);
  EXPECT_EQ(elementos["rllRegimeEspecial"], "0 - Nenhum");
  EXPECT_EQ(elementos["rllOpcaoSimples"], "Não");
  EXPECT_EQ(elementos["rllNumeroRps"], "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
