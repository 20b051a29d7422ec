// The resend of NF-e queued in contingency against the tax-service stand-in (loopback HTTPS
// with the test PKI), with signed NF-e files made here, through the shell's resend timer.
#include "monitor/nfe/monitor_nfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "monitor/core/banco_dados_test_support.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_web_services_test_support.h"
#include "nfe/notas_fiscais.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using namespace orvo::monitor::testing;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::SharedDataDir;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// ---- Resend of the documents queued in contingency ------------------------------------------------

const char* kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

std::string RetEnvi(const std::string& miolo, int cStat, const std::string& xMotivo) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"><retEnviNFe " +
         std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>" + miolo +
         "</retEnviNFe></nfeResultMsg>";
}

// The synchronous answer for the document a request carried: its protocol with the status.
std::string ProtocoloDoPedido(const RecordedRequest& r, int cStat, const std::string& xMotivo) {
  return RetEnvi("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
                     Trecho(r.body, "Id=\"NFe(\\d{44})\"") +
                     "</chNFe><dhRecbto>2026-12-14T10:00:05-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>" +
                     Trecho(r.body, "<DigestValue>([^<]*)</DigestValue>") + "</digVal><cStat>" +
                     std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>",
                 104, "Lote processado");
}

TaxServiceStandIn::ScriptedReply Autorizar() {
  return [](const RecordedRequest& r) { return ProtocoloDoPedido(r, 100, "Autorizado o uso da NF-e"); };
}
TaxServiceStandIn::ScriptedReply Rejeitar() {
  return [](const RecordedRequest& r) {
    return ProtocoloDoPedido(r, 228, "Rejeição: Data de Emissão muito atrasada");
  };
}
// The authority's duplicate under one of its codes and spellings (with accents or without): its
// code decides, never its text.
TaxServiceStandIn::ScriptedReply Duplicidade(int cStat = 539, const char* motivo = "Rejeição: Duplicidade de NF-e") {
  return [=](const RecordedRequest& r) { return ProtocoloDoPedido(r, cStat, motivo); };
}
TaxServiceStandIn::ScriptedReply Denegar() {
  return [](const RecordedRequest& r) {
    return ProtocoloDoPedido(r, 110, "Uso Denegado: Irregularidade fiscal do emitente");
  };
}
TaxServiceStandIn::ScriptedReply Paralisado() {
  return [](const RecordedRequest&) { return RetEnvi("", 108, "Serviço Paralisado Momentaneamente (curto prazo)"); };
}

// One outcome as the resend's file and the command log hold it.
std::string Registro(const std::string& resultado) {
  return "05/03/2024 14:07:09 - envio_contingencia\r\n" + resultado + "\r\n";
}

// The answer of one resent document, in the order the caller reads its lines.
std::string Resposta(int cStat, const std::string& xMotivo, const std::string& chave) {
  return xMotivo + "\r\n[ENVIO]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL009_V4\r\nCStat=" +
         std::to_string(cStat) + "\r\nXMotivo=" + xMotivo + "\r\nCUF=35\r\nNRec=\r\nDhRecbto=14/12/2026 10:00:00\r\n" +
         "TMed=0\r\nChNFe=" + chave + "\r\nMsg=" + xMotivo + "\r\n";
}

std::string Ansi(const std::string& texto) {
  return orvo::rtl::EncodeTextFile(texto, orvo::rtl::TTextEncoding::Cp1252);
}

class ReenvioFixture : public BancoFixture {
 protected:
  void SetUp() override {
    BancoFixture::SetUp();
    Iniciar(monitor);
    nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
    c.Arquivos().SetPathSchemas((SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    c.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
    c.Geral().SetVersaoDF(nfe::TqzdVersaoDF::ve400);
    dfe::teste::PrepararAssinaturaDeTeste(c);
    std::string servicos = "[NFe_SP_H]\r\n";
    for (const char* servico : {"NfeStatusServico", "NfeAutorizacao", "NfeRetAutorizacao", "NfeConsultaProtocolo"})
      servicos += std::string(servico) + "_4.00=" + sefaz.Url("/NFe_SP_H/" + std::string(servico)) + "\r\n";
    WriteFileBytes(dir / "servicos.ini", servicos);
    c.Arquivos().SetIniServicos((dir / "servicos.ini").string());
  }

  // A signed NF-e of the given number saved under its key in the program folder; its key.
  std::string NovaNFe(int numero, dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
    notas.Clear();
    nfe::NotaFiscal& nota = *notas.Add();
    nfe::NotaCompleta(nota.NFe());
    nota.NFe().Ide.nNF = numero;
    nota.NFe().Ide.tpAmb = ambiente;
    nota.Assinar();
    const std::string chave = nota.NFe().infNFe.ID.substr(3);
    WriteFileBytes(dir / (chave + "-nfe.xml"), nota.XMLAssinado());
    notas.Clear();
    return chave;
  }
  std::string Arquivo(const std::string& chave) const { return (dir / (chave + "-nfe.xml")).string(); }
  void EmContingencia(bool sim) {
    ParteNFe(monitor).ConfiguracoesNFe().Geral().FormaEmissao =
        sim ? dfe::TOrvoTipoEmissao::teContingencia : dfe::TOrvoTipoEmissao::teNormal;
  }
  std::vector<std::string> ChavesEnviadas() const {
    std::vector<std::string> chaves;
    for (const RecordedRequest& r : sefaz.Requests()) chaves.push_back(Trecho(r.body, "Id=\"NFe(\\d{44})\""));
    return chaves;
  }
  // The outcomes the resend wrote into its own file since the last look (the file taken);
  // no terminal's answer file ever gets one.
  std::string RespostasEntregues() {
    EXPECT_FALSE(fs::exists(dir / "SAINFE.TXT"));
    const fs::path arquivo = dir / kArquivoReenvioContingencia;
    const std::string texto = fs::exists(arquivo) ? ReadFileBytes(arquivo) : "";
    fs::remove(arquivo);
    return texto;
  }

  TaxServiceStandIn sefaz;
  TMonitorComNFe monitor{loop};
};

TEST_F(ReenvioFixture, WaitsWhileInContingencyThenSendsEachPendingDocumentOnce) {
  EmContingencia(true);
  const std::string autorizada = NovaNFe(321), rejeitada = NovaNFe(322);
  EXPECT_FALSE(monitor.tContingenciaAtivo());
  monitor.IncluirNFeContingencia(autorizada, Arquivo(autorizada));
  monitor.IncluirNFeContingencia(rejeitada, Arquivo(rejeitada));
  ASSERT_TRUE(monitor.tContingenciaAtivo());
  EXPECT_EQ(Sql("SELECT * FROM nfe_contingencia ORDER BY rowid"),
            autorizada + "|05/03/2024|14:07:09|" + Arquivo(autorizada) + "|N\n" + rejeitada +
                "|05/03/2024|14:07:09|" + Arquivo(rejeitada) + "|N");
  const std::string arquivo_autorizada = ReadFileBytes(Arquivo(autorizada));

  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {Autorizar(), Rejeitar(), Autorizar()});
  for (int tique = 0; tique < 3; ++tique) {
    monitor.tContingenciaTimer();
    EXPECT_TRUE(monitor.tContingenciaAtivo()) << tique;
  }
  EXPECT_TRUE(sefaz.Requests().empty());

  EmContingencia(false);
  monitor.tContingenciaTimer();
  EXPECT_FALSE(monitor.tContingenciaAtivo());
  EXPECT_FALSE(monitor.ConexaoDB.Conectado());
  ASSERT_EQ(ChavesEnviadas(), (std::vector<std::string>{autorizada, rejeitada}));
  // Each stored document travels as it was signed, synchronously, in a numbered batch.
  const RecordedRequest primeiro = sefaz.Requests()[0];
  EXPECT_NE(primeiro.body.find("<idLote>1</idLote><indSinc>1</indSinc>"), std::string::npos);
  EXPECT_NE(primeiro.body.find(Trecho(arquivo_autorizada, "(<Signature[\\s\\S]*</Signature>)")), std::string::npos);

  const std::string respostas = Registro(Resposta(100, "Autorizado o uso da NF-e", autorizada)) +
                                Registro(Resposta(228, "Rejeição: Data de Emissão muito atrasada", rejeitada));
  EXPECT_EQ(RespostasEntregues(), Ansi(respostas));
  EXPECT_EQ(ReadFileBytes(dir / "LOG.TXT"), Ansi(respostas));
  EXPECT_EQ(Enviadas(), autorizada + ":S\n" + rejeitada + ":N");

  // The next pass sends only the document still pending.
  monitor.HabilitarContingencia();
  ASSERT_TRUE(monitor.tContingenciaAtivo());
  sefaz.ClearRequests();
  monitor.tContingenciaTimer();
  EXPECT_EQ(ChavesEnviadas(), std::vector<std::string>{rejeitada});
  EXPECT_EQ(Enviadas(), autorizada + ":S\n" + rejeitada + ":S");
  EXPECT_EQ(RespostasEntregues(), Ansi(Registro(Resposta(100, "Autorizado o uso da NF-e", rejeitada))));
  // Nothing pending: nothing to enable.
  monitor.HabilitarContingencia();
  EXPECT_FALSE(monitor.tContingenciaAtivo());
}

// An answer the calling program has not taken yet is left alone: the resend's outcome goes
// to its own file, never into a terminal's answer file.
TEST_F(ReenvioFixture, ResendOutcomeNeverReachesTheAnswerFile) {
  WriteFileBytes(dir / "SAINFE.TXT", "OK: anterior\r\n");
  const std::string chave = NovaNFe(321);
  monitor.IncluirNFeContingencia(chave, Arquivo(chave));
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {Autorizar()});
  monitor.tContingenciaTimer();
  EXPECT_EQ(ReadFileBytes(dir / "SAINFE.TXT"), "OK: anterior\r\n");
  fs::remove(dir / "SAINFE.TXT");
  EXPECT_EQ(RespostasEntregues(), Ansi(Registro(Resposta(100, "Autorizado o uso da NF-e", chave))));
}

// A send that fails for one document (a document of the production environment while the
// homologation one is configured; the service out of reach) reports that document by its key
// and the pass goes on; the failed ones stay queued and the pass is tried again later.
TEST_F(ReenvioFixture, FailedSendIsReportedAndThePassGoesOn) {
  const std::string primeira = NovaNFe(321), producao = NovaNFe(322, dfe::TOrvoTipoAmbiente::taProducao),
                    ultima = NovaNFe(323);
  for (const std::string& chave : {primeira, producao, ultima}) monitor.IncluirNFeContingencia(chave, Arquivo(chave));
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {Autorizar()});
  monitor.tContingenciaTimer();
  EXPECT_EQ(ChavesEnviadas(), (std::vector<std::string>{primeira, ultima}));
  EXPECT_EQ(Enviadas(), primeira + ":S\n" + producao + ":N\n" + ultima + ":S");
  const std::string respostas = RespostasEntregues();
  EXPECT_NE(respostas.find(Ansi("envio_contingencia\r\nNF-e " + producao + " não reenviada: ")), std::string::npos)
      << respostas;
  EXPECT_NE(respostas.find(Ansi(Registro(Resposta(100, "Autorizado o uso da NF-e", ultima)))), std::string::npos);
  EXPECT_TRUE(monitor.tContingenciaAtivo()) << "tried again later";

  // The service out of reach: every document reported, none marked, and another pass later.
  orvo::testing::CannedResponse sem_resposta;
  sem_resposta.drop = true;
  sefaz.Reply("/NFe_SP_H/NfeAutorizacao", sem_resposta);
  const std::string quarta = NovaNFe(324);
  monitor.IncluirNFeContingencia(quarta, Arquivo(quarta));
  monitor.tContingenciaTimer();
  const std::string fora = RespostasEntregues();
  EXPECT_NE(fora.find(Ansi("NF-e " + producao + " não reenviada: ")), std::string::npos) << fora;
  EXPECT_NE(fora.find(Ansi("NF-e " + quarta + " não reenviada: ")), std::string::npos) << fora;
  EXPECT_EQ(Enviadas(), primeira + ":S\n" + producao + ":N\n" + ultima + ":S\n" + quarta + ":N");
  EXPECT_TRUE(monitor.tContingenciaAtivo());
}

// Only an authorised document leaves the queue: a denial and a paused service keep theirs,
// and a key holding quotes is only ever a value of the statement.
TEST_F(ReenvioFixture, OnlyAnAuthorisedDocumentLeavesTheQueue) {
  const std::string denegada = NovaNFe(321), paralisada = NovaNFe(322), aspas = NovaNFe(323);
  const std::string chave_com_aspas = "X' OR '1'='1";
  monitor.IncluirNFeContingencia(denegada, Arquivo(denegada));
  monitor.IncluirNFeContingencia(paralisada, Arquivo(paralisada));
  monitor.IncluirNFeContingencia(chave_com_aspas, Arquivo(aspas));
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {Denegar(), Paralisado(), Autorizar()});
  monitor.tContingenciaTimer();
  EXPECT_EQ(ChavesEnviadas(), (std::vector<std::string>{denegada, paralisada, aspas}));
  EXPECT_EQ(Enviadas(), denegada + ":N\n" + paralisada + ":N\n" + chave_com_aspas + ":S");
  const std::string respostas = RespostasEntregues();
  EXPECT_NE(respostas.find("CStat=110\r\n"), std::string::npos);
  EXPECT_NE(respostas.find(Ansi("XMotivo=Serviço Paralisado Momentaneamente (curto prazo)\r\n")), std::string::npos);
}

// A queued document that cannot be read (its file gone, no path stored because saving was
// off, a damaged file) is reported by its key in the answer pane and the command log and stays
// queued; the documents queued behind it are still sent in the same pass.
TEST_F(ReenvioFixture, UnreadableDocumentIsReportedAndThePassGoesOn) {
  const std::string primeira = NovaNFe(321), ultima = NovaNFe(325);
  const std::string ausente = (dir / "ausente-nfe.xml").string(), danificado = (dir / "danificado-nfe.xml").string();
  WriteFileBytes(danificado, "<NFe><infNFe");
  const struct {
    std::string chave, arquivo, erro;
  } ilegiveis[] = {
      {"35250311222333000181550010000003221246813579", ausente, "Arquivo: " + ausente + " não encontrado."},
      {"35250311222333000181550010000003231246813579", "", "Arquivo:  não encontrado."},
      {"35250311222333000181550010000003241246813579", danificado, ""},
  };
  monitor.IncluirNFeContingencia(primeira, Arquivo(primeira));
  for (const auto& c : ilegiveis) monitor.IncluirNFeContingencia(c.chave, c.arquivo);
  monitor.IncluirNFeContingencia(ultima, Arquivo(ultima));
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {Autorizar()});
  monitor.tContingenciaTimer();

  EXPECT_EQ(ChavesEnviadas(), (std::vector<std::string>{primeira, ultima}));
  std::string marcas = primeira + ":S\n";
  for (const auto& c : ilegiveis) marcas += c.chave + ":N\n";
  EXPECT_EQ(Enviadas(), marcas + ultima + ":S");
  const std::string respostas = RespostasEntregues();
  EXPECT_TRUE(respostas.starts_with(Ansi(Registro(Resposta(100, "Autorizado o uso da NF-e", primeira)))));
  EXPECT_TRUE(respostas.ends_with(Ansi(Registro(Resposta(100, "Autorizado o uso da NF-e", ultima)))));
  EXPECT_FALSE(monitor.ConexaoDB.Conectado());
  EXPECT_FALSE(monitor.tContingenciaAtivo());

  // Each unreadable row reaches the answer pane, the command log and the resend's file, named
  // by its key.
  const std::string log = ReadFileBytes(dir / "LOG.TXT");
  for (const auto& c : ilegiveis) {
    const std::string inicio = "NF-e " + c.chave + " não reenviada: " + c.erro;
    bool no_painel = false;
    for (int i = 0; i < monitor.mResp.Count(); ++i) no_painel = no_painel || monitor.mResp[i].starts_with(inicio);
    EXPECT_TRUE(no_painel) << c.chave;
    EXPECT_NE(log.find(Ansi("envio_contingencia\r\n" + inicio)), std::string::npos) << c.chave;
    EXPECT_NE(respostas.find(Ansi("envio_contingencia\r\n" + inicio)), std::string::npos) << c.chave;
  }

  // They stay queued: the next start (or insert) enables the resend again, and they are
  // reported again while the ones sent are not sent twice.
  monitor.HabilitarContingencia();
  EXPECT_TRUE(monitor.tContingenciaAtivo());
  sefaz.ClearRequests();
  monitor.tContingenciaTimer();
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(Enviadas(), marcas + ultima + ":S");
}

// A document refused as a duplicate reached the authority before: the query of its key
// decides. Found authorised (also when cancelled since) with the protocol of that very document
// (its key, its digest), the protocol goes into the stored document, which is saved authorised,
// and it leaves the queue; the entry gives the send's answer, then the query's. A key the
// authority does not hold (its number went to another document), a protocol with another
// digest, a reply about another key or a query that fails keeps it queued and its file as it
// was signed, the cause in its entry.
TEST_F(ReenvioFixture, DuplicateLeavesTheQueueOnlyOnceItsOwnProtocolIsSaved) {
  using orvo::nfe::teste::Protocolo;
  using orvo::nfe::teste::RetConsSit;
  enum class Situacao { Autorizada, Cancelada, Desconhecida, SemResposta, OutroDigest, OutraChave };
  const struct Caso {
    int numero, cStat;
    Situacao situacao;
    bool sai;
    std::string causa;  // what the entry says after the send's answer when it stays queued
  } casos[] = {
      {321, 539, Situacao::Autorizada, true, ""},
      {322, 539, Situacao::Cancelada, true, ""},
      {323, 539, Situacao::Desconhecida, false, ""},
      {324, 539, Situacao::SemResposta, false, "Erro ao obter resposta do webservice."},
      {325, 539, Situacao::OutroDigest, false, "DigestValue do documento %k não confere."},
      {326, 204, Situacao::OutraChave, false, "Resposta do serviço sobre outro documento"},
      // The same NF-e sent again, its reason without accents.
      {327, 204, Situacao::Autorizada, true, ""},
  };
  std::vector<std::string> chaves, assinados;
  std::vector<TaxServiceStandIn::ScriptedReply> envios, consultas;
  for (const Caso& c : casos) {
    const std::string chave = NovaNFe(c.numero);
    chaves.push_back(chave);
    assinados.push_back(ReadFileBytes(Arquivo(chave)));
    monitor.IncluirNFeContingencia(chave, Arquivo(chave));
    envios.push_back(c.cStat == 204 ? Duplicidade(204, "Rejeicao: Duplicidade de NF-e") : Duplicidade());
    const std::string digest = Trecho(assinados.back(), "<DigestValue>([^<]*)</DigestValue>");
    consultas.push_back([c, chave, digest](const RecordedRequest&) {
      const std::string alheia = chave.substr(0, 43) + (chave[43] == '0' ? "1" : "0");
      switch (c.situacao) {
        case Situacao::Autorizada:
          return RetConsSit(100, "Autorizado o uso da NF-e", chave, Protocolo({chave, digest}, 100));
        case Situacao::Cancelada:
          return RetConsSit(101, "Cancelamento de NF-e homologado", chave, Protocolo({chave, digest}, 100));
        case Situacao::Desconhecida:
          return RetConsSit(217, "Rejeição: NF-e não consta na base de dados da SEFAZ", chave, "");
        case Situacao::SemResposta: return std::string();
        case Situacao::OutroDigest:
          return RetConsSit(100, "Autorizado o uso da NF-e", chave, Protocolo({chave, "ZGlnZXN0"}, 100));
        case Situacao::OutraChave:
          return RetConsSit(100, "Autorizado o uso da NF-e", alheia, Protocolo({alheia, digest}, 100));
      }
      return std::string();
    });
  }
  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", envios);
  sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo", consultas);
  monitor.tContingenciaTimer();

  std::vector<std::string> consultadas;
  for (const RecordedRequest& r : sefaz.Requests())
    if (r.Path() == "/NFe_SP_H/NfeConsultaProtocolo") consultadas.push_back(Trecho(r.body, "<chNFe>(\\d{44})</chNFe>"));
  EXPECT_EQ(consultadas, chaves);
  std::string marcas;
  for (size_t i = 0; i < chaves.size(); ++i) marcas += (i ? "\n" : "") + chaves[i] + (casos[i].sai ? ":S" : ":N");
  EXPECT_EQ(Enviadas(), marcas);

  const std::string respostas = orvo::rtl::Cp1252ToUtf8(RespostasEntregues());
  for (size_t i = 0; i < chaves.size(); ++i) {
    const Caso& c = casos[i];
    const std::string& chave = chaves[i];
    SCOPED_TRACE(c.numero);
    const size_t inicio = respostas.find("ChNFe=" + chave + "\r\nMsg=");
    ASSERT_NE(inicio, std::string::npos) << respostas;
    const std::string entrada = respostas.substr(inicio, respostas.find(" - envio_contingencia", inicio) - inicio);
    const std::string arquivo = ReadFileBytes(Arquivo(chave));
    if (c.sai) {
      EXPECT_NE(entrada.find("[CONSULTA]\r\n"), std::string::npos) << entrada;
      EXPECT_NE(entrada.find("\r\nNProt=135260000000001\r\n"), std::string::npos) << entrada;
      EXPECT_NE(arquivo.find("<nfeProc"), std::string::npos) << arquivo;
      EXPECT_NE(arquivo.find("<nProt>135260000000001</nProt>"), std::string::npos) << arquivo;
      EXPECT_NE(arquivo.find(Trecho(assinados[i], "(<Signature[\\s\\S]*</Signature>)")), std::string::npos);
      continue;
    }
    EXPECT_EQ(arquivo, assinados[i]) << "a document not recovered keeps its signed file";
    if (c.causa.empty()) {
      EXPECT_NE(entrada.find("[CONSULTA]\r\n"), std::string::npos) << entrada;
      EXPECT_NE(entrada.find("\r\nCStat=217\r\n"), std::string::npos) << entrada;
    } else {
      const std::string causa = std::regex_replace(c.causa, std::regex("%k"), chave);
      EXPECT_NE(entrada.find("\r\nNF-e " + chave + " em duplicidade, autorização não recuperada: " + causa),
                std::string::npos)
          << entrada;
    }
  }
}

}  // namespace
}  // namespace orvo::monitor
