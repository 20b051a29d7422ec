// ecf/escecf/orvo_ecf_escecf_test.cpp — the ESC/ECF driver: frames and replies built here byte by
// byte, the error texts, and the driver against the ESC/ECF stand-in printer on a pseudo-terminal
// (exchange and its faults, activation by brand, the answer memory, the printer state).
#include "ecf/escecf/orvo_ecf_escecf.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/bancada_ecf_test_support.h"
#include "ecf/ecf_dados_rz.h"
#include "ecf/epson/epson_protocolo.h"
#include "ecf/escecf/escecf_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::ImpressoraEscECF;
using orvo::ecf::testing::ImpressoraEscECFModelo;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;
using ModeloEscECF = ImpressoraEscECFModelo;

std::string Bytes(std::initializer_list<int> b) {
  std::string r;
  for (int c : b) r += static_cast<char>(c);
  return r;
}

// ---- Frames and replies ----

TEST(EscECFQuadro, CommandFramesMatchTheirBytes) {
  struct Caso {
    const char* nome;
    uint8_t seq, cmd, ext;
    std::vector<std::string> params;
    std::string esperado;
  };
  const std::string longo(600, 'A');
  std::string cortado = Bytes({1, 3, 20, 0, 0x00, 0x02}) + std::string(512, 'A');
  cortado += static_cast<char>((3 + 20 + 0 + 0 + 2 + 512 * 'A') & 0xFF);
  const std::vector<Caso> casos = {
      {"um parametro", 9, 16, 1, {"5"}, Bytes({1, 9, 0x10, 1, 2, 0, 0x35, 0x7C, 0xCD})},
      {"dois parametros", 7, 2, 0, {"1", "ABC"},
       Bytes({1, 7, 2, 0, 6, 0}) + "1|ABC|" + Bytes({(7 + 2 + 6 + '1' + '|' + 'A' + 'B' + 'C' + '|') & 0xFF})},
      {"sem parametros", 0, 26, 0, {}, Bytes({1, 0, 26, 0, 0, 0, 26})},
      {"corte em 512", 3, 20, 0, {longo}, cortado},
      {"brancos finais e controle", 1, 5, 0, {"A\x01 B  "},
       Bytes({1, 1, 5, 0, 5, 0}) + "A\x01 B|" + Bytes({(1 + 5 + 5 + 'A' + 1 + ' ' + 'B' + '|') & 0xFF})},
  };
  for (const auto& c : casos) {
    TOrvoECFEscECFComando cmd;
    cmd.SetCMD(c.cmd);
    cmd.EXT = c.ext;
    cmd.SEQ = c.seq;
    for (const auto& p : c.params) cmd.AddParamString(p);
    EXPECT_EQ(cmd.Comando(), c.esperado) << c.nome;
  }
}

TEST(EscECFQuadro, ParametersTakeTheirWireForms) {
  TOrvoECFEscECFComando cmd;
  cmd.SetCMD(1);
  cmd.AddParamDouble(2, 12.34);
  cmd.AddParamDouble(3, 2.999);
  cmd.AddParamInteger(-7);
  cmd.AddParamDateTime('D', rtl::EncodeDateTime(2026, 12, 25, 14, 30, 5, 0));
  cmd.AddParamDateTime('H', rtl::EncodeDateTime(2026, 12, 25, 14, 30, 5, 0));
  cmd.AddParamDateTime('X', rtl::EncodeDateTime(2026, 12, 25, 14, 30, 5, 0));
  cmd.AddParamString(std::string("\xE9", 1));
  std::vector<std::string> params;
  for (int i = 0; i < cmd.Params().Count(); ++i) params.push_back(cmd.Params()[i]);
  EXPECT_EQ(params, (std::vector<std::string>{"1234", "2999", "-7", "25122026", "143005", "25122026143005", "\\xE9"}));
  // Setting the command clears extension, time-out and parameters.
  cmd.EXT = 3;
  cmd.TimeOut = 9;
  cmd.SetCMD(2);
  EXPECT_EQ(cmd.EXT, 0);
  EXPECT_EQ(cmd.TimeOut, 0);
  EXPECT_EQ(cmd.Params().Count(), 0);
  cmd.SetCMD(255);
  EXPECT_EQ(ExceptionMessage([&] { (void)cmd.Comando(); }), "Para comandos 255, EXT deve ser especificado");
  cmd.EXT = 1;
  EXPECT_NO_THROW((void)cmd.Comando());
}

TEST(EscECFQuadro, RepliesDecodeOrRefuse) {
  struct Caso {
    const char* nome;
    std::string bruto;
    std::vector<std::string> campos;
    std::string erro;
  };
  const std::string ret = Bytes({1, 0, 0, 0});
  const auto bloco = ImpressoraEscECF::Bloco;
  std::string somaRuim = bloco(4, 26, 0, 0, ret, "12|34");
  const int calculado = static_cast<uint8_t>(somaRuim.back());
  somaRuim.back() = static_cast<char>(calculado + 1);
  const std::vector<Caso> casos = {
      {"TBR 5", bloco(4, 26, 0, 0, ret, "12|34"), {"12", "34"}, ""},
      {"TBR 4", bloco(4, 26, 0, 0, ret, "12|3"), {"12", "3"}, ""},
      {"vazio", bloco(4, 26, 0, 0, ret, ""), {}, ""},
      {"curto", bloco(4, 26, 0, 0, ret, "").substr(0, 11), {}, "Tamanho de Resposta muito curto: 11 bytes"},
      {"soma", somaRuim, {}, "Erro CHK Resposta. Calculado:" + std::to_string(calculado) +
                                 " Recebido:" + std::to_string((calculado + 1) & 0xFF)},
  };
  for (const auto& c : casos) {
    TOrvoECFEscECFResposta r;
    if (!c.erro.empty()) {
      EXPECT_EQ(ExceptionMessage([&] { r.SetResposta(c.bruto); }), c.erro) << c.nome;
      continue;
    }
    r.SetResposta(c.bruto);
    std::vector<std::string> campos;
    for (int i = 0; i < r.Params().Count(); ++i) campos.push_back(r.Params()[i]);
    EXPECT_EQ(campos, c.campos) << c.nome;
    EXPECT_EQ(r.SEQ, 4) << c.nome;
    EXPECT_EQ(r.CMD, 26) << c.nome;
    EXPECT_EQ(r.RET().ECF, 1) << c.nome;
  }
  // A short status answer: CAT and RET only; the fields of earlier blocks stay.
  TOrvoECFEscECFResposta r;
  r.SetResposta(bloco(4, 26, 0, 0, Bytes({0, 0, 0, 0}), "A|"));
  r.SetResposta(Bytes({0x11, 15, 2, 3, 4, 5}));
  EXPECT_EQ(r.CAT, 15);
  EXPECT_EQ(r.RET().ECF, 2);
  EXPECT_EQ(r.RET().Fabricante, 5);
  EXPECT_EQ(r.Params().Count(), 1);
  TOrvoECFEscECFRET curto;
  EXPECT_EQ(ExceptionMessage([&] { curto.SetRET("abc"); }), "RET deve ter tamanho de 4 bytes");
}

TEST(EscECFErro, CategoryAndReasonTexts) {
  const int chaveEpson = ChaveErroEpson(5);
  std::string textoEpson;
  DescricaoErroEpson(static_cast<uint8_t>(chaveEpson >> 8), static_cast<uint8_t>(chaveEpson & 0xFF), textoEpson);
  struct Caso {
    uint8_t cat, ecf, spr;
    TOrvoECFEscECFMarca marca;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {2, 4, 0, TOrvoECFEscECFMarca::Outra, "Categoria: 2-Erro em parâmetro do comando\r\nMotivo: 4-COO inicial maior "
                                            "que COO final."},
      {6, 7, 0, TOrvoECFEscECFMarca::Outra,
       "Categoria: 6-Erro em Comprovante Não Fiscal\r\nMotivo: 7-A quantidade de parcelas somente pode ser especificada "
       "para os pagamentos que envolvam meios que aceitem a emissão de CCD."},
      {7, 3, 0, TOrvoECFEscECFMarca::Outra,
       "Categoria: 7-Erro em Relatório Gerencial ou CCD\r\nMotivo: 3-Comando enviado não pode ser executado, pois "
       "existe um Comprovante de Crédito ou Débito aberto."},
      {14, 2, 0, TOrvoECFEscECFMarca::Outra,
       "Categoria: 14-Programação\r\nMotivo: 2-Índice de alíquota de ISSQN já existente  "},
      {12, 0, 0, TOrvoECFEscECFMarca::Outra, "Categoria: 12-Sem Papel\r\nMotivo: 0"},
      {5, 99, 0, TOrvoECFEscECFMarca::Outra, "Categoria: 5-Erro em Cupom Fiscal\r\nMotivo: 99"},
      {40, 3, 0, TOrvoECFEscECFMarca::Outra, "Categoria: 40-\r\nMotivo: 3"},
      {16, static_cast<uint8_t>(chaveEpson & 0xFF), static_cast<uint8_t>(chaveEpson >> 8), TOrvoECFEscECFMarca::Epson,
       "Categoria: 16-Erro específico do Fabricante\r\nMotivo: " + std::to_string(chaveEpson & 0xFF) + "-" +
           textoEpson},
      {16, 250, 0, TOrvoECFEscECFMarca::Daruma,
       "Categoria: 16-Erro específico do Fabricante\r\nMotivo: 250-Erro não catalogado!"},
      {16, 3, 0, TOrvoECFEscECFMarca::Bematech, "Categoria: 16-Erro específico do Fabricante\r\nMotivo: 3"},
  };
  ASSERT_FALSE(textoEpson.empty());
  for (const auto& c : casos) {
    TOrvoECFEscECFRET ret;
    ret.SetRET(std::string{static_cast<char>(c.ecf), '\0', static_cast<char>(c.spr), '\0'});
    EXPECT_EQ(DescricaoErroEscECF(c.cat, ret, c.marca), c.esperado) << int(c.cat) << "/" << int(c.ecf);
  }
}

// ---- The driver on the stand-in ----

// A component on the ESC/ECF model whose COM1 is the stand-in's pseudo-terminal.
struct EscECFNoPty {
  explicit EscECFNoPty(const std::function<void(ModeloEscECF&)>& preparar = {}) {
    RegistrarModelosECF();
    if (preparar) impressora.ComModelo([&](ModeloEscECF& m) {
        preparar(m);
        return 0;
      });
    lado.Responder(impressora).Start();
    ecf.SetModelo(ecfEscECF);
    ecf.Device().MapaPortas["COM1"] = lado.SlavePath();
    ecf.SetPorta("COM1");
    ecf.SetTimeOut(1);
    ecf.SetIntervaloAposComando(0);
    ecf.SetArqLOG((pasta / "ecf.log").string());
    Driver().PastaDados = pasta.path().string();
  }
  TOrvoECFEscECF& Driver() { return dynamic_cast<TOrvoECFEscECF&>(ecf.ECF()); }
  std::vector<std::string> Campos() {
    std::vector<std::string> r;
    for (int i = 0; i < Driver().EscECFResposta().Params().Count(); ++i)
      r.push_back(Driver().EscECFResposta().Params()[i]);
    return r;
  }
  void Registro(const std::string& reg, std::vector<std::string> campos) {
    impressora.ComModelo([&](ModeloEscECF& m) {
      m.registradores[reg] = campos;
      return 0;
    });
  }

  ScriptedSerialDevice lado;
  ImpressoraEscECF impressora;
  TempDir pasta;
  TOrvoECF ecf;
};

TEST(EscECFDriver, ActivationSynchronisesAndReadsTheBrand) {
  EscECFNoPty p;
  ASSERT_FALSE(p.lado.SlavePath().empty()) << p.lado.Error();
  EXPECT_EQ(p.ecf.ModeloStr(), "EscECF");
  EXPECT_EQ(p.ecf.Device().HandShake(), devices::hsDTR_DSR);
  p.ecf.Ativar();
  EXPECT_EQ(p.ecf.ModeloStr(), "EPSON");
  EXPECT_TRUE(p.Driver().IsEpson());
  EXPECT_FALSE(p.Driver().IsDaruma());
  EXPECT_EQ(p.Driver().PaginaDeCodigo, 850);
  EXPECT_EQ(p.Driver().Colunas, 57);
  EXPECT_EQ(p.Driver().DecimaisPreco(), 2);
  EXPECT_EQ(p.Driver().NumVersao(), "01.00.01");
  // The first frame after SYN carries the printer's sequence + 1.
  const auto recebidos = p.impressora.Recebidos();
  ASSERT_FALSE(recebidos.empty());
  EXPECT_EQ(recebidos[0].seq, 41);
  EXPECT_EQ(recebidos[0].params, (std::vector<std::string>{"15", "0"}));
  EXPECT_EQ(p.ecf.NumCupom(), "000100");
  // Each answered command moves the sequence on by one.
  const auto todos = p.impressora.Recebidos();
  for (size_t i = 1; i < todos.size(); ++i) EXPECT_EQ(todos[i].seq, static_cast<uint8_t>(todos[i - 1].seq + 1));
}

TEST(EscECFDriver, BrandSettingsAtActivation) {
  struct Caso {
    std::string marca, versao;
    int paginaDeCodigo, colunas, rodape, buffer;
  };
  const std::vector<Caso> casos = {
      {"BEMATECH", "01.00.01", 1252, 48, 8, 5},
      {"BEMATECH", "01.00.02", 1252, 48, 20, 5},
      {"Daruma Automação", "01.00.02", 1252, 48, 8, 0},
      {"OUTRA", "02.00.00", 1252, 48, 8, 0},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca, "1", c.versao); });
    p.ecf.Ativar();
    EXPECT_EQ(p.Driver().PaginaDeCodigo, c.paginaDeCodigo) << c.marca << c.versao;
    EXPECT_EQ(p.Driver().Colunas, c.colunas) << c.marca << c.versao;
    EXPECT_EQ(p.Driver().NumMaxLinhasRodape, c.rodape) << c.marca << c.versao;
    EXPECT_EQ(p.Driver().MaxLinhasBuffer, c.buffer) << c.marca << c.versao;
  }
}

TEST(EscECFDriver, ActivationRefusals) {
  {
    TOrvoECF ecf;
    RegistrarModelosECF();
    ecf.SetModelo(ecfEscECF);
    ecf.SetPorta("LPT1");
    EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
              "A impressora: EscECF requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
    EXPECT_FALSE(ecf.Ativo());
  }
  {
    EscECFNoPty p([](ModeloEscECF& m) { m.registradores["15|0"] = {}; });
    EXPECT_EQ(ExceptionMessage([&] { p.ecf.Ativar(); }), "Erro inicializando a impressora EscECF");
    EXPECT_FALSE(p.Driver().Ativo());
  }
}

TEST(EscECFDriver, AnswerMemoryFileIsKeptInTheDataFolderAndTrustedOnlyWithTheSameGrossSales) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.registradores["15|0"] = ModeloEscECF::Registro15("EPSON", "7");
    m.registradores["4|2"] = {"2", "1001"};
  });
  const auto arquivo = p.pasta / "OrvoECFEscECF007.txt";
  {
    std::ofstream f(arquivo);
    f << "VendaBruta=1000\nSubTotal=2000\n";
  }
  p.ecf.Ativar();
  EXPECT_EQ(p.Driver().ArqMemoria(), arquivo.string());
  EXPECT_EQ(p.Driver().RespostasComando().Count(), 0);
  EXPECT_DOUBLE_EQ(p.Driver().Subtotal(), 0);

  // Saved: the gross sales go with it, and the next activation trusts it.
  p.Driver().RespostasComando().SetValues("SubTotal", "2000");
  p.Driver().RespostasComando().SetValues("TotalAPagar", "1500");
  p.Driver().SalvarMemoria(true);
  p.ecf.Desativar();
  p.ecf.Ativar();
  EXPECT_EQ(p.Driver().RespostasComando().Values("VendaBruta"), "1001");
  EXPECT_DOUBLE_EQ(p.Driver().Subtotal(), 20.00);
  EXPECT_DOUBLE_EQ(p.Driver().TotalPago(), 5.00);
  // No temporary file is left beside it.
  int arquivos = 0;
  for (const auto& e : std::filesystem::directory_iterator(p.pasta.path()))
    if (e.path().filename().string().rfind("OrvoECFEscECF", 0) == 0) ++arquivos;
  EXPECT_EQ(arquivos, 1);

  // A name of the application's own overrides the default.
  p.ecf.Desativar();
  p.Driver().NomeArqMemoria = (p.pasta / "memoria.txt").string();
  p.ecf.Ativar();
  EXPECT_EQ(p.Driver().ArqMemoria(), (p.pasta / "memoria.txt").string());
}

TEST(EscECFDriver, ExchangeFaults) {
  struct Caso {
    const char* nome;
    ImpressoraEscECF::Falhas falhas;
    std::vector<std::string> campos;  // the reply of "15|16" when it succeeds
    std::string erro;                 // else the failure's text (a prefix)
  };
  const std::vector<std::string> esperados = {"A", "B", "C", "D", "E"};
  std::vector<Caso> casos;
  {
    ImpressoraEscECF::Falhas f;
    f.dc1AntesACK = 2;
    casos.push_back({"DC1 antes do ACK", f, esperados, ""});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.ocupado = 3;
    casos.push_back({"ocupado", f, esperados, ""});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.camposPorBloco = 2;
    casos.push_back({"em blocos", f, esperados, ""});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.sequenciaErrada = true;
    casos.push_back({"sequencia errada", f, esperados, ""});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.somaErrada = true;
    casos.push_back({"soma errada", f, {}, "Erro CHK Resposta. Calculado:"});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.protocoloSempre = true;
    casos.push_back({"protocolo sempre", f, {},
                     "Erro retornado pela Impressora: EPSON\r\n\r\nCategoria: 15-Protocolo\r\nMotivo: 1-"});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.dc1AntesACK = -1;
    casos.push_back({"nunca aceita", f, {}, "Impressora EPSON não está respondendo"});
  }
  {
    ImpressoraEscECF::Falhas f;
    f.ocupado = -1;
    casos.push_back({"sempre ocupada", f, {}, "Impressora EPSON não está respondendo"});
  }
  for (const auto& c : casos) {
    EscECFNoPty p;
    p.Registro("15|16", esperados);
    p.ecf.Ativar();
    const size_t antes = p.impressora.Quadros().size();
    const int enqsAntes = p.impressora.ENQs();
    p.impressora.Falhar(c.falhas);
    const std::string erro = ExceptionMessage([&] { p.Driver().RetornaInfoECF("15|16"); });
    const auto quadros = p.impressora.Quadros();
    if (c.erro.empty()) {
      EXPECT_EQ(erro, "") << c.nome;
      EXPECT_EQ(p.Campos(), c.campos) << c.nome;
    } else {
      EXPECT_EQ(erro.substr(0, c.erro.size()), c.erro) << c.nome;
    }
    const std::string nome = c.nome;
    if (nome == "DC1 antes do ACK") {
      // The same frame, three times: twice refused, once taken.
      ASSERT_EQ(quadros.size(), antes + 3);
      EXPECT_EQ(quadros[antes], quadros[antes + 1]);
      EXPECT_EQ(quadros[antes], quadros[antes + 2]);
    } else if (nome == "ocupado") {
      EXPECT_EQ(quadros.size(), antes + 1);
      EXPECT_EQ(p.impressora.ENQs() - enqsAntes, 4);
    } else if (nome == "em blocos") {
      EXPECT_EQ(p.impressora.ENQs() - enqsAntes, 3);
    } else if (nome == "protocolo sempre") {
      // The frame and 5 resends, each after a new synchronisation.
      EXPECT_EQ(quadros.size(), antes + 6);
    } else if (nome == "nunca aceita") {
      EXPECT_EQ(quadros.size(), antes + 6);
    }
  }
}

TEST(EscECFDriver, PrinterErrorsRaiseTheirTexts) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.respostas[12] = {12, 0, 0, 0, 0, {}};
    m.respostas[13] = {8, 1, 0, 0, 0, {}};
  });
  p.ecf.Ativar();
  auto enviar = [&](uint8_t cmd) {
    p.Driver().EscECFComando().SetCMD(cmd);
    p.Driver().EnviarComando();
  };
  try {
    enviar(12);
    ADD_FAILURE() << "sem papel não levantou";
  } catch (const EOrvoECFSemPapel& e) {
    EXPECT_STREQ(e.what(), kMsgFimDePapel);
  }
  try {
    enviar(13);
    ADD_FAILURE() << "erro da impressora não levantou";
  } catch (const EOrvoECFSemResposta& e) {
    EXPECT_STREQ(e.what(),
                 "Erro retornado pela Impressora: EPSON\r\n\r\nCategoria: 8-Erro em Redução Z\r\nMotivo: 1-Redução Z "
                 "pendente ou já realizada na data");
  }
  // The printer goes on answering after the errors.
  EXPECT_EQ(p.ecf.NumCupom(), "000100");
}

TEST(EscECFDriver, UnansweredSynchronisationSendsTheCommandAllTheSame) {
  EscECFNoPty p;
  ImpressoraEscECF::Falhas f;
  f.silencioSYN = 6;
  p.impressora.Falhar(f);
  p.ecf.Ativar();
  // Six SYNs unanswered, the frame refused as out of step, a new SYN answered, the frame again.
  EXPECT_EQ(p.impressora.SYNs(), 7);
  EXPECT_EQ(p.ecf.ModeloStr(), "EPSON");
}

// A stop of the program while the printer leaves its SYNs unanswered ends the activation at once
// with the stop's own error: no further SYN goes, and the stop is not taken for one failure more.
TEST(EscECFDriver, AStopDuringTheSynchronisationEndsTheActivationWithTheStop) {
  EscECFNoPty p;
  ImpressoraEscECF::Falhas f;
  f.silencioSYN = 1000;
  p.impressora.Falhar(f);
  const auto inicio = std::chrono::steady_clock::now();
  std::string erro;
  int syns = 0;
  {
    orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(300));
    erro = ExceptionMessage([&] { p.ecf.Ativar(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    syns = p.impressora.SYNs();
  }
  EXPECT_TRUE(erro.starts_with("Espera pela impressora ")) << erro;
  EXPECT_TRUE(erro.ends_with(" interrompida: o monitor está sendo encerrado")) << erro;
  EXPECT_EQ(syns, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
}

TEST(EscECFDriver, StateFromTheRegisters) {
  struct Caso {
    const char* nome;
    std::string marca, situacao;
    uint8_t fabricante;
    std::string bloqueio, z, flags99_10;
    TOrvoECFEstado esperado;
    int leituras16_4;
  };
  const std::vector<Caso> casos = {
      {"livre", "EPSON", "0", 0, "0", "0", "0", devices::estLivre, 1},
      {"venda", "EPSON", "10", 0, "0", "0", "0", devices::estVenda, 0},
      {"pagamento", "EPSON", "12", 0, "0", "0", "0", devices::estPagamento, 0},
      {"nao fiscal", "EPSON", "20", 0, "0", "0", "0", devices::estNaoFiscal, 0},
      {"relatorio", "EPSON", "31", 0, "0", "0", "0", devices::estRelatorio, 0},
      {"desconhecido", "EPSON", "40", 0, "0", "0", "0", devices::estDesconhecido, 1},
      {"bloqueada", "EPSON", "0", 0, "3", "1", "0", devices::estLivre, 1},
      {"requer Z", "EPSON", "0", 0, "0", "2", "0", devices::estRequerZ, 1},
      {"Daruma requer Z", "DARUMA", "0", 0x20, "0", "0", "0", devices::estRequerZ, 0},
      {"Daruma bloqueada", "DARUMA", "0", 0x10, "0", "0", "0", devices::estBloqueada, 0},
      {"Bematech bloqueada", "BEMATECH", "0", 0, "0", "2", "8", devices::estBloqueada, 1},
      {"Bematech requer Z", "BEMATECH", "0", 0, "0", "2", "4", devices::estRequerZ, 1},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca);
      m.registradores["16|5"] = {c.situacao};
      m.registradores["16|4"] = {c.bloqueio};
      m.registradores["8"] = {"15122026", c.z, "000001"};
      m.registradores["99|10"] = {c.flags99_10};
    });
    p.ecf.Ativar();
    p.impressora.ComModelo([&](ModeloEscECF& m) {
      m.fabricante = c.fabricante;
      return 0;
    });
    EXPECT_EQ(p.Driver().Estado(), c.esperado) << c.nome;
    EXPECT_EQ(p.impressora.ComModelo([](ModeloEscECF& m) { return m.Leituras("16|4"); }), c.leituras16_4) << c.nome;
  }
}

TEST(EscECFDriver, RegisterReads) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.registradores["9"] = {"25122026143000V"};
    m.registradores["4|1"] = {"1", "123456"};
    m.registradores["16|1"] = {"1"};
    m.registradores["16|2"] = {"0"};
  });
  p.ecf.Ativar();
  EXPECT_EQ(p.Driver().DataHora(), rtl::EncodeDateTime(2026, 12, 25, 14, 30, 0, 0));
  EXPECT_TRUE(p.Driver().HorarioVerao());
  p.Registro("9", {"25122026143000"});
  EXPECT_FALSE(p.Driver().HorarioVerao());
  EXPECT_DOUBLE_EQ(p.Driver().GrandeTotal(), 1234.56);
  EXPECT_TRUE(p.Driver().GavetaAberta());
  EXPECT_FALSE(p.Driver().PoucoPapel());
  EXPECT_EQ(p.Driver().DataMovimento(), rtl::EncodeDate(2026, 12, 15));
  EXPECT_EQ(p.Driver().NumCOOInicial(), "000001");
  // "9" is read as "9|0".
  EXPECT_GE(p.impressora.ComModelo([](ModeloEscECF& m) { return m.Leituras("9|0"); }), 1);
  // The COO read tries 5 times when the reply is not the counter's.
  p.Registro("1|1", {"2", "000100"});
  EXPECT_EQ(p.Driver().NumCupom(), "");
  EXPECT_EQ(p.impressora.ComModelo([](ModeloEscECF& m) { return m.Leituras("1|1"); }), 5);
}

TEST(EscECFDriver, RegisterFieldsThatAreNoNumberAreErrorsNamingTheField) {
  const auto erro = orvo::ecf::testing::RespostaIlegivelEsperada;
  struct Caso {
    const char* nome;
    std::string marca, registro;
    std::vector<std::string> campos;
    std::function<void(TOrvoECFEscECF&)> ler;
    std::string esperado;
  };
  const auto estado = [](TOrvoECFEscECF& d) { d.Estado(); };
  const std::vector<Caso> casos = {
      {"situacao", "EPSON", "16|5", {"1O"}, estado, erro("Situacao", "1O")},
      {"situacao vazia", "EPSON", "16|5", {""}, estado, erro("Situacao", "")},
      {"bloqueio", "EPSON", "16|4", {"3?"}, estado, erro("Bloqueio", "3?")},
      {"Z pendente", "EPSON", "8", {"15122026", "x", "000001"}, estado, erro("ReducaoZPendente", "x")},
      {"Z pendente ausente", "EPSON", "8", {"15122026"}, estado, erro("ReducaoZPendente", "")},
      {"sinalizadores", "BEMATECH", "99|10", {"8x"}, estado, erro("Sinalizadores", "8x")},
      {"tipo do documento", "EPSON", "99|09", {"2a"}, [](TOrvoECFEscECF& d) { d.TipoUltimoDocumento(); },
       erro("TipoUltimoDocumento", "2a")},
      {"ultimo item", "EPSON", "99|03", {""}, [](TOrvoECFEscECF& d) { d.NumUltItem(); }, erro("NumUltItem", "")},
      {"data e hora", "EPSON", "9", {"2512202614300x"}, [](TOrvoECFEscECF& d) { d.DataHora(); },
       erro("DataHora", "2512202614300x")},
      {"hora impossivel", "EPSON", "9", {"25122026256000"}, [](TOrvoECFEscECF& d) { d.DataHora(); },
       erro("DataHora", "25122026256000")},
      {"data do movimento", "EPSON", "8", {"15132026", "0", "000001"}, [](TOrvoECFEscECF& d) { d.DataMovimento(); },
       erro("DataMovimento", "15132026")},
      {"data do movimento cortada", "EPSON", "8", {"151220", "0"}, [](TOrvoECFEscECF& d) { d.DataMovimento(); },
       erro("DataMovimento", "151220")},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca);
      m.registradores["8"] = {"15122026", "2", "000001"};
      m.registradores["99|10"] = {"0"};
    });
    p.ecf.Ativar();
    p.Registro(c.registro, c.campos);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(p.Driver()); }), c.esperado) << c.nome;
  }
  // A day of movement not open yet is a zero or blank date, no error.
  EscECFNoPty p;
  p.ecf.Ativar();
  for (const char* vazia : {"00000000", ""}) {
    p.Registro("8", {vazia, "0", "000001"});
    EXPECT_EQ(p.Driver().DataMovimento(), 0) << vazia;
  }
}

TEST(EscECFDriver, ActivationRefusesDecimalsThatAreNoNumber) {
  for (int campo : {11, 12}) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      m.registradores["15|0"] = ModeloEscECF::Registro15("EPSON");
      m.registradores["15|0"][campo] = "2,";
    });
    EXPECT_EQ(ExceptionMessage([&] { p.ecf.Ativar(); }),
              std::string("Resposta da impressora ilegível: Campo ") + (campo == 11 ? "DecimaisPreco" : "DecimaisQtd") +
                  " com conteúdo inválido: \"2,\"")
        << campo;
  }
}

// ---- The fiscal coupon ----

// A printer of a brand without its own rules, keeping the coupon as the commands go.
void CupomDeOutraMarca(ModeloEscECF& m) {
  m.registradores["15|0"] = ModeloEscECF::Registro15("OUTRA");
  m.cupomDinamico = true;
}

// The parameters of the last command `cmd` the printer received.
std::vector<std::string> UltimoComando(ImpressoraEscECF& impressora, uint8_t cmd) {
  const auto recebidos = impressora.Recebidos();
  for (auto i = recebidos.rbegin(); i != recebidos.rend(); ++i)
    if (i->cmd == cmd) return i->params;
  return {"(nenhum)"};
}
size_t QuantosComandos(ImpressoraEscECF& impressora, uint8_t cmd) {
  size_t n = 0;
  for (const auto& c : impressora.Recebidos()) n += c.cmd == cmd ? 1 : 0;
  return n;
}

TEST(EscECFCupom, ItemsGoWithTheirWireForms) {
  struct Caso {
    const char* nome;
    std::string codigo, unidade;
    double qtd, preco;
    std::string decimaisPreco;
    std::vector<std::string> esperado;
  };
  const std::vector<Caso> casos = {
      {"codigo curto", "7", "UN", 2, 1.5, "2", {"007", "ITEM", "T01", "UN", "2000", "3", "150", "2", "T"}},
      {"codigo longo", "12345678901234567890", "kg", 1, 10, "2",
       {"12345678901234", "ITEM", "T01", "kg", "1000", "3", "1000", "2", "T"}},
      {"unidade", "123", "kÂ²g", 1, 10, "2", {"123", "ITEM", "T01", "kg", "1000", "3", "1000", "2", "T"}},
      {"tres decimais", "123", "UN", 1.5, 2.999, "3", {"123", "ITEM", "T01", "UN", "1500", "3", "2999", "3", "T"}},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      m.registradores["15|0"] = ModeloEscECF::Registro15("OUTRA");
      m.registradores["15|0"][11] = c.decimaisPreco;
      m.cupomDinamico = true;
    });
    p.ecf.Ativar();
    p.Driver().AbreCupom();
    p.Driver().VendeItem(c.codigo, "ITEM", "T01", c.qtd, c.preco, 0, c.unidade);
    EXPECT_EQ(UltimoComando(p.impressora, 2), c.esperado) << c.nome;
    EXPECT_EQ(p.Driver().NumUltItem(), 1) << c.nome;
  }
}

TEST(EscECFCupom, SubtotalPaymentsAndClosing) {
  EscECFNoPty p(CupomDeOutraMarca);
  p.ecf.Ativar();
  p.Driver().AbreCupom();
  EXPECT_EQ(p.Driver().RespostasComando().Values("COO"), "000101");
  p.Driver().VendeItem("1", "ITEM", "T01", 2, 10.25, 0, "UN");
  EXPECT_DOUBLE_EQ(p.Driver().Subtotal(), 20.50);
  // Nothing sent for a subtotal without discount, but the coupon is now in payment.
  p.Driver().SubtotalizaCupom(0);
  EXPECT_EQ(QuantosComandos(p.impressora, 29), 0u);
  EXPECT_EQ(p.Driver().Estado(), devices::estPagamento);
  p.Driver().SubtotalizaCupom(-5);
  EXPECT_EQ(UltimoComando(p.impressora, 29), (std::vector<std::string>{"0", "1", "500"}));
  p.Driver().EfetuaPagamento("01", 10.00, "", false, 0);
  EXPECT_EQ(UltimoComando(p.impressora, 4), (std::vector<std::string>{"01", "1000", "1", "", "7"}));
  p.Driver().EfetuaPagamento("02", 5.50, "obs", false, 9);
  EXPECT_EQ(UltimoComando(p.impressora, 4), (std::vector<std::string>{"02", "550", "1", "obs", "7"}));
  auto& memoria = p.Driver().RespostasComando();
  EXPECT_EQ(memoria.Values("NumPagtos"), "2");
  EXPECT_EQ(memoria.Values("TotalPago"), "1550");
  EXPECT_EQ(memoria.Values("Pagto1").substr(0, 3), "01|");
  EXPECT_EQ(memoria.Values("Pagto2").substr(0, 3), "02|");
  EXPECT_EQ(memoria.Values("TotalAPagar"), "0");
  EXPECT_DOUBLE_EQ(p.Driver().TotalPago(), 15.50);
  p.Driver().FechaCupom("Volte sempre");
  EXPECT_EQ(UltimoComando(p.impressora, 5), (std::vector<std::string>{"0", "1", "Volte sempre"}));
  EXPECT_EQ(p.Driver().Estado(), devices::estLivre);
  // The memory file holds the printer's gross sales after the sale.
  rtl::TStringList arquivo;
  arquivo.LoadFromFile(p.Driver().ArqMemoria());
  EXPECT_EQ(arquivo.Values("VendaBruta"), "1550");
}

TEST(EscECFCupom, LineBreaksOfTheObservationByBrand) {
  struct Caso {
    std::string marca, esperado;
  };
  const std::string texto = "A\x1B\nB\nC";
  const std::vector<Caso> casos = {
      {"BEMATECH", "A\nB\r\nC"},
      {"OUTRA", "A\x1B\nB\r\nC"},
      {"DARUMA", texto},
      {"EPSON", texto},  // on the serial port
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca); });
    p.ecf.Ativar();
    std::string t = texto;
    p.Driver().AjustarQuebrasDeLinha(t);
    EXPECT_EQ(t, c.esperado) << c.marca;
  }
}

TEST(EscECFCupom, CancellingTheLastCouponReversesItsVouchersFirst) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.cupomDinamico = true;
    m.cooUltimoCupom = 101;
    m.coo = 103;
    m.ccds = {102, 103};
  });
  p.ecf.Ativar();
  p.ecf.CancelaCupom();
  // Reversals of 103 and 102 (each closed), the one of 101 refused; then 7 with 103 - 2.
  std::vector<std::string> estornos;
  for (const auto& c : p.impressora.Recebidos())
    if (c.cmd == 13) estornos.push_back(c.params[0]);
  EXPECT_EQ(estornos, (std::vector<std::string>{"103", "102", "101"}));
  EXPECT_EQ(QuantosComandos(p.impressora, 10), 2u);
  EXPECT_EQ(UltimoComando(p.impressora, 7), std::vector<std::string>{"101"});
  EXPECT_TRUE(p.impressora.ComModelo([](ModeloEscECF& m) { return m.cupomCancelado; }));
}

TEST(EscECFCupom, ACOOThatDoesNotReadCancelsNothing) {
  for (const std::vector<std::string>& coo : std::vector<std::vector<std::string>>{{"1", "00O100"}, {"1", ""}}) {
    EscECFNoPty p;
    p.ecf.Ativar();
    p.Registro("1|1", coo);
    p.Driver().RespostasComando().SetValues("COO", "000099");
    p.Driver().RespostasComando().SetValues("TotalPago", "1050");
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().CancelaCupom(0); }),
              "Resposta da impressora ilegível: Campo COO com conteúdo inválido: \"" + coo[1] + "\"");
    // Nothing was cancelled: the answers' memory is the one the last document left.
    EXPECT_EQ(p.Driver().RespostasComando().Text(), "COO=000099\r\nTotalPago=1050\r\n") << coo[1];
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().EstornaCCD(true); }),
              "Resposta da impressora ilegível: Campo COO com conteúdo inválido: \"" + coo[1] + "\"");
    EXPECT_EQ(QuantosComandos(p.impressora, 7), 0u) << coo[1];
    EXPECT_EQ(QuantosComandos(p.impressora, 13), 0u) << coo[1];
  }
}

TEST(EscECFCupom, AMemoryThatDoesNotReadRefusesThePaymentBeforeThePrinterTakesIt) {
  struct Caso {
    std::string chave, valor;
  };
  for (const Caso& c : std::vector<Caso>{{"NumPagtos", "2x"}, {"TotalPago", "15,5O"}}) {
    EscECFNoPty p(CupomDeOutraMarca);
    p.ecf.Ativar();
    p.Driver().AbreCupom();
    p.Driver().VendeItem("1", "ITEM", "T01", 1, 10, 0, "UN");
    // As a memory file cut or garbled on disk would bring it back.
    p.Driver().RespostasComando().SetValues(c.chave, c.valor);
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().EfetuaPagamento("01", 10.00, "", false, 0); }),
              "Resposta da impressora ilegível: Campo " + c.chave + " com conteúdo inválido: \"" + c.valor + "\"")
        << c.chave;
    EXPECT_EQ(QuantosComandos(p.impressora, 4), 0u) << c.chave;
    EXPECT_EQ(p.Driver().RespostasComando().Values(c.chave), c.valor) << c.chave;
  }
}

TEST(EscECFCupom, ReversingEveryVoucherCountsThem) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.cupomDinamico = true;
    m.cooUltimoCupom = 101;
    m.coo = 104;
    m.ccds = {102, 103, 104};
  });
  p.ecf.Ativar();
  EXPECT_EQ(p.Driver().EstornaCCD(true), 3);
  // With none to reverse, the printer's refusal is the answer.
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().EstornaCCD(true); }).substr(0, 31), "Erro retornado pela Impressora:");
}

TEST(EscECFCupom, OperatorIsSentOnlyWhenThePrinterHoldsAnother) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.cupomDinamico = true;
    m.operador = "MARIA";
  });
  p.ecf.Ativar();
  p.impressora.ComModelo([](ModeloEscECF& m) {
    m.operador = "MARIA";
    return 0;
  });
  const size_t antes = QuantosComandos(p.impressora, 154);
  p.Driver().IdentificaOperador("MARIA");
  EXPECT_EQ(QuantosComandos(p.impressora, 154), antes);
  p.Driver().IdentificaOperador("JOAO DA SILVA SAUROS DE ALMEIDA");
  EXPECT_EQ(UltimoComando(p.impressora, 154), std::vector<std::string>{"JOAO DA SILVA SAUROS"});
}

// ---- Reports and linked receipts ----

TEST(EscECFRelatorio, ReportTextIsWrappedAndSentInPieces) {
  struct Caso {
    const char* nome;
    std::string marca, texto;
    std::vector<size_t> tamanhos;
    std::string primeiro;  // the first piece, when checked whole
  };
  const std::string linha48(48, 'x');
  const std::vector<Caso> casos = {
      {"mil caracteres", "DARUMA", std::string(1000, 'a'), {490, 490, 41}, ""},
      {"48 e LF", "DARUMA", linha48 + "\n" + "fim", {53}, linha48 + "\nfim" + std::string(1, '\0')},
      {"ESC LF dentro", "DARUMA", "ab\x1B\ncd", {7}, std::string("ab\x1B\ncd") + '\0'},
      {"CR LF em outra marca", "OUTRA", "ab\ncd", {7}, std::string("ab\r\ncd") + '\0'},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca);
      m.cupomDinamico = true;
    });
    p.ecf.Ativar();
    p.Driver().AbreRelatorioGerencial(0);
    p.Driver().LinhaRelatorioGerencial(c.texto);
    p.Driver().FechaRelatorio();
    const auto textos = p.impressora.ComModelo([](ModeloEscECF& m) { return m.textos; });
    std::vector<size_t> tamanhos;
    for (const auto& t : textos) tamanhos.push_back(t.size());
    EXPECT_EQ(tamanhos, c.tamanhos) << c.nome;
    if (!c.primeiro.empty() && !textos.empty()) {
      EXPECT_EQ(textos[0], c.primeiro) << c.nome;
    }
    EXPECT_EQ(UltimoComando(p.impressora, 12), std::vector<std::string>{"1"}) << c.nome;
  }
}

TEST(EscECFRelatorio, ReportIndexBelowTwoIsOne) {
  EscECFNoPty p([](ModeloEscECF& m) { m.cupomDinamico = true; });
  p.ecf.Ativar();
  for (int indice : {0, 1, 5}) {
    p.Driver().AbreRelatorioGerencial(indice);
    EXPECT_EQ(UltimoComando(p.impressora, 12), std::vector<std::string>{std::to_string(indice < 2 ? 1 : indice)});
    p.Driver().FechaRelatorio();
  }
}

TEST(EscECFRelatorio, LinkedReceiptsFindTheirPayment) {
  EscECFNoPty p(CupomDeOutraMarca);
  p.ecf.Ativar();
  p.Driver().AbreCupom();
  p.Driver().VendeItem("1", "ITEM", "T01", 1, 30, 0, "UN");
  p.Driver().SubtotalizaCupom(0);
  p.Driver().EfetuaPagamento("01", 10, "", false, 1);
  p.Driver().EfetuaPagamento("02", 10, "", true, 2);
  p.Driver().EfetuaPagamento("02", 10, "", true, 2);
  p.Driver().FechaCupom();
  // Two payments with code 02 and 10.00: the first voucher takes the second payment, the next
  // one the third.
  p.Driver().AbreCupomVinculado("", "02", "", 10);
  EXPECT_EQ(UltimoComando(p.impressora, 8)[0], "2");
  EXPECT_EQ(p.Driver().RespostasComando().Values("Pagto2").substr(0, 4), "*02|");
  p.Driver().FechaRelatorio();
  p.Driver().AbreCupomVinculado("", "02", "", 10);
  EXPECT_EQ(UltimoComando(p.impressora, 8)[0], "3");
  p.Driver().FechaRelatorio();
}

// ---- Readings and the Z reduction ----

std::vector<std::vector<std::string>> TodosComandos(ImpressoraEscECF& impressora, uint8_t cmd) {
  std::vector<std::vector<std::string>> r;
  for (const auto& c : impressora.Recebidos())
    if (c.cmd == cmd) r.push_back(c.params);
  return r;
}

TEST(EscECFLeitura, ZReductionRecoversOnceFromItsRefusals) {
  const TDateTime quando = rtl::EncodeDateTime(2026, 12, 15, 22, 0, 0, 0);
  {
    // A clock refusal: sent again with empty date and time.
    EscECFNoPty p([](ModeloEscECF& m) {
      m.cupomDinamico = true;
      m.relogioAtrasado = true;
    });
    p.ecf.Ativar();
    p.Driver().ReducaoZ(quando);
    EXPECT_EQ(TodosComandos(p.impressora, 21),
              (std::vector<std::vector<std::string>>{{"15122026", "220000", "0"}, {"", "", "0"}}));
  }
  {
    // An open coupon: cancelled, then the reduction again.
    EscECFNoPty p([](ModeloEscECF& m) {
      m.cupomDinamico = true;
      m.documento = 1;
    });
    p.ecf.Ativar();
    p.Driver().ReducaoZ();
    EXPECT_EQ(QuantosComandos(p.impressora, 31), 1u);
    EXPECT_EQ(TodosComandos(p.impressora, 21).size(), 2u);
  }
  {
    // Refused every time: one repetition, then the printer's answer.
    EscECFNoPty p([](ModeloEscECF& m) { m.respostas[21] = {13, 3, 0, 0, 0, {}}; });
    p.ecf.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().ReducaoZ(quando); }).substr(0, 31), "Erro retornado pela Impressora:");
    EXPECT_EQ(TodosComandos(p.impressora, 21).size(), 2u);
  }
}

TEST(EscECFLeitura, ReadingsAsText) {
  EscECFNoPty p([](ModeloEscECF& m) { m.respostas[22] = {0, 1, 0, 0, 0, {"LEITURA\r\nLINHA 2", "\r\nLINHA 3"}}; });
  p.ecf.Ativar();
  rtl::TStringList linhas;
  p.Driver().LeituraMemoriaFiscalSerial(10, 12, linhas, true);
  EXPECT_EQ(linhas.Count(), 3);
  EXPECT_EQ(linhas[2], "LINHA 3");
  EXPECT_EQ(UltimoComando(p.impressora, 22), (std::vector<std::string>{"1", "2", "2", "10", "12"}));
  p.Driver().LeituraMemoriaFiscal(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 15));
  EXPECT_EQ(UltimoComando(p.impressora, 22), (std::vector<std::string>{"0", "1", "1", "01122026", "15122026"}));
}

// ---- The Epson library transport on the "DLL" port ----

// The test build of the maker's library, opened by the test too so that both share its state.
struct BibliotecaEpsonEscECF {
  BibliotecaEpsonEscECF() : handle(::dlopen(FAKE_INTERFACEEPSON, RTLD_NOW)) {
    if (!handle) return;
    controle = reinterpret_cast<int (*)(const char*)>(::dlsym(handle, "fake_control"));
    chamadas = reinterpret_cast<const char* (*)()>(::dlsym(handle, "fake_calls"));
    if (controle) controle(R"({"reinicia": true})");
  }
  ~BibliotecaEpsonEscECF() {
    if (handle) ::dlclose(handle);
  }
  // The calls of one function, each as its first argument (or "" without arguments).
  std::vector<std::string> Chamadas(const std::string& funcao) const {
    std::vector<std::string> r;
    const nlohmann::json todas = nlohmann::json::parse(chamadas());
    for (const auto& c : todas["chamadas"]) {
      if (c["funcao"] != funcao) continue;
      r.push_back(c["args"].empty() ? std::string() : c["args"][0].dump());
    }
    return r;
  }
  bool PortaAberta() const { return nlohmann::json::parse(chamadas())["porta_aberta"]; }
  void* handle;
  int (*controle)(const char*) = nullptr;
  const char* (*chamadas)() = nullptr;
};

struct EscECFNaDLL {
  EscECFNaDLL() {
    RegistrarModelosECF();
    ecf.SetModelo(ecfEscECF);
    ecf.SetPorta("DLL");
    ecf.SetIntervaloAposComando(0);
    const std::filesystem::path p(FAKE_INTERFACEEPSON);
    Driver().SetPathDLL(p.parent_path().string());
    Driver().ArquivoDLL = p.filename().string();
    Driver().PastaDados = pasta.path().string();
  }
  TOrvoECFEscECF& Driver() { return dynamic_cast<TOrvoECFEscECF&>(ecf.ECF()); }
  BibliotecaEpsonEscECF fake;
  TempDir pasta;
  TOrvoECF ecf;
};

TEST(EscECFDriverBiblioteca, CommandsTravelAsTextAndDeactivationClosesThePort) {
  EscECFNaDLL e;
  ASSERT_TRUE(e.fake.handle) << ::dlerror();
  e.ecf.Ativar();
  EXPECT_EQ(e.fake.Chamadas("EPSON_Serial_Abrir_Porta"), std::vector<std::string>{"115200"});
  EXPECT_EQ(e.ecf.ModeloStr(), "EPSON");
  // 852 while the library's port opens, 850 once the brand is known.
  EXPECT_EQ(e.Driver().PaginaDeCodigo, 850);
  EXPECT_EQ(e.Driver().Colunas, 57);
  EXPECT_EQ(e.ecf.NumCupom(), "000100");
  const auto textos = e.fake.Chamadas("EPSON_Send_From_FileEX");
  ASSERT_GE(textos.size(), 2u);
  EXPECT_EQ(textos.front(), R"("1A|15|0|")");
  EXPECT_EQ(textos.back(), R"("1A|1|1|")");

  // A NUL parameter travels as "[NULL]"; the library's answer in fewer than 5 parts is refused.
  e.fake.controle(R"({"escecf_resposta": "0|1|0|0"})");
  e.Driver().EscECFComando().SetCMD(0x10);
  e.Driver().EscECFComando().AddParamString(std::string(1, '\0'));
  e.Driver().EscECFComando().AddParamString("5");
  try {
    e.Driver().EnviarComando();
    ADD_FAILURE() << "resposta de 4 partes aceita";
  } catch (const EOrvoECFCMDInvalido& erro) {
    EXPECT_STREQ(erro.what(), "Resposta Inválida de EPSON_Send_From_FileEX");
  }
  EXPECT_EQ(e.fake.Chamadas("EPSON_Send_From_FileEX").back(), R"("10|[NULL]|5|")");

  // A printer error through the library: its category and reason.
  e.fake.controle(R"({"escecf_resposta": "8|1|0|0|0"})");
  EXPECT_EQ(ExceptionMessage([&] { e.Driver().RetornaInfoECF("1|1"); }),
            "Erro retornado pela Impressora: EPSON\r\n\r\nCategoria: 8-Erro em Redução Z\r\nMotivo: 1-Redução Z "
            "pendente ou já realizada na data");

  e.ecf.Desativar();
  EXPECT_EQ(e.fake.Chamadas("EPSON_Serial_Fechar_Porta").size(), 1u);
  EXPECT_FALSE(e.fake.PortaAberta());
  EXPECT_FALSE(e.Driver().Ativo());
}

TEST(EscECFDriverBiblioteca, ALibraryWithoutItsFunctionsIsRefusedAtActivation) {
  RegistrarModelosECF();
  TempDir pasta;
  TOrvoECF ecf;
  ecf.SetModelo(ecfEscECF);
  ecf.SetPorta("DLL");
  auto& driver = dynamic_cast<TOrvoECFEscECF&>(ecf.ECF());
  driver.SetPathDLL(pasta.path().string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "Erro ao carregar a função:EPSON_Serial_Abrir_Porta de: InterfaceEpson.dll");
  EXPECT_FALSE(ecf.Ativo());
}

}  // namespace
}  // namespace orvo::ecf

namespace orvo::ecf {
namespace {

// ---- File exports through the maker's driver ----

TEST(EscECFExportacao, EpsonExportBorrowsThePortAsUSBAndGivesItBack) {
  for (const bool falhar : {false, true}) {
    BibliotecaEpsonEscECF fake;
    ASSERT_TRUE(fake.handle) << ::dlerror();
    if (falhar) fake.controle(R"({"ret_dados": 7})");
    EscECFNoPty p;
    p.ecf.Device().MapaPortas["COM3"] = p.lado.SlavePath();
    p.ecf.SetPorta("COM3");
    p.ecf.Device().SetBaud(19200);
    const std::filesystem::path biblioteca(FAKE_INTERFACEEPSON);
    p.Driver().SetPathDLL(biblioteca.parent_path().string());
    p.Driver().ArquivoDLL = biblioteca.filename().string();
    p.ecf.Ativar();
    const std::string antes = p.ecf.Device().ParamsString();
    const std::string arquivo = (p.pasta / "mfd.txt").string();
    const std::string erro = ExceptionMessage([&] {
      p.Driver().ArquivoMFD_DLL(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 15), arquivo, {},
                                devices::finMFD);
    });
    // During the export the library opened port 0 ("USB") at 115,200.
    const nlohmann::json chamadas = nlohmann::json::parse(fake.chamadas());
    bool abriu = false;
    for (const auto& c : chamadas["chamadas"])
      if (c["funcao"] == "EPSON_Serial_Abrir_Porta") abriu = c["args"] == nlohmann::json::array({115200, 0});
    EXPECT_TRUE(abriu) << chamadas.dump();
    EXPECT_EQ(erro.empty(), !falhar) << erro;
    if (!falhar) {
      EXPECT_TRUE(std::filesystem::exists(arquivo));
    }
    // Afterwards: COM3 with the earlier settings, and the driver active again.
    EXPECT_EQ(p.ecf.Device().Porta(), "COM3");
    EXPECT_EQ(p.ecf.Device().ParamsString(), antes);
    EXPECT_EQ(p.ecf.Device().Baud(), 19200);
    EXPECT_TRUE(p.Driver().Ativo());
    EXPECT_EQ(p.ecf.NumCupom(), "000100");
  }
}

TEST(EscECFExportacao, ABrandWithoutItsOwnDriverIsNotImplementedAndThePortStays) {
  EscECFNoPty p([](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15("OUTRA"); });
  p.ecf.Ativar();
  const size_t syns = static_cast<size_t>(p.impressora.SYNs());
  const std::string erro = ExceptionMessage([&] { p.Driver().ArquivoMF_Binario_DLL((p.pasta / "mf.bin").string()); });
  std::cerr << "MSG[" << erro << "]\n";
  EXPECT_EQ(erro.substr(0, 30), "Procedure: ArquivoMF_Binario_D");
  EXPECT_TRUE(p.Driver().Ativo());
  EXPECT_EQ(p.ecf.Device().Porta(), "COM1");
  EXPECT_EQ(static_cast<size_t>(p.impressora.SYNs()), syns);
}

TEST(EscECFExportacao, BematechExportRunsThroughItsLibraryOnTheFreedPort) {
  EscECFNoPty p([](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15("BEMATECH"); });
  const auto biblioteca = p.pasta / "libbemafi32.so";
  std::filesystem::copy_file(FAKE_BEMAFI32_COMPLETA, biblioteca);
  // The test holds the library too, so that its log outlives the driver's releases.
  void* modulo = ::dlopen(biblioteca.c_str(), RTLD_NOW);
  ASSERT_TRUE(modulo) << ::dlerror();
  auto controlar = reinterpret_cast<void (*)(const char*)>(::dlsym(modulo, "fake_control"));
  auto chamadas = reinterpret_cast<const char* (*)()>(::dlsym(modulo, "fake_calls"));
  ASSERT_TRUE(controlar && chamadas);
  controlar(("{\"porta\":\"" + p.lado.SlavePath() + "\",\"fds_do_teste\":true}").c_str());
  // The library opens the port by the name the driver writes in its settings file.
  p.ecf.SetPorta(p.lado.SlavePath());
  p.Driver().SetPathDLL(p.pasta.path().string());
  p.ecf.Ativar();
  const std::string antes = p.ecf.Device().ParamsString();
  const std::string arquivo = (p.pasta / "mf.bin").string();
  p.Driver().ArquivoMF_Binario_DLL(arquivo);
  const std::string log = chamadas();
  EXPECT_NE(log.find("Bematech_FI_DownloadMF("), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(arquivo)) << log;
  // The ESC/ECF driver did not hold the port while the library used it, and has it back.
  EXPECT_EQ(log.find("ATIVO"), std::string::npos) << log;
  EXPECT_EQ(p.ecf.Device().Porta(), p.lado.SlavePath());
  EXPECT_EQ(p.ecf.Device().ParamsString(), antes);
  EXPECT_TRUE(p.Driver().Ativo());
  EXPECT_EQ(p.ecf.NumCupom(), "000100");
  p.ecf.Desativar();
  ::dlclose(modulo);
}

TEST(EscECFExportacao, DarumaExportReachesItsDriverAndThePortComesBack) {
  EscECFNoPty p([](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15("DARUMA"); });
  p.ecf.Device().SetBaud(9600);
  p.ecf.Ativar();
  const std::string antes = p.ecf.Device().ParamsString();
  // The export reaches the Daruma driver, which needs the maker's library: without it here its
  // own refusal naming the library comes back, and the port with it.
  const std::string erro = ExceptionMessage([&] { p.Driver().ArquivoMF_Binario_DLL((p.pasta / "mf.bin").string()); });
  EXPECT_EQ(erro.rfind("Erro ao carregar a função: ", 0), 0u) << erro;
  EXPECT_TRUE(erro.ends_with("de: DarumaFrameWork.dll")) << erro;
  EXPECT_EQ(p.ecf.Device().Porta(), "COM1");
  EXPECT_EQ(p.ecf.Device().ParamsString(), antes);
  EXPECT_EQ(p.ecf.Device().Baud(), 9600);
  EXPECT_TRUE(p.Driver().Ativo());
  EXPECT_EQ(p.ecf.NumCupom(), "000100");
}

// ---- Tables ----

TEST(EscECFTabelas, RatesLoadFromTheirRegisterInGroupsOfFour) {
  EscECFNoPty p([](ModeloEscECF& m) {
    // Ten fields: two whole groups; the last two fields are no rate.
    m.registradores["5"] = {"01", "T", "1800", "000000012345", "02", "S", "05,00", "250", "03", "T"};
  });
  p.ecf.Ativar();
  p.Driver().LerTotaisAliquota();
  auto& aliquotas = p.Driver().Aliquotas();
  ASSERT_EQ(aliquotas.Count(), 2);
  EXPECT_EQ(aliquotas[0]->Indice, "T01");
  EXPECT_EQ(aliquotas[0]->Tipo(), 'T');
  EXPECT_DOUBLE_EQ(aliquotas[0]->Aliquota, 18.00);
  EXPECT_DOUBLE_EQ(aliquotas[0]->Total, 123.45);
  EXPECT_EQ(aliquotas[0]->Sequencia, 0);
  EXPECT_EQ(aliquotas[1]->Indice, "S02");
  EXPECT_DOUBLE_EQ(aliquotas[1]->Aliquota, 5.00);
  EXPECT_DOUBLE_EQ(aliquotas[1]->Total, 2.50);
  EXPECT_EQ(aliquotas[1]->Sequencia, 1);
  // T1 is looked up as the printer's T01, in either case; the text becomes the index found.
  struct Caso {
    std::string texto, indice;
  };
  for (const Caso& c : std::vector<Caso>{{"T1", "T01"}, {"t01", "T01"}, {"s2", "S02"}, {"S02", "S02"}}) {
    std::string texto = c.texto;
    TOrvoECFAliquota* achada = p.Driver().AchaICMSAliquota(texto);
    ASSERT_NE(achada, nullptr) << c.texto;
    EXPECT_EQ(achada->Indice, c.indice) << c.texto;
    EXPECT_EQ(texto, c.indice) << c.texto;
  }
  std::string ausente = "T3";
  EXPECT_EQ(p.Driver().AchaICMSAliquota(ausente), nullptr);
}

TEST(EscECFTabelas, AnEmptyRateTableIsEpsonsRefusalOnly) {
  struct Caso {
    std::string marca;
    bool vazia;
  };
  for (const Caso& c : std::vector<Caso>{{"EPSON", true}, {"BEMATECH", false}, {"DARUMA", false}}) {
    // No register "5" in the model: the printer answers CAT 2 code 1.
    EscECFNoPty p([&](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca); });
    p.ecf.Ativar();
    const std::string erro = ExceptionMessage([&] { p.Driver().CarregaAliquotas(); });
    EXPECT_EQ(erro.empty(), c.vazia) << c.marca << ": " << erro;
    if (c.vazia) {
      EXPECT_EQ(p.Driver().Aliquotas().Count(), 0) << c.marca;
    }
  }
}

TEST(EscECFTabelas, AListThatFailsWhileFillingIsLeftUnloaded) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.registradores["5"] = {"01", "T", "1800", "0", "02", "X", "0700", "0"};
    m.registradores["6|0"] = {"F1", "1,0x", "FS1", "250"};
  });
  p.ecf.Ativar();
  EXPECT_FALSE(ExceptionMessage([&] { p.Driver().CarregaAliquotas(); }).empty());
  // The next use loads again and finds the corrected table.
  p.Registro("5", {"01", "T", "1800", "0", "02", "S", "0700", "0"});
  EXPECT_EQ(p.Driver().Aliquotas().Count(), 2);
  EXPECT_FALSE(ExceptionMessage([&] { p.Driver().CarregaTotalizadoresNaoTributados(); }).empty());
  p.Registro("6|0", {"F1", "1000", "FS1", "250"});
  EXPECT_EQ(p.Driver().TotalizadoresNaoTributados().Count(), 2);
}

TEST(EscECFTabelas, OtherListsAndTheirTotals) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.registradores["14"] = {"1", "Dinheiro", "0", "2", "Cartao", "1", "3"};
    m.registradores["7"] = {"01", "1500", "02", " ", "09", "700"};
    m.registradores["13"] = {"01", "Sangrias", "02", "Conferencia"};
    m.registradores["2"] = {"02", "7", "01", "0"};
    m.registradores["12"] = {"01", "Recebimento", "02", "Troco"};
    m.registradores["3"] = {"02", "4", "12345"};
    m.registradores["6|0"] = {"F1", "1000", "FS1", "250", "N1"};
  });
  p.ecf.Ativar();
  p.Driver().LerTotaisFormaPagamento();
  auto& formas = p.Driver().FormasPagamento();
  ASSERT_EQ(formas.Count(), 2);
  EXPECT_FALSE(formas[0]->PermiteVinculado);
  EXPECT_TRUE(formas[1]->PermiteVinculado);
  // "01" is looked up as "1"; a blank total is 0; an unknown index is skipped.
  EXPECT_DOUBLE_EQ(formas[0]->Total, 15.00);
  EXPECT_DOUBLE_EQ(formas[1]->Total, 0.00);
  {
    // A total that is no number is an error, never 0.
    EscECFNoPty q([](ModeloEscECF& m) {
      m.registradores["14"] = {"1", "Dinheiro", "0", "2", "Cartao", "1", "3"};
      m.registradores["7"] = {"01", "1500", "02", "x", "09", "700"};
    });
    q.ecf.Ativar();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { q.Driver().LerTotaisFormaPagamento(); }),
              "Resposta da impressora ilegível: conteúdo inválido: \"x\"");
  }

  p.Driver().LerTotaisRelatoriosGerenciais();
  auto& relatorios = p.Driver().RelatoriosGerenciais();
  ASSERT_EQ(relatorios.Count(), 2);
  EXPECT_EQ(relatorios[0]->Contador, 0);
  EXPECT_EQ(relatorios[1]->Contador, 7);

  // A counter that is no number is an error, and no report's counter takes the answer's figures.
  p.Registro("2", {"02", "9", "01", "abc"});
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().LerTotaisRelatoriosGerenciais(); }),
            "Resposta da impressora ilegível: Campo Contador com conteúdo inválido: \"abc\"");
  EXPECT_EQ(relatorios[1]->Contador, 7);

  p.Driver().LerTotaisComprovanteNaoFiscal();
  auto& cnfs = p.Driver().ComprovantesNaoFiscais();
  ASSERT_EQ(cnfs.Count(), 2);
  EXPECT_EQ(cnfs[1]->Descricao, "Troco");
  EXPECT_EQ(cnfs[1]->Contador, 4);
  EXPECT_DOUBLE_EQ(cnfs[1]->Total, 123.45);

  p.Driver().LerTotaisTotalizadoresNaoTributados();
  auto& nt = p.Driver().TotalizadoresNaoTributados();
  ASSERT_EQ(nt.Count(), 2);
  EXPECT_EQ(nt[0]->Indice, "F1");
  EXPECT_EQ(nt[0]->Tipo(), 'T');
  EXPECT_DOUBLE_EQ(nt[0]->Total, 10.00);
  EXPECT_EQ(nt[1]->Tipo(), 'S');
  EXPECT_DOUBLE_EQ(nt[1]->Total, 2.50);
}

TEST(EscECFTabelas, ProgrammingSendsTheNextPositionAndTheNormalisedDescription) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.registradores["5"] = {"01", "T", "1800", "0", "02", "S", "0500", "0"};
    m.registradores["14"] = {"01", "Dinheiro", "0"};
    m.registradores["13"] = {};
    m.registradores["12"] = {"01", "Recebimento"};
  });
  p.ecf.Ativar();

  p.Driver().ProgramaAliquota(7.005, 'T');
  EXPECT_EQ(UltimoComando(p.impressora, 81), (std::vector<std::string>{"3", "T", "0700"}));
  EXPECT_EQ(p.Driver().Aliquotas().Count(), 3);
  p.Driver().ProgramaAliquota(12, 'S', "9");
  EXPECT_EQ(UltimoComando(p.impressora, 81), (std::vector<std::string>{"9", "S", "1200"}));
  // The printer refuses a position already taken, and the error passes on.
  EXPECT_FALSE(ExceptionMessage([&] { p.Driver().ProgramaAliquota(4, 'T', "9"); }).empty());

  std::string forma = "Cartão Débito Automático";
  p.Driver().ProgramaFormaPagamento(forma, true);
  EXPECT_EQ(forma, "Cartao Debito A");
  EXPECT_EQ(UltimoComando(p.impressora, 84), (std::vector<std::string>{"2", "Cartao Debito A", "1"}));
  // Looked up by the description as the application wrote it.
  TOrvoECFFormaPagamento* achada = p.Driver().AchaFPGDescricao("Cartão Débito Automático", true);
  ASSERT_NE(achada, nullptr);
  EXPECT_EQ(achada->Indice, "02");
  EXPECT_TRUE(achada->PermiteVinculado);

  std::string relatorio = "Conferência";
  p.Driver().ProgramaRelatorioGerencial(relatorio);
  EXPECT_EQ(UltimoComando(p.impressora, 86), (std::vector<std::string>{"1", "Conferencia"}));
  ASSERT_NE(p.Driver().AchaRGDescricao("Conferência", true), nullptr);

  struct Caso {
    std::string descricao, tipo, enviado;
  };
  for (const Caso& c : std::vector<Caso>{{"Entrada", "+", "E"}, {"Vazio", "", "E"}, {"Saída", "-", "S"}}) {
    std::string descricao = c.descricao;
    p.Driver().ProgramaComprovanteNaoFiscal(descricao, c.tipo);
    EXPECT_EQ(UltimoComando(p.impressora, 85).at(2), c.enviado) << c.tipo;
    EXPECT_NE(p.Driver().AchaCNFDescricao(c.descricao, true), nullptr) << c.descricao;
  }
  EXPECT_EQ(UltimoComando(p.impressora, 85).at(0), "4");
}

TEST(EscECFTabelas, RatesIndexesAndPositionsThatAreNoNumberAreRefused) {
  EscECFNoPty p([](ModeloEscECF& m) {
    m.registradores["5"] = {"01", "T", "18,0O", "0"};
    m.registradores["14"] = {"01", "Dinheiro", "0"};
    m.registradores["7"] = {"01", "1500", "0x", "700"};
  });
  p.ecf.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().CarregaAliquotas(); }),
            "Resposta da impressora ilegível: Campo Aliquota com conteúdo inválido: \"180O\"");
  // The payment totals are read whole first: the method already read keeps its total.
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().LerTotaisFormaPagamento(); }),
            "Resposta da impressora ilegível: Campo Indice com conteúdo inválido: \"0x\"");
  ASSERT_EQ(p.Driver().FormasPagamento().Count(), 1);
  EXPECT_DOUBLE_EQ(p.Driver().FormasPagamento()[0]->Total, 0);
  // A position the caller gives that is no number programs nothing.
  p.Registro("5", {"01", "T", "1800", "0"});
  std::string forma = "Cheque";
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ProgramaAliquota(12, 'T', "2a"); }),
            "Parâmetro Posicao=\"2a\": não é um número inteiro");
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ProgramaFormaPagamento(forma, false, "x"); }),
            "Parâmetro Posicao=\"x\": não é um número inteiro");
  EXPECT_EQ(QuantosComandos(p.impressora, 81) + QuantosComandos(p.impressora, 84), 0u);
}

// ---- Z-reduction data ----

// Register 17 of reduction 5 up to its cancellations (fields 1 to 14), then `resto`.
std::vector<std::string> Registro17(std::vector<std::string> resto) {
  std::vector<std::string> r = {"5",      "14122026", "14122026230000", "2",   "000090", "000120", "x",
                                "150000", "100",      "50",             "200", "10",     "20",     "30"};
  r.insert(r.end(), resto.begin(), resto.end());
  return r;
}

void PrepararRZ(ModeloEscECF& m, const std::string& marca) {
  m.registradores["15|0"] = ModeloEscECF::Registro15(marca);
  m.registradores["5"] = {"01", "T", "1800", "0", "02", "S", "0500", "0"};
  m.registradores["1|4"] = {"1", "0005"};
  m.registradores["8"] = {"15122026", "0", "000001", "9876543"};
}

TEST(EscECFReducaoZ, RecordFromTheZRegister) {
  struct Caso {
    const char* nome;
    std::string marca;
    std::vector<std::string> resto;
    double icms18, issqn5, stICMS, isentoISSQN;
  };
  const std::vector<Caso> casos = {
      {"F1 e F3 somam", "BEMATECH", {"T", "1800", "4500", "S", "0500", "1000", "F1", "0", "1000", "F3", "0", "500", "x"},
       45.00, 10.00, 15.00, -1},
      {"so F2", "OUTRA", {"F2", "0", "300", "IS1", "0,00", "75", "T", "18.00", "1200", "x"}, 12.00, 0, 3.00, 0.75},
      {"Daruma sem taxa", "DARUMA", {"F1", "1234", "x"}, 0, 0, 12.34, -1},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      PrepararRZ(m, c.marca);
      m.registradores["17|5"] = Registro17(c.resto);
    });
    p.ecf.Ativar();
    const std::string texto = p.Driver().DadosUltimaReducaoZ();
    EXPECT_FALSE(texto.empty()) << c.nome;
    const TOrvoECFDadosRZ& rz = p.Driver().DadosReducaoZClass();
    EXPECT_EQ(rz.CRZ, 5) << c.nome;
    EXPECT_EQ(rz.CRO, 2) << c.nome;
    EXPECT_EQ(rz.COO, 120) << c.nome;
    EXPECT_EQ(rz.NumeroCOOInicial, "000090") << c.nome;
    EXPECT_EQ(rz.DataDoMovimento(), rtl::EncodeDate(2026, 12, 14)) << c.nome;
    EXPECT_EQ(rz.DataHoraEmissao, rtl::EncodeDateTime(2026, 12, 14, 23, 0, 0, 0)) << c.nome;
    EXPECT_DOUBLE_EQ(rz.ValorVendaBruta, 1500.00) << c.nome;
    EXPECT_DOUBLE_EQ(rz.DescontoICMS, 1.00) << c.nome;
    EXPECT_DOUBLE_EQ(rz.AcrescimoICMS, 0.50) << c.nome;
    EXPECT_DOUBLE_EQ(rz.CancelamentoICMS, 2.00) << c.nome;
    EXPECT_DOUBLE_EQ(rz.CancelamentoISSQN, 0.30) << c.nome;
    EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 98765.43) << c.nome;
    ASSERT_EQ(rz.ICMS.Count(), 1) << c.nome;
    ASSERT_EQ(rz.ISSQN.Count(), 1) << c.nome;
    EXPECT_DOUBLE_EQ(rz.ICMS[0]->Total, c.icms18) << c.nome;
    EXPECT_DOUBLE_EQ(rz.ISSQN[0]->Total, c.issqn5) << c.nome;
    EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaICMS, c.stICMS) << c.nome;
    if (c.isentoISSQN >= 0) {
      EXPECT_DOUBLE_EQ(rz.IsentoISSQN, c.isentoISSQN) << c.nome;
    }
  }
}

TEST(EscECFReducaoZ, RefusedRegisterReads) {
  struct Caso {
    const char* nome;
    std::string crz;
    std::vector<std::string> registro17;
    std::string erro;
    int leituras17;
  };
  const std::vector<Caso> casos = {
      {"ERRO:", "0005", {"erro: reducao inexistente", "2"}, "erro: reducao inexistente\r\n2", 1},
      {"vazio", "0005", {}, "Erro ao obter Dados da Redução Z: 5", 3},
      {"CRZ invalido", "x", {"5"}, "Erro ao obter CRZ atual", 0},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      PrepararRZ(m, "EPSON");
      m.registradores["1|4"] = {"1", c.crz};
      m.registradores["17|5"] = c.registro17;
    });
    p.ecf.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().DadosUltimaReducaoZ(); }), c.erro) << c.nome;
    EXPECT_EQ(p.impressora.ComModelo([](ModeloEscECF& m) { return m.Leituras("17|5"); }), c.leituras17) << c.nome;
  }
}

TEST(EscECFReducaoZ, FieldsThatDoNotReadAreErrorsAndLeaveNoRecord) {
  const auto erro = orvo::ecf::testing::RespostaIlegivelEsperada;
  struct Caso {
    const char* nome;
    int campo;  // from 1
    std::string texto, esperado;
  };
  const std::vector<Caso> casos = {
      {"CRZ", 1, "5a", erro("CRZ", "5a")},
      {"movimento", 2, "14122O26", erro("DataDoMovimento", "14122O26")},
      {"emissao", 3, "14122026250000", erro("DataHoraEmissao", "14122026250000")},
      {"CRO", 4, "", erro("CRO", "")},
      {"COO", 6, "000I20", erro("COO", "000I20")},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      PrepararRZ(m, "OUTRA");
      m.registradores["17|5"] = Registro17({"T", "1800", "4500", "x"});
      m.registradores["17|5"][c.campo - 1] = c.texto;
    });
    p.ecf.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().DadosUltimaReducaoZ(); }), c.esperado) << c.nome;
    // The record is left as a cleared one: nothing informed.
    EXPECT_EQ(p.Driver().DadosReducaoZClass().CRZ, -1) << c.nome;
    EXPECT_DOUBLE_EQ(p.Driver().DadosReducaoZClass().ValorVendaBruta, -1) << c.nome;
  }
  // A rate's total that is no number is no total of 0, nor the loaded one.
  EscECFNoPty p([](ModeloEscECF& m) {
    PrepararRZ(m, "OUTRA");
    m.registradores["17|5"] = Registro17({"T", "1800", "45,O0", "x"});
  });
  p.ecf.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().DadosUltimaReducaoZ(); }), erro("T", "45,O0"));
}

TEST(EscECFReducaoZ, AnEpsonExtensionCutOrGarbledIsAnError) {
  std::vector<std::string> extensao(47, "0");
  extensao[41] = "1";
  extensao[42] = "F1";
  extensao[43] = "250";
  extensao[44] = "1";
  extensao[45] = "FS1";
  extensao[46] = "100";
  struct Caso {
    const char* nome;
    std::vector<std::string> campos;
    std::string esperado;
  };
  auto garbled = extensao;
  garbled[14] = "8?";
  const std::vector<Caso> casos = {
      {"cortada", std::vector<std::string>(extensao.begin(), extensao.begin() + 30),
       "Resposta da impressora ilegível: Campo 99|30 posição 36 com conteúdo inválido: \"\""},
      {"CCF", garbled, "Resposta da impressora ilegível: Campo 99|30 posição 14 com conteúdo inválido: \"8?\""},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) {
      PrepararRZ(m, "EPSON");
      m.registradores["17|5"] = Registro17({"x"});
      m.registradores["99|30&5"] = c.campos;
    });
    p.ecf.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().DadosUltimaReducaoZ(); }), c.esperado) << c.nome;
    EXPECT_EQ(p.Driver().DadosReducaoZClass().CRZ, -1) << c.nome;
  }
}

TEST(EscECFReducaoZ, EpsonReadsItsExtensionRegister) {
  std::vector<std::string> extensao(47, "0");
  extensao[11] = "7";        // GNF
  extensao[14] = "8";        // CCF
  extensao[15] = "9";        // CFD
  extensao[16] = "3";        // CCDC
  extensao[17] = "4";        // GRG
  extensao[19] = "2";        // CFC
  extensao[22] = "500000";   // grand total
  extensao[41] = "1";        // one ICMS totalizer
  extensao[42] = "F1";
  extensao[43] = "250";
  extensao[44] = "1";        // one ISSQN totalizer
  extensao[45] = "FS1";
  extensao[46] = "100";
  EscECFNoPty p([&](ModeloEscECF& m) {
    PrepararRZ(m, "EPSON");
    m.registradores["17|5"] = Registro17({"F1", "0", "1000", "x"});
    m.registradores["99|30&5"] = extensao;
  });
  p.ecf.Ativar();
  p.Driver().DadosUltimaReducaoZ();
  const TOrvoECFDadosRZ& rz = p.Driver().DadosReducaoZClass();
  EXPECT_EQ(rz.GNF, 7);
  EXPECT_EQ(rz.CCF, 8);
  EXPECT_EQ(rz.CFD, 9);
  EXPECT_EQ(rz.CCDC, 3);
  EXPECT_EQ(rz.GRG, 4);
  EXPECT_EQ(rz.CFC, 2);
  EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 5000.00);
  // F1 of the extension adds to F1 of register 17.
  EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaICMS, 12.50);
  EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaISSQN, 1.00);
  // Register 8 is not read for the grand total on Epson.
  EXPECT_EQ(p.impressora.ComModelo([](ModeloEscECF& m) { return m.Leituras("8"); }), 0);
}

// A Bematech printer whose Z register holds reduction 4 while the current is 5, and whose
// fiscal-memory reading prints `leitura`.
void BematechComOutraReducao(ModeloEscECF& m, const std::string& leitura) {
  PrepararRZ(m, "BEMATECH");
  m.registradores["17|5"] = Registro17({});
  m.registradores["17|5"][0] = "4";
  m.respostas[22] = {0, 0, 0, 0, 0, {leitura}};
}

std::string ParDaLeituraMF(const std::string& a, const std::string& b) { return a + std::string(24 - a.size(), ' ') + b; }

TEST(EscECFReducaoZ, BematechWithAnotherReductionInItsRegisterReadsThePrintedReading) {
  const auto par = ParDaLeituraMF;
  const std::string leitura = "LEITURA DA MEMORIA FISCAL\r\n"
                              "CRZ        CRO  COO        DATA\r\n"
                              "0005       002  000000120  14/12/2026\r\n"
                              "----\r\n"
                              "000003 1.500,00\r\n" +
                              par("DT=1,00", "AT=0,50") + "\r\n" + par("T18,00%=45,00", "F1=10,00") + "\r\n" +
                              par("F3=2,50", "S05,00%=") + "\r\n" + std::string(40, '-') + "\r\n" +
                              par("CT=9,99", "") + "\r\n";
  EscECFNoPty p([&](ModeloEscECF& m) { BematechComOutraReducao(m, leitura); });
  p.ecf.Ativar();
  p.Driver().DadosUltimaReducaoZ();
  const TOrvoECFDadosRZ& rz = p.Driver().DadosReducaoZClass();
  // The reading asked for is the complete one, by reduction, from 5 to 5.
  EXPECT_EQ(UltimoComando(p.impressora, 22), (std::vector<std::string>{"1", "1", "2", "5", "5"}));
  EXPECT_EQ(rz.CRZ, 5);
  EXPECT_EQ(rz.CRO, 2);
  EXPECT_EQ(rz.COO, 120);
  EXPECT_EQ(rz.DataDoMovimento(), rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(rz.CFC, 3);
  EXPECT_DOUBLE_EQ(rz.ValorVendaBruta, 1500.00);
  EXPECT_DOUBLE_EQ(rz.DescontoICMS, 1.00);
  EXPECT_DOUBLE_EQ(rz.AcrescimoICMS, 0.50);
  ASSERT_EQ(rz.ICMS.Count(), 1);
  EXPECT_DOUBLE_EQ(rz.ICMS[0]->Total, 45.00);
  // The ISSQN rate whose value is blank is left out; the pairs after the dashes too.
  EXPECT_EQ(rz.ISSQN.Count(), 0);
  EXPECT_NE(rz.CancelamentoICMS, 9.99);
  EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaICMS, 12.50);
  EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 98765.43);
}

TEST(EscECFReducaoZ, APrintedReadingThatDoesNotReadIsAnError) {
  struct Caso {
    const char* nome;
    std::string linhaCRZ, linhaCFC, par, esperado;
  };
  const std::string crz = "0005       002  000000120  14/12/2026";
  const auto erro = orvo::ecf::testing::RespostaIlegivelEsperada;
  const std::vector<Caso> casos = {
      {"CRO", "0005       0O2  000000120  14/12/2026", "000003 1.500,00", "DT=1,00", erro("CRO", "0O2")},
      {"COO", "0005       002  0000001 0  14/12/2026", "000003 1.500,00", "DT=1,00", erro("COO", "0000001 0")},
      {"data", "0005       002  000000120  31/02/2026", "000003 1.500,00", "DT=1,00", erro("DataDoMovimento", "31/02/2026")},
      {"CFC", crz, "0000?3 1.500,00", "DT=1,00", erro("CFC", "0000?3")},
      {"venda bruta", crz, "000003 1.5O0,00", "DT=1,00", erro("VendaBruta", "1.5O0,00")},
      {"par", crz, "000003 1.500,00", "DT=1,0x", erro("DT", "1,0x")},
  };
  for (const auto& c : casos) {
    const std::string leitura = "CRZ        CRO  COO        DATA\r\n" + c.linhaCRZ + "\r\n----\r\n" + c.linhaCFC + "\r\n" +
                                ParDaLeituraMF(c.par, "AT=0,50") + "\r\n" + std::string(40, '-') + "\r\n";
    EscECFNoPty p([&](ModeloEscECF& m) { BematechComOutraReducao(m, leitura); });
    p.ecf.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().DadosUltimaReducaoZ(); }), c.esperado) << c.nome;
    EXPECT_EQ(p.Driver().DadosReducaoZClass().CRZ, -1) << c.nome;
  }
}

// ---- Formatting tags ----

TEST(EscECFTags, BlockBytesAreEscapedByBrand) {
  struct Caso {
    std::string marca, esperado;
  };
  const std::string conteudo("A\rB\nC\0D", 7);
  const std::vector<Caso> casos = {
      {"EPSON", std::string("A\x1B\rB\x1B\nC\x1B\0D", 10)},
      {"BEMATECH", std::string("A\rB\x1B\nC\x1B\0D", 9)},
      {"OUTRA", std::string("A\rB\x1B\nC\x1B\0D", 9)},
  };
  for (const auto& c : casos) {
    EscECFNoPty p([&](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15(c.marca); });
    p.ecf.Ativar();
    EXPECT_EQ(p.Driver().TraduzirTagBloco("<n>", conteudo), c.esperado) << c.marca;
  }
  // On Daruma the maker's translation goes out as it is.
  EscECFNoPty d([](ModeloEscECF& m) { m.registradores["15|0"] = ModeloEscECF::Registro15("DARUMA"); });
  d.ecf.Ativar();
  EXPECT_EQ(d.Driver().TraduzirTagBloco("<n>", conteudo), TraduzirTagBlocoDaruma("<n>", conteudo, d.Driver()));
  EXPECT_EQ(d.Driver().TraduzirTag("<e>"), TraduzirTagDaruma("<e>"));
}

}  // namespace
}  // namespace orvo::ecf
