// The older NFS-e component through the program (UsarPadraoNac=0), as a shop of Palmas/TO (WebISS
// 2.02) tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=1721000`, then `make run` on the
// settings it wrote (its city list naming the city of the local homologation service, the shipped
// provider file, WebISS's schemas of the program folder). An RPS sent synchronously comes back as
// the city's NFS-e, saved under NFs; sent asynchronously it is answered from the batch query, the
// provider having no situation query; a batch is queried with a consult form whose password never
// reaches the command log; an RPS issued before is refused with the city's code, also after both
// programs restarted; the DANFSe after a send prints only with the preview setting; the monitor
// killed after the city issued a note loses it not, nor has it issued twice.
//
// A batch the city has not processed yet answers "OK: ": the city processes every batch at its
// reception, so that case runs against a city hall of the test's own
// (prefeitura_abrasf2_anterior_test_support.h).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "monitor/nfse/cidade_anterior_homologacao_test_support.h"
#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/nfse/prefeitura_abrasf2_anterior_test_support.h"
#include "monitor/tests/console_programa_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "tests/support/test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

// The answer's file line: a note saved under the program's NFs folder.
std::string ArquivoDaNota(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nArquivo   = (NFs/[^\r\n]*-nfse\\.xml)$")) ? m[1].str()
                                                                                                 : std::string();
}

// The example RPS of the service under another RPS number.
std::string RpsNumero(const std::string& formulario, int numero) {
  return std::regex_replace(formulario, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                            "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n",
                            std::regex_constants::format_first_only);
}

class NFSeAnteriorPrograma : public ::testing::Test {
 protected:
  // The service set up for the city, then the monitor on what it wrote (the send mode and other
  // settings over it).
  void Iniciar(const std::string& metodo_envio = "", const std::vector<std::pair<std::string, std::string>>& danfe = {}) {
    local.servico.Municipio(CidadeAnteriorDeTeste::kMunicipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    if (!metodo_envio.empty()) monitor.Set("NFSe", "MetodoEnvio", metodo_envio);
    for (const auto& [chave, valor] : danfe) monitor.Set("DANFE", chave, valor);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The monitor alone, restarted in that send mode.
  void Reiniciar(const std::string& metodo_envio) {
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", "MetodoEnvio", metodo_envio);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The example RPS the service wrote, under that RPS number.
  std::string Rps(int numero) {
    return RpsNumero(ReadFileBytes(local.servico.Exemplo(CidadeAnteriorDeTeste::kExemplo)), numero);
  }
  orvo::testing::CommandExchange CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")");
  }
  // The example RPS issued by Palmas over WebISS 2.02 (`arquivo`: its note's file under NFs), then
  // the monitor restarted on the multi-provider component with a Ginfes city configured (an ABRASF
  // 1.00 layout).
  void NotaDePalmasSobGinfes(std::string& arquivo) {
    Iniciar();
    arquivo = ArquivoDaNota(Texto(CriarEnviar(Rps(41), "7").Answer));
    ASSERT_FALSE(arquivo.empty());
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", "UsarPadraoNac", "1");
    monitor.Set("NFSe", "CodMunicipio", "3501905");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void TearDown() override { local.Parar(); }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

// The settings the service wrote for the city: the older component, the shop's city list in the
// program folder naming the city's address, no folder of provider files (the shipped one), the
// WebISS 2.02 schemas of the program folder.
TEST_F(NFSeAnteriorPrograma, TheServiceSetsTheCityOfTheShippedProviderFile) {
  Iniciar();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string& linha :
       {std::string("UsarPadraoNac=0"), std::string("CodMunicipio=1721000"), "IniCfg=" + monitor.Folder().string(),
        std::string("IniProv=\r\n"), "Schemas=" + (monitor / "schemas" / "WebISS" / "2.02").string()})
    EXPECT_NE(ini.find(linha), std::string::npos) << linha << "\n" << ini;
  EXPECT_FALSE(fs::exists(monitor / "WebISSv2.ini"));
  const std::string lista = ReadFileBytes(monitor / "Cidades.ini");
  EXPECT_TRUE(std::regex_search(lista, std::regex("\r\n\\[1721000\\]\r\nProvedor=WebISSv2\r\nNome=Palmas\r\nUF=TO\r\n"
                                                  "NomeURL_H=https://127\\.0\\.0\\.1:[0-9]+/s[0-9]+/webiss/ws/nfse\\.asmx\r\n")))
      << lista.substr(0, 400);
  // The other municipalities of the shipped list stay as shipped.
  EXPECT_NE(lista.find("NomeURL_P=https://vilhenaro.webiss.com.br/ws/nfse.asmx"), std::string::npos);
  // Every older-component city of the service is named by the same list at its own address, under
  // the provider the shipped list gives it, with its example RPS beside the service's files.
  for (const LinhaCidadeAnterior& l : LinhasCidadesAnteriores()) {
    SCOPED_TRACE(l.municipio);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lista, m, std::regex("\r\n\\[" + l.municipio + "\\]\r\n([^\\[]*)")));
    const std::string secao = m.str(1);
    EXPECT_NE(secao.find("Provedor=" + l.provedor + "\r\n"), std::string::npos) << secao;
    // A city published on plain HTTP is served on it.
    for (const char* chave : {"NomeURL_H=", "NomeURL_P="})
      EXPECT_TRUE(std::regex_search(secao, std::regex(std::string("(^|\r\n)") + chave + "https?://127\\.0\\.0\\.1:[0-9]+/")))
          << chave << secao;
    EXPECT_EQ(ReadFileBytes(local.servico.Exemplo(l.exemplo)), l.formulario);
  }
}

TEST_F(NFSeAnteriorPrograma, ASynchronousSendAnswersTheCitysNfseSavedUnderNFs) {
  Iniciar();
  const orvo::testing::CommandExchange troca = CriarEnviar(Rps(41), "007");
  // The block as the handler wrote it (the shell ends the file with one line break), no "OK: ";
  // the batch number as the city read it.
  ASSERT_TRUE(troca.Answer.ends_with("-nfse.xml\r\n")) << troca.Answer << local.servico.Saida();
  const std::string resposta = Texto(troca.Answer);
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = \r\n"
                      "Arquivo   = " + arquivo);
  const std::string nota = orvo::testing::ReadFileBytes(monitor / arquivo);
  EXPECT_NE(nota.find("<Numero>1001</Numero>"), std::string::npos) << nota;
  // The note is the one sent: the provider as the city registered it, the taker, the service and
  // the values of the RPS, the city's own values worked out from them.
  for (const char* dado :
       {"<RazaoSocial>EMPRESA TESTE LTDA</RazaoSocial>", "<InscricaoMunicipal>12345</InscricaoMunicipal>",
        "<OrgaoGerador><CodigoMunicipio>1721000</CodigoMunicipio><Uf>TO</Uf></OrgaoGerador>",
        "<BaseCalculo>100.00</BaseCalculo>", "<ValorIss>2.00</ValorIss>", "<ValorLiquidoNfse>100.00</ValorLiquidoNfse>",
        "<Numero>41</Numero>", "<Serie>A1</Serie>", "<ValorServicos>100.00</ValorServicos>",
        "<ItemListaServico>01.07</ItemListaServico>", "<Discriminacao>Suporte tecnico</Discriminacao>",
        "<Cpf>12345678909</Cpf>", "<RazaoSocial>Cliente Teste</RazaoSocial>", "<Endereco>Rua B</Endereco>",
        "<Cep>77001000</Cep>"})
    EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  // In the shape of WebISS's published schema.
  const auto esquema = orvo::testing::RunCommand(
      "xmllint --noout --nonet --schema '" +
          (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "WebISS" / "nfse_v2_02.xsd").string() + "' '" +
          (monitor / arquivo).string() + "'",
      true);
  EXPECT_EQ(esquema.status, 0) << esquema.output;
  EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
  // Without the preview setting nothing prints.
  EXPECT_TRUE(troca.Jobs.empty());
  EXPECT_TRUE(troca.Previews.empty());
}

// Asynchronous on a provider without the batch-situation query: the batch query alone brings the
// note, the block with the batch sent, the city's protocol and the note's file as its key.
TEST_F(NFSeAnteriorPrograma, AnAsynchronousSendAsksTheBatchQueryAlone) {
  Iniciar("1");
  const std::string resposta = Texto(CriarEnviar(Rps(41), "8").Answer);
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << monitor.Log();
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 8\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  EXPECT_TRUE(std::filesystem::exists(monitor / arquivo));
}

// A consult form given inline carries the city-hall password: the command log keeps the command
// with the password masked; the batch sent before is answered with its note.
TEST_F(NFSeAnteriorPrograma, TheConsultFormsPasswordNeverReachesTheCommandLog) {
  Iniciar();
  ASSERT_TRUE(Texto(CriarEnviar(Rps(41), "9").Answer).starts_with("Sucesso   = 1\r\n"));
  const orvo::testing::CommandExchange troca =
      monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa Teste\\x0D\\x0A[ide]\\x0D\\x0A"
                      "UsuarioWeb=loja\\x0D\\x0ASenhaWeb=s3gr3d0-da-prefeitura\",1,9)");
  EXPECT_TRUE(Texto(troca.Answer).starts_with("Sucesso   = 1\r\nLote      = 9\r\nProtocolo = 1\r\nNumero    = 1001\r\n"))
      << Texto(troca.Answer);
  const std::string log = Texto(monitor.Log());
  EXPECT_NE(log.find("NFSE.Consultar"), std::string::npos) << log;
  EXPECT_NE(log.find("SenhaWeb="), std::string::npos) << log;
  EXPECT_EQ(log.find("s3gr3d0-da-prefeitura"), std::string::npos) << log;
}

// The DANFSe after a send: nothing without the preview setting; with it and "PDF", one PDF a note
// in NFs/PDF.
// The texts keep their accents with "[NFSe] RetirarAcentos=0" (the city's schema takes UTF-8 text):
// the city issues the note with the description as written; by default the accents are taken out.
TEST_F(NFSeAnteriorPrograma, TheAccentsStayWithRetirarAcentosOff) {
  Iniciar();
  const auto enviar = [&](int numero) {
    const std::string formulario = std::regex_replace(Rps(numero), std::regex("Discriminacao=Suporte tecnico"),
                                                      "Discriminacao=Manutenção elétrica");
    const std::string resposta = Texto(CriarEnviar(formulario, std::to_string(numero)).Answer);
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    return arquivo.empty() ? std::string() : ReadFileBytes(monitor / arquivo);
  };
  const std::string sem_acentos = enviar(61);
  EXPECT_NE(sem_acentos.find("<Discriminacao>Manutencao eletrica</Discriminacao>"), std::string::npos) << sem_acentos;
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "RetirarAcentos", "0");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string com_acentos = enviar(62);
  EXPECT_NE(com_acentos.find("<Discriminacao>Manutenção elétrica</Discriminacao>"), std::string::npos) << com_acentos;
}

TEST_F(NFSeAnteriorPrograma, ThePreviewSettingWithPdfWritesTheNotesPdf) {
  Iniciar("", {{"MostraPreview", "1"}, {"Modelo", "1"}});
  const orvo::testing::CommandExchange troca = CriarEnviar(Rps(41), "7");
  ASSERT_TRUE(Texto(troca.Answer).starts_with("Sucesso   = 1\r\n")) << Texto(troca.Answer);
  std::vector<std::filesystem::path> pdfs;
  for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs/PDF"))
    if (e.is_regular_file() && e.path().extension() == ".pdf") pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_TRUE(pdfs[0].filename().string().ends_with("-nfse.pdf")) << pdfs[0];
  // The DANFSe shows the note with the data sent.
  const std::string texto = TextoDoPdf(orvo::testing::ReadFileBytes(pdfs[0]));
  EXPECT_EQ(texto.find("<CodigoMunicipio>"), std::string::npos) << texto;
  for (const char* dado :
       {"1001", "EMPRESA TESTE LTDA", "Quadra 104 Norte", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_TRUE(troca.Jobs.empty());
}

// An RPS the city issued before is refused with the city's code E10 and its message, sent
// synchronously and in a batch, and
// no number is spent: the next RPS gets the next number. A request the city's schema refuses (a
// description longer than WebISS's 2,000 characters) is refused too.
TEST_F(NFSeAnteriorPrograma, ARepeatedRpsIsRefusedWithTheCitysCode) {
  Iniciar();
  ASSERT_TRUE(Texto(CriarEnviar(Rps(41), "1").Answer).find("Numero    = 1001\r\n") != std::string::npos);
  for (const char* modo : {"0", "1"}) {
    SCOPED_TRACE(std::string("MetodoEnvio=") + modo);
    if (std::string(modo) == "1") Reiniciar(modo);
    const std::string recusa = Texto(CriarEnviar(Rps(41), "2").Answer);
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nCodigo    = ") + CidadeAnteriorDeTeste::kRpsJaInformado + "\r\n"),
              std::string::npos)
        << recusa;
    EXPECT_NE(recusa.find(CidadeAnteriorDeTeste::kMensagemRpsJaInformado), std::string::npos) << recusa;
  }
  const std::string longa = Texto(CriarEnviar(std::regex_replace(Rps(43), std::regex("\r\nDiscriminacao=[^\r]*"),
                                                                 "\r\nDiscriminacao=" + std::string(2100, 'x')),
                                              "3")
                                      .Answer);
  EXPECT_TRUE(longa.starts_with("Sucesso   = 0\r\n")) << longa;
  const std::string seguinte = Texto(CriarEnviar(Rps(42), "4").Answer);
  EXPECT_NE(seguinte.find("Numero    = 1002\r\n"), std::string::npos) << seguinte;
}

// The DANFSe of the Palmas note of the example RPS: its number, its own taker, service and amount.
void ConferirDanfseDaNotaDePalmas(const fs::path& pdf) {
  const std::string texto = TextoDoPdf(orvo::testing::ReadFileBytes(pdf));
  for (const char* dado : {"1001", "Cliente Teste", "Suporte tecnico", "100,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("Tomador N"), std::string::npos) << texto;
}

// The names of the PDF files written under that folder.
std::vector<std::string> PdfsEscritos(const fs::path& pdfs) {
  std::vector<std::string> nomes;
  if (fs::exists(pdfs))
    for (const auto& e : fs::recursive_directory_iterator(pdfs))
      if (e.is_regular_file()) nomes.push_back(e.path().filename().string());
  return nomes;
}

// A shop that moved to the multi-provider component (a Ginfes city configured, an ABRASF 1.00
// layout) prints again a note Palmas issued over WebISS 2.02: the note names its municipality, so
// it is read with that city's layout and prints its own taker and values under its own name. A
// copy naming the configured city, whose reader finds none of the note's values where its layout
// puts them, is refused naming the file and the layout, on printing and on mailing, and nothing is
// written: never a DANFSe of zeros.
TEST_F(NFSeAnteriorPrograma, ANoteOfAnotherLayoutNeverPrintsAsAZeroValueDanfse) {
  std::string arquivo;
  ASSERT_NO_FATAL_FAILURE(NotaDePalmasSobGinfes(arquivo));

  const fs::path pdfs = monitor / "NFs" / "PDF";
  const auto escritos = [&pdfs]() { return PdfsEscritos(pdfs); };
  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + arquivo + ")").Answer), "OK: ");
  ASSERT_EQ(escritos(), std::vector<std::string>{"11222333000181-1721000-1001-nfse.pdf"});
  ConferirDanfseDaNotaDePalmas(pdfs / "11222333000181-1721000-1001-nfse.pdf");
  fs::remove_all(pdfs);

  orvo::testing::WriteFileBytes(
      monitor / "outra.xml",
      std::regex_replace(orvo::testing::ReadFileBytes(monitor / arquivo), std::regex("1721000"), "3501905"));
  const std::string recusa =
      "ERRO: Arquivo outra.xml: a NFS-e não é do leiaute Ginfes do município configurado ([NFSe] "
      "CodMunicipio=3501905): o seu leitor não acha nela os valores da nota; nenhum DANFSe foi impresso";
  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(outra.xml)").Answer), recusa);
  EXPECT_EQ(Texto(monitor.Command("NFSE.EnviarEmail(a@x.test,outra.xml)").Answer), recusa);
  EXPECT_EQ(escritos(), std::vector<std::string>{});
}

// The console's "Imprimir NFSe" prints as NFSE.Imprimir does under the same settings: the Palmas
// note under a Ginfes configuration of the multi-provider component shows its own taker and values,
// a copy naming the configured city whose values that reader does not find is refused with no PDF,
// and the command that follows prints the note it was given.
TEST_F(NFSeAnteriorPrograma, TheConsolesPrintOfANoteOfAnotherLayoutPrintsAsTheCommandDoes) {
  std::string arquivo;
  ASSERT_NO_FATAL_FAILURE(NotaDePalmasSobGinfes(arquivo));
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  const fs::path pdfs = monitor / "NFs" / "PDF";

  const std::optional<std::string> json = console.Pressionar("Button2", {(monitor / arquivo).string()}, "pComandos");
  ASSERT_TRUE(json);
  EXPECT_TRUE(std::regex_search(*json, std::regex("\"pdf\":\"/pdf/[0-9]+\""))) << *json;
  ASSERT_EQ(PdfsEscritos(pdfs), std::vector<std::string>{"11222333000181-1721000-1001-nfse.pdf"});
  ConferirDanfseDaNotaDePalmas(pdfs / "11222333000181-1721000-1001-nfse.pdf");
  fs::remove_all(pdfs);

  const fs::path outra = monitor / "outra.xml";
  orvo::testing::WriteFileBytes(
      outra, std::regex_replace(orvo::testing::ReadFileBytes(monitor / arquivo), std::regex("1721000"), "3501905"));
  EXPECT_EQ(PainelDoConsole(console.Pressionar("Button2", {outra.string()}, "pComandos")),
            "Arquivo " + outra.string() +
                ": a NFS-e não é do leiaute Ginfes do município configurado ([NFSe] CodMunicipio=3501905): o seu "
                "leitor não acha nela os valores da nota; nenhum DANFSe foi impresso");
  EXPECT_EQ(PdfsEscritos(pdfs), std::vector<std::string>{});

  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + arquivo + ")").Answer), "OK: ");
  EXPECT_EQ(PdfsEscritos(pdfs), std::vector<std::string>{"11222333000181-1721000-1001-nfse.pdf"});
}

// The RPS files the component saved under the folder for that RPS number ("<issuer>-<municipality>-
// <n>-<série>-rps.xml" and the files beside it), by name.
std::vector<fs::path> ArquivosDoRps(const fs::path& pasta, int numero) {
  std::vector<fs::path> achados;
  const std::regex nome("^(?:[0-9]+-){0,2}" + std::to_string(numero) + "(?:-[0-9A-Za-z]+)?(-reenvio-[0-9]+)?-rps\\.xml$");
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file() && std::regex_match(e.path().filename().string(), nome)) achados.push_back(e.path());
  std::sort(achados.begin(), achados.end());
  return achados;
}

// The RPS file of the note the city issued is the shop's record of what was sent for it: the same
// RPS sent again with another description, refused as a repeat in each send mode, leaves that file
// as it was; the repeat's RPS goes beside it, and the answer says where. An RPS the city refused is
// replaced by its next send, as no note holds it.
TEST_F(NFSeAnteriorPrograma, ARefusedRepeatLeavesTheIssuedNotesRpsFileAsItWas) {
  Iniciar();
  const auto comDescricao = [](const std::string& formulario, const std::string& texto) {
    return std::regex_replace(formulario, std::regex("\r\nDiscriminacao=[^\r]*"), "\r\nDiscriminacao=" + texto);
  };
  ASSERT_NE(Texto(CriarEnviar(Rps(41), "1").Answer).find("Numero    = 1001\r\n"), std::string::npos);
  const std::vector<fs::path> emitidos = ArquivosDoRps(monitor.Folder(), 41);
  ASSERT_EQ(emitidos.size(), 1u);
  const fs::path emitido = emitidos[0];
  const std::string bytes = ReadFileBytes(emitido);
  const std::string nome = emitido.stem().string();
  const fs::path ao_lado = emitido.parent_path() / (nome.substr(0, nome.size() - 4) + "-reenvio-2-rps.xml");
  for (const char* modo : {"0", "1"}) {
    SCOPED_TRACE(std::string("MetodoEnvio=") + modo);
    if (std::string(modo) == "1") Reiniciar(modo);
    const std::string texto = std::string("Reenvio no modo ") + modo;
    const std::string recusa = Texto(CriarEnviar(comDescricao(Rps(41), texto), "2").Answer);
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_EQ(ReadFileBytes(emitido), bytes);
    ASSERT_TRUE(fs::exists(ao_lado)) << ao_lado;
    EXPECT_NE(ReadFileBytes(ao_lado).find(texto), std::string::npos);
    EXPECT_NE(recusa.find("\r\nAviso     = O arquivo "), std::string::npos) << recusa;
    EXPECT_NE(recusa.find(ao_lado.filename().string()), std::string::npos) << recusa;
  }
  // An RPS never issued (its description longer than the layout takes): the next send takes its name.
  const std::string longa = std::string(2100, 'x');
  for (const std::string& texto : {longa, longa + "y"}) {
    const std::string recusa = Texto(CriarEnviar(comDescricao(Rps(43), texto), "3").Answer);
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_EQ(recusa.find("Aviso"), std::string::npos) << recusa;
    for (const fs::path& arquivo : ArquivosDoRps(monitor.Folder(), 43))
      EXPECT_EQ(arquivo.filename().string().find("reenvio"), std::string::npos) << arquivo;
  }
}

// The example form with one key of a section given another value.
std::string ComChave(const std::string& formulario, const std::string& secao, const std::string& chave,
                     const std::string& valor) {
  const size_t inicio = formulario.find("[" + secao + "]\r\n");
  const size_t fim = std::min(formulario.find("\r\n[", inicio + 1), formulario.size());
  const std::string trecho = std::regex_replace(formulario.substr(inicio, fim - inicio),
                                                std::regex("\r\n" + chave + "=[^\r]*"), "\r\n" + chave + "=" + valor);
  return formulario.substr(0, inicio) + trecho + formulario.substr(fim);
}

// A number, amount or code of the form the reader cannot read refuses the RPS before anything is
// sent, naming the section, the key and the value: the city issues nothing (the next good RPS gets
// the city's first number), never a note for 0.00, the RPS number 0 or the default rate.
TEST_F(NFSeAnteriorPrograma, AnUnreadableValueOfTheFormIsRefusedBeforeTheSend) {
  Iniciar();
  const struct {
    const char* secao;
    const char* chave;
    const char* valor;
    const char* motivo;
    const char* do_guia;  // the guide's block showing this answer, if it shows one
  } casos[] = {
      {"ser", "ValorServicos", "abc", "não é um número", "nfse-anterior-valor-ilegivel"},
      {"ide", "Numero", "abc", "não é um número inteiro", nullptr},
      {"ser", "Aliquota", "x", "não é um número", nullptr},
      {"ser", "CodMun", "abc", "não é um código de município do IBGE (7 dígitos)", nullptr},
      // A flag outside its table: the note used to go out as of no optant of the Simples.
      {"ide", "SimplesNacional", "7", "não é um código da tabela", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    const std::string formulario = ComChave(Rps(41), c.secao, c.chave, c.valor);
    ASSERT_NE(formulario.find(std::string("\r\n") + c.chave + "=" + c.valor + "\r\n"), std::string::npos) << formulario;
    const std::string resposta = Texto(CriarEnviar(formulario, "3").Answer);
    EXPECT_EQ(resposta, std::string("ERRO: [") + c.secao + "] " + c.chave + "=\"" + c.valor + "\": " + c.motivo);
    if (c.do_guia) {
      EXPECT_EQ(resposta + "\r\n", FormularioDoLeiame(c.do_guia)) << "the guide's answer";
    }
  }
  // A form cut in the middle of a key: the keys never written used to go out as their defaults.
  const std::string rps = Rps(41);
  const size_t corte = rps.find("\r\nAliquota=");
  ASSERT_NE(corte, std::string::npos);
  EXPECT_EQ(Texto(CriarEnviar(rps.substr(0, corte + 6), "3").Answer),
            "ERRO: [ser] \"Aliq\": linha sem \"=\": o formulário está cortado ou malformado");
  EXPECT_NE(Texto(CriarEnviar(Rps(41), "4").Answer).find("Numero    = 1001\r\n"), std::string::npos);
  // The consult form cut the same way: the batch used to be asked for by an issuer without its name.
  const std::string consulta =
      Texto(monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARaz\",1,4)")
                .Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_NE(consulta.find("Mensagem  = [pre] \"Raz\": linha sem \"=\": o formulário está cortado ou malformado"),
            std::string::npos)
      << consulta;
}

// A form holding no RPS is refused with its own cause, before anything goes to the city, instead of
// the writer's check of the issuer's CNPJ the form never had.
TEST_F(NFSeAnteriorPrograma, AFormWithoutAnRpsIsRefusedWithItsOwnCause) {
  Iniciar();
  const std::string arquivo = (monitor / "rps.ini").string();
  const struct {
    const char* caso;
    const char* formulario;
    std::string resposta;
  } casos[] = {
      {"an empty file", "", "ERRO: Arquivo " + arquivo + ": o arquivo está vazio"},
      {"blanks only", " \r\n\t\r\n", "ERRO: Arquivo " + arquivo + ": o arquivo está vazio"},
      {"no section", "; nada a enviar\r\n", "ERRO: Arquivo " + arquivo + ": o formulário não traz nenhum RPS (nenhuma seção)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(Texto(CriarEnviar(c.formulario, "3").Answer), c.resposta);
  }
  EXPECT_EQ(Texto(monitor.Command("NFSE.CriarEnviar(\"\",3)").Answer), "ERRO: o formulário está vazio");
  EXPECT_FALSE(fs::exists(monitor / "NFs")) << "nothing sent, nothing saved";
  // The next form is the next command's whole: the example issues.
  EXPECT_NE(Texto(CriarEnviar(Rps(41), "4").Answer).find("Numero    = 1001\r\n"), std::string::npos);
}

// Both programs stopped and started again: the city still knows the note it issued — its batch
// query answers it, the same RPS is refused, the next RPS gets the next number.
TEST_F(NFSeAnteriorPrograma, TheRestartedServiceKeepsTheIssuedNote) {
  Iniciar();
  ASSERT_NE(Texto(CriarEnviar(Rps(41), "5").Answer).find("Numero    = 1001\r\n"), std::string::npos);
  local.Parar();
  Iniciar();
  const std::string consulta = Texto(
      monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa Teste\",1,5)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 5\r\nProtocolo = 1\r\nNumero    = 1001\r\n"))
      << consulta;
  const std::string recusa = Texto(CriarEnviar(Rps(41), "6").Answer);
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_NE(recusa.find(CidadeAnteriorDeTeste::kMensagemRpsJaInformado), std::string::npos) << recusa;
  EXPECT_NE(Texto(CriarEnviar(Rps(42), "7").Answer).find("Numero    = 1002\r\n"), std::string::npos);
}

// The monitor killed (SIGKILL, as a power cut would end it) after the city issued the note, at a
// step of the command's end: the note's files written but neither flushed nor answered, or the
// answer written but not yet delivered; in each send mode. Started again, the note is neither lost
// nor issued twice: the command is answered with its result or "Erro: Timeout" (never a failure
// saying no note was issued); the same RPS sent again is refused as issued before; the batch query
// by the city's protocol answers the note and saves its file; the next RPS gets the next number.
struct MorteDoMonitor {
  const char* passo;         // the step the monitor is killed at (ORVO_MONITOR_FALHAR_EM)
  const char* metodo_envio;  // "0" synchronous, "1" a batch
};

class NFSeAnteriorMorteDoMonitor : public NFSeAnteriorPrograma,
                                   public ::testing::WithParamInterface<MorteDoMonitor> {};

TEST_P(NFSeAnteriorMorteDoMonitor, AKillAfterTheCityIssuedLosesNoNoteNorIssuesItTwice) {
  monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", GetParam().passo);
  Iniciar(GetParam().metodo_envio);
  orvo::testing::WriteFileBytes(monitor / "rps.ini", Rps(41));
  monitor.Send("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",5)");
  const int situacao = monitor.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(situacao != -1 && WIFSIGNALED(situacao) && WTERMSIG(situacao) == SIGKILL) << situacao << monitor.Output();

  monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", "");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta = Texto(monitor.TakeAnswer("", std::chrono::seconds(10)));
  EXPECT_TRUE(resposta.starts_with("Erro: Timeout") || resposta.find("Numero    = 1001\r\n") != std::string::npos) << resposta;

  const std::string recusa = Texto(CriarEnviar(Rps(41), "6").Answer);
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_NE(recusa.find(CidadeAnteriorDeTeste::kMensagemRpsJaInformado), std::string::npos) << recusa;

  const std::string consulta = Texto(
      monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa Teste\",1,5)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 5\r\nProtocolo = 1\r\nNumero    = 1001\r\n")) << consulta;
  const std::string arquivo = ArquivoDaNota(consulta);
  ASSERT_FALSE(arquivo.empty()) << consulta;
  EXPECT_NE(ReadFileBytes(monitor / arquivo).find("<Numero>1001</Numero>"), std::string::npos) << arquivo;

  EXPECT_NE(Texto(CriarEnviar(Rps(42), "7").Answer).find("Numero    = 1002\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CadaPassoEModo, NFSeAnteriorMorteDoMonitor,
                         ::testing::Values(MorteDoMonitor{"antes_das_descargas", "0"},
                                           MorteDoMonitor{"resposta_gravada", "0"},
                                           MorteDoMonitor{"antes_das_descargas", "1"},
                                           MorteDoMonitor{"resposta_gravada", "1"}),
                         [](const ::testing::TestParamInfo<MorteDoMonitor>& i) {
                           return std::string(i.param.passo) + "_envio" + i.param.metodo_envio;
                         });

// What the city refuses before reading a request, as WebISS's service does: the batch the monitor
// sent (the copy the component saved, signed, in "Docs" under the program folder, under its batch
// number) posted again by hand to the city's address — as sent it is read
// (and its RPS refused as issued before); with the SOAP action of another operation, a value
// changed after signing, an element the schema does not take, an issuer who is not the
// certificate's holder, or without the client certificate, it is refused unread.
TEST_F(NFSeAnteriorPrograma, TheCityRefusesARequestWebISSWouldRefuse) {
  Iniciar();
  const std::string numeroDoLote = std::to_string(700000 + getpid() % 100000);
  ASSERT_NE(Texto(CriarEnviar(Rps(41), numeroDoLote).Answer).find("Numero    = 1001\r\n"), std::string::npos);
  const fs::path salvo = monitor / "Docs" / (numeroDoLote + "-env-lotS.xml");
  std::string lote = fs::exists(salvo) ? ReadFileBytes(salvo) : std::string();
  ASSERT_NE(lote.find("EnviarLoteRpsSincronoEnvio"), std::string::npos) << "no saved batch: " << lote;
  if (lote.starts_with("<?xml")) lote = lote.substr(lote.find("?>") + 2);
  std::smatch m;
  const std::string lista = ReadFileBytes(monitor / "Cidades.ini");
  ASSERT_TRUE(std::regex_search(lista, m, std::regex("\\[1721000\\][^\\[]*NomeURL_H=([^\r]*)")));
  const std::string url = m.str(1);
  const auto escapar = [](const std::string& t) {
    std::string r;
    for (const char c : t) r += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return r;
  };
  const auto postar = [&](const std::string& mensagem, const std::string& acao, bool certificado) {
    orvo::testing::WriteFileBytes(
        monitor / "pedido.xml",
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:nfse=\"http://nfse.abrasf.org.br\">"
        "<soap12:Body><nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>" +
            escapar("<cabecalho versao=\"2.02\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2.02</versaoDados></cabecalho>") +
            "</nfseCabecMsg><nfseDadosMsg>" + escapar(mensagem) +
            "</nfseDadosMsg></nfse:RecepcionarLoteRpsSincronoRequest></soap12:Body></soap12:Envelope>");
    return orvo::testing::RunCommand(
               "curl -s " +
                   (certificado ? "--cert-type P12 --cert '" + local.servico.Exemplo("empresa-teste.pfx").string() + ":1234' "
                                : std::string()) +
                   "--cacert '" + local.servico.Exemplo("ca.pem").string() +
                   "' -H 'Content-Type: application/soap+xml; charset=utf-8' -H 'SOAPAction: \"http://nfse.abrasf.org.br/" +
                   acao + "\"' --data-binary @'" + (monitor / "pedido.xml").string() + "' '" + url + "'",
               true)
        .output;
  };
  const struct {
    const char* caso;
    std::string mensagem;
    const char* acao;
    bool certificado;
    const char* resposta;  // what the answer holds
  } casos[] = {
      {"as the monitor sent it", lote, "RecepcionarLoteRpsSincrono", true, "RPS ja informado"},
      {"the action of another operation", lote, "RecepcionarLoteRps", true, "SOAP action"},
      {"a value changed after signing", std::regex_replace(lote, std::regex("Suporte tecnico"), "Suporte tecnicO"),
       "RecepcionarLoteRpsSincrono", true, "signature"},
      {"an element the schema does not take",
       std::regex_replace(lote, std::regex("</NumeroLote>"), "</NumeroLote><Extra>1</Extra>"),
       "RecepcionarLoteRpsSincrono", true, "schema"},
      {"an issuer who is not the certificate's holder",
       std::regex_replace(lote, std::regex("11222333000181"), "11222333000262"), "RecepcionarLoteRpsSincrono", true,
       "certificate's holder"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string resposta = postar(c.mensagem, c.acao, c.certificado);
    EXPECT_NE(resposta.find(c.resposta), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("ListaNfse"), std::string::npos) << resposta;
  }
  // Without the client certificate the connection itself is refused: no answer at all.
  EXPECT_EQ(postar(lote, "RecepcionarLoteRpsSincrono", false).find("Envelope"), std::string::npos);
  // None of them issued a note: the next RPS gets the next number.
  EXPECT_NE(Texto(CriarEnviar(Rps(42), "2").Answer).find("Numero    = 1002\r\n"), std::string::npos);
}

// An RPS of an ABRASF 2.04 city hall of the test's own, in the NFS-e INI form.
constexpr const char* kRpsAnteriorPrograma =
    "[ide]\r\nNumero=41\r\nSerie=A1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Empresa Teste\r\nCodMun=3550308\r\nUF=SP\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
    "CodMun=3550308\r\nUF=SP\r\nCEP=01001000\r\n"
    "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3550308\r\n"
    "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

// Asynchronous with a batch-situation query: a batch not processed yet answers "OK: " alone (never
// an empty file), prints nothing and leaves its protocol in the log; once processed the batch's
// block, its protocol trimmed and the note's file as its key.
TEST(NFSeAnteriorProgramaLotePendente, AnAsynchronousSendAnswersOnceTheBatchIsProcessed) {
  PrefeituraAbrasf2Anterior prefeitura;
  MonitorProgram monitor;
  for (const auto& [secao, chaves] : prefeitura.AjustesDoMonitor("1"))
    for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  orvo::testing::WriteFileBytes(monitor / "rps.ini", kRpsAnteriorPrograma);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const auto enviar = [&](const std::string& lote) {
    return monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")");
  };
  prefeitura.Situacao("2");
  const orvo::testing::CommandExchange pendente = enviar("7");
  EXPECT_EQ(pendente.Answer, "OK: \r\n");
  EXPECT_TRUE(pendente.Jobs.empty());
  EXPECT_TRUE(pendente.Previews.empty());
  EXPECT_NE(Texto(pendente.Log).find(PrefeituraAbrasf2Anterior::kProtocoloLote), std::string::npos)
      << Texto(pendente.Log);

  prefeitura.Situacao("4");
  const std::string resposta = Texto(enviar("8").Answer);
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 8\r\nProtocolo = " +
                          std::string(PrefeituraAbrasf2Anterior::kProtocoloLote) +
                          "\r\nNumero    = 501\r\nChave     = " + arquivo + "\r\nArquivo   = " + arquivo);
  EXPECT_TRUE(std::filesystem::exists(monitor / arquivo));
  EXPECT_TRUE(prefeitura.sefaz.Findings().empty()) << ::testing::PrintToString(prefeitura.sefaz.Findings());
  EXPECT_EQ(monitor.Stop(), "");
}

// Whether the file is marked as an issued note's: writable by no one.
bool SoLeitura(const fs::path& arquivo) {
  const fs::perms escrita = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (fs::status(arquivo).permissions() & escrita) == fs::perms::none;
}

// A batch the city had not processed when its send (batch 7 of RPS 41) was answered "OK: ", in
// a monitor started against that city; `ConfirmarPelaConsulta` has `NFSE.Consultar` find its note
// 501 once the city processed it, `Reenviar` sends the same RPS again with another description.
class NFSeAnteriorProgramaRpsConfirmado : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [secao, chaves] : prefeitura.AjustesDoMonitor("1"))
      for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    prefeitura.Situacao("2");
    ASSERT_EQ(Enviar(kRpsAnteriorPrograma, "7"), "OK: ");
    enviados = ArquivosDoRps(monitor.Folder(), 41);
    ASSERT_EQ(enviados.size(), 1u);
  }
  void TearDown() override {
    EXPECT_TRUE(prefeitura.sefaz.Findings().empty()) << ::testing::PrintToString(prefeitura.sefaz.Findings());
    EXPECT_EQ(monitor.Stop(), "");
  }
  std::string Enviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  void ConfirmarPelaConsulta() {
    prefeitura.Situacao("4");
    const std::string consulta = Texto(
        monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa "
                        "Teste\",778899,7)")
            .Answer);
    ASSERT_TRUE(consulta.starts_with("Sucesso   = 1\r\n")) << consulta;
    EXPECT_NE(consulta.find("\r\nNumero    = 501\r\n"), std::string::npos) << consulta;
  }
  std::string Reenviar() {
    return Enviar(std::regex_replace(std::string(kRpsAnteriorPrograma), std::regex("Suporte tecnico"), "Reenvio do RPS"),
                  "8");
  }

  PrefeituraAbrasf2Anterior prefeitura;
  MonitorProgram monitor;
  std::vector<fs::path> enviados;  // the RPS file the send saved
};

// A batch the city had not processed when its send was answered, confirmed later by
// `NFSE.Consultar`: the RPS file of the note the query answered becomes the issued note's record, as
// after a send answered with its note. The same RPS sent again, with another description, leaves
// that file as it was; its own RPS goes beside it, and the answer says where.
TEST_F(NFSeAnteriorProgramaRpsConfirmado, ABatchConfirmedByTheQueryKeepsItsRpsFile) {
  const fs::path rps = enviados[0];
  EXPECT_FALSE(SoLeitura(rps)) << rps;

  ConfirmarPelaConsulta();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(SoLeitura(rps)) << rps;

  const std::string bytes = ReadFileBytes(rps);
  const std::string reenvio = Reenviar();
  EXPECT_EQ(ReadFileBytes(rps), bytes);
  const std::string nome = rps.stem().string();
  const fs::path ao_lado = rps.parent_path() / (nome.substr(0, nome.size() - 4) + "-reenvio-2-rps.xml");
  ASSERT_TRUE(fs::exists(ao_lado)) << ao_lado;
  EXPECT_NE(ReadFileBytes(ao_lado).find("Reenvio do RPS"), std::string::npos);
  EXPECT_NE(reenvio.find("\r\nAviso     = O arquivo "), std::string::npos) << reenvio;
  EXPECT_NE(reenvio.find(ao_lado.filename().string()), std::string::npos) << reenvio;
}

// The month folder ("%Y%m") of the moment that many days before now, on this machine's clock (the
// program's).
std::string MesDeDiasAtras(int dias) {
  return orvo::testing::HoraLocal("%Y%m", std::time(nullptr) - static_cast<std::time_t>(dias) * 24 * 3600);
}

// A batch sent in another month than the one `NFSE.Consultar` confirms it in, the note naming
// neither: its RPS file, in the RPS folder of the month it was sent in (here moved there from
// today's, as a send forty days ago left it), is found there and marked as the issued note's. The
// same RPS sent again today leaves that file as it was, and its own RPS goes to today's folder.
TEST_F(NFSeAnteriorProgramaRpsConfirmado, ABatchSentInAnotherMonthAndConfirmedByTheQueryKeepsItsRpsFile) {
  // The same path with the month folder of forty days ago in place of today's.
  const std::string hoje = MesDeDiasAtras(0), antes = MesDeDiasAtras(40);
  ASSERT_NE(hoje, antes);
  const auto noMes = [&](const std::string& mes) {
    fs::path p;
    bool trocado = false;
    for (const fs::path& parte : enviados[0]) {
      p /= !trocado && parte == hoje ? fs::path(mes) : parte;
      trocado = trocado || parte == hoje;
    }
    return p;
  };
  const fs::path rps = noMes(antes);
  ASSERT_NE(rps, enviados[0]) << enviados[0] << " has no month folder " << hoje;
  fs::create_directories(rps.parent_path());
  fs::rename(enviados[0], rps);
  const std::string bytes = ReadFileBytes(rps);

  ConfirmarPelaConsulta();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(SoLeitura(rps)) << rps;
  // No other file, and the look made no month folder of its own.
  EXPECT_EQ(ArquivosDoRps(monitor.Folder(), 41), std::vector<fs::path>{rps});
  fs::path pastaDosMeses;
  for (const fs::path& parte : enviados[0]) {
    if (parte == hoje) break;
    pastaDosMeses /= parte;
  }
  std::vector<std::string> meses;
  for (const auto& e : fs::directory_iterator(pastaDosMeses))
    if (std::regex_match(e.path().filename().string(), std::regex("[0-9]{6}")))
      meses.push_back(e.path().filename().string());
  std::sort(meses.begin(), meses.end());
  EXPECT_EQ(meses, (std::vector<std::string>{antes, hoje})) << "beside " << rps;

  Reenviar();
  EXPECT_EQ(ReadFileBytes(rps), bytes);
  EXPECT_TRUE(SoLeitura(rps)) << rps;
  const std::vector<fs::path> depois = ArquivosDoRps(monitor.Folder(), 41);
  ASSERT_EQ(depois.size(), 2u) << ::testing::PrintToString(depois);
  const fs::path novo = depois[0] == rps ? depois[1] : depois[0];
  EXPECT_EQ(novo, enviados[0]);
  EXPECT_NE(ReadFileBytes(novo).find("Reenvio do RPS"), std::string::npos);
}

// A city hall answering every request with a reply that holds nothing of it — a well-formed
// document without receipt, situation or note, a web server's page, a reply cut short — on the
// synchronous and the asynchronous send and the batch query: each answer is a failure that says
// why (the start of what came back), and a send answers no protocol.
TEST(NFSeAnteriorProgramaRespostas, AReplyThatHoldsNothingOfTheRequestAnswersWhy) {
  PrefeituraAbrasf2Anterior prefeitura;
  const std::string envelope = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
  const std::string respostas[] = {envelope + "<ok/></soap:Body></soap:Envelope>",
                                   "<html><body><h1>502 Bad Gateway</h1></body></html>",
                                   envelope + "<ws:RecepcionarLoteRpsResponse><outputXML>&lt;EnviarLo"};
  for (const char* metodo_envio : {"0", "1"}) {
    SCOPED_TRACE(std::string("MetodoEnvio=") + metodo_envio);
    MonitorProgram monitor;
    for (const auto& [secao, chaves] : prefeitura.AjustesDoMonitor(metodo_envio))
      for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
    orvo::testing::WriteFileBytes(monitor / "rps.ini", kRpsAnteriorPrograma);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    for (const std::string& resposta : respostas) {
      SCOPED_TRACE(resposta);
      prefeitura.RespostaFixa(resposta);
      const std::string envio =
          Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",7)").Answer);
      EXPECT_TRUE(envio.starts_with("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\n")) << envio;
      EXPECT_NE(envio.find("\r\nMensagem  = Nenhum retorno reconhecido na resposta do webservice"), std::string::npos)
          << envio;
      EXPECT_NE(envio.find(resposta.substr(0, 15)), std::string::npos) << envio;
      const std::string consulta = Texto(
          monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa "
                          "Teste\",778899,7)")
              .Answer);
      EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
      EXPECT_NE(consulta.find("\r\nMensagem  = Nenhum retorno reconhecido na resposta do webservice"),
                std::string::npos)
          << consulta;
    }
    prefeitura.RespostaFixa("");
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// A city's NFS-e whose number does not read (a letter O for a zero) is no note issued: the send
// answers the failure naming the field, and no note is saved nor taken for the RPS; the next
// reply, with its number right, gives the note.
TEST(NFSeAnteriorProgramaRespostas, ANoteWhoseNumberDoesNotReadIsNoNoteIssued) {
  PrefeituraAbrasf2Anterior prefeitura;
  MonitorProgram monitor;
  for (const auto& [secao, chaves] : prefeitura.AjustesDoMonitor("0"))
    for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
  orvo::testing::WriteFileBytes(monitor / "rps.ini", kRpsAnteriorPrograma);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const auto enviar = [&] {
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",7)").Answer);
  };
  const auto notas = [&] {
    std::vector<fs::path> achadas;
    if (fs::exists(monitor / "NFs"))
      for (const auto& e : fs::recursive_directory_iterator(monitor / "NFs"))
        if (e.path().string().ends_with("-nfse.xml")) achadas.push_back(e.path());
    return achadas;
  };

  prefeitura.NumeroDaNfse("5O1");
  const std::string recusada = enviar();
  EXPECT_TRUE(recusada.starts_with("Sucesso   = 0\r\n")) << recusada;
  EXPECT_NE(recusada.find("Campo <InfNfse/Numero> com conteúdo inválido: \"5O1\""), std::string::npos) << recusada;
  EXPECT_EQ(recusada.find("Numero    = 5"), std::string::npos) << recusada;
  EXPECT_TRUE(notas().empty()) << ::testing::PrintToString(notas());

  prefeitura.NumeroDaNfse("501");
  const std::string emitida = enviar();
  EXPECT_TRUE(emitida.starts_with("Sucesso   = 1\r\n")) << emitida;
  EXPECT_NE(emitida.find("\r\nNumero    = 501\r\n"), std::string::npos) << emitida;
  EXPECT_EQ(notas().size(), 1u) << ::testing::PrintToString(notas());
  EXPECT_EQ(monitor.Stop(), "");
}

// The access key of a layout that sends one (Agili 1.00: the ChaveDigital of its batch and RPS) comes from the
// settings' [NFSe] WSChaveAcesso: without it the send stops before anything goes out, naming the
// key; with it the batch carries it, and the log never shows it. The provider file and city list
// are the test's own (no Agili file ships), the city a loopback that only records.
TEST(NFSeAnteriorProgramaChaveDeAcesso, TheSettingsAccessKeyReachesTheBatchOfALayoutThatSendsOne) {
  orvo::testing::TaxServiceStandIn cidade;
  cidade.ReplyFault("/agili", "soap:Receiver", "recebido");
  orvo::testing::TempDir pastas;
  orvo::testing::WriteFileBytes(pastas.path() / "Cidades.ini",
                                "[5104104]\r\nProvedor=Agili\r\nNome=Guaranta do Norte\r\nUF=MT\r\nNomeURL_H=" +
                                    cidade.Url("/agili") + "\r\nNomeURL_P=" + cidade.Url("/agili") + "\r\n");
  orvo::testing::WriteFileBytes(
      pastas.path() / "Agili.ini",
      "[Geral]\r\nVersaoSoap=1.1\r\nUseCertificado=1\r\n"
      "[NameSpace]\r\nProducao=http://www.agili.com.br/\r\nHomologacao=http://www.agili.com.br/\r\n"
      "[Assinar]\r\nRPS=0\r\nLote=0\r\n"
      "[XML]\r\nLayout=Agili\r\nVersaoXML=1.00\r\nVersaoDados=1.00\r\nNameSpace=http://www.agili.com.br/nfse_v_1.00.xsd\r\n"
      "[Schemas]\r\nValidar=0\r\n[SoapAction]\r\nRecepcionar=http://www.agili.com.br/RecepcionarLoteRps\r\n"
      "[URL_H]\r\nRecepcaoLoteRPS=%NomeURL_H%\r\n[URL_P]\r\nRecepcaoLoteRPS=%NomeURL_P%\r\n"
      "[Recepcionar]\r\nTexto1=<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
      "%DadosMsg%</soapenv:Body></soapenv:Envelope>\r\n[GrupoMsgRet]\r\nGrupoMsg=\r\n");
  const std::filesystem::path pki = orvo::testing::TestPkiDir();
  MonitorProgram monitor;
  for (const auto& [secao, chave, valor] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"WebService", "ArquivoCA", (pki / "ca.pem").string()}, {"WebService", "Ambiente", "1"},
           {"Certificado", "CryptLib", "1"}, {"Certificado", "HttpLib", "3"}, {"Certificado", "XmlSignLib", "4"},
           {"Certificado", "Caminho", (pki / "company.pfx").string()}, {"Certificado", "Senha", "1234"},
           {"NFSe", "CodMunicipio", "5104104"}, {"NFSe", "UsarPadraoNac", "0"}, {"NFSe", "Ambiente", "1"},
           {"NFSe", "MetodoEnvio", "1"}, {"NFSe", "IniCfg", pastas.path().string()},
           {"NFSe", "IniProv", pastas.path().string()}})
    monitor.Set(secao, chave, valor);
  const std::string formulario = std::regex_replace(std::string(kRpsAnteriorPrograma), std::regex("CodMun=[0-9]+"),
                                                    "CodMun=5104104");
  orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
  const auto enviar = [&]() {
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",7)").Answer);
  };

  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string sem_chave = enviar();
  EXPECT_NE(sem_chave.find("necessita que a propriedade: Configuracoes.Geral.Emitente.WebChaveAcesso seja informada"),
            std::string::npos)
      << sem_chave;
  EXPECT_TRUE(cidade.Requests().empty());
  EXPECT_EQ(monitor.Stop(), "");

  monitor.Set("NFSe", "WSChaveAcesso", "0123456789abcdef0123456789ABCDEF");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string com_chave = enviar();
  EXPECT_EQ(com_chave.find("WebChaveAcesso"), std::string::npos) << com_chave;
  ASSERT_EQ(cidade.Requests().size(), 1u) << com_chave;
  // Both the batch's provider and the RPS's carry it.
  const std::string corpo = cidade.Requests()[0].body;
  const std::regex chave("<ChaveDigital>0123456789abcdef0123456789ABCDEF</ChaveDigital>");
  EXPECT_EQ(std::distance(std::sregex_iterator(corpo.begin(), corpo.end(), chave), std::sregex_iterator()), 2) << corpo;
  EXPECT_EQ(monitor.Log().find("0123456789abcdef0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
