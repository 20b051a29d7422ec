// Tinus's 2.03 city of the local homologation service (Ceara-Mirim) through the program: the note
// of an RPS sent is the national standard's NFS-e the city composed from that RPS (the DPS names
// the RPS's number and series and the issuer; the key opens with the city's municipality; the
// processing time is the moment of issue, not midnight), saved as the shop's record, and printed
// again by NFSE.Imprimir with the data sent; in both send modes the monitor takes with Tinus,
// also from a city answering inline in the operation's wrapper the published schema declares.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/cidade_abrasf2_generica_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "tests/support/relogio_brasilia.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// The text of the first element of that local name in the XML (any prefix).
std::string Elemento(const std::string& xml, const std::string& nome) {
  std::smatch m;
  return std::regex_search(xml, m, std::regex("<(\\w+:)?" + nome + "(\\s[^>]*)?>([^<]*)</(\\w+:)?" + nome + ">"))
             ? m.str(3)
             : std::string();
}

TEST(NFSeTinus203Programa, TheNoteIsTheNationalNfseOfTheRpsSentAndPrintsWhatWasSent) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio("2402600");
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  ASSERT_FALSE(local.servico.Iniciar().empty());
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo("nfse-tinus203-exemplo.ini"));
  ASSERT_FALSE(exemplo.empty());

  int rps = 801;
  for (const char* modo : {"0", "1"}) {
    SCOPED_TRACE(std::string("MetodoEnvio=") + modo);
    monitor.Set("NFSe", "MetodoEnvio", modo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string formulario =
        std::regex_replace(exemplo, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                           "[ide]\r\nNumero=" + std::to_string(rps) + "\r\n", std::regex_constants::format_first_only);
    WriteFileBytes(monitor / "rps.ini", formulario);
    const std::string resposta = std::regex_replace(
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
        std::regex(" *= "), "=");
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << local.servico.Saida();
    const std::string nota = ReadFileBytes(monitor / Valor(resposta, "Arquivo"));
    dfe::TOrvoXmlDocument documento;
    EXPECT_NO_THROW(documento.LoadFromXml(nota)) << nota.substr(0, 400);
    // The key of a note of Ceara-Mirim: its municipality, the issuer's CNPJ.
    std::smatch id;
    ASSERT_TRUE(std::regex_search(nota, id, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""))) << nota.substr(0, 400);
    const std::string chave = id.str(1);
    EXPECT_TRUE(chave.starts_with("2402600")) << chave;
    EXPECT_EQ(chave.substr(9, 14), "11222333000181") << chave;
    if (std::string(modo) == "0") {
      EXPECT_EQ(Valor(resposta, "Chave"), chave) << resposta;
    }
    // The DPS inside names the RPS sent and its issuer; the NFS-e was processed at the moment of
    // issue (today, Brasília time), not at midnight.
    EXPECT_EQ(Elemento(nota, "nDPS"), std::to_string(rps)) << nota;
    EXPECT_EQ(Elemento(nota, "serie"), "1") << nota;
    EXPECT_EQ(Elemento(nota, "cLocEmi"), "2402600") << nota;
    // Processed and issued at the moment of issue (today, Brasília time, with Brasília's offset),
    // not at midnight.
    for (const char* momento : {"dhProc", "dhEmi"}) {
      const std::string valor = Elemento(nota, momento);
      EXPECT_TRUE(valor.starts_with(orvo::testing::HoraDeBrasilia("%Y-%m-%d"))) << momento << " " << valor;
      EXPECT_TRUE(valor.ends_with("-03:00")) << momento << " " << valor;
      EXPECT_EQ(valor.find("T00:00:00"), std::string::npos) << momento << " " << valor;
    }
    // The issuer as the national register holds it in the city's municipality: the place of issue
    // (as the service names it) and the issuer's state are Ceara-Mirim's, and no postal code of
    // another city is invented.
    EXPECT_EQ(Elemento(nota, "xLocEmi"), "Ceara-Mirim") << nota;
    std::smatch emit;
    ASSERT_TRUE(std::regex_search(nota, emit, std::regex("<(\\w+:)?emit>[\\s\\S]*?</(\\w+:)?emit>"))) << nota;
    EXPECT_EQ(Elemento(emit.str(0), "cMun"), "2402600") << emit.str(0);
    EXPECT_EQ(Elemento(emit.str(0), "UF"), "RN") << emit.str(0);
    EXPECT_EQ(emit.str(0).find("01001000"), std::string::npos) << emit.str(0);
    EXPECT_EQ(Elemento(nota, "xNome").empty(), false) << nota;
    EXPECT_NE(nota.find("Desenvolvimento de sistema"), std::string::npos) << nota;
    EXPECT_NE(nota.find("Maria &amp; Filhos"), std::string::npos) << nota;

    // Printed again from the saved note, with the data sent.
    const fs::path pdf = monitor / "NFs" / "PDF" / (chave + "-nfse.pdf");
    fs::remove(pdf);
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Valor(resposta, "Arquivo") + ")").Answer), "OK: ");
    ASSERT_TRUE(fs::exists(pdf));
    const std::string danfse = TextoDoPdf(ReadFileBytes(pdf));
    for (const std::string& esperado : {std::string("Maria & Filhos"), std::string("Desenvolvimento de sistema"),
                                        std::string("1.000,00"), std::string("Loja de Teste Ltda"),
                                        std::string("11.222.333/0001-81")})
      EXPECT_NE(danfse.find(esperado), std::string::npos) << esperado << "\n" << danfse;
    EXPECT_EQ(danfse.find("01001-000"), std::string::npos) << danfse;
    // The note's verification code is its access key, printed whole in the heading's cell.
    std::string semBrancos = danfse;
    std::erase_if(semBrancos, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_NE(semBrancos.find("CódigodeVerificação:"), std::string::npos) << danfse;
    EXPECT_NE(semBrancos.find(chave), std::string::npos) << chave << "\n" << danfse;
    EXPECT_EQ(monitor.Stop(), "");
    ++rps;
  }
}

// Tinus's published schema also declares each answer held inline in the operation's wrapper
// ("EnviarLoteRpsSincronoEnvioResponse" holding "EnviarLoteRpsSincronoResposta"), where the
// service's city escapes it in "outputXML": a Tinus city answering so (its send, and its batch
// query on the asynchronous road) issues the RPS through the program all the same, the note named
// and saved, never "X202".
TEST(NFSeTinus203Programa, ACityAnsweringInsideThePublishedWrapperIssuesTheRps) {
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio("2402600");
  ASSERT_FALSE(local.servico.Iniciar().empty());
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo("nfse-tinus203-exemplo.ini"));
  ASSERT_FALSE(exemplo.empty());
  // The service's Tinus city, answering each answer element inline in "<message>Response".
  nfse::teste::LinhaCidadeAbrasf2 linha = nfse::teste::LinhaTinus203();
  linha.carregador = [carregador = linha.carregador](const nfse::teste::OperacaoAbrasf2& o, const std::string& caminho,
                                                     const fs::path& esquema, bool assinada) {
    nfse::teste::OperacaoDaCidade op = carregador(o, caminho, esquema, assinada);
    op.declaracaoResposta = std::string("xmlns=\"") + nfse::teste::kNameSpaceAbrasf2 + "\"";
    op.elementoResultado = "";
    return op;
  };
  linha.carga = orvo::testing::Carga::Inline;
  orvo::testing::TempDir registros;
  nfse::teste::CidadeAbrasf2Propria cidade(linha, registros.path());
  WriteFileBytes(monitor / ServicoNacionalNFSe::kTabelaDeMunicipios, cidade.TextoDaTabela());

  int rps = 901;
  for (const char* modo : {"0", "1"}) {
    SCOPED_TRACE(std::string("MetodoEnvio=") + modo);
    monitor.Set("NFSe", "MetodoEnvio", modo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    WriteFileBytes(monitor / "rps.ini",
                   std::regex_replace(exemplo, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                                      "[ide]\r\nNumero=" + std::to_string(rps) + "\r\n",
                                      std::regex_constants::format_first_only));
    const std::string resposta = std::regex_replace(
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)").Answer),
        std::regex(" *= "), "=");
    EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
    ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
    EXPECT_EQ(resposta.find("X202"), std::string::npos) << resposta;
    const std::string nota = ReadFileBytes(monitor / Valor(resposta, "Arquivo"));
    dfe::TOrvoXmlDocument documento;
    EXPECT_NO_THROW(documento.LoadFromXml(nota)) << nota.substr(0, 400);
    EXPECT_EQ(Elemento(nota, "nDPS"), std::to_string(rps)) << nota;
    EXPECT_EQ(monitor.Stop(), "");
    ++rps;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
