// GeisWeb against a GeisWeb city on the loopback service (client-certificate port): every operation
// an rpc/encoded SOAP 1.1 call whose string parameter carries the message escaped; the city reads
// the raw SOAPAction, demands the encoding style, checks each RPS signature and the messages against
// its published schemas; its answers are hand-written, escaped under two elements named after the
// response. The writer's versions and the reader are tried on their own.
#include "nfse/providers/geisweb/nfse_provider_geisweb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace geisweb {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "GeisWeb";
constexpr const char* kBaseUrn = "urn:https://www.geisweb.com.br/";

// One operation as the city reads it: request element, parameter, action, response element, schema.
struct OperacaoGeisWeb {
  const char* requisicao;
  const char* parametro;
  const char* acao;
  const char* resposta;
  const char* esquema;  // empty: the city publishes none
};
const OperacaoGeisWeb kEnvio{"EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRps", "EnviaLoteRpsResposta",
                             "envio_lote_rps.xsd"};
const OperacaoGeisWeb kConsultaLote{"ConsultaLoteRpsRequest", "ConsultaLoteRps", "ConsultaLoteRps",
                                    "ConsultaLoteRpsResposta", "consulta_lote_rps.xsd"};
const OperacaoGeisWeb kConsultaNfse{"ConsultaNfseRequest", "ConsultaNfse", "ConsultaNfse", "ConsultaNfseResposta",
                                    "consulta_nfse.xsd"};
const OperacaoGeisWeb kLink{"GeraPDFNFSeRequest", "GeraPDFNFSe", "GeraPDFNFSe", "GeraPDFNFSeResposta", ""};
const OperacaoGeisWeb kCancela{"CancelaNfseRequest", "CancelaNfse", "CancelaNfse", "CancelaNfseResposta",
                               "cancela_nfse.xsd"};

// Each operation on its own path of the city.
std::string Caminho(const OperacaoGeisWeb& o) { return std::string("/geisweb/") + o.acao; }

// Each "Rps" of the message verified as the document it was signed as.
std::string ConferirCadaRps(const std::string& mensagem) {
  static const std::regex rps("<Rps xmlns=\"[^\"]*\">.*?</Rps>");
  int n = 0;
  for (auto it = std::sregex_iterator(mensagem.begin(), mensagem.end(), rps); it != std::sregex_iterator(); ++it) {
    ++n;
    if (it->str().find("<Signature") == std::string::npos) return "RPS without a signature";
    const std::string veredito = orvo::testing::ConferirAssinaturas(it->str());
    if (!veredito.empty()) return "RPS " + std::to_string(n) + ": " + veredito;
  }
  return n == 0 ? "no RPS in the batch" : "";
}

std::string Nfse(const std::string& numero, const std::string& rps, const std::string& link) {
  return "<Nfse><IdentificacaoNfse><NumeroNfse>" + numero + "</NumeroNfse><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><NumeroRps>" + rps + "</NumeroRps></IdentificacaoNfse><DataLancamento>14/12/2026"
         "</DataLancamento><Servico><Valores><ValorServicos>1000.00</ValorServicos><IssRetido>20.00</IssRetido>"
         "</Valores><CodigoServico>0107</CodigoServico><TipoLancamento>N</TipoLancamento></Servico>"
         "<OutrosImpostos><Inss>11.00</Inss></OutrosImpostos><LinkConsulta>" + link + "</LinkConsulta></Nfse>";
}

// A GeisWeb city of the layout version and environment, with "AliasCidade" "taquara"; the shop's
// component validating against the city's schemas.
struct CidadeGeisWeb {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  const bool producao;
  const std::string versao;

  explicit CidadeGeisWeb(bool emProducao = true, const std::string& aVersao = "1.00") : producao(emProducao), versao(aVersao) {
    // The signature schema the send schema imports by its web address, read from the local copy.
    setenv("XML_CATALOG_FILES",
           (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "catalog.xml").c_str(), 1);
    TabelaMunicipal t;
    t.provedor = "GeisWeb";
    t.versao = versao;
    t.extras["Params"] = "AliasCidade:taquara";
    for (const auto& [chave, o] : {std::pair{"RecepcionarSincrono", kEnvio}, std::pair{"ConsultarLote", kConsultaLote},
                                   std::pair{"ConsultarNFSe", kConsultaNfse}, std::pair{"ConsultarLinkNFSe", kLink},
                                   std::pair{"CancelarNFSe", kCancela}})
      (producao ? t.producao : t.homologacao)[chave] = cidade.Url(Caminho(o));
    const fs::path esquemas = pasta.path() / "esquemas";
    fs::create_directories(esquemas);
    for (const auto& e : fs::directory_iterator(kEsquemas)) fs::create_symlink(e.path(), esquemas / e.path().filename());
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t,
                               producao ? dfe::TOrvoTipoAmbiente::taProducao : dfe::TOrvoTipoAmbiente::taHomologacao);
  }

  std::string Urn() const {
    const std::string reforma = versao == "1.01" ? "reforma/" : "";
    return kBaseUrn + std::string(producao ? "producao/" + reforma + "taquara" : "homologacao/" + reforma + "modelo") +
           "/webservice/GeisWebServiceImpl.php";
  }

  // The city's operation: the raw SOAPAction, the encoding style and the typed parameter, the
  // client certificate, then the message against its schema (and each RPS's signature for the
  // send); the answers escaped under "ns1:<Response>/<Response>".
  void Oferecer(const OperacaoGeisWeb& o, std::vector<PrefeituraDeTeste::Resposta> lista, bool validar = true) {
    OperacaoPropria op;
    op.caminho = Caminho(o);
    const std::string acao = Urn() + "#" + o.acao;
    const std::string elemento = std::string("geis:") + o.requisicao;
    const std::string parametro = o.parametro;
    op.conferencias = {[acao, elemento](const RecordedRequest& r) -> std::string {
      const auto p = orvo::testing::LerPedido(r);
      if (p.soapAction != acao) return "SOAPAction \"" + p.soapAction.value_or("(none)") + "\"";
      if (p.elemento != elemento) return "operation " + p.elemento;
      bool estilo = false;
      for (const auto& d : p.declaracoesEnvelope)
        if (d == "soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"") estilo = true;
      if (!estilo) return "no soapenv:encodingStyle on the envelope";
      if (p.sujeitoCertificado.empty()) return "no client certificate";
      return "";
    }};
    if (std::string(o.requisicao) == "EnviaLoteRps")
      op.conferencias.push_back([parametro](const RecordedRequest& r) {
        std::string motivo;
        const std::string msg = orvo::testing::ParametroRpc(r.body, parametro, motivo);
        return motivo.empty() ? ConferirCadaRps(msg) : motivo;
      });
    op.desempacotar = [parametro](const RecordedRequest& r, std::string& motivo) {
      return orvo::testing::ParametroRpc(r.body, parametro, motivo);
    };
    if (validar && *o.esquema) op.esquema = kEsquemas / o.esquema;
    const std::string resposta = o.resposta;
    const std::string urn = Urn();
    for (auto& r : lista) {
      r = [r, resposta, urn](const std::string& m) {
        return orvo::testing::RespostaSoap(11, "ns1:" + resposta, "xmlns:ns1=\"" + urn + "\"", resposta, r(m),
                                           Carga::Escapada);
      };
    }
    cidade.OferecerProprio(op, std::move(lista));
  }

  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
    n.Servico.MunicipioPrestacaoServico = "Taquara";
    n.Servico.ItemListaServico = "01.07";
    n.Prestador.Endereco.UF = "RS";
    n.Tomador.RazaoSocial = "A & B <Consultoria>";
    n.Tomador.Contato = {};
    return n;
  }
};

// The production send of layout 1.00: the action of the city's alias, the envelope's encoding
// style, each RPS signed and valid against the city's schema; a reply with two NFS-e updates both
// notes, the response holding the second's number and its link with "&".
TEST(GeisWebNaPrefeitura, TheProductionSendAsTheCityReadsIt) {
  CidadeGeisWeb s;
  s.Oferecer(kEnvio, {[](const std::string&) {
               return Nfse("501", "41", "https://nfse/?a=1&amp;b=2") + Nfse("502", "42", "https://nfse/?n=502&amp;x=1");
             }});
  s.NovaNota("41");
  s.NovaNota("42");
  s.nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = s.nfse.WebService().Emite();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "502");
  EXPECT_EQ(r.CodigoVerificacao, "CV502");
  EXPECT_EQ(r.Link, "https://nfse/?n=502&x=1");
  ASSERT_EQ(s.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(s.nfse.NotasFiscais().Items(0)->NFSe().Numero, "501");
  EXPECT_EQ(s.nfse.NotasFiscais().Items(1)->NFSe().Numero, "502");
  const auto pedidos = s.cidade.Pedidos(Caminho(kEnvio));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, "urn:https://www.geisweb.com.br/producao/taquara/webservice/"
                                   "GeisWebServiceImpl.php#EnviaLoteRps");
  const auto mensagens = s.cidade.Mensagens(Caminho(kEnvio));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<EnviaLoteRps xmlns=\"http://www.geisweb.com.br/xsd/envio_lote_rps.xsd\">"
                              "<CnpjCpf>11222333000181</CnpjCpf><NumeroLote>7</NumeroLote><Rps xmlns="),
            std::string::npos)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<RazaoSocial>A &amp; B &lt;Consultoria&gt;</RazaoSocial>"), std::string::npos)
      << mensagens[0];
}

// The layout versions: 1.00 without any reform element; 1.01 with "ProvReg" "." and the IBS/CBS
// group; the service code as digits; a regime without a GeisWeb code left empty with an alert.
TEST(GeisWebEscritor, TheVersionsWriteTheirElements) {
  const struct {
    const char* versao;
    bool reforma;
  } casos[] = {{"1.00", false}, {"1.01", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    CidadeGeisWeb s(true, c.versao);
    TNFSe& n = s.NovaNota("42");
    n.Servico.CodigoNCM = "84713012";
    n.Servico.CodigoServicoNacional = "010701";
    n.Servico.CodigoNBS = "115021000";
    n.Tomador.Endereco.xPais = "Brasil";
    n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::TCSTIBSCBS::cst000;
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    n.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg = "000002";
    n.infNFSe.IBSCBS.totCIBS.gIBS.vIBSTot = 1.5;
    n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 8.8;
    const std::string doc = DocumentoDoEscritor(s.nfse, n);
    EXPECT_NE(doc.find("<CodigoServico>0107</CodigoServico>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<Regime>1</Regime>"), std::string::npos) << doc;
    for (const char* e : {"<NCM>", "<NBS>", "<CodigoNacional>", "<Pais>", "<ProvReg>.</ProvReg>", "<IBSCBS>"})
      EXPECT_EQ(doc.find(e) != std::string::npos, c.reforma) << e << " in " << doc;
    if (c.reforma) {
      EXPECT_NE(doc.find("<IBSCBS><valores><trib><gIBSCBS><cClassTrib>000001</cClassTrib><Ibs>1.50</Ibs>"
                         "<Cbs>8.80</Cbs><gTribRegular><cClassTribReg>000002</cClassTribReg></gTribRegular>"
                         "</gIBSCBS></trib></valores></IBSCBS>"),
                std::string::npos)
          << doc;
      EXPECT_NE(doc.find("xmlns=\"http://www.geisweb.com.br/xsd/envio_lote_rps_reforma.xsd\""), std::string::npos);
    }
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
    std::string alertas;
    const std::string semRegime = DocumentoDoEscritor(s.nfse, n, &alertas);
    EXPECT_NE(semRegime.find("<Regime></Regime>"), std::string::npos) << semRegime;
    EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos) << alertas;
  }
}

// The NFS-e queries all go as the number query; the link query refuses what it lacks before
// anything is sent, and carries the emitter's CNPJ as stored.
TEST(GeisWebNaPrefeitura, TheQueries) {
  const struct {
    const char* nome;
    std::string inicial, final_;
    rtl::TDateTime dataIni, dataFim;
    std::string selecao;
  } casos[] = {
      {"equal first and last", "15", "15", 0, 0,
       "<NumeroNfse>15</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>"},
      {"a range", "15", "19", 0, 0, "<NumeroNfse/><DtInicial/><DtFinal/><NumeroInicial>15</NumeroInicial>"
                                    "<NumeroFinal>19</NumeroFinal>"},
      {"a period", "-", "", rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 14),
       "<NumeroNfse/><DtInicial>2026-12-01</DtInicial><DtFinal>2026-12-14</DtFinal><NumeroInicial/><NumeroFinal/>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadeGeisWeb s;
    s.Oferecer(kConsultaNfse, {[](const std::string&) { return Nfse("15", "42", "x"); }});
    TInfConsultaNFSe inf;
    inf.tpConsulta = c.final_.empty() && c.dataIni == 0 ? TtpConsulta::tcPorNumero : TtpConsulta::tcPorFaixa;
    inf.NumeroIniNFSe = c.inicial;
    inf.NumeroFinNFSe = c.final_;
    inf.DataInicial = c.dataIni;
    inf.DataFinal = c.dataFim;
    inf.Pagina = 1;
    s.nfse.ConsultarNFSeGenerico(inf);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().ConsultaNFSe()), Mensagens{});
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
    const auto m = s.cidade.Mensagens(Caminho(kConsultaNfse));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "<ConsultaNfse><CnpjCpf>11222333000181</CnpjCpf><Consulta><CnpjCpfPrestador>11222333000181"
                    "</CnpjCpfPrestador>" + c.selecao + "<Pagina>1</Pagina></Consulta></ConsultaNfse>");
  }

  const struct {
    const char* nome;
    std::string cnpj, numero, tomador;
    Mensagens erros;
  } links[] = {
      {"without the taker", "11.222.333/0001-81", "15", "", {{"X127", "CNPJ do Tomador não informado."}}},
      {"without the emitter", "", "15", "111.444.777-35", {{"X130", "Emitente.CNPJ não informado."}}},
      {"without the number", "11.222.333/0001-81", "", "111.444.777-35", {{"X108", "Número da NFSe não informado."}}},
      {"complete", "11.222.333/0001-81", "15", "111.444.777-35", {}},
  };
  for (const auto& c : links) {
    SCOPED_TRACE(c.nome);
    CidadeGeisWeb s;
    s.Oferecer(kLink, {[](const std::string&) {
                 return std::string("<NumeroNfse>15</NumeroNfse><Link>https://nfse/pdf?n=15&amp;k=9</Link>");
               }});
    s.nfse.Configuracoes().Geral().Emitente.CNPJ = c.cnpj;
    TInfConsultaLinkNFSe inf;
    inf.NumeroNFSe = c.numero;
    inf.CnpjCpfToma = c.tomador;
    s.nfse.ConsultarLinkNFSe(inf);
    const TNFSeConsultaLinkNFSeResponse& r = s.nfse.WebService().ConsultaLinkNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(s.cidade.NadaRecebido(), !c.erros.empty());
    if (c.erros.empty()) {
      EXPECT_EQ(r.Link, "https://nfse/pdf?n=15&k=9");
      const auto m = s.cidade.Mensagens(Caminho(kLink));
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0], "<GeraPDFNFSe><CnpjCpf>11.222.333/0001-81</CnpjCpf><Baixa><NumeroNfse>15</NumeroNfse>"
                      "<Tomador>111.444.777-35</Tomador></Baixa></GeraPDFNFSe>");
    }
  }
}

// The replies: a "Msg" is one error; no "Nfse" is "X203"; a batch query without "Rps" is "X208";
// a cancellation with its NFS-e succeeds; the homologation action names the model city.
TEST(GeisWebNaPrefeitura, TheReplies) {
  {
    CidadeGeisWeb s;
    s.Oferecer(kEnvio, {[](const std::string&) {
                 return std::string("<Msg><Erro>E05</Erro><Status>RPS duplicado</Status></Msg>");
               }});
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()),
              (Mensagens{{"E05", "RPS duplicado"}, {"X203", "Não foi retornado nenhuma NFSe."}}));
    EXPECT_FALSE(s.nfse.WebService().Emite().Sucesso);
  }
  {
    CidadeGeisWeb s(false);
    s.Oferecer(kConsultaLote, {[](const std::string&) { return std::string("<Situacao>1</Situacao>"); }});
    s.nfse.ConsultarLoteRps("", "7");
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().ConsultaLoteRps()),
              (Mensagens{{"X208", "Não foi retornado nenhum Rps."}}));
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
    const auto pedidos = s.cidade.Pedidos(Caminho(kConsultaLote));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, "urn:https://www.geisweb.com.br/homologacao/modelo/webservice/"
                                     "GeisWebServiceImpl.php#ConsultaLoteRps");
  }
  // The cancellation is confirmed only by the note asked for, returned cancelled.
  const auto cancelada = [](const std::string& numero) {
    std::string nfse = Nfse(numero, "42", "x");
    return nfse.replace(nfse.find("<TipoLancamento>N<"), 18, "<TipoLancamento>C<");
  };
  const std::string semCancelamento =
      "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 15 com o lançamento cancelado";
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } cancelamentos[] = {
      {"the note cancelled", "<NumeroLote>7</NumeroLote>" + cancelada("15"), {}},
      {"the note still in force", "<NumeroLote>7</NumeroLote>" + Nfse("15", "42", "x"),
       {{"X204", semCancelamento + " (TipoLancamento \"C\")."}}},
      {"another note cancelled", "<NumeroLote>7</NumeroLote>" + cancelada("16"),
       {{"X204", semCancelamento + ": a resposta é da NFS-e 16."}}},
      {"no note", "<NumeroLote>7</NumeroLote>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
  };
  for (const auto& c : cancelamentos) {
    SCOPED_TRACE(c.nome);
    CidadeGeisWeb s;
    const std::string corpo = c.corpo;
    s.Oferecer(kCancela, {[corpo](const std::string&) { return corpo; }});
    TInfCancelamento inf;
    inf.NumeroNFSe = "15";
    s.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = s.nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.SucessoCanc, c.erros.empty());
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(r.NumeroLote, "7");
  }
  {
    CidadeGeisWeb s;
    TInfCancelamento inf;
    s.nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().CancelaNFSe()), (Mensagens{{"X108", "Número da NFSe não informado."}}));
    EXPECT_TRUE(s.cidade.NadaRecebido());
  }
}

// The reader: "Nfse" anywhere makes the text an NFS-e; "C" is a cancelled note; the net value of a
// note read fresh counts the INSS read after the service group.
TEST(GeisWebLeitor, ReadsTheNfse) {
  CidadeGeisWeb s;
  const struct {
    const char* nome;
    std::string xml;
    TtpXML tipo;
    TStatusNFSe situacao;
    double liquido;
  } casos[] = {
      {"an NFS-e", Nfse("15", "42", "x"), TtpXML::txmlNFSe, TStatusNFSe::snNormal, 969},
      {"a cancelled NFS-e", std::regex_replace(Nfse("16", "43", "x"), std::regex(">N<"), ">C<"), TtpXML::txmlNFSe,
       TStatusNFSe::snCancelado, 969},
      {"an RPS whose description names an Nfse",
       "<Rps><IdentificacaoRps><NumeroRps>9</NumeroRps></IdentificacaoRps><Servico><Valores><ValorServicos>100.00"
       "</ValorServicos></Valores><Discriminacao>Segunda via da Nfse 12</Discriminacao></Servico></Rps>",
       TtpXML::txmlNFSe, TStatusNFSe::snNormal, 100},
      {"an RPS", "<Rps><IdentificacaoRps><NumeroRps>9</NumeroRps></IdentificacaoRps><Servico><Valores>"
                 "<ValorServicos>100.00</ValorServicos></Valores></Servico><OutrosImpostos><Inss>10.00</Inss>"
                 "</OutrosImpostos></Rps>",
       TtpXML::txmlRPS, TStatusNFSe::snNormal, 90},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const TNFSe n = NotaLidaPeloProvedor(s.nfse, c.xml);
    EXPECT_EQ(n.tpXML, c.tipo);
    EXPECT_EQ(n.SituacaoNfse, c.situacao);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, c.liquido);
  }
}

}  // namespace geisweb
}  // namespace
}  // namespace orvo::nfse::teste
