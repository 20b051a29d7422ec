// The protocol query, the number voiding and the taxpayer-register query against the
// tax-service stand-in, which checks each request's schema (and the voiding's signature and
// identifier) as the authority does: the documents, combined files, event files and voiding
// files the replies produce, the texts they log, and the component's Consultar and Inutilizar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/xml/dfe_comum_ret_cons_cad.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/events/nfe_evento_test_support.h"
#include "nfe/messages/mensagens_test_support.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {
namespace {

using namespace teste;
using orvo::testing::CommandResult;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;

const char* kNFeNS = "http://www.portalfiscal.inf.br/nfe";

std::filesystem::path EsquemaPL010d(const std::string& nome) {
  return SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / nome;
}
std::filesystem::path EsquemaCompleto(const std::string& nome) {
  return SharedDataDir() / "schemas" / "nfe" / "PL_010_V1.30_full" / nome;
}

bool Existe(const std::string& arquivo) { return std::filesystem::is_regular_file(arquivo); }

// ---- Replies of the situation query --------------------------------------------------------------

// An event of the document, signed with the test PKI as its issuer signs it, in the processed
// form the authority keeps it: the event and the authority's answer to it.
struct Evento {
  TOrvoTipoEvento tipo;
  int sequencia;
  std::string nProt;
  std::string dhRegEvento;
};

std::string ProcEvento(const NotaFiscal& nota, const Evento& e) {
  TEventoNFe lote;
  lote.Versao = "1.00";
  lote.idLote = 1;
  TInfEvento& inf = lote.Evento.New()->InfEvento;
  PreencherEvento(inf, e.tipo);
  inf.chNFe = nota.NumID();
  inf.CNPJ = nota.NFe().Emit.CNPJCPF;
  inf.nSeqEvento = e.sequencia;
  inf.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 11, 0, 0, 0);
  lote.GerarXml();
  dfe::TDFeSSL ssl;
  PrepararAssinaturaDeTeste(ssl);
  const std::string assinado = ssl.Assinar(Elementos(lote.XmlEnvio, "evento").at(0), "evento", "infEvento");
  const bool cancelamento = e.tipo == TOrvoTipoEvento::teCancelamento;
  return "<procEventoNFe versao=\"1.00\">" + foundation::TirarPrologoXml(assinado) +
         "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
         "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
         nota.NumID() + "</chNFe><tpEvento>" + inf.TipoEvento() + "</tpEvento><xEvento>" +
         (cancelamento ? "Cancelamento registrado" : "Carta de Correcao registrada") + "</xEvento><nSeqEvento>" +
         std::to_string(e.sequencia) + "</nSeqEvento><dhRegEvento>" + e.dhRegEvento + "</dhRegEvento><nProt>" +
         e.nProt + "</nProt></infEvento></retEvento></procEventoNFe>";
}

// The name an event file takes: its identifier without "ID".
std::string NomeDoEvento(const NotaFiscal& nota, const std::string& tipo, int sequencia) {
  return tipo + nota.NumID() + (sequencia < 10 ? "0" : "") + std::to_string(sequencia) + "-procEventoNFe.xml";
}

class ConsultaNFe : public ClientesNFe {
 protected:
  void SetUp() override {
    ClientesNFe::SetUp();
    sefaz.CheckRequests("/NFe_SP_H/NfeConsultaProtocolo",
                        {sefaz.SchemaCheck("consSitNFe", EsquemaPL010d("consSitNFe_v4.00.xsd"))});
  }
  void TearDown() override { EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front(); }

  // A signed NF-e in the list and its protocol data.
  NotaFiscal& NotaAssinada() {
    NotaFiscal& nota = NovaNFe();
    nota.Assinar();
    return nota;
  }
  static Documento DaNota(NotaFiscal& nota) { return {nota.NumID(), nota.NFe().signature.DigestValue}; }

  void Responder(const std::string& resposta) {
    sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo",
                        {[resposta](const RecordedRequest&) { return resposta; }});
  }

  TNFeConsulta& consulta() { return nfe.WebServices().Consulta(); }
  TArquivosConfNFe& arquivos() { return nfe.Configuracoes().Arquivos(); }
};

// ---- The key -------------------------------------------------------------------------------------

TEST_F(ConsultaNFe, KeySetterKeepsTheDigitsOfAValidKeyOnly) {
  NotaFiscal& nota = NovaNFe();
  nota.GerarXML();
  const std::string chave = nota.NumID();
  std::string comPontos;  // "3525 0311.2223..." written in blocks
  for (size_t i = 0; i < chave.size(); ++i)
    comPontos += (i > 0 && i % 4 == 0 ? (i % 8 ? " " : ".") : "") + chave.substr(i, 1);
  std::string errada = chave;
  errada.back() = errada.back() == '9' ? '0' : static_cast<char>(errada.back() + 1);

  consulta().SetNFeChave(comPontos);
  EXPECT_EQ(consulta().NFeChave(), chave);
  consulta().SetNFeChave("NFe" + chave);
  EXPECT_EQ(consulta().NFeChave(), chave);
  for (const std::string& invalida : {errada, chave.substr(0, 43), std::string("abc")}) {
    EXPECT_EQ(ExceptionMessage([&] { consulta().SetNFeChave(invalida); }), "Chave \"" + invalida + "\" inválida.");
    EXPECT_EQ(consulta().NFeChave(), chave);
  }
  EXPECT_EQ(ExceptionMessage([&] { nfe.Consultar(errada); }), "Chave \"" + errada + "\" inválida.");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// ---- A processed document -----------------------------------------------------------------------

TEST_F(ConsultaNFe, AuthorisedDocumentBecomesItsProcessedFileWithItsEventsBeside) {
  arquivos().Salvar = true;
  arquivos().SalvarEvento = true;
  NotaFiscal& nota = NotaAssinada();
  const std::string eventos =
      ProcEvento(nota, {TOrvoTipoEvento::teCCe, 1, "135260000000011", "2026-12-14T11:01:00-03:00"}) +
      ProcEvento(nota, {TOrvoTipoEvento::teCCe, 2, "135260000000012", "2026-12-14T11:02:00-03:00"});
  Responder(RetConsSit(100, "Autorizado o uso da NF-e", nota.NumID(), Protocolo(DaNota(nota), 100) + eventos));
  consulta().SetNFeChave(nota.NumID());
  consulta().ExtrairEventos = true;
  ASSERT_TRUE(consulta().Executar());

  const auto pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<consSitNFe " + std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb>"
                                 "<xServ>CONSULTAR</xServ><chNFe>" + nota.NumID() + "</chNFe></consSitNFe>"),
            std::string::npos)
      << pedidos[0].body;
  EXPECT_EQ(pedidos[0].body.find("Header"), std::string::npos);
  EXPECT_EQ(Acao(pedidos[0]), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4/nfeConsultaNF");

  EXPECT_EQ(consulta().Protocolo(), "135260000000001");
  EXPECT_DOUBLE_EQ(consulta().DhRecbto(), rtl::EncodeDateTime(2026, 12, 14, 10, 0, 5, 0));
  EXPECT_EQ(consulta().procEventoNFe().Count(), 2);
  EXPECT_EQ(consulta().protNFe().nProt, "135260000000001");
  EXPECT_TRUE(nota.Confirmada());
  EXPECT_EQ(nota.NFe().procNFe.nProt, "135260000000001");
  EXPECT_NE(nota.XMLOriginal().find("<nfeProc"), std::string::npos);
  EXPECT_EQ(ErrosDoSchema(nota.XMLOriginal(), "procNFe_v4.00.xsd"), "");
  EXPECT_EQ(ReadFileBytes(nota.CalcularNomeArquivoCompleto()), nota.XMLOriginal());

  const std::string pasta = foundation::PastaComBarra(
      arquivos().GetPathNFe(0, nota.NFe().Emit.CNPJCPF, nota.NFe().Emit.IE, 55));
  const std::string combinado = ReadFileBytes(pasta + nota.NumID() + "-NFeDFe.xml");
  EXPECT_EQ(combinado, consulta().RetNFeDFe());
  EXPECT_EQ(combinado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe", 0), 0u)
      << combinado.substr(0, 200);
  EXPECT_NE(combinado.find("</protNFe></procNFe><procEventoNFe"), std::string::npos);
  EXPECT_EQ(RunCommand("xmllint --noout " + pasta + nota.NumID() + "-NFeDFe.xml").status, 0);

  const std::string pastaEventos = foundation::PastaComBarra(
      arquivos().GetPathEvento(TOrvoTipoEvento::teCCe, nota.NFe().Emit.CNPJCPF, "", rtl::EncodeDate(2026, 12, 14)));
  for (int sequencia : {1, 2}) {
    const std::string arquivo = pastaEventos + NomeDoEvento(nota, "110110", sequencia);
    ASSERT_TRUE(Existe(arquivo)) << arquivo;
    EXPECT_EQ(ErrosDoSchema(ReadFileBytes(arquivo), "procEventoNFe_v1.00.xsd"), "") << arquivo;
    const CommandResult assinatura = VerificarAssinaturaComXmlsec(arquivo, "infEvento");
    EXPECT_EQ(assinatura.status, 0) << assinatura.output;
  }

  const std::string texto = "Versão Layout: 4.00 \r\nIdentificador: " + nota.NumID() +
                            " \r\nAmbiente: 2 \r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\nStatus Código: 100 \r\n"
                            "Status Descrição: Autorizado o uso da NF-e \r\nUF: SP \r\nChave Acesso: " +
                            nota.NumID() + " \r\nRecebimento: 14/12/2026 10:00:05 \r\nProtocolo: 135260000000001 \r\n"
                            "Digest Value: " + nota.NFe().signature.DigestValue + " \r\n";
  EXPECT_NE(std::find(log.begin(), log.end(), texto), log.end());
  EXPECT_EQ(estados, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeConsulta, TStatusOrvoNFe::stIdle}));
}

TEST_F(ConsultaNFe, KeyAloneSavesTheEventsOnlyAsTheSettingsAsk) {
  struct {
    bool extrair, salvarEvento;
    size_t arquivos;
  } casos[] = {{true, true, 2}, {false, true, 0}, {true, false, 0}};
  NotaFiscal& nota = NotaAssinada();
  const std::string resposta =
      RetConsSit(100, "Autorizado o uso da NF-e", nota.NumID(),
                 Protocolo(DaNota(nota), 100) +
                     ProcEvento(nota, {TOrvoTipoEvento::teCCe, 1, "135260000000011", "2026-12-14T11:01:00-03:00"}) +
                     ProcEvento(nota, {TOrvoTipoEvento::teCCe, 2, "135260000000012", "2026-12-14T11:02:00-03:00"}));
  const std::string chave = nota.NumID();
  const std::string emitente = nota.NFe().Emit.CNPJCPF;
  nfe.NotasFiscais().Clear();
  Responder(resposta);
  arquivos().Salvar = true;
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.extrair) + std::to_string(caso.salvarEvento));
    TempDir pasta;
    arquivos().PathEvento = pasta.path().string();
    arquivos().PathNFe = pasta.path().string();
    arquivos().SalvarEvento = caso.salvarEvento;
    consulta().SetNFeChave(chave);
    consulta().ExtrairEventos = caso.extrair;
    ASSERT_TRUE(consulta().Executar());
    std::vector<std::string> salvos;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file()) salvos.push_back(e.path().filename().string());
    std::sort(salvos.begin(), salvos.end());
    ASSERT_EQ(salvos.size(), caso.arquivos);
    for (size_t i = 0; i < salvos.size(); ++i)
      EXPECT_EQ(salvos[i], "110110" + chave + "0" + std::to_string(i + 1) + "-procEventoNFe.xml");
  }
}

// A document whose NFe element does not declare the namespace itself (a processed file of
// another system) cannot be joined with the protocol: it keeps its text, and its file keeps it.
TEST_F(ConsultaNFe, DocumentThatCannotBeJoinedKeepsItsText) {
  arquivos().Salvar = true;
  NotaFiscal& nota = NotaAssinada();
  std::string texto = foundation::TirarPrologoXml(nota.XMLOriginal());
  const std::string ns = " " + std::string(kNS);
  texto.erase(texto.find(ns), ns.size());
  texto = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"" + ns + ">" + texto + "</nfeProc>";
  nota.SetXMLOriginal(texto);
  const std::string arquivo = (dir / "de-outro-sistema.xml").string();
  WriteFileBytes(arquivo, texto);
  nota.SetNomeArq(arquivo);
  Responder(RetConsSit(100, "Autorizado o uso da NF-e", nota.NumID(), Protocolo(DaNota(nota), 100)));
  consulta().SetNFeChave(nota.NumID());
  ASSERT_TRUE(consulta().Executar());
  EXPECT_EQ(nota.cStat(), 100);
  EXPECT_EQ(nota.XMLOriginal(), texto);
  EXPECT_EQ(ReadFileBytes(arquivo), texto);
}

// An identifier that is not made of letters and digits never names the file: the event goes
// under the time-stamp name, inside the event folder.
TEST_F(ConsultaNFe, EventIdentifierOutsideLettersAndDigitsDoesNotNameTheFile) {
  arquivos().Salvar = true;
  arquivos().SalvarEvento = true;
  NotaFiscal& nota = NotaAssinada();
  std::string evento = ProcEvento(nota, {TOrvoTipoEvento::teCCe, 1, "135260000000011", "2026-12-14T11:01:00-03:00"});
  const std::string id = "Id=\"ID110110" + nota.NumID() + "01\"";
  evento.replace(evento.find(id), id.size(), "Id=\"ID/../../../../../../tmp/fora-" + std::string(20, 'x') + "\"");
  const std::string chave = nota.NumID();
  nfe.NotasFiscais().Clear();
  TempDir pasta;
  arquivos().PathEvento = (pasta / "eventos").string();
  Responder(RetConsSit(100, "Autorizado o uso da NF-e", chave, Protocolo({chave, "x"}, 100) + evento));
  consulta().SetNFeChave(chave);
  consulta().ExtrairEventos = true;
  auto anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 15, 4, 5, 0); });
  const bool ok = consulta().Executar();
  rtl::SetLocalClock(anterior);
  ASSERT_TRUE(ok);
  std::vector<std::string> salvos;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
    if (e.is_regular_file()) salvos.push_back(e.path().string());
  ASSERT_EQ(salvos.size(), 1u);
  EXPECT_EQ(std::filesystem::path(salvos[0]).filename(), "20261214150405-procEventoNFe.xml");
  EXPECT_EQ(std::filesystem::path(salvos[0]).parent_path().string().rfind((pasta / "eventos").string(), 0), 0u);
}

// An event whose time does not read (empty, an impossible day, no dashes), which would be filed
// under today's month, makes the reply unreadable naming the field, whether the document is loaded
// or not: no event is filed, not even the readable one before it, nor the processed document.
TEST_F(ConsultaNFe, AnEventTimeThatDoesNotReadFilesNothing) {
  arquivos().Salvar = true;
  arquivos().SalvarEvento = true;
  TempDir pasta;
  arquivos().PathEvento = (pasta / "eventos").string();
  const std::string ilegivel = "Resposta do serviço ilegível: Campo <infEvento/dhEvento> com conteúdo inválido: ";
  for (const bool carregada : {true, false}) {
    for (const std::string dh : {"", "2026-02-30T10:00:00-03:00", "20261214T11:02:00"}) {
      SCOPED_TRACE(std::string(carregada ? "loaded, " : "not loaded, ") + dh);
      nfe.NotasFiscais().Clear();
      NotaFiscal& nota = NotaAssinada();
      const std::string chave = nota.NumID(), arquivo = nota.CalcularNomeArquivoCompleto();
      std::filesystem::remove(arquivo);
      const std::string eventos =
          ProcEvento(nota, {TOrvoTipoEvento::teCCe, 1, "135260000000011", "2026-12-14T11:01:00-03:00"}) +
          ProcEvento(nota, {TOrvoTipoEvento::teCCe, 2, "135260000000012", "2026-12-14T11:02:00-03:00"});
      std::string resposta = RetConsSit(100, "Autorizado o uso da NF-e", chave, Protocolo(DaNota(nota), 100) + eventos);
      // The second event's time becomes `dh`.
      const size_t segundo = resposta.find("<dhEvento>", resposta.find("<dhEvento>") + 1) + 10;
      ASSERT_NE(resposta.find("<dhEvento>", segundo - 10), std::string::npos);
      resposta.replace(segundo, resposta.find("</dhEvento>", segundo) - segundo, dh);
      if (!carregada) nfe.NotasFiscais().Clear();
      Responder(resposta);
      consulta().SetNFeChave(chave);
      consulta().ExtrairEventos = true;
      EXPECT_EQ(ExceptionMessage([&] { consulta().Executar(); }), ilegivel + "\"" + dh + "\"");
      for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
        EXPECT_FALSE(e.is_regular_file()) << e.path();
      EXPECT_FALSE(std::filesystem::exists(arquivo));
    }
  }
}

// A query and its reply are saved under one time stamp, taken once for the exchange: a clock
// that moves a second at each reading does not split them.
TEST_F(ConsultaNFe, RequestAndReplyShareOneStamp) {
  nfe.Configuracoes().Geral().Salvar = true;
  NotaFiscal& nota = NotaAssinada();
  const std::string chave = nota.NumID();
  Responder(RetConsSit(100, "Autorizado o uso da NF-e", chave, Protocolo(DaNota(nota), 100)));
  consulta().SetNFeChave(chave);
  int segundos = 0;
  auto anterior = rtl::SetLocalClock([&segundos] { return rtl::EncodeDateTime(2026, 12, 14, 15, 4, segundos++ % 60, 0); });
  consulta().Executar();
  rtl::SetLocalClock(anterior);
  std::vector<std::string> carimbos;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string nome = e.path().filename().string();
    if (nome.ends_with("-ped-sit.xml") || nome.ends_with("-sit.xml")) carimbos.push_back(nome.substr(0, 14));
  }
  ASSERT_EQ(carimbos.size(), 2u);
  EXPECT_EQ(carimbos[0], carimbos[1]);
}

// ---- Cancelled documents ------------------------------------------------------------------------

TEST_F(ConsultaNFe, CancelledDocumentFollowsTheSetting) {
  const std::string kCancelamento = "135260000000099";
  struct Caso {
    const char* nome;
    bool atualizarCancelado;
    bool eventoDeCancelamento;  // else the cancellation is the protocol itself
  } casos[] = {{"setting off, cancellation protocol", false, false},
               {"setting on, cancellation event", true, true}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    nfe.NotasFiscais().Clear();
    NotaFiscal& nota = NotaAssinada();
    nfe.Configuracoes().Geral().AtualizarXMLCancelado = caso.atualizarCancelado;
    // Of two cancellation events the last one is the document's situation.
    const std::string miolo =
        caso.eventoDeCancelamento
            ? Protocolo(DaNota(nota), 100) +
                  ProcEvento(nota, {teCancelamento, 1, "135260000000098", "2026-12-14T11:20:00-03:00"}) +
                  ProcEvento(nota, {teCCe, 1, "135260000000011", "2026-12-14T11:25:00-03:00"}) +
                  ProcEvento(nota, {teCancelamento, 2, kCancelamento, "2026-12-14T11:30:00-03:00"})
            : Protocolo(DaNota(nota), 101, "Cancelamento de NF-e homologado");
    Responder(RetConsSit(101, "Cancelamento de NF-e homologado", nota.NumID(), miolo));
    const std::string antes = nota.XMLOriginal();
    consulta().SetNFeChave(nota.NumID());
    ASSERT_TRUE(consulta().Executar());

    EXPECT_EQ(nota.cStat(), 101);
    const TProcNFe& p = nota.NFe().procNFe;
    if (!caso.atualizarCancelado) {
      EXPECT_EQ(p.nProt, "");
      EXPECT_DOUBLE_EQ(p.dhRecbto, 0);
      EXPECT_EQ(p.xMotivo, "");
      EXPECT_EQ(nota.XMLOriginal(), antes);
      EXPECT_EQ(consulta().Protocolo(), "135260000000001");
    } else {
      // The event's protocol and time, though the authorisation protocol has its own number.
      EXPECT_EQ(consulta().Protocolo(), kCancelamento);
      EXPECT_DOUBLE_EQ(consulta().DhRecbto(), rtl::EncodeDateTime(2026, 12, 14, 11, 30, 0, 0));
      EXPECT_EQ(consulta().Msg(), "Evento registrado e vinculado a NF-e");
      EXPECT_EQ(p.nProt, kCancelamento);
      EXPECT_DOUBLE_EQ(p.dhRecbto, rtl::EncodeDateTime(2026, 12, 14, 11, 30, 0, 0));
      EXPECT_EQ(p.xMotivo, "Cancelamento de NF-e homologado");
      EXPECT_TRUE(nota.Cancelada());
      EXPECT_NE(nota.XMLOriginal().find("<nProt>" + kCancelamento + "</nProt>"), std::string::npos);
      EXPECT_NE(nota.XMLOriginal().find("<cStat>101</cStat>"), std::string::npos);
    }
  }
}

TEST_F(ConsultaNFe, OtherDocumentsAndOtherAnswersLeaveTheListAlone) {
  NotaFiscal& carregada = NotaAssinada();
  const std::string antes = carregada.XMLOriginal();
  NotaFiscal outra(nfe.NotasFiscais());
  NotaCompleta(outra.NFe());
  outra.NFe().Ide.nNF = 999;
  outra.GerarXML();
  struct {
    std::string chave;
    int cStat;
    bool resultado;
  } casos[] = {{outra.NumID(), 100, true}, {carregada.NumID(), 217, false}, {carregada.NumID(), 110, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cStat);
    Responder(RetConsSit(c.cStat, "Situacao", c.chave,
                         c.cStat == 100 ? Protocolo({c.chave, "AAAA"}, 100) : std::string()));
    consulta().SetNFeChave(c.chave);
    EXPECT_EQ(consulta().Executar(), c.resultado);
    EXPECT_EQ(consulta().cStat, c.cStat);
    EXPECT_EQ(carregada.cStat(), 0);
    EXPECT_EQ(carregada.XMLOriginal(), antes);
  }
}

// A reply that names another key anywhere (its own, its protocol's, an event's), or none for a
// document it gives as found, is about another document: a failure naming both keys, and the
// document asked keeps its text, takes no protocol and no file is written.
TEST_F(ConsultaNFe, AReplyAboutAnotherKeyIsAFailureThatLeavesTheDocument) {
  arquivos().Salvar = true;
  arquivos().SalvarEvento = true;
  NotaFiscal& nota = NotaAssinada();
  const std::string antes = nota.XMLOriginal();
  const std::string arquivo = nota.CalcularNomeArquivoCompleto();
  const std::string gravado = Existe(arquivo) ? ReadFileBytes(arquivo) : "";
  NotaFiscal outra(nfe.NotasFiscais());
  NotaCompleta(outra.NFe());
  outra.NFe().Ide.nNF = 999;
  outra.GerarXML();
  const std::string nossa = nota.NumID(), alheia = outra.NumID();
  const std::string evento = ProcEvento(outra, {TOrvoTipoEvento::teCCe, 1, "135260000000011", "2026-12-14T11:01:00-03:00"});
  const std::string sobre = "Resposta do serviço sobre outro documento: ";
  struct {
    const char* caso;
    std::string resposta, mensagem;
  } casos[] = {
      {"its own key", RetConsSit(100, "Autorizado o uso da NF-e", alheia, Protocolo(DaNota(nota), 100)),
       sobre + "chave " + alheia + ", enviada " + nossa},
      {"its protocol", RetConsSit(100, "Autorizado o uso da NF-e", nossa, Protocolo({alheia, "AAAA"}, 100)),
       sobre + "chave " + alheia + ", enviada " + nossa},
      {"an event", RetConsSit(100, "Autorizado o uso da NF-e", nossa, Protocolo(DaNota(nota), 100) + evento),
       sobre + "chave " + alheia + ", enviada " + nossa},
      {"a refusal", RetConsSit(217, "Rejeicao: NF-e nao consta", alheia, ""),
       sobre + "chave " + alheia + ", enviada " + nossa},
      {"no key", RetConsSit(100, "Autorizado o uso da NF-e", "", Protocolo({"", "AAAA"}, 100)),
       sobre + "sem chave, enviada " + nossa},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Responder(c.resposta);
    consulta().SetNFeChave(nossa);
    consulta().ExtrairEventos = true;
    EXPECT_EQ(ExceptionMessage([&] { consulta().Executar(); }), c.mensagem);
    EXPECT_EQ(nota.cStat(), 0);
    EXPECT_EQ(nota.NFe().procNFe.nProt, "");
    EXPECT_EQ(nota.XMLOriginal(), antes);
    EXPECT_EQ(Existe(arquivo) ? ReadFileBytes(arquivo) : "", gravado);
    EXPECT_FALSE(Existe(foundation::PastaComBarra(arquivos().GetPathNFe(0, nota.NFe().Emit.CNPJCPF, nota.NFe().Emit.IE,
                                                                         55)) + nossa + "-NFeDFe.xml"));
    EXPECT_FALSE(Existe(foundation::PastaComBarra(arquivos().GetPathEvento(TOrvoTipoEvento::teCCe, outra.NFe().Emit.CNPJCPF,
                                                                            "", rtl::EncodeDate(2026, 12, 14))) +
                        NomeDoEvento(outra, "110110", 1)));
  }
}

// The digest is base64: the same letters in another case are another digest.
TEST_F(ConsultaNFe, DigestsAreComparedAsWritten) {
  NotaFiscal& nota = NotaAssinada();
  const std::string digest = nota.NFe().signature.DigestValue;
  const bool temLetras = rtl::Utf8LowerCase(digest) != rtl::Utf8UpperCase(digest);
  struct {
    std::string digVal;
    bool confere;
  } casos[] = {{digest, true},
               {rtl::Utf8LowerCase(digest) == digest ? rtl::Utf8UpperCase(digest) : rtl::Utf8LowerCase(digest), !temLetras},
               {"AAAAAAAAAAAAAAAAAAAAAAAAAAA=", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digVal);
    nota.NFe().procNFe = TProcNFe();
    Responder(RetConsSit(100, "Autorizado o uso da NF-e", nota.NumID(), Protocolo({nota.NumID(), c.digVal}, 100)));
    consulta().SetNFeChave(nota.NumID());
    if (c.confere) {
      EXPECT_TRUE(consulta().Executar());
      EXPECT_EQ(nota.cStat(), 100);
    } else {
      EXPECT_EQ(ExceptionMessage([&] { consulta().Executar(); }),
                "DigestValue do documento " + nota.NumID() + " não confere.");
      EXPECT_EQ(nota.cStat(), 0);
    }
  }
}

TEST_F(ConsultaNFe, RequestTakesTheEnvironmentOfTheLoadedDocuments) {
  NotaFiscal& nota = NovaNFe();
  nota.NFe().Ide.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  nota.Assinar();
  sefaz.CheckRequests("/NFe_SP_P/NfeConsultaProtocolo",
                      {sefaz.SchemaCheck("consSitNFe", EsquemaPL010d("consSitNFe_v4.00.xsd"))});
  sefaz.ReplyScripted("/NFe_SP_P/NfeConsultaProtocolo", {[&nota](const RecordedRequest&) {
                        return RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", nota.NumID(), "");
                      }});
  consulta().SetNFeChave(nota.NumID());
  EXPECT_FALSE(consulta().Executar());
  ASSERT_EQ(PedidosPara("/NFe_SP_P/").size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("<tpAmb>1</tpAmb>"), std::string::npos);
}

// Before 4.00 the request carries a SOAP header, whose state is the key's, not the configured one.
TEST_F(ConsultaNFe, HeaderStateOfTheOlderLayoutIsTheKeys) {
  nfe.Configuracoes().Geral().SetVersaoDF(TqzdVersaoDF::ve310);
  nfe.Configuracoes().WebServices().SetUF("MG");
  sefaz.CheckRequests("/NFe_SP_H/NfeConsultaProtocolo", {});
  NotaFiscal& nota = NotaAssinada();
  const std::string chave = nota.NumID();
  nfe.NotasFiscais().Clear();
  Responder(RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ", chave, ""));
  consulta().SetNFeChave(chave);
  EXPECT_FALSE(consulta().Executar());
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string corpo = sefaz.Requests()[0].body;
  EXPECT_NE(corpo.find("<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeConsulta2\"><cUF>35</cUF>"
                       "<versaoDados>3.10</versaoDados></nfeCabecMsg>"),
            std::string::npos)
      << corpo;
}

// ---- The component's query ----------------------------------------------------------------------

TEST_F(ConsultaNFe, ConsultarAnswersTrueWhateverTheReply) {
  EXPECT_EQ(ExceptionMessage([&] { nfe.Consultar(); }), "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");
  NotaFiscal& primeira = NotaAssinada();
  NotaFiscal& segunda = NovaNFe();
  segunda.NFe().Ide.nNF = 322;
  segunda.Assinar();
  const std::vector<std::string> chaves = {primeira.NumID(), segunda.NumID()};
  sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo", {[](const RecordedRequest& r) {
                        return RetConsSit(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ",
                                          Trecho(r.body, "<chNFe>(\\d+)</chNFe>"), "");
                      }});
  EXPECT_TRUE(nfe.Consultar());  // each loaded document once
  ASSERT_EQ(sefaz.Requests().size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Trecho(sefaz.Requests()[i].body, "<chNFe>(\\d+)</chNFe>"), chaves[i]);
  EXPECT_EQ(consulta().cStat, 217);

  sefaz.ClearRequests();
  EXPECT_TRUE(nfe.Consultar(chaves[0], true));  // a key: the list is emptied first
  EXPECT_EQ(nfe.NotasFiscais().Count(), 0);
  EXPECT_TRUE(consulta().ExtrairEventos);
  EXPECT_EQ(sefaz.Requests().size(), 1u);
}

// ---- Number voiding -----------------------------------------------------------------------------

const char* kJustificativa = "Numeração pulada por falha do sistema";

// The authority's answer naming the range of the request (its issuer, year, model, series and
// numbers), as the authority answers.
std::string RetInut(int cStat, const std::string& xMotivo, const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "inutNFe");
  std::string faixa;
  for (const char* tag : {"ano", "CNPJ", "CPF", "mod", "serie", "nNFIni", "nNFFin"})
    if (const std::string v = Trecho(pedido, (std::string("<") + tag + ">([^<]*)<").c_str()); !v.empty())
      faixa += std::string("<") + tag + ">" + v + "</" + tag + ">";
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4\"><retInutNFe " +
         std::string(kNS) + " versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF>" + faixa +
         "<dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>"
         "<nProt>135260000000077</nProt></infInut></retInutNFe></nfeResultMsg>";
}

// The identifier the authority expects: "ID", state, year, issuer (a CPF filled to the width
// of a CNPJ), model, series and both numbers, from the request's own fields.
std::string ConferirId(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "inutNFe");
  const auto campo = [&](const char* tag) { return Trecho(pedido, (std::string("<") + tag + ">([^<]*)<").c_str()); };
  const auto zeros = [](const std::string& v, size_t n) { return std::string(n - std::min(n, v.size()), '0') + v; };
  const std::string emitente = campo("CNPJ").empty() ? "000" + campo("CPF") : campo("CNPJ");
  const std::string esperado = "ID" + campo("cUF") + zeros(campo("ano"), 2) + emitente + campo("mod") +
                               zeros(campo("serie"), 3) + zeros(campo("nNFIni"), 9) + zeros(campo("nNFFin"), 9);
  const std::string id = Trecho(pedido, "<infInut Id=\"([^\"]*)\"");
  return id == esperado ? "" : "Id " + id + " is not " + esperado;
}

class InutilizacaoNFe : public ClientesNFe {
 protected:
  void VerificarPedidos(const std::string& rota, const std::filesystem::path& esquema) {
    sefaz.CheckRequests(rota, {sefaz.SchemaCheck("inutNFe", esquema),
                               sefaz.SignatureCheck("inutNFe", kNFeNS, "infInut"), ConferirId});
  }
  void SetUp() override {
    ClientesNFe::SetUp();
    VerificarPedidos("/NFe_SP_H/NfeInutilizacao", EsquemaPL010d("inutNFe_v4.00.xsd"));
  }
  void TearDown() override { EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front(); }
  void Responder(int cStat, const std::string& xMotivo, const std::string& rota = "/NFe_SP_H/NfeInutilizacao") {
    sefaz.ReplyScripted(rota, {[=](const RecordedRequest& r) { return RetInut(cStat, xMotivo, r); }});
  }
  TNFeInutilizacao& inut() { return nfe.WebServices().Inutilizacao(); }
};

TEST_F(InutilizacaoNFe, VoidedRangeIsSavedAsItsProcessedDocument) {
  struct {
    bool separarPorCNPJ;
  } casos[] = {{false}, {true}};
  nfe.Configuracoes().Arquivos().Salvar = true;
  Responder(102, "Inutilizacao de numero homologado");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.separarPorCNPJ);
    TempDir pasta;
    nfe.Configuracoes().Arquivos().PathInu = pasta.path().string();
    nfe.Configuracoes().Arquivos().SepararPorCNPJ = caso.separarPorCNPJ;
    nfe.Configuracoes().Arquivos().OrdenacaoPath.Clear();
    log.clear();
    nfe.WebServices().Inutiliza("11.222.333/0001-81", "  " + std::string(kJustificativa) + " ", 2026, 55, 1, 10, 12);

    const std::string id = "ID352611222333000181550010000000100000000" "12";
    EXPECT_EQ(inut().ID, id);
    EXPECT_EQ(inut().Protocolo, "135260000000077");
    EXPECT_EQ(inut().Justificativa(), kJustificativa);
    const std::string esperado = foundation::PastaComBarra(pasta.path().string()) +
                                 (caso.separarPorCNPJ ? "11222333000181/" : "") + foundation::FiltrarDigitos(id) +
                                 "-procInutNFe.xml";
    EXPECT_EQ(inut().NomeArquivo, esperado);
    ASSERT_TRUE(Existe(esperado));
    const std::string gravado = ReadFileBytes(esperado);
    EXPECT_EQ(gravado, inut().XML_ProcInutNFe);
    EXPECT_EQ(gravado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\"", 0), 0u);
    EXPECT_EQ(ErrosDoSchema(gravado, "procInutNFe_v4.00.xsd"), "");
    const CommandResult assinatura = VerificarAssinaturaComXmlsec(esperado, "infInut");
    EXPECT_EQ(assinatura.status, 0) << assinatura.output;

    const RecordedRequest pedido = sefaz.Requests().back();
    EXPECT_EQ(Acao(pedido), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF");
    EXPECT_NE(pedido.body.find("<xJust>" + std::string(kJustificativa) + "</xJust>"), std::string::npos);
    const std::string texto = "Versão Layout: 4.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\n"
                              "Status Código: 102 \r\nStatus Descrição: Inutilizacao de numero homologado \r\n"
                              "UF: SP \r\nRecebimento: 14/12/2026 10:00:00 \r\n";
    EXPECT_NE(std::find(log.begin(), log.end(), texto), log.end());
  }
  EXPECT_EQ(estados, (std::vector<TStatusOrvoNFe>{TStatusOrvoNFe::stNFeInutilizacao, TStatusOrvoNFe::stIdle,
                                                  TStatusOrvoNFe::stNFeInutilizacao, TStatusOrvoNFe::stIdle}));
}

// A reply about another range than the one asked (another issuer, series or number, or a range
// voided that leaves a field out) is a failure naming both, and no voiding file is written; a
// refusal that leaves the range out is the authority's refusal.
TEST_F(InutilizacaoNFe, AReplyAboutAnotherRangeIsAFailureAndSavesNothing) {
  nfe.Configuracoes().Arquivos().Salvar = true;
  const std::filesystem::path pasta = dir.path() / "inutilizadas";
  nfe.Configuracoes().Arquivos().PathInu = pasta.string();
  const std::string enviada = "CNPJ 11222333000181, ano 26, modelo 55, série 1, números 10 a 12";
  const std::string sobre = "Resposta do serviço sobre outra faixa: ";
  struct {
    const char* caso;
    int cStat;
    std::string de, para, mensagem;
  } casos[] = {
      {"another issuer", 102, "<CNPJ>11222333000181</CNPJ>", "<CNPJ>99888777000100</CNPJ>",
       sobre + "CNPJ 99888777000100, ano 26, modelo 55, série 1, números 10 a 12, enviada " + enviada},
      {"another last number", 102, "<nNFFin>12</nNFFin>", "<nNFFin>13</nNFFin>",
       sobre + "CNPJ 11222333000181, ano 26, modelo 55, série 1, números 10 a 13, enviada " + enviada},
      {"a series left out", 102, "<serie>1</serie>", "",
       sobre + "CNPJ 11222333000181, ano 26, modelo 55, série 0, números 10 a 12, enviada " + enviada},
      {"voided before, another series", 563, "<serie>1</serie>", "<serie>2</serie>",
       sobre + "CNPJ 11222333000181, ano 26, modelo 55, série 2, números 10 a 12, enviada " + enviada},
      {"a refusal without the range", 241, "<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
       "<nNFIni>10</nNFIni><nNFFin>12</nNFFin>", "", "Rejeicao: Um numero da faixa ja foi utilizado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sefaz.ReplyScripted("/NFe_SP_H/NfeInutilizacao", {[&c](const RecordedRequest& r) {
                          std::string resposta = RetInut(c.cStat, "Rejeicao: Um numero da faixa ja foi utilizado", r);
                          const size_t onde = resposta.find(c.de);
                          if (onde != std::string::npos) resposta.replace(onde, c.de.size(), c.para);
                          return resposta;
                        }});
    EXPECT_EQ(ExceptionMessage([&] { nfe.Inutilizar("11222333000181", kJustificativa, 26, 1, 10, 12); }), c.mensagem);
    EXPECT_TRUE(!std::filesystem::exists(pasta) || std::filesystem::is_empty(pasta));
  }
}

TEST_F(InutilizacaoNFe, RangeVoidedBeforeIsSavedButFails) {
  const std::string motivo = "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao";
  nfe.Configuracoes().Arquivos().Salvar = true;
  nfe.Configuracoes().Arquivos().PathInu = dir.path().string();
  Responder(563, motivo);
  EXPECT_EQ(ExceptionMessage([&] { nfe.Inutilizar("11222333000181", kJustificativa, 26, 1, 10, 12); }), motivo);
  EXPECT_EQ(inut().cStat, 563);
  ASSERT_TRUE(Existe(inut().NomeArquivo));
  EXPECT_EQ(ErrosDoSchema(ReadFileBytes(inut().NomeArquivo), "procInutNFe_v4.00.xsd"), "");
  EXPECT_FALSE(inut().Executar());  // the client itself answers false
}

TEST_F(InutilizacaoNFe, JustificationNeedsFifteenCharacters) {
  const std::string vazia = "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica";
  const std::string curta = "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                            "minimo 15 caracteres";
  struct {
    std::string valor, erro, guardada;
  } casos[] = {
      {"", vazia, ""},
      {" \t ", vazia, ""},
      {"  Numero pulado1  ", curta, ""},
      {"Inutilização o", curta, ""},  // 14 characters in 16 bytes
      {"  Numero pulado12  ", "", "Numero pulado12"},
      {"Inutilização ok", "", "Inutilização ok"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(ExceptionMessage([&] { inut().SetJustificativa(c.valor); }), c.erro);
    if (c.erro.empty()) {
      EXPECT_EQ(inut().Justificativa(), c.guardada);
    }
  }
  EXPECT_EQ(ExceptionMessage([&] { nfe.Inutilizar("11222333000181", "", 26, 1, 10, 12); }), vazia);
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(InutilizacaoNFe, WrongModelOrIssuerStopsBeforeAnyRequest) {
  Responder(102, "Inutilizacao de numero homologado");
  EXPECT_EQ(ExceptionMessage([&] { nfe.WebServices().Inutiliza("11222333000181", kJustificativa, 26, 59, 1, 1, 2); }),
            "Modelo Inválido: 59");
  EXPECT_EQ(
      ExceptionMessage([&] { nfe.WebServices().Inutiliza("11.222.333/0001-82", kJustificativa, 26, 55, 1, 1, 2); }),
            "CNPJ: 11222333000182, inválido.");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfe.Status(), TStatusOrvoNFe::stIdle);
}

TEST_F(InutilizacaoNFe, IssuerGivenByCPFAndTheConfiguredModel) {
  // Mato Grosso lets an issuer identified by CPF void numbers, under its own schema.
  nfe.Configuracoes().WebServices().SetUF("MT");
  VerificarPedidos("/NFCe_MT_H/NfeInutilizacao", EsquemaCompleto("MT_inutNFe_v4.00.xsd"));
  Responder(102, "Inutilizacao de numero homologado", "/NFCe_MT_H/NfeInutilizacao");
  nfe.Configuracoes().Geral().SetModeloDF(TqzdModeloDF::moNFCe);
  EXPECT_TRUE(nfe.Inutilizar("111.444.777-35", kJustificativa, 26, 2, 5, 5));
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string pedido = TaxServiceStandIn::Payload(sefaz.Requests()[0], "inutNFe");
  EXPECT_NE(pedido.find("<CPF>11144477735</CPF><mod>65</mod>"), std::string::npos) << pedido;
  EXPECT_EQ(inut().ID, "ID51260001114447773565002000000005000000005");
}

// ---- Taxpayer register --------------------------------------------------------------------------

class CadastroNFe : public ClientesNFe {
 protected:
  void SetUp() override {
    ClientesNFe::SetUp();
    for (const char* uf : {"SP", "MT"}) {
      const std::string rota = "/NFe_" + std::string(uf) + "_H/NfeConsultaCadastro";
      sefaz.CheckRequests(rota, {sefaz.SchemaCheck("ConsCad", EsquemaCompleto("consCad_v2.00.xsd"))});
      sefaz.ReplyScripted(rota, {[this](const RecordedRequest& r) {
                            return resposta.empty() ? RetConsCadDoPedido(r, 111, "Consulta cadastro com uma ocorrencia", 1)
                                                    : resposta;
                          }});
    }
  }
  void TearDown() override { EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front(); }
  TNFeConsultaCadastro& cad() { return nfe.WebServices().ConsultaCadastro(); }
  std::string resposta;  // empty: the reply about the taxpayer asked
};

TEST_F(CadastroNFe, BodyElementAndWrapperByState) {
  struct {
    const char* uf;
    std::string inicio;  // the body as it begins
  } casos[] = {
      {"SP",
       "<consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><nfeDadosMsg>"
       "<ConsCad " + std::string(kNS) + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>SP</UF>"},
      {"MT",
       "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\"><ConsCad " +
           std::string(kNS) + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>MT</UF>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.uf);
    sefaz.ClearRequests();
    cad().UF = c.uf;
    cad().SetCNPJ("11222333000181");
    EXPECT_TRUE(cad().Executar());
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const RecordedRequest r = sefaz.Requests()[0];
    EXPECT_NE(r.body.find(c.inicio), std::string::npos) << r.body;
    EXPECT_EQ(r.body.find("Header"), std::string::npos);
    EXPECT_EQ(Acao(r), "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/consultaCadastro");
    EXPECT_EQ(cad().BodyElement, "nfeDadosMsg");
  }
}

TEST_F(CadastroNFe, OneIdentificationAtATime) {
  cad().UF = "SP";
  cad().SetIE("110042490114");
  cad().SetCNPJ("11222333000181");
  cad().SetIE("");
  EXPECT_EQ(cad().IE(), "");
  EXPECT_EQ(cad().CNPJ(), "11222333000181");
  ASSERT_TRUE(cad().Executar());
  const std::string consulta = TaxServiceStandIn::Payload(sefaz.Requests()[0], "ConsCad");
  EXPECT_NE(consulta.find("<UF>SP</UF><CNPJ>11222333000181</CNPJ></infCons>"), std::string::npos) << consulta;
  cad().SetCPF("11144477735");
  EXPECT_EQ(cad().CNPJ(), "");
  cad().SetIE("110042490114");
  EXPECT_EQ(cad().CPF(), "");
}

TEST_F(CadastroNFe, TaxpayersOfTheSuccessfulAnswers) {
  struct {
    int cStat;
    int contribuintes;
    bool resultado;
  } casos[] = {{111, 1, true}, {112, 2, true}, {259, 0, false}};
  cad().UF = "";  // the configured state
  cad().SetIE("110042490114");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cStat);
    resposta = RetConsCad(c.cStat, "Situacao do cadastro", c.contribuintes, "SP", "<IE>110042490114</IE>");
    log.clear();
    EXPECT_EQ(cad().Executar(), c.resultado);
    EXPECT_EQ(cad().UF, "SP");
    EXPECT_EQ(cad().cStat, c.cStat);
    EXPECT_EQ(cad().Msg(), "Situacao do cadastro");
    ASSERT_EQ(cad().RetConsCad().InfCad().Count(), c.contribuintes);
    if (c.contribuintes > 0) {
      EXPECT_EQ(cad().RetConsCad().InfCad().Items(0)->xNome, "EMPRESA DE TESTE 0");
    }
    const std::string texto = "Versão Layout: 2.00 \r\nVersão Aplicativo: SP-CAD_PL_200 \r\nStatus Código: " +
                              std::to_string(c.cStat) + " \r\nStatus Descrição: Situacao do cadastro \r\nUF: SP \r\n" +
                              "Consulta: 14/12/2026 10:00:00 \r\n";
    EXPECT_NE(std::find(log.begin(), log.end(), texto), log.end());
  }
}

// A reply about another taxpayer or state than the one asked answers nothing about it: a failure
// naming both. A refusal may name none.
TEST_F(CadastroNFe, AReplyAboutAnotherTaxpayerIsAFailureNamingBoth) {
  const std::string cnpj = "<CNPJ>11222333000181</CNPJ>";
  std::string outro_estabelecimento = RetConsCad(112, "Consulta cadastro com mais de uma ocorrencia", 2);
  outro_estabelecimento.replace(outro_estabelecimento.rfind("11222333000181"), 14, "99888777000166");
  const std::string sobre = "Resposta do serviço sobre outro contribuinte: ";
  struct {
    const char* caso;
    bool inscricao;  // asked by state registration 110042490114, else by CNPJ 11222333000181
    std::string resposta;
    std::string falha;  // empty: the reply is taken
  } casos[] = {
      {"another CNPJ", false, RetConsCad(111, "Consulta cadastro com uma ocorrencia", 1, "SP", "<CNPJ>99888777000166</CNPJ>"),
       sobre + "CNPJ 99888777000166 de SP, enviado CNPJ 11222333000181 de SP"},
      {"no taxpayer named", false, RetConsCad(111, "Consulta cadastro com uma ocorrencia", 1, "SP", ""),
       sobre + "sem contribuinte, enviado CNPJ 11222333000181 de SP"},
      {"another state", false, RetConsCad(111, "Consulta cadastro com uma ocorrencia", 1, "RJ", cnpj),
       sobre + "CNPJ 11222333000181 de RJ, enviado CNPJ 11222333000181 de SP"},
      {"an establishment of another CNPJ", false, outro_estabelecimento,
       sobre + "CNPJ 99888777000166 de SP, enviado CNPJ 11222333000181 de SP"},
      {"the CNPJ for a registration asked", true, RetConsCad(111, "Consulta cadastro com uma ocorrencia", 1, "SP", cnpj),
       sobre + "CNPJ 11222333000181 de SP, enviado IE 110042490114 de SP"},
      {"a refusal naming another", false, RetConsCad(259, "Rejeicao: CNPJ da consulta nao cadastrado", 0, "SP",
                                                     "<CNPJ>99888777000166</CNPJ>"),
       sobre + "CNPJ 99888777000166 de SP, enviado CNPJ 11222333000181 de SP"},
      {"a refusal naming none", false, RetConsCad(259, "Rejeicao: CNPJ da consulta nao cadastrado", 0, "", ""), ""},
      {"the registration asked", true, RetConsCad(111, "Consulta cadastro com uma ocorrencia", 1, "SP",
                                                  "<IE>110042490114</IE>"), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    resposta = c.resposta;
    cad().UF = "SP";
    if (c.inscricao)
      cad().SetIE("110042490114");
    else
      cad().SetCNPJ("11222333000181");
    if (c.falha.empty())
      EXPECT_NO_THROW(cad().Executar());
    else
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cad().Executar(); }), c.falha);
  }
}

}  // namespace
}  // namespace orvo::nfe
