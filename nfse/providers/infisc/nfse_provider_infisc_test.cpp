// The Infisc provider of Infisc's own layout against an Infisc city on the client-certificate port
// of the loopback service, the component reading the municipality table that names it: the batch
// of each version (unsigned 1.00, signed 1.01), the batch query, the range query of each version,
// the query by key, the cancellation, the request checks that send nothing, the rule that makes
// messages alerts only inside the batch-query reply of an authorised NFS-e, and broken replies.
#include "nfse/providers/infisc/nfse_provider_infisc.h"

#include <gtest/gtest.h>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/infisc/cidade_infisc_test_support.h"
#include "nfse/providers/infisc/nfse_infisc_test_support.h"
#include "nfse/providers/infisc/nfse_w_infisc.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace infisc_servicos {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using Cidade = CidadeInfiscDeTeste;

Mensagens AlertasDaResposta(const TNFSeWebserviceResponse& r) {
  Mensagens e;
  for (const TNFSeEventoCollectionItem* i : r.Alertas) e.emplace_back(i->Codigo, i->Descricao);
  return e;
}

class InfiscNaPrefeitura : public ::testing::TestWithParam<const char*> {
 protected:
  // The component of a shop of Caxias do Sul served by Infisc in the version, in homologation,
  // signing and presenting the test company's certificate.
  void Preparar(const std::string& versao) {
    componente.reset();
    cidade = std::make_unique<Cidade>(versao);
    componente = std::make_unique<TOrvoNFSeX>();
    PrepararComponenteMunicipal(nfse(), pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", cidade->Tabela()),
                                std::stoi(Cidade::kCodigoMunicipio), "44556", dfe::TOrvoTipoAmbiente::taHomologacao,
                                orvo::testing::TestPkiDir() / "ca.pem", orvo::testing::TestPkiDir() / "company.pfx");
    // The shared Infisc schemas describe an older form of the layout (no construction site, other
    // withholding names...): the city checks the requests itself, the component sends unvalidated.
    nfse().Provider()->ConfigSchemas().Validar = false;
  }
  TOrvoNFSeProviderInfisc& Provedor() { return dynamic_cast<TOrvoNFSeProviderInfisc&>(*nfse().Provider()); }
  void NovaNota(const std::string& numero) {
    TNFSe& n = nfse().NotasFiscais().New()->NFSe();
    PreencherNotaInfisc(n);
    n.Numero = numero;
  }
  void Emitir(const std::vector<std::string>& numeros, const std::string& lote = "7") {
    nfse().NotasFiscais().Clear();
    for (const std::string& n : numeros) NovaNota(n);
    nfse().Emitir(lote, TmodoEnvio::meAutomatico, false);
  }
  std::vector<std::string> Enviadas(const char* chave) { return cidade->Prefeitura().Mensagens(Cidade::Caminho(chave)); }
  void Cancelar(const std::string& chave, const std::string& codigo) {
    TInfCancelamento inf;
    inf.ChaveNFSe = chave;
    inf.CodCancelamento = codigo;
    nfse().CancelarNFSe(inf);
  }
  // The city's stored reference key of the note numbered.
  static std::string Chave(const std::string& numero) {
    TNFSe n;
    PreencherNotaInfisc(n);
    n.Numero = numero;
    return ChaveReferenciaInfisc(n);
  }

  TOrvoNFSeX& nfse() { return *componente; }

  orvo::testing::TempDir pasta;
  std::unique_ptr<Cidade> cidade;
  std::unique_ptr<TOrvoNFSeX> componente;
};

TEST_F(InfiscNaPrefeitura, TheProvidersSettings) {
  for (const char* versao : {"1.00", "1.01"}) {
    Preparar(versao);
    TOrvoNFSeProviderInfisc& p = Provedor();
    const bool v101 = std::string(versao) == "1.01";
    EXPECT_EQ(v101, NomeClasseProvedorNFSe(TnfseProvedor::proInfisc, p.ConfigGeral().Versao, false) ==
                        "TOrvoNFSeProviderInfisc101");
    const TConfigGeral& g = p.ConfigGeral();
    EXPECT_EQ(g.Identificador, "");
    EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
    EXPECT_TRUE(g.ConsultaPorFaixa);
    EXPECT_EQ(g.Layout, TLayout::loProprio);
    EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
    EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarLote);
    EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarFaixaNfse);
    EXPECT_TRUE(g.ServicosDisponibilizados.ConsultarNfseChave);
    EXPECT_TRUE(g.ServicosDisponibilizados.CancelarNfse);
    EXPECT_FALSE(g.ServicosDisponibilizados.EnviarUnitario);
    EXPECT_TRUE(p.ConfigMsgDados().UsarNumLoteConsLote);
    EXPECT_EQ(p.ConfigWebServices().VersaoDados, v101 ? "1.1" : "1.00");
    EXPECT_EQ(p.ConfigAssinar().LoteRps, v101);
    EXPECT_EQ(p.ConfigAssinar().CancelarNFSe, v101);
    EXPECT_EQ(p.SimNaoToStr(TnfseSimNao::snSim), "S");
    bool ok = true;
    EXPECT_EQ(p.StrToSimNao(ok, "s"), TnfseSimNao::snSim);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToSimNao(ok, "x"), TnfseSimNao::snNao);
    EXPECT_FALSE(ok);
  }
}

// A batch of two notes: the bare notes in the city's version inside "envioLote", after the
// issuer's CNPJ and the sending time, with an empty SOAP action; 1.00 unsigned, 1.01 signed (the
// city verifies the signature); the city's receipt read.
TEST_P(InfiscNaPrefeitura, ABatchOfTwoNotes) {
  const std::string versao = GetParam();
  Preparar(versao);
  Emitir({"7", "8"});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroLote, "9001");
  // No protocol comes: the batch code is the batch's protocol.
  EXPECT_EQ(r.Protocolo, "9001");
  EXPECT_EQ(r.Situacao, "100");

  const auto pedidos = cidade->Prefeitura().Pedidos(Cidade::Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(""));
  EXPECT_EQ(pedidos[0].elemento, "enviarLoteNotasRequest");
  const std::string m = Enviadas("Recepcionar").at(0);
  EXPECT_EQ(m.rfind("<envioLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><dhTrans>", 0), 0u) << m;
  EXPECT_EQ(TextosDe(m, "nNFS-e"), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(TextosDe(m, "refNF"), (std::vector<std::string>{Chave("7"), Chave("8")}));
  EXPECT_NE(m.find("</dhTrans><NFS-e><infNFSe versao=\"" + std::string(versao == "1.01" ? "1.1" : "1.00") + "\">"),
            std::string::npos)
      << m;
  EXPECT_EQ(m.find("<Signature") != std::string::npos, versao == "1.01") << m;
}

TEST_P(InfiscNaPrefeitura, TheBatchQueryGivesOneSummaryPerNote) {
  Preparar(GetParam());
  Emitir({"7", "8", "9"});
  nfse().ConsultarLoteRps("", "9001");
  const TNFSeConsultaLoteRpsResponse& r = nfse().WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  const std::string m = Enviadas("ConsultarLote").at(0);
  EXPECT_EQ(m.rfind("<pedidoStatusLote versao=\"1.0\"><CNPJ>11222333000181</CNPJ><cLote>9001</cLote>", 0), 0u) << m;
  EXPECT_EQ(TextosDe(Enviadas("ConsultarLote").at(0), "cLote"), std::vector<std::string>{"9001"});
  ASSERT_EQ(r.Resumos.Count(), 3);
  EXPECT_EQ(r.Resumos.Items(2)->ChaveDFe, Chave("9"));
  EXPECT_EQ(r.idNota, Chave("9"));
  EXPECT_EQ(r.Situacao, "100");
}

INSTANTIATE_TEST_SUITE_P(Versoes, InfiscNaPrefeitura, ::testing::Values("1.00", "1.01"),
                         [](const auto& info) { return std::string(info.param) == "1.00" ? "v100" : "v101"; });

TEST_F(InfiscNaPrefeitura, TheRangeQueryOfEachVersion) {
  const rtl::TDateTime ini = rtl::EncodeDate(2024, 3, 1), fim = rtl::EncodeDate(2024, 3, 31);
  const struct {
    const char* versao;
    const char* inicial;
    const char* final_;
    rtl::TDateTime dataIni, dataFim;
    const char* corpo;
  } casos[] = {
      {"1.00", "7", "8", ini, fim, "<notaInicial>7</notaInicial><notaFinal>8</notaFinal>"},
      {"1.00", "7", "", ini, fim, "<emissaoInicial>2024-03-01</emissaoInicial><emissaoFinal>2024-03-31</emissaoFinal>"},
      {"1.00", "", "", 0, 0, "<emissaoInicial>1899-12-30</emissaoInicial><emissaoFinal>1899-12-30</emissaoFinal>"},
      {"1.01", "7", "8", 0, 0, "<notaInicial>7</notaInicial><notaFinal>8</notaFinal>"},
      {"1.01", "7", "", ini, 0, "<notaInicial>7</notaInicial><notaFinal></notaFinal><emissaoInicial>2024-03-01</emissaoInicial>"},
      {"1.01", "", "", ini, fim,
       "<notaInicial></notaInicial><notaFinal></notaFinal><emissaoInicial>2024-03-01</emissaoInicial>"
       "<emissaoFinal>2024-03-31</emissaoFinal>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + " " + c.inicial + "-" + c.final_);
    Preparar(c.versao);
    Emitir({"7", "8"});
    TNFSeConsultaNFSeResponse& r = nfse().WebService().ConsultaNFSe();
    r.Clear();
    r.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorFaixa;
    r.InfConsultaNFSe.NumeroIniNFSe = c.inicial;
    r.InfConsultaNFSe.NumeroFinNFSe = c.final_;
    r.InfConsultaNFSe.DataInicial = c.dataIni;
    r.InfConsultaNFSe.DataFinal = c.dataFim;
    nfse().ConsultarNFSe();
    EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
    const std::string m = Enviadas("ConsultarNFSePorFaixa").at(0);
    EXPECT_EQ(m.substr(0, m.find("<Signature")),
              "<pedidoLoteNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ>" + std::string(c.corpo) +
                  (std::string(c.versao) == "1.01" ? "" : "</pedidoLoteNFSe>"));
  }
}

// The notes the range query returns are stored in the component's notes of those numbers.
TEST_F(InfiscNaPrefeitura, TheRangeAndKeyQueriesStoreTheReturnedNotes) {
  Preparar("1.01");
  Emitir({"7", "8"});
  nfse().ConsultarNFSePorFaixa("7", "8");
  const TNFSeConsultaNFSeResponse& r = nfse().WebService().ConsultaNFSe();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  ASSERT_EQ(nfse().NotasFiscais().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TNotaFiscal& nota = *nfse().NotasFiscais().Items(i);
    EXPECT_NE(nota.XmlNfse().find("<nNFS-e>" + std::to_string(7 + i) + "</nNFS-e>"), std::string::npos);
  }

  nfse().NotasFiscais().Clear();
  nfse().ConsultarNFSePorChave(Chave("8"));
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaNFSe()), Mensagens{});
  EXPECT_EQ(TextosDe(Enviadas("ConsultarNFSePorChave").at(0), "chvAcessoNFS-e"), std::vector<std::string>{Chave("8")});
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "8");
}

// A reply whose second NFS-e lacks "infNFSe" stores the first one only; none at all is "X203".
TEST_F(InfiscNaPrefeitura, AQueryReplyStopsAtANoteWithoutInfNFSe) {
  Preparar("1.00");
  Emitir({"7", "8"});
  const std::string nota7 = "<NFS-e><infNFSe versao=\"1.00\"><Id><nNFS-e>7</nNFS-e></Id></infNFSe></NFS-e>";
  const std::string nota9 = "<NFS-e><infNFSe versao=\"1.00\"><Id><nNFS-e>9</nNFS-e></Id></infNFSe></NFS-e>";
  cidade->Responder("ConsultarNFSePorFaixa", {"<resPedidoLoteNFSe>" + nota7 + "<NFS-e><outro/></NFS-e>" + nota9 +
                                                  "</resPedidoLoteNFSe>",
                                              "<resPedidoLoteNFSe><motivos><mot>Nada</mot></motivos></resPedidoLoteNFSe>"});
  nfse().NotasFiscais().Clear();
  nfse().ConsultarNFSePorFaixa("7", "9");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaNFSe()), Mensagens{});
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "7");

  nfse().ConsultarNFSePorFaixa("7", "9");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaNFSe()),
            (Mensagens{{"", "Nada"}, {"X203", "Não foi retornado nenhuma NFSe."}}));
}

TEST_F(InfiscNaPrefeitura, RequestsWithoutTheirDataAreRefusedAndNothingIsSent) {
  Preparar("1.00");
  // The component's own query after a cancellation is not the provider's request.
  nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
  nfse().ConsultarNFSePorChave("");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaNFSe()), (Mensagens{{"X118", "Chave da NFSe não informada."}}));
  Cancelar("", "2");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().CancelaNFSe()), (Mensagens{{"X118", "Chave da NFSe não informada."}}));
  Cancelar(Chave("7"), "");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().CancelaNFSe()),
            (Mensagens{{"X109", "Código de Cancelamento não informado."}}));
  nfse().ConsultarLoteRps("", "");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaLoteRps()), (Mensagens{{"X111", "Número do Lote não informado."}}));
  // A note without its issue date would carry 30/12/1899 in "dEmi" and "hEmi".
  nfse().NotasFiscais().Clear();
  NovaNota("7");
  nfse().NotasFiscais().Items(0)->NFSe().DataEmissao = 0;
  nfse().Emitir("7", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().Emite()),
            (Mensagens{{"X122", "Data de emissão do RPS 5 não informada (dEmi)."}}));
  EXPECT_TRUE(cidade->Prefeitura().Servico.Requests().empty());
}

// The cancellation sends the code as "motivo", escaped; "100" gives "NFS-e Cancelada", a refusal
// leaves the description alone and reports the city's message as an error.
TEST_P(InfiscNaPrefeitura, TheCancellation) {
  Preparar(GetParam());
  Emitir({"7"});
  Cancelar(Chave("7"), "2&<3");
  const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  const std::string m = Enviadas("CancelarNFSe").at(0);
  EXPECT_EQ(m.substr(0, m.find("<Signature")), "<pedCancelaNFSe versao=\"1.0\"><CNPJ>11222333000181</CNPJ><chvAcessoNFS-e>" +
                                                   Chave("7") + "</chvAcessoNFS-e><motivo>2&amp;&lt;3</motivo>" +
                                                   (std::string(GetParam()) == "1.01" ? "" : "</pedCancelaNFSe>"));
  EXPECT_EQ(cidade->Cancelamentos(), (std::map<std::string, std::string>{{Chave("7"), "2&<3"}}));
  EXPECT_EQ(r.Situacao, "100");
  EXPECT_EQ(r.DescSituacao, "NFS-e Cancelada");
  EXPECT_EQ(r.Protocolo, "CAN7");

  Cancelar(Chave("7"), "2");
  const TNFSeCancelaNFSeResponse& de_novo = nfse().WebService().CancelaNFSe();
  EXPECT_EQ(ErrosDaResposta(de_novo), (Mensagens{{"", "NFS-e já cancelada."}}));
  EXPECT_EQ(de_novo.Situacao, "200");
  EXPECT_EQ(de_novo.DescSituacao, "");
  EXPECT_FALSE(de_novo.Sucesso);
}

// Only the situation 100 for the key asked for confirms the cancellation; a reply without a refusal
// is none.
TEST_F(InfiscNaPrefeitura, OnlySituation100ForTheKeyAskedForConfirmsTheCancellation) {
  Preparar("1.00");
  nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
  const std::string semSituacao = "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e de chave " +
                                  Chave("7") + " com a situação 100 (sit).";
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"the key asked for, cancelled",
       "<resCancelaNFSe><chvAcessoNFS-e>" + Chave("7") + "</chvAcessoNFS-e><nProt>C7</nProt><sit>100</sit>"
       "</resCancelaNFSe>",
       {}},
      {"no situation", "<resCancelaNFSe><nProt>C7</nProt></resCancelaNFSe>", {{"X204", semSituacao}}},
      {"another situation without a reason", "<resCancelaNFSe><sit>300</sit></resCancelaNFSe>",
       {{"X204", semSituacao}}},
      {"another key",
       "<resCancelaNFSe><chvAcessoNFS-e>" + Chave("8") + "</chvAcessoNFS-e><sit>100</sit></resCancelaNFSe>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta é sobre a NFS-e de chave " + Chave("8") +
                     ", não a de chave " + Chave("7") + " pedida."}}},
  };
  for (const auto& c : casos) {
    cidade->Responder("CancelarNFSe", {c.resposta});
    Cancelar(Chave("7"), "2");
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.caso;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.caso;
  }
}

// Messages are errors; inside the batch-query reply of an authorised NFS-e they are alerts, and a
// cancellation refused afterwards is an error again, never a success.
TEST_F(InfiscNaPrefeitura, MessagesAreAlertsOnlyInsideTheAuthorisedBatchReply) {
  Preparar("1.00");
  Emitir({"7"});
  cidade->Responder("ConsultarLote", {"<resultadoLote><cLote>9001</cLote><sit>100</sit><NFS-e><chvAcessoNFSe>" +
                                      Chave("7") + "</chvAcessoNFSe><sit>100</sit><motivos><mot>Nota autorizada</mot>"
                                      "<mot>Sem pendencias</mot></motivos></NFS-e></resultadoLote>"});
  cidade->Responder("CancelarNFSe", {"<resCancelaNFSe><sit>200</sit><motivos><mot>Prazo expirado</mot>"
                                     "<mot><mot>Chave divergente</mot></mot></motivos></resCancelaNFSe>"});
  Cancelar(Chave("7"), "2");
  const Mensagens recusa = {{"", "Prazo expirado"}, {"", "Chave divergente"}};
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().CancelaNFSe()), recusa);

  nfse().ConsultarLoteRps("", "9001");
  const TNFSeConsultaLoteRpsResponse& lote = nfse().WebService().ConsultaLoteRps();
  EXPECT_EQ(ErrosDaResposta(lote), Mensagens{});
  EXPECT_EQ(AlertasDaResposta(lote), (Mensagens{{"", "Nota autorizada"}, {"", "Sem pendencias"}}));

  Cancelar(Chave("7"), "2");
  const TNFSeCancelaNFSeResponse& depois = nfse().WebService().CancelaNFSe();
  EXPECT_EQ(ErrosDaResposta(depois), recusa);
  EXPECT_EQ(AlertasDaResposta(depois), Mensagens{});
  EXPECT_FALSE(depois.Sucesso);
}

// With validation on, only the batch is checked against the layout's schema (here the shared 1.00
// schema, which knows no construction site: the batch is refused before it is sent); the queries
// and the cancellation, which have none, still reach the city.
TEST_F(InfiscNaPrefeitura, OnlyTheBatchIsValidated) {
  Preparar("1.00");
  nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
  Provedor().ConfigSchemas().Validar = true;
  nfse().Configuracoes().Geral().MontarPathSchema = false;
  const fs::path esquemas = pasta.path() / "esquemas";
  const fs::path origem = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Infisc";
  fs::create_directories(esquemas);
  fs::create_symlink(origem / "NFSe-Infisc-v1.xsd", esquemas / "nfse.xsd");
  fs::create_symlink(origem / "xmldsig-core-schema_v1.01.xsd", esquemas / "xmldsig-core-schema_v1.01.xsd");
  nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
  Emitir({"7"});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X800");
  EXPECT_NE(r.Erros.Items(0)->Descricao.find("dadosDaObra"), std::string::npos) << r.Erros.Items(0)->Descricao;
  EXPECT_TRUE(cidade->Prefeitura().Pedidos(Cidade::Caminho("Recepcionar")).empty());

  nfse().ConsultarNFSePorChave(Chave("7"));
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaNFSe()),
            (Mensagens{{"", "NFS-e não encontrada."}, {"X203", "Não foi retornado nenhuma NFSe."}}));
  Cancelar(Chave("7"), "2");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().CancelaNFSe()), (Mensagens{{"", "NFS-e não encontrada."}}));
  nfse().ConsultarLoteRps("", "9001");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaLoteRps()),
            (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
}

// An empty body (refused by the transport), an empty answer element, a document cut short or a
// fault is "X999", never a success.
TEST_F(InfiscNaPrefeitura, BrokenRepliesAreErrors) {
  Preparar("1.00");
  nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
  const auto soap = [](const std::string& dentro) {
    return orvo::testing::RespostaCrua(
        "text/xml", orvo::testing::RespostaSoap(11, "cancelarNotaFiscalResponse", "", "", dentro, Carga::Inline));
  };
  const struct {
    const char* nome;
    orvo::testing::CannedResponse resposta;
    const char* codigo;
  } casos[] = {
      {"empty body", orvo::testing::RespostaCrua("text/xml", ""), "X201"},
      {"empty answer element", soap(""), "X999"},
      {"cut short", soap("<resCancelaNFSe><sit>100"), "X999"},
      {"fault", orvo::testing::FalhaSoap(11, "soap:Server", "Falha interna", true), "soap:Server"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade->Prefeitura().ResponderCru(Cidade::Caminho("CancelarNFSe"), c.resposta);
    Cancelar(Chave("7"), "2");
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0)->Codigo, c.codigo) << r.Erros.Items(0)->Descricao;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_NE(r.DescSituacao, "NFS-e Cancelada");
  }
}

}  // namespace infisc_servicos
}  // namespace
}  // namespace orvo::nfse::teste
