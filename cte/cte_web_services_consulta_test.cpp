// cte/cte_web_services_consulta_test.cpp — the situation query of a CT-e against the stand-in:
// the answer written into the loaded document (processed XML, the document-and-events file, the
// events in the folder of their type), the protocol that counts, a key refused before any
// request, and the names a reply must not choose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/cte_web_services.h"
#include "cte/cte_web_services_test_support.h"
#include "cte/messages/cte_evento_test_support.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::cte::teste {
namespace {

namespace fs = std::filesystem;

// Every file below the folder, by name.
std::vector<std::string> Arquivos(const fs::path& pasta) {
  std::vector<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) r.push_back(e.path().filename().string());
  return r;
}

class ConsultaCTe : public ClientesCTe {
 protected:
  void SetUp() override {
    ClientesCTe::SetUp();
    dfe::teste::PrepararAssinaturaDeTeste(assinador);
    TConfiguracoesCTe& c = cte.Configuracoes();
    c.Arquivos().PathEvento = (dir / "eventos").string();
    c.Geral().ValidarDigest = true;
  }

  // A processed event of the type (cancellation or correction letter) for the key.
  std::string EventoDaChave(TOrvoTipoEvento tipo, const std::string& chave, const char* nProt) {
    Resposta r;
    r.tpEvento = tipo == TOrvoTipoEvento::teCancelamento ? "110111" : "110110";
    r.nProt = nProt;
    std::string texto = ProcEvento(EventoAssinado(assinador, tipo), RetEvento(InfEventoDaResposta(r)));
    return foundation::SubstituirTextoRapido(texto, Chave(), chave);
  }

  dfe::TDFeSSL assinador;
};

// A loaded document answered 100 with a correction letter: its processed XML, the
// document-and-events file (procCTe, then the events) and the event in its type's folder.
TEST_F(ConsultaCTe, AnswerWrittenIntoTheLoadedDocument) {
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().Salvar = true;
  c.Arquivos().SalvarEvento = true;
  Conhecimento& doc = Carregar(TextoNormal());
  doc.Assinar();
  const Documento d{doc.NumID(), doc.CTe().signature.DigestValue};
  const std::string evento = EventoDaChave(TOrvoTipoEvento::teCCe, d.chave, "324260000000077");
  sefaz.CheckRequests("/CTe_RN_H/CTeConsultaProtocolo",
                      {sefaz.SchemaCheck("consSitCTe", PastaDeSchemasCTe() / "consSitCTe_v4.00.xsd")});
  sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[&](const RecordedRequest&) {
                        return RetConsSitCTe(100, "Autorizado o uso do CT-e",
                                             ProtCTe(d, 100, "Autorizado o uso do CT-e") + evento);
                      }});

  EXPECT_TRUE(cte.Consultar("", true));
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  TCTeConsulta& consulta = cte.WebServices().Consulta();
  EXPECT_EQ(consulta.cStat, 100);
  EXPECT_EQ(consulta.Protocolo(), "324260000000001");
  EXPECT_EQ(consulta.procEventoCTeCount(), 1);
  EXPECT_TRUE(doc.Confirmado());
  EXPECT_EQ(ValidarEsquema(doc.XMLOriginal(), "procCTe_v4.00.xsd"), 0);
  EXPECT_EQ(testing::ReadFileBytes(doc.CalcularNomeArquivoCompleto()), doc.XMLOriginal());

  const fs::path juntos =
      fs::path(c.Arquivos().GetPathCTe(rtl::Now(), doc.CTe().emit.CNPJ, doc.CTe().emit.IE, 0)) / (d.chave + "-CTeDFe.xml");
  const std::string texto = testing::ReadFileBytes(juntos);
  ASSERT_FALSE(texto.empty()) << juntos;
  EXPECT_EQ(foundation::TirarPrologoXml(texto).rfind("<CTeDFe><procCTe versao=\"4.00\">", 0), 0u);
  EXPECT_LT(texto.find("</procCTe>"), texto.find("<procEventoCTe"));
  EXPECT_TRUE(foundation::TirarPrologoXml(texto) == consulta.RetCTeDFe());

  const std::string id = "ID110110" + d.chave + "001";
  const fs::path arquivoEvento =
      fs::path(c.Arquivos().GetPathEvento(TOrvoTipoEvento::teCCe, kCNPJEmpresa, "", 0)) /
      (id.substr(2) + "-procEventoCTe.xml");
  EXPECT_NE(testing::ReadFileBytes(arquivoEvento).find("<procEventoCTe versao=\"4.00\""), std::string::npos)
      << arquivoEvento;
}

// A reply that names another key anywhere (its protocol's, its events'), or none for a document
// it gives as found, is about another document: a failure naming both keys. An event whose time
// does not read (empty, missing, an impossible day), which would be filed under today's month,
// makes the reply unreadable, naming the field. Either way the loaded document keeps its text and
// no file is written.
TEST_F(ConsultaCTe, AReplyAboutAnotherKeyOrWithAnEventTimeThatDoesNotReadLeavesTheDocument) {
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().Salvar = true;
  c.Arquivos().SalvarEvento = true;
  Conhecimento& doc = Carregar(TextoNormal());
  doc.Assinar();
  const std::string antes = doc.XMLOriginal();
  const std::string arquivo = doc.CalcularNomeArquivoCompleto();
  const std::string gravado = fs::exists(arquivo) ? testing::ReadFileBytes(arquivo) : "";
  const Documento nosso{doc.NumID(), doc.CTe().signature.DigestValue}, alheio{Chave(999), ""};
  const std::string sobre = "Resposta do serviço sobre outro documento: ";
  const std::string enviada = ", enviada " + nosso.chave;
  // Our authorisation with a correction letter whose dhEvento element becomes `troca`.
  const auto comDataDoEvento = [&](const std::string& troca) {
    std::string evento = EventoDaChave(TOrvoTipoEvento::teCCe, nosso.chave, "324260000000077");
    const size_t inicio = evento.find("<dhEvento>");
    evento.replace(inicio, evento.find("</dhEvento>", inicio) + 11 - inicio, troca);
    return RetConsSitCTe(100, "Autorizado o uso do CT-e", ProtCTe(nosso, 100, "Autorizado o uso do CT-e") + evento);
  };
  const std::string ilegivel = "Resposta do serviço ilegível: Campo <infEvento/dhEvento> com conteúdo inválido: ";
  struct {
    const char* caso;
    std::string resposta, mensagem;
  } casos[] = {
      {"its protocol", RetConsSitCTe(100, "Autorizado o uso do CT-e", ProtCTe(alheio, 100, "Autorizado o uso do CT-e")),
       sobre + "chave " + alheio.chave + enviada},
      {"an event",
       RetConsSitCTe(100, "Autorizado o uso do CT-e",
                     ProtCTe(nosso, 100, "Autorizado o uso do CT-e") +
                         EventoDaChave(TOrvoTipoEvento::teCCe, alheio.chave, "324260000000077")),
       sobre + "chave " + alheio.chave + enviada},
      {"no key", RetConsSitCTe(100, "Autorizado o uso do CT-e", ""), sobre + "sem chave" + enviada},
      {"an empty event time", comDataDoEvento("<dhEvento></dhEvento>"), ilegivel + "\"\""},
      {"no event time", comDataDoEvento(""), ilegivel + "\"\""},
      {"an impossible event day", comDataDoEvento("<dhEvento>2026-02-30T10:00:00-03:00</dhEvento>"),
       ilegivel + "\"2026-02-30T10:00:00-03:00\""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[&](const RecordedRequest&) { return caso.resposta; }});
    EXPECT_EQ(testing::ExceptionMessage([&] { cte.Consultar("", true); }), caso.mensagem);
    EXPECT_FALSE(doc.Confirmado());
    EXPECT_EQ(doc.XMLOriginal(), antes);
    EXPECT_EQ(fs::exists(arquivo) ? testing::ReadFileBytes(arquivo) : "", gravado);
    EXPECT_FALSE(fs::exists(dir / "eventos"));
  }
}

// The protocol that counts: a cancellation event's over the authorisation's.
TEST_F(ConsultaCTe, ACancellationEventGivesItsProtocol) {
  Carregar(TextoNormal()).Assinar();
  const Documento d{cte.Conhecimentos()[0]->NumID(), ""};
  const std::string evento = EventoDaChave(TOrvoTipoEvento::teCancelamento, d.chave, "324260000000099");
  sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[&](const RecordedRequest&) {
                        return RetConsSitCTe(101, "Cancelamento de CT-e homologado",
                                             ProtCTe(d, 100, "Autorizado o uso do CT-e") + evento);
                      }});
  EXPECT_TRUE(cte.Consultar(d.chave));
  EXPECT_EQ(cte.Conhecimentos().Count(), 0);
  EXPECT_EQ(cte.WebServices().Consulta().Protocolo(), "324260000000099");
  EXPECT_EQ(cte.WebServices().Consulta().Msg(), "Evento registrado e vinculado a CT-e");
}

// A protocol that is itself a cancellation updates the loaded document only when Mato Grosso
// answers it; elsewhere only its status is taken. Every loaded document is asked in turn.
TEST_F(ConsultaCTe, CancellationInTheProtocolUpdatesTheDocumentOnlyFromMatoGrosso) {
  Conhecimento& doc = Carregar(TextoNormal());
  doc.Assinar();
  const Documento d{doc.NumID(), ""};
  for (const int uf : {24, 51}) {
    SCOPED_TRACE(uf);
    doc.CTe().procCTe.nProt.clear();
    doc.CTe().procCTe.cStat = 0;
    sefaz.ClearRequests();
    sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[d, uf](const RecordedRequest&) {
                          std::string r = RetConsSitCTe(101, "Cancelamento de CT-e homologado",
                                                        ProtCTe(d, 101, "Cancelamento de CT-e homologado", "324260000000055"));
                          return foundation::SubstituirTextoRapido(r, "<cUF>24</cUF>", "<cUF>" + std::to_string(uf) + "</cUF>");
                        }});
    EXPECT_TRUE(cte.Consultar());
    EXPECT_EQ(sefaz.Requests().size(), 1u);
    EXPECT_EQ(doc.cStat(), 101);
    EXPECT_EQ(doc.CTe().procCTe.nProt, uf == 51 ? "324260000000055" : "");
  }
}

TEST_F(ConsultaCTe, AnInvalidKeySendsNothing) {
  const std::string errada = "CTe 2421023162684100013257001000000781174640120";
  EXPECT_EQ(Falha([&] { cte.Consultar(errada); }), "Chave \"" + errada + "\" inválida.");
  EXPECT_EQ(Falha([&] { cte.Consultar(); }), "ERRO: Nenhum CT-e ou Chave Informada!");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// An event identifier that is no run of digits never names a file: the event is skipped and the
// fact logged; nothing lands outside the event folder.
TEST_F(ConsultaCTe, AReplyCannotNameAFile) {
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().SalvarEvento = true;
  const Documento d{Chave(55), ""};
  std::string evento = EventoDaChave(TOrvoTipoEvento::teCCe, d.chave, "324260000000077");
  const size_t id = evento.find("Id=\"ID110110");
  ASSERT_NE(id, std::string::npos);
  evento.replace(id + 6, 53, "../../../../../../../../../../../../../../../../tmp/x1");
  sefaz.ReplyScripted("/CTe_SP_H/CTeConsultaProtocolo", {[&](const RecordedRequest&) {
                        return RetConsSitCTe(100, "Autorizado o uso do CT-e",
                                             ProtCTe(d, 100, "Autorizado o uso do CT-e") + evento);
                      }});
  WriteFileBytes(dir / "servicos.ini", ListaDeServicos() + "[CTe_SP_H]\r\nCTeConsultaProtocolo_4.00=" +
                                           sefaz.Url("/CTe_SP_H/CTeConsultaProtocolo") + "\r\n");
  cte.Configuracoes().Arquivos().SetIniServicos((dir / "servicos.ini").string());
  EXPECT_TRUE(cte.Consultar(d.chave, true));
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  for (const std::string& nome : Arquivos(dir.path())) EXPECT_EQ(nome.find("procEventoCTe"), std::string::npos) << nome;
  EXPECT_FALSE(fs::exists("/tmp/x1-procEventoCTe.xml"));
  bool registrado = false;
  for (const std::string& linha : log) registrado |= linha.find("Identificador de evento impróprio") != std::string::npos;
  EXPECT_TRUE(registrado);
}

}  // namespace
}  // namespace orvo::cte::teste
