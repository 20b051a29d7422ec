// The roads of NFSE.CriarEnviar to a note the provider's send does not return, tried as a shop would
// against the local homologation service (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`, then the
// monitor on the settings it wrote): eISS hands out a token first, with the issuer's access key of
// the settings, and answers its import with nothing but an empty object and offers no query, so the
// answer says the batch was received without naming a note; a key eISS does not know stops the
// command at the token, before any batch goes out.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/eiss/cidade_eiss_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

class NFSeEstradasPrograma : public ::testing::Test {
 protected:
  // Both programs, the service set up for the municipality.
  void Iniciar(const char* municipio) {
    local.servico.Municipio(municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The form sent by command file; the answer, its " = " made "=".
  std::string Enviar(const std::string& formulario) {
    WriteFileBytes(monitor / "rps.ini", formulario);
    const orvo::testing::CommandExchange troca =
        monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",1)");
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeEstradasPrograma, EissIsAskedForItsTokenBeforeTheBatchAndItsImportNamesNoNote) {
  Iniciar(nfse::teste::CidadeeISSDeTeste::kCodigoMunicipio);
  const std::string exemplo = ReadFileBytes(local.servico.Exemplo("nfse-eiss-exemplo.ini"));
  ASSERT_FALSE(exemplo.empty());

  // The token asked with the settings' key, the batch imported with it: the answer says so, with
  // the provider, and names no note (neither a number nor a success block).
  const std::string importada = Enviar(exemplo);
  EXPECT_EQ(importada.rfind("OK: NFS-e: lote 1 recebido pelo provedor eISS, que não devolve o número da NFS-e "
                            "emitida nem oferece consulta",
                            0),
            0u)
      << importada << monitor.Log() << local.servico.Saida();
  EXPECT_EQ(importada.find("Sucesso"), std::string::npos) << importada;

  // The city keeps what it imported: the same RPS again is refused with its text, after a new token.
  const std::string repetida = Enviar(exemplo);
  EXPECT_EQ(Valor(repetida, "Sucesso"), "0") << repetida;
  EXPECT_NE(repetida.find("Nota 33 já importada."), std::string::npos) << repetida;
  EXPECT_EQ(monitor.Log().find(nfse::teste::CidadeeISSDeTeste::kChaveAcesso), std::string::npos);

  // A key the city does not know: refused at the token, and no batch goes out.
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "WSChaveAcesso", "chave-que-a-cidade-nao-conhece");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string recusada =
      Enviar(std::regex_replace(exemplo, std::regex("\\[ide\\]\r\nNumero=33"), "[ide]\r\nNumero=34"));
  EXPECT_EQ(Valor(recusada, "Sucesso"), "0") << recusada;
  EXPECT_NE(recusada.find("Mensagem=X999 - Chave inválida (pedido de token: nenhum RPS foi enviado)"),
            std::string::npos)
      << recusada;
  // With the right key again, RPS 34 was never imported: it is taken now.
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "WSChaveAcesso", nfse::teste::CidadeeISSDeTeste::kChaveAcesso);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string depois =
      Enviar(std::regex_replace(exemplo, std::regex("\\[ide\\]\r\nNumero=33"), "[ide]\r\nNumero=34"));
  EXPECT_EQ(depois.rfind("OK: NFS-e: lote 1 recebido pelo provedor eISS", 0), 0u) << depois;
}

}  // namespace
}  // namespace orvo::monitor::teste
