// ecf/fiscnet/orvo_ecf_fiscnet_test.cpp — the FiscNET driver against a FiscNET printer on a
// pseudo-terminal: activation with maker, model and columns, the printer's refusals as error
// texts, out of paper, the command's own time-out, the state from the fiscal state and the
// indicators, dates, and the registers with their caches.
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;
using orvo::ecf::testing::ComandoFiscNET;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

TEST(FiscNETAtivacao, MakerModelAndColumns) {
  const struct {
    std::string marca, modelo;
    int colunas;
    std::string modeloStr;
  } casos[] = {
      {"Elgin ", "X5", 48, "FiscNET: Elgin  - X5"},
      {"Termoprinter", "TPF2001", 40, "FiscNET: Termoprinter - TPF2001"},
      {"Elgin", "ELGIN FIT", 48, "FiscNET: Elgin - ELGIN FIT"},
      {"Elgin", "ELGIN", 48, "FiscNET: Elgin - ELGIN"},
      {"Urano", "URANO/1FIT LOGGER", 48, "FiscNET: Urano - URANO/1FIT LOGGER"},
      {"FiscNET", "Simulador FiscNET", 48, "FiscNET: FiscNET - Simulador FiscNET"},
      {"DataRegis", "TPF2001 II", 57, "FiscNET: DataRegis - TPF2001 II"},
      {"Elgin", "X", 48, "FiscNET: Elgin - X"},
      {"Outra", "Z9", 57, "FiscNET: Outra - Z9"},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.impressora.Texto("Marca", c.marca);
    b.impressora.Texto("Modelo", c.modelo);
    b.Ativar();
    EXPECT_EQ(b.D().Colunas, c.colunas) << c.modelo;
    EXPECT_EQ(b.D().ModeloStr(), c.modeloStr);
    EXPECT_EQ(b.D().SubModeloECF(), c.modelo);
    EXPECT_TRUE(b.D().MFD);
    EXPECT_EQ(b.D().PaginaDeCodigo, 850);
  }
}

TEST(FiscNETAtivacao, ReadsVersionPAFMakerAndModelInOrder) {
  BancadaFiscNET b;
  b.impressora.Texto("Marca", " ELGIN ");
  b.ecf.Ativar();
  EXPECT_EQ(b.D().MarcaECF(), "elgin");
  std::vector<std::string> lidos;
  for (const ComandoFiscNET& c : b.impressora.Comandos()) lidos.push_back(c.nome + " " + c.params.at("NomeTexto"));
  EXPECT_EQ(lidos, (std::vector<std::string>{"LeTexto VersaoSW", "LeTexto TextoLivre", "LeTexto Marca",
                                             "LeTexto Modelo"}));
  EXPECT_EQ(b.D().PAF(), "PAF-ECF 1.0");
  EXPECT_EQ(b.ecf.Device().Baud(), 115200);
  EXPECT_EQ(b.ecf.Device().Parity(), devices::pEven);
}

TEST(FiscNETAtivacao, FailuresDeactivate) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfFiscNET);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "A impressora: FiscNET requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));

  const struct {
    const char* nome;
    std::function<void(orvo::ecf::testing::ImpressoraFiscNET&)> prepara;
    std::string mensagem;
  } casos[] = {
      {"sem versao", [](auto& i) { i.Texto("VersaoSW", ""); }, "Erro inicializando a impressora FiscNET"},
      {"modelo recusado", [](auto& i) { i.Falha("Modelo", 1003, "ErroProtNomeRegistrador", "Modelo"); },
       "Erro retornado pela Impressora: FiscNET: Elgin \r\n\r\nErro: 1003 - ErroProtNomeRegistrador\nModelo"},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    c.prepara(b.impressora);
    EXPECT_EQ(ExceptionMessage([&] { b.ecf.Ativar(); }), c.mensagem) << c.nome;
    EXPECT_FALSE(b.ecf.Ativo()) << c.nome;
  }
}

TEST(FiscNETComandos, RefusalsAndUnreadableRepliesRaiseTheComposedText) {
  const std::string cabeca = "Erro retornado pela Impressora: FiscNET: Elgin  - X5\r\n\r\n";
  const struct {
    std::function<void(orvo::ecf::testing::ImpressoraFiscNET&)> prepara;
    std::string mensagem;
  } casos[] = {
      {[](auto& i) { i.Falha("AbreGaveta", 8031, "X", "Y"); }, cabeca + "Erro: 8031 - X\nY"},
      {[](auto& i) { i.Falha("AbreGaveta", 1, "ErroCMDx", "circunst\xE2ncia"); },
       cabeca + "Erro: 1 - ErroCMDx\ncircunst\u00E2ncia"},
      {[](auto& i) { i.RespostaCrua("{x;0;;5}"); }, cabeca + "Resposta do ECF inválida\r\nNum.Identificação inválido"},
      {[](auto& i) { i.RespostaCrua("{3;;;4}"); }, cabeca + "Resposta do ECF inválida\r\nCod.Retorno inválido"},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    c.prepara(b.impressora);
    try {
      b.D().AbreGaveta();
      ADD_FAILURE() << c.mensagem;
    } catch (const EOrvoECFSemResposta& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
}

TEST(FiscNETComandos, RawTextAndCounterOfEachFrame) {
  BancadaFiscNET b;
  b.Ativar();
  b.ecf.EnviaComando("AbreGaveta");
  b.ecf.EnviaComando("LeTexto;NomeTexto=\"CNPJ\"");
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 2u);
  // Activation sent four commands: these are the fifth and sixth.
  EXPECT_EQ(c[0].quadro, "{5;AbreGaveta;;14}");
  EXPECT_EQ(c[1].quadro, "{6;LeTexto;NomeTexto=\"CNPJ\";27}");
  EXPECT_EQ(b.D().FiscNETResposta().Params().Values("ValorTexto"), "12345678000195");
}

TEST(FiscNETComandos, ReadyMadeByteEscapesGoAsGivenAndAreLogged) {
  BancadaFiscNET b;
  b.Ativar();
  std::vector<std::string> log;
  b.D().OnGravarLog = [&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = true;
  };
  const auto escapes = [&] {
    return std::count_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("escapes de bytes prontos") != std::string::npos; });
  };
  b.D().IdentificaPAF("MEUPAF", "ABC");
  EXPECT_EQ(escapes(), 0);
  b.D().IdentificaPAF("MEUPAF", "\\x1BE");
  EXPECT_EQ(escapes(), 1);
  EXPECT_EQ(orvo::ecf::testing::Param(b.impressora.Comandos().back(), "ValorTexto"), "\\x1BE\\x0AMEUPAF");
}

TEST(FiscNETComandos, OutOfPaperGoesToThePaperHandling) {
  for (int codigo : {7003, 7004, 15011}) {
    BancadaFiscNET b;
    b.Ativar();
    b.impressora.Falha("AbreGaveta", codigo, "ErroSemPapel");
    EXPECT_THROW(b.D().AbreGaveta(), EOrvoECFSemPapel) << codigo;
  }
  BancadaFiscNET b;
  b.Ativar();
  b.D().IgnorarErroSemPapel = true;
  b.impressora.Falha("AbreGaveta", 7004, "ErroSemPapel");
  EXPECT_NO_THROW(b.D().AbreGaveta());
  EXPECT_EQ(b.impressora.Nomes(), std::vector<std::string>{"AbreGaveta"});
}

TEST(FiscNETComandos, TheCommandsOwnTimeOutLastsForItAlone) {
  for (bool falha : {false, true}) {
    BancadaFiscNET b;
    b.Ativar();
    int durante = 0;
    b.impressora.Observador([&](const ComandoFiscNET&) { durante = b.ecf.TimeOut(); });
    if (falha) b.impressora.Falha("AbreGaveta", 9000, "ErroQualquer");
    b.D().FiscNETComando().SetNomeComando("AbreGaveta");
    b.D().FiscNETComando().TimeOut = 900;
    if (falha)
      EXPECT_THROW(b.ecf.EnviaComando(""), EOrvoECFSemResposta);
    else
      b.ecf.EnviaComando("");
    EXPECT_EQ(durante, 900) << falha;
    EXPECT_EQ(b.ecf.TimeOut(), 2) << falha;
  }
}

TEST(FiscNETEstado, FromTheFiscalStateAndTheIndicators) {
  const struct {
    const char* estadoFiscal;
    const char* indicadores;
    bool emPagamento;
    TOrvoECFEstado esperado;
  } casos[] = {
      {"1", "0", false, devices::estLivre},       {"2", "0", false, devices::estVenda},
      {"4", "0", false, devices::estPagamento},   {"8", "0", false, devices::estPagamento},
      {"16", "0", false, devices::estPagamento},  {"32", "0", false, devices::estRelatorio},
      {"64", "0", false, devices::estRelatorio},  {"128", "0", false, devices::estNaoFiscal},
      {"1", "160", false, devices::estBloqueada}, {"1", "128", false, devices::estRequerZ},
      {"0", "32", false, devices::estBloqueada},  {"3", "0", false, devices::estDesconhecido},
      {"2", "160", false, devices::estVenda},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    b.impressora.Inteiro("EstadoFiscal", c.estadoFiscal);
    b.impressora.Inteiro("Indicadores", c.indicadores);
    EXPECT_EQ(b.D().Estado(), c.esperado) << c.estadoFiscal << " " << c.indicadores;
  }
  BancadaFiscNET b;
  EXPECT_EQ(b.D().Estado(), devices::estNaoInicializada);
}

TEST(FiscNETEstado, IndicatorsAndTheFirstFirmware) {
  BancadaFiscNET b;
  b.Ativar();
  b.impressora.Indicador("SensorGaveta", "1");
  b.impressora.Indicador("SensorPoucoPapel", "1");
  EXPECT_TRUE(b.D().GavetaAberta());
  EXPECT_TRUE(b.D().PoucoPapel());
  EXPECT_FALSE(b.D().ChequePronto());
  b.impressora.Falha("HorarioVerao", 1003, "ErroProtNomeRegistrador");
  EXPECT_THROW(b.D().HorarioVerao(), EOrvoECFSemResposta);

  BancadaFiscNET antiga;
  antiga.impressora.Texto("VersaoSW", "01.00.01");
  antiga.Ativar();
  antiga.impressora.Falha("HorarioVerao", 1003, "ErroProtNomeRegistrador");
  antiga.impressora.Falha("SensorPoucoPapel", 1003, "ErroProtNomeRegistrador");
  EXPECT_FALSE(antiga.D().HorarioVerao());
  EXPECT_FALSE(antiga.D().PoucoPapel());
  antiga.impressora.Falha("SensorGaveta", 1003, "ErroProtNomeRegistrador");
  EXPECT_THROW(antiga.D().GavetaAberta(), EOrvoECFSemResposta);
}

// A reading answered without its result, or an indicator that is neither "0" nor "1", is the
// unreadable-answer error naming the register: never an empty text, a closed drawer or a day not
// open in its place.
TEST(FiscNETRespostaIlegivel, AReadingWithoutItsResultIsTheNamedError) {
  using Preparar = std::function<void(orvo::ecf::testing::ImpressoraFiscNET&)>;
  using Ler = std::function<void(TOrvoECFFiscNET&)>;
  const struct {
    Preparar prepara;
    Ler ler;
    std::string campo, texto;  // texto: the value shown; "?" the reply as it came
  } casos[] = {
      {[](auto& i) { i.SemResultado("SensorGaveta"); }, [](auto& d) { d.GavetaAberta(); }, "SensorGaveta", "?"},
      {[](auto& i) { i.Indicador("SensorGaveta", "x"); }, [](auto& d) { d.GavetaAberta(); }, "SensorGaveta", "x"},
      {[](auto& i) { i.Indicador("SensorCheque", ""); }, [](auto& d) { d.ChequePronto(); }, "SensorCheque", ""},
      {[](auto& i) { i.SemResultado("NumeroSerieECF"); }, [](auto& d) { d.LerTexto("NumeroSerieECF"); },
       "NumeroSerieECF", "?"},
      {[](auto& i) { i.SemResultado("Hora"); }, [](auto& d) { d.DataHora(); }, "Hora", "?"},
      {[](auto& i) { i.SemResultado("DiaAberto"); }, [](auto& d) { d.DataMovimento(); }, "DiaAberto", "?"},
      {[](auto& i) { i.SemResultado("CMC7Documento"); }, [](auto& d) { d.LeituraCMC7(); }, "CMC7", "?"},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    c.prepara(b.impressora);
    const std::string erro = ExceptionMessage([&] { c.ler(b.D()); });
    if (c.texto == "?")
      EXPECT_EQ(erro.rfind("Resposta da impressora ilegível: Campo " + c.campo + " com conteúdo inválido: \"{", 0), 0u)
          << c.campo << ": " << erro;
    else
      EXPECT_EQ(erro, RespostaIlegivelEsperada(c.campo, c.texto)) << c.campo;
  }
}

TEST(FiscNETDatas, ClockMovementAndLastReduction) {
  BancadaFiscNET b;
  b.Ativar();
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHora()), "15/12/2026 10:30:45");
  b.impressora.Data("DataAbertura", "14/12/2026");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", b.D().DataMovimento()), "15/12/2026");
  b.impressora.Indicador("DiaAberto", "0", "1");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", b.D().DataMovimento()), "14/12/2026");

  b.impressora.Inteiro("CRZ", "42");
  b.impressora.Data("DataReducao[42]", "13/12/2026");
  b.impressora.Hora("HoraReducao[42]", "23:10:05");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHoraUltimaReducaoZ()), "13/12/2026 23:10:05");
  b.impressora.Falha("HoraReducao[42]", 11000, "ErroProtNomeRegistrador");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHoraUltimaReducaoZ()), "13/12/2026 00:00:00");
  b.impressora.Falha("HoraReducao[42]", 9001, "ErroOutro");
  EXPECT_THROW(b.D().DataHoraUltimaReducaoZ(), EOrvoECFSemResposta);

  b.impressora.Falha("Hora", 1003, "ErroProtNomeRegistrador");
  EXPECT_THROW(b.D().DataHora(), EOrvoECFSemResposta);
}

TEST(FiscNETRegistradores, CountersMoneyAndTexts) {
  BancadaFiscNET b;
  b.Ativar();
  b.impressora.Inteiro("CCF", "77");
  b.impressora.Inteiro("ContadorProprietarios", "2");
  b.impressora.Inteiro("ContadorDocUltimoItemVendido", "x");
  b.impressora.Moeda("GT", "12.345,67");
  b.impressora.Moeda("TotalDiaTroco", "7.05");
  b.impressora.Moeda("TotalDocLiquido", "1.234,56");
  b.impressora.Moeda("TotalDocValorPago", "abc");
  const struct {
    const char* nome;
    std::function<std::string()> ler;
    std::string esperado;
  } casos[] = {
      {"NumECF", [&] { return b.D().NumECF(); }, "00007"},
      {"NumLoja", [&] { return b.D().NumLoja(); }, "012"},
      {"NumCupom", [&] { return b.D().NumCupom(); }, "001234"},
      {"NumCCF", [&] { return b.D().NumCCF(); }, "000077"},
      {"UsuarioAtual", [&] { return b.D().UsuarioAtual(); }, "002"},

      {"NumSerie", [&] { return b.D().NumSerie(); }, "EL0123456789"},
      {"GrandeTotal", [&] { return std::to_string(b.D().GrandeTotal()); }, "12345.670000"},
      {"TotalTroco", [&] { return std::to_string(b.D().TotalTroco()); }, "705.000000"},
      {"Subtotal", [&] { return std::to_string(b.D().Subtotal()); }, "1234.560000"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.ler(), c.esperado) << c.nome;
  // A register whose value is no number is an error naming it, never 0.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().NumUltItem(); }),
            "Resposta da impressora ilegível: Campo ContadorDocUltimoItemVendido com conteúdo inválido: \"x\"");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().TotalPago(); }),
            "Resposta da impressora ilegível: Campo TotalDocValorPago com conteúdo inválido: \"abc\"");

  // The ECF and store numbers and the version are read once per activation.
  b.impressora.EsquecerComandos();
  b.impressora.Inteiro("ECF", "8");
  EXPECT_EQ(b.D().NumECF(), "00007");
  EXPECT_EQ(b.D().NumLoja(), "012");
  EXPECT_EQ(b.D().NumVersao(), "01.02.03");
  EXPECT_TRUE(b.impressora.Comandos().empty());
  b.ecf.Desativar();
  b.ecf.Ativar();
  EXPECT_EQ(b.D().NumECF(), "00008");
}

TEST(FiscNETRegistradores, LastDocumentKind) {
  const struct {
    const char* valor;
    TOrvoECFTipoDocumento tipo;
  } casos[] = {{"1", devices::docLX},           {"2", devices::docRZ},
               {"3", devices::docCF},           {"5", devices::docCNF},
               {"8", devices::docCFCancelamento}, {"9", devices::docCNFCancelamento},
               {"10", devices::docCupomAdicional}, {"11", devices::docLMF},
               {"13", devices::docCCD},         {"15", devices::docRG},
               {"16", devices::docEstornoPagto}, {"17", devices::docEstornoCCD},
               {"0", devices::docNenhum},       {"18", devices::docNenhum}};
  BancadaFiscNET b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.Inteiro("TipoUltimoDocEmitido", c.valor);
    EXPECT_EQ(b.D().TipoUltimoDocumento(), c.tipo) << c.valor;
  }
}

TEST(FiscNETRegistradores, RoundingAndISSDiscountWithOptionalRegisters) {
  const struct {
    const char* valor;
    bool arredonda;
  } casos[] = {{"0", true}, {"1", false}, {"2", true}, {nullptr, false}};
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    if (c.valor)
      b.impressora.Inteiro("Arredondamento", c.valor);
    else
      b.impressora.SemRegistrador("Arredondamento");
    EXPECT_EQ(b.D().Arredonda(), c.arredonda) << (c.valor ? c.valor : "sem");
    b.impressora.EsquecerComandos();
    EXPECT_EQ(b.D().Arredonda(), c.arredonda);
    EXPECT_TRUE(b.impressora.Comandos().empty());
  }
  BancadaFiscNET b;
  b.Ativar();
  b.impressora.Falha("Arredondamento", 9001, "ErroOutro");
  EXPECT_THROW(b.D().Arredonda(), EOrvoECFSemResposta);
  EXPECT_FALSE(b.D().ParamDescontoISSQN());
  b.impressora.Inteiro("PermiteISS", "15");
  EXPECT_TRUE(b.D().ParamDescontoISSQN());
}

TEST(FiscNETDispositivo, DrawerPaperFeedCutAndSummerTime) {
  const struct {
    std::function<void(TOrvoECFFiscNET&)> operacao;
    std::string quadro;
  } casos[] = {
      {[](auto& d) { d.AbreGaveta(); }, "{5;AbreGaveta;;14}"},
      {[](auto& d) { d.PulaLinhas(0); }, "{5;AvancaPapel;Avanco=210;25}"},
      {[](auto& d) { d.PulaLinhas(2); }, "{5;AvancaPapel;Avanco=60;24}"},
      {[](auto& d) { d.CortaPapel(true); }, "{5;CortaPapel;TipoCorte=1;25}"},
      {[](auto& d) { d.CortaPapel(false); }, "{5;CortaPapel;TipoCorte=0;25}"},
      {[](auto& d) { d.MudaHorarioVerao(true); }, "{5;AcertaHorarioVerao;EntradaHV=1;33}"},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    c.operacao(b.D());
    const auto cmds = b.impressora.Comandos();
    ASSERT_EQ(cmds.size(), 1u) << c.quadro;
    EXPECT_EQ(cmds[0].quadro, c.quadro);
  }
}

TEST(FiscNETRecuperacao, ARestartWhenThePrinterIsNotFree) {
  BancadaFiscNET b;
  b.Ativar();
  // A state no closing command leaves: the restart follows them.
  b.impressora.Inteiro("EstadoFiscal", "3");
  b.impressora.Falha("CancelaCupom", 8001, "ErroCMDEstadoInvalido");
  EXPECT_NO_THROW(b.D().CorrigeEstadoErro(false));
  const auto nomes = b.impressora.Nomes();
  ASSERT_FALSE(nomes.empty());
  EXPECT_EQ(nomes.back(), "ReinicializaEquipamento");
}

}  // namespace
}  // namespace orvo::ecf
