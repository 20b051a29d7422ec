// monitor/nfse/cidades_homologacao_nfse_test_support.h — the NFS-e cities of the local homologation
// service (`make sefaz-teste`), one per provider-version it serves: the municipality of the table,
// the example RPS the service writes for it, the send modes the city is tried with, and the city's
// code for an RPS it issued before. The service sets the monitor's settings from a row
// (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`); the program test of every provider-version
// runs each row through the monitor.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"

namespace orvo::monitor::teste {

struct CidadeNFSeDaHomologacao {
  nfse::TnfseProvedor provedor;
  nfse::TVersaoNFSe versao;
  bool apiPropria;
  const char* codigoIBGE;
  const char* nome;
  const char* exemplo;         // the example RPS the service writes beside its records
  const char* registros;       // the folder under sefaz-teste/ where the city keeps what it issued
                               // (empty: the city keeps nothing yet)
  // The monitor's "MetodoEnvio" values the city is tried with, the first one the one the service
  // sets: "0" (a synchronous batch, or one note per request where the provider has no batch), "1"
  // (the asynchronous batch).
  const char* metodosEnvio;
  const char* rpsJaInformado;  // what the city's refusal of an RPS issued before carries
  // The issuer's keys the city gave it, set in the settings (none when null): the access key, the
  // authorisation key, the secret phrase.
  const char* chaveAcesso = nullptr;
  const char* chaveAutoriz = nullptr;
  const char* fraseSecr = nullptr;
  // The city's reply to the send names the NFS-e (number, verification code) without the NFS-e
  // document, so there is no note file to save (Governa, Aspec, Bauhaus).
  bool semDocumentoNoEnvio = false;
  // A request the city refuses by its layout: the form's key given a value of this many characters,
  // beyond what the layout takes for the field it fills.
  const char* chaveAlemDoLeiaute = "Discriminacao";
  int tamanhoAlemDoLeiaute = 2100;
  // Where the layout gives no size the city enforces: the value of that key the city refuses
  // instead (an issuer it does not know, a document it takes for invalid...); none: the over-long
  // value above.
  const char* valorRecusado = nullptr;
};

}  // namespace orvo::monitor::teste

// Own layouts cities: their rows (after the row's type, which they use).
#include "monitor/nfse/cidades_leiautes_proprios_test_support.h"

namespace orvo::monitor::teste {

// Every city of the service, one per provider-version.
inline const std::vector<CidadeNFSeDaHomologacao>& CidadesNFSeDaHomologacao() {
  using nfse::TnfseProvedor;
  using nfse::TVersaoNFSe;
  static const std::vector<CidadeNFSeDaHomologacao> cidades = [] {
    std::vector<CidadeNFSeDaHomologacao> todas = {
      {TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve100, false, "3550308", "Sao Paulo/SP", "nfse-exemplo.ini", "nfse",
       "0", "E0014"},
      {TnfseProvedor::proSpeedGov, TVersaoNFSe::ve100, false, "2312908", "Sobral/CE", "nfse-speedgov-exemplo.ini",
       "nfse-speedgov", "1", "E10"},
      {TnfseProvedor::proISSFortaleza, TVersaoNFSe::ve100, false, "2304400", "Fortaleza/CE",
       "nfse-fortaleza-exemplo.ini", "nfse-fortaleza", "1", "E10"},
      {TnfseProvedor::proIPM, TVersaoNFSe::ve101, false, "4101507", "Arapongas/PR", "nfse-ipm-exemplo.ini", "nfse-ipm",
       "0", "00170"},
      {TnfseProvedor::proEL, TVersaoNFSe::ve100, false, "1100205", "Porto Velho/RO", "nfse-el-exemplo.ini", "nfse-el",
       "1", "E10"},
      {TnfseProvedor::proConam, TVersaoNFSe::ve100, false, "3506102", "Bebedouro/SP", "nfse-conam-exemplo.ini",
       "nfse-conam", "1", "E402", nullptr, nullptr, nullptr, false, "Discriminacao", 4001},
      {TnfseProvedor::proGoverna, TVersaoNFSe::ve100, false, "3170206", "Uberlandia/MG", "nfse-governa-exemplo.ini",
       "nfse-governa", "1", "", nfse::teste::CidadeGovernaDeTeste::kChaveAcesso, nullptr, nullptr, true,
       "Discriminacao", 101},
      // ABRASF 1.00 cities: the generic city of the family
      // (nfse/providers/cidade_abrasf1_generica_test_support.h), one row per provider-version, in a
      // municipality the built-in table gives the provider (Ginfes's Franca, kept from its first
      // city, the table gives SmarAPD).
      {TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false, "3516200", "Franca/SP", "nfse-ginfes-exemplo.ini", "ginfes",
       "1", "E10"},
      {TnfseProvedor::proDBSeller, TVersaoNFSe::ve100, false, "4319901", "Sapiranga/RS",
       "nfse-dbseller-exemplo.ini", "nfse-dbseller", "1", "E10"},
      {TnfseProvedor::proThema, TVersaoNFSe::ve100, false, "4205902", "Gaspar/SC", "nfse-thema-exemplo.ini",
       "nfse-thema", "1", "E10"},
      {TnfseProvedor::proBHISS, TVersaoNFSe::ve100, false, "3106200", "Belo Horizonte/MG",
       "nfse-bhiss-exemplo.ini", "nfse-bhiss", "1", "E10"},
      {TnfseProvedor::proISSCuritiba, TVersaoNFSe::ve100, false, "4106902", "Curitiba/PR",
       "nfse-curitiba-exemplo.ini", "nfse-curitiba", "1", "E10"},
      // ABRASF 2.0x cities: the rows of one generic city on one loopback server
      // (nfse/providers/cidades_abrasf2_linhas_test_support.h), the example RPS of each written by
      // the service ("nfse-<records folder>-exemplo.ini" beside Giss's and ISSNet's own).
      {TnfseProvedor::proGiss, TVersaoNFSe::ve204, false, "3518800", "Guarulhos/SP", "nfse-giss-exemplo.ini",
       "nfse-giss", "01", "E10"},
      {TnfseProvedor::proISSNet, TVersaoNFSe::ve204, false, "5002704", "Campo Grande/MS", "nfse-issnet-exemplo.ini",
       "nfse-issnet", "0", "E10"},
      {TnfseProvedor::proProdata, TVersaoNFSe::ve201, false, "5205109", "Catalao/GO", "nfse-prodata-exemplo.ini",
       "nfse-prodata", "01", "E10"},
      {TnfseProvedor::proTiplan, TVersaoNFSe::ve203, false, "3300100", "Angra dos Reis/RJ", "nfse-tiplan-exemplo.ini",
       "nfse-tiplan", "01", "E10"},
      {TnfseProvedor::proWebISS, TVersaoNFSe::ve202, false, "1100304", "Vilhena/RO", "nfse-webiss-exemplo.ini",
       "nfse-webiss", "01", "E10"},
      {TnfseProvedor::proMegaSoft, TVersaoNFSe::ve200, false, "5206503", "Crominia/GO", "nfse-megasoft-exemplo.ini",
       "nfse-megasoft", "0", "E10"},
      {TnfseProvedor::proLibre, TVersaoNFSe::ve204, false, "3167202", "Sete Lagoas/MG", "nfse-libre-exemplo.ini",
       "nfse-libre", "1", "E10"},
      {TnfseProvedor::proeReceita, TVersaoNFSe::ve202, false, "3132909", "Itamogi/MG", "nfse-ereceita-exemplo.ini",
       "nfse-ereceita", "01", "E10"},
      // End of the ABRASF 2.0x cities.
    };
    // Own layouts cities (monitor/nfse/cidades_leiautes_proprios_test_support.h).
    for (const CidadeNFSeDaHomologacao& c : CidadesLeiautesProprios()) todas.push_back(c);
    return todas;
  }();
  return cidades;
}

// The city of the municipality; none when the service serves no city there.
inline const CidadeNFSeDaHomologacao* CidadeNFSeDoMunicipio(std::string_view codigoIBGE) {
  for (const CidadeNFSeDaHomologacao& c : CidadesNFSeDaHomologacao())
    if (codigoIBGE == c.codigoIBGE) return &c;
  return nullptr;
}

// The city of the provider-version; none when the service serves no city of it.
inline const CidadeNFSeDaHomologacao* CidadeNFSeDoProvedor(nfse::TnfseProvedor provedor, nfse::TVersaoNFSe versao,
                                                          bool apiPropria) {
  for (const CidadeNFSeDaHomologacao& c : CidadesNFSeDaHomologacao())
    if (c.provedor == provedor && c.versao == versao && c.apiPropria == apiPropria) return &c;
  return nullptr;
}

// The monitor's [NFSe] settings for the city: the municipality, the multi-provider component, the
// homologation environment and the first send mode the city is tried with.
inline std::vector<std::pair<std::string, std::string>> AjustesNFSeDaCidade(const CidadeNFSeDaHomologacao& c) {
  std::vector<std::pair<std::string, std::string>> ajustes = {{"CodMunicipio", c.codigoIBGE},
                                                              {"UsarPadraoNac", "1"},
                                                              {"Ambiente", "1"},
                                                              {"MetodoEnvio", std::string(1, c.metodosEnvio[0])}};
  if (c.chaveAcesso) ajustes.emplace_back("WSChaveAcesso", c.chaveAcesso);
  if (c.chaveAutoriz) ajustes.emplace_back("WSChaveAutoriz", c.chaveAutoriz);
  if (c.fraseSecr) ajustes.emplace_back("WSFraseSecr", c.fraseSecr);
  return ajustes;
}

}  // namespace orvo::monitor::teste
