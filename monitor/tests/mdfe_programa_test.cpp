// The MDFE commands through the monitor program: command file in, answer file out, against the
// local homologation service (the program of `make sefaz-teste`, on the settings it prints), which
// checks and answers every MDF-e service as the authority does; a scripted stand-in only for what
// that service never answers (an authority out of operation, a connection dropped); print jobs
// and previews from the program's print record; e-mail to a local SMTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "monitor/mdfe/ini_mdfe_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/smtp_server.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::CommandExchange;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";

std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

std::string Resultado(const std::string& elemento, const std::string& servico, const std::string& xml) {
  return "<" + elemento + " xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/" + servico + "\">" + xml + "</" +
         elemento + ">";
}

std::string Status(int cStat, const char* xMotivo) {
  return Resultado("mdfeStatusServicoMDFResult", "MDFeStatusServico",
                   "<retConsStatServMDFe " + kNS + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic>"
                   "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>41</cUF>"
                   "<dhRecbto>2025-03-01T10:00:00-03:00</dhRecbto><tMed>1</tMed></retConsStatServMDFe>");
}

std::string ProtMDFe(const std::string& chave, const std::string& digest, const char* nProt = "941250000000001") {
  return std::string("<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS20250301</verAplic><chMDFe>") +
         chave + "</chMDFe><dhRecbto>2025-03-01T10:00:05-03:00</dhRecbto><nProt>" + nProt + "</nProt><digVal>" +
         digest + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>";
}

// The manifest a send carried (zipped in Base64 or plain): its key and digest.
std::string DadosDoEnvio(const RecordedRequest& r) {
  const std::string zip = Trecho(r.body, "<mdfeDadosMsg[^>]*>([A-Za-z0-9+/=\\s]+)</mdfeDadosMsg>");
  if (zip.empty()) return r.body;
  return orvo::foundation::DescomprimirTexto(orvo::foundation::DecodeBase64(zip));
}

class MDFePrograma : public ::testing::Test {
 protected:
  // Each file's DAMDFE as a PDF, whose text holds what the case says.
  template <size_t N>
  void ConferirDAMDFePDF(const FormularioEsperado (&casos)[N]) {
    for (const FormularioEsperado& c : casos) {
      const std::string arquivo = (monitor / c.nome).string();
      WriteFileBytes(arquivo, c.texto);
      const std::string resposta = Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(arquivo) + ")");
      ASSERT_EQ(resposta.rfind("OK: Arquivo criado em: ", 0), 0u) << c.nome << resposta;
      ConferirTextos(c, TextoDoPdf(ReadFileBytes(resposta.substr(23))));
    }
  }

  void SetUp() override {
    // The scripted stand-in's service list; Homologacao() replaces it with the service's.
    std::string servicos = "[MDFe_PR_H]\r\n";
    for (const char* servico : {"MDFeRecepcao_3.00", "MDFeRetRecepcao_3.00", "MDFeConsultaProtocolo_3.00",
                                "MDFeStatusServico_3.00", "MDFeRecepcaoSinc_3.00", "RecepcaoEvento_3.00"}) {
      const std::string nome(servico);
      servicos += nome + "=" + sefaz.Url("/" + nome.substr(0, nome.find('_'))) + "\r\n";
    }
    servicos += "URL-QRCode=https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode\r\n";
    WriteFileBytes(monitor / "servicos.ini", servicos);
    monitor.Set("WebService", "IniServicos", (monitor / "servicos.ini").string());
    monitor.Set("WebService", "ArquivoCA", (TestPkiDir() / "ca.pem").string());
    monitor.Set("WebService", "UF", "PR");
    monitor.Set("WebService", "Ambiente", "1");
    monitor.Set("Certificado", "CryptLib", "1");
    monitor.Set("Certificado", "HttpLib", "3");
    monitor.Set("Certificado", "XmlSignLib", "4");
    monitor.Set("Certificado", "Caminho", (TestPkiDir() / "company.pfx").string());
    monitor.Set("Certificado", "Senha", "1234");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }
  // The local homologation service, the monitor on the settings it prints (before Iniciar); the
  // manifests of these tests are issued in Paraná.
  void Homologacao() {
    ajustes = servico.Iniciar();
    ASSERT_FALSE(ajustes.empty());
    for (const auto& [secao, chave, valor] : ajustes) monitor.Set(secao, chave, valor);
    monitor.Set("WebService", "UF", "PR");
  }
  // A setting the service printed.
  std::string Ajuste(const std::string& chave) const {
    for (const auto& [secao, nome, valor] : ajustes)
      if (nome == chave) return valor;
    return "";
  }
  void Iniciar(bool salvar = false) {
    monitor.Set("Geral", "Salvar", salvar ? "1" : "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }

  // The scripted stand-in: in operation (or not, which the service never is), authorising every
  // MDF-e it is sent.
  void Autoridade(int cStatStatus = 107) {
    sefaz.ReplySoap("/MDFeStatusServico",
                    Status(cStatStatus, cStatStatus == 107 ? "Servico em Operacao" : "Servico Paralisado Momentaneamente"));
    sefaz.ReplyScripted("/MDFeRecepcaoSinc", {[](const RecordedRequest& r) {
                          const std::string dados = DadosDoEnvio(r);
                          return Resultado("mdfeRecepcaoResult", "MDFeRecepcaoSinc",
                                           "<retMDFe " + kNS + " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>41</cUF><verAplic>"
                                           "RS20250301</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do "
                                           "MDF-e</xMotivo>" +
                                               ProtMDFe(Trecho(dados, "Id=\"MDFe(\\d{44})\""),
                                                        Trecho(dados, "<DigestValue>([^<]*)</DigestValue>")) +
                                               "</retMDFe>");
                        }});
  }
  std::vector<RecordedRequest> Pedidos(const std::string& parte) const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : sefaz.Requests())
      if (p.Path().find(parte) != std::string::npos) r.push_back(p);
    return r;
  }
  // A signed MDF-e's file (criarmdfe, then assinarmdfe): its path.
  std::string Assinado(int nMDF = 4321) {
    const std::string r = Executar("MDFE.AssinarMDFe(" + Aspas(Criar(nMDF)) + ")");
    EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
    return r.substr(4);
  }
  // An authorised MDF-e's file (created, sent and authorised by the service): its path.
  std::string Autorizado(int nMDF = 4321) {
    WriteFileBytes(monitor / "mdfe.ini", Viagem(nMDF));
    const std::string r = Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",1)");
    EXPECT_NE(r.find("\r\nCStat=100\r\n"), std::string::npos) << r;
    return Valor(r, "Arquivo");
  }
  // The scripted stand-in answering the situation of any key (authorised with the digest, protocol
  // 941250000004321) and registering every event, or refusing it with 631.
  void AutoridadeDeEventos(int cStat = 135, const std::string& digest = "ZGlnZXN0") {
    sefaz.ReplyScripted("/MDFeConsultaProtocolo", {[digest](const RecordedRequest& r) {
                          return Resultado("mdfeConsultaMDFResult", "MDFeConsultaProtocolo",
                                           "<retConsSitMDFe " + kNS + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>"
                                           "RS20250301</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e"
                                           "</xMotivo><cUF>41</cUF>" +
                                               ProtMDFe(Trecho(r.body, "<chMDFe>(\\d{44})<"), digest,
                                                        "941250000004321") +
                                               "</retConsSitMDFe>");
                        }});
    sefaz.ReplyScripted("/RecepcaoEvento", {[cStat](const RecordedRequest& r) {
                          const std::string dados = TaxServiceStandIn::Payload(r, "eventoMDFe");
                          return Resultado(
                              "mdfeRecepcaoEventoResult", "MDFeRecepcaoEvento",
                              "<retEventoMDFe " + kNS + " versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><verAplic>"
                              "RS20250301</verAplic><cOrgao>41</cOrgao><cStat>" + std::to_string(cStat) +
                                  "</cStat><xMotivo>" +
                                  (cStat == 135 ? "Evento registrado e vinculado a MDF-e"
                                                : "Rejeicao: Duplicidade de evento") +
                                  "</xMotivo><chMDFe>" + Trecho(dados, "<chMDFe>([^<]*)<") + "</chMDFe><tpEvento>" +
                                  Trecho(dados, "<tpEvento>([^<]*)<") + "</tpEvento><xEvento>Registrado</xEvento>"
                                  "<nSeqEvento>1</nSeqEvento><dhRegEvento>2025-03-02T11:00:00-03:00</dhRegEvento>"
                                  "<nProt>941250000000099</nProt></infEvento></retEventoMDFe>");
                        }});
  }
  // The requests the monitor saved of that kind ("-ped-eve.xml"...), when saving is on.
  size_t Salvos(const std::string& tipo) const {
    size_t n = 0;
    if (fs::exists(monitor / "Logs"))
      for (const auto& e : fs::recursive_directory_iterator(monitor / "Logs")) n += e.path().string().ends_with(tipo);
    return n;
  }
  // A created MDF-e's file (criarmdfe): its path.
  std::string Criar(int nMDF = 4321) {
    WriteFileBytes(monitor / "mdfe.ini", Viagem(nMDF));
    const std::string r = Executar("MDFE.CriarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ")");
    EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
    return r.substr(4);
  }

  // The manifest of that number on a vehicle of its own: the service takes no second manifest not
  // closed for a vehicle.
  static std::string Viagem(int nMDF) {
    char placa[16];
    std::snprintf(placa, sizeof placa, "AAA%04d", nMDF % 10000);
    return std::regex_replace(IniCompleto(nMDF), std::regex("\r\nplaca=ABC1D23\r\n"),
                              std::string("\r\nplaca=") + placa + "\r\n");
  }

  TaxServiceStandIn sefaz;
  ServicoDeHomologacao servico;
  std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
  orvo::testing::MonitorProgram monitor;
};

TEST_F(MDFePrograma, StatusInAndOutOfOperation) {
  Autoridade();
  Iniciar();
  const std::string r = Executar("MDFE.StatusServico");
  EXPECT_NE(r.find("[STATUS]\r\nVersao=RS20250301\r\nTpAmb=2\r\nVerAplic=RS20250301\r\nCStat=107\r\n"
                   "XMotivo=Servico em Operacao\r\nCUF=41\r\nDhRecbto="),
            std::string::npos)
      << r;
  EXPECT_EQ(r.rfind("OK: ", 0), 0u);
  sefaz.ReplySoap("/MDFeStatusServico", Status(108, "Servico Paralisado Momentaneamente"));
  EXPECT_EQ(Executar("MDFE.StatusServico"), "OK: ");
}

TEST_F(MDFePrograma, UnknownMethodsAreInvalid) {
  Iniciar();
  EXPECT_EQ(Executar("MDFE.Qualquer(1)"), "ERRO: Comando inválido (MDFE.Qualquer(1))");
  EXPECT_EQ(Executar("MDFE.ValidarMDFe(\"nao-existe.xml\")"), "ERRO: Arquivo nao-existe.xml não encontrado.");
}

// Creating with saving off: the file goes under the program's "Logs" folder, which stays the save
// folder; "adicionarmdfe" stops at the file, nothing sent.
TEST_F(MDFePrograma, CreateAnswersTheSavedFileAndItsText) {
  Autoridade();
  Iniciar();
  WriteFileBytes(monitor / "mdfe.ini", IniCompleto());
  const std::string r = Executar("MDFE.CriarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",1)");
  const std::string logs = (monitor / "Logs").string() + "/";
  ASSERT_EQ(r.rfind("OK: " + logs, 0), 0u) << r;
  const std::string arquivo = r.substr(4, r.find("\r\n") - 4);
  EXPECT_TRUE(std::regex_match(arquivo, std::regex(".*/Logs/\\d{44}-mdfe\\.xml"))) << arquivo;
  // The file's lines, each ended by CR LF.
  const std::string xml = std::regex_replace(ReadFileBytes(arquivo), std::regex("\r?\n"), "\r\n");
  EXPECT_EQ(r.substr(r.find("\r\n") + 2), xml);

  const std::string adicionado = Executar("MDFE.AdicionarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ")");
  EXPECT_EQ(adicionado.rfind("OK: " + logs, 0), 0u) << adicionado;
  EXPECT_TRUE(fs::exists(adicionado.substr(4)));
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(MDFePrograma, CreateAndSendAnswersTheSendAndTheSavedFile) {
  Homologacao();
  Iniciar();
  WriteFileBytes(monitor / "mdfe.ini", Viagem(4321));
  // A batch without a digit sends nothing; none given is batch 1.
  EXPECT_EQ(Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",\"x\")"),
            "ERRO: Parâmetro 2 (lote)=\"x\": não é um número inteiro");
  const std::string r = Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",\"\")");
  EXPECT_NE(r.find("[ENVIO]\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\nMsg="), std::string::npos) << r;
  EXPECT_NE(r.find("[RETORNO]\r\nVersao=ORVO-MDFE-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-MDFE-1.0\r\nCStat=100\r\n"
                   "xMotivo=Autorizado o uso do MDF-e\r\ncUF=41\r\n"),
            std::string::npos)
      << r;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r, m, std::regex("\\[MDFe(\\d{44})\\]\r\nchDFe=(\\d{44})\r\nDhRecbto=[^\r]*\r\n"
                                                 "NProt=(\\d{15})\r\nArquivo=([^\r]*)\r\n")))
      << r;
  EXPECT_EQ(m.str(1), m.str(2));
  ASSERT_TRUE(fs::exists(m.str(4))) << m.str(4);
  // The file is the authorised manifest: the manifest and the service's protocol.
  const std::string autorizado = ReadFileBytes(m.str(4));
  EXPECT_NE(autorizado.find("<mdfeProc"), std::string::npos) << autorizado;
  EXPECT_NE(autorizado.find("<nProt>" + m.str(3) + "</nProt>"), std::string::npos) << autorizado;
}

// A value of the form that is no value of its kind (or a code its table lacks) is refused naming
// its key before anything is signed, saved or sent, never read as 0, no date or the table's first
// value (another number, weight, date or vehicle).
TEST_F(MDFePrograma, AValueOfTheFormThatDoesNotReadIsRefusedNamingItsKey) {
  Homologacao();
  Iniciar();
  const struct {
    const char* linha;  // a line of the form as it stands
    const char* troca;
    const char* erro;
  } casos[] = {
      {"nMDF=4321", "nMDF=43a1", "[ide] nMDF=\"43a1\": não é um número inteiro"},
      {"qCarga=1200,5", "qCarga=12OO,5", "[tot] qCarga=\"12OO,5\": não é um número"},
      {"dhIniViagem=10/12/2025", "dhIniViagem=10/13/2025", "[ide] dhIniViagem=\"10/13/2025\": não é uma data válida"},
      {"tpRod=03", "tpRod=3", "[veicTracao] tpRod=\"3\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    const std::string texto = foundation::SubstituirTextoRapido(Viagem(4321), std::string("\r\n") + c.linha + "\r\n",
                                                                std::string("\r\n") + c.troca + "\r\n");
    ASSERT_NE(texto, Viagem(4321)) << c.linha;
    WriteFileBytes(monitor / "mdfe.ini", texto);
    EXPECT_EQ(Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",1)"),
              std::string("ERRO: ") + c.erro);
  }
  EXPECT_TRUE(Pedidos("/MDFeRecepcaoSinc").empty());
  EXPECT_EQ(Salvos("-mdfe.xml"), 0u);
}

// An own-cargo manifest with its CIOT, authorised, read to the form by "LerMDFe" and created and
// sent again from that text: the issuer kind, the NF-e keys, the CIOT and the vehicle come back,
// and the service authorises the manifest made from them.
TEST_F(MDFePrograma, AnOwnCargoManifestGoesToTheFormAndIsSentAgain) {
  Homologacao();
  Iniciar();
  auto propria = [](int nMDF) {
    std::string ini = Viagem(nMDF);
    ini = std::regex_replace(ini, std::regex("\\[ide\\]\r\n"), "[ide]\r\ntpEmit=2\r\n");
    ini = std::regex_replace(ini, std::regex("RNTRC=12345678\r\n"), "RNTRC=12345678\r\nCIOT=123456789012\r\n");
    ini = std::regex_replace(ini, std::regex("\\[infCTe\\d{6}\\]\r\nchCTe=\\d{44}\r\n"), "");
    ini = std::regex_replace(ini, std::regex("\\[DESC002\\]\r\ncMunDescarga=3509502\r\nxMunDescarga=CAMPINAS\r\n"),
                             "[DESC002]\r\ncMunDescarga=3509502\r\nxMunDescarga=CAMPINAS\r\n[infNFe002001]\r\nchNFe=" +
                                 Chave("4125121122233300018155001000000002100000002") + "\r\n");
    return std::regex_replace(ini, std::regex("qCTe=3\r\nqNFe=1\r\n"), "qCTe=0\r\nqNFe=2\r\n");
  };
  WriteFileBytes(monitor / "propria.ini", propria(4401));
  const std::string r = Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "propria.ini").string()) + ",1)");
  ASSERT_NE(r.find("\r\nCStat=100\r\n"), std::string::npos) << r;
  const std::string autorizado = Valor(r, "Arquivo");

  const std::string lido = Executar("MDFE.LerMDFe(" + Aspas(autorizado) + ")");
  ASSERT_EQ(lido.rfind("OK: [ide]\r\n", 0), 0u) << lido;
  std::string ini = lido.substr(4);
  for (const char* parte : {"\r\ntpEmit=2\r\n", "[Rodo]\r\nRNTRC=12345678\r\n",
                            "[infCIOT001]\r\nCIOT=123456789012\r\nCNPJCPF=11222333000181\r\n", "[infNFe002001]\r\n",
                            "[veicTracao]\r\n", "[moto001]\r\nxNome=JOAO DA SILVA\r\n", "[autXML01]\r\n"})
    EXPECT_NE(ini.find(parte), std::string::npos) << parte << "\n" << ini;
  EXPECT_EQ(ini.find("[Alertas]"), std::string::npos) << ini;

  // Again under a number and on a vehicle of its own.
  ini = std::regex_replace(ini, std::regex("nMDF=4401\r\n"), "nMDF=4402\r\n");
  ini = std::regex_replace(ini, std::regex("placa=AAA4401\r\n"), "placa=AAA4402\r\n");
  WriteFileBytes(monitor / "de_novo.ini", ini);
  const std::string outra = Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "de_novo.ini").string()) + ",1)");
  ASSERT_NE(outra.find("\r\nCStat=100\r\n"), std::string::npos) << outra;
  const std::string xml = ReadFileBytes(Valor(outra, "Arquivo"));
  for (const std::string& parte : std::vector<std::string>{
           "<tpEmit>2</tpEmit>", "<infCIOT><CIOT>123456789012</CIOT><CNPJ>11222333000181</CNPJ></infCIOT>",
        "<chNFe>" + Chave("4125121122233300018155001000000001100000001") + "</chNFe>",
        "<chNFe>" + Chave("4125121122233300018155001000000002100000002") + "</chNFe>", "<qNFe>2</qNFe>"})
    EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml;
}

TEST_F(MDFePrograma, BatchFolders) {
  Homologacao();
  Iniciar();
  const std::string pasta = monitor.Folder().string() + "/Lotes/Lote7";
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(7)"), "ERRO: Diretório não encontrado:" + pasta);
  // A batch is a number: a text that makes a path names no folder.
  fs::create_directories(monitor.Folder() / "fora");
  fs::copy_file(Criar(3), monitor.Folder() / "fora" / "c-mdfe.xml");
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(\"7/../../fora\")"),
            "ERRO: Parâmetro 1 (lote)=\"7/../../fora\": não é um número inteiro");
  fs::create_directories(pasta);
  WriteFileBytes(fs::path(pasta) / "outro.xml", "<x/>");
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(7)"), "ERRO: Não foi encontrada nenhuma nota para o Lote: 7");
  fs::copy_file(Criar(1), fs::path(pasta) / "a-mdfe.xml");
  fs::copy_file(Criar(2), fs::path(pasta) / "b-mdfe.xml");
  // The component's own message already begins "ERRO: ": the shell does not prefix it again.
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(7)"),
            "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
  fs::remove(fs::path(pasta) / "b-mdfe.xml");
  const std::string r = Executar("MDFE.EnviarLoteMDFe(7)");
  EXPECT_NE(r.find("[RETORNO]"), std::string::npos) << r;
  // The one left, number 1, authorised.
  EXPECT_NE(r.find("\r\nCStat=100\r\n"), std::string::npos) << r;
  EXPECT_EQ(Valor(r, "chDFe").substr(25, 9), "000000001") << r;
}

TEST_F(MDFePrograma, QueryByKeyOrFile) {
  Homologacao();
  Iniciar();
  EXPECT_EQ(Executar("MDFE.ConsultarMDFe(abc)"), "ERRO: Chave abc inválida.");
  // The same name as a path (in the working folder, the program folder) and under the save
  // folder: the save folder's copy is asked for (the authorised manifest's key; the other is only
  // created, unknown to the service).
  const std::string salvo = Autorizado(11);
  const std::string outro = Criar(12);
  const std::string nome = fs::path(salvo).filename().string();
  fs::copy_file(outro, monitor / nome);
  const std::string r = Executar("MDFE.ConsultarMDFe(" + Aspas(nome) + ")");
  const std::string chave = nome.substr(0, 44);
  EXPECT_TRUE(std::regex_search(r, std::regex("\r\n\\[CONSULTA\\]\r\nVersao=ORVO-MDFE-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-MDFE-1.0"
                                              "\r\nCStat=100\r\nXMotivo=Autorizado o uso do MDF-e\r\nCUF=41\r\nChMDFe=" +
                                              chave + "\r\nDhRecbto=[^\r]+\r\nNProt=\\d{15}\r\nDigVal=[^\r]+\r\n$")))
      << r;
}

TEST_F(MDFePrograma, SendAFileChecksTheStatusFirst) {
  Autoridade(108);
  Iniciar();
  const std::string arquivo = Assinado();
  EXPECT_EQ(Executar("MDFE.EnviarMDFe(" + Aspas(arquivo) + ",1)"), "ERRO: Servico Paralisado Momentaneamente\r\n");
  EXPECT_TRUE(Pedidos("/MDFeRecepcaoSinc").empty());
}

// Authorised: the answer's sections are named by the MDF-e number; asked to print, the DAMDFE
// goes to the printer of parameter 4, once.
TEST_F(MDFePrograma, SendAFileAnswersByNumberAndPrints) {
  Homologacao();
  monitor.SetQueues({"Padrao", "Fila2"});
  Iniciar();
  const std::string arquivo = Assinado(77);
  const CommandExchange sem = monitor.Command("MDFE.EnviarMDFe(" + Aspas(arquivo) + ",5)");
  const std::string r = Texto(sem.Answer);
  EXPECT_NE(r.find("[ENVIO]\r\nVersao=ORVO-MDFE-1.0\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("[RETORNO]\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\n[MDFe77]\r\nVersao=ORVO-MDFE-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-MDFE-1.0\r\nCStat=100\r\n"),
            std::string::npos)
      << r;
  EXPECT_TRUE(sem.Jobs.empty());

  // Another manifest (the service refuses the same one twice), printed.
  const CommandExchange com = monitor.Command("MDFE.EnviarMDFe(" + Aspas(Assinado(78)) + ",1,,1,Fila2)");
  EXPECT_EQ(Texto(com.Answer).rfind("OK: ", 0), 0u) << Texto(com.Answer);
  ASSERT_EQ(com.Jobs.size(), 1u);
  EXPECT_EQ(com.Jobs[0].Queue, "Fila2");
  const std::string nProt = Valor(Texto(com.Answer), "NProt");
  ASSERT_EQ(nProt.size(), 15u) << Texto(com.Answer);
  EXPECT_NE(TextoDoPdf(com.Jobs[0].Pdf).find(nProt), std::string::npos) << TextoDoPdf(com.Jobs[0].Pdf);
}

// Created and sent with the print flag: the authorised MDF-e's DAMDFE on the configured printer.
TEST_F(MDFePrograma, CreateAndSendPrintsWhenAsked) {
  Homologacao();
  monitor.SetQueues({"Padrao", "Fila2"});
  monitor.Set("Geral", "Impressora", "Fila2");
  Iniciar();
  WriteFileBytes(monitor / "mdfe.ini", Viagem(4321));
  const CommandExchange r = monitor.Command("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",1,1)");
  EXPECT_NE(Texto(r.Answer).find("[RETORNO]"), std::string::npos) << Texto(r.Answer);
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Fila2");
}

// Cancellation by key: the key's situation gives the protocol, the issuer's CNPJ comes from the
// key when none is given, and the authority's registration is answered in fifteen keys. The
// service registers it only with the manifest's own protocol and from its issuer; the processed
// event the answer carries is the event sent.
TEST_F(MDFePrograma, CancelByKey) {
  Homologacao();
  Iniciar(true);
  const std::string chave = fs::path(Autorizado(4)).filename().string().substr(0, 44);
  const std::string nProt = Valor(Executar("MDFE.ConsultarMDFe(" + chave + ")"), "NProt");
  ASSERT_EQ(nProt.size(), 15u);
  // A document loaded by an earlier command does not stand in the way of a key of another.
  Criar(5);
  // A batch number that is no number is refused before anything goes; none sends batch 1.
  EXPECT_EQ(Executar("MDFE.CancelarMDFeAntigo(" + chave + ",\"Carga nao embarcada no veiculo\",,x)"),
            "ERRO: Parâmetro 4 (lote)=\"x\": não é um número inteiro");
  const std::string r = Executar("MDFE.CancelarMDFeAntigo(" + chave + ",\"Carga nao embarcada no veiculo\",,)");
  // The fifteen keys in their order; the last one, the processed event.
  const size_t xml = r.find("\r\nXML=");
  ASSERT_NE(xml, std::string::npos) << r;
  EXPECT_TRUE(std::regex_match(r.substr(0, xml + 2),
                               std::regex("OK: Evento registrado e vinculado a MDF-e\r\n\\[CANCELAMENTO\\]\r\n"
                                          "Versao=ORVO-MDFE-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-MDFE-1.0\r\nCStat=135\r\n"
                                          "XMotivo=Evento registrado e vinculado a MDF-e\r\nCUF=41\r\nChMDFe=" +
                                          chave +
                                          "\r\nDhRecbto=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\r\nNProt=\\d{15}\r\n"
                                          "tpEvento=110111\r\nxEvento=Cancelamento\r\nnSeqEvento=1\r\nCNPJDest=\r\n"
                                          "emailDest=\r\n")))
      << r;
  const std::string evento = r.substr(xml + 6);
  EXPECT_TRUE(evento.starts_with("<procEventoMDFe ")) << r;
  EXPECT_TRUE(r.ends_with("</procEventoMDFe>\r\n")) << r;
  EXPECT_NE(evento.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<cOrgao>41</cOrgao>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<chMDFe>" + chave + "</chMDFe>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<nProt>" + nProt + "</nProt>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<xJust>Carga nao embarcada no veiculo</xJust>"), std::string::npos) << evento;
  EXPECT_EQ(Valor(Executar("MDFE.ConsultarMDFe(" + chave + ")"), "CStat"), "101");
  // The batch id: 1 for a parameter that is no number, the number otherwise (the saved
  // request carries it in its name).
  EXPECT_TRUE(fs::exists(monitor / "Logs" / "1-ped-eve.xml")) << ::testing::PrintToString(monitor.Files());
  const std::string outra = fs::path(Autorizado(6)).filename().string().substr(0, 44);
  EXPECT_EQ(Executar("MDFE.CancelarMDFeAntigo(" + outra + ",\"Carga nao embarcada no veiculo\",,7)").rfind("OK: ", 0), 0u);
  EXPECT_TRUE(fs::exists(monitor / "Logs" / "7-ped-eve.xml"));

  const struct {
    std::string comando, resposta;
  } falhas[] = {
      {"MDFE.CancelarMDFeAntigo(" + chave + ",\"Carga nao embarcada no veiculo\",123,1)", "ERRO: CNPJ 123 inválido."},
      {"MDFE.CancelarMDFeAntigo(abc,\"Carga nao embarcada no veiculo\")", "ERRO: Chave abc inválida."},
  };
  const size_t antes = Salvos("-ped-eve.xml");
  for (const auto& f : falhas) EXPECT_EQ(Executar(f.comando), f.resposta) << f.comando;
  EXPECT_EQ(Salvos("-ped-eve.xml"), antes);
}

// An event the authority refuses is told by its reason; one that finds no authority (no reply,
// no reason) by the failure itself, never by "ERRO: " alone.
TEST_F(MDFePrograma, EventFailuresSayWhy) {
  AutoridadeDeEventos(631);
  Iniciar();
  const std::string chave = Chave("4125121122233300018158001000000123100000001");
  EXPECT_EQ(Executar("MDFE.CancelarMDFeAntigo(" + chave + ",\"Carga nao embarcada no veiculo\")"),
            "ERRO: Rejeicao: Duplicidade de evento");
  orvo::testing::CannedResponse sem_resposta;
  sem_resposta.drop = true;
  sefaz.Reply("/RecepcaoEvento", sem_resposta);
  const std::string r = Executar("MDFE.CancelarMDFeAntigo(" + chave + ",\"Carga nao embarcada no veiculo\")");
  EXPECT_EQ(r.rfind("ERRO: ", 0), 0u);
  EXPECT_GT(r.size(), std::string("ERRO: ").size()) << r;
}

// Cancelling and closing an authorised MDF-e's file: the issuer, state and key from the document,
// the protocol from its situation; the closing dated today in the issuer's city. A closed manifest
// is no longer cancelled: another one is.
TEST_F(MDFePrograma, CancelAndCloseAFile) {
  Homologacao();
  Iniciar(true);
  const std::string arquivo = Autorizado(31);
  const std::string chave = Trecho(ReadFileBytes(arquivo), "Id=\"MDFe(\\d{44})\"");
  const std::string nProt = Trecho(ReadFileBytes(arquivo), "<nProt>(\\d{15})</nProt>");
  ASSERT_FALSE(nProt.empty()) << arquivo;

  const std::string encerrado = Executar("MDFE.EncerrarMDFe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(encerrado.rfind("OK: Evento registrado e vinculado a MDF-e\r\n[ENCERRAMENTO]\r\nVersao=ORVO-MDFE-1.0\r\n", 0), 0u)
      << encerrado;
  EXPECT_NE(encerrado.find("\r\ntpEvento=110112\r\n"), std::string::npos) << encerrado;
  // The processed event the answer carries: the event sent.
  std::string evento = encerrado.substr(std::min(encerrado.size(), encerrado.find("\r\nXML=")));
  const std::string hoje = orvo::rtl::FormatDateTime("yyyy-mm-dd", orvo::rtl::Now());
  EXPECT_NE(evento.find("<dtEnc>" + hoje + "</dtEnc><cUF>41</cUF><cMun>4106902</cMun>"), std::string::npos) << encerrado;
  EXPECT_NE(evento.find("<chMDFe>" + chave + "</chMDFe>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<nProt>" + nProt + "</nProt>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos) << evento;

  const std::string outro = Autorizado(32);
  const std::string cancelado = Executar("MDFE.CancelarMDFe(" + Aspas(outro) + ",\"Viagem desfeita pelo cliente\")");
  EXPECT_EQ(cancelado.rfind("OK: Evento registrado e vinculado a MDF-e\r\n[CANCELAMENTO]\r\n", 0), 0u) << cancelado;
  evento = cancelado.substr(std::min(cancelado.size(), cancelado.find("\r\nXML=")));
  EXPECT_NE(evento.find("<xJust>Viagem desfeita pelo cliente</xJust>"), std::string::npos) << cancelado;
  EXPECT_NE(evento.find("<tpEvento>110111</tpEvento>"), std::string::npos) << evento;

  // No existence check before the load: the reader's own failure.
  const size_t antes = Salvos("-ped-eve.xml");
  EXPECT_EQ(Executar("MDFE.EncerrarMDFe(\"nao-existe.xml\")").rfind("ERRO: ", 0), 0u);
  // A file that holds no MDF-e.
  WriteFileBytes(monitor / "outro.xml", "<x/>");
  for (const std::string metodo : {"CancelarMDFe", "EncerrarMDFe", "ValidarMDFe", "ImprimirDAMDFe"})
    EXPECT_EQ(Executar("MDFE." + metodo + "(" + Aspas((monitor / "outro.xml").string()) + ",\"Viagem desfeita\")"),
              "ERRO: Erro ao abrir o arquivo do Manifesto: " + (monitor / "outro.xml").string() +
                  " (nenhum MDFe no arquivo: o elemento raiz é x)")
        << metodo;
  EXPECT_EQ(Salvos("-ped-eve.xml"), antes);
}

// A batch sent for later processing (by hand: the monitor sends one manifest synchronously), its
// receipt queried through the monitor.
TEST_F(MDFePrograma, ReceiptQueryNamesItsSectionsByNumber) {
  Homologacao();
  Iniciar(true);
  std::string mdfe = ReadFileBytes(Assinado(123));
  if (mdfe.starts_with("<?xml")) mdfe = mdfe.substr(mdfe.find("?>") + 2);
  mdfe = std::regex_replace(mdfe, std::regex("[\r\n]"), "");
  const std::string chave = Trecho(mdfe, "Id=\"MDFe(\\d{44})\"");
  const std::string url =
      Trecho(ReadFileBytes(Ajuste("IniServicos")), "\\[MDFe_PR_H\\][^\\[]*MDFeRecepcao_3\\.00=(\\S+)");
  ASSERT_FALSE(url.empty());
  const std::string lote = PostarComCertificado(url, "mdfeDadosMsg", "http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeRecepcao",
                                                "<enviMDFe " + kNS + " versao=\"3.00\"><idLote>1</idLote>" + mdfe +
                                                    "</enviMDFe>",
                                                monitor.Folder());
  EXPECT_EQ(Trecho(lote, "<cStat>(\\d+)</cStat>"), "103") << lote;
  const std::string recibo = Trecho(lote, "<nRec>(\\d{15})</nRec>");
  ASSERT_FALSE(recibo.empty()) << lote;

  const std::string r = Executar("MDFE.ReciboMDFe(" + recibo + ")");
  EXPECT_TRUE(std::regex_search(r, std::regex("\\[RETORNO\\]\r\nVersao=ORVO-MDFE-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-MDFE-1.0\r\n"
                                              "NRec=" + recibo + "\r\nCStat=104\r\nXMotivo=Arquivo processado\r\n"
                                              "CUF=41\r\nchDFe=" + chave + "\r\nNProt=\\d{15}\r\n"
                                              "MotivoMDFe=Autorizado o uso do MDF-e\r\n")))
      << r;
  EXPECT_NE(r.find("[MDFe123]\r\nVersao=ORVO-MDFE-1.0\r\n"), std::string::npos) << r;
  EXPECT_TRUE(r.ends_with("\r\nArquivo=" + (monitor / "Logs").string() + "/" + recibo + "-pro-rec.xml")) << r;
  // A receipt the service never gave.
  std::string desconhecido = recibo;
  desconhecido[14] = desconhecido[14] == '9' ? '8' : '9';
  EXPECT_EQ(Executar("MDFE.ReciboMDFe(" + desconhecido + ")").rfind("ERRO: ", 0), 0u);
}

// Signing saves the signed MDF-e (under "Logs" with saving off), and saving is off again after.
TEST_F(MDFePrograma, SignAnswersAVerifiableFile) {
  Homologacao();
  Iniciar();
  const std::string arquivo = Criar();
  const std::string r = Executar("MDFE.AssinarMDFe(" + Aspas(arquivo) + ")");
  ASSERT_EQ(r.rfind("OK: ", 0), 0u) << r;
  const std::string assinado = r.substr(4);
  // Signed with the service's test company, whose CA the service trusts.
  const auto v = orvo::testing::RunCommand("xmlsec1 --verify --id-attr:Id infMDFe --trusted-pem " +
                                               Ajuste("ArquivoCA") + " '" + assinado + "' 2>&1",
                                           true);
  EXPECT_EQ(v.status, 0) << v.output << ReadFileBytes(assinado);
  EXPECT_FALSE(Executar("MDFE.ReciboMDFe(1)").ends_with(".xml"));
}

// A manifest given as text to "LerMDFe" with a code that is no number: the answer names the
// field, in Portuguese.
TEST_F(MDFePrograma, AManifestTextWithACodeThatIsNoNumberIsRefusedNamingIt) {
  Homologacao();
  Iniciar();
  std::string xml = std::regex_replace(ReadFileBytes(Criar(45)), std::regex("[\r\n]"), "");
  xml = std::regex_replace(xml, std::regex("<cMDF>[^<]*</cMDF>"), "<cMDF>abc</cMDF>");
  xml = std::regex_replace(xml, std::regex("\""), "\\x22");
  EXPECT_EQ(Executar("MDFE.LerMDFe(\"" + xml + "\")"),
            "ERRO: Erro ao gerar INI do MDFe.\r\nCampo <ide/cMDF> com conteúdo inválido: \"abc\"");
}

// Printing a file (or the same name under the save folder): printer and copies of the
// parameters or the settings, a protocol kept for the next print that gives none; with the
// preview on, a preview and no job.
// A manifest file with a field that is not a value of its type is refused naming the field, and
// nothing is printed.
TEST_F(MDFePrograma, AFieldThatIsNoValueOfItsTypeIsRefusedNamingIt) {
  Homologacao();
  Iniciar();
  const std::string criado = ReadFileBytes(Criar(43));
  const struct {
    const char* expressao;
    const char* troca;
    const char* resposta;
  } casos[] = {
      {"<qCarga>[^<]*</qCarga>", "<qCarga>1O,5</qCarga>", "ERRO: Campo <tot/qCarga> com conteúdo inválido: \"1O,5\""},
      // The layout's version too, never a version 0.
      {"(<infMDFe [^>]*versao=\")[^\"]*\"", "$013,0O\"", "ERRO: Campo <infMDFe/versao> com conteúdo inválido: \"3,0O\""},
  };
  for (const auto& c : casos) {
    const std::string arquivo = (monitor / "mdfe-campo.xml").string();
    const std::string alterado = std::regex_replace(criado, std::regex(c.expressao), c.troca);
    ASSERT_NE(alterado, criado) << c.expressao;
    WriteFileBytes(arquivo, alterado);
    const CommandExchange r = monitor.Command("MDFE.ImprimirDAMDFe(" + Aspas(arquivo) + ")");
    EXPECT_EQ(Texto(r.Answer), c.resposta);
    EXPECT_TRUE(r.Jobs.empty());
    EXPECT_TRUE(r.Previews.empty());
  }
}

TEST_F(MDFePrograma, PrintTheDAMDFE) {
  Homologacao();
  monitor.SetQueues({"Padrao", "Fila2"});
  monitor.Set("Geral", "Impressora", "Padrao");
  monitor.Set("DANFE", "Copias", "2");
  Iniciar();
  const std::string arquivo = Autorizado(41);
  const std::string nome = fs::path(Criar(42)).filename().string();

  const struct {
    std::string parametros;
    const char* fila;
    int copias;
    const char* protocolo;  // the protocol printed
    const char* outro;      // one the print must not show
  } casos[] = {
      {Aspas(arquivo) + ",Fila2,3,111222333444555", "Fila2", 3, "111222333444555", ""},
      // No protocol: the manifest's own, never the one the print before gave; the settings'
      // printer and copies.
      {Aspas(arquivo) + ",,", "Padrao", 2, "", "111222333444555"},
      // Blank copies: the settings' copies; a name under the save folder.
      {Aspas(nome) + ",Fila2,,999888777666555", "Fila2", 2, "999888777666555", ""},
      {Aspas(nome) + ",Fila2", "Fila2", 2, "", "999888777666555"},
  };
  for (const auto& c : casos) {
    const CommandExchange r = monitor.Command("MDFE.ImprimirDAMDFe(" + c.parametros + ")");
    EXPECT_EQ(Texto(r.Answer), "OK: DAMDFe Impresso com sucesso") << c.parametros;
    ASSERT_EQ(r.Jobs.size(), 1u) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Queue, c.fila) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Copies, c.copias) << c.parametros;
    const std::string texto = TextoDoPdf(r.Jobs[0].Pdf);
    EXPECT_NE(texto.find(c.protocolo), std::string::npos) << c.parametros;
    if (*c.outro != '\0') {
      EXPECT_EQ(texto.find(c.outro), std::string::npos) << c.parametros << texto;
    }
  }
  // Copies given that are no number print nothing.
  const CommandExchange sem_numero = monitor.Command("MDFE.ImprimirDAMDFe(" + Aspas(arquivo) + ",,x)");
  EXPECT_EQ(Texto(sem_numero.Answer), "ERRO: Parâmetro 3 (cópias)=\"x\": não é um número inteiro");
  EXPECT_TRUE(sem_numero.Jobs.empty());
  // Settings' copies that are no number: their reading is refused naming the key, and the prints go
  // on with the copies in force.
  monitor.Set("DANFE", "Copias", "dois");
  monitor.WriteSettings();
  const std::string ilegivel = "ERRO: Configuração não lida (Vestrel_DFe.ini): [DANFE] Copias=\"dois\": não é um número inteiro. A configuração em vigor não mudou.";
  ASSERT_EQ(Executar("NFE.LerIni"), ilegivel);
  const CommandExchange em_vigor = monitor.Command("MDFE.ImprimirDAMDFe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Texto(em_vigor.Answer), "OK: DAMDFe Impresso com sucesso");
  ASSERT_EQ(em_vigor.Jobs.size(), 1u);
  EXPECT_EQ(em_vigor.Jobs[0].Copies, 2);
  monitor.Set("DANFE", "Copias", "2");
  monitor.WriteSettings();
  ASSERT_EQ(Executar("NFE.LerIni"), "OK: ");
  EXPECT_EQ(Executar("MDFE.ImprimirDAMDFe(\"nao-existe.xml\")"), "ERRO: Arquivo nao-existe.xml não encontrado.");
  EXPECT_EQ(monitor.Stop(), "");

  monitor.Set("DANFE", "MostraPreview", "1");
  ASSERT_TRUE(monitor.Start());
  const CommandExchange previa = monitor.Command("MDFE.ImprimirDAMDFe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Texto(previa.Answer), "OK: DAMDFe Impresso com sucesso");
  EXPECT_TRUE(previa.Jobs.empty());
  ASSERT_EQ(previa.Previews.size(), 1u);
  EXPECT_GT(LarguraDaPagina(previa.Previews[0].Pdf), 590);
}

TEST_F(MDFePrograma, PDFOfTheDAMDFE) {
  Homologacao();
  Iniciar();
  const std::string arquivo = Autorizado(51);
  const std::string chave = Trecho(ReadFileBytes(arquivo), "Id=\"MDFe(\\d{44})\"");
  const std::string pdf = (monitor / "NFs" / "PDF").string() + "/" + chave + "-mdfe.pdf";
  EXPECT_EQ(Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(arquivo) + ",555444333222111)"), "OK: Arquivo criado em: " + pdf);
  const auto info = orvo::testing::RunCommand("pdfinfo '" + pdf + "'");
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_NE(TextoDoPdf(ReadFileBytes(pdf)).find("555444333222111"), std::string::npos);
  EXPECT_EQ(Executar("MDFE.ImprimirDAMDFePDF(\"nao-existe.xml\")"), "ERRO: Arquivo nao-existe.xml não encontrado.");

  // A PDF folder that cannot be made (a file stands in its place): whatever the cause, the one
  // message; the cause is in the log.
  fs::remove_all(monitor / "NFs" / "PDF");
  WriteFileBytes(monitor / "NFs" / "PDF", "");
  const CommandExchange r = monitor.Command("MDFE.ImprimirDAMDFePDF(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Texto(r.Answer), "ERRO: Erro ao criar o arquivo PDF");
  EXPECT_NE(Texto(r.Log).find("Erro ao criar o arquivo PDF: "), std::string::npos) << Texto(r.Log);
}

// An issuer with no postal code prints none on the DAMDFE, never "CEP: 00000-000".
TEST_F(MDFePrograma, TheDAMDFEPrintsNoPostalCodeTheIssuerHasNot) {
  Iniciar();
  const std::string amostra =
      ReadFileBytes((orvo::testing::SharedDataDir() / "samples" / "mdfe" / "sped-da" / "mdfe1.xml").string());
  const std::string chave = "24201201243220000109580010000010891973448530";
  ASSERT_NE(amostra.find("<chMDFe>" + chave + "</chMDFe>"), std::string::npos);
  const size_t cep = amostra.find("<CEP>59603330</CEP>", amostra.find("<enderEmit>"));
  ASSERT_NE(cep, std::string::npos);
  std::string semCep = amostra;
  semCep.erase(cep, std::string("<CEP>59603330</CEP>").size());
  const FormularioEsperado casos[] = {
      {"proprio.xml", amostra, {"924200000006190", "59603-330"}, {"NÃO ENVIADO"}},
      {"emitente-sem-cep.xml", semCep, {"MOSSORO - RN"}, {"00000-000"}},
  };
  ConferirDAMDFePDF(casos);
}

// A file from another system prints what it says of this manifest only: a protocol about another
// key is no authorisation of it (the DAMDFE of a manifest never sent, without that protocol; the
// sample mdfe_2025.xml carries one so), and the registered cancellation of its own key that the
// file carries prints "MDF-e CANCELADO"; a cancellation of another key changes nothing.
TEST_F(MDFePrograma, TheDAMDFEShowsOnlyTheProtocolAndCancellationOfItsOwnKey) {
  Iniciar();
  const auto amostra = [](const char* nome) {
    return ReadFileBytes((orvo::testing::SharedDataDir() / "samples" / "mdfe" / "sped-da" / nome).string());
  };
  const std::string autorizado = amostra("mdfe1.xml");
  const std::string chave = "24201201243220000109580010000010891973448530";
  const std::string outra = "24201201243220000109580010000010901973448535";
  ASSERT_NE(autorizado.find("<chMDFe>" + chave + "</chMDFe>"), std::string::npos);
  const std::string cancelado = amostra("41200879549135000160580260000004071215501196-mdfe.xml");
  const std::string chaveCancelada = "41200879549135000160580260000004071215501196";
  const size_t evento = cancelado.find("<procCancMDFe>");
  ASSERT_NE(evento, std::string::npos);
  std::string cancelamentoDeOutro = cancelado;
  cancelamentoDeOutro.replace(cancelado.find(chaveCancelada, evento), chaveCancelada.size(), outra);
  const FormularioEsperado casos[] = {
      {"proprio.xml", autorizado, {"924200000006190"}, {"NÃO ENVIADO", "CANCELADO"}},
      {"protocolo-de-outro.xml",
       std::regex_replace(autorizado, std::regex("<chMDFe>" + chave + "</chMDFe>"), "<chMDFe>" + outra + "</chMDFe>"),
       {"MDF-E NÃO ENVIADO PARA SEFAZ"},
       {"924200000006190"}},
      {"mdfe_2025.xml", amostra("mdfe_2025.xml"), {"MDF-E NÃO ENVIADO PARA SEFAZ"}, {"943250017424744"}},
      {"cancelado.xml", cancelado, {"MDF-e CANCELADO", "941200000019291"}, {}},
      {"cancelamento-de-outro.xml", cancelamentoDeOutro, {"941200000019291"}, {"CANCELADO"}},
  };
  ConferirDAMDFePDF(casos);
}

// A manifest never sent, with an observation of several lines: the "not sent" message and every
// word of the observation lie apart on the page, so that both read.
TEST_F(MDFePrograma, TheNotSentMessageLeavesTheObservationReadable) {
  Iniciar();
  // Lines that run across the page, under the message's place.
  const std::vector<std::string> linhas = {
      "CARGA FRAGIL",
      "MANTER EM LOCAL SECO E AREJADO LONGE DE FONTES DE CALOR E DE UMIDADE DURANTE TODO O TRANSPORTE",
      "NAO EMPILHAR MAIS DE TRES VOLUMES POR PALETE NEM APOIAR OUTRAS CARGAS SOBRE AS CAIXAS",
      "ENTREGA COM AGENDAMENTO PREVIO JUNTO AO DESTINATARIO EM HORARIO COMERCIAL DE SEGUNDA A SEXTA"};
  std::string infCpl, palavras_da_observacao;
  for (const std::string& l : linhas) {
    infCpl += (infCpl.empty() ? "" : "|") + l;
    palavras_da_observacao += " " + l + " ";
  }
  const std::string ini =
      std::regex_replace(Viagem(4321), std::regex("\r\ninfCpl=CARGA FRAGIL\r\n"), "\r\ninfCpl=" + infCpl + "\r\n");
  ASSERT_NE(ini.find(linhas[3]), std::string::npos);
  WriteFileBytes(monitor / "mdfe.ini", ini);
  const std::string criado = Executar("MDFE.CriarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ")");
  ASSERT_EQ(criado.rfind("OK: ", 0), 0u) << criado;
  const std::string resposta = Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(criado.substr(4)) + ")");
  ASSERT_EQ(resposta.rfind("OK: Arquivo criado em: ", 0), 0u) << resposta;
  const std::string pdf = resposta.substr(23);
  // The words of the first page and their boxes, as an independent reader finds them.
  const auto caixas = orvo::testing::RunCommand("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -");
  ASSERT_EQ(caixas.status, 0) << caixas.output;
  struct Palavra {
    std::string texto;
    double x0, y0, x1, y1;
  };
  std::vector<Palavra> palavras;
  const std::regex palavra(R"rx(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)rx");
  for (std::sregex_iterator i(caixas.output.begin(), caixas.output.end(), palavra), fim; i != fim; ++i)
    palavras.push_back({(*i)[5], std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]), std::stod((*i)[4])});
  std::vector<Palavra> mensagem, observacao;
  for (const Palavra& p : palavras) {
    if (p.texto == "ENVIADO" || p.texto == "SEFAZ") mensagem.push_back(p);
    if (p.texto.size() > 3 && palavras_da_observacao.find(" " + p.texto + " ") != std::string::npos) observacao.push_back(p);
  }
  ASSERT_EQ(mensagem.size(), 2u) << caixas.output;
  ASSERT_GE(observacao.size(), 30u) << caixas.output;
  for (const Palavra& m : mensagem)
    for (const Palavra& o : observacao)
      EXPECT_TRUE(m.x1 <= o.x0 || o.x1 <= m.x0 || m.y1 <= o.y0 || o.y1 <= m.y0) << m.texto << " over " << o.texto;
}

// Every line of a long observation prints (the box held nine and cut the rest): in a smaller font
// and the room down to the printing date; one too long even so is refused naming the manifest and
// how many lines fit, and neither a PDF nor a print is made of it.
TEST_F(MDFePrograma, ALongObservationPrintsWholeOrNotAtAll) {
  Iniciar();
  const auto criar = [&](int numero, int linhas) {
    std::string infCpl;
    for (int i = 1; i <= linhas; ++i) infCpl += (i > 1 ? "|" : "") + std::string("LINHA") + std::to_string(i) + " DA OBSERVACAO";
    const std::string ini =
        std::regex_replace(Viagem(numero), std::regex("\r\ninfCpl=CARGA FRAGIL\r\n"), "\r\ninfCpl=" + infCpl + "\r\n");
    WriteFileBytes(monitor / "mdfe.ini", ini);
    const std::string criado = Executar("MDFE.CriarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ")");
    EXPECT_EQ(criado.rfind("OK: ", 0), 0u) << criado;
    return criado.substr(4);
  };
  const std::string longa = criar(4322, 14);
  const std::string resposta = Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(longa) + ")");
  ASSERT_EQ(resposta.rfind("OK: Arquivo criado em: ", 0), 0u) << resposta;
  const std::filesystem::path pdf = resposta.substr(23);
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf.string()));
  for (int i = 1; i <= 14; ++i)
    EXPECT_NE(texto.find("LINHA" + std::to_string(i) + " DA OBSERVACAO"), std::string::npos) << i << texto;

  const std::string demais = criar(4323, 40);
  const std::string chave = orvo::foundation::FiltrarDigitos(std::filesystem::path(demais).filename().string());
  ASSERT_EQ(chave.size(), 44u) << demais;
  const std::string recusa =
      "ERRO: Observação demais para o MDF-e " + chave + ": 40 linhas impressas, e cabem 16 na caixa de observação.";
  EXPECT_EQ(Executar("MDFE.ImprimirDAMDFePDF(" + Aspas(demais) + ")"), recusa);
  EXPECT_FALSE(std::filesystem::exists(pdf.parent_path() / (chave + "-mdfe.pdf")));
  const auto impressao = monitor.Command("MDFE.ImprimirDAMDFe(" + Aspas(demais) + ")");
  EXPECT_EQ(Texto(impressao.Answer), recusa);
  EXPECT_TRUE(impressao.Jobs.empty());
  EXPECT_TRUE(impressao.Previews.empty());
}

TEST_F(MDFePrograma, EmailWithTheXMLAndThePDF) {
  orvo::testing::SmtpServerOptions opcoes;
  opcoes.starttls = true;
  opcoes.user = "loja@orvo.test";
  opcoes.password = "s3nh@-da-loja";
  opcoes.refuse_rcpt = {{"recusado@orvo.test", "550 5.1.1 <recusado@orvo.test>: Recipient address rejected"}};
  orvo::testing::SmtpTestServer smtp(opcoes);
  Homologacao();
  rtl::TMemIniFile senha("");  // the password as the settings keep it: scrambled
  GravarIniEmbaralhado(senha, "Email", "Pass", kChaveEmbaralhamentoPadrao, "s3nh@-da-loja");
  monitor.Set("Email", "Host", "127.0.0.1");
  monitor.Set("Email", "Port", std::to_string(smtp.port()));
  monitor.Set("Email", "User", "loja@orvo.test");
  monitor.Set("Email", "Pass", senha.ReadString("Email", "Pass", ""));
  monitor.Set("Email", "TLS", "1");
  monitor.Set("Email", "ArquivoCA", (TestPkiDir() / "ca.pem").string());
  monitor.Set("Email", "Assunto", "Manifesto da carga");
  monitor.Set("Email", "Tipo", "1");
  Iniciar();
  const std::string arquivo = Autorizado(61);
  const std::string chave = Trecho(ReadFileBytes(arquivo), "Id=\"MDFe(\\d{44})\"");

  EXPECT_EQ(Executar("MDFE.EnviarEmail(cliente@orvo.test," + Aspas(arquivo) + ",1)"), "OK: Email enviado com sucesso");
  const auto mensagens = smtp.WaitForMessages(1);
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0].data;
  EXPECT_NE(mensagens[0].envelope_json.find("cliente@orvo.test"), std::string::npos) << mensagens[0].envelope_json;
  EXPECT_NE(m.find("Subject: Manifesto da carga"), std::string::npos) << m;
  EXPECT_NE(m.find(fs::path(arquivo).filename().string()), std::string::npos) << m;
  EXPECT_NE(m.find(chave + "-mdfe.pdf"), std::string::npos) << m;

  const std::string recusado = Executar("MDFE.EnviarEmail(recusado@orvo.test," + Aspas(arquivo) + ")");
  EXPECT_EQ(recusado.rfind("ERRO: Erro ao enviar email\r\nSMTP ERROR: MailTo:", 0), 0u) << recusado;
  EXPECT_EQ(Executar("MDFE.EnviarEmail(cliente@orvo.test,\"nao-existe.xml\")"),
            "ERRO: Arquivo nao-existe.xml não encontrado.");
}

// The run-time settings: checked, set and saved in the settings file (the certificate's password
// never is).
TEST_F(MDFePrograma, SettingsCommands) {
  Iniciar();
  const struct {
    const char* comando;
    const char* resposta;
  } casos[] = {
      {"MDFE.SetCertificado()", "ERRO: Certificado  Inválido."},
      {"MDFE.SetFormaEmissao(0)", "ERRO: Forma de Emissão Inválida."},
      {"MDFE.SetFormaEmissao(10)", "ERRO: Forma de Emissão Inválida."},
      {"MDFE.SetAmbiente(3)", "ERRO: Ambiente Inválido."},
      {"MDFE.SetAmbiente(abc)", "ERRO: Parâmetro 1 (ambiente)=\"abc\": não é um número inteiro"},
      {"MDFE.SetAmbiente(1)", "OK: "},
      {"MDFE.SetFormaEmissao(2)", "OK: "},
      {"MDFE.SetCertificado(\"4a 5b\",\"senha-do-certificado\")", "OK: "},
  };
  for (const auto& c : casos) {
    const CommandExchange r = monitor.Command(c.comando);
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_EQ(r.Log.find("senha-do-certificado"), std::string::npos) << r.Log;
  }
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  EXPECT_NE(ini.find("Ambiente=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FormaEmissao=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NumSerie=4a 5b"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("senha-do-certificado"), std::string::npos) << ini;
}

// Settings commands whose save is refused (a key the save does not write was spoilt by hand)
// change nothing: the status query that follows goes to the homologation service with the
// certificate in force, and once the file is mended the next save writes the settings in force.
TEST_F(MDFePrograma, SettingsCommandsWhoseSaveIsRefusedChangeNothing) {
  Autoridade();
  Iniciar();
  RecusarCadaSalvar(monitor, {"MDFE.SetAmbiente(1)", "MDFE.SetFormaEmissao(2)",
                              "MDFE.SetCertificado(\"4a 5b\",\"senha-do-certificado\")"});
  const std::string r = Executar("MDFE.StatusServico");
  EXPECT_TRUE(r.starts_with("OK: Servico em Operacao\r\n")) << r;
  EXPECT_NE(r.find("\r\nTpAmb=2\r\n"), std::string::npos) << r;

  MendarSalvar(monitor);
  EXPECT_EQ(Executar("MDFE.SetAmbiente(2)"), "OK: ");
  const orvo::rtl::TMemIniFile salvo((monitor / "Vestrel_DFe.ini").string());
  EXPECT_EQ(salvo.ReadString("Geral", "FormaEmissao", ""), "0");
  EXPECT_EQ(salvo.ReadString("Certificado", "NumSerie", ""), "");
}

TEST_F(MDFePrograma, FileCommands) {
  Iniciar();
  const fs::path arquivo = monitor / "texto.txt";
  EXPECT_EQ(Executar("MDFE.SaveToFile(" + Aspas(arquivo.string()) + ",\"caf\\xE9\\x0D\\x0Alinha 2\")"), "OK: ");
  EXPECT_EQ(ReadFileBytes(arquivo), "caf\xE9\r\nlinha 2\r\n");
  EXPECT_EQ(Executar("MDFE.SaveToFile(" + Aspas(arquivo.string()) + ",novo)"), "OK: ");
  EXPECT_EQ(ReadFileBytes(arquivo), "novo\r\n");

  EXPECT_EQ(Executar("MDFE.LoadFromFile(" + Aspas(arquivo.string()) + ",5)"), "OK: novo\r\n");
  EXPECT_EQ(Executar("MDFE.FileExists(" + Aspas(arquivo.string()) + ")"), "OK: ");
  const std::string falta = (monitor / "falta.txt").string();
  EXPECT_EQ(Executar("MDFE.FileExists(" + Aspas(falta) + ")"), "ERRO: Arquivo " + falta + " não encontrado");
  EXPECT_EQ(Executar("MDFE.LoadFromFile(" + Aspas(falta) + ",0)"), "ERRO: Arquivo " + falta + " não encontrado");
  EXPECT_EQ(Executar("MDFE.MDFeToTxt(" + Aspas(falta) + ")"), "ERRO: Arquivo " + falta + " não encontrado.");
  // A manifest that loads is no TXT written, and is not answered as one.
  const std::string manifesto =
      (orvo::testing::SharedDataDir() / "samples/mdfe/sped-da/41211022545265000108580260000004081908511405.xml").string();
  EXPECT_EQ(Executar("MDFE.MDFeToTxt(" + Aspas(manifesto) + ")"),
            "ERRO: Nenhum arquivo TXT gravado: a conversão do MDF-e para TXT não está disponível");
  EXPECT_EQ(Executar("MDFE.LerMDFe(" + Aspas(falta) + ")").rfind("ERRO: Erro ao gerar INI do MDFe.\r\n", 0), 0u);
}

TEST_F(MDFePrograma, GeneralCommands) {
  Iniciar();
  const struct {
    const char* comando;
    const char* resposta;
  } casos[] = {
      {"MDFE.Ativo", "OK: Ativo"},
      {"MDFE.Restaurar", "OK: "},
      {"MDFE.Ocultar", "OK: "},
      {"MDFE.LerIni", "OK: "},
      // Taken and not done for an MDF-e: never an empty success.
      {"MDFE.InutilizarMDFe(1,2)", "ERRO: Comando não disponível para o MDF-e, nada foi feito (MDFE.InutilizarMDFe(1,2))"},
      {"MDFE.ConsultaCadastro", "ERRO: Comando não disponível para o MDF-e, nada foi feito (MDFE.ConsultaCadastro)"},
      {"MDFE.CertificadoDataVencimento",
       "ERRO: Comando não disponível para o MDF-e, nada foi feito (MDFE.CertificadoDataVencimento)"},
      {"MDFE.GerarChave(1)", "ERRO: Comando não disponível para o MDF-e, nada foi feito (MDFE.GerarChave(1))"},
      {"MDFE.Exit", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"MDFE.Bye", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"MDFE.Fim", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"MDFE.Sair", "OK: Obrigado por usar o OrvoNFeMonitor"},
      {"MDFE.foo", "ERRO: Comando inválido (MDFE.foo)"},
      // The NFE object's version probes are not MDFE commands.
      {"MDFE.Versao", "ERRO: Comando inválido (MDFE.Versao)"},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
  // "encerrarmonitor" answers, then the monitor ends.
  EXPECT_EQ(Texto(monitor.Run("MDFE.EncerrarMonitor").Answer), "OK: ");
  EXPECT_NE(monitor.WaitForExit(), -1);
}

}  // namespace
}  // namespace orvo::monitor::teste
