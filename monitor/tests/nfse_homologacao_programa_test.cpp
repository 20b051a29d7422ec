// The NFS-e of the national standard on one machine, as a new user tries it with the README: the
// local homologation service (the program of `make sefaz-teste`, run with --configurar on the
// monitor's program folder) and the monitor program started after it; the README's example RPS
// issued and printed, numbered after the last one, refused when its DPS comes again, queried and
// cancelled at the service; both programs restarted with what the service issued kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

class NFSeHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    // The README's printing settings: the DANFSe of every note sent, as a PDF file.
    monitor.Set("DANFE", "MostraPreview", "1");
    monitor.Set("DANFE", "Modelo", "1");
    IniciarTudo();
  }
  // `make sefaz-teste CONFIGURAR=1` then `make run` in one program folder.
  void IniciarTudo() { ASSERT_TRUE(local.Iniciar()); }
  void PararTudo() { local.Parar(); }
  // The README's RPS under that number, sent: the exchange.
  orvo::testing::CommandExchange Enviar(const std::string& numero = "321") {
    const std::string rps = std::regex_replace(FormularioDoLeiame("nfse.ini"), std::regex("\r\nNumero=321\r\n"),
                                               "\r\nNumero=" + numero + "\r\n");
    WriteFileBytes(monitor / "nfse.ini", rps);
    return monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "nfse.ini").string()) + ",1)");
  }
  // The NFS-e component, as a program other than the monitor sets it up on the municipality
  // table the service wrote into the program folder.
  nfse::TOrvoNFSeX& Componente() {
    if (!componente_) {
      componente_ = std::make_unique<nfse::TOrvoNFSeX>();
      nfse::teste::PrepararComponenteNacional(*componente_, pasta_.path(), monitor / "OrvoNFSeXServicos.ini");
    }
    return *componente_;
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ServicoDeHomologacao& servico = local.servico;
  orvo::testing::TempDir pasta_;  // the component's files

 private:
  std::unique_ptr<nfse::TOrvoNFSeX> componente_;
};

// The README's NFS-e example end to end: the note issued with its number and net value, its
// DANFSe as a PDF with the net value, the ISS and the QR code of its link; the next RPS the next
// number, the same DPS again refused with the duplicate code and the key of the note issued;
// the note found by its key and by its DPS, its DANFSe downloaded and the note cancelled once at
// the service; both programs
// restarted, what the service issued is kept.
TEST_F(NFSeHomologacaoPrograma, TheReadmeExampleIsIssuedNumberedPrintedAndKept) {
  // The example RPS the service writes for the user is the README's.
  EXPECT_EQ(ReadFileBytes(servico.Exemplo("nfse-exemplo.ini")), FormularioDoLeiame("nfse.ini"));

  const orvo::testing::CommandExchange primeira = Enviar();
  const std::string resposta = Texto(primeira.Answer);
  ASSERT_TRUE(resposta.starts_with("Requisição\r\nAmbiente: 2\r\nCidade  : Sao Paulo/SP\r\n")) << resposta;
  EXPECT_NE(resposta.find("\r\nSucesso   = 1\r\nLote      = 1\r\nProtocolo = \r\nNumero    = 1\r\n"), std::string::npos)
      << resposta;
  const std::string chave = Valor(std::regex_replace(resposta, std::regex(" *= "), "="), "Chave");
  ASSERT_EQ(chave.size(), 50u) << resposta;
  const std::string nota = ReadFileBytes(monitor / Valor(std::regex_replace(resposta, std::regex(" *= "), "="), "Arquivo"));
  // The values the environment computed: 1000.00 less the withheld IRRF, CSLL, PIS and COFINS.
  EXPECT_NE(nota.find("<valores><vBC>1000.00</vBC><pAliqAplic>5.00</pAliqAplic><vISSQN>50.00</vISSQN>"
                      "<vTotalRet>61.50</vTotalRet><vLiq>938.50</vLiq></valores>"),
            std::string::npos)
      << nota;

  // Its DANFSe, as the printing settings ask, with the net value, the ISS and the note's link.
  const fs::path pdf = monitor / "NFs" / "PDF" / (chave + "-nfse.pdf");
  ASSERT_TRUE(fs::exists(pdf)) << resposta;
  const std::string danfse = TextoDoPdf(ReadFileBytes(pdf));
  EXPECT_NE(danfse.find("938,50"), std::string::npos) << danfse;
  EXPECT_NE(danfse.find("50,00"), std::string::npos) << danfse;
  EXPECT_NE(CodigosDoPdf(ReadFileBytes(pdf)).find("chave=" + chave), std::string::npos);

  EXPECT_EQ(Valor(std::regex_replace(Texto(Enviar("322").Answer), std::regex(" *= "), "="), "Numero"), "2");
  const std::string repetida = Texto(Enviar("321").Answer);
  EXPECT_NE(repetida.find("\r\nSucesso   = 0\r\n"), std::string::npos) << repetida;
  EXPECT_NE(repetida.find("\r\nCódigo  : " + std::string(nfse::teste::codigo::kDpsDuplicada) + "\r\n"),
            std::string::npos)
      << repetida;
  EXPECT_NE(repetida.find(chave), std::string::npos) << repetida;

  // At the service: the note by its key and by its DPS; its cancellation, once.
  nfse::TOrvoNFSeX& componente = Componente();
  componente.ConsultarNFSePorChave(chave);
  EXPECT_NE(componente.WebService().ConsultaNFSe().XmlRetorno().find("<nNFSe>1</nNFSe>"), std::string::npos);
  componente.ConsultarNFSePorRps("DPS355030821122233300018100001000000000000321", "", "");
  EXPECT_EQ(componente.WebService().ConsultaNFSeporRps().idNota, chave);
  // Its DANFSe download, the note printed as the monitor prints it.
  componente.ObterDANFSE(chave);
  EXPECT_TRUE(componente.WebService().ObterDANFSE().Sucesso);
  const fs::path baixado = Procurar(pasta_.path(), chave + "-nfse.pdf");
  ASSERT_FALSE(baixado.empty());
  EXPECT_NE(TextoDoPdf(ReadFileBytes(baixado)).find("938,50"), std::string::npos);
  EXPECT_NE(CodigosDoPdf(ReadFileBytes(baixado)).find("chave=" + chave), std::string::npos);
  const auto cancelar = [&]() -> const nfse::TNFSeEnviarEventoResponse& {
    nfse::TInfEvento evento;
    evento.pedRegEvento.tpAmb = 2;
    evento.pedRegEvento.verAplic = "Loja-1.0";
    evento.pedRegEvento.dhEvento = rtl::Now();
    evento.pedRegEvento.chNFSe = chave;
    evento.pedRegEvento.tpEvento = nfse::TtpEvento::teCancelamento;
    evento.pedRegEvento.cMotivo = 1;
    evento.pedRegEvento.xMotivo = "Erro na emissao";
    componente.EnviarEvento(evento);
    return componente.WebService().EnviarEvento();
  };
  EXPECT_TRUE(cancelar().SucessoCanc);
  const auto& segundo = cancelar();
  ASSERT_EQ(segundo.Erros.Count(), 1);
  EXPECT_EQ(segundo.Erros.Items(0)->Codigo, nfse::teste::codigo::kEventoRepetido);

  // Both programs again: the service keeps what it issued.
  PararTudo();
  IniciarTudo();
  const std::string de_novo = Texto(Enviar("321").Answer);
  EXPECT_NE(de_novo.find("\r\nCódigo  : " + std::string(nfse::teste::codigo::kDpsDuplicada) + "\r\n"),
            std::string::npos)
      << de_novo;
  EXPECT_EQ(Valor(std::regex_replace(Texto(Enviar("323").Answer), std::regex(" *= "), "="), "Numero"), "3");
}

// The DANFSe files the monitor wrote anywhere in its folder.
std::vector<fs::path> Danfses(const fs::path& pasta) {
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
  return pdfs;
}

// Only a note the service issued prints: a refused RPS (its DPS again, a form the schema refuses,
// an empty form) answers its failure and leaves no DANFSe, which would pass for an NFS-e with the
// RPS number on it, and the issued note's file as it was. A method the handler does not know is an
// error naming it.
TEST_F(NFSeHomologacaoPrograma, ARefusedRpsPrintsNothing) {
  const std::string emitida = Texto(Enviar().Answer);
  ASSERT_NE(emitida.find("\r\nSucesso   = 1\r\n"), std::string::npos) << emitida;
  const std::vector<fs::path> antes = Danfses(monitor.Folder());
  ASSERT_EQ(antes.size(), 1u);
  const fs::path nota = monitor / Valor(std::regex_replace(emitida, std::regex(" *= "), "="), "Arquivo");
  const std::string emitido = ReadFileBytes(nota);
  ASSERT_NE(emitido.find("<nNFSe>1</nNFSe>"), std::string::npos) << nota;

  const std::string leiame = FormularioDoLeiame("nfse.ini");
  const std::string fora_do_esquema = std::regex_replace(
      std::regex_replace(leiame, std::regex("\r\nNumero=321\r\n"), "\r\nNumero=324\r\n"),
      std::regex("\r\nItemListaServico=010101\r\n"), "\r\nItemListaServico=ABC\r\n");
  const struct {
    const char* caso;
    std::string rps;
    const char* codigo;  // the service's code in the answer; empty: refused before sending
  } casos[] = {
      {"its DPS again", leiame, nfse::teste::codigo::kDpsDuplicada},
      {"a service code the schema refuses", fora_do_esquema, "X800"},
      {"an empty form", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    WriteFileBytes(monitor / "nfse.ini", c.rps);
    const orvo::testing::CommandExchange r =
        monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "nfse.ini").string()) + ",1)");
    const std::string resposta = Texto(r.Answer);
    EXPECT_EQ(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
    EXPECT_TRUE(resposta.find("Sucesso   = 0") != std::string::npos || resposta.starts_with("ERRO: ")) << resposta;
    if (*c.codigo != '\0') {
      EXPECT_NE(resposta.find(c.codigo), std::string::npos) << resposta;
    }
    EXPECT_EQ(Danfses(monitor.Folder()), antes);
    EXPECT_EQ(ReadFileBytes(nota), emitido) << "the issued note's file is left whole";
    EXPECT_TRUE(r.Jobs.empty());
    EXPECT_TRUE(r.Previews.empty());
  }

  const std::string cancelar = Texto(monitor.Command("NFSE.Cancelar(" + Aspas((monitor / "nfse.ini").string()) + ")").Answer);
  EXPECT_EQ(cancelar, "ERRO: Comando inválido (NFSE.cancelar)");
}

// The service restarted on another port while the monitor runs: it rewrites the municipality
// table in the program folder, and the next NFS-e command reaches it there, without a settings
// reload or a restart of the monitor; the NF-e, its list read again, reaches it as well.
TEST_F(NFSeHomologacaoPrograma, TheNextRpsReachesTheServiceRestartedOnAnotherPort) {
  const std::string antes = Texto(Enviar("321").Answer);
  ASSERT_NE(antes.find("\r\nSucesso   = 1\r\n"), std::string::npos) << antes;
  ReiniciarNoutraPorta(servico);
  if (HasFatalFailure()) return;
  const std::string depois = Texto(Enviar("322").Answer);
  EXPECT_NE(depois.find("\r\nSucesso   = 1\r\n"), std::string::npos) << depois << monitor.Log();
  // The NF-e after the NFS-e, its service list read again, reaches the restarted service too.
  EXPECT_EQ(Texto(monitor.Command("NFE.LerIni").Answer), "OK: ");
  const std::string status = Texto(monitor.Command("NFE.StatusServico").Answer);
  EXPECT_NE(status.find("CStat=107"), std::string::npos) << status << monitor.Log();
}

}  // namespace
}  // namespace orvo::monitor::teste
