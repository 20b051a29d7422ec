// ecf/orvo_ecf_relatorios_test.cpp — managerial reports and linked receipts on the stand-in
// printer (blocks, the reopen-and-resend of a refused block, copies with feeds, cut and pause),
// the formatting tags and code page, the readings on the virtual printer and the DAV layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "ecf/ecf_test_support.h"
#include "ecf/ecf_utils.h"
#include "ecf/memo_bobina.h"
#include "ecf/orvo_ecf.h"
#include "ecf/paf_registros.h"
#include "ecf/virtual/orvo_ecf_virtual.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/string_list.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::ImpressoraTeste;
using orvo::ecf::testing::kModeloECFTeste;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;

// The component on the test driver, its stand-in on a pseudo-terminal, a clock and a sleeper the
// test owns.
struct Balcao {
  ScriptedSerialDevice outro_lado;
  ImpressoraTeste impressora;
  TOrvoECF ecf;
  TDateTime agora = 46000;
  std::vector<int32_t> sonos;

  Balcao() {
    testing::RegistrarDriverECFTeste();
    outro_lado.Responder(impressora).Start();
    ecf.SetModelo(kModeloECFTeste);
    ecf.SetPorta(outro_lado.SlavePath());
    ecf.SetTimeOut(3);
    ecf.ECF().Relogio = [this] { return agora; };
    ecf.ECF().Dormir = [this](int32_t ms) {
      sonos.push_back(ms);
      agora += ms / 86400000.0;
    };
    ecf.Ativar();
  }
  ~Balcao() {
    ecf.Desativar();
    outro_lado.Finish();
  }
  // The commands received but the identification and state reads.
  std::vector<std::string> Comandos() const {
    std::vector<std::string> r;
    for (const std::string& c : impressora.Transcricao())
      if (c != "ID" && c != "ESTADO") r.push_back(c);
    return r;
  }
  int Contar(const std::string& comando) const {
    int n = 0;
    for (const std::string& c : impressora.Transcricao()) n += c == comando;
    return n;
  }
};

const std::string kCincoLinhas = "L1\nL2\nL3\nL4\nL5";

TEST(RelatorioECF, BlocksOfMaxLinhasBufferForReportsAndLinkedReceipts) {
  struct Caso {
    int32_t max_linhas;
    bool vinculado;
    std::vector<std::string> blocos;
  };
  const Caso casos[] = {
      {0, false, {"L1\\nL2\\nL3\\nL4\\nL5"}},
      {2, false, {"L1\\nL2\\n", "L3\\nL4\\n", "L5\\n"}},
      {5, false, {"L1\\nL2\\nL3\\nL4\\nL5\\n"}},
      {0, true, {"L1\\nL2\\nL3\\nL4\\nL5"}},
      {2, true, {"L1\\r\\n", "L2\\r\\nL3\\r\\n", "L4\\r\\nL5\\r\\n"}},
      {5, true, {"L1\\r\\n", "L2\\r\\nL3\\r\\nL4\\r\\nL5\\r\\n"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.max_linhas) + (caso.vinculado ? " vinculado" : " gerencial"));
    Balcao b;
    ASSERT_TRUE(b.ecf.Ativo());
    b.ecf.SetMaxLinhasBuffer(caso.max_linhas);
    if (caso.vinculado) {
      b.ecf.AbreCupomVinculado("123", "01", "", 10);
      b.ecf.LinhaCupomVinculado(kCincoLinhas);
    } else {
      b.ecf.AbreRelatorioGerencial(3);
      b.ecf.LinhaRelatorioGerencial(kCincoLinhas);
    }
    b.ecf.FechaRelatorio();
    EXPECT_EQ(b.impressora.Blocos(), caso.blocos);
  }
}

TEST(RelatorioECF, ABlockRefusedAfterThePrinterLeftTheReportIsSentOnceMoreInTheReopenedReport) {
  Balcao b;
  b.ecf.SetMaxLinhasBuffer(2);
  b.impressora.FalharBloco(2);
  b.ecf.AbreRelatorioGerencial(7);
  b.ecf.LinhaRelatorioGerencial(kCincoLinhas);
  b.ecf.FechaRelatorio();
  EXPECT_EQ(b.impressora.Blocos(), (std::vector<std::string>{"L1\\nL2\\n", "L3\\nL4\\n", "L5\\n"}));
  EXPECT_EQ(b.Contar("RG 7"), 2);
  EXPECT_EQ(b.ecf.TimeOut(), 3);
}

TEST(RelatorioECF, ARefusedBlockIsResentOnlyOnceAndOtherwiseRaisedWithTheTimeOutBack) {
  {
    // Refused again after the reopening: no third attempt.
    Balcao b;
    b.ecf.SetMaxLinhasBuffer(2);
    b.impressora.FalharBloco(2);
    b.impressora.FalharBloco(3);
    b.ecf.AbreRelatorioGerencial(7);
    EXPECT_EQ(ExceptionMessage([&] { b.ecf.LinhaRelatorioGerencial(kCincoLinhas); }),
              "Relatorio encerrado pela impressora");
    EXPECT_EQ(b.Contar("RG 7"), 2);
    EXPECT_EQ(b.ecf.TimeOut(), 3);
  }
  {
    // The printer still in the report: the refusal is the caller's, nothing reopened.
    Balcao b;
    b.ecf.SetMaxLinhasBuffer(2);
    b.impressora.RecusarBlocos();
    b.ecf.AbreRelatorioGerencial(7);
    EXPECT_EQ(ExceptionMessage([&] { b.ecf.LinhaRelatorioGerencial(kCincoLinhas); }),
              "Falha na impressao do bloco");
    EXPECT_EQ(b.Contar("RG 7"), 1);
    EXPECT_EQ(b.ecf.TimeOut(), 3);
  }
}

TEST(RelatorioECF, CopiesAreSeparatedByFeedsACutAndTheTimedPause) {
  Balcao b;
  b.ecf.SetPausaRelatorio(5);
  rtl::TStringList texto;
  texto.SetText("COMPROVANTE\nVALOR 10,00");
  b.ecf.RelatorioGerencial(texto, 2, 4);
  const std::string linha = "LRG COMPROVANTE\\r\\nVALOR 10,00\\r\\n";
  // The first close only ends a report left open (refused here, and ignored).
  EXPECT_EQ(b.Comandos(), (std::vector<std::string>{"FRG", "RG 4", linha, "PULA 0", "CORTA", linha, "FRG"}));
  int32_t total = 0;
  for (int32_t ms : b.sonos) total += ms;
  EXPECT_EQ(total, 5000);
  EXPECT_TRUE(b.ecf.ECF().Retentar);
}

// A stop of the program during the pause between two copies ends the pause at its first step,
// not after the five seconds, and nothing more goes to the printer: the second copy is not begun
// and the report ends with the stop's error.
TEST(RelatorioECF, AStopEndsThePauseBetweenCopiesAndNothingMoreIsSent) {
  Balcao b;
  b.ecf.SetPausaRelatorio(5);
  std::optional<orvo::testing::PedidoDeParada> parada;
  b.ecf.ECF().Dormir = [&](int32_t ms) {
    b.sonos.push_back(ms);
    b.agora += ms / 86400000.0;
    if (!parada) parada.emplace();
  };
  rtl::TStringList texto;
  texto.SetText("COMPROVANTE\nVALOR 10,00");
  const std::string erro = ExceptionMessage([&] { b.ecf.RelatorioGerencial(texto, 2, 4); });
  EXPECT_EQ(b.sonos, std::vector<int32_t>{100});
  EXPECT_EQ(erro, "Espera pela impressora Teste interrompida: o monitor está sendo encerrado");
  const std::string linha = "LRG COMPROVANTE\\r\\nVALOR 10,00\\r\\n";
  EXPECT_EQ(b.Comandos(), (std::vector<std::string>{"FRG", "RG 4", linha, "PULA 0", "CORTA"}));
  parada.reset();
}

TEST(RelatorioECF, TheWaitingWindowShowsEachCopyAndCountsThePauseDown) {
  Balcao b;
  std::vector<std::string> mensagens;
  b.ecf.SetOnMsgAguarde([&](const std::string& m) {
    if (!m.empty()) mensagens.push_back(m);
  });
  b.ecf.SetPausaRelatorio(2);
  rtl::TStringList texto;
  texto.SetText("X");
  b.ecf.RelatorioGerencial(texto, 2, 1);
  const std::vector<std::string> esperadas = {"Imprimindo Relatório Gerencial  1ª Via ",
                                              "Destaque a 1ª via, <ENTER> proxima, 1 seg.",
                                              "Destaque a 1ª via, <ENTER> proxima, 0 seg.",
                                              "Imprimindo Relatório Gerencial  2ª Via ", "Fechando Relatório Gerencial"};
  std::vector<std::string> vistas;
  for (const std::string& m : mensagens)
    if (m.rfind("Aguardando", 0) != 0 && m.rfind("Abrindo", 0) != 0) vistas.push_back(m);
  EXPECT_EQ(vistas, esperadas);
  // A mask that takes no values is shown as written; the opening's message is given back.
  mensagens.clear();
  b.ecf.SetMsgRelatorio("Imprimindo %s %s %s");
  b.ecf.CupomVinculado("9", "01", 1, texto, 1);
  EXPECT_NE(std::find(mensagens.begin(), mensagens.end(), "Imprimindo %s %s %s"), mensagens.end());
  EXPECT_EQ(b.ecf.MsgAguarde(), "Aguardando a resposta da Impressora: %d segundos");
}

TEST(RelatorioECF, TheOpeningsMessageComesBackWhenTheReportCannotOpen) {
  Balcao b;
  b.ecf.AbreCupom();
  rtl::TStringList texto;
  texto.SetText("X");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.RelatorioGerencial(texto, 1, 1); }), "Documento aberto");
  EXPECT_EQ(b.ecf.MsgAguarde(), "Aguardando a resposta da Impressora: %d segundos");
}

TEST(RelatorioECF, NoCopiesOpensAndClosesTheDocumentOnly) {
  Balcao b;
  TempDir pasta;
  const std::string log = (pasta.path() / "ecf.log").string();
  b.ecf.SetArqLOG(log);
  rtl::TStringList texto;
  texto.SetText("NADA");
  // The value at 2 decimals, an exact tie going to the even hundredth; the code trimmed.
  b.ecf.CupomVinculado("55", " 01 ", 10.125, texto, 0);
  EXPECT_EQ(b.Comandos(), (std::vector<std::string>{"CCD 55", "FRG"}));
  EXPECT_TRUE(b.sonos.empty());
  const std::string registro = orvo::testing::ReadFileBytes(log);
  EXPECT_NE(registro.find("AbreCupomVinculado( 55 , 01 ,  , " + rtl::FloatToStr(10.12) + " )"), std::string::npos)
      << registro;
}

TEST(TagsECF, TheDriverTranslatesFirstAndPlainRenderingsFollow) {
  testing::RegistrarDriverECFTeste();
  struct Caso {
    std::string texto;
    bool ignorar;
    std::string esperado;
  };
  const std::string centrado = std::string(22, ' ') + "ABC" + std::string(23, ' ');
  const Caso casos[] = {
      {"</linha_dupla>", false, std::string(48, '=')},
      {"</linha_dupla>", true, std::string(48, '=')},
      {"</linha_simples>", false, "[LS]"},
      {"</linha_simples>", true, std::string(48, '-')},
      {"<n>X</n>", false, "[N]X[/N]"},
      {"<n>X</n>", true, "X"},
      {"<ce>ABC</ce>", false, centrado},
      {"<ce>ABC</ce>", true, centrado},
      {"<ad>ABC</ad>", true, std::string(45, ' ') + "ABC"},
      {"<ae>ABC</ae>", false, "ABC" + std::string(45, ' ')},
      {"<ad>" + std::string(50, 'x') + "</ad>", false, std::string(48, 'x')},
      {"</pular_linhas>", false, std::string(7, '\n')},
      {"<code39>123</code39>", true, "123"},
      {"<nada>", false, "<nada>"},
  };
  TOrvoECF ecf;
  ecf.SetModelo(kModeloECFTeste);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto + (caso.ignorar ? " ignoradas" : ""));
    ecf.SetIgnorarTagsFormatacao(caso.ignorar);
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(caso.texto), caso.esperado);
  }
}

TEST(TagsECF, TheCodePageIsAppliedBeforeTheTags) {
  testing::RegistrarDriverECFTeste();
  TOrvoECF ecf;
  ecf.SetModelo(kModeloECFTeste);
  ecf.SetPaginaDeCodigo(850);
  EXPECT_EQ(ecf.DecodificarTagsFormatacao("<n>AÇÃO</n>"), "[N]A\x80\xC7O[/N]");
  EXPECT_EQ(ecf.DecodificarTagsFormatacao("<n>AÇÃO</n>", false), "[N]AÇÃO[/N]");
}

// A memo control that keeps what it is given.
struct MemoGravado : IMemoSink {
  std::string texto;
  void AdicionarLinhas(const std::string& Linhas) override { texto += Linhas + "\n"; }
};

struct CaixaVirtual : testing::RelogioLocalFixo {
  TempDir pasta;
  TOrvoECFVirtual impressora;
  TOrvoECF ecf;
  MemoGravado memo;
  CaixaVirtual() {
    impressora.SetPastaDados(pasta.path().string());
    impressora.SetECF(&ecf);
    ecf.SetModelo(ecfECFVirtual);
    ecf.SetPorta("virtual");
    ecf.Memo().MemoBobina = &memo;
    ecf.Memo().HTML = false;
  }
  ~CaixaVirtual() { ecf.Desativar(); }
};

TEST(LeiturasECF, XAndZOnTheVirtualPrinterFeedTheMemo) {
  CaixaVirtual c;
  c.ecf.Ativar();
  c.ecf.LeituraX();
  EXPECT_NE(c.memo.texto.find("LEITURA X"), std::string::npos) << c.memo.texto;
  c.memo.texto.clear();
  c.ecf.ReducaoZ();
  EXPECT_NE(c.memo.texto.find("REDUCAO Z"), std::string::npos) << c.memo.texto;
}

TEST(LeiturasECF, DetailMemoryAndDumpOperationsAreRefusedWithTheirTexts) {
  CaixaVirtual c;
  rtl::TStringList linhas;
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.LeituraMFDSerial(1, 2, linhas); }),
            "ECF " + c.ecf.ModeloStr() + " não é MFD");
  EXPECT_EQ(ExceptionMessage([&] { c.ecf.PafMF_ArqMF_Binario((c.pasta / "mf.bin").string()); }),
            "Componente OrvoECF não está Ativo");
}

TEST(DAVECF, AnItemOutsideAReportIsRefused) {
  Balcao b;
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.DAV_RegistrarItem("1", "X", "UN", 1, 1, 0, 0, false); }),
            "Efetue a abertura do DAV antes de continuar.");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.DAV_Fechar(""); }), "Efetue a abertura do DAV antes de continuar.");
}

TEST(DAVECF, ADAVOfTwoItemsPrintsItsLayoutInOrder) {
  Balcao b;
  b.ecf.DAV_Abrir(rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(14, 5, 0, 0), "ORCAMENTO", "42", "", "ANA", "",
                  "12345678909", "JOAO", "RUA A", "", "", "", "", "ABC1234", "", 2);
  b.ecf.DAV_RegistrarItem("P1", "PARAFUSO", "UN", 2, 1.5, 0, 0, false);
  b.ecf.DAV_RegistrarItem("P2", "PORCA", "KG", 2.5, 4, 1, 0, true);
  b.ecf.DAV_Fechar("", 0.5, 0);
  std::string impresso;
  for (const std::string& bloco : b.impressora.Blocos()) impresso += bloco;
  const std::string esperadas[] = {
      "[LS]",
      std::string(10, ' ') + "DOCUMENTO AUXILIAR DE VENDA" + std::string(11, ' '),
      "ORCAMENTO N.42",
      "NAO E DOCUMENTO FISCAL",
      "Emissao.: 10/03/2026 14:05",
      "Vendedor: ANA",
      "IDENTIFICACAO DO DESTINATARIO",
      "CNPJ/CPF: 12345678909",
      "Nome: JOAO",
      "Endereco: RUA A",
      "VEICULO",
      "Placa: ABC1234",
      "CODIGO DESCRICAO QTD UN VL.UNIT VL.DESC VL.TOTAL",
      "001 P1             PARAFUSO",
      "          2 UN R$       1,50R$        3,00",
      "002 P2             PORCA",
      "      2,500 KG R$       4,00R$        9,00 Cancelado",
      "desconto item 002: R$ 1,00",
      "2 itens              Valor Total: R$        3,00",
      std::string(21, ' ') + "Total Desc.: R$        0,50",
      std::string(48, '='),
      "VEDADA A AUTENTICACAO DESTE DOCUMENTO",
  };
  size_t pos = 0;
  for (const std::string& e : esperadas) {
    const size_t achou = impresso.find(e, pos);
    ASSERT_NE(achou, std::string::npos) << "sem \"" << e << "\" depois da posição " << pos << " em\n" << impresso;
    pos = achou + e.size();
  }
  EXPECT_EQ(b.Contar("FRG"), 1);
  EXPECT_EQ(impresso.find("Marca:"), std::string::npos);
  EXPECT_EQ(impresso.find("OBJETO DE CONSERTO"), std::string::npos);
}

TEST(RodapePafECF, EachPartOfTheFooterOnItsOwn) {
  struct Caso {
    const char* nome;
    bool quebra;
    std::function<void(TOrvoECFRodape&)> preparar;
    std::string esperado;
  };
  auto bomba = [](TOrvoECFRodape& r, int bico, double ei, double ef, double volume, bool automatico) {
    TORVORodapeAbastecimento* a = r.PostoCombustivel.New();
    a->Bico = bico;
    a->EI = ei;
    a->EF = ef;
    a->Volume = volume;
    a->Automatico = automatico;
    a->Manual = !automatico;
  };
  const Caso casos[] = {
      {"nada", false, [](TOrvoECFRodape&) {}, ""},
      {"md5", false, [](TOrvoECFRodape& r) { r.SetMD5(" ABC123 "); }, "MD-5:ABC123"},
      {"documentos", false,
       [](TOrvoECFRodape& r) {
         r.SetMD5("ABC123");
         r.PreVenda = "123";
         r.Dav = " 45 ";
         r.NF = "9";
       },
       "MD-5:ABC123PV123DAV45NF:9"},
      {"documentos com quebra", true,
       [](TOrvoECFRodape& r) {
         r.SetMD5("ABC123");
         r.PreVenda = "123";
         r.DavOs = "7";
       },
       "MD-5:ABC123\r\nPV123\r\nDAV-OS7"},
      {"combustível", false,
       [&](TOrvoECFRodape& r) {
         r.PostoCombustivel.Imprimir = true;
         bomba(r, 1, 1234.5, 1240, 5.5, true);
         bomba(r, 2, 10, 12.25, 2.25, false);
       },
       "#CF:B01 EI0001234,500 EF0001240,000 V5,500A\n#CF:B02 EI0000010,000 EF0000012,250 V2,250M"},
      {"mesa sem conferência", false,
       [](TOrvoECFRodape& r) {
         r.Restaurante.Imprimir = true;
         r.Restaurante.Mesa = "12";
       },
       "Mesa 12 – SEM EMISSÃO DE CONFERÊNCIA DE MESA"},
      {"conta com conferência", false,
       [](TOrvoECFRodape& r) {
         r.Restaurante.Imprimir = true;
         r.Restaurante.ContaCliente = true;
         r.Restaurante.ECF = 1;
         r.Restaurante.CER = 3;
         r.Restaurante.COO = 77;
       },
       "ECF:001 - Conf. de Conta de Cliente - CER:0003 – COO:000077"},
      {"nota legal", false,
       [](TOrvoECFRodape& r) {
         r.NotaLegalDF.Imprimir = true;
         r.NotaLegalDF.ProgramaDeCredito = true;
         r.NotaLegalDF.ValorICMS = 1234.5;
       },
       "ESTABELECIMENTO INCLUÍDO NO PROGRAMA DE\nCONCESSÃO DE CRÉDITOS - LEI Nº 4.159/2008.\n"
       "<n>NOTA LEGAL:</n> ICMS = 1.234,50 ISS = 0,00"},
      {"impostos compactos", false,
       [](TOrvoECFRodape& r) {
         r.Imposto.ValorAproximadoFederal = 1;
         r.Imposto.ValorAproximadoMunicipal = 0.5;
         r.Imposto.ModoCompacto = true;
         r.Imposto.Fonte = "IBPT";
       },
       "Trib aprox R$:1,00 Federal, 0,50 Municipal\nFonte:IBPT"},
      {"placa", false, [](TOrvoECFRodape& r) { r.Placa = " ABC1D23 "; }, "Placa: ABC1D23"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CaixaVirtual c;
    c.ecf.Ativar();
    c.ecf.QuebraLinhaRodape = caso.quebra;
    caso.preparar(c.ecf.InfoRodapeCupom());
    EXPECT_EQ(c.ecf.GetRodapePaf(), caso.esperado);
    EXPECT_EQ(c.ecf.InfoRodapeCupom().PostoCombustivel.Count(), 0);
    EXPECT_FALSE(c.ecf.InfoRodapeCupom().PostoCombustivel.Imprimir);
  }
}

TEST(RodapePafECF, TheCouponsCloseCarriesItBeforeTheObservation) {
  CaixaVirtual c;
  c.ecf.Ativar();
  c.ecf.AbreCupom();
  c.ecf.VendeItem("001", "PRODUTO", "FF", 1, 10);
  c.ecf.SubtotalizaCupom();
  c.ecf.EfetuaPagamento("01", 10);
  c.ecf.InfoRodapeCupom().SetMD5("X1");
  c.ecf.InfoRodapeCupom().Placa = "ABC1D23";
  c.memo.texto.clear();
  c.ecf.FechaCupom("OBRIGADO");
  const size_t md5 = c.memo.texto.find("MD-5:X1"), placa = c.memo.texto.find("Placa: ABC1D23"),
               obs = c.memo.texto.find("OBRIGADO");
  ASSERT_NE(md5, std::string::npos) << c.memo.texto;
  ASSERT_NE(placa, std::string::npos) << c.memo.texto;
  ASSERT_NE(obs, std::string::npos) << c.memo.texto;
  EXPECT_LT(md5, placa);
  EXPECT_LT(placa, obs);
}

TEST(UtilECF, FieldCutAndFixedWidthNumbers) {
  struct Corte {
    const char* texto;
    int inicio, tamanho;
    const char* esperado;
  };
  const Corte cortes[] = {{"ABCDEF", 1, 3, "ABC"}, {"ABCDEF", 4, 10, "DEF"}, {"ABCDEF", 7, 1, ""},
                          {"ABCDEF", 0, 2, ""},    {"AÇÃOX", 2, 2, "ÇÃ"},   {"ABC", 2, 0, ""}};
  for (const Corte& c : cortes) EXPECT_EQ(CopiaCampo(c.texto, c.inicio, c.tamanho), c.esperado) << c.texto;
  struct Numero {
    double valor;
    int largura, decimais;
    const char* esperado;
  };
  const Numero numeros[] = {{12.5, 8, 2, "00001250"}, {0.005, 4, 2, "0001"}, {3, 3, 0, "003"}, {1.2345, 6, 3, "001235"}};
  for (const Numero& n : numeros) EXPECT_EQ(NumeroFixo(n.valor, n.largura, n.decimais), n.esperado) << n.valor;
  EXPECT_THROW(NumeroFixo(1000, 3, 0), EOrvoECFErro);
  EXPECT_THROW(NumeroFixo(-1, 3, 0), EOrvoECFErro);
}

TEST(BobinaECF, TheDefaultParameterTextIsTheDocumentedOne) {
  TOrvoECF ecf;
  const std::string esperado =
      "[Cabecalho]\r\n"
      "LIN000=<center><b>Nome da Empresa</b></center>\r\n"
      "LIN001=<center>Nome da Rua , 1234  -  Bairro</center>\r\n"
      "LIN002=<center>Cidade  -  UF  -  99999-999</center>\r\n"
      "LIN003=<center>CNPJ: 01.234.567/0001-22    IE: 012.345.678.90</center>\r\n"
      "LIN004=<table width=100%><tr><td align=left><code>Data</code> <code>Hora</code></td><td align=right>COO: "
      "<b><code>NumCupom</code></b></td></tr></table>\r\n"
      "LIN005=<hr>\r\n"
      " \r\n"
      "[Cabecalho_Item]\r\n"
      "LIN000=ITEM   CODIGO      DESCRICAO\r\n"
      "LIN001=QTD         x UNITARIO       Aliq     VALOR (R$)\r\n"
      "LIN002=<hr>\r\n"
      "MascaraItem=III CCCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDQQQQQQQQ UU x VVVVVVVVVVVVV AAAAAA TTTTTTTTTTTTT\r\n"
      " \r\n"
      "[Rodape]\r\n"
      "LIN000=<hr>\r\n"
      "LIN001=<table width=100%><tr><td align=left><code>Data</code> <code>Hora</code></td><td align=right>Projeto "
      "Orvo: <b><code>ORVO</code></b></td></tr></table>\r\n"
      "LIN002=<center>Obrigado Volte Sempre</center>\r\n"
      "LIN003=<hr>\r\n"
      " \r\n"
      "[Formato]\r\n"
      "Colunas=48\r\n"
      "HTML=1\r\n"
      "HTML_Title_Size=2\r\n"
      "HTML_Font=<font size=\"2\" face=\"Lucida Console\">\r\n"
      " \r\n";
  EXPECT_EQ(ecf.Memo().Params().Text(), esperado);
}

TEST(LeiturasECF, TheFiscalMemoryMirrorIsSavedAndSignedOrRefusedWithoutASigner) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "lmfc.txt").string();
  Balcao b;
  std::vector<std::string> assinados;
  b.ecf.OnPAFCalcEAD = [&](const std::string& a) { assinados.push_back(a); };
  const std::string log = (pasta.path() / "ecf.log").string();
  b.ecf.SetArqLOG(log);
  b.ecf.PafMF_LMFC_Espelho(1, 5, arquivo);
  EXPECT_EQ(assinados, std::vector<std::string>{arquivo});
  EXPECT_EQ(orvo::testing::ReadFileBytes(arquivo), "MEMORIA FISCAL 1 5 C\r\n");
  // The file form's log text, not the list form's.
  const std::string registro = orvo::testing::ReadFileBytes(log);
  EXPECT_NE(registro.find("LeituraMemoriaFiscalSerial( 1 , 5 , " + arquivo + " ,0 )"), std::string::npos) << registro;
  EXPECT_EQ(registro.find("Linhas"), std::string::npos) << registro;
  // Without the application's signing the component's own signer signs, and without the
  // application's private key it refuses: the file is never handed over as if it were signed.
  b.ecf.OnPAFCalcEAD = nullptr;
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.PafMF_LMFS_Espelho(1, 5, arquivo); }),
            "Chave RSA Privada não especificada no evento: \"OnGetChavePrivada\"");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.PafMF_MFD_Espelho(1, 5, arquivo); }), "ECF Teste não é MFD");
}

TEST(RelatorioECF, EventsOfTheOpeningsAndTheClose) {
  Balcao b;
  std::vector<std::string> eventos;
  b.ecf.OnAntesAbreRelatorioGerencial = [&](int32_t i) { eventos.push_back("antes RG " + std::to_string(i)); };
  b.ecf.OnDepoisAbreRelatorioGerencial = [&](int32_t i) { eventos.push_back("depois RG " + std::to_string(i)); };
  b.ecf.OnAntesAbreCupomVinculado = [&] { eventos.push_back("antes CCD"); };
  b.ecf.OnDepoisAbreCupomVinculado = [&] { eventos.push_back("depois CCD"); };
  b.ecf.OnAntesFechaRelatorio = [&] { eventos.push_back("antes fecha"); };
  b.ecf.OnDepoisFechaRelatorio = [&] { eventos.push_back("depois fecha"); };
  b.ecf.AbreRelatorioGerencial(2);
  b.ecf.FechaRelatorio();
  b.ecf.AbreCupomVinculado("1", "01", 5.0);
  b.ecf.FechaRelatorio();
  // The form the copies use fires none.
  b.ecf.AbreCupomVinculado("1", "01", "", 5.0);
  EXPECT_EQ(eventos, (std::vector<std::string>{"antes RG 2", "depois RG 2", "antes fecha", "depois fecha", "antes CCD",
                                               "depois CCD", "antes fecha", "depois fecha"}));
  // A refusal taken as handled goes on as if the printer had opened the report.
  eventos.clear();
  int32_t indice_recusado = -1;
  b.ecf.OnErrorAbreRelatorioGerencial = [&](bool& tratado, int32_t i) {
    indice_recusado = i;
    tratado = true;
  };
  b.ecf.AbreRelatorioGerencial(3);
  EXPECT_EQ(indice_recusado, 3);
  EXPECT_EQ(eventos, (std::vector<std::string>{"antes RG 3", "depois RG 3"}));
}


// ---- PAF-ECF reports ---------------------------------------------------------------------------

// The report's lines as the test printer received them, one per element.
std::vector<std::string> LinhasImpressas(const Balcao& b) {
  std::string impresso;
  for (const std::string& bloco : b.impressora.Blocos()) impresso += bloco;
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = impresso.find("\\r\\n", inicio)) != std::string::npos; inicio = fim + 4)
    linhas.push_back(impresso.substr(inicio, fim - inicio));
  return linhas;
}

TOrvoECFFormaPagamento* Forma(TOrvoECFFormasPagamento& lista, TDateTime data, const std::string& descricao,
                              const std::string& tipo, double total) {
  auto* f = new TOrvoECFFormaPagamento();
  f->Data = data;
  f->Descricao = descricao;
  f->TipoDoc = tipo;
  f->Total = total;
  lista.Add(f);
  return f;
}

TEST(RelatoriosPafECF, PaymentMethodsReport) {
  const TDateTime dia1 = rtl::EncodeDate(2026, 3, 9), dia2 = rtl::EncodeDate(2026, 3, 10);
  struct Caso {
    const char* nome;
    std::function<void(TOrvoECFFormasPagamento&)> preencher;
    int32_t indice;
    std::vector<std::string> linhas;  // expected exactly, in order
  };
  // The test printer's path drops the accents, draws the double rules and centres "<ce>" text.
  const std::string cabecalho = "Identificacao   Tipo                    Valor R$";
  const std::string regua = std::string(15, '-') + " " + std::string(19, '-') + " " + std::string(12, '-');
  const std::string total = "Identificacao                           Valor R$";
  const std::string dupla(48, '=');
  const std::string meios = std::string(15, ' ') + "MEIOS DE PAGAMENTO" + std::string(15, ' ');
  const std::string reguaTotal = std::string(27, '-') + " " + std::string(20, '-');
  const std::string geral = std::string(18, ' ') + "TOTAL GERAL" + std::string(19, ' ');
  const std::string titulo = std::string(19, ' ') + "MARCO/2026" + std::string(19, ' ');
  const std::vector<Caso> casos = {
      {"empty list", [](TOrvoECFFormasPagamento&) {}, 0,
       {"", dupla, meios, dupla, "", titulo, "[LS]",
        "Sub-Total                                   0,00", "", "", "", geral, titulo, "", total, reguaTotal, "[LS]",
        "TOTAL                                       0,00", ""}},
      {"same day and type merged, index 1 without the title block",
       [&](TOrvoECFFormasPagamento& l) {
         Forma(l, dia1, "Dinheiro", "Cupom Fiscal", 10);
         Forma(l, dia1, "DINHEIRO", "CUPOM FISCAL", 5.5);
         Forma(l, dia2, "Cartao", "Cupom Fiscal", 1234.5);
       },
       1,
       {"", titulo, "", "[N]DATA DE ACUMULACAO: 09/03/2026[/N]", cabecalho, regua,
        "Dinheiro        Cupom Fiscal               15,50", "[LS]",
        "Sub-Total                                  15,50", "", "", "",
        "[N]DATA DE ACUMULACAO: 10/03/2026[/N]", cabecalho, regua,
        "Cartao          Cupom Fiscal            1.234,50", "[LS]",
        "Sub-Total                               1.234,50", "", "", "", geral, titulo, "", total, reguaTotal,
        "Cartao                                  1.234,50", "Dinheiro                                   15,50",
        "[LS]", "TOTAL                                   1.250,00", ""}},
      {"no date: no day header; one total line per description over the document types",
       [](TOrvoECFFormasPagamento& l) {
         Forma(l, 0, "Dinheiro", "Cupom Fiscal", 3);
         Forma(l, 0, "Dinheiro", "Nao Fiscal", 2);
       },
       1,
       {"", titulo, "Dinheiro        Cupom Fiscal                3,00",
        "Dinheiro        Nao Fiscal                  2,00", "[LS]",
        "Sub-Total                                   5,00", "", "", "", geral, titulo, "", total, reguaTotal,
        "Dinheiro                                    5,00", "[LS]",
        "TOTAL                                       5,00", ""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Balcao b;
    TOrvoECFFormasPagamento formas(true);
    c.preencher(formas);
    b.ecf.PafMF_RelMeiosPagamento(formas, "MARCO/2026", c.indice);
    EXPECT_EQ(b.Contar("RG " + std::to_string(c.indice)), 1);
    EXPECT_EQ(LinhasImpressas(b), c.linhas);
  }
}

TEST(RelatoriosPafECF, DAVsIdentificationAndParameters) {
  {
    Balcao b;
    TOrvoECFDAVs davs;
    b.ecf.PafMF_RelDAVEmitidos(davs, "", 0);
    const std::string dupla(48, '=');
    EXPECT_EQ(LinhasImpressas(b), (std::vector<std::string>{"", dupla,
                                                            std::string(18, ' ') + "DAV EMITIDOS" + std::string(18, ' '),
                                                            dupla,
                                                            "NUMERO  TITULO  EMISSAO COO_DAV COO_CUP VL.TOTAL", "[LS]",
                                                            "[LS]", "0 DAV listado(s)"}));
  }
  {
    Balcao b;
    TOrvoECFDAVs davs;
    auto* dav = new TOrvoECFDAV();
    dav->Numero = "42";
    dav->Titulo = "ORCAMENTO";
    dav->DtEmissao = rtl::EncodeDate(2026, 3, 10);
    dav->COO_Dav = 7;
    dav->COO_Cupom = 9;
    dav->Valor = 1234.5;
    davs.Add(dav);
    b.ecf.PafMF_RelDAVEmitidos(davs, "", 2);
    const auto linhas = LinhasImpressas(b);
    ASSERT_EQ(linhas.size(), 7u);
    EXPECT_EQ(linhas[3], std::string(11, ' ') + "42 ORCAMENTO" + std::string(25, ' '));
    EXPECT_EQ(linhas[4], "10/03/2026 000007 000009 R$ " + std::string(12, ' ') + "1.234,50");
    EXPECT_EQ(linhas[6], "1 DAV listado(s)");
  }
  {
    // No identification and no auxiliary file: refused before the printer is reached.
    Balcao b;
    EXPECT_EQ(ExceptionMessage([&] { b.ecf.PafMF_RelIdentificacaoPafECF(nullptr, 0); }),
              "IdentificacaoPaf não informado");
    EXPECT_EQ(ExceptionMessage([&] { b.ecf.PafMF_RelParametrosConfiguracao(nullptr, 0); }),
              "Parâmetros de configuração do Paf-ECF não informados");
    EXPECT_EQ(b.Comandos(), std::vector<std::string>{});
  }
  {
    Balcao b;
    TOrvoECFIdentificacaoPAF id;
    id.NumeroLaudo = "ABC0012026";
    id.DataLaudo = rtl::EncodeDate(2026, 1, 2);
    id.Empresa.RazaoSocial = "SOFTWARE HOUSE LTDA";
    id.Paf.Nome = "CAIXA";
    id.OutrosArquivos.Add("C:\\PAF\\relatorios.dll");
    id.ArquivoListaAutenticados.SetNome("/opt/paf/lista.txt");
    id.VersaoER = "02.06";
    auto* autorizado = new TOrvoAACECF();
    autorizado->NumeroSerie = "ORVO01NF100326100000";
    id.ECFsAutorizados.Add(autorizado);
    b.ecf.PafMF_RelIdentificacaoPafECF(&id, 3);
    const auto linhas = LinhasImpressas(b);
    ASSERT_GE(linhas.size(), 3u);
    // Index 3: the printer's own title, no title block before the report's double rule.
    EXPECT_EQ(linhas[0], "");
    EXPECT_EQ(linhas[1], std::string(48, '='));
    EXPECT_EQ(linhas[2], "LAUDO NUMERO: [N]ABC0012026[/N]");
    EXPECT_EQ(linhas[3], "EMISSAO DO LAUDO: [N]02/01/2026[/N]");
    for (const std::string& esperada :
         {std::string("Razao Social: SOFTWARE HOUSE LTDA"), std::string("Nome Comerc.: CAIXA"),
          std::string("relatorios.dll"), std::string("lista.txt"), std::string("ER-PAF-ECF..: 02.06"),
          std::string("ORVO01NF100326100000")})
      EXPECT_NE(std::find(linhas.begin(), linhas.end(), esperada), linhas.end()) << esperada;
    EXPECT_EQ(linhas.back(), "ORVO01NF100326100000");
  }
  {
    // The parameter reports keep their title block whatever the index.
    Balcao b;
    b.ecf.PafMF_RelParametrosConfiguracao(std::string("V"), 5);
    const std::string dupla(48, '=');
    EXPECT_EQ(LinhasImpressas(b),
              (std::vector<std::string>{dupla, std::string(11, ' ') + "PARAMETROS DE CONFIGURACAO" + std::string(11, ' '),
                                        dupla, "", "Perfil de Requisitos Configurado: V"}));
  }
  {
    Balcao b;
    TOrvoECFInfoPaf info;
    info.Nome = "CAIXA";
    info.TipoFuncionamento = tpfEmRede;
    info.RealizaDAVECF = true;
    info.TrocoEmCartao = true;
    b.ecf.PafMF_RelParametrosConfiguracao(&info, 5);
    const auto linhas = LinhasImpressas(b);
    auto tem = [&](const std::string& l) { return std::find(linhas.begin(), linhas.end(), l) != linhas.end(); };
    EXPECT_TRUE(tem("Nome Comercial.........: CAIXA"));
    EXPECT_TRUE(tem("Tipo de Funcionamento..: Em Rede"));
    EXPECT_TRUE(tem("Relat. Ger.,conforme defin. no inciso"));
    EXPECT_TRUE(tem("III do art.1 ................................: S"));
    EXPECT_TRUE(tem("ITEM 2: Realiza registros de pre-venda"));
    EXPECT_TRUE(tem("conforme definido no inciso II do art. 1 ....: N"));
    EXPECT_TRUE(tem("ITEM 4: TROCO EM CARTAO......................: S"));
    EXPECT_TRUE(tem("usuario do PAF-ECF."));
    EXPECT_FALSE(tem("Perfil de Requisitos Configurado: "));
  }
}

}  // namespace
}  // namespace orvo::ecf
