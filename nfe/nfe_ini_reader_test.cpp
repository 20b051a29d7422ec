// The INI form of an NF-e read into the model: line rules, text or file, defaults, codes,
// decimals, dates and the numbered lists of the identification, parties and closing groups.
#include "nfe/nfe_ini_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfe/internal/nfe_ini_secoes.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WithTimeZone;
using orvo::testing::WriteFileBytes;

// A case of the table tests: a form and what the document read from it must hold.
struct Caso {
  const char* nome;
  std::string ini;
  std::function<void(const TNFe&)> conferir;
};

void LerFormulario(TNFe& nfe, std::string_view ini, int ambiente = 2, int tpEmis = 1) {
  TNFeIniReader leitor(&nfe);
  leitor.Ambiente = ambiente;
  leitor.tpEmis = tpEmis;
  ASSERT_TRUE(leitor.LerIni(ini));
}

void ConferirCasos(const std::vector<Caso>& casos) {
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe nfe;
    LerFormulario(nfe, caso.ini);
    caso.conferir(nfe);
  }
}

// The message of the failure of a read, and the document as the failure left it.
std::string FalhaAoLer(TNFe& nfe, std::string_view ini) {
  TNFeIniReader leitor(&nfe);
  return ExceptionMessage([&] { leitor.LerIni(ini); });
}

Currency Moeda(double valor) { return Currency(valor); }

// The numbered names of the form: each number with leading zeros to its width, a number
// wider than its width whole, the entry's number after the item's.
TEST(NFeIniReader, NumberedSectionNames) {
  struct {
    std::string nome;
    const char* esperado;
  } casos[] = {
      {ini::Secao("pag", 1, 3), "pag001"},
      {ini::Secao("gPagAntecipado", 42, 2), "gPagAntecipado42"},
      {ini::Secao("NFref", 999, 3), "NFref999"},
      {ini::Secao("det", 1000, 3), "det1000"},
      {ini::Secao("autXML", 12345, 2), "autXML12345"},
      {ini::Secao("x", 0, 3), "x000"},
      {ini::Secao("x", -5, 3), "x-05"},
      {ini::Secao("gCred", 5, 2, 1), "gCred0052"},
      {ini::Secao("rastro", 2, 3, 3), "rastro002003"},
      {std::string(ini::TNomeSecao("LADI", 12, 3).Numero(1, 3).Numero(1, 3).Texto()), "LADI012001001"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.nome, c.esperado);
}

TEST(NFeIniReader, LineRules) {
  ConferirCasos({
      {"a repeated section contributes none of its keys",
       "[Emitente]\nxNome=PRIMEIRO\n[Emitente]\nxNome=SEGUNDO\nxFant=FANTASIA\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Emit.xNome, "PRIMEIRO");
         EXPECT_EQ(n.Emit.xFant, "");
       }},
      {"the first of two equal keys wins", "[Emitente]\nxNome=PRIMEIRO\nxNome=SEGUNDO\n",
       [](const TNFe& n) { EXPECT_EQ(n.Emit.xNome, "PRIMEIRO"); }},
      {"a key before the first section and comment lines are ignored",
       "natOp=ANTES\n[Identificacao]\n;natOp=COMENTARIO\n  ; xJust=OUTRO\nnNF=5\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "");
         EXPECT_EQ(n.Ide.xJust, "");
         EXPECT_EQ(n.Ide.nNF, 5);
       }},
      {"a present empty key beats its older name", "[Identificacao]\nnatOp=\nNaturezaOperacao=VENDA\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, ""); }},
      {"the older name is read when the first is absent", "[Identificacao]\nNaturezaOperacao=VENDA\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "VENDA"); }},
      {"names are compared without regard to case", "[IDENTIFICACAO]\nNATOP=VENDA\n[emitente]\nxnome=LOJA\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "VENDA");
         EXPECT_EQ(n.Emit.xNome, "LOJA");
       }},
      {"quotes and blanks inside stay, blanks around go", "[Identificacao]\n  natOp  =  \"VENDA  A\"  \n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "\"VENDA  A\""); }},
      {"Identificacao wins over ide", "[ide]\nnatOp=IDE\n[Identificacao]\nnatOp=IDENTIFICACAO\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "IDENTIFICACAO"); }},
      {"ide alone is read", "[ide]\nnatOp=IDE\n", [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, "IDE"); }},
      {"CR, LF and CR LF all end lines", "[Identificacao]\rnatOp=A\r\nxJust=B\nnNF=3",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "A");
         EXPECT_EQ(n.Ide.xJust, "B");
         EXPECT_EQ(n.Ide.nNF, 3);
       }},
  });
  // A line without "=" is what a form cut in the middle of a key ends with: refused, never read as
  // the key absent.
  TNFe nfe;
  EXPECT_EQ(FalhaAoLer(nfe, "[Identificacao]\nnatOp\nNaturezaOperacao=VENDA\n"),
            "[Identificacao] \"natOp\": linha sem \"=\": o formulário está cortado ou malformado");
}

TEST(NFeIniReader, TextOrFile) {
  ConferirCasos({
      {"escaped CR LF in a one-line text", "[Identificacao]\\x0D\\x0AnatOp=VENDA\\x0D\\x0AnNF=7",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "VENDA");
         EXPECT_EQ(n.Ide.nNF, 7);
       }},
      {"an escaped byte is a Windows-1252 character", "[Emitente]\\x0D\\x0AxMun=S\\xE3o Paulo",
       [](const TNFe& n) { EXPECT_EQ(n.Emit.EnderEmit.xMun, "São Paulo"); }},
  });

  for (const char* invalido : {"", "<a>b</a>", "[Identificacao]", "{\"a\":1}"}) {
    TNFe nfe;
    EXPECT_EQ(FalhaAoLer(nfe, invalido), "String INI informada não é válida.") << invalido;
  }

  TempDir dir;
  const std::string ausente = (dir / "ausente.ini").string();
  TNFe nfe;
  EXPECT_EQ(FalhaAoLer(nfe, ausente), "Arquivo: " + ausente + " não encontrado.");

  const struct {
    const char* nome;
    std::string bytes;
  } arquivos[] = {
      {"utf8-bom.ini", "\xEF\xBB\xBF[Emitente]\r\nxMun=S\xC3\xA3o Paulo\r\n"},
      {"utf8.ini", "[Emitente]\nxMun=S\xC3\xA3o Paulo\n"},
      {"cp1252.ini", "[Emitente]\r\nxMun=S\xE3o Paulo\r\n"},
  };
  for (const auto& arquivo : arquivos) {
    SCOPED_TRACE(arquivo.nome);
    WriteFileBytes(dir / arquivo.nome, arquivo.bytes);
    TNFe lida;
    LerFormulario(lida, (dir / arquivo.nome).string());
    EXPECT_EQ(lida.Emit.EnderEmit.xMun, "São Paulo");
  }
}

TEST(NFeIniReader, DefaultsOfAFormWithOnlyTheIssuer) {
  TNFe nfe;
  nfe.Emit.EnderEmit.nro = "SEM NUMERO";
  TNFeIniReader leitor(&nfe);
  leitor.VersaoDF = TqzdVersaoDF::ve310;
  leitor.Ambiente = 2;
  leitor.tpEmis = 9;
  leitor.LerIni("[Emitente]\nUF=SP\ncMun=3550308\n");

  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, 3.10);
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_EQ(nfe.Ide.serie, 1);
  EXPECT_EQ(nfe.Ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(nfe.Ide.tpEmis, TOrvoTipoEmissao::teOffLine);
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
  EXPECT_EQ(nfe.Ide.tpNF, TTipoNFe::tnSaida);
  EXPECT_EQ(nfe.Ide.finNFe, TqzdFinalidadeNFe::fnNormal);
  EXPECT_EQ(nfe.Ide.indPag, TqzdIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.Ide.tpImp, TOrvoTipoImpressao::tiRetrato);
  EXPECT_EQ(nfe.Ide.verProc, "OrvoNFe");
  EXPECT_EQ(nfe.Ide.dEmi, 0);
  EXPECT_EQ(nfe.Emit.CRT, TqzdCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.indIEDest, dfe::TindIEDest::inContribuinte);
  EXPECT_EQ(nfe.Det.Count(), 0);
  EXPECT_EQ(nfe.pag.Count(), 0);
  EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, dfe::TRegTribISSQN::RTISSNenhum);
  EXPECT_EQ(nfe.agropecuario.guiaTransito.nGuia, "");
}

TEST(NFeIniReader, IdentificationAndIssuerValues) {
  ConferirCasos({
      {"tpAmb given wins over the configured environment", "[Identificacao]\ntpAmb=1\n",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, TOrvoTipoAmbiente::taProducao); }},
      {"an empty Serie reads its default", "[Identificacao]\nSerie=\nmod=55\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.serie, 1);
         EXPECT_EQ(n.Ide.modelo, 55);
       }},
      {"a blank integer and one with blanks around", "[Identificacao]\nnNF= 31 \ncNF= \n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.nNF, 31);
         EXPECT_EQ(n.Ide.cNF, 0);
       }},
      {"codes in their tables", "[Identificacao]\nidDest=2\nfinNFe=4\nindFinal=1\nindPres=9\ntpNFCredito=01\n"
                                "tpEnteGov=1\ntpOperGov=2\npRedutor=12,5\n[Emitente]\nCRT=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.idDest, TqzdDestinoOperacao::doInterestadual);
         EXPECT_EQ(n.Ide.finNFe, TqzdFinalidadeNFe::fnDevolucao);
         EXPECT_EQ(n.Ide.indFinal, TqzdConsumidorFinal::cfConsumidorFinal);
         EXPECT_EQ(n.Ide.indPres, TqzdPresencaComprador::pcOutros);
         EXPECT_EQ(n.Ide.tpNFCredito, TtpNFCredito::tcMultaJuros);
         EXPECT_EQ(n.Ide.gCompraGov.tpEnteGov, TtpEnteGov::tcgUniao);
         EXPECT_EQ(n.Ide.gCompraGov.tpOperGov, TtpOperGov::togRecebimentoPag);
         EXPECT_DOUBLE_EQ(n.Ide.gCompraGov.pRedutor, 12.5);
         EXPECT_EQ(n.Emit.CRT, TqzdCRT::crtSimplesNacional);
       }},
      {"the issuer's cUF and cMunFG given", "[Identificacao]\ncMunFG=3304557\n[Emitente]\nUF=SP\ncUF=33\ncMun=3550308\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.cUF, 33);
         EXPECT_EQ(n.Ide.cMunFG, 3304557);
       }},
      {"a state missing from the table gives cUF 0", "[Emitente]\nUF=XX\nCidadeCod=123\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.cUF, 0);
         EXPECT_EQ(n.Ide.cMunFG, 123);
       }},
      {"address number and complement from their older names", "[Emitente]\nnro=\nNumero=12\nComplemento=SALA 1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Emit.EnderEmit.nro, "");
         EXPECT_EQ(n.Emit.EnderEmit.xCpl, "SALA 1");
       }},
      {"the recipient", "[Destinatario]\nCPF=12345678909\nNomeRazao=CLIENTE\nindIEDest=9\nEmail=a@b.c\nxLgr=RUA\n"
                        "Numero=5\nCidadeCod=3550308\nUF=SP\nCEP=01001000\nPaisCod=1600\nPais=CHINA\nFone=11\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Dest.CNPJCPF, "12345678909");
         EXPECT_EQ(n.Dest.xNome, "CLIENTE");
         EXPECT_EQ(n.Dest.indIEDest, dfe::TindIEDest::inNaoContribuinte);
         EXPECT_EQ(n.Dest.Email, "a@b.c");
         EXPECT_EQ(n.Dest.EnderDest.nro, "5");
         EXPECT_EQ(n.Dest.EnderDest.cMun, 3550308);
         EXPECT_EQ(n.Dest.EnderDest.CEP, 1001000);
         EXPECT_EQ(n.Dest.EnderDest.cPais, 1600);
         EXPECT_EQ(n.Dest.EnderDest.xPais, "CHINA");
         EXPECT_EQ(n.Dest.EnderDest.fone, "11");
       }},
      {"a pick-up place without xLgr is skipped; a delivery place is read",
       "[Retirada]\nCNPJ=11222333000181\nxNome=DEPOSITO\n[Entrega]\nCPF=12345678909\nxLgr=RUA B\nnro=9\ncMun=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Retirada.CNPJCPF, "");
         EXPECT_EQ(n.Retirada.xNome, "");
         EXPECT_EQ(n.Entrega.CNPJCPF, "12345678909");
         EXPECT_EQ(n.Entrega.xLgr, "RUA B");
         EXPECT_EQ(n.Entrega.cPais, 1058);
         EXPECT_EQ(n.Entrega.xPais, "BRASIL");
       }},
      {"an issue by the tax office is read only with its CNPJ",
       "[Avulsa]\nCNPJ=11222333000181\nxOrgao=SEFAZ\nvDAR=10,5\ndEmi=01/02/2024\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Avulsa.xOrgao, "SEFAZ");
         EXPECT_EQ(n.Avulsa.vDAR, Moeda(10.5));
         EXPECT_EQ(n.Avulsa.dEmi, rtl::EncodeDate(2024, 2, 1));
       }},
  });
}

TEST(NFeIniReader, FailuresEndTheReadAndKeepWhatWasRead) {
  struct {
    const char* ini;
    const char* mensagem;
  } const casos[] = {
      {"[Identificacao]\nindPag=9\n", "Valor string inválido para TqzdIndicadorPagamento: 9"},
      {"[Identificacao]\ntpNFCredito=07\n", "Valor string inválido para TtpNFCredito: 07"},
      {"[Identificacao]\ntpEnteGov=9\n", "Valor string inválido para TtpEnteGov: 9"},
      {"[pag001]\ntpag=01\nindPag=5\n", "Valor string inválido para TqzdIndicadorPagamento: 5"},
      {"[forDia001]\ndia=1a\n", "Valor inválido na chave dia da seção [forDia001]: '1a' não é um número inteiro"},
      {"[guiaTransito]\ntpGuia=8\n", "Valor string inválido para TtpGuia: 8"},
      // A number, an integer or a date that does not read is refused naming its key, never a default.
      {"[Total]\nvProd=12,5x\n", "[Total] vProd=\"12,5x\": não é um número"},
      {"[Total]\nvNFTot=abc\n", "[Total] vNFTot=\"abc\": não é um número"},
      {"[infNFe]\nversao=4.0O\n", "[infNFe] versao=\"4.0O\": não é um número"},
      {"[Produto001]\ncProd=1\nvUnCom=R$ 2\n", "[Produto001] vUnCom=\"R$ 2\": não é um número"},
      {"[det001]\ncProd=1\nValorTotal=1 0\n", "[det001] ValorTotal=\"1 0\": não é um número"},
      {"[Identificacao]\nnNF=12a\n", "[Identificacao] nNF=\"12a\": não é um número inteiro"},
      {"[Identificacao]\nnNF=0x1F\n", "[Identificacao] nNF=\"0x1F\": não é um número inteiro"},
      {"[Identificacao]\nSerie=$10\n", "[Identificacao] Serie=\"$10\": não é um número inteiro"},
      {"[Identificacao]\nModelo=NFCe\n", "[Identificacao] Modelo=\"NFCe\": não é um número inteiro"},
      {"[Emitente]\nCEP=01310-100\n", "[Emitente] CEP=\"01310-100\": não é um número inteiro"},
      {"[Identificacao]\ncNF=12A\n", "[Identificacao] cNF=\"12A\": não é um número inteiro"},
      {"[Identificacao]\nidDest=7\n", "[Identificacao] idDest=\"7\": não é um código da tabela"},
      {"[Identificacao]\nTipo=x\n", "[Identificacao] Tipo=\"x\": não é um código da tabela"},
      {"[Emitente]\nCRT=9\n", "[Emitente] CRT=\"9\": não é um código da tabela"},
      {"[pag001]\ntpag=3\n", "[pag001] tpag=\"3\": não é um código da tabela"},
      {"[ISSQNtot]\ncRegTrib=R\n", "[ISSQNtot] cRegTrib=\"R\": não é um código da tabela"},
      {"[Produto001]\ncProd=1\n[ICMS001]\nCST=0\n", "[ICMS001] CST=\"0\": não é um código da tabela"},
      {"[vol001]\nqVol=2,5\n", "[vol001] qVol=\"2,5\": não é um número inteiro"},
      {"[Produto001]\ncProd=1\n[ISSQN001]\nValorBase=1O0\nvAliq=5\n", "[ISSQN001] ValorBase=\"1O0\": não é um número"},
      {"[Produto001]\ncProd=1\n[ISSQN001]\nvBC=R$ 100\n", "[ISSQN001] vBC=\"R$ 100\": não é um número"},
      {"[Produto001]\ncProd=A\n[comb001]\ncProdANP=320102001\n[origComb00101]\ncUFOrig=4,5\n",
       "[origComb00101] cUFOrig=\"4,5\": não é um número inteiro"},
      {"[Identificacao]\ndhEmi=31/02/2024\n", "[Identificacao] dhEmi=\"31/02/2024\": não é uma data válida"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.ini);
    TNFe nfe;
    EXPECT_EQ(FalhaAoLer(nfe, caso.ini), caso.mensagem);
  }

  TNFe nfe;
  EXPECT_EQ(FalhaAoLer(nfe, "[Identificacao]\nnatOp=VENDA\ncMunFG=3550308\ntpNFDebito=09\n"
                            "[Emitente]\nxNome=LOJA\n[pag001]\ntpag=01\nvPag=10\n"),
            "Valor string inválido para TtpNFDebito: 09");
  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, 4.00);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA");
  EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
  EXPECT_EQ(nfe.Ide.tpNFCredito, TtpNFCredito::tcNenhum);
  EXPECT_EQ(nfe.Emit.xNome, "");
  EXPECT_EQ(nfe.pag.Count(), 0);
}

TEST(NFeIniReader, Decimals) {
  const struct {
    const char* texto;
    double quatroCasas;  // a field of four places
    double flutuante;    // a floating field
  } casos[] = {
      {"12,5", 12.5, 12.5},
      {"12.5", 12.5, 12.5},
      {"1.234.567,8", 1234567.8, 1234567.8},
      {"1,234.56", 1234.56, 1234.56},
      {"1.234", 1.234, 1.234},
      {" 7 ", 7, 7},
      {"", 0, 0},
      {"3,14159", 3.1416, 3.14159},
      {"-2,5", -2.5, -2.5},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    TNFe nfe;
    LerFormulario(nfe, std::string("[Total]\nvProd=") + caso.texto + "\nvNFTot=" + caso.texto + "\n");
    EXPECT_EQ(nfe.Total.ICMSTot.vProd, Moeda(caso.quatroCasas));
    EXPECT_DOUBLE_EQ(nfe.Total.vNFTot, caso.flutuante);
  }
}

TEST(NFeIniReader, DatesDropTheirZoneUnderEveryHostZone) {
  const struct {
    const char* texto;
    TDateTime esperado;
  } casos[] = {
      {"10/03/2024 09:30:00", rtl::EncodeDateTime(2024, 3, 10, 9, 30, 0, 0)},
      {"10/03/2024 09:30:00-03:00", rtl::EncodeDateTime(2024, 3, 10, 9, 30, 0, 0)},
      {"10/03/2024 09:30:00+09:00", rtl::EncodeDateTime(2024, 3, 10, 9, 30, 0, 0)},
      {"10-03-2024 23:59:59Z", rtl::EncodeDateTime(2024, 3, 10, 23, 59, 59, 0)},
      {"10.03.2024", rtl::EncodeDate(2024, 3, 10)},
      {"0", 0},
      {"30/12/1899", 0},
  };
  for (const char* zona : {"America/Sao_Paulo", "UTC", "Asia/Tokyo", "America/Manaus"}) {
    WithTimeZone(zona, [&] {
      for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(zona) + " " + caso.texto);
        TNFe nfe;
        LerFormulario(nfe, std::string("[Identificacao]\ndhEmi=") + caso.texto + "\n[Duplicata001]\nnDup=1\ndVenc=" +
                               caso.texto + "\n");
        EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, caso.esperado);
        EXPECT_DOUBLE_EQ(nfe.Cobr.Dup[0]->dVenc, caso.esperado);
      }
    });
  }
}

TEST(NFeIniReader, ReferencesAndAuthorisedParties) {
  ConferirCasos({
      {"a gap ends the references", "[NFref001]\nrefNFe=35240111222333000181550010000000011000000011\n"
                                    "[NFref003]\nrefNFe=35240111222333000181550010000000031000000031\n",
       [](const TNFe& n) { ASSERT_EQ(n.Ide.NFref.Count(), 1); }},
      {"the kind of each reference",
       "[NFref001]\nTipo=nfe\nrefNFe=K1\n[NFref002]\nTipo=SAT\nrefNFe=K2\nrefNFeSig=S2\n"
       "[NFref003]\nIE=123\nCNPJ=11222333000181\ncUF=35\nmod=04\nSerie=2\nnNF=9\nAAMM=2401\n"
       "[NFref004]\nCNPJ=11222333000181\nModelo=1\nnNF=8\n[NFref005]\nrefCTe=CT5\n"
       "[NFref006]\nnECF=001\nnCOO=000123\nModelo=2B\n[NFref007]\nnECF=002\nModECF=2C\n"
       "[NFref008]\nTipo=OUTRO\nrefNFe=K8\n[NFref009]\nTipo=FIM\nrefNFe=K9\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 9);
         EXPECT_EQ(n.Ide.NFref[0]->refNFe, "K1");
         EXPECT_EQ(n.Ide.NFref[1]->refNFeSig, "S2");
         EXPECT_EQ(n.Ide.NFref[2]->RefNFP.IE, "123");
         EXPECT_EQ(n.Ide.NFref[2]->RefNFP.CNPJCPF, "11222333000181");
         EXPECT_EQ(n.Ide.NFref[2]->RefNFP.modelo, "04");
         EXPECT_EQ(n.Ide.NFref[2]->RefNFP.serie, 2);
         EXPECT_EQ(n.Ide.NFref[2]->RefNF.CNPJ, "");
         EXPECT_EQ(n.Ide.NFref[3]->RefNF.CNPJ, "11222333000181");
         EXPECT_EQ(n.Ide.NFref[3]->RefNF.modelo, 1);
         EXPECT_EQ(n.Ide.NFref[3]->RefNF.nNF, 8);
         EXPECT_EQ(n.Ide.NFref[4]->refCTe, "CT5");
         EXPECT_EQ(n.Ide.NFref[5]->RefECF.nCOO, "000123");
         EXPECT_EQ(n.Ide.NFref[5]->RefECF.modelo, TqzdECFModRef::ECFModRefVazio);  // Modelo is not read
         EXPECT_EQ(n.Ide.NFref[6]->RefECF.modelo, TqzdECFModRef::ECFModRef2C);
         EXPECT_EQ(n.Ide.NFref[7]->refNFe, "");  // an unknown kind fills nothing
         EXPECT_EQ(n.Ide.NFref[8]->refNFe, "K9");  // Tipo FIM: the kind comes from refNFe
       }},
      {"advance payments", "[gPagAntecipado01]\nrefNFe=A\n[gPagAntecipado02]\nrefNFe=FIM\n[gPagAntecipado03]\nrefNFe=C\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.gPagAntecipado.Count(), 1);
         EXPECT_EQ(n.Ide.gPagAntecipado[0]->refNFe, "A");
       }},
      {"autXML: two digits when three are absent, digits only",
       "[autXML01]\nCPF=123.456.789-09\n[autXML002]\nCNPJ=11.222.333/0001-81\n[autXML02]\nCNPJ=99999999000191\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.autXML.Count(), 2);
         EXPECT_EQ(n.autXML[0]->CNPJCPF, "12345678909");
         EXPECT_EQ(n.autXML[1]->CNPJCPF, "11222333000181");
       }},
      {"autXML: FIM yields no digit and ends the list", "[autXML001]\nCNPJ=FIM\n[autXML002]\nCNPJ=11222333000181\n",
       [](const TNFe& n) { EXPECT_EQ(n.autXML.Count(), 0); }},
  });
}

TEST(NFeIniReader, TotalsTransportAndBilling) {
  ConferirCasos({
      {"totals by their older names and reform totals under IBSCBSTot",
       "[Total]\nBaseICMS=100\nValorNota=110,5\nvTotTrib=3\n[ISTot]\nvIS=1,5\n[IBSCBSTot]\nvBCIBSCBS=100\n"
       "[gIBS]\nvIBS=0,1\n[gIBSUFTot]\nvIBSUF=0,1\n[gCBSTot]\nvCBS=0,9\n[gEstornoCredTot]\nvCBSEstCred=2\n"
       "[ISSQNtot]\nValorServicos=50\ncRegTrib=\ndCompet=05/03/2024\n[retTrib]\nvIRRF=1,5\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Total.ICMSTot.vBC, Moeda(100));
         EXPECT_EQ(n.Total.ICMSTot.vNF, Moeda(110.5));
         EXPECT_DOUBLE_EQ(n.Total.ISTot.vIS, 1.5);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.vBCIBSCBS, 100);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gIBS.vIBS, 0.1);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0.1);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gCBS.vCBS, 0.9);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gEstornoCred.vCBSEstCred, 2);
         EXPECT_EQ(n.Total.ISSQNtot.vServ, Moeda(50));
         EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, dfe::TRegTribISSQN::RTISSNenhum);
         EXPECT_EQ(n.Total.ISSQNtot.dCompet, rtl::EncodeDate(2024, 3, 5));
         EXPECT_EQ(n.Total.retTrib.vIRRF, Moeda(1.5));
       }},
      {"reform totals without IBSCBSTot are not read",
       "[gIBS]\nvIBS=1\n[gCBSTot]\nvCBS=1\n[gMono]\nvIBSMono=1\n[gEstornoCredTot]\nvIBSEstCred=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Total.IBSCBSTot.gIBS.vIBS, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.gCBS.vCBS, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.gMono.vIBSMono, 0);
         EXPECT_EQ(n.Total.IBSCBSTot.gEstornoCred.vIBSEstCred, 0);
       }},
      {"the UF total needs gIBS", "[IBSCBSTot]\nvBCIBSCBS=1\n[gIBSUFTot]\nvIBSUF=1\n",
       [](const TNFe& n) { EXPECT_EQ(n.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0); }},
      {"the transporter, its withholding and vehicle",
       "[transp]\nFretePorConta=1\nCNPJCPF=11222333000181\nCNPJ=99\nNomeRazao=TRANSP\nValorBase=10\nAliquota=12\n"
       "CidadeCod=3550308\nPlaca=ABC1D23\nUFPlaca=SP\n[Reboque001]\nplaca=XYZ9876\nUF=PR\n[Reboque002]\nplaca=FIM\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Transp.modFrete, TqzdModalidadeFrete::mfContaDestinatario);
         EXPECT_EQ(n.Transp.Transporta.CNPJCPF, "11222333000181");
         EXPECT_EQ(n.Transp.Transporta.xNome, "TRANSP");
         EXPECT_EQ(n.Transp.retTransp.vBCRet, Moeda(10));
         EXPECT_EQ(n.Transp.retTransp.pICMSRet, Moeda(12));
         EXPECT_EQ(n.Transp.retTransp.cMunFG, 3550308);
         EXPECT_EQ(n.Transp.veicTransp.UF, "SP");
         ASSERT_EQ(n.Transp.Reboque.Count(), 1);
         EXPECT_EQ(n.Transp.Reboque[0]->UF, "PR");
       }},
      {"volumes and seals under both names; a volume with no key ends the list",
       "[Volume001]\nMarca=ORVO\nQuantidade=\n[lacres001001]\nnLacre=L1\n[Lacre001002]\nnLacre=L2\n"
       "[vol002]\nqVol=3\nPesoBruto=1,75\n[Volume003]\nOutra=1\n[Volume004]\nMarca=NAO LIDO\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Transp.Vol.Count(), 2);
         EXPECT_EQ(n.Transp.Vol[0]->marca, "ORVO");
         EXPECT_EQ(n.Transp.Vol[0]->qVol, 0);
         ASSERT_EQ(n.Transp.Vol[0]->Lacres.Count(), 2);
         EXPECT_EQ(n.Transp.Vol[0]->Lacres[1]->nLacre, "L2");
         EXPECT_EQ(n.Transp.Vol[1]->qVol, 3);
         EXPECT_EQ(n.Transp.Vol[1]->pesoB, Moeda(1.75));
         EXPECT_EQ(n.Transp.Vol[1]->Lacres.Count(), 0);
       }},
      {"invoice and instalments", "[Fatura]\nNumero=F1\nValorOriginal=100\nValorLiquido=90\n"
                                  "[Duplicata001]\nNumero=001\nDataVencimento=10/04/2024\nValor=45\n[dup002]\nnDup=002\nvDup=45\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Cobr.Fat.nFat, "F1");
         EXPECT_EQ(n.Cobr.Fat.vLiq, Moeda(90));
         ASSERT_EQ(n.Cobr.Dup.Count(), 2);
         EXPECT_EQ(n.Cobr.Dup[0]->dVenc, rtl::EncodeDate(2024, 4, 10));
         EXPECT_EQ(n.Cobr.Dup[1]->nDup, "002");
       }},
  });
}

TEST(NFeIniReader, Payments) {
  ConferirCasos({
      {"the last positive change wins", "[pag001]\ntpag=01\nvPag=10\nvTroco=5\n[pag002]\ntpag=01\nvPag=3\nvTroco=3\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.pag.Count(), 2);
         EXPECT_EQ(n.pag.vTroco, Moeda(3));
       }},
      {"a change of 0 does not replace one given", "[pag001]\ntpag=01\nvTroco=5\n[pag002]\ntpag=01\nvTroco=0\n",
       [](const TNFe& n) { EXPECT_EQ(n.pag.vTroco, Moeda(5)); }},
      {"card data, and a means without it",
       "[pag001]\ntpag=03\nvPag=20\ntpIntegra=1\nCNPJ=11222333000181\ntBand=01\ncAut=A1\nindPag=1\n"
       "[pag002]\ntpag=01\n[pag003]\ntpag=FIM\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.pag.Count(), 2);
         EXPECT_EQ(n.pag[0]->tPag, TqzdFormaPagamento::fpCartaoCredito);
         EXPECT_EQ(n.pag[0]->tBand, TqzdBandeiraCartao::bcVisa);
         EXPECT_EQ(n.pag[0]->tpIntegra, TtpIntegra::tiPagIntegrado);
         EXPECT_EQ(n.pag[0]->indPag, TqzdIndicadorPagamento::ipPrazo);
         EXPECT_EQ(n.pag[0]->cAut, "A1");
         EXPECT_EQ(n.pag[1]->tPag, TqzdFormaPagamento::fpDinheiro);
         EXPECT_EQ(n.pag[1]->indPag, TqzdIndicadorPagamento::ipNenhum);
         EXPECT_EQ(static_cast<int>(n.pag[1]->tBand), kAusente);
       }},
  });
}

TEST(NFeIniReader, ClosingGroups) {
  ConferirCasos({
      {"additional information and its lists",
       "[infAdic]\nFisco=F\nComplemento=C\n[obsCont001]\nxCampo=A\nxTexto=1\n[InfAdic002]\nCampo=B\nTexto=2\n"
       "[obsCont003]\nxCampo=FIM\n[obsFisco001]\nxCampo=R\n[procRef001]\nnProc=P1\nindProc=3\ntpAto=08\n[procRef002]\nnProc=\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.InfAdic.infAdFisco, "F");
         EXPECT_EQ(n.InfAdic.infCpl, "C");
         ASSERT_EQ(n.InfAdic.obsCont.Count(), 2);
         EXPECT_EQ(n.InfAdic.obsCont[1]->xTexto, "2");
         ASSERT_EQ(n.InfAdic.obsFisco.Count(), 1);
         ASSERT_EQ(n.InfAdic.procRef.Count(), 1);
         EXPECT_EQ(n.InfAdic.procRef[0]->indProc, TqzdIndicadorProcesso::ipSecexRFB);
         EXPECT_EQ(n.InfAdic.procRef[0]->tpAto, TtpAto::taTermoAcordo);
       }},
      {"export with only UFSaidaPais and purchase with only xCont",
       "[exporta]\nUFSaidaPais=SP\nxLocExporta=SANTOS\n[compra]\nxCont=C1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.exporta.UFembarq, "");
         EXPECT_EQ(n.exporta.UFSaidaPais, "SP");
         EXPECT_EQ(n.exporta.xLocExporta, "SANTOS");
         EXPECT_EQ(n.compra.xCont, "C1");
       }},
      {"sugar cane with its daily supplies and deductions",
       "[cana]\nsafra=2024/2025\nqTotMes=1,123456\nvFor=10,5\n[forDia001]\ndia=1\nqtde=2,5\n[forDia002]\ndia=FIM\n"
       "[deduc001]\nxDed=TAXA\nvDed=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.cana.safra, "2024/2025");
         EXPECT_DOUBLE_EQ(n.cana.qTotMes, 1.123456);
         EXPECT_EQ(n.cana.vFor, Moeda(10.5));
         ASSERT_EQ(n.cana.fordia.Count(), 1);
         EXPECT_EQ(n.cana.fordia[0]->dia, 1);
         EXPECT_EQ(n.cana.fordia[0]->qtde, Moeda(2.5));
         ASSERT_EQ(n.cana.deduc.Count(), 1);
       }},
      {"intermediary, NFC-e supplement, technical responsible and agricultural groups",
       "[infIntermed]\nCNPJ=1\nidCadIntTran=LOJA\n[infNFeSupl]\nqrCode=Q\nurlChave=U\n[infRespTec]\nCNPJ=2\nxContato=X\n"
       "[defensivo01]\nnReceituario=R1\nCPFRespTec=3\n[defensivo02]\nnReceituario=\n[guiaTransito]\nUFGuia=MT\ntpGuia=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.infIntermed.idCadIntTran, "LOJA");
         EXPECT_EQ(n.infNFeSupl.urlChave, "U");
         EXPECT_EQ(n.infRespTec.xContato, "X");
         ASSERT_EQ(n.agropecuario.defensivo.Count(), 1);
         EXPECT_EQ(n.agropecuario.guiaTransito.tpGuia, TtpGuia::tpgGTA);
         EXPECT_EQ(n.agropecuario.guiaTransito.nGuia, "0");
       }},
  });

  // Without its section the technical responsible keeps what the document holds.
  TNFe nfe;
  nfe.infRespTec.CNPJ = "11222333000181";
  LerFormulario(nfe, "[Identificacao]\nnNF=1\n");
  EXPECT_EQ(nfe.infRespTec.CNPJ, "11222333000181");
}

}  // namespace
}  // namespace orvo::nfe
