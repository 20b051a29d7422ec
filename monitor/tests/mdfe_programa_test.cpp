// The MDFE commands through the monitor program: command file in, answer file out, against the
// tax-service stand-in demanding the test PKI's client certificate and answering as the MDF-e
// authority does (status, synchronous send, receipt, situation query).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "foundation/compress.h"
#include "foundation/util_bytes.h"
#include "monitor/mdfe/ini_mdfe_test_support.h"
#include "monitor/tests/programa_test_support.h"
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
  void SetUp() override {
    // The MDF-e schemas beside the NF-e ones the fixture links.
    const fs::path pacote =
        orvo::testing::SharedDataDir() / "schemas" / "mdfe" / "PL_MDFe_300b_NT012025_1.03";
    for (const auto& e : fs::directory_iterator(pacote)) {
      const fs::path link = monitor / "schemas" / e.path().filename();
      fs::remove(link);
      fs::create_symlink(e.path(), link);
    }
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
  }
  void Iniciar(bool salvar = false) {
    monitor.Set("Geral", "Salvar", salvar ? "1" : "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }

  // The authority: in operation (or not), authorising every MDF-e it is sent.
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
  // A created MDF-e's file (criarmdfe): its path.
  std::string Criar(int nMDF = 4321) {
    WriteFileBytes(monitor / "mdfe.ini", IniCompleto(nMDF));
    const std::string r = Executar("MDFE.CriarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ")");
    EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
    return r.substr(4);
  }

  TaxServiceStandIn sefaz;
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
  Autoridade();
  Iniciar();
  WriteFileBytes(monitor / "mdfe.ini", IniCompleto());
  const std::string r = Executar("MDFE.CriarEnviarMDFe(" + Aspas((monitor / "mdfe.ini").string()) + ",\"x\")");
  const auto envios = Pedidos("/MDFeRecepcaoSinc");
  ASSERT_EQ(envios.size(), 1u) << r;
  EXPECT_NE(r.find("[ENVIO]\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\nMsg="), std::string::npos) << r;
  EXPECT_NE(r.find("[RETORNO]\r\nVersao=RS20250301\r\nTpAmb=2\r\nVerAplic=RS20250301\r\nCStat=100\r\n"
                   "xMotivo=Autorizado o uso do MDF-e\r\ncUF=41\r\n"),
            std::string::npos)
      << r;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r, m, std::regex("\\[MDFe(\\d{44})\\]\r\nchDFe=(\\d{44})\r\nDhRecbto=[^\r]*\r\n"
                                                 "NProt=941250000000001\r\nArquivo=([^\r]*)\r\n")))
      << r;
  EXPECT_EQ(m.str(1), m.str(2));
  EXPECT_TRUE(fs::exists(m.str(3))) << m.str(3);
}

TEST_F(MDFePrograma, BatchFolders) {
  Autoridade();
  Iniciar();
  const std::string pasta = monitor.Folder().string() + "/Lotes/Lote7";
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(7)"), "ERRO: Diretório não encontrado:" + pasta);
  fs::create_directories(pasta);
  WriteFileBytes(fs::path(pasta) / "outro.xml", "<x/>");
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(7)"), "ERRO: Não foi encontrada nenhuma nota para o Lote: 7");
  fs::copy_file(Criar(1), fs::path(pasta) / "a-mdfe.xml");
  fs::copy_file(Criar(2), fs::path(pasta) / "b-mdfe.xml");
  EXPECT_EQ(Executar("MDFE.EnviarLoteMDFe(7)"),
            "ERRO: ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
  fs::remove(fs::path(pasta) / "b-mdfe.xml");
  const std::string r = Executar("MDFE.EnviarLoteMDFe(7)");
  EXPECT_NE(r.find("[RETORNO]"), std::string::npos) << r;
  const auto envios = Pedidos("/MDFeRecepcaoSinc");
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_NE(DadosDoEnvio(envios[0]).find("<nMDF>1</nMDF>"), std::string::npos);
}

TEST_F(MDFePrograma, QueryByKeyOrFile) {
  sefaz.ReplyScripted("/MDFeConsultaProtocolo", {[](const RecordedRequest& r) {
                        return Resultado("mdfeConsultaMDFResult", "MDFeConsultaProtocolo",
                                         "<retConsSitMDFe " + kNS + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>"
                                         "RS20250301</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e"
                                         "</xMotivo><cUF>41</cUF>" +
                                             ProtMDFe(Trecho(r.body, "<chMDFe>(\\d{44})<"), "ZGlnZXN0") +
                                             "</retConsSitMDFe>");
                      }});
  Iniciar();
  EXPECT_EQ(Executar("MDFE.ConsultarMDFe(abc)"), "ERRO: Chave abc inválida.");
  // The same name as a path (in the working folder, the program folder) and under the save
  // folder: the save folder's copy is asked for.
  const std::string salvo = Criar(11);
  const std::string outro = Criar(12);
  const std::string nome = fs::path(salvo).filename().string();
  fs::copy_file(outro, monitor / nome);
  const std::string r = Executar("MDFE.ConsultarMDFe(" + Aspas(nome) + ")");
  const auto pedidos = Pedidos("/MDFeConsultaProtocolo");
  ASSERT_EQ(pedidos.size(), 1u) << r;
  const std::string chave = nome.substr(0, 44);
  EXPECT_NE(pedidos[0].body.find("<chMDFe>" + chave + "</chMDFe>"), std::string::npos) << pedidos[0].body;
  EXPECT_TRUE(std::regex_search(r, std::regex("\r\n\\[CONSULTA\\]\r\nVersao=RS20250301\r\nTpAmb=2\r\nVerAplic=RS20250301"
                                              "\r\nCStat=100\r\nXMotivo=Autorizado o uso do MDF-e\r\nCUF=41\r\nChMDFe=" +
                                              chave + "\r\nDhRecbto=[^\r]+\r\nNProt=941250000000001\r\nDigVal=ZGlnZXN0\r\n$")))
      << r;
}

TEST_F(MDFePrograma, SendAFileChecksTheStatusFirst) {
  Autoridade(108);
  Iniciar();
  const std::string arquivo = Assinado();
  EXPECT_EQ(Executar("MDFE.EnviarMDFe(" + Aspas(arquivo) + ",1)"), "ERRO: Servico Paralisado Momentaneamente\r\n");
  EXPECT_TRUE(Pedidos("/MDFeRecepcaoSinc").empty());
}

// Authorised and asked to print: the answer's sections are named by the MDF-e number; no DAMDFE
// printer is linked yet, so the print is refused.
TEST_F(MDFePrograma, SendAFileAnswersByNumber) {
  Autoridade();
  Iniciar();
  const std::string arquivo = Assinado(77);
  const std::string r = Executar("MDFE.EnviarMDFe(" + Aspas(arquivo) + ",5)");
  EXPECT_NE(r.find("[ENVIO]\r\nVersao=RS20250301\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("[RETORNO]\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\r\n[MDFe77]\r\nVersao=RS20250301\r\nTpAmb=2\r\nVerAplic=RS20250301\r\nCStat=100\r\n"), std::string::npos) << r;
  EXPECT_EQ(Executar("MDFE.EnviarMDFe(" + Aspas(arquivo) + ",1,,1,Fila2)"), "ERRO: Componente DAMDFE não associado.");
}

TEST_F(MDFePrograma, ReceiptQueryNamesItsSectionsByNumber) {
  const std::string chave = Chave("4125031122233300018158001000000123100000001");
  sefaz.ReplyScripted("/MDFeRetRecepcao", {[&](const RecordedRequest&) {
                        return Resultado("mdfeRetRecepcaoResult", "MDFeRetRecepcao",
                                         "<retConsReciMDFe " + kNS + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>"
                                         "RS20250301</verAplic><nRec>411000000000001</nRec><cStat>104</cStat><xMotivo>"
                                         "Lote processado</xMotivo><cUF>41</cUF>" +
                                             ProtMDFe(chave, "ZGlnZXN0") + "</retConsReciMDFe>");
                      }});
  Iniciar(true);
  const std::string r = Executar("MDFE.ReciboMDFe(411000000000001)");
  EXPECT_NE(r.find("[RETORNO]\r\nVersao=RS20250301\r\nTpAmb=2\r\nVerAplic=RS20250301\r\nNRec=411000000000001\r\n"
                   "CStat=104\r\nXMotivo=Lote processado\r\nCUF=41\r\nchDFe=" + chave +
                   "\r\nNProt=941250000000001\r\nMotivoMDFe=Autorizado o uso do MDF-e\r\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("[MDFe123]\r\nVersao=RS20250301\r\n"), std::string::npos) << r;
  EXPECT_TRUE(r.ends_with("\r\nArquivo=" + (monitor / "Logs").string() + "/411000000000001-pro-rec.xml")) << r;
}

// Signing saves the signed MDF-e (under "Logs" with saving off), and saving is off again after.
TEST_F(MDFePrograma, SignAnswersAVerifiableFile) {
  sefaz.ReplyScripted("/MDFeRetRecepcao", {[&](const RecordedRequest&) {
                        return Resultado("mdfeRetRecepcaoResult", "MDFeRetRecepcao",
                                         "<retConsReciMDFe " + kNS + " versao=\"3.00\"><tpAmb>2</tpAmb><verAplic>"
                                         "RS20250301</verAplic><nRec>1</nRec><cStat>104</cStat><xMotivo>"
                                         "Lote processado</xMotivo><cUF>41</cUF></retConsReciMDFe>");
                      }});
  Iniciar();
  const std::string arquivo = Criar();
  const std::string r = Executar("MDFE.AssinarMDFe(" + Aspas(arquivo) + ")");
  ASSERT_EQ(r.rfind("OK: ", 0), 0u) << r;
  const std::string assinado = r.substr(4);
  const auto v = orvo::testing::RunCommand("xmlsec1 --verify --id-attr:Id infMDFe --trusted-pem " +
                                               (TestPkiDir() / "ca.pem").string() + " '" + assinado + "' 2>&1",
                                           true);
  EXPECT_EQ(v.status, 0) << v.output << ReadFileBytes(assinado);
  EXPECT_FALSE(Executar("MDFE.ReciboMDFe(1)").ends_with(".xml"));
}

}  // namespace
}  // namespace orvo::monitor::teste
