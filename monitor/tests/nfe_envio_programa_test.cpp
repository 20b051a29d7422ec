// The NF-e create and send commands through the monitor program, as a point-of-sale program
// issues NFC-e and NF-e: command file in, answer file, command log, the resend's own file and
// the print record out, on the settings a user has (`make run`'s) with the test PKI's company
// certificate and the tax-service stand-in, reachable or not.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "monitor/nfe/formulario_nfce_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::nfe::teste::RetEnviSincrona;
using orvo::testing::CannedResponse;
using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::WriteFileBytes;

// What follows "<key>=" on a line of an answer; empty when the answer has no such line.
std::string Valor(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + "=([^\r\n]*)")) ? m.str(2) : std::string();
}

// The receipt service's answer: the batch of the receipt processed, with the protocol.
std::string RetConsReci(const std::string& recibo, const std::string& protocolo) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4\"><retConsReciNFe " +
         std::string(orvo::nfe::teste::kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>" +
         recibo + "</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2026-12-14T10:00:03-03:00</dhRecbto>" + protocolo + "</retConsReciNFe></nfeResultMsg>";
}

// The monitor of a shop in São Paulo issuing in homologation against the stand-in: the
// company certificate, the NFC-e security code, the city list, the service list naming the
// stand-in for both models.
class EnvioPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string servicos;
    for (const char* secao : {"NFe_SP_H", "NFCe_SP_H", "NFe_SVC-AN_H"}) {
      servicos += "[" + std::string(secao) + "]\r\n";
      servicos += "URL-QRCode=https://qrcode.example/\r\nURL-ConsultaNFCe=https://consulta.example/\r\n";
      for (const char* servico : {"NfeAutorizacao", "NfeRetAutorizacao", "NfeConsultaProtocolo"})
        servicos += std::string(servico) + "_4.00=" + sefaz.Url("/" + std::string(servico)) + "\r\n";
    }
    UsarServicosDeTeste(monitor, servicos);
    std::filesystem::create_directories(monitor / "MunIBGE");
    WriteFileBytes(monitor / "MunIBGE" / "MunIBGE-UF35.txt", rtl::Utf8ToCp1252("3550308 São Paulo\r\n"));
    monitor.Set("WebService", "UF", "SP");
    monitor.Set("NFCe", "IdToken", "000001");
    monitor.Set("NFCe", "Token", "CSCDETESTE123");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }
  // A form written into the program folder; the command's parameter naming it.
  std::string Formulario(const std::string& texto, const std::string& nome = "nota.ini") {
    WriteFileBytes(monitor / nome, texto);
    return Aspas((monitor / nome).string());
  }
  // The service out of reach: every connection closed without an answer.
  void ServicoForaDoAr() {
    CannedResponse sem_resposta;
    sem_resposta.drop = true;
    sefaz.Reply("/NfeAutorizacao", sem_resposta);
  }
  void ServicoAutoriza() {
    sefaz.ReplyScripted("/NfeAutorizacao",
                        {[](const RecordedRequest& r) { return RetEnviSincrona(r, 100, "Autorizado o uso da NF-e"); }});
  }
  // The keys the stand-in was sent, in order.
  std::vector<std::string> ChavesEnviadas() const {
    std::vector<std::string> chaves;
    for (const RecordedRequest& r : sefaz.Requests())
      if (r.Path() == "/NfeAutorizacao") chaves.push_back(orvo::nfe::teste::DoPedido(r).chave);
    return chaves;
  }
  // The resend's own file as text (empty when there is none), waited for until it holds
  // `trecho` (three minutes at most: the resend is the monitor's, on a machine that may be loaded).
  std::string Reenvios(const std::string& trecho = "") const {
    const std::filesystem::path arquivo = monitor / "ENVIO_CONTINGENCIA.TXT";
    std::string texto;
    for (int i = 0; i < 3600; ++i) {
      texto = std::filesystem::exists(arquivo) ? rtl::Cp1252ToUtf8(ReadFileBytes(arquivo)) : std::string();
      if (trecho.empty() || texto.find(trecho) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return texto;
  }

  TaxServiceStandIn sefaz;
  MonitorProgram monitor;
};

// ---- Sending --------------------------------------------------------------------------------

// An NFC-e authorised whose receipt cannot be printed (the print service cannot take the job)
// is answered as authorised, with its key, the sending result and its document section, and
// then the print error: the point-of-sale program must not issue it again.
TEST_F(EnvioPrograma, AuthorisedNFCeWhosePrintFailsIsAnsweredAsAuthorised) {
  monitor.Set("Geral", "Impressora", "Padrao");
  ServicoAutoriza();
  Iniciar();
  // The print record (the print service) can no longer keep a job.
  std::filesystem::remove_all(monitor.RecordFolder());
  WriteFileBytes(monitor.RecordFolder(), "");
  const CommandExchange r = monitor.Command("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(805)) + ",1,1)");
  const std::string resposta = Texto(r.Answer);
  ASSERT_EQ(ChavesEnviadas().size(), 1u);
  const std::string chave = ChavesEnviadas()[0];
  EXPECT_TRUE(resposta.starts_with("OK: Autorizado o uso da NF-e\r\n[ENVIO]\r\n")) << resposta;
  EXPECT_NE(resposta.find("\r\nChNFe=" + chave + "\r\n"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("\r\n[NFE805]\r\n"), std::string::npos) << resposta;
  const std::string envio = resposta.substr(0, resposta.find("\r\n[NFE805]"));
  EXPECT_EQ(envio.find("\r\nChNFe="), envio.rfind("\r\nChNFe=")) << "the send section names the key once: " << resposta;
  EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
  const size_t erro = resposta.find("\r\nErro ao imprimir: ");
  EXPECT_NE(erro, std::string::npos) << resposta;
  EXPECT_GT(erro, resposta.find("[NFE805]")) << "the print error after the document section";
  EXPECT_TRUE(r.Jobs.empty());
}

// A synchronous send the authority takes for later processing (103, with a receipt) is not an
// error: the receipt is polled and the document's protocol answered.
TEST_F(EnvioPrograma, SynchronousSendTakenForLaterProcessingPollsItsReceipt) {
  const std::string recibo = "351000000012345";
  orvo::nfe::teste::Documento documento;
  sefaz.ReplyScripted("/NfeAutorizacao", {[&](const RecordedRequest& r) {
                        documento = orvo::nfe::teste::DoPedido(r);
                        return orvo::nfe::teste::RetEnviNFe("<infRec><nRec>" + recibo + "</nRec><tMed>1</tMed></infRec>",
                                                            103, "Lote recebido com sucesso");
                      }});
  sefaz.ReplyScripted("/NfeRetAutorizacao", {[&](const RecordedRequest&) {
                        return RetConsReci(recibo, orvo::nfe::teste::Protocolo(documento, 100));
                      }});
  Iniciar();
  const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(806, 55)) + ",1)");
  EXPECT_TRUE(resposta.starts_with("OK: Lote recebido com sucesso\r\n[ENVIO]\r\n")) << resposta;
  EXPECT_NE(resposta.find("\r\nNRec=" + recibo + "\r\n"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("\r\n[RETORNO]\r\n"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("\r\n[NFE806]\r\n"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("\r\nCStat=100\r\n"), std::string::npos) << resposta;
  int consultas = 0;
  for (const RecordedRequest& r : sefaz.Requests()) consultas += r.Path() == "/NfeRetAutorizacao";
  EXPECT_EQ(consultas, 1);
}

// The receipt query answers where its reply is saved, and the reply is there.
TEST_F(EnvioPrograma, ReceiptQueryReplyIsSavedUnderTheNameAnswered) {
  const std::string recibo = "351000000012345";
  sefaz.ReplyScripted("/NfeRetAutorizacao", {[&](const RecordedRequest&) {
                        return RetConsReci(recibo,
                                           orvo::nfe::teste::Protocolo({"35261211222333000181550020000008071000000019", "ZGln"}, 100));
                      }});
  Iniciar();
  const std::string resposta = Executar("NFE.ReciboNFe(" + recibo + ")");
  const size_t p = resposta.rfind("\r\nArquivo=");
  ASSERT_NE(p, std::string::npos) << resposta;
  const std::string arquivo = resposta.substr(p + 10);
  EXPECT_TRUE(arquivo.ends_with("/" + recibo + "-pro-rec.xml")) << arquivo;
  ASSERT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
  EXPECT_NE(ReadFileBytes(arquivo).find("<nRec>" + recibo + "</nRec>"), std::string::npos);
}

// A receipt's protocol whose key is no key (cut, with a letter) is a reply that does not read,
// naming the field: never a section of a document numbered from what the key is not.
TEST_F(EnvioPrograma, AReceiptProtocolWhoseKeyIsNoKeyIsAReplyThatDoesNotRead) {
  const std::string recibo = "351000000012345";
  const std::string chaves[] = {"3526121122233300018155002000000807100000001", "35261211222333000181550020000008071000000X19"};
  std::vector<std::function<std::string(const RecordedRequest&)>> respostas;
  for (const std::string& chave : chaves)
    respostas.push_back([&recibo, chave](const RecordedRequest&) {
      return RetConsReci(recibo, orvo::nfe::teste::Protocolo({chave, "ZGln"}, 100));
    });
  sefaz.ReplyScripted("/NfeRetAutorizacao", respostas);
  Iniciar();
  for (const std::string& chave : chaves)
    EXPECT_EQ(Executar("NFE.ReciboNFe(" + recibo + ")"),
              "ERRO: Resposta do serviço ilegível: Campo <infProt/chNFe> com conteúdo inválido: \"" + chave + "\"");
}

// The city of a form looked up in a city list whose matching line has a code that is no number:
// the answer names the list, the line and the code; nothing is created.
TEST_F(EnvioPrograma, ACityListLineWhoseCodeIsNoNumberIsNamedInTheAnswer) {
  const std::filesystem::path lista = monitor / "MunIBGE" / "MunIBGE-UF35.txt";
  WriteFileBytes(lista, rtl::Utf8ToCp1252("3500105 Adamantina\r\n35503O8 São Paulo\r\n"));
  Iniciar();
  EXPECT_EQ(Executar("NFE.CriarNFe(" + Formulario(FormularioNFCe(809)) + ")"),
            "ERRO: " + lista.string() + ", linha 2: código=\"35503O8\": não é um número inteiro");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// A form or event file that is not there is said to be missing, once: never built into an
// empty document, never "ERRO: " twice.
TEST_F(EnvioPrograma, MissingFormFileIsSaidToBeMissing) {
  Iniciar();
  const std::string ausente = (monitor / "ausente.ini").string();
  for (const char* comando : {"NFE.CriarNFe(", "NFE.CriarEnviarNFe(", "NFE.EnviarEvento("})
    EXPECT_EQ(Executar(comando + Aspas(ausente) + ")"), "ERRO: Arquivo " + ausente + " não encontrado.") << comando;
  EXPECT_EQ(Executar("NFE.EnviarEvento(" + Formulario("[EVENTO]\r\nidLote=1\r\n", "evento.ini") + ")"),
            "ERRO: Nenhum Evento adicionado ao Lote");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// A file that holds no NF-e (a CT-e, an NF-e's event) given to a command that sends or asks
// about the NF-e it holds is refused naming its root: nothing is sent, never an empty batch or
// a query of no key; a batch with such a file among its NF-e sends none of them.
TEST_F(EnvioPrograma, AFileThatHoldsNoNFeIsRefusedNamingItsRootAndNothingIsSent) {
  Iniciar();
  const std::string cte = (orvo::testing::SharedDataDir() / "samples" / "cte" / "sped-da" / "cte_hom_com_prot.xml").string();
  const std::string evento = AmostraNFe("sped-da/proccce.xml");
  const auto semNFe = [](const std::string& arquivo, const std::string& raiz) {
    return "Erro ao abrir o arquivo " + arquivo + " (nenhum NFe no arquivo: o elemento raiz é " + raiz + ")";
  };
  const std::filesystem::path pasta = monitor / "Lotes" / "Lote7";
  std::filesystem::create_directories(pasta);
  std::filesystem::copy_file(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml"), pasta / "nota-nfe.xml");
  std::filesystem::copy_file(evento, pasta / "evento-nfe.xml");
  struct {
    std::string comando;
    std::string resposta;
  } casos[] = {
      {"NFE.EnviarNFe(" + Aspas(cte) + ")", "ERRO: " + semNFe(cte, "cteProc")},
      {"NFE.EnviarNFe(" + Aspas(evento) + ",1,1)", "ERRO: " + semNFe(evento, "procEventoNFe")},
      {"NFE.ConsultarNFeXML(" + Aspas(cte) + ")", "ERRO: " + semNFe(cte, "cteProc")},
      {"NFE.ConsultarNFeXML(" + Aspas(evento) + ")", "ERRO: " + semNFe(evento, "procEventoNFe")},
      {"NFE.EnviarLoteNFe(7)", "ERRO: " + semNFe((pasta / "evento-nfe.xml").string(), "procEventoNFe")},
      {"NFE.LerNFe(" + Aspas(cte) + ")", "ERRO: Erro ao gerar INI da NFe.\r\n" + semNFe(cte, "cteProc")},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
    EXPECT_TRUE(sefaz.Requests().empty()) << c.comando;
  }
}

// ---- Contingency while the service is down ---------------------------------------------------

// An NFC-e issued offline while the service is out of reach: the answer keeps the error and
// gives the document's key and its signed file, which is schema-valid with its contingency
// time and reason; the document is queued and, once the shop sets the normal form again, sent
// as it was signed and authorised, its outcome in the resend's own file, never in the answer
// file of a terminal.
TEST_F(EnvioPrograma, OfflineNFCeIssuedWhileTheServiceIsDownIsSentWhenItIsBack) {
  ServicoForaDoAr();
  Iniciar();
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(9)"), "OK: ");
  const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(801)) + ",1,1)");
  ASSERT_TRUE(resposta.starts_with("ERRO: ")) << resposta;
  const std::string chave = Valor(resposta, "ChNFe"), arquivo = Valor(resposta, "Arquivo");
  ASSERT_EQ(chave.size(), 44u) << resposta;
  EXPECT_EQ(chave.substr(34, 1), "9") << "the form is part of the key";
  ASSERT_TRUE(std::filesystem::exists(arquivo)) << resposta;
  const std::string xml = ReadFileBytes(arquivo);
  EXPECT_NE(xml.find("<tpEmis>9</tpEmis>"), std::string::npos);
  EXPECT_NE(xml.find("<dhCont>"), std::string::npos);
  EXPECT_NE(xml.find("<xJust>"), std::string::npos);
  EXPECT_NE(xml.find("<qrCode>"), std::string::npos);
  EXPECT_EQ(Executar("NFE.ValidarNFe(" + Aspas(arquivo) + ")"), "OK: ");
  // The pass that follows at once finds the service still down: the document stays queued.
  EXPECT_NE(Reenvios("não reenviada").find("NF-e " + chave + " não reenviada: "), std::string::npos);

  ServicoAutoriza();
  const size_t enviadas_antes = ChavesEnviadas().size();
  std::filesystem::remove(monitor / "ENVIO_CONTINGENCIA.TXT");
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(1)"), "OK: ");
  const std::string reenvios = Reenvios("CStat=100");
  EXPECT_NE(reenvios.find(" - envio_contingencia\r\nAutorizado o uso da NF-e\r\n[ENVIO]\r\n"), std::string::npos)
      << reenvios;
  EXPECT_NE(reenvios.find("ChNFe=" + chave + "\r\n"), std::string::npos) << reenvios;
  const std::vector<std::string> enviadas = ChavesEnviadas();
  ASSERT_EQ(enviadas.size(), enviadas_antes + 1);
  EXPECT_EQ(enviadas.back(), chave);
  EXPECT_NE(rtl::Cp1252ToUtf8(monitor.Log()).find(" - envio_contingencia\r\nAutorizado o uso da NF-e\r\n"),
            std::string::npos);
  // Sent once: the next command gets its own answer alone, and no pass sends it again.
  EXPECT_EQ(Executar("NFE.Ativo"), "OK: Ativo");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(ChavesEnviadas().size(), enviadas_antes + 1);
}

// An offline NFC-e the authority authorised on a resend whose reply never came back (a reply
// about another document stands for it) is refused as a duplicate on the next pass: the query
// of its key attaches the protocol to the stored document, the authorised file is written where
// a clean resend writes it, and the resend's file gives the query's CStat=100 and protocol. One
// whose number went to another document (539; the authority does not know its key) stays
// queued, its signed file untouched and no authorised file made for it.
TEST_F(EnvioPrograma, OfflineNFCeAuthorisedWhileItsReplyWasLostIsSavedAuthorisedOnTheNextPass) {
  using orvo::nfe::teste::Protocolo;
  using orvo::nfe::teste::RetConsSit;
  using orvo::nfe::teste::RetEnviNFe;
  ServicoForaDoAr();
  Iniciar();
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(9)"), "OK: ");
  const std::string r1 = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(811)) + ",1,1)");
  const std::string r2 = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(812)) + ",1,1)");
  const std::string perdida = Valor(r1, "ChNFe"), outra = Valor(r2, "ChNFe");
  const std::string arquivo_perdida = Valor(r1, "Arquivo"), arquivo_outra = Valor(r2, "Arquivo");
  ASSERT_EQ(perdida.size(), 44u) << r1;
  ASSERT_EQ(outra.size(), 44u) << r2;
  EXPECT_NE(Reenvios("NF-e " + outra + " não reenviada").find("NF-e " + outra + " não reenviada"), std::string::npos);
  const std::string assinada_outra = ReadFileBytes(arquivo_outra);

  // The first send of `perdida` is authorised, its reply lost; every later one is a duplicate.
  auto envios_perdida = std::make_shared<std::atomic<int>>(0);
  sefaz.ReplyScripted("/NfeAutorizacao", {[=](const RecordedRequest& r) {
                        const orvo::nfe::teste::Documento d = orvo::nfe::teste::DoPedido(r);
                        if (d.chave != perdida)
                          return RetEnviSincrona(r, 539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso");
                        if ((*envios_perdida)++ == 0)
                          return RetEnviNFe(Protocolo({d.chave.substr(0, 43) + (d.chave[43] == '0' ? "1" : "0"), d.digest}, 100), 104);
                        return RetEnviSincrona(r, 204, "Rejeição: Duplicidade de NF-e [nProt:135260000000001]");
                      }});
  sefaz.ReplyScripted("/NfeConsultaProtocolo", {[=](const RecordedRequest& r) {
                        const std::string chave = orvo::nfe::teste::Trecho(r.body, "<chNFe>(\\d{44})</chNFe>");
                        if (chave != perdida)
                          return RetConsSit(217, "Rejeição: NF-e não consta na base de dados da SEFAZ", chave, "");
                        const std::string digest =
                            orvo::nfe::teste::Trecho(ReadFileBytes(arquivo_perdida), "<DigestValue>([^<]*)</DigestValue>");
                        return RetConsSit(100, "Autorizado o uso da NF-e", chave, Protocolo({chave, digest}, 100));
                      }});
  std::filesystem::remove(monitor / "ENVIO_CONTINGENCIA.TXT");
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(1)"), "OK: ");
  const std::string primeira = Reenvios("CStat=217");
  EXPECT_NE(primeira.find("NF-e " + perdida + " não reenviada: Resposta do serviço sobre outro documento"),
            std::string::npos) << primeira;

  std::filesystem::remove(monitor / "ENVIO_CONTINGENCIA.TXT");
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(1)"), "OK: ");
  // The refused one is the pass's last entry.
  const std::string reenvios = Reenvios("CStat=217");
  const size_t entrada = reenvios.find("CStat=204\r\n");
  ASSERT_NE(entrada, std::string::npos) << reenvios;
  const std::string recuperada = reenvios.substr(entrada, reenvios.find(" - envio_contingencia", entrada) - entrada);
  EXPECT_NE(recuperada.find("\r\nAutorizado o uso da NF-e\r\n[CONSULTA]\r\n"), std::string::npos) << recuperada;
  for (const std::string& linha : std::vector<std::string>{"CStat=100", "ChNFe=" + perdida, "NProt=135260000000001"})
    EXPECT_NE(recuperada.find("\r\n" + linha + "\r\n"), std::string::npos) << linha << "\n" << recuperada;

  // The authorised NFC-e, with its protocol, where a clean resend puts it.
  const auto salvo = [this](const std::string& chave) {
    std::filesystem::path achado;
    if (std::filesystem::exists(monitor / "NFs"))
      for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs"))
        if (e.path().filename() == chave + "-nfe.xml") achado = e.path();
    return achado;
  };
  const std::filesystem::path autorizado = salvo(perdida);
  ASSERT_FALSE(autorizado.empty());
  EXPECT_EQ(autorizado.parent_path().filename(), "NFCe") << autorizado;
  const std::string xml = ReadFileBytes(autorizado);
  EXPECT_NE(xml.find("<nfeProc"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<chNFe>" + perdida + "</chNFe>"), std::string::npos);
  EXPECT_NE(xml.find("<nProt>135260000000001</nProt>"), std::string::npos);

  // The document refused under another's number: its query's answer logged, nothing written.
  const size_t refusada = reenvios.rfind("CStat=539\r\n");
  ASSERT_NE(refusada, std::string::npos) << reenvios;
  EXPECT_NE(reenvios.find("[CONSULTA]", refusada), std::string::npos) << reenvios;
  EXPECT_NE(reenvios.find("CStat=217\r\n", refusada), std::string::npos) << reenvios;
  EXPECT_EQ(ReadFileBytes(arquivo_outra), assinada_outra);
  EXPECT_EQ(salvo(outra), std::filesystem::path());

  // The recovered one left the queue; the refused one is sent again on the next pass.
  sefaz.ClearRequests();
  std::filesystem::remove(monitor / "ENVIO_CONTINGENCIA.TXT");
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(1)"), "OK: ");
  EXPECT_NE(Reenvios("CStat=217").find("ChNFe=" + outra), std::string::npos);
  EXPECT_EQ(ChavesEnviadas(), std::vector<std::string>{outra});
}

// An offline NFC-e made while the service is down prints its receipt, as a job, with the
// contingency band.
TEST_F(EnvioPrograma, OfflineNFCeReceiptCarriesTheContingencyBand) {
  monitor.Set("Geral", "Impressora", "Padrao");
  monitor.Set("Geral", "Impressora2", "Padrao");
  ServicoForaDoAr();
  Iniciar();
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(9)"), "OK: ");
  const std::string arquivo = Executar("NFE.CriarNFe(" + Formulario(FormularioNFCe(807)) + ")").substr(4);
  ASSERT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
  const CommandExchange r = monitor.Command("NFE.ImprimirDANFE(" + Aspas(arquivo) + ")");
  EXPECT_TRUE(Texto(r.Answer).starts_with("OK: ")) << Texto(r.Answer);
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("EMITIDA EM CONTINGÊNCIA"), std::string::npos) << TextoDoPdf(r.Jobs[0].Pdf);
}

// A settings command whose save is refused (a key the save does not write was spoilt by hand)
// changes nothing: the file stays as it was, the NF-e made next has the environment and the
// emission form in force before the commands, and once the file is mended the next save writes
// the settings in force, not the refused ones.
TEST_F(EnvioPrograma, SettingsCommandWhoseSaveIsRefusedChangesNothing) {
  Iniciar();
  RecusarCadaSalvar(monitor, {"NFE.SetFormaEmissao(9)", "NFE.SetAmbiente(1)"});

  const std::string criada = Executar("NFE.CriarNFe(" + Formulario(FormularioNFCe(808, 55)) + ")");
  ASSERT_TRUE(criada.starts_with("OK: ")) << criada;
  const std::string xml = ReadFileBytes(criada.substr(4));
  EXPECT_NE(xml.find("<tpEmis>1</tpEmis>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<tpAmb>2</tpAmb>"), std::string::npos) << xml;

  MendarSalvar(monitor);
  EXPECT_EQ(Executar("NFE.SetVersaoDF(4.00)"), "OK: ");
  const rtl::TMemIniFile salvo((monitor / "Vestrel_DFe.ini").string());
  EXPECT_EQ(salvo.ReadString("Geral", "FormaEmissao", ""), "0");
  EXPECT_EQ(salvo.ReadString("WebService", "Ambiente", ""), "1");
}

// A form the model does not allow is refused before anything is built or sent.
TEST_F(EnvioPrograma, FormTheModelDoesNotAllowIsRefusedBeforeTheDocumentIsBuilt) {
  ServicoAutoriza();
  Iniciar();
  struct {
    const char* forma;
    int modelo;
    const char* resposta;
  } casos[] = {
      {"2", 65, "ERRO: Forma de Emissão 2 não permitida para o modelo 65 (NFC-e)."},
      {"6", 65, "ERRO: Forma de Emissão 6 não permitida para o modelo 65 (NFC-e)."},
      {"9", 55, "ERRO: Forma de Emissão 9 não permitida para o modelo 55 (NF-e)."},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(std::string("NFE.SetFormaEmissao(") + c.forma + ")"), "OK: ");
    for (const char* comando : {"NFE.CriarNFe(", "NFE.CriarEnviarNFe("}) {
      EXPECT_EQ(Executar(comando + Formulario(FormularioNFCe(802, c.modelo)) + ",1)"), c.resposta)
          << comando << c.forma;
    }
  }
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_FALSE(std::filesystem::exists(monitor / "Logs") && !std::filesystem::is_empty(monitor / "Logs"));
}

// An NF-e in the SVC forms: sent at once to the contingency service and, authorised, not
// queued; a form whose service the list lacks is answered with the list's own name, with the
// document's key and file, and queued.
TEST_F(EnvioPrograma, SvcFormsSendAtOnceOrSayWhichListLacksTheirService) {
  ServicoAutoriza();
  Iniciar();
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(6)"), "OK: ");
  const std::string resposta = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(803, 55)) + ",1)");
  EXPECT_TRUE(resposta.starts_with("OK: Autorizado o uso da NF-e")) << resposta;
  EXPECT_EQ(ChavesEnviadas().size(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(ChavesEnviadas().size(), 1u) << "an authorised document is not queued";
  EXPECT_EQ(Reenvios(), "");

  EXPECT_EQ(Executar("NFE.SetFormaEmissao(7)"), "OK: ");
  const std::string sem_servico = Executar("NFE.CriarEnviarNFe(" + Formulario(FormularioNFCe(804, 55)) + ",1)");
  EXPECT_TRUE(sem_servico.starts_with("ERRO: Sessão \"NFe_SVC-RS_H\", não encontrada no arquivo \"" +
                                      (monitor / "servicos.ini").string() + "\"\r\nChNFe="))
      << sem_servico;
  EXPECT_TRUE(std::filesystem::exists(Valor(sem_servico, "Arquivo"))) << sem_servico;
  EXPECT_NE(Reenvios("não reenviada").find("NF-e " + Valor(sem_servico, "ChNFe") + " não reenviada: "),
            std::string::npos);
}

}  // namespace
}  // namespace orvo::monitor::teste
