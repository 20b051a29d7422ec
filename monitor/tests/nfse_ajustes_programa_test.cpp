// The NFS-e settings as a shop changes them, tried through the monitor program against the local
// homologation service (`make sefaz-teste CONFIGURAR=1`, then `make run`): a city changed in
// "Vestrel_DFe.ini" while the monitor runs is the next command's city, whole; the DANFSe of a note
// issued in homologation says so, on both components, and the same note printed in production
// does not; the national DPS carries the series of the RPS form.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

constexpr const char* kAvisoDeHomologacao = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";

// The form sent by NFSE.CriarEnviar from a file of the program folder: the answer, its " = " made "=".
std::string Enviar(MonitorProgram& monitor, const std::string& formulario) {
  WriteFileBytes(monitor / "rps.ini", formulario);
  return std::regex_replace(
      Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
      std::regex(" *= "), "=");
}

// The README's national RPS under that number and series.
std::string RpsNacional(const std::string& numero, const std::string& serie = "") {
  std::string rps =
      std::regex_replace(FormularioDoLeiame("nfse.ini"), std::regex("\r\nNumero=321\r\n"), "\r\nNumero=" + numero + "\r\n");
  if (!serie.empty()) rps = std::regex_replace(rps, std::regex("\r\nSerie=1\r\n"), "\r\nSerie=" + serie + "\r\n");
  return rps;
}

// Every PDF below the folder, removed as it is read: the text of each.
std::vector<std::string> TextosDosPdfs(const fs::path& pasta) {
  std::vector<fs::path> pdfs;
  if (fs::exists(pasta))
    for (const auto& e : fs::recursive_directory_iterator(pasta))
      if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
  std::vector<std::string> textos;
  for (const fs::path& pdf : pdfs) {
    textos.push_back(TextoDoPdf(ReadFileBytes(pdf)));
    fs::remove(pdf);
  }
  return textos;
}

// A shop that edits the file's city while the monitor runs: the next command is the new city's
// whole (its provider, its layout, its key), and so is the one after a change back; never the road
// of the file's city run on the component of the city the monitor loaded.
TEST(NFSeAjustesPrograma, ACityChangedInTheFileIsTheNextCommandsCityWhole) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ASSERT_TRUE(local.Iniciar());
  const std::string paulistana = Enviar(monitor, RpsNacional("321"));
  ASSERT_EQ(Valor(paulistana, "Sucesso"), "1") << paulistana;
  EXPECT_NE(paulistana.find("Cidade  : Sao Paulo/SP"), std::string::npos) << paulistana;

  const CidadeNFSeDaHomologacao* outra =
      CidadeNFSeDoProvedor(nfse::TnfseProvedor::proIPM, nfse::TVersaoNFSe::ve101, false);
  ASSERT_NE(outra, nullptr);
  ASSERT_EQ(outra->metodosEnvio[0], '0');  // the send mode the monitor loaded serves both cities
  monitor.Set("NFSe", "CodMunicipio", outra->codigoIBGE);
  monitor.WriteSettings();
  const std::string ipm = Enviar(monitor, ReadFileBytes(local.servico.Exemplo(outra->exemplo)));
  EXPECT_EQ(Valor(ipm, "Sucesso"), "1") << ipm << monitor.Log();
  EXPECT_NE(ipm.find(std::string("Cidade  : ") + outra->nome), std::string::npos) << ipm;
  EXPECT_EQ(ipm.find("Sao Paulo"), std::string::npos) << ipm;
  EXPECT_EQ(ipm.find("PadraoNacional"), std::string::npos) << ipm;

  monitor.Set("NFSe", "CodMunicipio", "3550308");
  monitor.WriteSettings();
  const std::string de_volta = Enviar(monitor, RpsNacional("322"));
  EXPECT_EQ(Valor(de_volta, "Sucesso"), "1") << de_volta;
  EXPECT_EQ(Valor(de_volta, "Numero"), "2") << de_volta;
  EXPECT_EQ(Valor(de_volta, "Chave").substr(0, 7), "3550308") << de_volta;
}

// The component switched in the file (the older one loaded, the multi-provider one chosen after):
// the next RPS goes through the component the file names, to its city, never "no provider
// selected" of a component the load left unconfigured. (The schema folder, read at a load, is
// still the older layout's here: the national schema is not found there until the next load.)
TEST(NFSeAjustesPrograma, TheComponentSwitchedInTheFileSendsTheNextRps) {
  const LinhaCidadeAnterior* palmas = CidadeAnteriorDoMunicipio("1721000");
  ASSERT_NE(palmas, nullptr);
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.MunicipioDaCidadeAnterior(palmas->municipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", "0");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string anterior = Enviar(monitor, palmas->formulario);
  ASSERT_EQ(Valor(anterior, "Sucesso"), "1") << anterior;

  monitor.Set("NFSe", "UsarPadraoNac", "1");
  monitor.Set("NFSe", "CodMunicipio", "3550308");
  monitor.WriteSettings();
  const std::string nacional = Enviar(monitor, RpsNacional("321"));
  EXPECT_NE(nacional.find("Cidade  : Sao Paulo/SP\r\nProvedor: PadraoNacional"), std::string::npos) << nacional;
  EXPECT_EQ(nacional.find("Nenhum provedor selecionado"), std::string::npos) << nacional;

  // The schema folder the national settings name, loaded: the RPS is issued.
  monitor.Set("NFSe", "Schemas", (monitor / "schemas").string());
  monitor.WriteSettings();
  EXPECT_TRUE(Texto(monitor.Command("NFE.LerIni").Answer).starts_with("OK")) << monitor.Log();
  const std::string emitida = Enviar(monitor, RpsNacional("321"));
  EXPECT_EQ(Valor(emitida, "Sucesso"), "1") << emitida;
}

// A note a municipal provider issued in homologation prints with the homologation notice, on the
// multi-provider component (Ginfes) and on the older one (Palmas, WebISS 2.02); the same note
// printed again with the settings in production prints without it.
TEST(NFSeAjustesPrograma, AHomologationNoteOfAMunicipalProviderPrintsTheHomologationNotice) {
  struct Caso {
    const char* nome;
    bool anterior;
  };
  for (const Caso& caso : {Caso{"Ginfes", false}, Caso{"Palmas", true}}) {
    SCOPED_TRACE(caso.nome);
    ServicoEMonitor local;
    MonitorProgram& monitor = local.monitor;
    std::string formulario;
    if (caso.anterior) {
      const LinhaCidadeAnterior* palmas = CidadeAnteriorDoMunicipio("1721000");
      ASSERT_NE(palmas, nullptr);
      local.servico.MunicipioDaCidadeAnterior(palmas->municipio);
      formulario = palmas->formulario;
    } else {
      local.servico.Municipio(nfse::teste::CidadeGinfes::kCodigoIBGE);
    }
    ASSERT_FALSE(local.servico.Iniciar().empty());
    if (caso.anterior) monitor.Set("NFSe", "MetodoEnvio", "0");
    // The README's printing settings: the DANFSe of every note sent, as a PDF file.
    monitor.Set("DANFE", "MostraPreview", "1");
    monitor.Set("DANFE", "Modelo", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    if (!caso.anterior) formulario = ReadFileBytes(local.servico.Exemplo("nfse-ginfes-exemplo.ini"));
    const std::string resposta = Enviar(monitor, formulario);
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
    const std::string arquivo = Valor(resposta, "Arquivo");
    ASSERT_FALSE(arquivo.empty()) << resposta;

    std::vector<std::string> textos = TextosDosPdfs(monitor.Folder());
    const std::vector<std::string> previas = TextosDosPdfs(monitor.PreviewFolder());
    textos.insert(textos.end(), previas.begin(), previas.end());
    ASSERT_EQ(textos.size(), 1u) << resposta;
    EXPECT_NE(textos[0].find(kAvisoDeHomologacao), std::string::npos) << textos[0];

    // In production the same note prints as a valid one.
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", "Ambiente", "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
    const std::vector<std::string> producao = TextosDosPdfs(monitor.Folder());
    ASSERT_EQ(producao.size(), 1u);
    EXPECT_EQ(producao[0].find("HOMOLOGAÇÃO"), std::string::npos) << producao[0];
    // Back in homologation the reprint carries the notice again.
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", "Ambiente", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
    const std::vector<std::string> homologacao = TextosDosPdfs(monitor.Folder());
    ASSERT_EQ(homologacao.size(), 1u);
    EXPECT_NE(homologacao[0].find(kAvisoDeHomologacao), std::string::npos) << homologacao[0];
  }
}

// A shop numbering two series issues number N in each: the second DPS carries its own series (its
// id with it), which the environment takes as another DPS; a form without a series is series 1.
TEST(NFSeAjustesPrograma, TheNationalDpsCarriesTheFormsSeries) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ASSERT_TRUE(local.Iniciar());
  const std::string primeira = Enviar(monitor, RpsNacional("321"));
  ASSERT_EQ(Valor(primeira, "Sucesso"), "1") << primeira;
  const std::string segunda = Enviar(monitor, RpsNacional("321", "2"));
  ASSERT_EQ(Valor(segunda, "Sucesso"), "1") << segunda;
  EXPECT_NE(Valor(segunda, "Chave"), Valor(primeira, "Chave"));
  const std::string nota = ReadFileBytes(monitor / Valor(segunda, "Arquivo"));
  EXPECT_NE(nota.find("<serie>2</serie>"), std::string::npos) << nota.substr(0, 1200);
  EXPECT_NE(nota.find("Id=\"DPS355030821122233300018100002000000000000321\""), std::string::npos)
      << nota.substr(0, 1200);
  const std::string primeira_nota = ReadFileBytes(monitor / Valor(primeira, "Arquivo"));
  EXPECT_NE(primeira_nota.find("<serie>1</serie>"), std::string::npos);
  // Series 2's N again is its own repeat; a series the national schema refuses reaches no one.
  const std::string repetida = Enviar(monitor, RpsNacional("321", "2"));
  EXPECT_EQ(Valor(repetida, "Sucesso"), "0") << repetida;
  const std::string ruim = Enviar(monitor, RpsNacional("322", "A1"));
  EXPECT_TRUE(ruim.starts_with("ERRO: [ide] Serie=\"A1\": não é uma série de DPS")) << ruim;
  EXPECT_EQ(Valor(Enviar(monitor, RpsNacional("322")), "Numero"), "3");
}

// NFSE.Imprimir of an empty file, or of a note the monitor saved cut short, answers that cause (the
// parser's line of the cut), never that the file is an RPS; no DANFSe is written. On the older
// component (Palmas) and on the multi-provider one (the national note).
TEST(NFSeAjustesPrograma, PrintingAnEmptyOrCutNoteSaysSo) {
  for (const bool anterior : {true, false}) {
    SCOPED_TRACE(anterior ? "older component" : "multi-provider component");
    ServicoEMonitor local;
    MonitorProgram& monitor = local.monitor;
    std::string formulario = RpsNacional("321");
    if (anterior) {
      const LinhaCidadeAnterior* palmas = CidadeAnteriorDoMunicipio("1721000");
      ASSERT_NE(palmas, nullptr);
      local.servico.MunicipioDaCidadeAnterior(palmas->municipio);
      formulario = palmas->formulario;
      monitor.Set("NFSe", "MetodoEnvio", "0");
    }
    ASSERT_TRUE(local.Iniciar());
    const std::string resposta = Enviar(monitor, formulario);
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta;
    const std::string nota = ReadFileBytes(monitor / Valor(resposta, "Arquivo"));
    ASSERT_GT(nota.size(), 1200u);
    WriteFileBytes(monitor / "cortada.xml", nota.substr(0, 1200));
    WriteFileBytes(monitor / "vazia.xml", "");
    for (const auto& [arquivo, causa] : std::vector<std::pair<std::string, std::string>>{
             {"vazia.xml", "o arquivo está vazio"}, {"cortada.xml", "documento XML truncado"}}) {
      SCOPED_TRACE(arquivo);
      const std::string impressa =
          Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer);
      EXPECT_TRUE(impressa.starts_with("ERRO: Arquivo " + (monitor / arquivo).string() + ": " + causa)) << impressa;
      if (arquivo == "cortada.xml") {
        EXPECT_NE(impressa.find(" na linha "), std::string::npos) << impressa;
      }
      EXPECT_EQ(impressa.find("RPS"), std::string::npos) << impressa;
    }
    EXPECT_TRUE(TextosDosPdfs(monitor / "NFs" / "PDF").empty());
  }
}

// A form holding no RPS is refused with its own cause on the multi-provider component too, before
// anything goes to the city: a note of every default is no RPS the shop wrote.
TEST(NFSeAjustesPrograma, AFormWithoutAnRpsIsRefusedWithItsOwnCause) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ASSERT_TRUE(local.Iniciar());
  const std::string arquivo = (monitor / "rps.ini").string();
  for (const auto& [formulario, resposta] : std::vector<std::pair<std::string, std::string>>{
           {"", "ERRO: Arquivo " + arquivo + ": o arquivo está vazio"},
           {"; nada\r\n", "ERRO: Arquivo " + arquivo + ": o formulário não traz nenhum RPS (nenhuma seção)"}}) {
    SCOPED_TRACE(formulario);
    EXPECT_EQ(Enviar(monitor, formulario), resposta);
  }
  EXPECT_FALSE(fs::exists(monitor / "NFs")) << "nothing sent, nothing saved";
  const std::string emitida = Enviar(monitor, RpsNacional("321"));
  EXPECT_EQ(Valor(emitida, "Sucesso"), "1") << emitida;
}

}  // namespace
}  // namespace orvo::monitor::teste
