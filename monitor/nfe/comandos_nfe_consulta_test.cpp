// The NF-e query, cancellation, voiding, event, manifestation, distribution and registry
// commands through the dispatcher, with the monitor's NF-e component against the tax-service
// stand-in (loopback HTTPS demanding the test PKI's client certificate), which checks the event
// batches as the authorities do: the schema, each event's signature and its detail.
#include "monitor/nfe/comandos_nfe_consulta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/nfe_web_services_eventos.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using namespace orvo::nfe::teste;

// The monitor over a program folder, its NF-e component set against the stand-in, and a
// pinned clock for the events.
class ComandosConsultaTest : public ClientesNFe {
 protected:
  void SetUp() override {
    ClientesNFe::SetUp();
    DefinirPastaDoPrograma(dir.path().string() + "/");
    relogio = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
    Configurar(*ParteNFe(monitor).ComponenteNFe);
    conf().Arquivos().SetPathSchemas(PastaDeSchemas().string());
  }
  void TearDown() override {
    orvo::rtl::SetLocalClock(relogio);
    EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front();
  }

  // Parses the text as the shell does and runs it: "OK: " + the answer, or "ERRO: " + the
  // message.
  std::string Executar(const std::string& texto) {
    return teste::ExecutarComoOShell(texto, monitor);
  }

  // The situation query answers `cStat` for the key it is asked, with a protocol (and the
  // digest of the documents signed here) when the status carries one.
  void ResponderConsulta(int cStat, const std::string& xMotivo = "Autorizado o uso da NF-e") {
    sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo", {[this, cStat, xMotivo](const RecordedRequest& r) {
                          const std::string chave = Trecho(r.body, "<chNFe>([^<]*)<");
                          const std::string prot = cStat == 100 ? Protocolo({chave, digests[chave]}, 100) : "";
                          return RetConsSit(cStat, xMotivo, chave, prot);
                        }});
  }
  std::vector<std::string> ChavesConsultadas() {
    std::vector<std::string> chaves;
    for (const RecordedRequest& r : PedidosPara("NfeConsultaProtocolo"))
      chaves.push_back(Trecho(r.body, "<chNFe>([^<]*)<"));
    return chaves;
  }
  // A signed NF-e of the number written into the file; its key.
  std::string GravarNFe(int numero, const fs::path& arquivo) {
    nfe::NotaFiscal& nota = NovaNFe();
    nota.NFe().Ide.nNF = numero;
    nota.Assinar();
    fs::create_directories(arquivo.parent_path());
    WriteFileBytes(arquivo, nota.XMLAssinado());
    digests[nota.NumID()] = nota.NFe().signature.DigestValue;
    return nota.NumID();
  }
  // The events of the one batch sent to the route.
  std::vector<std::string> EventosEnviados(const std::string& rota) {
    const std::vector<RecordedRequest> pedidos = PedidosPara(rota);
    EXPECT_EQ(pedidos.size(), 1u);
    return pedidos.empty() ? std::vector<std::string>{} : TaxServiceStandIn::Payloads(pedidos[0], "evento");
  }
  std::string LoteEnviado(const std::string& rota) {
    const std::vector<RecordedRequest> pedidos = PedidosPara(rota);
    return pedidos.empty() ? "" : Trecho(pedidos.back().body, "<idLote>([^<]*)<");
  }

  // The test key with another check digit.
  static std::string ChaveErrada() {
    const std::string chave = Chave();
    return chave.substr(0, 43) + (chave.back() == '9' ? "0" : "9");
  }

  nfe::TConfiguracoesNFe& conf() { return ParteNFe(monitor).ConfiguracoesNFe(); }

  orvo::rtl::TLocalClock relogio;
  std::map<std::string, std::string> digests;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

// ---- Service status and registry --------------------------------------------------------------

// A refused service answers with its shape all the same.
TEST_F(ComandosConsultaTest, StatusAnswersItsShapeWhateverTheServiceSays) {
  struct {
    const char* nome;
    std::function<void()> responder;
    const char* resposta;
  } casos[] = {
      {"in operation (recorded reply)",
       [this] { sefaz.ReplySample("/NFe_SP_H/NfeStatusServico", "nfe/sped-nfe/retConsStatServ.xml"); },
       "OK: Serviço em Operação\r\n[STATUS]\r\nVersao=SP_NFE_PL_008f\r\nTpAmb=2\r\nVerAplic=SP_NFE_PL_008f\r\n"
       "CStat=107\r\nXMotivo=Serviço em Operação\r\nCUF=35\r\nDhRecbto=31/05/2015 12:24:12\r\nTMed=1\r\n"
       "DhRetorno=\r\nXObs=\r\n"},
      {"paused",
       [this] {
         sefaz.ReplyScripted("/NFe_SP_H/NfeStatusServico", {[](const RecordedRequest&) {
                               return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
                                      "<retConsStatServ " + std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb>"
                                      "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>108</cStat><xMotivo>Servico "
                                      "Paralisado Momentaneamente</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:00"
                                      "-03:00</dhRecbto><xObs>Volta as 11h</xObs></retConsStatServ></nfeResultMsg>";
                             }});
       },
       "OK: Servico Paralisado Momentaneamente\r\nVolta as 11h[STATUS]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\n"
       "VerAplic=SP_NFE_PL009_V4\r\nCStat=108\r\nXMotivo=Servico Paralisado Momentaneamente\r\nCUF=35\r\n"
       "DhRecbto=14/12/2026 10:00:00\r\nTMed=0\r\nDhRetorno=\r\nXObs=Volta as 11h\r\n"},
  };
  for (const auto& c : casos) {
    c.responder();
    EXPECT_EQ(Executar("NFE.StatusServico"), c.resposta) << c.nome;
  }
}

TEST_F(ComandosConsultaTest, RegistryAsksByCpfCnpjOrStateRegistration) {
  const std::string rota = "/NFe_SP_H/NfeConsultaCadastro";
  sefaz.CheckRequests(rota, {sefaz.SchemaCheck("ConsCad", PastaDeSchemas() / "consCad_v2.00.xsd")});
  int cStat = 111;
  sefaz.ReplyScripted(rota, {[&cStat](const RecordedRequest& r) {
                        return RetConsCadDoPedido(r, cStat,
                                                  cStat == 111 ? "Consulta cadastro com uma ocorrencia"
                                                               : "Rejeicao: CNPJ da consulta nao cadastrado",
                                                  cStat == 111 ? 1 : 0);
                      }});
  struct {
    const char* comando;
    const char* pedido;         // the identification the request carries
    const char* identificacao;  // as the answer shows it
  } casos[] = {
      {"NFE.ConsultaCadastro(SP,12345678909)", "<CPF>12345678909</CPF>", "IE=\r\nCNPJ=\r\nCPF=12345678909"},
      {"NFE.ConsultaCadastro(SP,11222333000181)", "<CNPJ>11222333000181</CNPJ>", "IE=\r\nCNPJ=11222333000181\r\nCPF="},
      {"NFE.ConsultaCadastro(SP,12345678909,0)", "<CPF>12345678909</CPF>", "IE=\r\nCNPJ=\r\nCPF=12345678909"},
      {"NFE.ConsultaCadastro(SP,110042490114,1)", "<IE>110042490114</IE>", "IE=110042490114\r\nCNPJ=\r\nCPF="},
      {"NFE.ConsultaCadastro(SP,11222333000181,1)", "<IE>11222333000181</IE>", "IE=11222333000181\r\nCNPJ=\r\nCPF="},
      // Written with its marks, in the other letter case: the same taxpayer.
      {"NFE.ConsultaCadastro(sp,\"123.456.789-09\")", "<CPF>12345678909</CPF>", "IE=\r\nCNPJ=\r\nCPF=12345678909"},
      {"NFE.ConsultaCadastro(SP,\"11.222.333/0001-81\")", "<CNPJ>11222333000181</CNPJ>",
       "IE=\r\nCNPJ=11222333000181\r\nCPF="},
      {"NFE.ConsultaCadastro(SP,110.042.490.114,1)", "<IE>110042490114</IE>", "IE=110042490114\r\nCNPJ=\r\nCPF="},
  };
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    EXPECT_EQ(Executar(c.comando),
              "OK: Consulta cadastro com uma ocorrencia\r\nverAplic=SP-CAD_PL_200\r\ncStat=111\r\n"
              "xMotivo=Consulta cadastro com uma ocorrencia\r\nUF=SP\r\n" + std::string(c.identificacao) +
                  "\r\nDhCons=14/12/2026 10:00:00\r\ncUF=35\r\n")
        << c.comando;
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const std::string pedido = TaxServiceStandIn::Payload(sefaz.Requests()[0], "ConsCad");
    EXPECT_NE(pedido.find("<UF>SP</UF>" + std::string(c.pedido) + "</infCons>"), std::string::npos)
        << c.comando << "\n" << pedido;
  }
  // A document that does not read is asked about in no request.
  sefaz.ClearRequests();
  for (const char* recusado : {"NFE.ConsultaCadastro(SP,)", "NFE.ConsultaCadastro(SP,abc)",
                               "NFE.ConsultaCadastro(SP,,1)", "NFE.ConsultaCadastro(S,11222333000181)"})
    EXPECT_TRUE(Executar(recusado).starts_with("ERRO: Parâmetro ")) << recusado;
  EXPECT_TRUE(sefaz.Requests().empty());
  // A refusal still answers.
  cStat = 259;
  EXPECT_EQ(Executar("NFE.ConsultaCadastro(SP,11222333000181)"),
            "OK: Rejeicao: CNPJ da consulta nao cadastrado\r\nverAplic=SP-CAD_PL_200\r\ncStat=259\r\n"
            "xMotivo=Rejeicao: CNPJ da consulta nao cadastrado\r\nUF=SP\r\nIE=\r\nCNPJ=11222333000181\r\nCPF=\r\n"
            "DhCons=14/12/2026 10:00:00\r\ncUF=35\r\n");
}

// ---- Protocol query ---------------------------------------------------------------------------------

// The query client keeps its key between commands: asking the same key again still asks.
TEST_F(ComandosConsultaTest, QueryByKeyAnswersEachTimeAndWrapsAFailure) {
  ResponderConsulta(100);
  const std::string chave = Chave();
  digests[chave] = "ZGlnZXN0ZG9kb2N1bWVudG8=";
  const std::string esperado = "OK: Autorizado o uso da NF-e\r\n[CONSULTA]\r\nVersao=SP_NFE_PL009_V4\r\nTpAmb=2\r\n"
                               "VerAplic=SP_NFE_PL009_V4\r\nCStat=100\r\nXMotivo=Autorizado o uso da NF-e\r\nCUF=35\r\n"
                               "ChNFe=" + chave + "\r\nDhRecbto=14/12/2026 10:00:05\r\nNProt=135260000000001\r\n"
                               "DigVal=ZGlnZXN0ZG9kb2N1bWVudG8=\r\n";
  EXPECT_EQ(Executar("NFE.ConsultarNFe(" + chave + ")"), esperado);
  EXPECT_EQ(Executar("NFE.ConsultarNFe(NFe" + chave + ")"), esperado);
  EXPECT_EQ(ChavesConsultadas(), (std::vector<std::string>{chave, chave}));

  // A key that is no key fails before anything is sent; the client's message comes first.
  const std::string erro = Executar("NFE.ConsultarNFe(123)");
  EXPECT_TRUE(erro.starts_with("ERRO: ")) << erro;
  EXPECT_TRUE(erro.ends_with("\r\nChave \"123\" inválida.")) << erro;
  EXPECT_EQ(ChavesConsultadas().size(), 2u);
}

TEST_F(ComandosConsultaTest, QueryByFilePrefersTheSaveFolderThenTakesAKey) {
  ResponderConsulta(100);
  const fs::path salvos = dir / "salvos", trabalho = dir / "trabalho";
  conf().Arquivos().SetPathSalvar(salvos.string());
  const std::string salva = GravarNFe(501, salvos / "nota.xml");
  const std::string local = GravarNFe(502, trabalho / "nota.xml");
  const std::string so_local = GravarNFe(503, trabalho / "so-aqui.xml");
  TGuardaPastaDeTrabalho guarda;
  fs::current_path(trabalho);

  struct {
    std::string parametro;
    std::string consultada;  // empty: nothing is asked
    std::string erro;
  } casos[] = {
      {"nota.xml", salva, ""},
      {"so-aqui.xml", so_local, ""},
      {(trabalho / "so-aqui.xml").string(), so_local, ""},
      {Chave(), Chave(), ""},
      {"nada.xml", "", "ERRO: Chave nada.xml inválida."},
      {ChaveErrada(), "", "ERRO: Chave " + ChaveErrada() + " inválida."},
  };
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    const std::string resposta = Executar("NFE.ConsultarNFeXML(\"" + c.parametro + "\")");
    if (c.consultada.empty()) {
      EXPECT_EQ(resposta, c.erro) << c.parametro;
      EXPECT_TRUE(ChavesConsultadas().empty()) << c.parametro;
      continue;
    }
    EXPECT_EQ(ChavesConsultadas(), std::vector<std::string>{c.consultada}) << c.parametro;
    EXPECT_TRUE(resposta.starts_with("OK: Autorizado o uso da NF-e\r\n[CONSULTA]\r\n")) << resposta;
    EXPECT_NE(resposta.find("\r\nChNFe=" + c.consultada + "\r\n"), std::string::npos) << resposta;
  }
  EXPECT_NE(local, salva);
}

// ---- Cancellation -----------------------------------------------------------------------------------

TEST_F(ComandosConsultaTest, CancellationTakesAuthorOrganAndProtocolFromKeyAndQuery) {
  ResponderConsulta(100);
  AutoridadeDeEventos("/NFe_SP_H/RecepcaoEvento");
  const std::string chave = Chave();
  const std::string resposta = Executar("NFE.CancelarNFe(" + chave + ",\"Cancelamento por erro de digitacao\")");

  const std::vector<std::string> eventos = EventosEnviados("RecepcaoEvento");
  ASSERT_EQ(eventos.size(), 1u);
  const std::string& e = eventos[0];
  EXPECT_EQ(Trecho(e, "<CNPJ>([^<]*)<"), chave.substr(6, 14));
  EXPECT_EQ(Trecho(e, "<cOrgao>([^<]*)<"), "35");
  EXPECT_EQ(Trecho(e, "<chNFe>([^<]*)<"), chave);
  EXPECT_EQ(Trecho(e, "<tpEvento>([^<]*)<"), "110111");
  EXPECT_EQ(Trecho(e, "<nProt>([^<]*)<"), "135260000000001");
  EXPECT_EQ(Trecho(e, "<xJust>([^<]*)<"), "Cancelamento por erro de digitacao");
  EXPECT_TRUE(Trecho(e, "<dhEvento>([^<]*)<").starts_with("2026-12-14T10:00:00")) << e;
  EXPECT_EQ(LoteEnviado("RecepcaoEvento"), "1");

  const std::string inicio = "OK: Lote de Evento Processado\r\n[CANCELAMENTO]\r\nVersao=SP_EVENTOS_PL_100\r\nTpAmb=2\r\n"
                             "VerAplic=SP_EVENTOS_PL_100\r\nCStat=135\r\nXMotivo=Evento registrado e vinculado a "
                             "NF-e\r\nCUF=35\r\nChNFe=" + chave + "\r\nDhRecbto=14/12/2026 11:00:00\r\n"
                             "NProt=135260000000100\r\ntpEvento=110111\r\nxEvento=Registrado\r\nnSeqEvento=1\r\n"
                             "CNPJDest=\r\nemailDest=\r\nXML=";
  EXPECT_EQ(resposta.substr(0, inicio.size()), inicio);
  EXPECT_TRUE(resposta.ends_with("</procEventoNFe>\r\n")) << resposta;
  EXPECT_NE(resposta.find("<procEventoNFe"), std::string::npos);
}

TEST_F(ComandosConsultaTest, CancellationBatchNumberAndAuthor) {
  ResponderConsulta(100);
  AutoridadeDeEventos("/NFe_SP_H/RecepcaoEvento");
  struct {
    const char* parametros;  // after the key and the justification
    const char* lote;
    const char* cnpj;
  } casos[] = {
      {"", "1", kCNPJEmpresa},
      {", ,42", "42", kCNPJEmpresa},
      {",11222333000181,7", "7", kCNPJEmpresa},
  };
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    const std::string resposta = Executar("NFE.CancelarNFe(" + Chave() + ",\"Cancelamento por erro de digitacao\"" +
                                          c.parametros + ")");
    EXPECT_TRUE(resposta.starts_with("OK: ")) << c.parametros << ": " << resposta;
    EXPECT_EQ(LoteEnviado("RecepcaoEvento"), c.lote) << c.parametros;
    const std::vector<std::string> eventos = EventosEnviados("RecepcaoEvento");
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(Trecho(eventos[0], "<CNPJ>([^<]*)<"), c.cnpj) << c.parametros;
  }
  // A batch number that is no number is refused before the query or the event goes.
  sefaz.ClearRequests();
  EXPECT_EQ(Executar("NFE.CancelarNFe(" + Chave() + ",\"Cancelamento por erro de digitacao\",,x)"),
            "ERRO: Parâmetro 4 (lote)=\"x\": não é um número inteiro");
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(ComandosConsultaTest, CancellationRefusals) {
  AutoridadeDeEventos("/NFe_SP_H/RecepcaoEvento");
  const std::string chave = Chave();
  const std::string errada = ChaveErrada();
  struct {
    std::string nome;
    int consulta;  // the query's status
    std::string comando;
    std::string resposta;
    size_t consultas, lotes;  // requests that reached the stand-in
  } casos[] = {
      {"wrong check digit", 100, "NFE.CancelarNFe(" + errada + ",\"Cancelamento por erro de digitacao\")",
       "ERRO: Chave " + errada + " inválida.", 0, 0},
      {"author's CNPJ with wrong check digits", 100,
       "NFE.CancelarNFe(" + chave + ",\"Cancelamento por erro de digitacao\",11222333000180)",
       "ERRO: CNPJ 11222333000180 inválido.", 1, 0},
      {"document the authority does not have", 217,
       "NFE.CancelarNFe(" + chave + ",\"Cancelamento por erro de digitacao\")",
       "ERRO: Rejeicao: NF-e nao consta na base de dados da SEFAZ", 1, 0},
  };
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    ResponderConsulta(c.consulta, c.consulta == 100 ? "Autorizado o uso da NF-e"
                                                     : "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
    EXPECT_EQ(Executar(c.comando), c.resposta) << c.nome;
    EXPECT_EQ(PedidosPara("NfeConsultaProtocolo").size(), c.consultas) << c.nome;
    EXPECT_EQ(PedidosPara("RecepcaoEvento").size(), c.lotes) << c.nome;
  }
}

// A batch the authority refuses: its reason, then the failure's own message.
TEST_F(ComandosConsultaTest, CancellationRefusedBatchCarriesTheReason) {
  ResponderConsulta(100);
  AutoridadeDeEventos("/NFe_SP_H/RecepcaoEvento", 489);
  EXPECT_EQ(Executar("NFE.CancelarNFe(" + Chave() + ",\"Cancelamento por erro de digitacao\")"),
            "ERRO: Rejeicao: CNPJ do autor do evento invalido\r\nRejeicao: CNPJ do autor do evento invalido");
}

// ---- Events of the event INI form --------------------------------------------------------------

TEST_F(ComandosConsultaTest, EventBatchFromTheFormAnswersEachEvent) {
  AutoridadeDeEventos("/NFe_SP_H/RecepcaoEvento");
  conf().Arquivos().SalvarEvento = true;
  conf().Arquivos().PathEvento = (dir / "eventos").string();
  const std::string chave = Chave();
  struct {
    const char* metodo;
    const char* tpEvento;  // the form's code; the correction-letter command ignores it
  } casos[] = {{"EnviarEvento", "110110"}, {"CartaDeCorrecao", "110111"}};
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    const fs::path form = dir / "evento.ini";
    WriteFileBytes(form, "[CCE]\r\nidLote=12\r\n[EVENTO001]\r\nchNFe=" + chave + "\r\ncOrgao=35\r\nCNPJ=" +
                             kCNPJEmpresa + "\r\ntpEvento=" + c.tpEvento + "\r\nnSeqEvento=1\r\n"
                             "xCorrecao=Endereco de entrega: Rua das Flores, 10\r\n[EVENTO002]\r\nchNFe=" + chave +
                             "\r\nCNPJ=" + kCNPJEmpresa + "\r\ntpEvento=" + c.tpEvento + "\r\nnSeqEvento=2\r\n"
                             "xCorrecao=Peso bruto de 10 kg, nao 12 kg\r\n[EVENTO004]\r\nchNFe=" + chave + "\r\n");
    const std::string resposta = Executar("NFE." + std::string(c.metodo) + "(\"" + form.string() + "\")");

    EXPECT_EQ(LoteEnviado("RecepcaoEvento"), "12") << c.metodo;
    const std::vector<std::string> eventos = EventosEnviados("RecepcaoEvento");
    ASSERT_EQ(eventos.size(), 2u) << c.metodo;
    for (const std::string& e : eventos) EXPECT_EQ(Trecho(e, "<tpEvento>([^<]*)<"), "110110") << c.metodo;

    ASSERT_TRUE(resposta.starts_with("OK: \r\nidLote=12\r\ntpAmb=2\r\nverAplic=SP_EVENTOS_PL_100\r\ncOrgao=35\r\n"
                                     "cStat=128\r\nxMotivo=Lote de Evento Processado\r\n\r\n[EVENTO001]\r\n"))
        << resposta;
    EXPECT_NE(resposta.find("\r\n\r\n[EVENTO002]\r\ncStat=135\r\n"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("[EVENTO003]"), std::string::npos) << resposta;
    // Each saved event is named relative to the program folder.
    const std::string arquivo = Trecho(resposta, "\\[EVENTO001\\][\\s\\S]*?Arquivo=([^\\r]*)\\r\\n");
    EXPECT_TRUE(arquivo.starts_with("eventos/")) << resposta;
    EXPECT_TRUE(fs::is_regular_file(dir / arquivo)) << arquivo;
  }
}

// ---- Recipient's manifestation ----------------------------------------------------------------------

TEST_F(ComandosConsultaTest, ManifestationGoesToTheNationalEnvironmentWithADrawnBatch) {
  AutoridadeDeEventos("/NFe_AN_H/RecepcaoEvento");
  std::vector<int64_t> limites;
  const dfe::TSorteioNumerico anterior = dfe::DefinirSorteioNumerico([&limites](int64_t limite) {
    limites.push_back(limite);
    return int64_t{4321};
  });
  const std::string chave = Chave();
  struct {
    const char* tipo;
    const char* tpEvento;
  } casos[] = {{"2", "210220"}, {"1", "210210"}, {"", "210200"}, {"4", "210200"}};
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    limites.clear();
    const std::string resposta = Executar("NFE.ManifestarNFe(" + std::string(kCNPJEmpresa) + "," + chave + "," +
                                          c.tipo + ")");
    EXPECT_EQ(limites, std::vector<int64_t>{90000}) << c.tipo;
    EXPECT_EQ(LoteEnviado("/NFe_AN_H/RecepcaoEvento"), "4321") << c.tipo;
    const std::vector<std::string> eventos = EventosEnviados("/NFe_AN_H/RecepcaoEvento");
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(Trecho(eventos[0], "<cOrgao>([^<]*)<"), "91") << c.tipo;
    EXPECT_EQ(Trecho(eventos[0], "<tpEvento>([^<]*)<"), c.tpEvento) << c.tipo;
    EXPECT_EQ(Trecho(eventos[0], "<CNPJ>([^<]*)<"), kCNPJEmpresa) << c.tipo;
    EXPECT_EQ(resposta, "OK: Id=\r\ntpAmb=2\r\nverAplic=SP_EVENTOS_PL_100\r\ncOrgao=35\r\ncStat=135\r\n"
                        "xMotivo=Evento registrado e vinculado a NF-e\r\nchNFe=" + chave + "\r\ntpEvento=" +
                            c.tpEvento + "\r\nxEvento=Registrado\r\nnSeqEvento=1\r\nCNPJDest=\r\nemailDest=\r\n"
                            "dhRegEvento=14/12/2026 11:00:00\r\nnProt=135260000000100")
        << c.tipo;
  }
  // A kind outside the table is refused and nothing is sent, never a confirmation in its place.
  for (const char* tipo : {"x", "5", "0", "21"}) {
    sefaz.ClearRequests();
    EXPECT_EQ(Executar("NFE.ManifestarNFe(" + std::string(kCNPJEmpresa) + "," + chave + "," + tipo + ")"),
              std::string("ERRO: Parâmetro 3 (tipo de manifestação)=\"") + tipo + "\": não é um código da tabela")
        << tipo;
    EXPECT_TRUE(PedidosPara("/NFe_AN_H/RecepcaoEvento").empty()) << tipo;
  }
  dfe::DefinirSorteioNumerico(anterior);
}

// ---- Distribution and voiding ------------------------------------------------------------------

TEST_F(ComandosConsultaTest, DistributionAnswersTheCommandTextAndItsDocuments) {
  const std::string rota = "/NFe_AN_H/NFeDistribuicaoDFe";
  sefaz.CheckRequests(rota, {sefaz.SchemaCheck("distDFeInt", PastaDeSchemas() / "distDFeInt_v1.01.xsd")});
  const std::string chave = Chave();
  sefaz.ReplyScripted(rota, {[chave](const RecordedRequest&) {
                        return RetDist(138, DocZip("101", "resNFe_v1.01.xsd", ResNFe(chave)));
                      }});
  const std::string secao = "[NFE001]\r\nNSU=101\r\ntpNF=1\r\nchNFe=" + chave +
                            "\r\nvalNFe=150\r\nCNPJCPF=11222333000181\r\nIE=110042490114\r\nxNome=EMPRESA DE TESTE\r\n"
                            "dhEmi=10/12/2026 10:00:00\r\n";
  const std::string pesquisa = "NFE.PesquisarNFes(35,11222333000181,100)";
  EXPECT_EQ(Executar(pesquisa), "OK: " + pesquisa + "\r\n[NSUS]\r\nUltimo=000000000000102\r\n"
                                "Maximo=000000000000102\r\n" + secao + "cSitNFe=1\r\n");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string pedido = TaxServiceStandIn::Payload(sefaz.Requests()[0], "distDFeInt");
  EXPECT_NE(pedido.find("<cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ><distNSU><ultNSU>000000000000100</ultNSU>"), std::string::npos)
      << pedido;

  // Every section of a download names the same file, the one the client named last. (A download
  // is of one key: a document of another key would make the reply one about another document.)
  sefaz.ReplyScripted(rota, {[chave](const RecordedRequest&) {
                        return RetDist(138, DocZip("101", "resNFe_v1.01.xsd", ResNFe(chave)) +
                                                DocZip("102", "resNFe_v1.01.xsd", ResNFe(chave)));
                      }});
  const std::string baixa = "NFE.BaixarXML(35,11222333000181," + chave + ")";
  const std::string resposta = Executar(baixa);
  const std::string arquivo = ParteNFe(monitor).ComponenteNFe->WebServices().DistribuicaoDFe().NomeArq();
  EXPECT_NE(arquivo.find(chave), std::string::npos) << arquivo;
  std::string segunda = secao;
  const std::string primeiro = "[NFE001]\r\nNSU=101";
  segunda.replace(segunda.find(primeiro), primeiro.size(), "[NFE002]\r\nNSU=102");
  EXPECT_EQ(resposta, "OK: " + baixa + "\r\n" + secao + "Arquivo=" + arquivo + "\r\ncSitNFe=1\r\n" + segunda +
                          "Arquivo=" + arquivo + "\r\ncSitNFe=1\r\n");
  EXPECT_NE(TaxServiceStandIn::Payload(sefaz.Requests().back(), "distDFeInt").find("<consChNFe><chNFe>" + chave),
            std::string::npos);
  // A download that brings another key's document answers so and lists nothing.
  const std::string outra = Chave(55, 2);
  sefaz.ReplyScripted(rota, {[outra](const RecordedRequest&) {
                        return RetDist(138, DocZip("101", "resNFe_v1.01.xsd", ResNFe(outra)));
                      }});
  EXPECT_EQ(Executar(baixa),
            "ERRO: Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + chave);

  // The state code must be a whole number, the document a CNPJ or CPF, the last NSU a number and
  // the download's key a key: nothing is asked otherwise.
  for (const char* recusado :
       {"NFE.PesquisarNFe(SP,11222333000181,100)", "NFE.PesquisarNFes(35,11222333000181,abc)",
        "NFE.PesquisarNFes(35,11222333000181,-5)", "NFE.PesquisarNFes(35,,100)",
        "NFE.PesquisarNFes(35,112223330001819,100)", "NFE.BaixarXML(35,11222333000181,)",
        "NFE.BaixarXML(35,11222333000181,abc)"})
    EXPECT_TRUE(Executar(recusado).starts_with("ERRO: Parâmetro ")) << recusado;
  EXPECT_EQ(sefaz.Requests().size(), 3u);
}

TEST_F(ComandosConsultaTest, VoidingConvertsItsNumbersAndAnswersTheRecordedReply) {
  sefaz.ReplyRecorded("/NFe_SP_H/NfeInutilizacao", teste::InutilizacaoDaAmostra("11222333000181", "26", "53"));
  EXPECT_EQ(Executar("NFE.InutilizarNFe(11222333000181,Numeracao pulada pelo sistema,2x,55,1,10,12)"),
            "ERRO: Parâmetro 3 (ano)=\"2x\": não é um número inteiro");
  EXPECT_EQ(Executar("NFE.InutilizarNFe(11222333000181,Numeracao pulada pelo sistema,26,55,1,10,1o)"),
            "ERRO: Parâmetro 7 (número final)=\"1o\": não é um número inteiro");
  EXPECT_TRUE(sefaz.Requests().empty());

  EXPECT_EQ(Executar("NFE.InutilizarNFe(11222333000181,Numeracao pulada pelo sistema,26,55,3,53,53)"),
            "OK: Inutilização de número homologado\r\n[INUTILIZACAO]\r\nVersao=GO4.0\r\nTpAmb=2\r\n"
            "VerAplic=GO4.0\r\nCStat=102\r\nXMotivo=Inutilização de número homologado\r\nCUF=52\r\n"
            "DhRecbto=10/02/2025 14:31:01\r\nNProt=152250025831513\r\n");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string pedido = TaxServiceStandIn::Payload(sefaz.Requests()[0], "inutNFe");
  EXPECT_NE(pedido.find("<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>3</serie><nNFIni>53</nNFIni>"
                        "<nNFFin>53</nNFFin><xJust>Numeracao pulada pelo sistema</xJust>"),
            std::string::npos)
      << pedido;
}

}  // namespace
}  // namespace orvo::monitor
