// The create and send commands of the NF-e handler in a temporary program folder: documents
// read from the monitor's INI form and from the TXT layout, signed with the test PKI's company
// certificate, checked against the official schemas, saved and sent to the tax-service
// stand-in (loopback HTTPS demanding the client certificate), with the real local database.
#include "monitor/nfe/comandos_nfe_envio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/formulario_nfce_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/danfe_nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/nfe_web_services.h"
#include "nfe/nfe_web_services_test_support.h"
#include "nfe/notas_fiscais.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::monitor::teste::FormularioNFCe;
using orvo::nfe::teste::DoPedido;
using orvo::nfe::teste::Documento;
using orvo::nfe::teste::kNS;
using orvo::nfe::teste::Protocolo;
using orvo::nfe::teste::Trecho;
using orvo::testing::CannedResponse;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::SharedDataDir;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// A 4.00 NFC-e of the test company in the TXT layout, of version `versao`.
std::string NotaTXT(const std::string& versao = "4.00") {
  const char* linhas[] = {
      "NOTAFISCAL|1",
      "A|VERSAO|NFe35241211222333000181650020000007011123456780|",
      "B|35|12345678|VENDA AO CONSUMIDOR|65|2|701|2024-12-20T10:20:30-03:00||1|1|3550308|4|1|0|2|1|1|1|0|Orvo 1.0|||",
      "C|EMPRESA DE TESTE LTDA|LOJA TESTE|110042490114||||1|",
      "C02|11222333000181|",
      "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444|",
      "H|1||",
      "I|001|SEM GTIN|CAFÉ 500G|09012100||5102|UN|1.0000|15.0000000000|15.00|SEM GTIN|UN|1.0000|15.0000000000|||||1|"
      "|||||",
      "M|0.00|",
      "N|",
      "N10d|0|102|",
      "Q|",
      "Q04|07|",
      "S|",
      "S04|07|",
      "W|",
      "W02|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|15.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|15.00|0.00|",
      "X|9|",
      "YA|",
      "YA01|0|01|15.00|",
  };
  std::string texto;
  for (std::string linha : linhas) {
    if (const size_t p = linha.find("VERSAO"); p != std::string::npos) linha.replace(p, 6, versao);
    texto += linha + "\r\n";
  }
  return texto;
}

std::string RetEnvi(const std::string& miolo, int cStat, const std::string& xMotivo) {
  return orvo::nfe::teste::RetEnviNFe(miolo, cStat, xMotivo);
}
std::string Sincrona(const RecordedRequest& r, int cStat, const std::string& xMotivo) {
  return orvo::nfe::teste::RetEnviSincrona(r, cStat, xMotivo);
}

const char* kRecibo = "351000000012345";

// The fake NFC-e receipt printer: counts the prints and keeps the settings they had.
class TImpressoraNFCeDeTeste : public orvo::nfe::TOrvoNFeDANFCEClass {
 public:
  void ImprimirDANFE(const orvo::nfe::TNFe* = nullptr) override {
    impressoes.push_back(Impressora + (MostraPreview ? "|preview" : ""));
  }
  std::vector<std::string> impressoes;
};

// A program folder with the city list, the shell started over it, the NF-e component set up
// against the stand-in with the test PKI, and a key drawn from a counter so every document
// has a key of its own.
class EnvioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    sorteioAnterior = orvo::dfe::DefinirSorteioNumerico([this](int64_t) { return 10000000 + ++sorteios; });
    fs::create_directories(dir / "MunIBGE");
    WriteFileBytes(dir / "MunIBGE" / "MunIBGE-UF35.txt", orvo::rtl::Utf8ToCp1252("3550308 São Paulo\r\n"));
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n");
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();

    nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
    c.Arquivos().SetPathSchemas((SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetCSC("CSCDETESTE123");
    c.Geral().SetIdCSC("1");
    c.Geral().SetVersaoDF(nfe::TqzdVersaoDF::ve400);
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    c.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    c.WebServices().SetUF("SP");
    dfe::teste::PrepararAssinaturaDeTeste(c);
    std::string servicos;
    for (const char* modelo : {"NFe", "NFCe"}) {
      servicos += "[" + std::string(modelo) + "_SP_H]\r\n";
      servicos += "URL-QRCode=https://qrcode.example/\r\nURL-ConsultaNFCe=https://consulta.example/\r\n";
      for (const char* servico : {"NfeAutorizacao", "NfeRetAutorizacao", "NfeConsultaProtocolo"})
        servicos += std::string(servico) + "_4.00=" + sefaz.Url("/" + std::string(servico)) + "\r\n";
    }
    WriteFileBytes(dir / "servicos.ini", servicos);
    c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
    ParteNFe(monitor).ComponenteNFe->WebServices().Retorno().Espera.Dormir = [](int) {};
    auto impressora = std::make_unique<TImpressoraNFCeDeTeste>();
    nfce = impressora.get();
    ParteNFe(monitor).OrvoNFeDANFCeFortes1 = std::move(impressora);
  }
  void TearDown() override { orvo::dfe::DefinirSorteioNumerico(sorteioAnterior); }

  std::string Executar(const std::string& texto) {
    TOrvoNFeCTeCmd cmd;
    cmd.SetComando(texto);
    ExecutarComandoNFe(cmd, monitor);
    return cmd.Resposta();
  }
  std::string Falha(const std::string& texto) {
    return ExceptionMessage([&] { Executar(texto); });
  }
  // A form written into the program folder; its path.
  std::string Formulario(const std::string& texto, const std::string& nome = "nota.ini") {
    WriteFileBytes(dir / nome, texto);
    return (dir / nome).string();
  }
  std::string Programa() const { return PastaDoPrograma(); }
  std::string Sql(const std::string& sql) {
    std::string texto;
    for (const TLinhaBD& linha : monitor.AbrirBD().Consultar(sql)) {
      for (size_t i = 0; i < linha.size(); ++i) texto += (i ? "|" : "") + orvo::rtl::VarToStr(linha[i]);
      texto += "\n";
    }
    monitor.ConexaoDB.Fechar();
    return texto;
  }
  std::string Registro() { return Sql("SELECT NNF, CHNFE FROM NFE WHERE REFER = 'ENVIO' ORDER BY rowid"); }
  std::vector<RecordedRequest> Pedidos(const std::string& parte) const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : sefaz.Requests())
      if (p.Path().find(parte) != std::string::npos) r.push_back(p);
    return r;
  }
  void Autorizar() {
    sefaz.ReplyScripted("/NfeAutorizacao",
                        {[](const RecordedRequest& r) { return Sincrona(r, 100, "Autorizado o uso da NF-e"); }});
  }

  TempDir dir;
  int sorteios = 0;
  orvo::dfe::TSorteioNumerico sorteioAnterior;
  TaxServiceStandIn sefaz;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  TImpressoraNFCeDeTeste* nfce = nullptr;
};

// ---- Creating ----------------------------------------------------------------------------------

TEST_F(EnvioFixture, CreateAnswersTheSignedValidFileInTheSaveFolder) {
  const std::string resposta = Executar("NFE.CriarNFe(\"" + Formulario(FormularioNFCe(501)) + "\")");
  ASSERT_EQ(ParteNFe(monitor).ComponenteNFe->NotasFiscais().Count(), 1);
  const std::string chave = ParteNFe(monitor).ComponenteNFe->NotasFiscais()[0]->NumID();
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(resposta, Programa() + "Logs/" + chave + "-nfe.xml");
  ASSERT_TRUE(fs::is_regular_file(resposta));
  const auto assinatura = nfe::teste::VerificarAssinaturaComXmlsec(resposta, "infNFe");
  EXPECT_EQ(assinatura.status, 0) << assinatura.output;
  const auto esquema = orvo::testing::RunCommand(
      "xmllint --noout --schema " +
          (SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / "nfe_v4.00.xsd").string() + " " +
          resposta,
      true);
  EXPECT_EQ(esquema.status, 0) << esquema.output;

  // Parameter 1 "1": the answer carries the file's lines, each ended by CR LF.
  const std::string com_xml = Executar("NFE.CriarNFe(\"" + Formulario(FormularioNFCe(502)) + "\",1)");
  const std::string arquivo = com_xml.substr(0, com_xml.find("\r\n"));
  std::string conteudo = ReadFileBytes(arquivo);
  ASSERT_TRUE(conteudo.ends_with("</NFe>\n"));
  conteudo.pop_back();
  EXPECT_EQ(com_xml, arquivo + "\r\n" + conteudo + "\r\n");
}

// Saving on: the configured save folder; saving off: "Logs" under the program folder, which
// stays the save folder for the rest of the run.
TEST_F(EnvioFixture, CreateWithSavingOffMovesTheSaveFolderToLogsForTheRun) {
  nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
  c.Arquivos().SetPathSalvar((dir / "Salvos").string());
  const struct {
    bool salvar;
    const char* pasta;
  } casos[] = {{true, "Salvos/"}, {false, "Logs/"}, {true, "Logs/"}};
  int numero = 501;
  for (const auto& caso : casos) {
    c.Geral().Salvar = caso.salvar;
    const std::string resposta = Executar("NFE.CriarNFe(\"" + Formulario(FormularioNFCe(numero++)) + "\")");
    EXPECT_TRUE(resposta.starts_with(Programa() + caso.pasta)) << resposta;
    EXPECT_TRUE(fs::is_regular_file(resposta)) << resposta;
  }
  // Reading the configuration again gives the configured folder back.
  monitor.LerIni();
  EXPECT_EQ(c.Arquivos().PathSalvar(), Programa() + "Logs/");
}

// ---- Batches -----------------------------------------------------------------------------------

TEST_F(EnvioFixture, BatchFolderCollectsUnsignedDocumentsAndSendsTheFirstByName) {
  std::vector<std::string> arquivos;
  for (int numero : {602, 601}) {
    arquivos.push_back(Executar("NFE.AdicionarNFe(\"" + Formulario(FormularioNFCe(numero)) + "\",\" 07 \")"));
    EXPECT_TRUE(arquivos.back().starts_with(Programa() + "Lotes/Lote07/")) << arquivos.back();
    EXPECT_TRUE(arquivos.back().ends_with("-nfe.xml"));
    ASSERT_TRUE(fs::is_regular_file(arquivos.back()));
    EXPECT_EQ(ReadFileBytes(arquivos.back()).find("<Signature"), std::string::npos);
  }
  EXPECT_TRUE(sefaz.Requests().empty());

  Autorizar();
  ParteNFe(monitor).ConfiguracoesNFe().Geral().SetModeloDF(nfe::TqzdModeloDF::moNFe);
  const std::string primeiro = std::min(arquivos[0], arquivos[1]);
  const int nNF = primeiro == arquivos[0] ? 602 : 601;
  const std::string resposta = Executar("NFE.EnviarLoteNFe(07)");
  EXPECT_NE(resposta.find("[NFE" + std::to_string(nNF) + "]\r\n"), std::string::npos) << resposta;
  EXPECT_EQ(resposta.find("[NFE" + std::to_string(nNF == 601 ? 602 : 601) + "]"), std::string::npos) << resposta;
  const auto pedidos = Pedidos("/NfeAutorizacao");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<idLote>07</idLote><indSinc>1</indSinc>"), std::string::npos);
  EXPECT_EQ(TaxServiceStandIn::Payloads(pedidos[0], "NFe").size(), 2u);

  EXPECT_EQ(Falha("NFE.EnviarLoteNFe(99)"), "Diretório não encontrado:" + Programa() + "Lotes/Lote99");
  fs::create_directories(dir / "Lotes" / "Lote99");
  WriteFileBytes(dir / "Lotes" / "Lote99" / "outro.xml", "<NFe/>");
  EXPECT_EQ(Falha("NFE.EnviarLoteNFe(99)"), "Não foi encontrada nenhuma nota para o Lote: 99");
  // The prior-declaration form prepares the batch and sends nothing.
  sefaz.ClearRequests();
  EXPECT_EQ(Executar("NFE.EnviarDPECNFe(07)"), "");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// ---- Sending -----------------------------------------------------------------------------------

TEST_F(EnvioFixture, CreateAndSendAnswersTheServiceAndKeepsTheRegisterRow) {
  Autorizar();
  const std::string resposta = Executar("NFE.CriarEnviarNFe(\"" + Formulario(FormularioNFCe(501)) + "\",\"L-07\")");
  const auto pedidos = Pedidos("/NfeAutorizacao");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<idLote>07</idLote><indSinc>1</indSinc>"), std::string::npos);
  const std::string chave = DoPedido(pedidos[0]).chave;
  const size_t resumo = pedidos[0].body.find("<DigestValue>") + 13;
  const std::string digVal = pedidos[0].body.substr(resumo, pedidos[0].body.find('<', resumo) - resumo);
  EXPECT_EQ(resposta,
            "Autorizado o uso da NF-e\r\n[ENVIO]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\n"
            "CStat=100\r\nXMotivo=Autorizado o uso da NF-e\r\nCUF=35\r\nNRec=\r\nDhRecbto=14/12/2026 10:00:00\r\n"
            "TMed=0\r\nChNFe=" + chave + "\r\nMsg=Autorizado o uso da NF-e"
                "\r\n[NFE501]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\nCStat=100\r\n"
                "XMotivo=Autorizado o uso da NF-e\r\nChNFe=" + chave +
                "\r\nDhRecbto=14/12/2026 10:00:05\r\nNProt=135260000000001\r\nDigVal=" + digVal + "\r\n");
  EXPECT_EQ(Registro(), "501|NFe" + chave + "\n");
  // No print was asked for.
  EXPECT_TRUE(nfce->impressoes.empty());
}

TEST_F(EnvioFixture, BatchNumberIsTheParametersDigitsOrOne) {
  Autorizar();
  const struct {
    const char* parametro;
    const char* lote;
  } casos[] = {{"", "1"}, {"LOTE-0012", "0012"}, {"  ", "1"}};
  int numero = 501;
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    Executar("NFE.CriarEnviarNFe(\"" + Formulario(FormularioNFCe(numero++)) + "\",\"" + c.parametro + "\")");
    ASSERT_EQ(sefaz.Requests().size(), 1u) << c.parametro;
    EXPECT_EQ(Trecho(sefaz.Requests()[0].body, "<idLote>([^<]*)</idLote>"), c.lote) << c.parametro;
  }
}

// The first send of number 501 was authorised but its answer came too late for the client;
// the caller sends the number again, the service refuses it as a duplicate, and the answer is
// the situation of the earlier document.
TEST_F(EnvioFixture, DuplicateRejectionAnswersWithTheEarlierAttempt) {
  // The first answer comes after the client's time-out (long enough for the request to reach the
  // service on a busy machine); the later exchanges have a generous one.
  ParteNFe(monitor).ConfiguracoesNFe().WebServices().SetTimeOut(5000);
  std::atomic<int> envios{0};
  std::string primeira_chave;
  std::mutex mutex;
  sefaz.server().Route("/NfeAutorizacao", [&](const RecordedRequest& r) {
    const Documento d = DoPedido(r);
    if (envios++ == 0) {
      std::lock_guard<std::mutex> trava(mutex);
      primeira_chave = d.chave;
      CannedResponse tarde = CannedResponse::Text(
          TaxServiceStandIn::SoapEnvelope(Sincrona(r, 100, "Autorizado o uso da NF-e")), "application/soap+xml");
      tarde.delay_ms = 12000;
      return tarde;
    }
    return CannedResponse::Text(
        TaxServiceStandIn::SoapEnvelope(RetEnvi(
            Protocolo(d, 539, "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso [chNFe: " +
                                  primeira_chave + "]"),
            104, "Lote processado")),
        "application/soap+xml");
  });
  sefaz.ReplyScripted("/NfeConsultaProtocolo", {[&](const RecordedRequest& r) {
                        const std::string chave = Trecho(r.body, "<chNFe>(\\d{44})</chNFe>");
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\">"
                               "<retConsSitNFe " + std::string(kNS) +
                               " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>100</cStat>"
                               "<xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T12:00:00-03:00"
                               "</dhRecbto><chNFe>" + chave + "</chNFe>" +
                               Protocolo({chave, "ZGlnZXN0"}, 100) + "</retConsSitNFe></nfeResultMsg>";
                      }});

  const std::string formulario = Formulario(FormularioNFCe(501));
  EXPECT_NE(Falha("NFE.CriarEnviarNFe(\"" + formulario + "\",1)"), "");
  ASSERT_EQ(primeira_chave.size(), 44u);
  EXPECT_EQ(Registro(), "501|NFe" + primeira_chave + "\n");
  ParteNFe(monitor).ConfiguracoesNFe().WebServices().SetTimeOut(60000);

  const std::string resposta = Executar("NFE.CriarEnviarNFe(\"" + formulario + "\",1)");
  ASSERT_EQ(envios, 2);
  EXPECT_EQ(resposta, "Autorizado o uso da NF-e\r\n[ENVIO]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\n"
                      "VerAplic=SP_NFE_PL009_V4\r\nCStat=100\r\nXMotivo=Autorizado o uso da NF-e\r\nCUF=35\r\nChNFe=" +
                          primeira_chave +
                          "\r\nDhRecbto=14/12/2026 10:00:05\r\nNProt=135260000000001\r\nDigVal=ZGlnZXN0\r\n"
                          "Msg=Autorizado o uso da NF-e");
  EXPECT_EQ(Registro(), "501|NFe" + primeira_chave + "\n");
  EXPECT_EQ(Pedidos("/NfeConsultaProtocolo").size(), 1u);

  // Without an earlier attempt in the register: the send's own answer, and the number leaves
  // the register.
  monitor.AbrirBD().Executar("DELETE FROM NFE");
  monitor.ConexaoDB.Fechar();
  const std::string sem_anterior = Executar("NFE.CriarEnviarNFe(\"" + formulario + "\",1)");
  EXPECT_TRUE(sem_anterior.starts_with("Rejeição: Duplicidade de NF-e")) << sem_anterior;
  EXPECT_NE(sem_anterior.find("\r\nCStat=539\r\n"), std::string::npos);
  EXPECT_TRUE(sem_anterior.ends_with("\r\n"));
  EXPECT_EQ(Registro(), "");
  EXPECT_EQ(Pedidos("/NfeConsultaProtocolo").size(), 1u);
}

// Any other rejection, by its status code whatever the service writes (letter case, accents),
// removes every attempt of the number; the answer is the send's.
TEST_F(EnvioFixture, OtherRejectionRemovesTheNumberFromTheRegister) {
  const char* motivos[] = {"Rejeição: IE do emitente não cadastrada", "REJEIÇÃO: IE DO EMITENTE NÃO CADASTRADA",
                           "Rejeicao: IE do emitente nao cadastrada"};
  for (const char* motivo : motivos) {
    monitor.AbrirBD().Executar("INSERT INTO NFE (DEST_CNPJ, SERIE, NNF, MOD, CHNFE, REFER) VALUES "
                               "('11222333000181', '2', 501, 65, 'NFeAnterior', 'ENVIO')");
    monitor.ConexaoDB.Fechar();
    sefaz.ReplyScripted("/NfeAutorizacao", {[motivo](const RecordedRequest& r) { return Sincrona(r, 230, motivo); }});
    const std::string resposta = Executar("NFE.CriarEnviarNFe(\"" + Formulario(FormularioNFCe(501)) + "\",1,1)");
    EXPECT_TRUE(resposta.starts_with(std::string(motivo) + "\r\n[ENVIO]\r\n")) << resposta;
    EXPECT_TRUE(resposta.ends_with("\r\nMsg=" + std::string(motivo) + "\r\n")) << resposta;
    EXPECT_EQ(Registro(), "") << motivo;
  }
  EXPECT_TRUE(nfce->impressoes.empty());
}

TEST_F(EnvioFixture, ContingencySendIsRecordedInTheStore) {
  const std::string agora = orvo::rtl::FormatDateTime("yyyymm", orvo::rtl::Now());
  ParteNFe(monitor).ConfiguracoesNFe().Geral().FormaEmissao = dfe::TOrvoTipoEmissao::teContingencia;
  Autorizar();
  int numero = 501;
  for (bool salvar : {true, false}) {
    ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar = salvar;
    Executar("NFE.CriarEnviarNFe(\"" + Formulario(FormularioNFCe(numero++, 55)) + "\",1)");
  }
  const auto pedidos = Pedidos("/NfeAutorizacao");
  ASSERT_EQ(pedidos.size(), 2u);
  const std::string chave1 = DoPedido(pedidos[0]).chave, chave2 = DoPedido(pedidos[1]).chave;
  const std::string linhas = Sql("SELECT CH_NFE, XML, ENVIADA, length(DATA), length(HORA) FROM NFE_CONTINGENCIA");
  // Saving off, the component keeps no processed file: the signed one the command wrote is
  // recorded, so that the resend finds what to send.
  EXPECT_EQ(linhas, chave1 + "|" + Programa() + "NFs/" + agora + "/NFe/" + chave1 + "-nfe.xml|N|10|8\n" + chave2 + "|" +
                        Programa() + "Logs/" + chave2 + "-nfe.xml|N|10|8\n");
}

TEST_F(EnvioFixture, AuthorisedNFCeIsPrintedAsManyTimesAsTheCopiesSettingSays) {
  Autorizar();
  monitor.Controles.cbxImpressora = "CAIXA1";
  const struct {
    int modelo;
    const char* imprimir;
    const char* copias;
    bool preview;
    std::vector<std::string> impressoes;
  } casos[] = {
      {65, "1", "2", false, {"CAIXA1", "CAIXA1"}},
      // Not a number: nothing printed, the failure told after the authorisation, which stays.
      {65, "1", "dois", false, {}},
      {65, "1", "1", true, {"CAIXA1|preview"}},
      {65, "0", "1", false, {}},
      {55, "1", "1", false, {}},  // an NF-e is never printed here
  };
  int numero = 501;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.modelo) + " " + c.copias);
    nfce->impressoes.clear();
    monitor.Controles.edtNumCopia = c.copias;
    monitor.Controles.cbxMostrarPreview = c.preview;
    const std::string resposta = Executar("NFE.CriarEnviarNFe(\"" + Formulario(FormularioNFCe(numero, c.modelo)) +
                                          "\",1," + c.imprimir + ")");
    EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
    const std::string chave = ParteNFe(monitor).ComponenteNFe->NotasFiscais()[0]->NumID();
    // The send section names the key once, for either model.
    EXPECT_NE(resposta.find("\r\nChNFe=" + chave + "\r\nMsg=Autorizado o uso da NF-e\r\n[NFE"), std::string::npos)
        << resposta;
    EXPECT_EQ(nfce->impressoes, c.impressoes);
    EXPECT_EQ(resposta.ends_with("\r\nErro ao imprimir: [DANFE] Copias=\"dois\": não é um número inteiro\r\n"),
              std::string(c.copias) == "dois")
        << resposta;
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE() == nfce, !c.impressoes.empty());
    EXPECT_FALSE(!c.impressoes.empty() && monitor.Visivel());
    ParteNFe(monitor).ComponenteNFe->SetDANFE(ParteNFe(monitor).OrvoNFeDANFeRL1.get());
    ++numero;
  }
}

// ---- A file sent for later processing, and its receipt ------------------------------------------

TEST_F(EnvioFixture, SendFileAnswersTheReceiptAndOneSectionPerDocument) {
  const std::string arquivo = Executar("NFE.CriarNFe(\"" + Formulario(FormularioNFCe(501, 55)) + "\")");
  Documento documento;
  sefaz.ReplyScripted("/NfeAutorizacao", {[&](const RecordedRequest& r) {
                        documento = DoPedido(r);
                        return RetEnvi("<infRec><nRec>" + std::string(kRecibo) + "</nRec><tMed>1</tMed></infRec>", 103,
                                       "Lote recebido com sucesso");
                      }});
  sefaz.ReplyScripted("/NfeRetAutorizacao", {[&](const RecordedRequest&) {
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4\">"
                               "<retConsReciNFe " + std::string(kNS) +
                               " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>" +
                               kRecibo +
                               "</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                               "<dhRecbto>2026-12-14T10:00:03-03:00</dhRecbto>" +
                               Protocolo(documento, 100) + "</retConsReciNFe></nfeResultMsg>";
                      }});
  const std::string resposta = Executar("NFE.EnviarNFe(\"" + arquivo + "\",5)");
  EXPECT_EQ(resposta,
            "Lote recebido com sucesso\r\n[ENVIO]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\n"
            "CStat=103\r\nXMotivo=Lote recebido com sucesso\r\nCUF=35\r\nNRec=" + std::string(kRecibo) +
                "\r\nDhRecbto=14/12/2026 10:00:00\r\nTMed=1\r\n"
                "[RETORNO]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\n"
                "NRec=" + kRecibo + "\r\nCStat=104\r\nXMotivo=Lote processado\r\nCUF=35\r\n"
                "Msg=Autorizado o uso da NF-e\r\n[NFE501]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\nCStat=100\r\n"
                "XMotivo=Autorizado o uso da NF-e\r\nCUF=35\r\nChNFe=" + documento.chave +
                "\r\nDhRecbto=14/12/2026 10:00:05\r\nNProt=135260000000001\r\nDigVal=" + documento.digest + "\r\n");
  EXPECT_NE(Pedidos("/NfeAutorizacao")[0].body.find("<idLote>5</idLote><indSinc>0</indSinc>"), std::string::npos);

  // Each send goes in its own batch, a third parameter "0" as well: never the one of the send before.
  Executar("NFE.EnviarNFe(\"" + arquivo + "\",9,0)");
  EXPECT_NE(Pedidos("/NfeAutorizacao")[1].body.find("<idLote>9</idLote>"), std::string::npos);
  Executar("NFE.EnviarNFe(\"" + arquivo + "\",,0)");
  EXPECT_NE(Pedidos("/NfeAutorizacao")[2].body.find("<idLote>1</idLote>"), std::string::npos);

  EXPECT_EQ(Falha("NFE.EnviarNFe(\"" + Programa() + "nenhum.xml\")"),
            "Arquivo " + Programa() + "nenhum.xml não encontrado.");
}

TEST_F(EnvioFixture, ReceiptQueryNumbersEachSectionByTheKey) {
  const std::string chave = "35241211222333000181650020000012341000000018";
  sefaz.ReplyScripted("/NfeRetAutorizacao", {[&](const RecordedRequest&) {
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4\">"
                               "<retConsReciNFe " + std::string(kNS) +
                               " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>" +
                               kRecibo +
                               "</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>" +
                               Protocolo({chave, "ZGlnZXN0"}, 100) + "</retConsReciNFe></nfeResultMsg>";
                      }});
  const std::string resposta = Executar(std::string("NFE.ReciboNFe(") + kRecibo + ")");
  EXPECT_EQ(resposta, "Lote processado\r\n[RETORNO]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\n"
                      "NRec=" + std::string(kRecibo) +
                          "\r\nCStat=104\r\nXMotivo=Lote processado\r\nCUF=35\r\nChNFe=" + chave +
                          "\r\nNProt=135260000000001\r\nMotivoNFe=Autorizado o uso da NF-e\r\n"
                          "[NFE1234]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\nCStat=100\r\n"
                          "XMotivo=Autorizado o uso da NF-e\r\nCUF=35\r\nChNFe=" + chave +
                          "\r\nDhRecbto=14/12/2026 10:00:05\r\nNProt=135260000000001\r\nDigVal=ZGlnZXN0\r\n"
                          "Arquivo=" + Programa() + "Logs/" + kRecibo + "-pro-rec.xml");
  ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar = false;
  EXPECT_TRUE(Executar(std::string("NFE.ReciboNFe(") + kRecibo + ")").ends_with("DigVal=ZGlnZXN0\r\n"));
}

// ---- The TXT layout ----------------------------------------------------------------------------

TEST_F(EnvioFixture, TXTLayoutFromTextOrFile) {
  const std::string texto = Executar("NFE.CriarNFeSEFAZ(\"" + NotaTXT() + "\")");
  ASSERT_TRUE(fs::is_regular_file(texto)) << texto;
  EXPECT_TRUE(texto.starts_with(Programa() + "Logs/")) << texto;
  EXPECT_NE(ReadFileBytes(texto).find("<nNF>701</nNF>"), std::string::npos);

  // A file in Windows-1252, named by its path.
  WriteFileBytes(dir / "nota.txt", orvo::rtl::Utf8ToCp1252(NotaTXT()));
  const std::string arquivo = Executar("NFE.CriarNFeSEFAZ(\"" + (dir / "nota.txt").string() + "\")");
  ASSERT_TRUE(fs::is_regular_file(arquivo)) << arquivo;
  EXPECT_NE(ReadFileBytes(arquivo).find("<nNF>701</nNF>"), std::string::npos);

  EXPECT_EQ(Falha("NFE.CriarNFeSEFAZ(\"" + NotaTXT("5.00") + "\")"), "Arquivo inválido!");
  const std::string minusculas = "notafiscal|1\r\nA|4.00|NFe1|";
  EXPECT_EQ(Falha("NFE.AdicionarNFeSEFAZ(\"" + minusculas + "\",1)"), "Arquivo " + minusculas + " não encontrado.");
}

// An earlier attempt under another key is the same NF-e when only what a new build draws anew
// differs; any other difference, or a text that holds no NF-e, makes it another document.
TEST(MesmaNFeEmOutraMontagem, LeavesAsideOnlyWhatANewBuildDrawsAnew) {
  const auto nfe = [](const std::string& id, const std::string& ide, const std::string& vnf,
                      const std::string& depois = "") {
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + id + "\" versao=\"4.00\"><ide>" + ide +
           "<nNF>322</nNF></ide><total><ICMSTot><vNF>" + vnf + "</vNF></ICMSTot></total>"
           "<infRespTec><CNPJ>11222333000181</CNPJ><hashCSRT>" + id.substr(36) + "</hashCSRT></infRespTec>"
           "</infNFe><infNFeSupl><qrCode>" + id + "</qrCode></infNFeSupl><Signature>" + id + "</Signature></NFe>" +
           depois;
  };
  const std::string ide = "<cNF>12345678</cNF><cDV>1</cDV><dhEmi>2027-01-02T10:00:00-03:00</dhEmi>"
                          "<dhSaiEnt>2027-01-02T10:00:00-03:00</dhSaiEnt>";
  const std::string outra_ide = "<cNF>87654321</cNF><cDV>7</cDV><dhEmi>2027-01-02T10:05:00-03:00</dhEmi>"
                                "<dhSaiEnt>2027-01-02T10:05:00-03:00</dhSaiEnt>";
  const std::string a = nfe("35270111222333000181550010000003221123456781", ide, "255.00");
  const struct {
    const char* caso;
    std::string outro;
    bool mesma;
  } casos[] = {
      {"the same text", a, true},
      {"a new key, code, check digit, moments, hash, QR code and signature",
       nfe("35270111222333000181550010000003221876543217", outra_ide, "255.00"), true},
      {"the processed form, indented",
       "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n  " +
           nfe("35270111222333000181550010000003221876543217", outra_ide, "255.00") +
           "\n  <protNFe><infProt><cStat>100</cStat></infProt></protNFe>\n</nfeProc>",
       true},
      {"another total", nfe("35270111222333000181550010000003221876543217", outra_ide, "275.00"), false},
      {"the same key with another total", nfe("35270111222333000181550010000003221123456781", ide, "275.00"), false},
      {"another group in infNFe",
       std::regex_replace(a, std::regex("</total>"), "</total><infAdic><infCpl>x</infCpl></infAdic>"), false},
      {"a cut file", a.substr(0, a.size() / 2), false},
      {"no NF-e", "<retConsSitNFe><cStat>100</cStat></retConsSitNFe>", false},
      {"empty", "", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(MesmaNFeEmOutraMontagem(a, c.outro), c.mesma);
    EXPECT_EQ(MesmaNFeEmOutraMontagem(c.outro, a), c.mesma);
  }
}

}  // namespace
}  // namespace orvo::monitor
