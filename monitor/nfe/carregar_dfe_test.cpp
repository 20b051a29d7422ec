// Loading documents given as XML text or as files into the main window's components: the NF-e
// kinds into the real NF-e component, the CT-e and MDF-e kinds through registered stand-in
// loaders; and the two helpers that write a text for the local page.
#include "monitor/core/carregar_dfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/notas_fiscais.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

TEST(StringIsXML, BothAngleBracketsAnywhere) {
  struct {
    const char* texto;
    bool xml;
  } casos[] = {
      {"<NFe/>", true}, {"a > b < c", true}, {"<", false}, {">", false}, {"/nfs/nota-nfe.xml", false}, {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(StringIsXML(c.texto), c.xml) << c.texto;
}

// A stand-in loader of a CT-e or MDF-e kind: XML text loads when it holds "<doc", a file when
// its content does; it counts what it loaded.
struct CarregadorFalso {
  int carregados = 0;
  std::vector<std::string> arquivos;
  TCarregadorDFe Carregador(bool com_quantidade) {
    TCarregadorDFe c;
    c.DeTexto = [this](const std::string& xml) { return Aceitar(xml); };
    c.DeArquivo = [this](const std::string& arquivo) {
      arquivos.push_back(arquivo);
      return Aceitar(ReadFileBytes(arquivo));
    };
    if (com_quantidade) c.Quantidade = [this] { return carregados; };
    return c;
  }
  bool Aceitar(const std::string& texto) {
    if (texto.find("<doc") == std::string::npos) return false;
    ++carregados;
    return true;
  }
};

class CarregarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    const fs::path amostras = SharedDataDir() / "samples" / "nfe";
    nfe_a = Copiar(amostras / "sped-nfe" / "nfe_layout4.xml", "a-nfe.xml");
    nfe_b = Copiar(amostras / "sped-da" / "mod55-nfe.xml", "b-nfe.xml");
    evento = Copiar(amostras / "sped-da" / "proccce.xml", "cce-evento.xml");
    nfe::TinutNFe inut;
    inut.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
    inut.cUF = 35;
    inut.ano = 24;
    inut.CNPJ = "11222333000181";
    inut.modelo = 55;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 20;
    inut.xJust = "Numeracao pulada por falha no sistema";
    inut.Versao = "4.00";
    inutilizacao = (dir / "inut.xml").string();
    WriteFileBytes(inutilizacao, inut.GerarXML());
    documento = (dir / "doc.xml").string();
    WriteFileBytes(documento, "<doc/>");
    invalido = (dir / "nada.xml").string();
    WriteFileBytes(invalido, "nenhum documento aqui");
    for (TDFeCarregar tipo : {TDFeCarregar::tDFeCTe, TDFeCarregar::tDFeEventoCTe, TDFeCarregar::tDFeMDFe,
                              TDFeCarregar::tDFeEventoMDFe})
      monitor.RegistrarCarregadorDFe(tipo, falso.Carregador(true));
    monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeInutCTe, falso.Carregador(false));
  }

  std::string Copiar(const fs::path& origem, const std::string& nome) {
    WriteFileBytes(dir / nome, ReadFileBytes(origem));
    return (dir / nome).string();
  }
  int NFes() { return ParteNFe(monitor).ComponenteNFe->NotasFiscais().Count(); }
  int Eventos() { return ParteNFe(monitor).ComponenteNFe->EventoNFe().Evento.Count(); }

  TempDir dir;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  CarregadorFalso falso;
  std::string nfe_a, nfe_b, evento, inutilizacao, documento, invalido;
};

TEST_F(CarregarFixture, NFeKindsLoadFromTextFileOrMaskIntoTheNFeComponent) {
  struct Caso {
    const char* nome;
    TDFeCarregar tipo;
    std::string parametro;
    std::string caminho;  // the in-out path afterwards ("antes" unless loaded from a file)
    int nfes, eventos;
  } casos[] = {
      {"NF-e text", TDFeCarregar::tDFeNFe, ReadFileBytes(nfe_a), "antes", 1, 0},
      {"NF-e file", TDFeCarregar::tDFeNFe, nfe_a, nfe_a, 1, 0},
      {"NF-e mask", TDFeCarregar::tDFeNFe, (dir / "*-nfe.xml").string(), (dir / "*-nfe.xml").string(), 2, 0},
      {"event text", TDFeCarregar::tDFeEventoNFe, ReadFileBytes(evento), "antes", 0, 1},
      {"event file", TDFeCarregar::tDFeEventoNFe, evento, evento, 0, 1},
      {"event mask", TDFeCarregar::tDFeEventoNFe, (dir / "*-evento.xml").string(), (dir / "*-evento.xml").string(), 0,
       1},
      {"voiding file", TDFeCarregar::tDFeInutNFe, inutilizacao, inutilizacao, 0, 0},
      {"GNRe does nothing", TDFeCarregar::tDFeGNRe, nfe_a, "antes", 0, 0},
  };
  for (const Caso& c : casos) {
    ParteNFe(monitor).ComponenteNFe->NotasFiscais().Clear();
    ParteNFe(monitor).ComponenteNFe->EventoNFe().Evento.Clear();
    std::string caminho = "antes";
    EXPECT_EQ(ExceptionMessage([&] { monitor.CarregarDFe(c.parametro, caminho, c.tipo); }), "") << c.nome;
    EXPECT_EQ(caminho, c.caminho) << c.nome;
    EXPECT_EQ(NFes(), c.nfes) << c.nome;
    EXPECT_EQ(Eventos(), c.eventos) << c.nome;
    for (int i = 0; i < NFes(); ++i)
      EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->NotasFiscais().Items(i)->NFe().infNFe.ID.size(), 47u) << c.nome;
  }
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->InutNFe().nNFFin, 20);
}

TEST_F(CarregarFixture, EachKindRaisesItsOwnMessage) {
  const std::string ausente = (dir / "ausente.xml").string();
  const std::string mascara = (dir / "*-cte.xml").string();
  // Why the file holds no document: it is no XML at all.
  const std::string motivo = " (nenhum elemento XML no texto na linha 1)";
  struct Caso {
    TDFeCarregar tipo;
    std::string parametro;
    std::string mensagem;
  } casos[] = {
      // Text with both angle brackets is taken as XML, even when it is none.
      {TDFeCarregar::tDFeNFe, "a < b > c", "Erro ao carregar a nfe."},
      {TDFeCarregar::tDFeEventoNFe, "a < b > c", "Erro ao carregar o evento da nota."},
      {TDFeCarregar::tDFeInutNFe, "a < b > c", "Erro ao carregar a inutilização da nota."},
      {TDFeCarregar::tDFeCTe, "a < b > c", "Erro ao carregar CTe"},
      {TDFeCarregar::tDFeEventoCTe, "a < b > c", "Erro ao carregar o evento do CTe"},
      {TDFeCarregar::tDFeInutCTe, "a < b > c", "Erro ao carregar inutilização do CTe"},
      {TDFeCarregar::tDFeMDFe, "a < b > c", "Erro ao carregar MDFe"},
      {TDFeCarregar::tDFeEventoMDFe, "a < b > c", "Erro ao carregar o evento do MDFe"},
      // A file its loader does not take.
      {TDFeCarregar::tDFeNFe, invalido, "Erro ao abrir o arquivo " + invalido + motivo},
      {TDFeCarregar::tDFeEventoNFe, invalido, "Erro ao abrir o arquivo " + invalido + motivo},
      {TDFeCarregar::tDFeInutNFe, invalido, "Erro ao abrir o arquivo " + invalido + motivo},
      {TDFeCarregar::tDFeCTe, invalido, "Erro ao abrir do arquivo do CTe " + invalido + motivo},
      {TDFeCarregar::tDFeEventoCTe, invalido, "Erro ao abrir o arquivo de Evento do CTe " + invalido + motivo},
      {TDFeCarregar::tDFeInutCTe, invalido, "Erro ao abrir o arquivo de Inutilização do CTe " + invalido + motivo},
      {TDFeCarregar::tDFeMDFe, invalido, "Erro ao abrir o arquivo do Manifesto: " + invalido + motivo},
      {TDFeCarregar::tDFeEventoMDFe, invalido, "Erro ao abrir o evento do MDFe " + invalido + motivo},
      // A missing file, or a mask that matches none; every kind reports it.
      {TDFeCarregar::tDFeNFe, ausente, "Arquivo " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeNFe, mascara, "Arquivo " + mascara + " não encontrado."},
      {TDFeCarregar::tDFeEventoNFe, ausente, "Arquivo " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeInutNFe, ausente, "Arquivo " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeCTe, ausente, "Arquivo do CTe " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeCTe, mascara, "Arquivo do CTe " + mascara + " não encontrado."},
      {TDFeCarregar::tDFeEventoCTe, ausente, "Arquivo " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeInutCTe, ausente, "Arquivo " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeMDFe, ausente, "Arquivo " + ausente + " não encontrado."},
      {TDFeCarregar::tDFeEventoMDFe, ausente, "Arquivo " + ausente + " não encontrado."},
      // Only the kinds that take a mask read one; for the others it names no file.
      {TDFeCarregar::tDFeMDFe, (dir / "*.xml").string(), "Arquivo " + (dir / "*.xml").string() + " não encontrado."},
  };
  for (const Caso& c : casos) {
    std::string caminho = "antes";
    EXPECT_EQ(ExceptionMessage([&] { monitor.CarregarDFe(c.parametro, caminho, c.tipo); }), c.mensagem)
        << static_cast<int>(c.tipo) << " " << c.parametro;
    EXPECT_EQ(caminho, "antes") << c.mensagem;
  }
  EXPECT_EQ(falso.carregados, 0);
}

TEST_F(CarregarFixture, OtherFamiliesLoadThroughTheirRegisteredLoaders) {
  std::string caminho = "antes";
  monitor.CarregarDFe("<doc/>", caminho, TDFeCarregar::tDFeEventoCTe);
  EXPECT_EQ(caminho, "antes");
  monitor.CarregarDFe(documento, caminho, TDFeCarregar::tDFeMDFe);
  EXPECT_EQ(caminho, documento);
  // The CT-e takes a mask: each file it matches, in name order.
  WriteFileBytes(dir / "2-cte.xml", "<doc n='2'/>");
  WriteFileBytes(dir / "1-cte.xml", "<doc n='1'/>");
  monitor.CarregarDFe((dir / "*-cte.xml").string(), caminho, TDFeCarregar::tDFeCTe);
  EXPECT_EQ(caminho, (dir / "*-cte.xml").string());
  EXPECT_EQ(falso.arquivos,
            (std::vector<std::string>{documento, (dir / "1-cte.xml").string(), (dir / "2-cte.xml").string()}));
  EXPECT_EQ(falso.carregados, 4);

  // A loader's own failure reaches the caller unchanged.
  TCarregadorDFe falha;
  falha.DeTexto = [](const std::string&) -> bool { throw std::runtime_error("Falha do leitor"); };
  falha.DeArquivo = falha.DeTexto;
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeCTe, falha);
  EXPECT_EQ(ExceptionMessage([&] { monitor.CarregarDFe(documento, caminho, TDFeCarregar::tDFeCTe); }),
            "Falha do leitor");

  // Without a loader of its family a kind cannot load.
  TEventLoop outro_loop;
  TfrmOrvoNfeMonitor sem_cte{outro_loop};
  EXPECT_EQ(ExceptionMessage([&] { sem_cte.CarregarDFe(documento, caminho, TDFeCarregar::tDFeCTe); }),
            "Carregamento de CTe não disponível");
}

TEST_F(CarregarFixture, ListStopsAtTheFirstEntryThatLoadsAndRaisesOnlyTheLastFailure) {
  const std::string ausente = (dir / "ausente.xml").string(), outro = (dir / "outro.xml").string();
  auto lista = [](std::vector<std::string> entradas) {
    orvo::rtl::TStringList l;
    for (auto& e : entradas) l.Add(e);
    return l;
  };
  std::string caminho = "antes";
  monitor.CarregarDFe(lista({ausente, nfe_a, nfe_b}), caminho, TDFeCarregar::tDFeNFe);
  EXPECT_EQ(caminho, nfe_a);
  EXPECT_EQ(NFes(), 1);

  caminho = "antes";
  EXPECT_EQ(ExceptionMessage([&] {
              monitor.CarregarDFe(lista({invalido, ausente}), caminho, TDFeCarregar::tDFeEventoNFe);
            }),
            "Arquivo " + ausente + " não encontrado.");
  EXPECT_EQ(ExceptionMessage([&] {
              monitor.CarregarDFe(lista({ausente, invalido}), caminho, TDFeCarregar::tDFeEventoNFe);
            }),
            "Erro ao abrir o arquivo " + invalido + " (nenhum elemento XML no texto na linha 1)");
  EXPECT_EQ(caminho, "antes");
  monitor.CarregarDFe(lista({}), caminho, TDFeCarregar::tDFeNFe);
  EXPECT_EQ(caminho, "antes");

  // A voiding request is one object: the first entry that loads ends the list.
  WriteFileBytes(outro, ReadFileBytes(inutilizacao));
  monitor.CarregarDFe(lista({inutilizacao, outro}), caminho, TDFeCarregar::tDFeInutNFe);
  EXPECT_EQ(caminho, inutilizacao);

  // A document kind goes on while its list stays empty (the stand-in loader accepts a
  // file and counts nothing until it does).
  CarregadorFalso vazio;
  TCarregadorDFe nada = vazio.Carregador(true);
  nada.DeArquivo = [](const std::string&) { return true; };
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeMDFe, nada);
  monitor.CarregarDFe(lista({documento, invalido}), caminho, TDFeCarregar::tDFeMDFe);
  EXPECT_EQ(caminho, invalido);
}

TEST_F(CarregarFixture, TextsForTheLocalPageAreWrittenInWindows1252) {
  const std::string xml = "<xMotivo>Rejeição</xMotivo>";
  monitor.LoadXML(xml, "mRecebido");
  EXPECT_EQ(ReadFileBytes(dir / "mRecebido-temp.xml"), "<xMotivo>Rejei\xE7\xE3o</xMotivo>");
  monitor.LoadXML("<b/>", "mRecebido");
  EXPECT_EQ(ReadFileBytes(dir / "mRecebido-temp.xml"), "<b/>");

  // A link planted under the name is replaced, never written through.
  TempDir fora;
  WriteFileBytes(fora / "alvo.txt", "intocado");
  fs::create_symlink(fora / "alvo.txt", dir / "temp.xml");
  monitor.ExibirResposta("Situação\nCStat=100");
  EXPECT_EQ(ReadFileBytes(fora / "alvo.txt"), "intocado");
  EXPECT_FALSE(fs::is_symlink(dir / "temp.xml"));
  EXPECT_EQ(ReadFileBytes(dir / "temp.xml"), "Situa\xE7\xE3o\r\nCStat=100\r\n");
  ASSERT_EQ(monitor.mResp.Count(), 3);
  EXPECT_EQ(monitor.mResp[0], xml);
  EXPECT_EQ(monitor.mResp[2], "Situação\nCStat=100");
}

}  // namespace
}  // namespace orvo::monitor
