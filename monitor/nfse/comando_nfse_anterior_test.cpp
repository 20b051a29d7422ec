// The NFSE commands on the older NFS-e component, run on the monitor's own loop against an ABRASF
// 2.04 city hall of the stand-in: the batch number of a synchronous send (a number written with
// zeros, none, one that is no number), a form the reader cannot convert, and the batch query with
// its consult form (the issuer it names, what it leaves out, a situation reply with an error),
// also after UsarPadraoNac was switched on.
#include "monitor/nfse/comando_nfse_anterior.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "monitor/nfse/comando_nfse_test_support.h"
#include "monitor/nfse/componente_nfse_anterior.h"
#include "monitor/nfse/prefeitura_abrasf2_anterior_test_support.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"

namespace orvo::monitor {
namespace {

namespace pnfs = orvo::nfse_legacy;
using teste::PrefeituraAbrasf2Anterior;

// An RPS of the city in the NFS-e INI form: issuer, taker, service and values.
std::string FormularioRpsAnterior(const std::string& cod_mun_servico = "3550308") {
  return "[ide]\r\nNumero=41\r\nSerie=A1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Empresa Teste\r\nCodMun=3550308\r\nUF=SP\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
         "CodMun=3550308\r\nUF=SP\r\nCEP=01001000\r\n"
         "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=" +
         cod_mun_servico + "\r\nValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";
}

class ComandoNFSeAnteriorTest : public ::testing::Test {
 protected:
  // The monitor with the city's settings (synchronous unless asked), the RPS form in its folder.
  void Iniciar(const std::string& metodo_envio = "0") {
    // The multi-provider table of the program folder: the city on the national standard, so the
    // settings load also once UsarPadraoNac is switched on.
    programa = std::make_unique<teste::MonitorNFSeDeTeste>(
        prefeitura.AjustesDoMonitor(metodo_envio),
        "[PadraoNacional]\r\nVersao=1.00\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n");
    rps = (programa->Pasta() / "rps.ini").string();
    orvo::testing::WriteFileBytes(rps, FormularioRpsAnterior());
  }
  std::string Executar(const std::string& comando) { return programa->Executar(comando); }
  // The batch numbers the city received in the synchronous sends, in order.
  std::vector<std::string> LotesRecebidos() const {
    std::vector<std::string> lotes;
    for (const std::string& p : prefeitura.Pedidos("EnviarLoteRpsSincronoEnvio"))
      lotes.push_back(PrefeituraAbrasf2Anterior::Valor(p, "NumeroLote"));
    return lotes;
  }

  PrefeituraAbrasf2Anterior prefeitura;
  std::unique_ptr<teste::MonitorNFSeDeTeste> programa;
  std::string rps;
};

TEST_F(ComandoNFSeAnteriorTest, TheSynchronousBatchIsTheParameterAsAnIntegerOrTheDaysSerial) {
  Iniciar();
  const orvo::rtl::TLocalClock anterior =
      orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2027, 3, 1, 10, 0, 0, 0); });
  struct Caso {
    std::string lote, recebido;
  };
  for (const Caso& caso : {Caso{"007", "7"}, Caso{"0", "46447"}, Caso{"12", "12"}}) {
    SCOPED_TRACE(caso.lote);
    const std::string resposta = Executar("NFSE.CriarEnviar(\"" + rps + "\"," + caso.lote + ")");
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\nLote      = " + caso.recebido + "\r\n")) << resposta;
    ASSERT_FALSE(LotesRecebidos().empty());
    EXPECT_EQ(LotesRecebidos().back(), caso.recebido);
  }
  orvo::rtl::SetLocalClock(anterior);
  EXPECT_TRUE(prefeitura.sefaz.Findings().empty()) << ::testing::PrintToString(prefeitura.sefaz.Findings());
}

// A batch number that is no integer stops the send before anything is sent: the failure block
// naming the parameter, its batch, protocol and code empty. A form the reader cannot
// convert is no block: the shell's "ERRO: " with the conversion's text.
TEST_F(ComandoNFSeAnteriorTest, ABatchOrAFormThatIsNoNumberFailsBeforeTheSend) {
  Iniciar();
  struct Caso {
    std::string lote, resposta;
  };
  for (const Caso& caso : {Caso{"x", "Parâmetro 2 (lote)=\"x\": não é um número inteiro"},
                           Caso{"", "Parâmetro 2 (lote)=\"\": não é um número inteiro"}}) {
    SCOPED_TRACE(caso.lote);
    EXPECT_EQ(orvo::rtl::Cp1252ToUtf8(Executar("NFSE.CriarEnviar(\"" + rps + "\"," + caso.lote + ")")),
              "Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = \r\nMensagem  = " + caso.resposta + "\r\n");
  }
  orvo::testing::WriteFileBytes(rps, FormularioRpsAnterior("12x"));
  EXPECT_EQ(orvo::rtl::Cp1252ToUtf8(Executar("NFSE.CriarEnviar(\"" + rps + "\",7)")),
            "ERRO: [ser] CodMun=\"12x\": não é um código de município do IBGE (7 dígitos)\r\n");
  EXPECT_TRUE(prefeitura.Pedidos("EnviarLoteRpsSincronoEnvio").empty());
}

// A print that fails after a send the city took replaces the success block with the send's failure
// block (its code empty on the synchronous road), the print's reason as the message.
TEST_F(ComandoNFSeAnteriorTest, APrintFailureAfterTheSendAnswersItsFailureBlock) {
  Iniciar();
  TfrmOrvoNfeMonitor& monitor = programa->Monitor();
  monitor.Controles.cbxMostrarPreview = true;
  monitor.Controles.rgModeloDanfe = 1;
  // The PDF folder cannot be made: a file holds its name.
  std::filesystem::create_directories(programa->Pasta() / "NFs");
  orvo::testing::WriteFileBytes(programa->Pasta() / "NFs" / "PDF", "");
  const std::string resposta = Executar("NFSE.CriarEnviar(\"" + rps + "\",7)");
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = \r\nMensagem  = "))
      << resposta;
  EXPECT_GT(resposta.size(), std::string("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = \r\nMensagem  = \r\n").size());
  EXPECT_EQ(LotesRecebidos(), std::vector<std::string>{"7"});
}

// The query always drives the older component: also once UsarPadraoNac is on, the issuer of each
// consult form (a key it leaves out emptied), the protocol and batch trimmed.
TEST_F(ComandoNFSeAnteriorTest, TheConsultFormNamesTheIssuerOfTheQueryAlsoWithTheNewComponentChosen) {
  Iniciar();
  TfrmOrvoNfeMonitor& monitor = programa->Monitor();
  // Switched on in the file, which every NFS-e command reads.
  {
    rtl::TMemIniFile ajustes(monitor.OrvoNFeMonitorINI);
    ajustes.WriteBool("NFSe", "UsarPadraoNac", true);
    ajustes.UpdateFile();
  }
  const pnfs::TEmitenteConfNFSe& emitente = ComponenteNFSeAntigo(monitor).Configuracoes().Geral().Emitente;
  // The batches the city received before under the protocols asked.
  for (const auto& [protocolo, lote] :
       std::vector<std::pair<std::string, std::string>>{{"123", "9"}, {"124", "10"}, {"125", "11"}, {"126", "12"}})
    prefeitura.LoteDoProtocolo(protocolo, lote);

  const std::string resposta =
      Executar("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa "
               "Teste\\x0D\\x0A[ide]\\x0D\\x0AUsuarioWeb=loja\\x0D\\x0ASenhaWeb=s3gr3d0\", 123 , 9)");
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\nLote      = 9\r\nProtocolo = 123\r\nNumero    = 501\r\n"))
      << resposta;
  const std::vector<std::string> situacoes = prefeitura.Pedidos("ConsultarSituacaoLoteRpsEnvio");
  ASSERT_EQ(situacoes.size(), 1u);
  EXPECT_EQ(PrefeituraAbrasf2Anterior::Valor(situacoes[0], "Cnpj"), "11222333000181");
  EXPECT_EQ(PrefeituraAbrasf2Anterior::Valor(situacoes[0], "InscricaoMunicipal"), "12345");
  EXPECT_EQ(PrefeituraAbrasf2Anterior::Valor(situacoes[0], "Protocolo"), "123");
  EXPECT_EQ(emitente.RazSocial, "Empresa Teste");
  EXPECT_EQ(emitente.WebSenha, "s3gr3d0");

  // A form without the name empties it: the component refuses the query before sending it.
  const std::string consulta = (programa->Pasta() / "consulta.ini").string();
  orvo::testing::WriteFileBytes(consulta, "[pre]\r\nCnpj=99888777000166\r\nIM=777\r\n");
  EXPECT_EQ(Executar("NFSE.Consultar(\"" + consulta + "\",124,10)"),
            orvo::rtl::Utf8ToCp1252("Sucesso   = 0\r\nLote      = 10\r\nProtocolo = 124\r\nCodigo    = 999\r\n"
                                    "Mensagem  = A Razão Social não informada em: "
                                    "Configuracoes.Geral.Emitente.RazSocial\r\n"));
  EXPECT_EQ(emitente.CNPJ, "99888777000166");
  EXPECT_EQ(emitente.RazSocial, "");
  EXPECT_EQ(emitente.WebUser, "");
  EXPECT_EQ(emitente.WebSenha, "");
  EXPECT_EQ(prefeitura.Pedidos("ConsultarSituacaoLoteRpsEnvio").size(), 1u);

  // Not processed yet: "OK: " alone, and the batch itself is not asked for.
  orvo::testing::WriteFileBytes(consulta, "[pre]\r\nCnpj=99888777000166\r\nIM=777\r\nRazao=Outra Loja\r\n");
  prefeitura.Situacao("2");
  EXPECT_EQ(Executar("NFSE.Consultar(\"" + consulta + "\",124,10)"), "OK: \r\n");
  EXPECT_EQ(PrefeituraAbrasf2Anterior::Valor(prefeitura.Pedidos("ConsultarSituacaoLoteRpsEnvio").back(), "Cnpj"),
            "99888777000166");
  EXPECT_EQ(prefeitura.Pedidos("ConsultarLoteRpsEnvio").size(), 1u);

  // A situation reply that carries an error: the block of the situation service, with the city's
  // code.
  prefeitura.Situacao("3", "Lote recusado pela prefeitura");
  const std::string recusada = Executar("NFSE.Consultar(\"" + consulta + "\",125,11)");
  EXPECT_TRUE(recusada.starts_with("Sucesso   = 0\r\nLote      = 11\r\nProtocolo = 125\r\nCodigo    = E86\r\n"
                                   "Mensagem  = "))
      << recusada;
  EXPECT_NE(recusada.find("Lote recusado pela prefeitura"), std::string::npos) << recusada;

  // Processed with errors, the situation reply naming none: the batch query's error, never "OK: ".
  prefeitura.Situacao("3");
  const std::string comErros = Executar("NFSE.Consultar(\"" + consulta + "\",126,12)");
  EXPECT_TRUE(comErros.starts_with("Sucesso   = 0\r\nLote      = 12\r\nProtocolo = 126\r\nCodigo    = E10\r\n"))
      << comErros;
  EXPECT_NE(comErros.find("RPS ja informado"), std::string::npos) << comErros;
  EXPECT_EQ(prefeitura.Pedidos("ConsultarLoteRpsEnvio").size(), 2u);
}

}  // namespace
}  // namespace orvo::monitor
