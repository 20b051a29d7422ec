// ecf/orvo_ecf_test.cpp — the fiscal printer component: model changes and what they carry over,
// setting rules, activation, logged reads, the direct operations' conversions, the CAT52 file
// name, and the search of the port and of the model over pseudo-terminals.
#include "ecf/orvo_ecf.h"
#include "ecf/modelos_ecf.h"
#include "ecf/virtual/orvo_ecf_virtual.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ecf/ecf_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::ImpressoraTeste;
using orvo::ecf::testing::kModeloECFTeste;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;

TEST(ComponenteECF, AModelChangeWhileActiveIsRefusedAndTheDriverKept) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Responder(ImpressoraTeste()).Start();
  testing::RegistrarDriverECFTeste();
  TOrvoECF ecf;
  ecf.SetModelo(kModeloECFTeste);
  ecf.SetPorta(outro_lado.SlavePath());
  ecf.Ativar();
  TOrvoECFClass* driver = &ecf.ECF();
  EXPECT_NO_THROW(ecf.SetModelo(kModeloECFTeste));
  EXPECT_EQ(ExceptionMessage([&] { ecf.SetModelo(ecfEpson); }), "Não é possível mudar o Modelo com o ECF Ativo");
  EXPECT_EQ(&ecf.ECF(), driver);
  EXPECT_EQ(ecf.Modelo(), kModeloECFTeste);
  EXPECT_EQ(ecf.Estado(), devices::estLivre);
  ecf.Desativar();
  outro_lado.Finish();
}

TEST(ComponenteECF, ASwitchCarriesTheSettingsOverButNotTheCodePage) {
  testing::RegistrarDriverECFTeste();
  TOrvoECF ecf;
  ecf.SetTimeOut(7);
  ecf.SetDecimaisPreco(2);
  ecf.SetDecimaisQtd(4);
  ecf.SetOperador("MARIA");
  ecf.SetArqLOG("/tmp/ecf-teste.log");
  ecf.SetMsgAguarde("Espere %d");
  ecf.SetTempoInicioMsg(5);
  ecf.SetPaginaDeCodigo(850);
  ecf.SetIgnorarErroSemPapel(true);
  ecf.InfoRodapeCupom().SetMD5("ABC");
  ecf.InfoRodapeCupom().Dav = "77";
  ecf.SetModelo(kModeloECFTeste);
  EXPECT_EQ(ecf.ModeloStr(), "Teste");
  EXPECT_EQ(ecf.TimeOut(), 7);
  EXPECT_EQ(ecf.DecimaisPreco(), 2);
  EXPECT_EQ(ecf.DecimaisQtd(), 4);
  EXPECT_EQ(ecf.Operador(), "MARIA");
  EXPECT_EQ(ecf.ArqLOG(), "/tmp/ecf-teste.log");
  EXPECT_EQ(ecf.MsgAguarde(), "Espere %d");
  EXPECT_EQ(ecf.TempoInicioMsg(), 5);
  EXPECT_EQ(ecf.PaginaDeCodigo(), 0);
  EXPECT_FALSE(ecf.IgnorarErroSemPapel());
  EXPECT_EQ(ecf.InfoRodapeCupom().MD5(), "ABC");
  EXPECT_EQ(ecf.InfoRodapeCupom().Dav, "");
}

TEST(ComponenteECF, SettingRules) {
  TOrvoECF ecf;
  struct Caso {
    const char* nome;
    std::function<void()> escrita;
    std::string erro;
  };
  const Caso casos[] = {
      {"DecimaisQtd 4", [&] { ecf.SetDecimaisQtd(4); }, ""},
      {"DecimaisQtd 5", [&] { ecf.SetDecimaisQtd(5); }, "Valor de DecimaisQtd deve estar entre 0-4"},
      {"DecimaisPreco 3", [&] { ecf.SetDecimaisPreco(3); }, ""},
      {"DecimaisPreco 4", [&] { ecf.SetDecimaisPreco(4); }, "Valor de DecimaisPreco deve estar entre 0-3"},
      {"DecimaisPreco -1", [&] { ecf.SetDecimaisPreco(-1); }, "Valor de DecimaisPreco deve estar entre 0-3"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(ExceptionMessage(caso.escrita), caso.erro);
  }
  ecf.SetTimeOut(3);
  ecf.SetTempoInicioMsg(10);
  EXPECT_EQ(ecf.TempoInicioMsg(), 3);
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "Modelo não definido");
  EXPECT_FALSE(ecf.Ativo());
}

TEST(ComponenteECF, CaractereBase36AndTheCat52FileName) {
  struct Caso {
    int32_t n;
    char c;
  };
  for (const Caso& caso : {Caso{0, '0'}, Caso{9, '9'}, Caso{10, 'A'}, Caso{11, 'B'}, Caso{33, 'X'}, Caso{34, 'Y'},
                           Caso{35, 'Z'}, Caso{36, 'Z'}, Caso{99, 'Z'}}) {
    SCOPED_TRACE(caso.n);
    EXPECT_EQ(CaractereBase36(caso.n), caso.c);
  }
  EXPECT_EQ(CompoeNomeArquivoCAT52("XY", "AB9876543", rtl::EncodeDate(2026, 3, 5)), "XY176543.53Q");
  EXPECT_EQ(CompoeNomeArquivoCAT52("ABC", "BE0512345", rtl::EncodeDate(2024, 12, 31)), "ABC12345.VCO");
  EXPECT_EQ(CompoeNomeArquivoCAT52("X", "12", rtl::EncodeDate(2024, 1, 1)), "X1100012.11O");
}

TEST(ComponenteECF, ModelIndicesFollowTheDeclarationOrder) {
  EXPECT_EQ(ModeloECFDoIndice(-1), ecfNenhum);
  EXPECT_EQ(ModeloECFDoIndice(13), ecfEpson);
  EXPECT_EQ(ModeloECFDoIndice(17), ecfECFVirtual);
  EXPECT_EQ(ModeloECFDoIndice(18), ecfNenhum);
  EXPECT_EQ(NomeModeloECF(ecfSwedaSTX), "ecfSwedaSTX");
}

// The settings keep a model as its number and the registry finds its driver by its name: each
// model keeps both, whatever the order a list of them is written in.
TEST(ComponenteECF, EveryModelKeepsItsNumberAndName) {
  const struct {
    TOrvoECFModelo modelo;
    int numero;
    const char* nome;
  } casos[] = {
      {ecfNenhum, 0, "ecfNenhum"},         {ecfNaoFiscal, 1, "ecfNaoFiscal"}, {ecfBematech, 2, "ecfBematech"},
      {ecfSweda, 3, "ecfSweda"},           {ecfDaruma, 4, "ecfDaruma"},       {ecfSchalter, 5, "ecfSchalter"},
      {ecfMecaf, 6, "ecfMecaf"},           {ecfYanco, 7, "ecfYanco"},         {ecfDataRegis, 8, "ecfDataRegis"},
      {ecfUrano, 9, "ecfUrano"},           {ecfICash, 10, "ecfICash"},        {ecfQuattro, 11, "ecfQuattro"},
      {ecfFiscNET, 12, "ecfFiscNET"},      {ecfEpson, 13, "ecfEpson"},        {ecfNCR, 14, "ecfNCR"},
      {ecfSwedaSTX, 15, "ecfSwedaSTX"},    {ecfEscECF, 16, "ecfEscECF"},      {ecfECFVirtual, 17, "ecfECFVirtual"},
  };
  ASSERT_EQ(kQuantidadeModelosECF, 18);
  for (const auto& c : casos) {
    EXPECT_EQ(static_cast<int>(c.modelo), c.numero) << c.nome;
    EXPECT_EQ(NomeModeloECF(c.modelo), c.nome) << c.numero;
    EXPECT_EQ(ModeloECFDoIndice(c.numero), c.modelo) << c.nome;
  }
}

// A driver answering fixed figures, in the registry under a model of its own in this test.
struct DriverDeValores : TOrvoECFClass {
  explicit DriverDeValores(TOrvoECF* ecf) : TOrvoECFClass(ecf) { FModeloStr = "Valores"; }
  // No printer answers it: a model search in the same test program never takes it for one.
  void Ativar() override { throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr()); }
  double Subtotal() override { return 10.125; }
  double TotalPago() override { return 10.375; }
  bool GavetaAberta() override { return false; }
  std::string NumSerie() override { return "BE0512345A"; }
  TOrvoECFEstado Estado() override { return devices::estPagamento; }
  void IdentificaPAF(const std::string& nome, const std::string& md5) override {
    identificacao = nome + "|" + md5;
    if (recusar_paf) throw EOrvoECFSemResposta("recusado");
  }
  void ProgramaFormaPagamento(std::string& descricao, bool, const std::string&) override { programada = descricao; }
  void ImprimeCheque(const std::string&, double valor, const std::string&, const std::string&, TDateTime,
                     const std::string& observacao) override {
    cheque = std::to_string(valor).substr(0, 5) + "|" + observacao;
  }
  std::string identificacao, programada, cheque;
  bool recusar_paf = false;
};

TOrvoECF& ComDriverDeValores(TOrvoECF& ecf) {
  RegistroModelosECF().Substituir(NomeModeloECF(ecfNCR), [](TOrvoECF& e) {
    return std::unique_ptr<TOrvoECFClass>(new DriverDeValores(&e));
  });
  ecf.SetModelo(ecfNCR);
  return ecf;
}

TEST(OperacoesDiretasECF, ReadsBroughtToCentsTheDrawerSignalAndTheLabels) {
  TOrvoECF componente;
  TOrvoECF& ecf = ComDriverDeValores(componente);
  EXPECT_DOUBLE_EQ(ecf.Subtotal(), 10.12);
  EXPECT_DOUBLE_EQ(ecf.TotalPago(), 10.38);
  EXPECT_FALSE(ecf.GavetaAberta());
  ecf.GavetaSinalInvertido = true;
  EXPECT_TRUE(ecf.GavetaAberta());
  EXPECT_EQ(ecf.MFAdicional(), "A");
  // A free-mode read keeps a label already there; an always-mode read replaces it.
  ecf.SetComandoLOG("Pagamento");
  ecf.NumCupom();
  EXPECT_EQ(ecf.ComandoLOG(), "Pagamento");
  ecf.NumCRO();
  EXPECT_EQ(ecf.ComandoLOG(), "NumCRO");
  std::vector<std::pair<TOrvoECFEstado, TOrvoECFEstado>> mudancas;
  ecf.OnChangeEstado = [&](TOrvoECFEstado de, TOrvoECFEstado para) { mudancas.emplace_back(de, para); };
  ecf.Estado();
  ecf.Estado();
  ASSERT_EQ(mudancas.size(), 1u);
  EXPECT_EQ(mudancas[0].second, devices::estPagamento);
  // The base's own answer in that state.
  EXPECT_EQ(ExceptionMessage([&] { ecf.TestaPodeAbrirCupom(); }),
            "Estado da impressora Valores  é \r\n estPagamento (não é Livre) ");
}

TEST(OperacoesDiretasECF, ConversionsOfTheComponent) {
  TOrvoECF componente;
  TOrvoECF& ecf = ComDriverDeValores(componente);
  auto& driver = static_cast<DriverDeValores&>(ecf.ECF());
  struct Caso {
    const char* md5;
    bool recusar;
    std::string enviado;
    std::string no_rodape;
  };
  const Caso casos[] = {
      {"md-5:abc", false, "PDV 1.0|MD-5:abc", ""},
      {"abc", false, "PDV 1.0|MD-5:abc", ""},
      {"   ", false, "PDV 1.0|", ""},
      {"abc", true, "PDV 1.0|MD-5:abc", "abc"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.md5);
    driver.recusar_paf = caso.recusar;
    ecf.InfoRodapeCupom().SetMD5("");
    EXPECT_NO_THROW(ecf.IdentificaPAF("PDV 1.0", caso.md5));
    EXPECT_EQ(driver.identificacao, caso.enviado);
    EXPECT_EQ(ecf.InfoRodapeCupom().MD5(), caso.no_rodape);
  }
  std::string descricao = "CARTÃO";
  ecf.ProgramaFormaPagamento(descricao);
  EXPECT_EQ(descricao, "CARTAO");
  EXPECT_EQ(driver.programada, "CARTAO");
  ecf.ImprimeCheque("001", 10.125, "JOSE", "CURITIBA", rtl::EncodeDate(2026, 3, 5), "LINHA 1\r\nLINHA 2  ");
  EXPECT_EQ(driver.cheque, "10.12|LINHA 1LINHA 2");
}

// A virtual printer of the test: it owns its driver, made without a device.
struct DriverVirtual : TOrvoECFClass {
  explicit DriverVirtual(TOrvoECFVirtual* dono) : TOrvoECFClass(dono, SemDispositivo{}) { FModeloStr = "Virtual"; }
};
struct ImpressoraVirtual : TOrvoECFVirtual {
  DriverVirtual driver{this};
  TOrvoECFClass* ECFClass() override { return &driver; }
};

TEST(ComponenteECF, TheVirtualPrintersDriverIsBorrowedNeverOwned) {
  auto virtual_ = std::make_unique<ImpressoraVirtual>();
  DriverVirtual& driver = virtual_->driver;
  // Alone, it has no device: activation only marks it, the time-out reads 0, it is always on line.
  EXPECT_EQ(driver.TimeOut(), 0);
  driver.SetTimeOut(9);
  EXPECT_EQ(driver.TimeOut(), 0);
  EXPECT_TRUE(driver.EmLinha(1));
  driver.Ativar();
  EXPECT_TRUE(driver.Ativo());
  EXPECT_EQ(driver.Estado(), devices::estDesconhecido);
  driver.Desativar();
  {
    TOrvoECF ecf;
    EXPECT_EQ(ExceptionMessage([&] { ecf.SetModelo(ecfECFVirtual); }), "OrvoECF.ECFVirtual não foi atribuido");
    ecf.SetECFVirtual(virtual_.get());
    ecf.SetTimeOut(4);
    ecf.SetModelo(ecfECFVirtual);
    EXPECT_EQ(&ecf.ECF(), &driver);
    EXPECT_EQ(ComponenteECFDoDriver(&driver), &ecf);
    EXPECT_EQ(ecf.TimeOut(), 4);
    EXPECT_EQ(driver.TimeOut(), 4);
    ecf.SetPorta("");
    EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "Porta não definida");
  }
  // The component is gone; the driver is still the virtual printer's, without its device.
  EXPECT_EQ(driver.ModeloStr(), "Virtual");
  EXPECT_EQ(driver.Device(), nullptr);
}

// ---- Detection ----

// Only the test driver answers a model search, whatever makers' drivers another test of the same
// program registered: for the scope's length every other registered model's driver cannot be
// made (the search passes it by), and each is put back afterwards.
class SoODriverDeTeste {
 public:
  SoODriverDeTeste() {
    testing::RegistrarDriverECFTeste();
    for (int m = ecfBematech; m < ecfECFVirtual; ++m) {
      const std::string nome = NomeModeloECF(static_cast<TOrvoECFModelo>(m));
      if (m == kModeloECFTeste || !RegistroModelosECF().Contem(nome)) continue;
      auto antiga = RegistroModelosECF().Substituir(nome, [](TOrvoECF&) -> std::unique_ptr<TOrvoECFClass> {
        throw EOrvoECFErro("fora da busca deste teste");
      });
      if (antiga) FAntigas.emplace_back(nome, *std::move(antiga));
    }
  }
  ~SoODriverDeTeste() {
    for (auto& [nome, fabrica] : FAntigas) RegistroModelosECF().Substituir(nome, std::move(fabrica));
  }
  SoODriverDeTeste(const SoODriverDeTeste&) = delete;
  SoODriverDeTeste& operator=(const SoODriverDeTeste&) = delete;

 private:
  std::vector<std::pair<std::string, TFabricaDriverECF>> FAntigas;
};

// With the makers' drivers registered, as the program has them.
TEST(BuscaECF, NothingToSearchForAndModelsThatCannotSearch) {
  RegistrarModelosECF();
  TempDir pasta;
  TOrvoECF ecf;
  ecf.SetArqLOG((pasta / "ecf.log").string());
  EXPECT_FALSE(ecf.AcharECF(false, false));
  EXPECT_FALSE(std::filesystem::exists(pasta / "ecf.log"));
  EXPECT_EQ(ExceptionMessage([&] { ecf.AcharPorta(); }), "Modelo não definido");
  ecf.SetModelo(ecfNaoFiscal);
  EXPECT_EQ(ExceptionMessage([&] { ecf.AcharPorta(); }),
            "Modelo: NaoFiscal não consegue efetuar busca automática de Porta\r\n"
            "Favor definir a Porta Ex: (COM1, LPT1, /dev/lp0, etc)");
}

TEST(BuscaECF, ThePrinterIsFoundOnTheMappedPortThatAnswersIt) {
  ScriptedSerialDevice mudo;
  ScriptedSerialDevice impressora;
  ASSERT_FALSE(mudo.SlavePath().empty()) << mudo.Error();
  ASSERT_FALSE(impressora.SlavePath().empty()) << impressora.Error();
  mudo.Responder([](const std::string&) { return std::string(); }).Start();
  impressora.Responder(ImpressoraTeste()).Start();
  SoODriverDeTeste so_o_de_teste;
  TempDir pasta;
  TOrvoECF ecf;
  ecf.Device().MapaPortas = {{"COM1", (pasta / "nao-existe").string()},
                             {"COM2", mudo.SlavePath()},
                             {"COM3", impressora.SlavePath()}};
  ecf.SetModelo(kModeloECFTeste);
  ecf.SetPorta("procurar");
  ecf.SetTimeOut(1);
  EXPECT_TRUE(ecf.AcharPorta(1));
  EXPECT_EQ(ecf.Porta(), "COM3");
  EXPECT_TRUE(ecf.Ativo());
  EXPECT_EQ(ecf.TimeOut(), 1);
  EXPECT_TRUE(ecf.ReTentar());
  ecf.Desativar();
  // The model search tries only models with a driver of their own and leaves the component inactive.
  ecf.SetModelo(ecfNenhum);
  EXPECT_TRUE(ecf.AcharECF(true, true, 1));
  EXPECT_EQ(ecf.Modelo(), kModeloECFTeste);
  EXPECT_EQ(ecf.Porta(), "COM3");
  EXPECT_FALSE(ecf.Ativo());
  mudo.Finish();
  impressora.Finish();
}

TEST(BuscaECF, ActivationWithASearchThatFindsNothingIsRefused) {
  testing::RegistrarDriverECFTeste();
  TempDir pasta;
  TOrvoECF ecf;
  ecf.Device().MapaPortas = {{"COM1", (pasta / "nao-existe").string()}};
  ecf.SetModelo(kModeloECFTeste);
  ecf.SetPorta("PROCURAR");
  // No port of this machine answers the test driver.
  ecf.Device().ProvarPorta = [](const std::string&) { return ENOENT; };
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "Porta não definida");
  EXPECT_FALSE(ecf.Ativo());
  EXPECT_EQ(ecf.Porta(), "PROCURAR");
  EXPECT_FALSE(std::filesystem::exists("PROCURAR"));
}

}  // namespace
}  // namespace orvo::ecf
