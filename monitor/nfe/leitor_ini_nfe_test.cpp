#include "monitor/nfe/leitor_ini_nfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::nfe;
using orvo::rtl::Currency;
using orvo::rtl::EncodeDate;
using orvo::rtl::EncodeTime;
using orvo::rtl::TDateTime;
using orvo::testing::ExceptionMessage;

const TDateTime kAgora = EncodeDate(2024, 12, 20) + EncodeTime(14, 0, 0, 0);
constexpr int kSorteado = 24681357;

// A program folder with the city list of São Paulo state, the clock and the random source
// pinned, and the component as a fresh monitor holds it (NF-e 4.00, normal emission).
class LerIniNFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pastaAnterior = PastaDoPrograma();
    DefinirPastaDoPrograma(dir.path().string() + "/");
    std::filesystem::create_directories(dir / "MunIBGE");
    orvo::testing::WriteFileBytes(dir / "MunIBGE" / "MunIBGE-UF35.txt",
                                  orvo::rtl::Utf8ToCp1252("3550308 São Paulo\r\n3548500 Santos\r\n"));
    relogioAnterior = orvo::rtl::SetLocalClock([] { return kAgora; });
    sorteioAnterior = orvo::dfe::DefinirSorteioNumerico([](int64_t) { return kSorteado; });
    controles.edtNCMPadrao = "21069090";
    controles.edtUNPadrao = "PC";
  }
  void TearDown() override {
    orvo::dfe::DefinirSorteioNumerico(sorteioAnterior);
    orvo::rtl::SetLocalClock(relogioAnterior);
    DefinirPastaDoPrograma(pastaAnterior);
  }

  TNFe& Ler(const std::string& texto) {
    LerIniNFe(texto, componente, controles);
    EXPECT_EQ(componente.NotasFiscais().Count(), 1);
    return componente.NotasFiscais()[0]->NFe();
  }
  std::string Falha(const std::string& texto) {
    return ExceptionMessage([&] { LerIniNFe(texto, componente, controles); });
  }

  orvo::testing::TempDir dir;
  std::string pastaAnterior;
  orvo::rtl::TLocalClock relogioAnterior;
  orvo::dfe::TSorteioNumerico sorteioAnterior;
  TOrvoNFe componente;
  TControlesConfiguracao controles;
};

// ---- Syntax and values ------------------------------------------------------------------------

TEST_F(LerIniNFeTest, LineEndsBlanksCaseAndFirstOccurrence) {
  const std::string linhas[] = {
      "[ EMITENTE ]", "  Razao = ACME  ", "CNPJ\t=\t11222333000181", "Razao=SEGUNDA",
      "; Fantasia=COMENTARIO", "[Emitente]", "IE=999", "[identificacao]", "numero = 77",
  };
  for (const char* fim : {"\n", "\r", "\r\n"}) {
    std::string texto;
    for (const std::string& l : linhas) texto += l + fim;
    TNFe& nfe = Ler(texto);
    EXPECT_EQ(nfe.Emit.xNome, "ACME") << fim;
    EXPECT_EQ(nfe.Emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(nfe.Emit.xFant, "");  // a comment is no key
    EXPECT_EQ(nfe.Emit.IE, "");     // the second Emitente header is ignored with its keys
    EXPECT_EQ(nfe.Ide.nNF, 77);
  }
}

TEST_F(LerIniNFeTest, AlternativesByKind) {
  struct {
    const char* identificacao;
    int modelo, serie, numero;
  } inteiros[] = {
      {"Numero=\nnNF=34", 55, 1, 34},  // a blank integer passes to the next key
      {"Serie=", 55, 1, 0},
      {"Numero= 0031 ", 55, 1, 31},
      {"Modelo=\nmod=65", 65, 1, 0},
      {"Modelo=\n", 55, 1, 0},
  };
  for (const auto& c : inteiros) {
    TNFe& nfe = Ler(std::string("[Identificacao]\n") + c.identificacao);
    EXPECT_EQ(nfe.Ide.modelo, c.modelo) << c.identificacao;
    EXPECT_EQ(nfe.Ide.serie, c.serie) << c.identificacao;
    EXPECT_EQ(nfe.Ide.nNF, c.numero) << c.identificacao;
  }

  // Texts, decimals and codes: the first line that exists wins, even empty.
  TNFe& nfe = Ler(
      "[Identificacao]\nNaturezaOperacao=\nnatOp=VENDA\nFinalidade=\nfinNFe=4\ntpemis= \n"
      "[Emitente]\nRazao=\nxNome=ACME\nCRT=\n"
      "[Total]\nValorNota=\nvNF=99\n");
  EXPECT_EQ(nfe.Ide.natOp, "");
  EXPECT_EQ(nfe.Ide.finNFe, TqzdFinalidadeNFe::fnNormal);  // blank: the first code
  EXPECT_EQ(nfe.Ide.tpEmis, dfe::TOrvoTipoEmissao::teNormal);
  EXPECT_EQ(nfe.Emit.xNome, "");
  EXPECT_EQ(nfe.Emit.CRT, TqzdCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency());
}

TEST_F(LerIniNFeTest, DecimalsAndDates) {
  struct {
    const char* quantidade;
    double esperado;
  } decimais[] = {
      {"1,234.56", 1234.56}, {"1.234,56", 1234.56}, {"1.000", 1}, {"1.000,5", 1000.5},
      {"2,5", 2.5},          {" -3 ", -3},          {"1e3", 1000},  {"", 0}, {" \t", 0},
      {"1.234.567", 1234567}, {",5", 0.5},          {"2,", 2},
  };
  for (const auto& c : decimais) {
    TNFe& nfe = Ler(std::string("[Produto001]\nCodigo=1\nQuantidade=") + c.quantidade);
    EXPECT_EQ(nfe.Det[0]->Prod.qCom, Currency(c.esperado)) << c.quantidade;
  }

  struct {
    const char* emissao;
    TDateTime esperado;
  } datas[] = {
      {"25-12-2024 10:30:00-03:00", EncodeDate(2024, 12, 25) + EncodeTime(10, 30, 0, 0)},
      {"25/12/2024", EncodeDate(2024, 12, 25)},
      {"25.12.2024 08:00", EncodeDate(2024, 12, 25) + EncodeTime(8, 0, 0, 0)},
      {"0", 0},
      {"  ", kAgora},  // blank: the current moment
  };
  for (const auto& c : datas) {
    TNFe& nfe = Ler(std::string("[Identificacao]\nModelo=55\nEmissao=") + c.emissao + "\ndhEmi=01/01/2020");
    EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, c.esperado) << c.emissao;
  }
  TNFe& semChave = Ler("[Identificacao]\nModelo=55\ndhEmi=02/01/2020\n");
  EXPECT_DOUBLE_EQ(semChave.Ide.dEmi, EncodeDate(2020, 1, 2));
  EXPECT_DOUBLE_EQ(semChave.Ide.dSaiEnt, kAgora);
  // The exit time NFE.LerNFe writes apart completes an exit date given without one.
  struct {
    const char* identificacao;
    TDateTime esperado;
  } saidas[] = {
      {"Saida=25/09/2018\nhSaiEnt=15:14:00", EncodeDate(2018, 9, 25) + EncodeTime(15, 14, 0, 0)},
      {"dSaiEnt=25/09/2018\nhSaiEnt= 08:05 ", EncodeDate(2018, 9, 25) + EncodeTime(8, 5, 0, 0)},
      {"Saida=25/09/2018 10:00:00\nhSaiEnt=15:14:00", EncodeDate(2018, 9, 25) + EncodeTime(10, 0, 0, 0)},
      {"Saida=25/09/2018\nhSaiEnt=", EncodeDate(2018, 9, 25)},
      {"Saida=0\nhSaiEnt=15:14:00", 0},
  };
  for (const auto& c : saidas) {
    TNFe& nfe = Ler(std::string("[Identificacao]\nModelo=55\n") + c.identificacao);
    EXPECT_DOUBLE_EQ(nfe.Ide.dSaiEnt, c.esperado) << c.identificacao;
  }
  // An NFC-e is issued now whatever the form says.
  TNFe& nfce = Ler("[Identificacao]\nModelo=65\nEmissao=25/12/2024\nSaida=26/12/2024\n");
  EXPECT_DOUBLE_EQ(nfce.Ide.dEmi, kAgora);
  EXPECT_DOUBLE_EQ(nfce.Ide.dSaiEnt, kAgora);
}

TEST_F(LerIniNFeTest, FailuresNameTheOffendingValueAndKeepWhatWasRead) {
  struct {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"[Identificacao]\nModelo=55\nEmissao=31/02/2024", "[Identificacao] Emissao=\"31/02/2024\": não é uma data válida"},
      // A line without "=" is what a form cut in the middle of a key ends with.
      {"[Emitente]\nRazao=ACME\nFantasia", "[Emitente] \"Fantasia\": linha sem \"=\": o formulário está cortado ou malformado"},
      {"[Identificacao]\nModelo=65\ndhCont=ontem", "[Identificacao] dhCont=\"ontem\": não é uma data válida"},
      // An NFC-e takes the moment of reading, but a moment given that does not read is refused.
      {"[Identificacao]\nModelo=65\nEmissao=31/02/2024", "[Identificacao] Emissao=\"31/02/2024\": não é uma data válida"},
      {"[Identificacao]\nModelo=65\ndhEmi=ontem", "[Identificacao] dhEmi=\"ontem\": não é uma data válida"},
      {"[Identificacao]\nModelo=65\nSaida=25:00", "[Identificacao] Saida=\"25:00\": não é uma data válida"},
      {"[Identificacao]\nModelo=65\nSaida=25/09/2018\nhSaiEnt=tarde", "[Identificacao] hSaiEnt=\"tarde\": não é uma data válida"},
      {"[Identificacao]\nFormaPag=1\nEmissao=20/12/2024\n[Duplicata001]\nNumero=1\nDataVencimento=2024-13-01",
       "[Duplicata001] DataVencimento=\"2024-13-01\": não é uma data válida"},
      {"[Avulsa]\nCNPJ=1\ndEmi=32/01/2024", "[Avulsa] dEmi=\"32/01/2024\": não é uma data válida"},
      // An integer key that holds no number is refused naming it, never read as 0 or its default.
      {"[Identificacao]\nModelo=55\nNumero=12a", "[Identificacao] Numero=\"12a\": não é um número inteiro"},
      {"[Emitente]\nCEP=01310-100", "[Emitente] CEP=\"01310-100\": não é um número inteiro"},
      {"[Identificacao]\nSerie=abc\nNumero=$10", "[Identificacao] Serie=\"abc\": não é um número inteiro"},
      // A number of the form is written in decimal digits: the hexadecimal spellings are none.
      {"[Identificacao]\nNumero=0x1F", "[Identificacao] Numero=\"0x1F\": não é um número inteiro"},
      {"[Identificacao]\nNumero=$10", "[Identificacao] Numero=\"$10\": não é um número inteiro"},
      {"[Identificacao]\nNumero=\nnNF=x10", "[Identificacao] nNF=\"x10\": não é um número inteiro"},
      {"[Volume001]\nQuantidade=$2", "Valor inválido na chave Quantidade da seção [Volume001]: '$2' não é um número inteiro"},
      {"[Identificacao]\nModelo=abc\nmod=65", "[Identificacao] Modelo=\"abc\": não é um número inteiro"},
      // Only the NF-e and the NFC-e are written from the form.
      {"[Identificacao]\nModelo=99", "[Identificacao] Modelo=\"99\": não é um código da tabela"},
      {"[Identificacao]\nModelo=\nmod=57", "[Identificacao] mod=\"57\": não é um código da tabela"},
      {"[Identificacao]\nModelo=55\nSaida=25/09/2018\nhSaiEnt=25:00:00",
       "[Identificacao] hSaiEnt=\"25:00:00\": não é uma data válida"},
      {"[Identificacao]\nModelo=55\nSaida=25/09/2018\nhSaiEnt=tarde", "[Identificacao] hSaiEnt=\"tarde\": não é uma data válida"},
      {"[Identificacao]\nModelo=55\nSaida=25/09/2018 10:00\nhSaiEnt=tarde", "[Identificacao] hSaiEnt=\"tarde\": não é uma data válida"},
      {"[Produto001]\nCodigo=1\nnItemPed=x", "[Produto001] nItemPed=\"x\": não é um número inteiro"},
      {"[Produto001]\nCodigo=1\n[Combustivel001]\ncProdANP=abc", "[Combustivel001] cProdANP=\"abc\": não é um número inteiro"},
      {"[Volume001]\nQuantidade=2,5", "Valor inválido na chave Quantidade da seção [Volume001]: '2,5' não é um número inteiro"},
      {"[forDia001]\ndia=x", "Valor inválido na chave dia da seção [forDia001]: 'x' não é um número inteiro"},
      {"[Produto001]\nCodigo=1\n[ISSQN001]\nValorBase=10\nMunicipioFatoGerador=", "Valor inválido na chave MunicipioFatoGerador da seção [ISSQN001]: '' não é um número inteiro"},
      {"[Produto001]\nCodigo=1\n[DI001001]\nNumeroDI=1\n[LADI001001001]\nNumeroAdicao=1a",
       "Valor inválido na chave NumeroAdicao da seção [LADI001001001]: '1a' não é um número inteiro"},
      {"[Produto001]\nCodigo=1\n[Produto002]\nCodigo=2\n[IBSCBS002]\nCST=999",
       "Valor string inválido para TCSTIBSCBS: 999"},
      {"[Produto001]\nCodigo=1\n[IBSCBS001]\nCST=10", "Valor string inválido para TCSTIBSCBS: 10"},
      // A decimal that is no number is refused naming the key given, never read as 0 or its default.
      {"[Produto001]\nCodigo=1\nValorTotal=12,5x", "[Produto001] ValorTotal=\"12,5x\": não é um número"},
      {"[Produto001]\nCodigo=1\nvUnCom=R$ 10,00", "[Produto001] vUnCom=\"R$ 10,00\": não é um número"},
      {"[Produto001]\nCodigo=1\nQuantidade=\nqCom=2\nqTrib=dois", "[Produto001] qTrib=\"dois\": não é um número"},
      {"[Produto001]\nCodigo=1\nvUnTrib=1,2 3", "[Produto001] vUnTrib=\"1,2 3\": não é um número"},
      {"[Produto001]\nCodigo=1\n[ICMS001]\nCST=00\nAliquota=18%", "[ICMS001] Aliquota=\"18%\": não é um número"},
      {"[Produto001]\nCodigo=1\n[PISST001]\nValorBase=F\nQuantidade=IM\nvBC=1",
       "[PISST001] ValorBase=\"F\": não é um número"},
      {"[Produto001]\nCodigo=1\n[ISSQN001]\nValorBase=dez", "[ISSQN001] ValorBase=\"dez\": não é um número"},
      {"[Produto001]\nCodigo=1\n[IBSCBS001]\npCBS=x", "[IBSCBS001] pCBS=\"x\": não é um número"},
      {"[Produto001]\nCodigo=1\n[IBSCBS001]\npRedAliq=60 %", "[IBSCBS001] pRedAliq=\"60 %\": não é um número"},
      {"[Produto001]\nCodigo=1\n[Combustivel001]\ncProdANP=1\nqTemp=.", "[Combustivel001] qTemp=\".\": não é um número"},
      {"[infNFe]\nversao=4.00a", "[infNFe] versao=\"4.00a\": não é um número"},
      {"[Total]\nvNF=1,5a", "[Total] vNF=\"1,5a\": não é um número"},
      {"[Total]\nValorNota=-", "[Total] ValorNota=\"-\": não é um número"},
      {"[ISSQNtot]\nvServ=1O", "[ISSQNtot] vServ=\"1O\": não é um número"},
      {"[Transportador]\nAliquota=12.0.0,x", "[Transportador] Aliquota=\"12.0.0,x\": não é um número"},
      // Separators that group no thousands: read by the last one alone each is another number.
      {"[Produto001]\nCodigo=1\nQuantidade=2,5,1", "[Produto001] Quantidade=\"2,5,1\": não é um número"},
      {"[Produto001]\nCodigo=1\nqCom=2.5.1", "[Produto001] qCom=\"2.5.1\": não é um número"},
      {"[Produto001]\nCodigo=1\nValorUnitario=1.200,5,3", "[Produto001] ValorUnitario=\"1.200,5,3\": não é um número"},
      {"[Total]\nValorNota=1,500,00", "[Total] ValorNota=\"1,500,00\": não é um número"},
      {"[Total]\nvProd=1234.567,00", "[Total] vProd=\"1234.567,00\": não é um número"},
      {"[Volume001]\nQuantidade=1\nPesoBruto=1kg", "[Volume001] PesoBruto=\"1kg\": não é um número"},
      {"[Duplicata001]\nNumero=1\nValor=1 2", "[Duplicata001] Valor=\"1 2\": não é um número"},
      {"[Fatura]\nValorDesconto=x", "[Fatura] ValorDesconto=\"x\": não é um número"},
      {"[pag001]\ntpag=01\nvPag=10,0O", "[pag001] vPag=\"10,0O\": não é um número"},
      {"[pag001]\ntpag=01\nvTroco=troco", "[pag001] vTroco=\"troco\": não é um número"},
      {"[cana]\nqTotMes=1e", "[cana] qTotMes=\"1e\": não é um número"},
      {"[Avulsa]\nCNPJ=1\nvDAR=0x10", "[Avulsa] vDAR=\"0x10\": não é um número"},
      // A code outside its table is refused naming the key, never read as the table's first code.
      {"[Identificacao]\ntpemis=x", "[Identificacao] tpemis=\"x\": não é um código da tabela"},
      {"[Identificacao]\nindInter=sim", "[Identificacao] indInter=\"sim\": não é um código da tabela"},
      {"[Identificacao]\nTipo=2", "[Identificacao] Tipo=\"2\": não é um código da tabela"},
      {"[Identificacao]\nfinNFe=9", "[Identificacao] finNFe=\"9\": não é um código da tabela"},
      {"[Emitente]\nCRT=6", "[Emitente] CRT=\"6\": não é um código da tabela"},
      {"[pag001]\ntpag=zz", "[pag001] tpag=\"zz\": não é um código da tabela"},
      {"[pag001]\ntpag=03\ntBand=xx", "[pag001] tBand=\"xx\": não é um código da tabela"},
      {"[Transportador]\nFretePorConta=7", "[Transportador] FretePorConta=\"7\": não é um código da tabela"},
      {"[Produto001]\nCodigo=1\n[DI001001]\nNumeroDI=1\ntpViaTransp=99",
       "[DI001001] tpViaTransp=\"99\": não é um código da tabela"},
      {"[Produto001]\nCodigo=1\n[ICMS001]\nCST=0", "[ICMS001] CST=\"0\": não é um código da tabela"},
      {"[Produto001]\nCodigo=1\n[PIS001]\nCST=xx", "[PIS001] CST=\"xx\": não é um código da tabela"},
  };
  for (const auto& c : casos) EXPECT_EQ(Falha(c.texto), c.mensagem) << c.texto;
  // A form refused half way leaves no half-read document for the next command.
  Falha("[Emitente]\nRazao=ACME\n[Produto001]\nCodigo=1\n[Produto002]\nCodigo=2\n[IBSCBS002]\nCST=999");
  EXPECT_EQ(componente.NotasFiscais().Count(), 0);
  // Nor does one refused as it loads leave the note of an earlier command: a file marked UTF-8
  // whose text is not, and a file that is not there.
  const std::string marcado = (dir / "marcado.ini").string();
  orvo::testing::WriteFileBytes(marcado, "\xEF\xBB\xBF[Emitente]\r\nRazao=JOS\xC9 LTDA\r\n");
  const std::string ausente = (dir / "ausente.ini").string();
  const struct {
    std::string texto, mensagem;
  } carregamentos[] = {
      {marcado, "Arquivo " + marcado + ", linha 2: texto que não é UTF-8 num arquivo marcado como UTF-8"},
      {ausente, "Arquivo " + ausente + " não encontrado."},
  };
  for (const auto& c : carregamentos) {
    Ler("[Identificacao]\nNumero=1\n");
    EXPECT_EQ(Falha(c.texto), c.mensagem);
    EXPECT_EQ(componente.NotasFiscais().Count(), 0) << c.texto;
  }
}

TEST_F(LerIniNFeTest, SourceIsAFileAMaskOrTextWithEscapes) {
  const std::string texto = "[Emitente]\r\nRazao=JOS\xC3\x89 LTDA\r\n";
  orvo::testing::WriteFileBytes(dir / "nota.ini", texto);
  orvo::testing::WriteFileBytes(dir / "ansi.ini", orvo::rtl::Utf8ToCp1252(texto));
  EXPECT_EQ(Ler((dir / "nota.ini").string()).Emit.xNome, "JOSÉ LTDA");
  EXPECT_EQ(Ler((dir / "ansi.ini").string()).Emit.xNome, "JOSÉ LTDA");
  EXPECT_EQ(Ler("[Emitente]\\x0D\\x0ARazao=JOS\\xC9 LTDA").Emit.xNome, "JOSÉ LTDA");
  EXPECT_EQ(Ler(texto).Emit.xNome, "JOSÉ LTDA");
  // A mask that matches a file names a file, but no file of that very name can be read.
  const std::string mascara = (dir / "*.ini").string();
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIniNFe(mascara, componente, controles); }),
            "Arquivo: " + mascara + " não encontrado.");
}

TEST_F(LerIniNFeTest, EachCallReplacesTheDocumentWithANewOne) {
  ASSERT_EQ(componente.NotasFiscais().Count(), 0);
  Ler("[Identificacao]\nNumero=1\n[Produto001]\nCodigo=A\n");
  TNFe& nfe = Ler("[Identificacao]\nNumero=2\n");
  EXPECT_EQ(nfe.Ide.nNF, 2);
  EXPECT_EQ(nfe.Det.Count(), 0);
  // Defaults of a new document and of the form.
  EXPECT_EQ(nfe.Ide.cNF, kSorteado);
  EXPECT_EQ(nfe.Ide.modelo, 55);
  EXPECT_EQ(nfe.Ide.serie, 1);
  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, 4.00);
  EXPECT_EQ(nfe.Ide.tpNF, dfe::TTipoNFe::tnSaida);
  EXPECT_EQ(nfe.Ide.indPag, TqzdIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.Ide.tpAmb, componente.Configuracoes().WebServices().Ambiente);
  EXPECT_EQ(nfe.Ide.verProc, "Vestrel DFe Monitor");
  EXPECT_EQ(nfe.Ide.indIntermed, TindIntermed::iiOperacaoSemIntermediador);
  EXPECT_EQ(nfe.infRespTec.CNPJ, "12345678000195");
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");

  controles.edtVerProc = "PDV 9";
  controles.edtRespTecEmail = "ti@loja.com.br";
  TNFe& outra = Ler("[Identificacao]\nindInter= 2 \n");
  EXPECT_EQ(outra.Ide.verProc, "PDV 9");
  EXPECT_EQ(outra.infRespTec.email, "ti@loja.com.br");
  EXPECT_EQ(outra.Ide.indIntermed, TindIntermed::iiOperacaoComIntermediador);
  for (const char* sem : {"0", "1", ""})
    EXPECT_EQ(Ler(std::string("[Identificacao]\nindInter=") + sem).Ide.indIntermed,
              TindIntermed::iiOperacaoSemIntermediador) << sem;
}

// ---- Parties --------------------------------------------------------------------------------

TEST_F(LerIniNFeTest, RecipientIndicatorsFollowItsDocumentAndRegistration) {
  struct {
    const char* destinatario;
    TqzdConsumidorFinal indFinal;
    dfe::TindIEDest indIEDest;
  } casos[] = {
      {"CNPJ=33000167000101\nIE=110042490114", TqzdConsumidorFinal::cfNao, dfe::TindIEDest::inContribuinte},
      {"CNPJ=33000167000101\nIE=110042490114\nindIEDest=2", TqzdConsumidorFinal::cfNao, dfe::TindIEDest::inIsento},
      {"CNPJCPF=33000167000101\nIE=ISENTO\nindIEDest=9", TqzdConsumidorFinal::cfConsumidorFinal,
       dfe::TindIEDest::inNaoContribuinte},
      {"CNPJ=33000167000101\nIE=  ", TqzdConsumidorFinal::cfConsumidorFinal, dfe::TindIEDest::inNaoContribuinte},
      {"CNPJ=33000167000101", TqzdConsumidorFinal::cfConsumidorFinal, dfe::TindIEDest::inNaoContribuinte},
      {"CPF=12345678909\nIE=110042490114\nindIEDest=1", TqzdConsumidorFinal::cfConsumidorFinal,
       dfe::TindIEDest::inNaoContribuinte},
  };
  for (const auto& c : casos) {
    const std::string ident =
        std::string(c.destinatario).find("ISENTO") != std::string::npos ? "indFinal=1\n" : "indFinal=0\n";
    TNFe& nfe = Ler("[Identificacao]\n" + ident + "[Destinatario]\n" + c.destinatario);
    EXPECT_EQ(nfe.Ide.indFinal, c.indFinal) << c.destinatario;
    EXPECT_EQ(nfe.Dest.indIEDest, c.indIEDest) << c.destinatario;
  }
}

TEST_F(LerIniNFeTest, AddressesCitiesAndStates) {
  TNFe& nfe = Ler(
      "[Emitente]\nCNPJ=11222333000181\nCidadeCod=0\nCidade=sao paulo\nUF=SP\n"
      "[Destinatario]\nCPF=12345678909\nNumero=10\nComplemento=\ncMun=\nxMun=Santos\nUF=SP\n"
      "[Retirada]\nCNPJ=33000167000101\nxMun=Cidade Nenhuma\nUF=SP\n"
      "[Entrega]\nCPF=12345678909\nxLgr=RUA\n");
  EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 3550308);
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, "SEM NUMERO");  // no number keys: the new document's
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
  EXPECT_EQ(nfe.Dest.EnderDest.cMun, 3548500);
  EXPECT_EQ(nfe.Dest.EnderDest.nro, "10");
  EXPECT_EQ(nfe.Dest.EnderDest.xCpl, "");
  EXPECT_EQ(nfe.Retirada.CNPJCPF, "33000167000101");
  EXPECT_EQ(nfe.Retirada.cMun, 0);  // a city not in the list
  EXPECT_EQ(nfe.Entrega.xLgr, "");   // a place known by a CPF is not read

  TNFe& outra = Ler("[Emitente]\nNumero=\nnro=55\nCidadeCod=3509502\nCidade=Santos\nUF=sp\n[Destinatario]\n");
  EXPECT_EQ(outra.Emit.EnderEmit.nro, "");  // a number key with a value elsewhere: the first line counts
  EXPECT_EQ(outra.Emit.EnderEmit.cMun, 3509502);
  EXPECT_EQ(outra.Ide.cUF, 0);
  EXPECT_EQ(outra.Dest.EnderDest.nro, "");
}

TEST_F(LerIniNFeTest, AccountantAndContingencyFromTheSettings) {
  controles.ckbEnviarCNPJContador = true;
  controles.edtContabilista = " 12345678909 ";
  componente.Configuracoes().Geral().FormaEmissao = dfe::TOrvoTipoEmissao::teContingencia;
  TNFe& nfe = Ler("[Identificacao]\ndhCont=01/12/2024 10:00:00\nxJust=OUTRO MOTIVO\n");
  ASSERT_EQ(nfe.autXML.Count(), 1);
  EXPECT_EQ(nfe.autXML[0]->CNPJCPF, "12345678909");
  EXPECT_DOUBLE_EQ(nfe.Ide.dhCont, kAgora);
  EXPECT_EQ(nfe.Ide.xJust, "Falha na comunicação com a SEFAZ");
  EXPECT_EQ(nfe.Ide.tpEmis, dfe::TOrvoTipoEmissao::teContingencia);

  controles.edtContabilista = "  ";
  componente.Configuracoes().Geral().FormaEmissao = dfe::TOrvoTipoEmissao::teNormal;
  TNFe& outra = Ler("[Identificacao]\ndhCont=01/12/2024 10:00:00\nxJust=OUTRO MOTIVO\n");
  EXPECT_EQ(outra.autXML.Count(), 0);
  EXPECT_DOUBLE_EQ(outra.Ide.dhCont, EncodeDate(2024, 12, 1) + EncodeTime(10, 0, 0, 0));
  EXPECT_EQ(outra.Ide.xJust, "OUTRO MOTIVO");
}

TEST_F(LerIniNFeTest, ReferencesByKindAndListEnds) {
  TNFe& nfe = Ler(
      "[NFRef001]\nrefNFe=35241211222333000181550010000010011246813570\n"
      "[NFRef002]\nTipo=nfp\ncUF=35\nAAMM=2412\nCPF=12345678909\nIE=123\nModelo=04\nSerie=1\nnNF=9\n"
      "[NFRef003]\nTipo=ECF\nModECF=2d\nnECF=001\nnCOO=000123\nrefNFe=ignorada\n"
      "[NFRef004]\nTipo=XYZ\nrefNFe=1\n"
      "[NFRef005]\nTipo=FIM\nCNPJ=33000167000101\nModelo=01\n"
      "[NFRef006]\nTipo=FIM\n"
      "[NFRef007]\nrefCTe=1\n");
  ASSERT_EQ(nfe.Ide.NFref.Count(), 5);
  EXPECT_EQ(nfe.Ide.NFref[0]->refNFe, "35241211222333000181550010000010011246813570");
  EXPECT_EQ(nfe.Ide.NFref[1]->RefNFP.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Ide.NFref[1]->RefNFP.modelo, "04");
  EXPECT_EQ(nfe.Ide.NFref[1]->RefNFP.nNF, 9);
  EXPECT_EQ(nfe.Ide.NFref[2]->RefECF.modelo, TqzdECFModRef::ECFModRef2D);
  EXPECT_EQ(nfe.Ide.NFref[2]->refNFe, "");
  EXPECT_EQ(nfe.Ide.NFref[3]->refNFe, "");  // an unknown kind: an empty reference
  EXPECT_EQ(nfe.Ide.NFref[4]->RefNF.CNPJ, "33000167000101");
  EXPECT_EQ(nfe.Ide.NFref[4]->RefNF.modelo, 1);
}

// ---- Billing and payments -----------------------------------------------------------------

const char* const kParcelas =
    "[Identificacao]\nModelo=55\nFormaPag=1\nEmissao=20/12/2024 09:00:00\n"
    "[Total]\nValorNota=300\n"
    "[Duplicata001]\nNumero=A\nDataVencimento=20/12/2024\nValor=100\n"
    "[Duplicata002]\nNumero=B\nDataVencimento=20/01/2025\nValor=100\n"
    "[Duplicata003]\nnDup=C\ndVenc=20/02/2025\nvDup=100,50\n"
    "[Fatura]\nNumero=FAT-9\nValorDesconto=5\n";

// The text with its first `de` replaced by `para`.
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  texto.replace(texto.find(de), de.size(), para);
  return texto;
}

TEST_F(LerIniNFeTest, InstalmentsBecomeDuplicatesUnlessInCashOrDueOnEmission) {
  TNFe& nfe = Ler(kParcelas);
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup[0]->nDup, "001");
  EXPECT_DOUBLE_EQ(nfe.Cobr.Dup[0]->dVenc, EncodeDate(2025, 1, 20));
  EXPECT_EQ(nfe.Cobr.Dup[1]->nDup, "002");
  EXPECT_EQ(nfe.Cobr.Dup[1]->vDup, Currency(100.5));
  EXPECT_EQ(nfe.Cobr.Fat.vLiq, Currency(200.5));
  EXPECT_EQ(nfe.Cobr.Fat.vOrig, Currency(205.5));
  EXPECT_EQ(nfe.Cobr.Fat.nFat, "001");
  ASSERT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.pag[0]->tPag, TqzdFormaPagamento::fpCreditoLoja);
  EXPECT_EQ(nfe.pag[0]->vPag, Currency(300));

  // In cash: no duplicate, the invoice keeps its number, one cash payment of the note's value.
  TNFe& vista = Ler(Trocar(kParcelas, "FormaPag=1", "FormaPag=0"));
  EXPECT_EQ(vista.Cobr.Dup.Count(), 0);
  EXPECT_EQ(vista.Cobr.Fat.vLiq, Currency());
  EXPECT_EQ(vista.Cobr.Fat.vOrig, Currency(5));
  EXPECT_EQ(vista.Cobr.Fat.nFat, "001");
  ASSERT_EQ(vista.pag.Count(), 1);
  EXPECT_EQ(vista.pag[0]->tPag, TqzdFormaPagamento::fpDinheiro);
  EXPECT_EQ(vista.pag[0]->vPag, Currency(300));
}

TEST_F(LerIniNFeTest, PaymentsOfTheFormOrOneDerived) {
  using enum TqzdFormaPagamento;
  struct {
    const char* titulo;
    std::string texto;
    std::vector<TqzdFormaPagamento> pagamentos;
  } casos[] = {
      {"instalments and a payment section", std::string(kParcelas) + "[pag001]\ntpag=03\nvPag=300\n",
       {fpCartaoCredito}},
      {"NF-e with neither", "[Identificacao]\nModelo=55\n", {fpSemPagamento}},
      {"NF-e with payment sections only", "[Identificacao]\nModelo=55\n[pag001]\ntpag=01\n[pag002]\ntpag=17\n",
       {fpDinheiro, fpPagamentoInstantaneo}},
      {"NFC-e without payments", "[Identificacao]\nModelo=65\n", {}},
      {"NFC-e with instalments", Trocar(kParcelas, "Modelo=55", "Modelo=65"), {}},
      {"instalments of a return", Trocar(kParcelas, "FormaPag=1", "Finalidade=4\nFormaPag=1"), {fpSemPagamento}},
      {"instalments worth nothing",
       "[Identificacao]\nModelo=55\nFormaPag=1\n[Duplicata001]\nNumero=1\nDataVencimento=01/01/2030\n",
       {fpSemPagamento}},
      {"the list ends at an empty means", "[pag001]\ntpag=04\n[pag002]\ntpag=\n[pag003]\ntpag=01\n",
       {fpCartaoDebito}},
  };
  for (const auto& c : casos) {
    TNFe& nfe = Ler(c.texto);
    std::vector<TqzdFormaPagamento> lidos;
    for (int i = 0; i < nfe.pag.Count(); ++i) lidos.push_back(nfe.pag[i]->tPag);
    EXPECT_EQ(lidos, c.pagamentos) << c.titulo;
  }
}

TEST_F(LerIniNFeTest, PaymentFieldsChangeAndIntegration) {
  TNFe& nfe = Ler(
      "[Identificacao]\nModelo=65\n"
      "[pag001]\ntpag=01\nvPag=10,50\nvTroco=0,50\n"
      "[pag002]\ntpag=03\nvPag=20\nvTroco=0,25\nCNPJ=01027058000191\ntBand=02\ncAut=AUT1\n"
      "[pag003]\ntpag=17\nvPag=1\ntpIntegra=1\ntBand=\n");
  ASSERT_EQ(nfe.pag.Count(), 3);
  EXPECT_EQ(nfe.pag.vTroco, Currency(0.75));
  EXPECT_EQ(nfe.pag[0]->vPag, Currency(10.5));
  EXPECT_EQ(nfe.pag[0]->tpIntegra, dfe::TtpIntegra::tiNaoInformado);
  EXPECT_EQ(nfe.pag[0]->tBand, TqzdBandeiraCartao::bcOutros);  // "99" by default
  EXPECT_EQ(nfe.pag[1]->tpIntegra, dfe::TtpIntegra::tiPagNaoIntegrado);
  EXPECT_EQ(nfe.pag[1]->tBand, TqzdBandeiraCartao::bcMasterCard);
  EXPECT_EQ(nfe.pag[1]->CNPJ, "01027058000191");
  EXPECT_EQ(nfe.pag[1]->cAut, "AUT1");
  EXPECT_EQ(nfe.pag[2]->tpIntegra, dfe::TtpIntegra::tiPagIntegrado);
  EXPECT_EQ(nfe.pag[2]->tBand, static_cast<TqzdBandeiraCartao>(kAusente));  // blank: no band
}

// ---- Items ---------------------------------------------------------------------------------

TEST_F(LerIniNFeTest, ItemKeysDefaultsAndLists) {
  TNFe& nfe = Ler(
      "[Produto001]\nCodigo=\nDescricao=SEM CODIGO\nQuantidade=2\nValorUnitario=1,005\nValorTotal=2,01\n"
      "nLote=   \nnItemPed=\n"
      "[NVE001001]\nNVE=AA0001\n[NVE001002]\nNVE=\n[NVE001003]\nNVE=AA0003\n"
      "[Produto002]\ncProd=B\nNCM=\nUnidade=KG\nuTrib=CX\nqTrib=\nnLote= L1 \nqLote=3\ndFab=01/11/2024\n"
      "nItemPed=7\ncBenef=SP000001\n"
      "[DI002001]\nNumeroDI=DI1\nDataRegistroDI=01/12/2024\ntpViaTransp=\n"
      "[LADI002001001]\nNumeroAdicao=1\n[LADI002001002]\nnAdicao=2\nnSeqAdi=\n[LADI002001003]\nNumeroAdicao=FIM\n"
      "[detExport002001]\nnRE=RE1\n[detExport002002]\nnDraw=FIM\nnRE=RE2\n"
      "[impostoDevol002]\npDevol=50\nvIPIDevol=1,5\n"
      "[Medicamento002001]\nnLote=M1\nvPMC=9,9\n[Arma002001]\nnSerie=FIM\n"
      "[Produto003]\nCodigo=FIM\n[Produto004]\nCodigo=D\n");
  ASSERT_EQ(nfe.Det.Count(), 2);
  const TDetCollectionItem& a = *nfe.Det[0];
  EXPECT_EQ(a.Prod.nItem, 1);
  EXPECT_EQ(a.Prod.cProd, "");
  EXPECT_EQ(a.Prod.cEAN, "SEM GTIN");
  EXPECT_EQ(a.Prod.cEANTrib, "SEM GTIN");
  EXPECT_EQ(a.Prod.NCM, "21069090");
  EXPECT_EQ(a.Prod.uCom, "PC");
  EXPECT_EQ(a.Prod.uTrib, "PC");
  EXPECT_EQ(a.Prod.qTrib, Currency(2));
  EXPECT_DOUBLE_EQ(a.Prod.vUnCom, 1.005);  // not cut to four places
  EXPECT_DOUBLE_EQ(a.Prod.vUnTrib, 1.005);
  EXPECT_EQ(a.Prod.CEST, "2899900");
  EXPECT_EQ(a.Prod.IndTot, TqzdIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(a.Prod.nItemPed, "0");
  EXPECT_EQ(a.Prod.rastro.Count(), 0);  // a batch made of blanks
  ASSERT_EQ(a.Prod.NVE.Count(), 1);

  const TDetCollectionItem& b = *nfe.Det[1];
  EXPECT_EQ(b.Prod.NCM, "");
  EXPECT_EQ(b.Prod.uTrib, "CX");
  EXPECT_EQ(b.Prod.qTrib, Currency());
  EXPECT_EQ(b.Prod.nItemPed, "7");
  ASSERT_EQ(b.Prod.rastro.Count(), 1);
  EXPECT_EQ(b.Prod.rastro[0]->nLote, "L1");
  EXPECT_DOUBLE_EQ(b.Prod.rastro[0]->dFab, EncodeDate(2024, 11, 1));
  ASSERT_EQ(b.Prod.DI.Count(), 1);
  EXPECT_EQ(b.Prod.DI[0]->tpViaTransp, TqzdTipoViaTransp::tvMaritima);
  ASSERT_EQ(b.Prod.DI[0]->adi.Count(), 2);
  EXPECT_EQ(b.Prod.DI[0]->adi[0]->nSeqAdi, 1);
  EXPECT_EQ(b.Prod.DI[0]->adi[1]->nSeqAdi, 2);
  EXPECT_EQ(b.Prod.detExport.Count(), 1);
  EXPECT_EQ(b.pDevol, Currency(50));
  EXPECT_EQ(b.vIPIDevol, Currency(1.5));
  EXPECT_EQ(b.Prod.med.Count(), 1);
  EXPECT_EQ(b.Prod.arma.Count(), 0);
  EXPECT_EQ(b.Prod.cBenef, "SP000001");
}

TEST_F(LerIniNFeTest, ItemTaxGroupsUnderTheirPresenceTests) {
  TNFe& nfe = Ler(
      "[Produto001]\nCodigo=1\n"
      "[ICMS001]\nCSOSN=102\nOrigem=2\n"
      "[IPI001]\nCST=\nAliquota=5\n"
      "[II001]\nvBC=FIM\n"
      "[PIS001]\nCST=\nValor=1\n"
      "[PISST001]\nValorBase=\nQuantidade=\nvBC=1\n"
      "[COFINSST001]\nValorBase=FI\nQuantidade=M\nqBCProd=IM\n"
      "[ISSQN001]\nValorBase=0\nMunicipioFatoGerador=x\n"
      "[Produto002]\nCodigo=2\n"
      "[ICMS002]\nCST=FIM\nCSOSN=102\nValorBase=10\n"
      "[COFINS002]\nCST=FIM\n"
      "[ISSQN002]\nvBC=10\ncMunFG=3550308\nindISS=\n");
  const TImposto& a = nfe.Det[0]->Imposto;
  EXPECT_EQ(a.ICMS.CST, dfe::TCSTIcms::cst00);  // CST keeps its default with only CSOSN
  EXPECT_EQ(a.ICMS.CSOSN, dfe::TCSOSNIcms::csosn102);
  EXPECT_EQ(a.ICMS.orig, dfe::TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil);
  EXPECT_EQ(a.ICMS.motDesICMS, TqzdMotivoDesoneracaoICMS::mdiTaxi);
  EXPECT_EQ(a.IPI.CST, TqzdCstIpi::ipi00);
  EXPECT_EQ(a.IPI.pIPI, Currency(5));
  EXPECT_EQ(a.II.vBc, Currency());
  EXPECT_EQ(a.PIS.CST, dfe::TCSTPis::pis01);
  EXPECT_EQ(a.PIS.vPIS, Currency(1));
  EXPECT_EQ(a.PISST.vBc, Currency());  // "" + "": read, the blank base 0
  EXPECT_EQ(a.COFINSST.qBCProd, Currency());  // "FI" + "M", then "F" + "IM": not read
  EXPECT_EQ(a.ISSQN.cMunFG, 0);              // a base of 0: not read, so no integer error

  const TImposto& b = nfe.Det[1]->Imposto;
  EXPECT_EQ(b.ICMS.vBC, Currency());  // CST "FIM" stops the test before CSOSN
  EXPECT_EQ(b.ISSQN.cMunFG, 3550308);
  EXPECT_EQ(b.ISSQN.indISS, TqzdindISS::iiExigivel);
  EXPECT_EQ(b.ISSQN.cPais, 1058);
}

TEST_F(LerIniNFeTest, FuelDescriptionAndLiquefiedGasShares) {
  struct {
    const char* combustivel;
    int cProdANP;
    const char* descANP;
    Currency pGLP, pGNn, vPart;
  } casos[] = {
      {"cProdANP=810201001", 810201001, "ÁLCOOL METÍLICO", {}, {}, {}},
      {"cProdANP=640301001", 640301001, "VASELINA", {}, {}, {}},
      {"cProdANP=\t210203001\t", 210203001, "GLP", 60, 40, 10},
      {"cProdANP=0", 0, "", {}, {}, {}},
      {"cProdANP=999999999", 999999999, "", {}, {}, {}},
  };
  for (const auto& c : casos) {
    TNFe& nfe = Ler(std::string("[Produto001]\nCodigo=1\n[Combustivel001]\n") + c.combustivel +
                    "\nUFCons=SP\n[CIDE001]\nqBCprod=2\n[ICMSInter001]\nvBCICMSSTDest=FIM\nvICMSSTDest=3\n");
    const TComb& comb = nfe.Det[0]->Prod.comb;
    EXPECT_EQ(comb.cProdANP, c.cProdANP) << c.combustivel;
    EXPECT_EQ(comb.descANP, c.descANP) << c.combustivel;
    EXPECT_EQ(comb.pGLP, c.pGLP) << c.combustivel;
    EXPECT_EQ(comb.pGNn, c.pGNn) << c.combustivel;
    EXPECT_EQ(comb.vPart, c.vPart) << c.combustivel;
    EXPECT_EQ(comb.UFcons, "SP");
    EXPECT_EQ(comb.CIDE.qBCProd, Currency(2));
    EXPECT_EQ(comb.ICMSInter.vICMSSTDest, Currency());
  }
  // Without the fuel section its other sections are not read.
  TNFe& semCombustivel = Ler("[Produto001]\nCodigo=1\n[Combustivel001]\ncProdANP=FIM\n[CIDE001]\nqBCprod=2\n");
  EXPECT_EQ(semCombustivel.Det[0]->Prod.comb.CIDE.qBCProd, Currency());
}

TEST_F(LerIniNFeTest, BenefitCodeOfTheConfiguredIssuer) {
  struct {
    const char* emitente;
    const char* cst;
    const char* cfop;
    const char* cBenef;
  } casos[] = {
      {"11222333000181", "51", "6102", "SP053500"},
      {"11222333000181", "51", "5102", "SP053500"},
      {"11222333000181", "51", "2102", "SP052600"},
      {"11222333000181", "51", "1102", "SP052600"},
      {"11222333000181", "51", "", "SP052600"},
      {"11222333000181", "00", "5102", "DO TEXTO"},
      {"33000167000101", "51", "5102", "DO TEXTO"},
  };
  controles.edtCNPJBeneficio = "11222333000181";
  for (const auto& c : casos) {
    TNFe& nfe = Ler(std::string("[Emitente]\nCNPJ=") + c.emitente + "\n[Produto001]\nCodigo=1\ncBenef=DO TEXTO\nCFOP=" +
                    c.cfop + "\n[ICMS001]\nCST=" + c.cst + "\n");
    EXPECT_EQ(nfe.Det[0]->Prod.cBenef, c.cBenef) << c.emitente << " " << c.cst << " " << c.cfop;
  }
  controles.edtCNPJBeneficio.clear();  // no issuer configured: the rule is off
  TNFe& nfe = Ler("[Emitente]\nCNPJ=\n[Produto001]\nCodigo=1\ncBenef=X\n[ICMS001]\nCST=51\n");
  EXPECT_EQ(nfe.Det[0]->Prod.cBenef, "X");
}

TEST_F(LerIniNFeTest, ICMSTotalsFromTheItemsWhenAdjusting) {
  const std::string texto =
      "[Produto001]\nCodigo=1\n[ICMS001]\nCST=00\nValorBase=10,005\nValor=1,8009\n"
      "[Produto002]\nCodigo=2\n[ICMS002]\nCSOSN=102\nvBC=0,0005\nvICMS=0,0001\n"
      "[Produto003]\nCodigo=3\n"
      "[Total]\nBaseICMS=999\nValorICMS=99\n";
  EXPECT_EQ(Ler(texto).Total.ICMSTot.vBC, Currency(999));
  controles.cbxForcarAjuste = true;
  TNFe& nfe = Ler(texto);
  EXPECT_EQ(nfe.Total.ICMSTot.vBC, Currency(10.0055));
  EXPECT_EQ(nfe.Total.ICMSTot.vICMS, Currency(1.801));
}

// ---- IBS and CBS ---------------------------------------------------------------------------

TEST_F(LerIniNFeTest, IBSAndCBSOfAnItem) {
  struct {
    const char* titulo;
    const char* secao;  // the IBSCBS001 keys
    const char* valor;  // ValorTotal
    double vBC, vIBS, pIBSUF, vIBSUF, pCBS, vCBS;
    double difUF, difCBS;   // the deferred values (515)
    double efetIBS, efetCBS;  // the effective rates of gRed (200, 515)
  } casos[] = {
      {"defaults", "", "100,00", 100, 0.10, 0.1, 0.10, 0.9, 0.90, 0, 0, 0, 0},
      {"ties go to the even cent", "", "15,00", 15, 0.02, 0.1, 0.02, 0.9, 0.14, 0, 0, 0, 0},
      {"ties go to the even cent, down", "", "5,00", 5, 0.00, 0.1, 0.00, 0.9, 0.04, 0, 0, 0, 0},
      {"just past a tie", "", "5,0001", 5.0001, 0.01, 0.1, 0.01, 0.9, 0.05, 0, 0, 0, 0},
      {"reduced", "CST=200", "100", 100, 0.04, 0.1, 0.04, 0.9, 0.36, 0, 0, 0.04, 0.36},
      {"deferred", "CST=515", "100", 100, 0, 0.1, 0, 0.9, 0, 0.04, 0.36, 0.04, 0.36},
      {"not taxed", "CST=410\npIBS=5", "100", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"rates with either separator", "pIBS=0,2\npCBS=1.1\npRedAliq=50", "10", 10, 0.02, 0.2, 0.02, 1.1, 0.11, 0, 0,
       0, 0},
      {"a blank rate", "pCBS=\npIBS=", "100", 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : casos) {
    TNFe& nfe = Ler(std::string("[Produto001]\nCodigo=1\nValorTotal=") + c.valor + "\n[IBSCBS001]\n" + c.secao + "\n");
    const TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
    const TgIBSCBS& g = i.gIBSCBS;
    EXPECT_EQ(i.cClassTrib, "000001") << c.titulo;
    EXPECT_DOUBLE_EQ(g.vBC, c.vBC) << c.titulo;
    EXPECT_DOUBLE_EQ(g.vIBS, c.vIBS) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gIBSUF.pIBSUF, c.pIBSUF) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gIBSUF.vIBSUF, c.vIBSUF) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gIBSMun.pIBSMun, 0) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gIBSMun.vIBSMun, 0) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gCBS.pCBS, c.pCBS) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gCBS.vCBS, c.vCBS) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gIBSUF.gDif.vDif, c.difUF) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gCBS.gDif.vDif, c.difCBS) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gIBSUF.gRed.pAliqEfet, c.efetIBS) << c.titulo;
    EXPECT_DOUBLE_EQ(g.gCBS.gRed.pAliqEfet, c.efetCBS) << c.titulo;
  }

  TNFe& diferido = Ler("[Produto001]\nCodigo=1\nValorTotal=100\n[IBSCBS001]\nCST=515\ncClassTrib=\n");
  const TgIBSCBS& g = diferido.Det[0]->Imposto.IBSCBS.gIBSCBS;
  EXPECT_EQ(diferido.Det[0]->Imposto.IBSCBS.CST, dfe::TCSTIBSCBS::cst515);
  EXPECT_EQ(diferido.Det[0]->Imposto.IBSCBS.cClassTrib, "000001");
  for (const TgDif* dif : {&g.gIBSUF.gDif, &g.gIBSMun.gDif, &g.gCBS.gDif}) EXPECT_DOUBLE_EQ(dif->pDif, 100);
  EXPECT_DOUBLE_EQ(g.gIBSMun.gDif.vDif, 0);
  for (const TgRed* red : {&g.gIBSUF.gRed, &g.gIBSMun.gRed, &g.gCBS.gRed}) EXPECT_DOUBLE_EQ(red->pRedAliq, 60);
  EXPECT_DOUBLE_EQ(g.gIBSMun.gRed.pAliqEfet, 0);
}

TEST_F(LerIniNFeTest, IBSAndCBSTotalsAreTheSumsOfTheItems) {
  std::string texto;
  // Three items of 15,00 with default rates (0.02 and 0.14 each), one deferred, one not taxed.
  for (int i = 1; i <= 3; ++i)
    texto += "[Produto00" + std::to_string(i) + "]\nCodigo=" + std::to_string(i) + "\nValorTotal=15\n";
  texto += "[Produto004]\nCodigo=4\nValorTotal=100\n[IBSCBS004]\nCST=515\n";
  texto += "[Produto005]\nCodigo=5\nValorTotal=100\n[IBSCBS005]\nCST=410\n";
  const TIBSCBSTot& tot = Ler(texto).Total.IBSCBSTot;
  EXPECT_DOUBLE_EQ(tot.vBCIBSCBS, 145);
  EXPECT_DOUBLE_EQ(tot.gIBS.gIBSUFTot.vIBSUF, 0.06);
  EXPECT_DOUBLE_EQ(tot.gIBS.gIBSUFTot.vDif, 0.04);
  EXPECT_DOUBLE_EQ(tot.gIBS.gIBSMunTot.vIBSMun, 0);
  EXPECT_DOUBLE_EQ(tot.gIBS.gIBSMunTot.vDif, 0);
  EXPECT_DOUBLE_EQ(tot.gIBS.vIBS, 0.06);
  EXPECT_DOUBLE_EQ(tot.gCBS.vCBS, 0.42);
  EXPECT_DOUBLE_EQ(tot.gCBS.vDif, 0.36);
}

// ---- Transport and closing groups -----------------------------------------------------------

TEST_F(LerIniNFeTest, TransportAndClosingGroups) {
  TNFe& nfe = Ler(
      "[Transportador]\nFretePorConta=9\nNomeRazao=TRANSP\nPlaca=  \nUFPlaca=SP\nValorServico=10\n"
      "[Reboque001]\nplaca=AAA1111\n[Reboque002]\nplaca=FIM\n"
      "[Volume001]\nQuantidade=2\nEspecie=CX\nPesoBruto=1,5\n[Lacre001001]\nnLacre=L1\n[Lacre001002]\nnLacre=L2\n"
      "[Volume002]\nqVol=1\n[Volume003]\nQuantidade=\n[Volume004]\nQuantidade=9\n"
      "[Intermediador]\nCNPJ=01027058000191\nNome=LOJA\n"
      "[DadosAdicionais]\nComplemento=OBS\n"
      "[InfAdic001]\nCampo=C1\nTexto=T1\n[ObsFisco001]\nxCampo=F1\n"
      "[procRef001]\nnProc=P1\nindProc=9\n"
      "[Exporta]\nUFSaidaPais=SP\nxLocExporta=SANTOS\n"
      "[Compra]\nxPed=PED1\n"
      "[cana]\nsafra=2024/2025\n[forDia001]\ndia=5\nqtde=1,5\n[deduc001]\nxDed=D1\nvDed=2\n");
  EXPECT_EQ(nfe.Transp.modFrete, TqzdModalidadeFrete::mfSemFrete);
  EXPECT_EQ(nfe.Transp.veicTransp.UF, "");  // a blank plate: no vehicle
  EXPECT_EQ(nfe.Transp.retTransp.vServ, Currency(10));
  EXPECT_EQ(nfe.Transp.Reboque.Count(), 1);
  ASSERT_EQ(nfe.Transp.Vol.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol[0]->qVol, 2);
  EXPECT_EQ(nfe.Transp.Vol[0]->Lacres.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol[1]->Lacres.Count(), 0);
  EXPECT_EQ(nfe.infIntermed.idCadIntTran, "LOJA");
  EXPECT_EQ(nfe.InfAdic.infCpl, "OBS");
  EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.procRef[0]->indProc, TqzdIndicadorProcesso::ipOutros);
  EXPECT_EQ(nfe.exporta.xLocExporta, "SANTOS");
  EXPECT_EQ(nfe.compra.xPed, "PED1");
  EXPECT_EQ(nfe.cana.fordia[0]->dia, 5);
  EXPECT_EQ(nfe.cana.deduc[0]->vDed, Currency(2));
}

// Lists stop at 999 even when a section numbered 000 follows in the text.
TEST_F(LerIniNFeTest, ListsEndAtTheLastThreeDigitNumber) {
  std::string texto;
  for (int i = 1; i <= 999; ++i) {
    char nome[16];
    std::snprintf(nome, sizeof nome, "%03d", i);
    texto += std::string("[InfAdic") + nome + "]\nCampo=C\n";
  }
  texto += "[InfAdic000]\nCampo=ZERO\n[InfAdic1000]\nCampo=MIL\n";
  EXPECT_EQ(Ler(texto).InfAdic.obsCont.Count(), 999);
}

// ---- Whole documents: generated, signed, valid and verified ------------------------------

const char* const kNFe3Itens = R"([infNFe]
versao=4.00
[Identificacao]
NaturezaOperacao=VENDA DE MERCADORIA
Modelo=55
Serie=1
Numero=1001
Emissao=20/12/2024 10:00:00
Saida=20/12/2024 10:30:00
FormaPag=1
Finalidade=1
indPres=1
[Emitente]
CNPJ=11222333000181
Razao=EMPRESA DE TESTE LTDA
Fantasia=ORVO
IE=110042490114
CRT=3
Logradouro=RUA DAS FLORES
Numero=100
Bairro=CENTRO
CidadeCod=0
Cidade=Sao Paulo
UF=SP
CEP=01001000
Fone=1133334444
[Destinatario]
CNPJ=33000167000101
NomeRazao=CLIENTE CONTRIBUINTE SA
IE=110042490114
Logradouro=AVENIDA BRASIL
Numero=2000
Bairro=JARDIM
Cidade=Santos
UF=SP
CEP=11010000
[Produto001]
Codigo=001
Descricao=CAMISETA
NCM=61091000
CFOP=5102
Unidade=UN
Quantidade=2
ValorUnitario=10
ValorTotal=20
[ICMS001]
CST=00
Modalidade=3
ValorBase=20
Aliquota=18
Valor=3,60
[PIS001]
CST=01
ValorBase=20
Aliquota=1,65
Valor=0,33
[COFINS001]
CST=01
ValorBase=20
Aliquota=7,6
Valor=1,52
[Produto002]
Codigo=002
Descricao=BOLA
NCM=95066200
CFOP=5102
Quantidade=1
ValorUnitario=30
ValorTotal=30
[ICMS002]
CST=00
Modalidade=3
ValorBase=30
Aliquota=18
Valor=5,40
[PIS002]
CST=04
[COFINS002]
CST=04
[IBSCBS002]
CST=200
[Produto003]
Codigo=003
Descricao=GAS LIQUEFEITO 13KG
NCM=27111910
CFOP=5656
Unidade=UN
Quantidade=1
ValorUnitario=100
ValorTotal=100
[Combustivel003]
cProdANP=210203001
UFCons=SP
[ICMS003]
CST=60
[PIS003]
CST=04
[COFINS003]
CST=04
[Total]
BaseICMS=50
ValorICMS=9
ValorProduto=150
ValorNota=150
ValorPIS=0,33
ValorCOFINS=1,52
[Transportador]
FretePorConta=9
[Duplicata001]
Numero=1
DataVencimento=20/01/2025
Valor=75
[Duplicata002]
Numero=2
DataVencimento=20/02/2025
Valor=75
[Fatura]
Numero=1001
[DadosAdicionais]
Complemento=VENDA A PRAZO
)";

const char* const kNFCe2Itens = R"([Identificacao]
NaturezaOperacao=VENDA AO CONSUMIDOR
Modelo=65
Serie=2
Numero=501
indPres=1
[Emitente]
CNPJ=11222333000181
Razao=EMPRESA DE TESTE LTDA
IE=110042490114
CRT=1
Logradouro=RUA DAS FLORES
Numero=100
Bairro=CENTRO
Cidade=sao paulo
UF=SP
CEP=01001000
[Produto001]
Codigo=10
EAN=SEM GTIN
Descricao=CAFE 500G
NCM=09012100
CFOP=5102
Quantidade=1
ValorUnitario=15
ValorTotal=15
[ICMS001]
CSOSN=102
[PIS001]
CST=49
[COFINS001]
CST=49
[Produto002]
Codigo=11
Descricao=ACUCAR 1KG
NCM=17019900
CFOP=5102
Quantidade=2
ValorUnitario=2,50
ValorTotal=5
[ICMS002]
CSOSN=102
[PIS002]
CST=49
[COFINS002]
CST=49
[Total]
ValorProduto=20
ValorNota=20
[Transportador]
FretePorConta=9
[pag001]
tpag=01
vPag=20,50
vTroco=0,50
)";

class LerIniNFeDocumento : public LerIniNFeTest {
 protected:
  void SetUp() override {
    LerIniNFeTest::SetUp();
    TConfiguracoesNFe& conf = componente.Configuracoes();
    conf.Arquivos().SetPathSchemas(
        (orvo::testing::SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    conf.Arquivos().PathNFe = dir.path().string();
    conf.Arquivos().SetPathSalvar(dir.path().string());
    conf.Arquivos().Salvar = false;
    conf.Geral().SetCSC("CSCDETESTE123");
    conf.Geral().SetIdCSC("1");
    teste::PrepararAssinaturaDeTeste(componente.SSL());
  }

  // Generated without alerts, signed, valid against the schemas and verified by xmlsec1.
  void GerarAssinarEConferir() {
    TNotasFiscais& notas = componente.NotasFiscais();
    notas.GerarNFe();
    EXPECT_EQ(notas[0]->Alertas(), "");
    notas.Assinar();
    EXPECT_NO_THROW(notas.Validar());
    const auto arquivo = dir / "assinada.xml";
    orvo::testing::WriteFileBytes(arquivo, notas[0]->XMLAssinado());
    const auto r = teste::VerificarAssinaturaComXmlsec(arquivo, "infNFe");
    EXPECT_EQ(r.status, 0) << r.output;
  }
};

TEST_F(LerIniNFeDocumento, NFeOfThreeItems) {
  TNFe& nfe = Ler(kNFe3Itens);
  ASSERT_EQ(nfe.Det.Count(), 3);
  EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
  EXPECT_EQ(nfe.Dest.EnderDest.cMun, 3548500);
  EXPECT_EQ(nfe.Det[2]->Prod.comb.descANP, "GLP");
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 2);
  ASSERT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.pag[0]->tPag, TqzdFormaPagamento::fpCreditoLoja);
  EXPECT_DOUBLE_EQ(nfe.Total.IBSCBSTot.vBCIBSCBS, 150);
  GerarAssinarEConferir();
}

TEST_F(LerIniNFeDocumento, NFCeOfTwoItems) {
  TNFe& nfe = Ler(kNFCe2Itens);
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.pag.vTroco, Currency(0.5));
  EXPECT_DOUBLE_EQ(nfe.Total.IBSCBSTot.gCBS.vCBS, 0.18);  // 0.135 -> 0.14 and 0.045 -> 0.04
  GerarAssinarEConferir();
}

}  // namespace
}  // namespace orvo::monitor
