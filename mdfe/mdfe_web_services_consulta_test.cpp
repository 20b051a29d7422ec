// mdfe/mdfe_web_services_consulta_test.cpp — the situation query of an MDF-e against the
// tax-service stand-in: the key it takes, the request it sends, and what each kind of reply
// changes in the loaded manifest and writes to disk (the processed manifest, the bundle with its
// events, the event files).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_web_services.h"
#include "mdfe/mdfe_web_services_test_support.h"

namespace orvo::mdfe::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;

// Every file under a folder, by path.
std::vector<fs::path> Arquivos(const fs::path& pasta) {
  std::vector<fs::path> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) r.push_back(e.path());
  std::sort(r.begin(), r.end());
  return r;
}

// Every file under a folder with its content; none when there is no folder.
std::map<fs::path, std::string> Conteudos(const fs::path& pasta) {
  std::map<fs::path, std::string> r;
  if (fs::exists(pasta))
    for (const fs::path& a : Arquivos(pasta)) r[a] = ReadFileBytes(a);
  return r;
}

class ConsultaMDFe : public ClientesMDFe {
 protected:
  void Responder(const std::string& resposta) {
    sefaz.ReplySoap("/H/MDFeConsultaProtocolo", Resultado("mdfeConsultaMDFResult", "MDFeConsulta", resposta));
  }
  // A signed manifest in the list.
  TManifesto& Carregado() {
    TManifesto& m = NovoManifesto();
    m.Assinar();
    return m;
  }
  std::string Processado(const TManifesto& m) {
    return ProtMDFe(m.NumID(), 100, "Autorizado o uso do MDF-e", m.MDFe().signature.DigestValue);
  }
};

TEST_F(ConsultaMDFe, TheKeyIsCheckedAndItsStateCarriedInTheHeader) {
  TMDFeConsulta& consulta = mdfe.WebServices().Consulta();
  const std::string chave = Chave();
  consulta.SetMDFeChave(chave.substr(0, 4) + " " + chave.substr(4, 10) + "." + chave.substr(14));
  EXPECT_EQ(consulta.MDFeChave(), chave);
  std::string errada = chave;
  errada.back() = errada.back() == '0' ? '1' : '0';
  EXPECT_EQ(ExceptionMessage([&] { consulta.SetMDFeChave("MDFe" + errada); }),
            "Chave \"MDFe" + errada + "\" inválida.");
  EXPECT_EQ(consulta.MDFeChave(), chave);
  // A bad key sends nothing.
  EXPECT_NE(ExceptionMessage([&] { mdfe.Consultar(errada); }), "");
  EXPECT_TRUE(sefaz.Requests().empty());

  // The query goes with the key's state (41), whatever state is configured.
  mdfe.Configuracoes().WebServices().SetUF("SP");
  Responder(RetConsSit(217, "Rejeicao: MDF-e nao consta na base de dados da SEFAZ", ""));
  EXPECT_TRUE(mdfe.Consultar(chave));
  EXPECT_FALSE(consulta.Executar());
  EXPECT_EQ(consulta.Msg(), "Rejeicao: MDF-e nao consta na base de dados da SEFAZ");
  const auto pedidos = PedidosPara("/H/MDFeConsultaProtocolo");
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_NE(pedidos[0].body.find("<cUF>41</cUF><versaoDados>3.00</versaoDados>"), std::string::npos);
  EXPECT_EQ(Acao(pedidos[0]), kWsdlMDFe + "MDFeConsulta/mdfeConsultaMDF");
  const std::string pedido = TaxServiceStandIn::Payload(pedidos[0], "consSitMDFe");
  EXPECT_NE(pedido.find("<chMDFe>" + chave + "</chMDFe>"), std::string::npos);
  EXPECT_EQ(ValidarEsquema(pedido, PastaDeSchemas() / "consSitMDFe_v3.00.xsd"), 0);
}

// A reply that names another key anywhere (its protocol's, its events'), or none for a manifest
// it gives as found, is about another document: a failure naming both keys; the manifest keeps
// its text and status and no file is written.
TEST_F(ConsultaMDFe, AReplyAboutAnotherKeyIsAFailureThatLeavesTheManifest) {
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().Salvar = true;
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  TManifesto& m = Carregado();
  const std::string original = m.XMLOriginal();
  const std::string nossa = m.NumID(), alheia = nossa.substr(0, 25) + "000000999" + nossa.substr(34);
  const std::string sobre = "Resposta do serviço sobre outro documento: ", enviada = ", enviada " + nossa;
  struct {
    const char* caso;
    std::string resposta, mensagem;
  } casos[] = {
      {"its protocol", RetConsSit(100, "Autorizado o uso do MDF-e", ProtMDFe(alheia, 100, "Autorizado", "AAAA")),
       sobre + "chave " + alheia + enviada},
      {"an event",
       RetConsSit(132, "Encerramento de MDF-e homologado",
                  Processado(m) + EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, alheia, "941250000000077")),
       sobre + "chave " + alheia + enviada},
      {"no key", RetConsSit(132, "Encerramento de MDF-e homologado", ""), sobre + "sem chave" + enviada},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Responder(c.resposta);
    EXPECT_EQ(ExceptionMessage([&] { mdfe.Consultar(); }), c.mensagem);
    EXPECT_EQ(m.cStat(), 0);
    EXPECT_EQ(m.XMLOriginal(), original);
    EXPECT_FALSE(fs::exists(dir / "eventos"));
  }
}

TEST_F(ConsultaMDFe, StatusOfAClosedManifestWithoutProtocolSucceeds) {
  TManifesto& m = Carregado();
  const std::string original = m.XMLOriginal();
  // No protocol: the closing event names the manifest.
  Responder(RetConsSit(132, "Encerramento de MDF-e homologado",
                       EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, m.NumID(), "941250000000077")));
  EXPECT_TRUE(mdfe.Consultar());
  EXPECT_TRUE(mdfe.WebServices().Consulta().Executar());
  EXPECT_EQ(m.cStat(), 132);
  EXPECT_EQ(m.XMLOriginal(), original);
}

TEST_F(ConsultaMDFe, ACancelledManifestGivesTheCancellationsProtocolAndKeepsItsText) {
  TManifesto& m = Carregado();
  const std::string original = m.XMLOriginal();
  Responder(RetConsSit(101, "Cancelamento de MDF-e homologado",
                       Processado(m) +
                           EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teCancelamento, m.NumID(), "941250000000088")));
  mdfe.Consultar();
  TMDFeConsulta& consulta = mdfe.WebServices().Consulta();
  EXPECT_EQ(consulta.Protocolo(), "941250000000088");
  EXPECT_EQ(consulta.procEventoMDFe().Count(), 1);
  EXPECT_EQ(m.cStat(), 101);
  EXPECT_TRUE(m.Cancelado());
  EXPECT_EQ(m.XMLOriginal(), original);
}

TEST_F(ConsultaMDFe, AClosedManifestIsProcessedAndBundledWithItsEvents) {
  mdfe.Configuracoes().Arquivos().Salvar = true;
  TManifesto& m = Carregado();
  const std::string encerramento =
      EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, m.NumID(), "941250000000077");
  Responder(RetConsSit(132, "Encerramento de MDF-e homologado", Processado(m) + encerramento));
  mdfe.Consultar();
  TMDFeConsulta& consulta = mdfe.WebServices().Consulta();
  EXPECT_EQ(consulta.Protocolo(), "941250000000077");
  EXPECT_EQ(m.cStat(), 132);
  EXPECT_EQ(ValidarEsquema(m.XMLOriginal(), PastaDeSchemas() / "procMDFe_v3.00.xsd"), 0);
  const fs::path pacote = fs::path(m.CalcularNomeArquivoCompleto()).parent_path() / (m.NumID() + "-MDFeDFe.xml");
  ASSERT_TRUE(fs::exists(pacote));
  const std::string texto = ReadFileBytes(pacote);
  EXPECT_NE(texto.find("<MDFeDFe><procMDFe versao=\"3.00\"><MDFe"), std::string::npos);
  EXPECT_NE(texto.find("<procEventoMDFe versao=\"3.00\"><procEventoMDFe"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(m.CalcularNomeArquivoCompleto()), m.XMLOriginal());
}

TEST_F(ConsultaMDFe, WithoutAManifestLoadedEachWholeEventBecomesAFile) {
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  const std::string chave = Chave();
  // Pretty-printed, with the infrastructure protocol after the events.
  Responder(RetConsSit(132, "Encerramento de MDF-e homologado",
                       "\n  " + ProtMDFe(chave, 100, "Autorizado", "QUJD") + "\n  " +
                           EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teCancelamento, chave, "941250000000088") +
                           "\n  " +
                           EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, chave, "941250000000077") +
                           "\n  <procInfraSA><nProtDTe>123456789012345</nProtDTe><dhProt>2025-03-02T10:00:00-03:00"
                           "</dhProt></procInfraSA>\n"));
  mdfe.Consultar(chave, true);
  EXPECT_EQ(mdfe.WebServices().Consulta().procInfraSA().nProtDTe, "123456789012345");
  const auto arquivos = Arquivos(dir / "eventos");
  ASSERT_EQ(arquivos.size(), 2u);
  std::set<std::string> nomes;
  for (const fs::path& a : arquivos) {
    nomes.insert(a.filename().string());
    EXPECT_EQ(ValidarEsquema(ReadFileBytes(a), PastaDeSchemas() / "procEventoMDFe_v3.00.xsd"), 0);
  }
  EXPECT_EQ(nomes, (std::set<std::string>{"110111" + chave + "01-procEventoMDFe.xml",
                                           "110112" + chave + "01-procEventoMDFe.xml"}));
}

TEST_F(ConsultaMDFe, AnEventIdFromTheReplyCannotNameAFileElsewhere) {
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  const std::string chave = Chave();
  std::string evento = EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, chave, "941250000000077");
  const std::string id = "ID110112" + chave + "01";
  evento.replace(evento.find(id), id.size(), "ID/../../../../../../tmp/mdfe-fora-" + std::string(27, 'x'));
  Responder(RetConsSit(132, "Encerramento de MDF-e homologado", evento));
  mdfe.Consultar(chave, true);
  auto arquivos = Arquivos(dir.path());
  std::erase(arquivos, dir / "servicos.ini");
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_EQ(arquivos[0].string().rfind((dir / "eventos").string(), 0), 0u) << arquivos[0];
  // Named by the time instead of the Id it could not trust.
  EXPECT_EQ(arquivos[0].filename().string().find_first_not_of("0123456789"), 14u) << arquivos[0];
  EXPECT_FALSE(fs::exists("/tmp/mdfe-fora-" + std::string(27, 'x') + "-procEventoMDFe.xml"));
}

// An event whose time does not read (empty, missing, an impossible day) would be filed under
// today's month: the reply is unreadable, naming the field, and nothing of it is filed — neither
// the events nor, with a manifest loaded, the processed manifest.
TEST_F(ConsultaMDFe, AnEventWhoseTimeDoesNotReadIsRefusedAndNothingIsFiled) {
  TConfiguracoesMDFe& conf = mdfe.Configuracoes();
  conf.Arquivos().Salvar = true;
  conf.Arquivos().SalvarEvento = true;
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  conf.Arquivos().PathMDFe = (dir / "mdfe").string();
  const struct {
    const char* troca;  // what the event's dhEvento element becomes
    const char* texto;  // the text the refusal names
  } casos[] = {
      {"<dhEvento></dhEvento>", ""},
      {"<dhEvento>  </dhEvento>", ""},
      {"", ""},
      {"<dhEvento>2025-02-30T10:00:00-03:00</dhEvento>", "2025-02-30T10:00:00-03:00"},
  };
  for (const bool carregado : {false, true}) {
    for (const auto& c : casos) {
      mdfe.Manifestos().Clear();
      TManifesto* m = carregado ? &Carregado() : nullptr;
      const std::string chave = m ? m->NumID() : Chave();
      std::string evento = EventoProcessado(mdfe.SSL(), TOrvoTipoEvento::teEncerramento, chave, "941250000000077");
      const size_t inicio = evento.find("<dhEvento>");
      const size_t fim = evento.find("</dhEvento>", inicio);
      ASSERT_NE(fim, std::string::npos);
      evento.replace(inicio, fim + 11 - inicio, c.troca);
      Responder(RetConsSit(132, "Encerramento de MDF-e homologado",
                           (m ? Processado(*m) : ProtMDFe(chave, 100, "Autorizado", "QUJD")) + evento));
      const auto gravados = Conteudos(dir / "mdfe");
      // With a manifest loaded it is queried by itself (a key would empty the list).
      EXPECT_EQ(ExceptionMessage([&] { mdfe.Consultar(carregado ? "" : chave, true); }),
                std::string("Resposta do serviço ilegível: Campo <infEvento/dhEvento> com conteúdo inválido: \"") +
                    c.texto + "\"")
          << c.troca << " " << carregado;
      EXPECT_FALSE(fs::exists(dir / "eventos")) << c.troca << " " << carregado;
      EXPECT_EQ(Conteudos(dir / "mdfe"), gravados) << c.troca << " " << carregado;
      if (m) {
        EXPECT_EQ(m->cStat(), 0) << c.troca;
      }
    }
  }
}

}  // namespace
}  // namespace orvo::mdfe::teste
