// ecf/quattro/orvo_ecf_quattro_test.cpp — the Quattro driver against a Quattro printer played on
// the pty kit: the error numbers and reply classes with their texts, the reading of registers
// once per activation, the state, the tables, the coupon's commands, the block-by-block reports
// and the cheque layouts.
#include "ecf/quattro/orvo_ecf_quattro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "ecf/escdot/escdot_test_support.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::Posicionar;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// A Quattro printer: its registers, the rounding mode, the rates and receipt types it keeps, the
// document it has open; `fila` holds replies scripted for the next uses of a command.
struct QuattroModelo {
  std::map<std::string, std::deque<std::string>> fila;
  std::vector<std::string> aliquotas = {"T01     1800    ", "T00     1200    ", "S02     0500    "};
  std::vector<std::string> comprovantes = {"SANGRIA", "SUPRIMENTO"};
  char arredonda = 'S';
  bool relatorio = false, naoFiscal = false;
  int seq = 0;

  std::string Ok() {
    std::string s = std::to_string(++seq % 10000);
    return ".+" + std::string(4 - s.size(), '0') + s + "}";
  }
  std::string Responder(const std::string& c) {
    auto f = fila.find(c);
    if (f != fila.end() && !f->second.empty()) {
      std::string r = f->second.front();
      f->second.pop_front();
      return r;
    }
    if (c == "5601") return ".+010012}";
    if (c == "5603") return ".+03QT1234}";
    if (c == "5604") return ".+0401.00}";
    if (c == "5602") return ".+020007}";
    if (c == "5609") return ".+090123}";
    if (c == "27") return ".+C002}";
    if (c == "5610") return std::string(".+10") + arredonda + "}";
    if (c == "5605") return std::string(".+05") + (relatorio ? "S" : "N") + "}";
    if (c == "5606") return std::string(".+06") + (naoFiscal ? "SN" : "NN") + "}";
    if (c == "5608") return ".+08NN}";
    if (c == "23") return ".+0000}";
    if (c == "22") return ".+G000}";
    // The day's registers 271 to 279: counters and totals at zero, the day of movement in 271.
    if (c.size() == 3 && c.rfind("27", 0) == 0) {
      std::string r = ".+C" + std::string(124, '0');
      if (c == "271") Posicionar(r, 8, "151226");
      return r + "}";
    }
    // The owner's registrations: the first page holds the current one, the rest are unused.
    if (c.size() == 3 && c >= "29A" && c <= "29E") {
      std::string r = ".+T0003";
      Posicionar(r, 8, c == "29A" ? "12345678000199        " : std::string(22, '-'));
      Posicionar(r, 30, c == "29A" ? "111222333            " : std::string(21, '-'));
      Posicionar(r, 61, std::string(22, '-'));
      Posicionar(r, 83, std::string(21, '-'));
      return r + "}";
    }
    if (c == "296") return ".+T0003" + std::string(105, ' ') + "}";
    if (c == "28") {
      std::string r = ".+0003";
      Posicionar(r, 19, "000000001000");
      Posicionar(r, 40, "!1512261030");
      Posicionar(r, 124, "S");
      return r + "}";
    }
    if (c == "293" || c == "294" || c == "295") {
      std::string tabela;
      for (const auto& a : aliquotas) tabela += a;
      tabela.resize(240, ' ');
      std::string r = ".+T0003";
      if (c == "293") Posicionar(r, 49, tabela.substr(0, 64));
      if (c == "294") Posicionar(r, 8, tabela.substr(64, 112));
      if (c == "295") Posicionar(r, 8, tabela.substr(176, 64));
      return r + "}";
    }
    if (c == "297" || c == "298" || c == "299") {
      std::string tabela;
      for (const auto& d : comprovantes) tabela += d + std::string(15 - d.size(), ' ');
      tabela.resize(300, ' ');
      std::string r = ".+T0003";
      Posicionar(r, 8, c == "297" ? tabela.substr(0, 120) : c == "298" ? tabela.substr(120, 120) : tabela.substr(240, 60));
      return r + "}";
    }
    return Ok();
  }
};

struct QuattroNoPty : orvo::ecf::testing::EscPontoNoPty<QuattroModelo, TOrvoECFQuattro> {
  QuattroNoPty() : EscPontoNoPty(ecfQuattro, 1) { Driver().Dormir = [](int32_t) {}; }
  TOrvoECFQuattro& Driver() { return D(); }
};

TEST(QuattroLink, RepliesGiveThePrinterTextsByErrorNumberAndRaiseDTR) {
  const std::string modelo = "Erro retornado pela Impressora: Quattro\r\n\r\n";
  const std::string verifique = kVerifiqueEscPonto;
  struct Caso {
    const char* resposta;
    std::string erro;
  } casos[] = {
      {".-0001ERRO:         98}", modelo + "Impressora não está respondendo."},
      {".-0001ERRO:         17}", modelo + "O cupom está aberto."},
      {".-0001COMANDO RECUSADO 41}", modelo + "COMANDO RECUSADO 41"},
      {".-P003}", modelo + "Impressora fora de linha ou sem papel." + verifique},
      {".-P002}", modelo + "Comando não foi enviado a Impressora." + verifique},
      {".-P004}", modelo + "Não foi recebida a resposta da Impressora." + verifique},
      {".-P001000000}", modelo + "Impressora fora de linha\r\n" + verifique},
      {".-0001ERRO:         68}", "FIM DE PAPEL"},
      {".+0042DADOS}", ""},
      {".-P005xx0042}", "FIM DE PAPEL"},
      {".-P005xx0077}", ""},
  };
  QuattroNoPty p;
  p.ecf.Ativar();
  int avisos = 0;
  p.ecf.SetOnMsgPoucoPapel([&] { ++avisos; });
  for (const Caso& c : casos) {
    p.NoModelo([&](QuattroModelo& m) { m.fila["99"].push_back(c.resposta); });
    p.EsquecerLinhas();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().EnviaComando("99"); }), c.erro) << c.resposta;
    EXPECT_EQ(p.Linhas(), (std::vector<std::string>{"DTR+"})) << c.resposta;
  }
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(DescricaoErroQuattro(41), "");
  EXPECT_EQ(DescricaoErroQuattro(2), "O parâmetro de código enviado no comando não pode ser zero.");
}

// A reply of the printer with the register of `cmd`'s class (".+C" and the like) and `valor` at
// `pos`.
std::string RegistroQuattro(const std::string& classe, size_t pos, const std::string& valor) {
  std::string r = classe;
  Posicionar(r, pos, valor);
  return r + "}";
}

// A whole number of the printer's answer that does not read is the named error, never 0: the
// refusal's error number, a counter, an amount, a rate or a table's counter.
TEST(QuattroRespostaIlegivel, AGarbledWholeNumberIsTheNamedError) {
  const struct {
    const char* nome;
    const char* cmd;
    std::string resposta;
    std::function<void(TOrvoECF&, TOrvoECFQuattro&)> ler;
    std::string erro;
  } casos[] = {
      {"error number", "99", ".-0001ERRO XYZ}", [](TOrvoECF&, TOrvoECFQuattro& d) { d.EnviaComando("99"); },
       "CodigoErro com conteúdo inválido: \"XYZ\""},
      {"CRO", "5602", ".+02000X}", [](TOrvoECF& e, TOrvoECFQuattro&) { e.NumCRO(); },
       "CRO com conteúdo inválido: \"000X\""},
      {"COO", "5609", ".+0901 3}", [](TOrvoECF& e, TOrvoECFQuattro&) { e.NumCupom(); },
       "COO com conteúdo inválido: \"01 3\""},
      {"ECF number", "27", ".+C0O2}", [](TOrvoECF& e, TOrvoECFQuattro&) { e.NumECF(); },
       "NumECF com conteúdo inválido: \"0O2\""},
      {"CCF", "271", RegistroQuattro(".+C", 121, "00-1"), [](TOrvoECF& e, TOrvoECFQuattro&) { e.NumCCF(); },
       "CCF com conteúdo inválido: \"00-1\""},
      {"grand total", "271", RegistroQuattro(".+C", 20, "00000000001234,56"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.GrandeTotal(); },
       "GrandeTotal com conteúdo inválido: \"00000000001234,56\""},
      {"subtotal", "28", RegistroQuattro(".+0003" + std::string(12, ' ') + "0000000010x0", 40, "!1512261030"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.Subtotal(); }, "Subtotal com conteúdo inválido: \"0000000010x0\""},
      {"month of the clock", "28", RegistroQuattro(".+0003", 40, "!15x2261030"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataHora(); }, "Mes com conteúdo inválido: \"x2\""},
      // Parts that read but make no day of the calendar.
      {"clock on 31 February", "28", RegistroQuattro(".+0003", 40, "!3102261030"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataHora(); }, "DataHora com conteúdo inválido: \"310226\""},
      // Parts that read but make no time of the day: never the date alone.
      {"clock at 25:30", "28", RegistroQuattro(".+0003", 40, "!1512262530"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataHora(); }, "DataHora com conteúdo inválido: \"2530\""},
      {"clock at minute 61", "28", RegistroQuattro(".+0003", 40, "!1512261061"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataHora(); }, "DataHora com conteúdo inválido: \"1061\""},
      // A reply without the clock or the register asked for: never "no date" or today's.
      {"clock missing", "28", ".+0003}", [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataHora(); },
       "DataHora com conteúdo inválido: \".+0003}\""},
      {"movement day in a reply of another register", "271", ".+T0001}",
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataMovimento(); }, "DataMovimento com conteúdo inválido: \".+T0001}\""},
      {"day in month 13", "271", RegistroQuattro(".+C", 8, "151326"),
       [](TOrvoECF& e, TOrvoECFQuattro&) { e.DataMovimento(); }, "DataMovimento com conteúdo inválido: \"151326\""},
      {"last item", "28", ".+00a3}", [](TOrvoECF&, TOrvoECFQuattro& d) { d.NumUltItem(); },
       "NumUltItem com conteúdo inválido: \"00a3\""},
  };
  for (const auto& c : casos) {
    QuattroNoPty p;
    p.ecf.Ativar();
    p.NoModelo([&](QuattroModelo& m) { m.fila[c.cmd].push_back(c.resposta); });
    EXPECT_EQ(ExceptionMessage([&] { c.ler(p.ecf, p.Driver()); }), "Resposta da impressora ilegível: Campo " + c.erro)
        << c.nome;
  }

  // A rate that does not read leaves no half table: the next use reads the whole again.
  QuattroNoPty p;
  p.NoModelo([](QuattroModelo& m) { m.aliquotas[2] = "S02     05.0    "; });
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.Ativar(); p.Driver().CarregaAliquotas(); }),
            "Resposta da impressora ilegível: Campo AliquotaS02 com conteúdo inválido: \"05.0\"");
  p.NoModelo([](QuattroModelo& m) { m.aliquotas[2] = "S02     0500    "; });
  ASSERT_EQ(p.ecf.Aliquotas().Count(), 2);
  EXPECT_DOUBLE_EQ(p.ecf.Aliquotas()[1]->Aliquota, 5.00);

  // The rates' totals: the second does not read, so the first keeps what it had.
  p.NoModelo([](QuattroModelo& m) {
    m.fila["272"].push_back(RegistroQuattro(".+C", 95, "T01" "000000001500"));
    m.fila["273"].push_back(RegistroQuattro(".+C", 8, "S02" "0000000007,0"));
  });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().LerTotaisAliquota(); }),
            "Resposta da impressora ilegível: Campo TotalS02 com conteúdo inválido: \"0000000007,0\"");
  EXPECT_DOUBLE_EQ(p.ecf.Aliquotas()[0]->Total, 0);
  p.NoModelo([](QuattroModelo& m) {
    m.fila["272"].push_back(RegistroQuattro(".+C", 95, "T01" "000000001500"));
    m.fila["273"].push_back(RegistroQuattro(".+C", 8, "S02" "000000000700"));
  });
  p.Driver().LerTotaisAliquota();
  EXPECT_DOUBLE_EQ(p.ecf.Aliquotas()[0]->Total, 15.00);
  EXPECT_DOUBLE_EQ(p.ecf.Aliquotas()[1]->Total, 7.00);
}

// A reply without its register's mark, or with another register's, holds nothing of the register
// asked for: the unreadable-answer error naming the field, never an empty counter, six spaces, a
// zero total, a closed drawer or summer time off, a state of an earlier reading, a report left
// open as closed, or a table cut short (or emptied) by the part that did not come.
TEST(QuattroRespostaIlegivel, AReplyWithoutItsRegistersMarkIsTheNamedError) {
  using Ler = std::function<void(TOrvoECFQuattro&)>;
  const struct {
    const char* cmd;
    std::string resposta;
    Ler ler;
    const char* campo;
  } casos[] = {
      {"5601", ".+020007}", [](TOrvoECFQuattro& d) { d.NumCRZ(); }, "CRZ"},
      {"5602", ".+0001}", [](TOrvoECFQuattro& d) { d.NumCRO(); }, "CRO"},
      {"5603", ".+0001}", [](TOrvoECFQuattro& d) { d.NumSerie(); }, "NumSerie"},
      {"5609", ".+08XXXX}", [](TOrvoECFQuattro& d) { d.NumCupom(); }, "COO"},
      {"27", ".+T0001}", [](TOrvoECFQuattro& d) { d.NumECF(); }, "NumECF"},
      {"271", ".+0001}", [](TOrvoECFQuattro& d) { d.NumCCF(); }, "CCF"},
      {"271", ".+T0001}", [](TOrvoECFQuattro& d) { d.NumCOOInicial(); }, "COOInicial"},
      {"271", ".+0001}", [](TOrvoECFQuattro& d) { d.Total(totGrandeTotal); }, "GrandeTotal"},
      {"271", ".+0001}", [](TOrvoECFQuattro& d) { d.Total(totCancelamentos); }, "TotalCancelamentos"},
      {"279", ".+0001}", [](TOrvoECFQuattro& d) { d.Total(totAcrescimos); }, "TotalAcrescimos"},
      {"22", ".+0001}", [](TOrvoECFQuattro& d) { d.GavetaAberta(); }, "GavetaAberta"},
      {"28", ".+0003}", [](TOrvoECFQuattro& d) { d.Subtotal(); }, "Subtotal"},
      {"28", ".+0003}", [](TOrvoECFQuattro& d) { d.HorarioVerao(); }, "HorarioVerao"},
      {"28", ".+T003!1512261030}", [](TOrvoECFQuattro& d) { d.NumUltItem(); }, "NumUltItem"},
      {"5608", ".+0001S}", [](TOrvoECFQuattro& d) { d.TotalPago(); }, "TotalPago"},
      {"5610", ".+0001}", [](TOrvoECFQuattro& d) { d.Arredonda(); }, "Arredonda"},
      {"29A", ".+0001}", [](TOrvoECFQuattro& d) { d.CNPJ(); }, "CNPJ"},
      {"29A", ".+0001}", [](TOrvoECFQuattro& d) { d.IE(); }, "IE"},
      {"5605", ".+0001}", [](TOrvoECFQuattro& d) { d.FechaRelatorio(); }, "RelatorioAberto"},
      {"294", ".+0001}", [](TOrvoECFQuattro& d) { d.CarregaAliquotas(); }, "Aliquotas"},
      {"273", ".+0001}", [](TOrvoECFQuattro& d) { d.LerTotaisAliquota(); }, "TotaisAliquotas"},
      {"295", ".+0001}", [](TOrvoECFQuattro& d) { d.CarregaFormasPagamento(); }, "FormasPagamento"},
      {"276", ".+0001}", [](TOrvoECFQuattro& d) { d.LerTotaisFormaPagamento(); }, "TotaisFormasPagamento"},
      {"298", ".+0001}", [](TOrvoECFQuattro& d) { d.CarregaComprovantesNaoFiscais(); }, "ComprovantesNaoFiscais"},
      {"277", ".+0001}", [](TOrvoECFQuattro& d) { d.LerTotaisComprovanteNaoFiscal(); },
       "TotaisComprovantesNaoFiscais"},
  };
  for (const auto& c : casos) {
    QuattroNoPty p;
    p.ecf.Ativar();
    p.ecf.Aliquotas();
    p.ecf.FormasPagamento();
    p.ecf.ComprovantesNaoFiscais();
    p.NoModelo([&](QuattroModelo& m) { m.fila[c.cmd].push_back(c.resposta); });
    EXPECT_EQ(ExceptionMessage([&] { c.ler(p.Driver()); }),
              "Resposta da impressora ilegível: Campo " + std::string(c.campo) + " com conteúdo inválido: \"" +
                  c.resposta + "\"")
        << c.campo;
  }

  // Paying, but the status record that holds what is paid is not the one that came.
  QuattroNoPty p;
  p.ecf.Ativar();
  p.NoModelo([](QuattroModelo& m) {
    m.fila["5608"].push_back(".+08SS}");
    m.fila["28"].push_back(".+0003}");
  });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().TotalPago(); }),
            "Resposta da impressora ilegível: Campo TotalPago com conteúdo inválido: \".+0003}\"");

  // A state read without its record leaves no state of the reading before it in its place.
  p.Driver().SubtotalizaCupom(0);
  EXPECT_EQ(p.ecf.Estado(), devices::estPagamento);
  p.NoModelo([](QuattroModelo& m) { m.fila["28"].push_back(".+0003}"); });
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.Estado(); }),
            "Resposta da impressora ilegível: Campo Estado com conteúdo inválido: \".+0003}\"");

  // The tables keep what they had: a receipt type's list is not emptied by a part that did not
  // come.
  ASSERT_EQ(p.ecf.ComprovantesNaoFiscais().Count(), 2);
  p.NoModelo([](QuattroModelo& m) { m.fila["299"].push_back(".+0001}"); });
  EXPECT_NE(ExceptionMessage([&] { p.Driver().CarregaComprovantesNaoFiscais(); }), "");
  EXPECT_EQ(p.ecf.ComprovantesNaoFiscais().Count(), 2);

  // What the printer really sends blank reads: a blank serial number, a registration not kept.
  p.NoModelo([](QuattroModelo& m) {
    m.fila["5603"].push_back(".+03      }");
    m.fila["29A"].push_back(".+T0003" + std::string(120, '-') + "}");
  });
  EXPECT_EQ(p.ecf.NumSerie(), "");
  EXPECT_EQ(p.ecf.CNPJ(), "");
  EXPECT_EQ(p.ecf.CNPJ(), "12345678000199");
  EXPECT_EQ(p.ecf.GavetaAberta(), false);
}

TEST(QuattroActivation, VersionCROAndNumberAreReadOncePerActivation) {
  QuattroNoPty p;
  p.ecf.Ativar();
  EXPECT_EQ(p.ecf.NumVersao(), "01.00");
  EXPECT_EQ(p.ecf.NumCRO(), "0007");
  EXPECT_EQ(p.ecf.NumECF(), "0002");
  p.impressora.Esquecer();
  EXPECT_EQ(p.ecf.NumVersao(), "01.00");
  EXPECT_EQ(p.ecf.NumCRO(), "0007");
  EXPECT_EQ(p.ecf.NumECF(), "0002");
  EXPECT_TRUE(p.Comandos().empty());
  p.ecf.Desativar();
  p.ecf.Ativar();
  p.ecf.NumCRO();
  EXPECT_EQ(p.Comandos(), (std::vector<std::string>{"5604", "5602"}));
}

TEST(QuattroActivation, NoVersionLeavesThePrinterInactive) {
  QuattroNoPty p;
  p.NoModelo([](QuattroModelo& m) { m.fila["5604"].push_back(".+99}"); });
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.Ativar(); }), "Erro inicializando a impressora Quattro");
  EXPECT_FALSE(p.ecf.Ativo());
}

TEST(QuattroActivation, APortThatIsNotSerialIsRefusedBeforeOpening) {
  QuattroNoPty p;
  p.ecf.SetPorta((p.pasta.path() / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.Ativar(); }),
            "A impressora: Quattro requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(p.ecf.Ativo());
  EXPECT_FALSE(std::filesystem::exists(p.pasta.path() / "impressora.txt"));
}

TEST(QuattroRegisters, CouponNumberAndStateWhileTotalling) {
  QuattroNoPty p;
  p.ecf.Ativar();
  EXPECT_EQ(p.ecf.NumCupom(), "000123");
  p.Driver().SubtotalizaCupom(0);
  p.impressora.Esquecer();
  p.NoModelo([](QuattroModelo& m) {
    std::string r = ".+0003";
    Posicionar(r, 40, "!1512261030");
    Posicionar(r, 124, " ");
    m.fila["28"].push_back(r + "}");
  });
  EXPECT_EQ(p.ecf.Estado(), devices::estPagamento);
  EXPECT_EQ(p.Comandos(), (std::vector<std::string>{"28"}));
}

TEST(QuattroTables, RatesSkipSlotZeroAndTaxCodesAreLookedUp) {
  QuattroNoPty p;
  p.NoModelo([](QuattroModelo& m) { m.aliquotas.push_back("T05     0700    "); });
  p.ecf.Ativar();
  ASSERT_EQ(p.ecf.Aliquotas().Count(), 3);
  EXPECT_EQ(p.ecf.Aliquotas()[0]->Indice, "T01");
  EXPECT_EQ(p.ecf.Aliquotas()[1]->Indice, "S02");
  struct Caso {
    const char* entrada;
    const char* codigo;
    bool achada;
  } casos[] = {{"T5", "T05", true}, {"F", "F  ", false}, {"N", "N  ", false}, {"SS02", "S02", true}, {"TT01", "T01", true}};
  for (const Caso& c : casos) {
    std::string codigo = c.entrada;
    const TOrvoECFAliquota* a = p.Driver().AchaICMSAliquota(codigo);
    EXPECT_EQ(codigo, c.codigo) << c.entrada;
    EXPECT_EQ(a != nullptr, c.achada) << c.entrada;
  }
}

TEST(QuattroTables, ReceiptTypesFromSlotOneAreEleven) {
  QuattroNoPty p;
  p.ecf.Ativar();
  ASSERT_EQ(p.ecf.ComprovantesNaoFiscais().Count(), 2);
  EXPECT_EQ(p.ecf.ComprovantesNaoFiscais()[0]->Indice, "11");
  EXPECT_EQ(p.ecf.ComprovantesNaoFiscais()[1]->Descricao, "SUPRIMENTO");
  std::string d = "X";
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ProgramaComprovanteNaoFiscal(d, "+-"); }),
            "Os Tipos válidos para Quattro são:\r\n&  Criaçao de um novo Grupo (Titulo)\r\n+  Entrada de Recursos\r\n-  "
            "Saida de Recursos");
}

TEST(QuattroTables, ARateWithNoFreeSlotIsRefusedBeforeSending) {
  QuattroNoPty p;
  p.NoModelo([](QuattroModelo& m) {
    m.aliquotas.clear();
    for (int i = 1; i <= 15; ++i) m.aliquotas.push_back(std::string("T") + (i < 10 ? "0" : "") + std::to_string(i) + "     1800    ");
  });
  p.ecf.Ativar();
  p.impressora.Esquecer();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ProgramaAliquota(12, 'T', "99"); }),
            "Não há espaço para programar novas Aliquotas");
  const auto c = p.Comandos();
  EXPECT_TRUE(std::none_of(c.begin(), c.end(), [](const std::string& s) { return s.rfind("33", 0) == 0; }));
}

TEST(QuattroCoupon, ItemDiscountSubtotalAndLineFeedCommands) {
  QuattroNoPty p;
  p.ecf.Ativar();
  p.ecf.Aliquotas();
  p.Driver().Arredonda();
  struct Caso {
    std::function<void(TOrvoECFQuattro&)> operacao;
    std::vector<std::string> comandos;
  } casos[] = {
      {[](TOrvoECFQuattro& d) { d.VendeItem("123", "PARAFUSO", "T01", 1.5, 2.99); },
       {"01123          0001500000002990" + std::string(12, ' ') + "~PARAFUSO               T01"}},
      {[](TOrvoECFQuattro& d) { d.VendeItem("7", "PORCA", "T01", 3, 3.33, 10, "", "%", "D"); },
       {"017            0003000000003330" + std::string(12, ' ') + "~PORCA                  T01",
        "02" + std::string(10, ' ') + "000000000100"}},
      {[](TOrvoECFQuattro& d) { d.SubtotalizaCupom(-5); }, {"03" + std::string(10, ' ') + "000000000500"}},
      {[](TOrvoECFQuattro& d) { d.SubtotalizaCupom(2.5); }, {"11  000000000000250"}},
      {[](TOrvoECFQuattro& d) { d.PulaLinhas(0); }, {"0897"}},
      {[](TOrvoECFQuattro& d) { d.PulaLinhas(15); }, {"0899"}},
      {[](TOrvoECFQuattro& d) { d.FechaRelatorio(); }, {"5605", "5606"}},
      {[](TOrvoECFQuattro& d) { d.ReducaoZ(0); }, {"14N"}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    p.impressora.Esquecer();
    c.operacao(p.Driver());
    EXPECT_EQ(p.Comandos(), c.comandos) << n++;
  }
}

TEST(QuattroCoupon, RefusedItemsSendNothing) {
  QuattroNoPty p;
  p.ecf.Ativar();
  p.impressora.Esquecer();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().VendeItem("1", "X", "T01", 10000, 1); }),
            "Quantidade deve ser inferior a 9999.");
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().VendeItem("1", "X", "T01", 1, 1, 1, "", "$", "A"); }),
            "ECF Quattro não permite Acréscimo por Item");
  EXPECT_TRUE(p.Comandos().empty());
}

TEST(QuattroReports, AReportReadBlockByBlockGivesOneLinePerBlock) {
  QuattroNoPty p;
  p.ecf.Ativar();
  p.NoModelo([](QuattroModelo& m) {
    m.fila["1500010003|"].push_back(".+0001REDUCAO 1}");
    m.fila["++"] = {".+0002REDUCAO 2}", ".+0003REDUCAO 3}", ".]}"};
  });
  rtl::TStringList linhas;
  p.ecf.LeituraMemoriaFiscalSerial(1, 3, linhas);
  ASSERT_EQ(linhas.Count(), 3);
  EXPECT_EQ(linhas[0], "REDUCAO 1");
  EXPECT_EQ(linhas[2], "REDUCAO 3");
  EXPECT_EQ(p.Driver().Retentar, true);
  EXPECT_EQ(p.Driver().TempoInicioMsg, 3);
  EXPECT_EQ(LinhasDosBlocosEscPonto(".+0001A}.+0002B}sem bloco}.]}"), (std::vector<std::string>{"A", "B", "sem bloco"}));
}

TEST(QuattroReports, AFailingNextBlockEndsTheTransfer) {
  QuattroNoPty p;
  p.ecf.Ativar();
  p.NoModelo([](QuattroModelo& m) {
    m.fila["1500010003|"].push_back(".+0001REDUCAO 1}");
    m.fila["++"] = {".-0001ERRO:         77}"};
  });
  p.impressora.Esquecer();
  rtl::TStringList linhas;
  p.ecf.LeituraMemoriaFiscalSerial(1, 3, linhas);
  EXPECT_EQ(p.Comandos(), (std::vector<std::string>{"1500010003|", "++", "41"}));
  ASSERT_EQ(linhas.Count(), 1);
  EXPECT_EQ(linhas[0], "REDUCAO 1");
}

TEST(QuattroCheques, BuiltInLayoutsByBank) {
  QuattroNoPty p;
  struct Caso {
    const char* banco;
    const char* modelo;
  } casos[] = {{"29", "08120607081005"}, {"33", "08080608071005"}, {"1", "08080607071005"},
               {"356", "08110506061005"}, {"900", "05050505050505"}, {"002", ""}};
  for (const Caso& c : casos) EXPECT_EQ(p.Driver().AchaModeloBanco(c.banco), c.modelo) << c.banco;
  EXPECT_EQ(p.Driver().ModelosCheque().size(), 63u);
}

TEST(QuattroCheques, AFileReplacesTheBuiltInLayoutsAndAMissingOneIsForgotten) {
  QuattroNoPty p;
  p.Driver().PastaDados = p.pasta.path().string();
  std::ofstream(p.pasta.path() / "Formato_cheque.txt") << "029-99-88-77\r\n";
  EXPECT_EQ(p.Driver().AchaModeloBanco("29"), "998877");
  EXPECT_EQ(p.Driver().AchaModeloBanco("33"), "");
  const std::string faltando = (p.pasta.path() / "nenhum.txt").string();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().SetArqFormato_ChequeTXT(faltando); }),
            "Arquivo " + faltando + " não encontrado. Valores padrões serão utilizados.");
  EXPECT_EQ(p.Driver().ArqFormato_ChequeTXT(), "");
}

// A command's number that is no decimal integer (a rate's position, a linked receipt's COO, a
// cheque's bank) is the command's error naming it, and nothing of that command is sent: never a
// position the printer chooses, the current coupon or bank 001 in its place.
TEST(QuattroParametros, ANumberParameterThatIsNoneIsRefusedBeforeItsCommandIsSent) {
  const struct {
    const char* nome;
    std::function<void(TOrvoECFQuattro&)> comando;
    const char* prefixo;
    std::string erro;
  } casos[] = {
      {"rate position", [](TOrvoECFQuattro& d) { d.ProgramaAliquota(12, 'T', "0x1"); }, "33",
       "Parâmetro Posicao=\"0x1\": não é um número inteiro"},
      {"linked receipt's COO", [](TOrvoECFQuattro& d) { d.AbreCupomVinculado("12a", "01", "", 10); }, "19",
       "Parâmetro COO=\"12a\": não é um número inteiro"},
      {"cheque's bank", [](TOrvoECFQuattro& d) { d.ImprimeCheque("BANCO", 1, "F", "C", 46000, ""); }, "59",
       "Parâmetro Banco=\"BANCO\": não é um número inteiro"},
  };
  for (const auto& c : casos) {
    QuattroNoPty p;
    p.ecf.Ativar();
    p.impressora.Esquecer();
    EXPECT_EQ(ExceptionMessage([&] { c.comando(p.Driver()); }), c.erro) << c.nome;
    const auto cmds = p.Comandos();
    EXPECT_TRUE(std::none_of(cmds.begin(), cmds.end(), [&](const std::string& s) { return s.rfind(c.prefixo, 0) == 0; }))
        << c.nome;
  }
}

TEST(QuattroCheques, AChequeIsSentFieldByField) {
  QuattroNoPty p;
  p.ecf.Ativar();
  p.impressora.Esquecer();
  const std::string obs = std::string(60, 'A') + std::string(60, 'B') + std::string(10, 'C');
  p.ecf.ImprimeCheque("", 12.34, "FULANO", "CIDADE", rtl::EncodeDate(2026, 12, 15), obs);
  EXPECT_EQ(p.Comandos(), (std::vector<std::string>{"5901FULANO", "5902CIDADE", "5903151226", "5904000000001234",
                                                     "5905" + std::string(60, 'A'), "5906" + std::string(60, 'B'),
                                                     "5907Real", "5908Reais", "5909001S08080607071005"}));
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.CancelaImpressaoCheque(); }),
            "Impressora Quattro não possui comando para cancelar a impressão de cheques. \r\nPor favor desligue e "
            "ligue a impressora ou insira um documento.");
}

}  // namespace
}  // namespace orvo::ecf
