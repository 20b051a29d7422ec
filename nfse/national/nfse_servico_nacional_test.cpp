// Tests of the stand-in of the national NFS-e API (nfse_padrao_nacional_test_support.h) that
// the tests and the local homologation program issue against: the values it computes, what it
// refuses (over HTTPS, as a client posts it, and through the component), its numbering, the
// cancellation and the queries, and what it keeps across a restart.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "nfse/national/nfse_padrao_nacional_test_support.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;

// The key of the first NFS-e issued for the DPS of PreencherNota (São Paulo, a CNPJ, number 1 of
// December 2026, sequence 1).
constexpr const char* kPrimeiraChave = "35503081211222333000181000000000000126120000000012";
constexpr const char* kIdDps = "DPS355030821122233300018100001000000000000123";
// A well-formed key of a note never issued.
const std::string kChaveDesconhecida = "35503081211222333000181000000000009926120000000995";

struct Resposta {
  long status = 0;
  std::string corpo;
};

// A request as a client sends it: over HTTPS with the test company's client certificate.
Resposta Pedir(const std::string& metodo, const std::string& url, const std::string& corpo = "") {
  Resposta r;
  CURL* c = curl_easy_init();
  const std::string pki = TestPkiDir().string();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.c_str());
  curl_easy_setopt(c, CURLOPT_SSLCERT, (pki + "/company.pem").c_str());
  curl_easy_setopt(c, CURLOPT_SSLKEY, (pki + "/company.key").c_str());
  curl_easy_setopt(c, CURLOPT_CAINFO, (pki + "/ca.pem").c_str());
  curl_slist* cabecalhos = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos);
  if (metodo == "POST") curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t t, size_t n, void* s) {
    static_cast<std::string*>(s)->append(p, t * n);
    return t * n;
  });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.corpo);
  if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  curl_slist_free_all(cabecalhos);
  curl_easy_cleanup(c);
  return r;
}

// The code of the first message of an error reply.
std::string CodigoDoErro(const std::string& corpo) {
  std::smatch m;
  return std::regex_search(corpo, m, std::regex("\"codigo\":\"([^\"]*)\"")) ? m.str(1) : std::string();
}

// A DPS signed again (its old signature removed) with the certificate of that PKCS#12.
std::string Reassinar(std::string dps, const std::string& pfx = "company.pfx") {
  const size_t assinatura = dps.find("<Signature");
  if (assinatura != std::string::npos) dps.erase(assinatura, dps.find("</Signature>") + 12 - assinatura);
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  ssl.SetArquivoPFX((TestPkiDir() / pfx).string());
  return ssl.Assinar(dps, "DPS", "infDPS", "", "", "", "Id");
}

std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  const size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

class ServicoNacional : public ::testing::Test {
 protected:
  void SetUp() override { Preparar(); }
  void Preparar() {
    PrepararComponenteNacional(nfse(), pasta.path(), *servico);
    servico->AtenderEmissao();
  }

  // One DPS of PreencherNota with that number issued through the component (substituting the
  // note of that key when one is given): the reply.
  const TNFSeEmiteResponse& Emitir(const std::string& numero = "123", const std::string& substituida = "") {
    nfse().NotasFiscais().Clear();
    TNFSe& nota = nfse().NotasFiscais().New()->NFSe();
    PreencherNota(nota);
    nota.IdentificacaoRps.Numero = numero;
    if (!substituida.empty()) {
      nota.subst.chSubstda = substituida;
      nota.subst.cMotivo = TcMotivo::cmOutros;
      nota.subst.xMotivo = "Valor do servico corrigido";
    }
    nfse().Emitir("1", TmodoEnvio::meAutomatico, false);
    return nfse().WebService().Emite();
  }
  // The last DPS the stand-in received, as it was signed.
  std::string UltimaDps() {
    return TServicoNacionalDeTeste::Desempacotar(servico->Servidor.Requests().back(), "dpsXmlGZipB64");
  }
  static std::string Codigos(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " ";
    return texto;
  }
  const TNFSeEnviarEventoResponse& Cancelar(const std::string& chave, int pedido = 1) {
    TInfEvento evento;
    evento.pedRegEvento.tpAmb = 2;
    evento.pedRegEvento.verAplic = "Orvo-1.0";
    evento.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 0, 0);
    evento.pedRegEvento.chNFSe = chave;
    evento.pedRegEvento.nPedRegEvento = pedido;
    evento.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    evento.pedRegEvento.cMotivo = 1;
    evento.pedRegEvento.xMotivo = "Erro na emissao";
    nfse().EnviarEvento(evento);
    return nfse().WebService().EnviarEvento();
  }

  TOrvoNFSeX& nfse() { return *componente; }
  // The service started again on the same folder (on a new port), with a component of its own.
  void Reiniciar() {
    servico.reset();
    componente = std::make_unique<TOrvoNFSeX>();
    servico = std::make_unique<TServicoNacionalDeTeste>(*componente, registros.path());
    Preparar();
  }

  TempDir pasta, registros;
  std::unique_ptr<TOrvoNFSeX> componente = std::make_unique<TOrvoNFSeX>();
  std::unique_ptr<TServicoNacionalDeTeste> servico = std::make_unique<TServicoNacionalDeTeste>(*componente, registros.path());
};

TEST(ValoresDaNfse, TheEnvironmentComputesBaseIssWithholdingsAndNetValue) {
  struct Caso {
    const char* nome;
    std::function<void(TValores&)> dps;
    double vCalcDR, vBC, vISSQN, vTotalRet, vLiq;
  };
  using P = TtpRetPisCofins;
  for (const Caso& c : {
           Caso{"plain", [](TValores&) {}, 0, 1000, 50, 0, 1000},
           Caso{"both discounts", [](TValores& v) { v.DescontoIncondicionado = 50, v.DescontoCondicionado = 30; },
                0, 950, 47.5, 0, 920},
           Caso{"deduction amount", [](TValores& v) { v.ValorDeducoes = 200; }, 200, 800, 40, 0, 1000},
           Caso{"deduction percentage", [](TValores& v) { v.AliquotaDeducoes = 10; }, 100, 900, 45, 0, 1000},
           Caso{"ISS withheld by the taker",
                [](TValores& v) { v.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador; }, 0, 1000, 50, 50, 950},
           Caso{"federal withholdings",
                [](TValores& v) {
                  // PIS, COFINS and CSLL withheld together; the PIS and COFINS of the provider's own
                  // assessment are no withholding.
                  v.tribFed.tpRetPisCofins = P::trpcRetido;
                  v.tribFed.vRetCSLL = 46.5, v.tribFed.vPis = 6.5, v.tribFed.vCofins = 30;
                  v.tribFed.vRetIRRF = 15, v.tribFed.vRetCP = 110;
                },
                0, 1000, 50, 171.5, 828.5},
           Caso{"own PIS and COFINS only",
                [](TValores& v) {
                  v.tribFed.tpRetPisCofins = P::trpcNaoRetido;
                  v.tribFed.vPis = 6.5, v.tribFed.vCofins = 30;
                },
                0, 1000, 50, 0, 1000},
           Caso{"the DPS's own rate", [](TValores& v) { v.tribMun.pAliq = 2; }, 0, 1000, 20, 0, 1000},
           Caso{"no rate: the municipal parameter's", [](TValores& v) { v.tribMun.pAliq = 0; }, 0, 1000, 50, 0, 1000},
           Caso{"export: no ISS", [](TValores& v) { v.tribMun.tribISSQN = TtribISSQN::tiExportacao; }, 0, 0, 0, 0,
                1000},
           Caso{"benefit reducing the base by an amount",
                [](TValores& v) { v.tribMun.tpBM = TtpBM::tbReducaoBCvalor, v.tribMun.vRedBCBM = 100; }, 0, 900, 45,
                0, 1000},
           Caso{"benefit reducing the base by a percentage",
                [](TValores& v) {
                  v.DescontoIncondicionado = 200;
                  v.tribMun.tpBM = TtpBM::tbReducaoBCperc, v.tribMun.pRedBCBM = 50;
                },
                0, 400, 20, 0, 800},
           Caso{"exemption", [](TValores& v) { v.tribMun.tpBM = TtpBM::tbIsencao; }, 0, 0, 0, 0, 1000},
           Caso{"cents rounded", [](TValores& v) { v.ValorServicos = 333.33, v.tribMun.pAliq = 2.5; }, 0, 333.33,
                8.33, 0, 333.33},
       }) {
    SCOPED_TRACE(c.nome);
    TNFSe nota;
    nota.Servico.Valores.ValorServicos = 1000;
    nota.Servico.Valores.tribMun.pAliq = 5;
    nota.Servico.Valores.tribFed.tpRetPisCofins = P::trpiscofinscsllNaoRetido;
    c.dps(nota.Servico.Valores);
    const TValoresNfse v = CalcularValoresDaNfse(nota);
    EXPECT_DOUBLE_EQ(v.vCalcDR, c.vCalcDR);
    EXPECT_DOUBLE_EQ(v.BaseCalculo, c.vBC);
    EXPECT_DOUBLE_EQ(v.ValorIss, c.vISSQN);
    EXPECT_DOUBLE_EQ(v.vTotalRet, c.vTotalRet);
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, c.vLiq);
    EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorLiquidoNfse, c.vLiq);
  }
}

// Each DPS gets the issuer's next number; the NFS-e carries the computed values, is valid against
// the national schema and its signature (the environment's, over "infNFSe") verifies against the
// test CA; the same DPS again is refused with the duplicate code and the key of the note issued.
TEST_F(ServicoNacional, NotesAreNumberedValidSignedAndADpsIsConvertedOnce) {
  const TNFSeEmiteResponse& primeira = Emitir("123");
  EXPECT_EQ(Codigos(primeira.Erros), "");
  EXPECT_EQ(primeira.NumeroNota, "1");
  EXPECT_EQ(primeira.Link, kPrimeiraChave);
  const std::string nfseXml = nfse().NotasFiscais().Items(0)->XmlNfse();
  EXPECT_NE(nfseXml.find("<valores><vBC>950.00</vBC><pAliqAplic>2.00</pAliqAplic><vISSQN>19.00</vISSQN>"
                         "<vTotalRet>15.00</vTotalRet><vLiq>935.00</vLiq></valores>"),
            std::string::npos)
      << nfseXml;
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string erro;
  EXPECT_TRUE(ssl.Validar(nfseXml, (PastaSchemasNacional() / "NFSe_v1.01.xsd").string(), erro)) << erro;
  const fs::path arquivo = pasta / "nfse.xml";
  orvo::testing::WriteFileBytes(arquivo, nfseXml);
  const auto verificacao = orvo::testing::RunCommand(
      "xmlsec1 --verify --id-attr:Id " + std::string(kNsNacional) + ":infNFSe --node-xpath \"/*/*[local-name()="
      "'Signature']\" --trusted-pem " + (TestPkiDir() / "ca.pem").string() + " " + arquivo.string(), true);
  EXPECT_EQ(verificacao.status, 0) << verificacao.output;

  EXPECT_EQ(Emitir("124").NumeroNota, "2");
  const TNFSeEmiteResponse& repetida = Emitir("123");
  EXPECT_FALSE(repetida.Sucesso);
  ASSERT_EQ(Codigos(repetida.Erros), std::string(codigo::kDpsDuplicada) + " ");
  EXPECT_NE(repetida.Erros.Items(0)->Correcao.find(kPrimeiraChave), std::string::npos);
  EXPECT_EQ(Emitir("125").NumeroNota, "3");
}

// A DPS whose issuer gave neither name nor address gets them from the stand-in's register: in
// any municipality the NFS-e it returns names the issuer's municipality, state and a postal code,
// and is valid by the national NFS-e schema (which requires the issuer's postal code).
TEST_F(ServicoNacional, AnIssuerWithoutAnAddressGetsTheRegistersAndTheNoteIsValid) {
  ASSERT_EQ(Codigos(Emitir("123").Erros), "");
  // The provider issuing: its DPS names the issuer by its documents alone.
  const std::string semEndereco = UltimaDps();
  std::smatch prest;
  ASSERT_TRUE(std::regex_search(semEndereco, prest, std::regex("<prest>.*?</prest>"))) << semEndereco;
  ASSERT_EQ(prest.str().find("<end>"), std::string::npos) << prest.str();
  ASSERT_EQ(prest.str().find("<xNome>"), std::string::npos) << prest.str();
  const struct {
    const char* municipio;
    const char* uf;
    const char* cep;
  } casos[] = {
      {"3550308", "SP", "01001000"},  // the register's street in São Paulo
      {"2402600", "RN", "59000000"},
      {"4303905", "RS", "90000000"},
      {"1502400", "PA", "66000000"},
      {"5300108", "DF", "70000000"},
      {"3509502", "SP", "01000000"},
  };
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  int numero = 10;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.municipio);
    const std::string dps =
        Trocar(semEndereco, "<cLocEmi>3550308</cLocEmi>", std::string("<cLocEmi>") + caso.municipio + "</cLocEmi>");
    const std::string nota = servico->NfseDoDps(dps, std::to_string(++numero));
    std::smatch emit;
    ASSERT_TRUE(std::regex_search(nota, emit, std::regex("<emit>.*?</emit>"))) << nota;
    EXPECT_NE(emit.str().find(std::string("<cMun>") + caso.municipio + "</cMun><UF>" + caso.uf + "</UF><CEP>" +
                              caso.cep + "</CEP>"),
              std::string::npos)
        << emit.str();
    std::string erro;
    EXPECT_TRUE(ssl.Validar(nota, (PastaSchemasNacional() / "NFSe_v1.01.xsd").string(), erro)) << erro;
  }
}

// What the environment refuses, posted as a client posts it: each refusal with its code, status
// 400, and nothing issued for the DPS.
TEST_F(ServicoNacional, RefusesWhatTheEnvironmentRefuses) {
  ASSERT_TRUE(Emitir("123").Sucesso);
  const std::string valida = Trocar(UltimaDps(), "<nDPS>123</nDPS>", "<nDPS>130</nDPS>");
  const std::string id130 = "DPS355030821122233300018100001000000000000130";
  const std::string dps = Reassinar(Trocar(valida, kIdDps, id130));
  struct Caso {
    const char* nome;
    std::string corpo;
    const char* codigo;
  };
  const auto corpo = [](const std::string& xml) { return "{\"dpsXmlGZipB64\":\"" + EmpacotarNacional(xml) + "\"}"; };
  for (const Caso& c : {
           Caso{"a value changed after signing", corpo(Trocar(dps, "<vServ>1000.00</vServ>", "<vServ>10.00</vServ>")),
                codigo::kAssinatura},
           Caso{"signed by an expired certificate", corpo(Reassinar(dps, "expired.pfx")), codigo::kAssinatura},
           Caso{"production environment", corpo(Reassinar(Trocar(dps, "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>"))),
                codigo::kAmbiente},
           Caso{"no competence date", corpo(Reassinar(Trocar(dps, "<dCompet>2026-12-14</dCompet>", ""))),
                codigo::kEsquema},
           Caso{"an Id of another number", corpo(Reassinar(Trocar(dps, "<nDPS>130</nDPS>", "<nDPS>131</nDPS>"))),
                codigo::kIdentificador},
           Caso{"an Id of another issuer",
                corpo(Reassinar(Trocar(Trocar(dps, id130, "DPS355030821144477700016100001000000000000130"),
                                       "<CNPJ>11222333000181</CNPJ>", "<CNPJ>11222333000181</CNPJ>"))),
                codigo::kIdentificador},
           Caso{"not the packed DPS", "{\"dpsXmlGZipB64\":\"bm8gZ3ppcA==\"}", codigo::kCorpo},
       }) {
    SCOPED_TRACE(c.nome);
    const Resposta r = Pedir("POST", servico->Base() + "/nfse", c.corpo);
    EXPECT_EQ(r.status, 400) << r.corpo;
    EXPECT_EQ(CodigoDoErro(r.corpo), c.codigo) << r.corpo;
  }
  EXPECT_EQ(Pedir("GET", servico->Base() + "/dps/" + id130).status, 404);
  // The DPS itself, untouched, is issued: the next number.
  const Resposta aceita = Pedir("POST", servico->Base() + "/nfse", corpo(dps));
  EXPECT_EQ(aceita.status, 201) << aceita.corpo;
  EXPECT_NE(aceita.corpo.find("\"chaveAcesso\":\"35503081211222333000181000000000000226"), std::string::npos) << aceita.corpo;
}

// A cancellation is registered only for a note issued here, by its issuer, once; the queries by
// key, by DPS id and of its events answer from what was issued.
TEST_F(ServicoNacional, CancelsOnlyANoteItIssuedOnceAndAnswersTheQueries) {
  ASSERT_TRUE(Emitir("123").Sucesso);
  struct Caso {
    const char* nome;
    std::string chave, cnpjAutor;
    int pedido;
    const char* codigo;  // empty: registered
  };
  for (const Caso& c : {
           Caso{"a key never issued", kChaveDesconhecida, "11.222.333/0001-81", 1, codigo::kNfseDesconhecida},
           Caso{"another issuer", kPrimeiraChave, "11.444.777/0001-61", 1, codigo::kAutor},
           Caso{"the issuer", kPrimeiraChave, "11.222.333/0001-81", 1, ""},
           Caso{"the same request again", kPrimeiraChave, "11.222.333/0001-81", 1, codigo::kEventoRepetido},
           Caso{"a second cancellation", kPrimeiraChave, "11.222.333/0001-81", 2, codigo::kNfseCancelada},
       }) {
    SCOPED_TRACE(c.nome);
    nfse().Configuracoes().Geral().Emitente.CNPJ = c.cnpjAutor;
    const TNFSeEnviarEventoResponse& r = Cancelar(c.chave, c.pedido);
    EXPECT_EQ(Codigos(r.Erros), *c.codigo ? std::string(c.codigo) + " " : "");
    EXPECT_EQ(r.SucessoCanc, !*c.codigo);
  }

  nfse().ConsultarNFSePorChave(kPrimeiraChave);
  EXPECT_EQ(Codigos(nfse().WebService().ConsultaNFSe().Erros), "");
  EXPECT_NE(nfse().WebService().ConsultaNFSe().XmlRetorno().find("<nNFSe>1</nNFSe>"), std::string::npos);
  nfse().ConsultarNFSePorChave(kChaveDesconhecida);
  EXPECT_EQ(Codigos(nfse().WebService().ConsultaNFSe().Erros), std::string(codigo::kNfseDesconhecida) + " ");
  const Resposta porDps = Pedir("GET", servico->Base() + "/dps/" + kIdDps);
  EXPECT_EQ(porDps.status, 200);
  EXPECT_NE(porDps.corpo.find(std::string("\"chaveAcesso\":\"") + kPrimeiraChave + "\""), std::string::npos);
  for (const int pedido : {0, 1}) {
    SCOPED_TRACE(pedido);
    nfse().ConsultarEvento(kPrimeiraChave, TtpEvento::teCancelamento, pedido);
    const auto& eventos = nfse().WebService().ConsultarEvento();
    EXPECT_EQ(Codigos(eventos.Erros), "");
    EXPECT_TRUE(eventos.SucessoCanc);
    EXPECT_EQ(eventos.idNota, kPrimeiraChave);
  }
}

// A substitute DPS replaces a note of the same issuer still in force: the new note is issued and
// the environment registers the old one's cancellation by substitution, which no cancellation and
// no second substitution follow.
TEST_F(ServicoNacional, ASubstituteDpsCancelsTheNoteItReplacesOnce) {
  ASSERT_TRUE(Emitir("123").Sucesso);
  struct Caso {
    const char* nome;
    std::string numero, substituida;
    const char* codigo;  // empty: issued
  };
  for (const Caso& c : {
           Caso{"a key never issued", "124", kChaveDesconhecida, codigo::kNfseDesconhecida},
           Caso{"the note in force", "125", kPrimeiraChave, ""},
           Caso{"the note already substituted", "126", kPrimeiraChave, codigo::kNfseCancelada},
       }) {
    SCOPED_TRACE(c.nome);
    const TNFSeEmiteResponse& r = Emitir(c.numero, c.substituida);
    EXPECT_EQ(Codigos(r.Erros), *c.codigo ? std::string(c.codigo) + " " : "");
    EXPECT_EQ(r.Sucesso, !*c.codigo);
  }
  nfse().ConsultarEvento(kPrimeiraChave, TtpEvento::teCancelamentoSubstituicao, 1);
  const auto& eventos = nfse().WebService().ConsultarEvento();
  EXPECT_EQ(Codigos(eventos.Erros), "");
  EXPECT_EQ(eventos.tpEvento, TtpEvento::teCancelamentoSubstituicao);
  EXPECT_NE(eventos.XmlRetorno().find("<chSubstituta>35503081211222333000181000000000000226"), std::string::npos)
      << eventos.XmlRetorno();
  // The event as the environment registers it: valid against the national schema.
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string erro;
  EXPECT_TRUE(ssl.Validar(eventos.XmlRetorno(), (PastaSchemasNacional() / "evento_v1.01.xsd").string(), erro)) << erro;
  EXPECT_EQ(Codigos(Cancelar(kPrimeiraChave).Erros), std::string(codigo::kNfseCancelada) + " ");
}

// What it issued and registered outlives a restart on the same folder: the queries find it, the
// same DPS is still refused, numbering goes on.
TEST_F(ServicoNacional, WhatItIssuedOutlivesARestart) {
  ASSERT_TRUE(Emitir("123").Sucesso);
  ASSERT_EQ(Codigos(Cancelar(kPrimeiraChave).Erros), "");
  Reiniciar();
  EXPECT_EQ(Pedir("GET", servico->Base() + "/nfse/" + kChaveDesconhecida).status, 404);
  const Resposta nota = Pedir("GET", servico->Base() + "/nfse/" + kPrimeiraChave);
  EXPECT_EQ(nota.status, 200) << nota.corpo;
  EXPECT_EQ(Pedir("GET", servico->Base() + "/nfse/" + kPrimeiraChave + "/eventos/101101").status, 200);
  EXPECT_EQ(Codigos(Emitir("123").Erros), std::string(codigo::kDpsDuplicada) + " ");
  EXPECT_EQ(Codigos(Cancelar(kPrimeiraChave, 2).Erros), std::string(codigo::kNfseCancelada) + " ");
  EXPECT_EQ(Emitir("124").NumeroNota, "2");
}

// A record that does not read whole (a note or an event cut short, as an in-place write killed
// midway would leave it) stops the restart naming its file, and is left as it is: a note taken
// for absent would be issued again for the same DPS.
TEST_F(ServicoNacional, ARecordCutShortStopsTheRestart) {
  ASSERT_TRUE(Emitir("123").Sucesso);
  ASSERT_EQ(Codigos(Cancelar(kPrimeiraChave).Erros), "");
  const fs::path nota = registros.path() / (std::string(kPrimeiraChave) + "-nfse.xml");
  fs::path evento;
  for (const auto& e : fs::directory_iterator(registros.path()))
    if (e.path().filename().string().ends_with("-evento.xml")) evento = e.path();
  ASSERT_FALSE(evento.empty());
  for (const fs::path& arquivo : {nota, evento}) {
    SCOPED_TRACE(arquivo.filename().string());
    const std::string inteiro = orvo::testing::ReadFileBytes(arquivo);
    orvo::testing::WriteFileBytes(arquivo, inteiro.substr(0, inteiro.size() - 20));
    const std::string erro = orvo::testing::ExceptionMessage([&] { Reiniciar(); });
    EXPECT_NE(erro.find(arquivo.string()), std::string::npos) << erro;
    EXPECT_EQ(orvo::testing::ReadFileBytes(arquivo), inteiro.substr(0, inteiro.size() - 20));
    orvo::testing::WriteFileBytes(arquivo, inteiro);
  }
  Reiniciar();
  EXPECT_EQ(Codigos(Emitir("123").Erros), std::string(codigo::kDpsDuplicada) + " ");
}

}  // namespace
}  // namespace orvo::nfse::teste
