// The older NFS-e component through the program on SMARAPD's own layout, as a shop of Guarapari/ES
// tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3202405`, then `make run` on the settings it
// wrote (its city list naming the folder of the city's services, the shipped provider file
// "Smarapd.ini"), the example RPS the service wrote sent as it stands. The batch is the layout's
// only send: its receipt, then the batch query by that receipt, brings the city's NFS-e, saved
// under NFs and printed by NFSE.Imprimir with the data sent; NFSE.Consultar finds the batch again;
// an RPS converted before is refused with the city's text, also after both programs restarted; a
// wrong city-hall password is refused by the city and never travels or reaches the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidade_smarapd_homologacao_test_support.h"
#include "monitor/tests/nfse_cidades_proprias_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

class NFSeSmarapdPrograma : public NFSeCidadePropriaPrograma<CidadeSmarapdDeTeste> {
 protected:
  // The example RPS under that number, with another city-hall password where given.
  std::string Rps(int numero, const std::string& senha = "") {
    const std::string f = NFSeCidadePropriaPrograma::Rps(numero);
    return senha.empty() ? f : std::regex_replace(f, std::regex("\r\nSenhaWeb=[^\r]*"), "\r\nSenhaWeb=" + senha);
  }
  std::string Consultar(const std::string& lote) {
    return Texto(monitor
                     .Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0A"
                              "Razao=Empresa Teste\\x0D\\x0A[ide]\\x0D\\x0AUsuarioWeb=52998224725\\x0D\\x0A"
                              "SenhaWeb=homologa-guarapari\",1," +
                              lote + ")")
                     .Answer);
  }
};

// The service's settings for the city, and its example RPS sent as it stands: the receipt, then the
// batch query, answer the city's note, saved under NFs with the data sent; the password travels only
// as its digest and reaches neither the requests' log nor the command log.
TEST_F(NFSeSmarapdPrograma, TheExampleRpsIsIssuedAndItsBatchQueryAnswersTheNote) {
  Iniciar();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string linha : {"UsarPadraoNac=0", "CodMunicipio=3202405", "IniProv=\r\n", "MetodoEnvio=1"})
    EXPECT_NE(ini.find(linha), std::string::npos) << linha << "\n" << ini;
  EXPECT_FALSE(fs::exists(monitor / "Smarapd.ini"));
  EXPECT_TRUE(std::regex_search(ReadFileBytes(monitor / "Cidades.ini"),
                                std::regex("\r\n\\[3202405\\]\r\nProvedor=Smarapd\r\nNome=Guarapari\r\nUF=ES\r\n"
                                           "NomeURL_H=http://127\\.0\\.0\\.1:[0-9]+/s[0-9]+/tbwhomolog/services/\r\n")));

  const std::string resposta = CriarEnviar(Rps(41), "7");
  const std::string arquivo = ArquivoDaNotaDaCidade(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << local.servico.Saida();
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  const std::string nota = ReadFileBytes(monitor / arquivo);
  for (const char* dado :
       {"<tbnfd><nfdok numeronfd=\"1001\">", "<NumeroNota>1001</NumeroNota>", "<ChaveValidacao>GPR001001</ChaveValidacao>",
        "<NumeroRps>41</NumeroRps>", "<TimbreContribuinteLinha1>EMPRESA TESTE LTDA</TimbreContribuinteLinha1>",
        "<ClienteCNPJCPF>12345678909</ClienteCNPJCPF>", "<ClienteNomeRazaoSocial>Cliente Teste</ClienteNomeRazaoSocial>",
        "<ClienteEndereco>Rua B</ClienteEndereco>", "<ClienteCEP>29200000</ClienteCEP>",
        "<ClienteEmail>cliente@example.com</ClienteEmail>", "<Servico>Suporte tecnico</Servico>",
        "<ValorTotal>100.00</ValorTotal>", "<Aliquota>2.00</Aliquota>", "<ValorISSQN>2.00</ValorISSQN>"})
    EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  EXPECT_TRUE(nota.ends_with("</nfdok></tbnfd>")) << nota;

  const std::string consulta = Consultar("7");
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\n"))
      << consulta;
  const std::string log = Texto(monitor.Log());
  EXPECT_NE(log.find("NFSE.Consultar"), std::string::npos) << log;
  EXPECT_EQ(log.find(CidadeSmarapdDeTeste::kSenha), std::string::npos) << log;
  EXPECT_EQ(local.servico.Saida().find(CidadeSmarapdDeTeste::kSenha), std::string::npos);
}

// The older-component guide's worked example: its form is the example the service writes, and
// sent as the guide says it answers the guide's block.
TEST_F(NFSeSmarapdPrograma, TheGuidesWorkedExampleAnswersAsTheGuideSays) {
  Iniciar();
  ConferirExemploDoGuia(FormularioDoLeiame("nfse-smarapd.ini"), FormularioDoLeiame("resposta-nfse-smarapd.ini"));
}

// An RPS the city converted before is refused with its text, and no number is spent; both programs
// stopped and started again, the city still knows it: the same RPS is refused, its batch query
// answers the note, the next RPS gets the next number.
TEST_F(NFSeSmarapdPrograma, ARepeatedRpsIsRefusedAlsoAfterARestart) {
  Iniciar();
  ASSERT_NE(CriarEnviar(Rps(41), "1").find("Numero    = 1001\r\n"), std::string::npos);
  for (const bool reiniciado : {false, true}) {
    SCOPED_TRACE(reiniciado ? "restarted" : "running");
    if (reiniciado) {
      local.Parar();
      Iniciar();
      EXPECT_TRUE(Consultar("1").starts_with("Sucesso   = 1\r\nLote      = 1\r\nProtocolo = 1\r\nNumero    = 1001\r\n"));
    }
    const std::string recusa = CriarEnviar(Rps(41), "2");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nMensagem  = ") + CidadeSmarapdDeTeste::kRpsJaConvertido +
                          ": o RPS 41 serie 1 ja gerou a NFS-e 1001"),
              std::string::npos)
        << recusa;
    EXPECT_EQ(recusa.find("Arquivo"), std::string::npos) << recusa;
  }
  EXPECT_NE(CriarEnviar(Rps(42), "3").find("Numero    = 1002\r\n"), std::string::npos);
}

// What the city refuses before issuing: a wrong password (its digest is not the user's) and a query
// by a receipt it never gave; nothing is issued, the next good RPS gets the city's first number.
TEST_F(NFSeSmarapdPrograma, TheCityRefusesAWrongLoginAndAnUnknownReceipt) {
  Iniciar();
  const std::string senha = CriarEnviar(Rps(41, "outra-senha"), "1");
  EXPECT_TRUE(senha.starts_with("Sucesso   = 0\r\n")) << senha;
  EXPECT_NE(senha.find("Mensagem  = Erro: Usuario ou senha invalidos"), std::string::npos) << senha;
  EXPECT_EQ(Texto(monitor.Log()).find("outra-senha"), std::string::npos);
  const std::string recibo = Consultar("9");
  EXPECT_TRUE(recibo.starts_with("Sucesso   = 0\r\n")) << recibo;
  EXPECT_NE(CriarEnviar(Rps(41), "2").find("Numero    = 1001\r\n"), std::string::npos);
}

// The layout has no synchronous send: set to it, the send is refused before anything reaches the
// city, which then issues the same RPS as its first note.
TEST_F(NFSeSmarapdPrograma, TheSynchronousSendIsRefusedBeforeAnythingIsSent) {
  local.servico.Municipio(CidadeSmarapdDeTeste::kMunicipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", "0");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string sincrono = CriarEnviar(Rps(41), "1");
  EXPECT_EQ(sincrono.find("Sucesso   = 1"), std::string::npos) << sincrono;
  EXPECT_NE(sincrono.find("Mensagem  = A funcionalidade [Enviar Sincrono] não foi disponibilizada pelo provedor: Smarapd"),
            std::string::npos)
      << sincrono;
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "MetodoEnvio", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_NE(CriarEnviar(Rps(41), "2").find("Numero    = 1001\r\n"), std::string::npos);
}

// The saved note printed by NFSE.Imprimir: a DANFSe in NFs/PDF with the note's number, code, the
// provider as the city registered it, the taker, the service and the values sent.
TEST_F(NFSeSmarapdPrograma, TheSavedNotePrintsWithTheDataSent) {
  Iniciar();
  const std::string arquivo = ArquivoDaNotaDaCidade(CriarEnviar(Rps(41), "7"));
  ASSERT_FALSE(arquivo.empty());
  const orvo::testing::CommandExchange troca =
      monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
  ASSERT_EQ(Texto(troca.Answer), "OK: ");
  // Named as the note's file.
  const fs::path pdf = monitor / "NFs/PDF" / (fs::path(arquivo).stem().string() + ".pdf");
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
  for (const char* dado : {"00000001001", "GPR001001", "EMPRESA TESTE LTDA", "11.222.333/0001-81",
                           "Rua Joaquim da Silva Lima, 100", "Cliente Teste", "123.456.789-09", "Rua B, 5 - Centro",
                           "cliente@example.com", "Suporte tecnico", "100,00", "2,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("<"), std::string::npos) << texto;
}

}  // namespace
}  // namespace orvo::monitor::teste
