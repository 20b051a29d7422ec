// The GovDigital providers against a GovDigital city on the loopback service, the component
// reading the municipality table that names them: the synchronous batch signed with the service's
// own closing elements, the writer's service, value and event groups, the cancellation of each
// version (signatures verified by the city), the missing reason, the reply clean-up, and which
// versions have a provider.
#include "nfse/providers/govdigital/nfse_provider_govdigital.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>

#include "dfe/security/dfe_ssl.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace govdigital {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNs = kNsAbrasf2;
const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "GovDigital";
const std::string kCnpj = "11222333000181";
const RespostasAbrasf2 kRespostas{[](const std::string&) { return kNs; }, kNs};

std::string Caminho(const std::string& chave) { return "/ws/govdigital/" + chave; }

std::string SemAssinaturas(const std::string& xml) {
  return std::regex_replace(xml, std::regex("<Signature[\\s\\S]*?</Signature>"), "");
}

size_t Contar(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// The text between the first "<tag>" and its "</tag>", the tags included; empty without one.
std::string Grupo(const std::string& xml, const std::string& tag) {
  const size_t a = xml.find("<" + tag + ">"), b = xml.find("</" + tag + ">");
  return a == std::string::npos || b == std::string::npos ? "" : xml.substr(a, b + tag.size() + 3 - a);
}

// One component of a shop of São Paulo served by GovDigital in the version, in homologation, with
// its own city (every operation on its own path) and folder; `params` the table's provider
// parameters.
struct ComponenteGovDigital {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  ComponenteGovDigital(const std::string& versao, const std::string& params) {
    TabelaMunicipal t;
    t.provedor = "GovDigital";
    t.versao = versao;
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(Caminho(o.chave));
    }
    if (!params.empty()) t.extras["Params"] = params;
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(kEsquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    // The published GovDigital schema predates the service's own elements ("MunicipioPrestacao",
    // "CMotivo"...), which every request carries: the requests are checked by their expected text.
    nfse.Provider()->ConfigSchemas().Validar = false;
  }
};

class GovDigitalNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& versao, const std::string& params = "") {
    comp = std::make_unique<ComponenteGovDigital>(versao, params);
  }
  // The city taking the operation with its signatures verified, answering in turn.
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    comp->cidade.Oferecer(OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave(chave), Caminho(chave), {}, true),
                       std::move(respostas));
  }
  // A filled note of the layout with the service's own data.
  static void PreencherNota(TNFSe& n, const std::string& rps) {
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.Servico.CodigoMunicipioLocalPrestacao = 3550308;
    n.Servico.INDOP = "100301";
    n.Servico.cClassTrib = "000001";
    n.Servico.Valores.CSTPis = TCSTPis::cstPis01;
    n.Servico.Valores.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
  }
  // The RPS the provider writes for a filled note changed by `ajuste`.
  std::string Rps(const std::function<void(TNFSe&)>& ajuste) {
    TNFSe nota;
    PreencherNota(nota, "42");
    ajuste(nota);
    std::string xml, alertas;
    comp->nfse.Provider()->GerarXml(nota, xml, alertas);
    return xml;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  static TInfCancelamento Cancelamento(const std::string& motivo) {
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    inf.MotCancelamento = motivo;
    inf.CodMunicipio = 3550308;
    return inf;
  }

  std::unique_ptr<ComponenteGovDigital> comp;
};

// ---- Emission ---------------------------------------------------------------------------------------------

// The default send is a synchronous batch: the RPS and the batch signed (verified by the city), the
// header of data version 2.00 also for 2.01, the service's own elements closing "Servico" and
// "Valores", the layout's "CodigoNbs" left out; the returned NFS-e reaches the response.
TEST_F(GovDigitalNaPrefeitura, TheSynchronousBatchCarriesTheServicesOwnElementsSigned) {
  for (const char* versao : {"2.00", "2.01"}) {
    SCOPED_TRACE(versao);
    Preparar(versao);
    Oferecer("RecepcionarSincrono", {[](const std::string&) {
               return kRespostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, kCnpj);
             }});
    comp->nfse.NotasFiscais().Clear();
    PreencherNota(comp->nfse.NotasFiscais().New()->NFSe(), "42");
    comp->nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = comp->nfse.WebService().Emite();
    EXPECT_EQ(comp->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.NumeroNota, "901");
    const auto mensagens = comp->cidade.Mensagens(Caminho("RecepcionarSincrono"));
    ASSERT_EQ(mensagens.size(), 1u);
    const std::string& m = mensagens[0];
    EXPECT_EQ(Contar(m, "<Signature "), 2u);
    EXPECT_EQ(m.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"" + kNs + "\"><LoteRps Id=\"", 0), 0u) << m;
    EXPECT_NE(m.find("<ValorCsll>10.00</ValorCsll>"), std::string::npos) << m;
    EXPECT_NE(m.find("<DescontoCondicionado>2.00</DescontoCondicionado><CST>01</CST><TpRetPisCofins>1</TpRetPisCofins>"
                     "</Valores>"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("<CodigoNBS>115021000</CodigoNBS><CIndOp>100301</CIndOp><CClassTribReg>000001</CClassTribReg>"
                     "</Servico>"),
              std::string::npos)
        << m;
    EXPECT_EQ(m.find("<CodigoNbs>"), std::string::npos);
    const auto pedidos = comp->cidade.Pedidos(Caminho("RecepcionarSincrono"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction,
              std::optional<std::string>("http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono"));
  }
}

// ---- The city's schema ------------------------------------------------------------------------------------

// The schema a city of the version checks the requests against: GovDigital's published schema for
// 2.00, the ABRASF 2.01 model (the program folder's for 2.01).
fs::path EsquemaDaCidade(const std::string& versao) {
  return versao == "2.00" ? kEsquemas / "nfse.xsd" : kEsquemas.parent_path() / "abrasf-2.01" / "nfse v2 01.xsd";
}

// The schema's verdict on the request: empty when valid, else its message.
std::string ErroNoEsquema(const std::string& xml, const fs::path& esquema) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  return ssl.Validar(xml, esquema.string(), msg) ? std::string() : (msg.empty() ? "invalid" : msg);
}

// A note without the tax-reform data (NBS code, operation indicator, tax class, PIS/COFINS
// situation), which the published schemas predate: its batch passes the city's schema, the place
// and country of the service written only where the schema has them. The cancellation carries the
// code as the schema's "CodigoCancelamento", and 2.00's passes GovDigital's own schema whole (no
// reason: the schema has none); 2.01's reason "XMotivo" is all the ABRASF 2.01 model it is checked
// against still refuses (no GovDigital 2.01 schema is published).
TEST_F(GovDigitalNaPrefeitura, TheBatchAndTheCancellationCodeAreTheCitysSchemas) {
  for (const char* versao : {"2.00", "2.01"}) {
    SCOPED_TRACE(versao);
    Preparar(versao);
    const fs::path esquema = EsquemaDaCidade(versao);
    comp->nfse.NotasFiscais().Clear();
    TNFSe& n = comp->nfse.NotasFiscais().New()->NFSe();
    PreencherNota(n, "42");
    n.Servico.CodigoNBS.clear();
    n.Servico.INDOP.clear();
    n.Servico.cClassTrib.clear();
    n.Servico.Valores.ValorPis = n.Servico.Valores.ValorCofins = 0;
    comp->nfse.GerarLote("7", 0, TmodoEnvio::meLoteSincrono);
    const TNFSeEmiteResponse& lote = comp->nfse.WebService().Gerar();
    EXPECT_EQ(Erros(lote), Mensagens{});
    EXPECT_EQ(ErroNoEsquema(lote.ArquivoEnvio, esquema), "") << lote.ArquivoEnvio;

    Oferecer("CancelarNFSe", {[](const std::string& m) {
               return kRespostas.Cancelamento(Grupo(m, "Pedido"), "2026-12-15T09:00:00");
             }});
    TInfCancelamento inf = Cancelamento("Emitida em duplicidade");
    comp->nfse.CancelarNFSe(inf);
    const auto mensagens = comp->cidade.Mensagens(Caminho("CancelarNFSe"));
    ASSERT_EQ(mensagens.size(), 1u);
    const std::string erro = ErroNoEsquema(mensagens[0], esquema);
    if (std::string(versao) == "2.00") {
      EXPECT_EQ(erro, "") << mensagens[0];
    } else {
      EXPECT_NE(erro.find("XMotivo"), std::string::npos) << erro;
      EXPECT_EQ(erro.find("CMotivo"), std::string::npos) << erro;
    }
  }
}

// ---- The writer's groups ------------------------------------------------------------------------------------

// The closing elements of "Servico" by country, the PIS/COFINS situation by values and code, and
// the rate divided by 100 unless the Params say "NaoDividir100".
TEST_F(GovDigitalNaPrefeitura, ServiceAndValueElementsFollowTheirRules) {
  const struct {
    const char* caso;
    const char* params;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  } casos[] = {
      {"in Brazil", "", [](TNFSe&) {}, {"<CClassTribReg>000001</CClassTribReg>"}, {}},
      {"abroad", "", [](TNFSe& n) { n.Servico.CodigoPais = 1600; }, {"<CodigoPais>1600</CodigoPais>"},
       {"<CClassTribReg>"}},
      {"no PIS nor COFINS", "",
       [](TNFSe& n) { n.Servico.Valores.ValorPis = n.Servico.Valores.ValorCofins = 0; },
       {"</DescontoCondicionado></Valores>"},
       {"<CST>", "<TpRetPisCofins>"}},
      {"COFINS alone", "",
       [](TNFSe& n) { n.Servico.Valores.ValorPis = 0; },
       {"<CST>01</CST><TpRetPisCofins>1</TpRetPisCofins></Valores>"}, {}},
      {"situation 08", "",
       [](TNFSe& n) { n.Servico.Valores.CSTPis = TCSTPis::cstPis08; },
       {"<CST>08</CST></Valores>"},
       {"<TpRetPisCofins>"}},
      {"situation 00", "",
       [](TNFSe& n) { n.Servico.Valores.CSTPis = TCSTPis::cstPis00; },
       {"<CST>00</CST></Valores>"},
       {"<TpRetPisCofins>"}},
      {"rate divided", "", [](TNFSe& n) { n.Servico.Valores.Aliquota = 5; }, {"<Aliquota>0.0500</Aliquota>"}, {}},
      {"rate as given", "NaoDividir100:", [](TNFSe& n) { n.Servico.Valores.Aliquota = 5; },
       {"<Aliquota>5.0000</Aliquota>"}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar("2.00", c.params);
    const std::string xml = Rps(c.ajuste);
    for (const std::string& p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
    for (const std::string& a : c.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << a << "\n" << xml;
    EXPECT_EQ(xml.find("<CodigoNbs>"), std::string::npos);
    // The place and country of the service go as the ABRASF elements alone: GovDigital's schemas
    // have no "MunicipioPrestacao" nor "PaisPrestacao".
    EXPECT_EQ(xml.find("MunicipioPrestacao"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("PaisPrestacao"), std::string::npos) << xml;
  }
}

// 2.01's event activity after "IncentivoFiscal": the activity's identification, else the address,
// foreign for an address with a state or province; 2.00 writes no event.
TEST_F(GovDigitalNaPrefeitura, TheEventActivityOf201) {
  const auto evento = [](TNFSe& n) {
    TEvento& e = n.Servico.Evento;
    e.xNome = "Feira";
    e.dtIni = rtl::EncodeDate(2026, 12, 10);
    e.dtFim = rtl::EncodeDate(2026, 12, 12);
    e.Endereco.Endereco = "Rua A";
    e.Endereco.Numero = "10";
    e.Endereco.Bairro = "Centro";
    e.Endereco.CodigoMunicipio = "9999999";
    e.Endereco.CodigoPais = 1600;
    e.Endereco.CEP = "12345678";
    e.Endereco.xMunicipio = "Lisboa";
  };
  const std::string inicio =
      "<IncentivoFiscal>2</IncentivoFiscal><AtvEvento><Nome>Feira</Nome><DataInicio>2026-12-10</DataInicio>"
      "<DataFim>2026-12-12</DataFim>";
  const std::string endereco =
      "<Endereco><Endereco>Rua A</Endereco><Numero>10</Numero><Bairro>Centro</Bairro>"
      "<CodigoMunicipio>9999999</CodigoMunicipio>";
  const struct {
    const char* caso;
    const char* versao;
    std::function<void(TNFSe&)> ajuste;
    std::string grupo;  // "" : no event at all
  } casos[] = {
      {"identified activity", "2.01",
       [&](TNFSe& n) {
         evento(n);
         n.Servico.Evento.idAtvEvt = "ATV-7";
       },
       inicio + "<IdAtvEv>ATV-7</IdAtvEv></AtvEvento>"},
      {"address with a province", "2.01",
       [&](TNFSe& n) {
         evento(n);
         n.Servico.Evento.Endereco.UF = "LX";
       },
       inicio + endereco +
           "<Uf>LX</Uf><CodigoPais>1600</CodigoPais><EndExt><CodigoEndPost>12345678</CodigoEndPost>"
           "<CidadeExterior>Lisboa</CidadeExterior><EstProvRegExterior>LX</EstProvRegExterior></EndExt>"
           "</Endereco></AtvEvento>"},
      {"address without a state", "2.01", evento,
       inicio + endereco + "<Uf></Uf><CodigoPais>1600</CodigoPais><Cep>12345678</Cep></Endereco></AtvEvento>"},
      {"no name", "2.01",
       [&](TNFSe& n) {
         evento(n);
         n.Servico.Evento.xNome.clear();
       },
       ""},
      {"version 2.00", "2.00", evento, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar(c.versao);
    const std::string xml = Rps(c.ajuste);
    if (c.grupo.empty()) {
      EXPECT_EQ(xml.find("<AtvEvento>"), std::string::npos) << xml;
    } else {
      EXPECT_NE(xml.find(c.grupo), std::string::npos) << xml;
    }
  }
}

// ---- Cancellation --------------------------------------------------------------------------------------------

// Both versions send the code as "CodigoCancelamento", the element GovDigital's schemas have (no
// "CMotivo"); 2.01's reason travels as "XMotivo", 2.00's schema takes none; the request is signed
// and verified by the city.
TEST_F(GovDigitalNaPrefeitura, TheCancellationOfEachVersion) {
  const std::string identificacao = "<IdentificacaoNfse><Numero>601</Numero><CpfCnpj><Cnpj>" + kCnpj +
                                    "</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
                                    "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>";
  const struct {
    const char* versao;
    std::string codigos;
  } casos[] = {
      {"2.00", "<CodigoCancelamento>2</CodigoCancelamento>"},
      {"2.01", "<CodigoCancelamento>2</CodigoCancelamento><XMotivo>Emitida em duplicidade &amp; errada</XMotivo>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    Preparar(c.versao);
    Oferecer("CancelarNFSe", {[](const std::string& m) {
               return kRespostas.Cancelamento(Grupo(m, "Pedido"), "2026-12-15T09:00:00");
             }});
    TInfCancelamento inf = Cancelamento("Emitida em duplicidade & errada");
    comp->nfse.CancelarNFSe(inf);
    EXPECT_EQ(comp->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(comp->nfse.WebService().CancelaNFSe()), Mensagens{});
    const auto mensagens = comp->cidade.Mensagens(Caminho("CancelarNFSe"));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(SemAssinaturas(mensagens[0]),
              "<CancelarNfseEnvio xmlns=\"" + kNs + "\"><Pedido><InfPedidoCancelamento xmlns=\"" + kNs + "\" Id=\"Canc_" + kCnpj +
                  "123456601\">" + identificacao + c.codigos + "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");
    EXPECT_NE(mensagens[0].find("</InfPedidoCancelamento><Signature "), std::string::npos);
  }
}

// Without a reason 2.01's cancellation stops before it is sent (2.00 sends none).
TEST_F(GovDigitalNaPrefeitura, ACancellationWithoutAReasonIsNotSent) {
  for (const char* versao : {"2.01"}) {
    SCOPED_TRACE(versao);
    Preparar(versao);
    TInfCancelamento inf = Cancelamento("");
    comp->nfse.CancelarNFSe(inf);
    EXPECT_EQ(Erros(comp->nfse.WebService().CancelaNFSe()),
              (Mensagens{{"X110", "Motivo do Cancelamento não informado."}}));
    // (the NFS-e may still be queried afterwards, as after every cancellation)
    for (const auto& r : comp->cidade.Servico.Requests()) EXPECT_NE(r.Path(), Caminho("CancelarNFSe"));
  }
}

// ---- The client ---------------------------------------------------------------------------------------------

// The answer escaped inside "outputXML" with prefixes, line breaks and its declaration: decoded
// first, then cleaned, so the prefixes the escaped text carried go too.
TEST_F(GovDigitalNaPrefeitura, TheReplyIsDecodedBeforeItIsCleaned) {
  Preparar("2.00");
  const std::string resposta =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ns2:EnviarLoteRpsResposta xmlns:ns2=\"x\">\r\n"
      "<ns2:Protocolo>P-1</ns2:Protocolo></ns2:EnviarLoteRpsResposta>";
  comp->cidade.ResponderCru(Caminho("Recepcionar"),
                      orvo::testing::RespostaCrua(
                          "text/xml", orvo::testing::RespostaSoap(11, "nfse:RecepcionarLoteRpsResponse",
                                                                  "xmlns:nfse=\"http://nfse.abrasf.org.br\"",
                                                                  "outputXML", resposta, Carga::Escapada)));
  TOrvoNFSeXWebserviceGovDigital200 cliente(comp->nfse, TMetodo::tmRecepcionar, comp->cidade.Url(Caminho("Recepcionar")), "POST",
                                            "text/xml");
  EXPECT_EQ(cliente.Recepcionar("<c/>", "<m/>"),
            "<EnviarLoteRpsResposta xmlns:ns2=\"x\"><Protocolo>P-1</Protocolo></EnviarLoteRpsResposta>");
}

// ---- The provider table -------------------------------------------------------------------------------------

// The component's provider when it serves the GovDigital row ALinha; null otherwise (both versions
// are the family's provider, told apart by their rows).
std::shared_ptr<TOrvoNFSeProviderGovDigital200> ProvedorDaLinha(TOrvoNFSeX& nfse,
                                                                const TOrvoNFSeProviderGovDigital200::TLinha& ALinha) {
  auto p = std::dynamic_pointer_cast<TOrvoNFSeProviderGovDigital200>(nfse.Provider());
  return p && &p->Linha() == &ALinha ? p : nullptr;
}

TEST(GovDigitalNoGerenciador, Versions200And201HaveTheirProvidersOthersNone) {
  TOrvoNFSeX nfse;
  nfse.SetProvedor(TnfseProvedor::proGovDigital, TVersaoNFSe::ve200);
  EXPECT_TRUE(ProvedorDaLinha(nfse, kLinhaGovDigital200));
  EXPECT_FALSE(ProvedorDaLinha(nfse, kLinhaGovDigital201));
  nfse.SetProvedor(TnfseProvedor::proGovDigital, TVersaoNFSe::ve201);
  EXPECT_TRUE(ProvedorDaLinha(nfse, kLinhaGovDigital201));
  for (const TVersaoNFSe v : {TVersaoNFSe::ve100, TVersaoNFSe::ve202, TVersaoNFSe::ve203, TVersaoNFSe::ve204}) {
    nfse.SetProvedor(TnfseProvedor::proGovDigital, v);
    EXPECT_FALSE(nfse.Provider()) << static_cast<int>(v);
  }
}

}  // namespace govdigital
}  // namespace
}  // namespace orvo::nfse::teste
