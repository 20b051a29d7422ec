// monitor/nfse/cidades_homologacao_nfse_test_support.h — the NFS-e cities of the local homologation
// service (`make sefaz-teste`), one per provider-version it serves: the municipality of the table,
// the example RPS the service writes for it, the send modes the city is tried with, and the city's
// code for an RPS it issued before. The service sets the monitor's settings from a row
// (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`); the program test of every provider-version
// runs each row through the monitor.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/providers/aspec/cidade_aspec_test_support.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/cidades_api_propria_linhas_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_d_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_b_test_support.h"
#include "nfse/providers/eiss/cidade_eiss_test_support.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"
#include "nfse/providers/kalana/cidade_kalana_test_support.h"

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
  // The city hall's CNPJ the provider's queries carry, set in the settings (none when null).
  const char* cnpjPrefeitura = nullptr;
  // The city checks the web-service login only at the query that brings the note after the send
  // (WebFisco's homologation send carries none): a wrong login is refused after the city issued
  // the RPS, whose number is then spent.
  bool loginSoNaConsulta = false;
  // The provider's reply to a send it took names no note and the provider offers no query of one
  // (eISS answers its import with an empty object): the send is answered as a batch the provider
  // received without a note ("OK: NFS-e: lote <n> recebido pelo provedor <name>, que não devolve o
  // número da NFS-e…"), never "Sucesso=1" with a number, and the request and the reply of the
  // exchange are saved in the program folder as they went and came.
  bool semNotaNaResposta = false;
  // The provider's layout carries no RPS number (RLZ's own "nota"): the city cannot tell the same
  // RPS sent again from a new one, so the same RPS again is issued as a new note, its number after
  // the last one, where any other row is refused.
  bool semNumeroDoRps = false;
};

}  // namespace orvo::monitor::teste

// Own layouts cities: their rows (after the row's type, which they use).
#include "monitor/nfse/cidades_leiautes_proprios_test_support.h"
#include "monitor/nfse/cidades_leiautes_proprios_b_test_support.h"
// Monitor-road cities: their rows (after the row's type, which they use).
#include "monitor/nfse/cidades_estradas_homologacao_test_support.h"

namespace orvo::monitor::teste {

// Every city of the service, one per provider-version.
inline const std::vector<CidadeNFSeDaHomologacao>& CidadesNFSeDaHomologacao() {
  using nfse::TnfseProvedor;
  using nfse::TVersaoNFSe;
  static const std::vector<CidadeNFSeDaHomologacao> cidades = {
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
      {TnfseProvedor::proConam, TVersaoNFSe::ve100, false, "3523602", "Itirapina/SP", "nfse-conam-exemplo.ini",
       "nfse-conam", "1", "E402", nullptr, nullptr, nullptr, false, "Discriminacao", 4001},
      {TnfseProvedor::proGoverna, TVersaoNFSe::ve100, false, "3170206", "Uberlandia/MG", "nfse-governa-exemplo.ini",
       "nfse-governa", "1", "", nfse::teste::CidadeGovernaDeTeste::kChaveAcesso, nullptr, nullptr, true,
       "Discriminacao", 101},
      // ABRASF 1.00 cities: the generic city of the family
      // (nfse/providers/cidade_abrasf1_generica_test_support.h), one row per provider-version, in a
      // municipality the built-in table gives the provider (Ginfes's Amparo).
      {TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false, "3501905", "Amparo/SP", "nfse-ginfes-exemplo.ini", "ginfes",
       "1", "E10"},
      {TnfseProvedor::proDBSeller, TVersaoNFSe::ve100, false, "4319901", "Sapiranga/RS",
       "nfse-dbseller-exemplo.ini", "nfse-dbseller", "1", "E10"},
      {TnfseProvedor::proThema, TVersaoNFSe::ve100, false, "4205902", "Gaspar/SC", "nfse-thema-exemplo.ini",
       "nfse-thema", "1", "E10"},
      {TnfseProvedor::proBHISS, TVersaoNFSe::ve100, false, "3106200", "Belo Horizonte/MG",
       "nfse-bhiss-exemplo.ini", "nfse-bhiss", "10", "E10"},
      {TnfseProvedor::proISSCuritiba, TVersaoNFSe::ve100, false, "4106902", "Curitiba/PR",
       "nfse-curitiba-exemplo.ini", "nfse-curitiba", "1", "E10"},
      // ABRASF 1.00 cities (group "ABRASF 1.00"): the generic city's rows of
      // nfse/providers/cidades_abrasf1_linhas_test_support.h, each in a municipality the built-in
      // table gives its provider-version.
      {TnfseProvedor::proAbaco, TVersaoNFSe::ve100, false, "1302603", "Manaus/AM", "nfse-abaco-exemplo.ini",
       "nfse-abaco", "1", "E10"},
      {TnfseProvedor::proISSNet, TVersaoNFSe::ve100, false, "1501303", "Barcarena/PA", "nfse-issnet100-exemplo.ini",
       "nfse-issnet100", "1", "E10"},
      {TnfseProvedor::proWebISS, TVersaoNFSe::ve100, false, "1100049", "Cacoal/RO", "nfse-webiss100-exemplo.ini",
       "nfse-webiss100", "1", "E10"},
      {TnfseProvedor::proISSSalvador, TVersaoNFSe::ve100, false, "2927408", "Salvador/BA",
       "nfse-salvador-exemplo.ini", "nfse-salvador", "1", "E10"},
      {TnfseProvedor::proMetropolisWeb, TVersaoNFSe::ve100, false, "2913606", "Ilheus/BA",
       "nfse-metropolisweb-exemplo.ini", "nfse-metropolisweb", "1", "E10"},
      {TnfseProvedor::proTinus, TVersaoNFSe::ve100, false, "2403251", "Parnamirim/RN", "nfse-tinus-exemplo.ini",
       "nfse-tinus", "1", "E10"},
      // Publica's schema takes a description of up to 10,000 characters.
      {TnfseProvedor::proPublica, TVersaoNFSe::ve100, false, "4200754", "Alto Bela Vista/SC", "nfse-publica-exemplo.ini",
       "nfse-publica", "10", "E10", nullptr, nullptr, nullptr, false, "Discriminacao", 10001},
      {TnfseProvedor::proTiplan, TVersaoNFSe::ve100, false, "3302403", "Macae/RJ", "nfse-tiplan100-exemplo.ini",
       "nfse-tiplan100", "1", "E10"},
      {TnfseProvedor::proISSRio, TVersaoNFSe::ve100, false, "3304557", "Rio de Janeiro/RJ", "nfse-rio-exemplo.ini",
       "nfse-rio", "01", "E10"},
      {TnfseProvedor::proISSNatal, TVersaoNFSe::ve100, false, "2408102", "Natal/RN", "nfse-natal-exemplo.ini",
       "nfse-natal", "1", "E10"},
      // Provider-versions the built-in table gives no municipality: a municipality of Tocantins it
      // serves with no provider, the city's own section naming provider, version and addresses.
      {TnfseProvedor::proBetha, TVersaoNFSe::ve100, false, "1722107", "Xambioa/TO", "nfse-betha100-exemplo.ini",
       "nfse-betha100", "1", "E10"},
      {TnfseProvedor::proPronim, TVersaoNFSe::ve100, false, "1722081", "Wanderlandia/TO", "nfse-pronim100-exemplo.ini",
       "nfse-pronim100", "1", "E10"},
      {TnfseProvedor::proGovBR, TVersaoNFSe::ve100, false, "1721208", "Tocantinopolis/TO", "nfse-govbr-exemplo.ini",
       "nfse-govbr", "1", "E10"},
      {TnfseProvedor::proLexsom, TVersaoNFSe::ve100, false, "1720903", "Taguatinga/TO", "nfse-lexsom-exemplo.ini",
       "nfse-lexsom", "1", "E10"},
      {TnfseProvedor::proISSSJP, TVersaoNFSe::ve100, false, "1720937", "Taipas do Tocantins/TO",
       "nfse-isssjp-exemplo.ini", "nfse-isssjp", "1", "E10"},
      {TnfseProvedor::proISSRecife, TVersaoNFSe::ve100, false, "1720978", "Talisma/TO", "nfse-issrecife-exemplo.ini",
       "nfse-issrecife", "1", "E10"},
      // The same, in municipalities of Maranhao.
      {TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve100, false, "2100105", "Afonso Cunha/MA",
       "nfse-siltecnologia100-exemplo.ini", "nfse-siltecnologia100", "1", "E10"},
      {TnfseProvedor::proDSF, TVersaoNFSe::ve100, false, "2100709", "Anajatuba/MA", "nfse-dsf100-exemplo.ini",
       "nfse-dsf100", "1", "E10"},
      {TnfseProvedor::proAbaco, TVersaoNFSe::ve101, false, "1721307", "Tupiratins/TO", "nfse-abaco101-exemplo.ini",
       "nfse-abaco101", "1", "E10"},
      {TnfseProvedor::proTinus, TVersaoNFSe::ve101, false, "1721257", "Tupirama/TO", "nfse-tinus101-exemplo.ini",
       "nfse-tinus101", "1", "E10"},
      // SimplISS 1.00 in a municipality the built-in table gives it; the others in municipalities of
      // Piaui the built-in table serves with no provider.
      {TnfseProvedor::proSimplISS, TVersaoNFSe::ve100, false, "3148103", "Patrocinio/MG",
       "nfse-simpliss100-exemplo.ini", "nfse-simpliss100", "1", "E10"},
      {TnfseProvedor::proFISSLex, TVersaoNFSe::ve100, false, "2206720", "Nazaria/PI", "nfse-fisslex-exemplo.ini",
       "nfse-fisslex", "1", "E10"},
      {TnfseProvedor::proCIGA, TVersaoNFSe::ve100, false, "2206753", "Nossa Senhora de Nazare/PI",
       "nfse-ciga-exemplo.ini", "nfse-ciga", "1", "E10"},
      {TnfseProvedor::progeNFe, TVersaoNFSe::ve100, false, "2206803", "Nossa Senhora dos Remedios/PI",
       "nfse-genfe-exemplo.ini", "nfse-genfe", "1", "E10"},
      {TnfseProvedor::proKalana, TVersaoNFSe::ve100, false, "2206951", "Novo Santo Antonio/PI",
       "nfse-kalana-exemplo.ini", "nfse-kalana", "1", "E10", nfse::teste::kalana_cidade::kChaveAcesso},
      // Contass (DBSeller's service under its name) in a municipality of Amapa the built-in table
      // serves with no provider.
      {TnfseProvedor::proContass, TVersaoNFSe::ve100, false, "1600253", "Itaubal/AP", "nfse-contass-exemplo.ini",
       "nfse-contass", "1", "E10"},
      // SH3 (one class for every version, on ABRASF 2.00): a row of the ABRASF 2.0x cities.
      {TnfseProvedor::proSH3, TVersaoNFSe::ve100, false, "3105905", "Barroso/MG", "nfse-sh3-exemplo.ini", "nfse-sh3",
       "10", "E10"},
      // End of the ABRASF 1.00 cities (group "ABRASF 1.00").
      // ABRASF 2.0x cities: the rows of one generic city on one loopback server
      // (nfse/providers/cidades_abrasf2_linhas_test_support.h), the example RPS of each written by
      // the service ("nfse-<records folder>-exemplo.ini" beside Giss's and ISSNet's own).
      {TnfseProvedor::proGiss, TVersaoNFSe::ve204, false, "3525904", "Jundiai/SP", "nfse-giss-exemplo.ini",
       "nfse-giss", "01", "E10"},
      {TnfseProvedor::proISSNet, TVersaoNFSe::ve204, false, "5002704", "Campo Grande/MS", "nfse-issnet-exemplo.ini",
       "nfse-issnet", "01", "E10"},
      {TnfseProvedor::proProdata, TVersaoNFSe::ve201, false, "5205109", "Catalao/GO", "nfse-prodata-exemplo.ini",
       "nfse-prodata", "01", "E10"},
      {TnfseProvedor::proTiplan, TVersaoNFSe::ve203, false, "3300100", "Angra dos Reis/RJ", "nfse-tiplan-exemplo.ini",
       "nfse-tiplan", "01", "E10"},
      {TnfseProvedor::proWebISS, TVersaoNFSe::ve202, false, "1100304", "Vilhena/RO", "nfse-webiss-exemplo.ini",
       "nfse-webiss", "01", "E10"},
      {TnfseProvedor::proMegaSoft, TVersaoNFSe::ve200, false, "5212600", "Mairipotaba/GO", "nfse-megasoft-exemplo.ini",
       "nfse-megasoft", "0", "E10"},
      {TnfseProvedor::proLibre, TVersaoNFSe::ve204, false, "3167202", "Sete Lagoas/MG", "nfse-libre-exemplo.ini",
       "nfse-libre", "1", "E10"},
      {TnfseProvedor::proeReceita, TVersaoNFSe::ve202, false, "3132909", "Itamogi/MG", "nfse-ereceita-exemplo.ini",
       "nfse-ereceita", "01", "E10"},
      // End of the ABRASF 2.0x cities.
      // ABRASF 2.0x C cities: provider-versions the built-in table gives no municipality, each in a
      // municipality of Tocantins the built-in table serves with no provider, its section in the
      // service's table naming the provider and version
      // (nfse/providers/cidades_abrasf2_linhas_c_test_support.h).
      {TnfseProvedor::proADPM, TVersaoNFSe::ve203, false, "1700400", "Almas/TO", "nfse-adpm-exemplo.ini", "nfse-adpm",
       "01", "E10"},
      {TnfseProvedor::proISSCamacari, TVersaoNFSe::ve201, false, "1700350", "Alianca do Tocantins/TO",
       "nfse-isscamacari-exemplo.ini", "nfse-isscamacari", "01", "E10"},
      {TnfseProvedor::proGestaoISS, TVersaoNFSe::ve202, false, "1700707", "Alvorada/TO", "nfse-gestaoiss-exemplo.ini",
       "nfse-gestaoiss", "01", "E10"},
      {TnfseProvedor::proDeISS, TVersaoNFSe::ve203, false, "1701051", "Angico/TO", "nfse-deiss-exemplo.ini",
       "nfse-deiss", "01", "E10"},
      {TnfseProvedor::proGovDigital, TVersaoNFSe::ve201, false, "1701309", "Aragominas/TO",
       "nfse-govdigital201-exemplo.ini", "nfse-govdigital201", "01", "E10"},
      {TnfseProvedor::proISSe, TVersaoNFSe::ve201, false, "1701903", "Araguacema/TO", "nfse-isse-exemplo.ini",
       "nfse-isse", "01", "E10"},
      {TnfseProvedor::proEtherium, TVersaoNFSe::ve204, false, "1702208", "Araguatins/TO",
       "nfse-etherium204-exemplo.ini", "nfse-etherium204", "01", "E10"},
      {TnfseProvedor::proFuturize, TVersaoNFSe::ve202, false, "1702307", "Arapoema/TO", "nfse-futurize-exemplo.ini",
       "nfse-futurize", "0", "E10"},
      {TnfseProvedor::proFisco, TVersaoNFSe::ve203, false, "1702406", "Arraias/TO", "nfse-fisco-exemplo.ini",
       "nfse-fisco", "10", "E10"},
      {TnfseProvedor::proIsaneto, TVersaoNFSe::ve203, false, "1703909", "Caseara/TO", "nfse-isaneto-exemplo.ini",
       "nfse-isaneto", "01", "E10"},
      {TnfseProvedor::proGovDigital, TVersaoNFSe::ve200, false, "1705557", "Combinado/TO",
       "nfse-govdigital200-exemplo.ini", "nfse-govdigital200", "01", "E10"},
      {TnfseProvedor::proEtherium, TVersaoNFSe::ve203, false, "1712009", "Lajeado/TO", "nfse-etherium203-exemplo.ini",
       "nfse-etherium203", "10", "E10"},
      // End of the ABRASF 2.0x C cities.
      // ABRASF 2.0x D cities: provider-versions the built-in table gives no municipality, each in a
      // municipality the built-in table serves with no provider, its section in the service's table
      // file naming the provider and the version
      // (nfse/providers/cidades_abrasf2_linhas_d_test_support.h).
      {TnfseProvedor::proISSPortoVelho, TVersaoNFSe::ve200, false, "2204501", "Guadalupe/PI",
       "nfse-issportovelho-exemplo.ini", "nfse-issportovelho", "01", "E10"},
      {TnfseProvedor::proISSLegal, TVersaoNFSe::ve203, false, "2204550", "Guaribas/PI", "nfse-isslegal-exemplo.ini",
       "nfse-isslegal", "01", "E10", nullptr, nfse::teste::kChaveAutorizISSLegal},
      {TnfseProvedor::proPRODAUB, TVersaoNFSe::ve204, false, "2204659", "Ilha Grande/PI",
       "nfse-prodaub-exemplo.ini", "nfse-prodaub", "01", "E10"},
      {TnfseProvedor::proSintese, TVersaoNFSe::ve204, false, "2204709", "Inhuma/PI",
       "nfse-sintese-exemplo.ini", "nfse-sintese", "01", "E10"},
      {TnfseProvedor::proSisPMJP, TVersaoNFSe::ve202, false, "2205102", "Itaueira/PI",
       "nfse-sispmjp-exemplo.ini", "nfse-sispmjp", "01", "E10"},
      {TnfseProvedor::proSysISS, TVersaoNFSe::ve202, false, "2205250", "Jardim do Mulato/PI", "nfse-sysiss-exemplo.ini",
       "nfse-sysiss", "01", "E10"},
      {TnfseProvedor::proSudoeste, TVersaoNFSe::ve202, false, "2205300", "Jerumenha/PI",
       "nfse-sudoeste-exemplo.ini", "nfse-sudoeste", "01", "E10"},
      {TnfseProvedor::proSSInformatica, TVersaoNFSe::ve203, false, "2205409", "Joaquim Pires/PI",
       "nfse-ssinformatica-exemplo.ini", "nfse-ssinformatica", "01", "E10"},
      {TnfseProvedor::proSaatri, TVersaoNFSe::ve201, false, "2205458", "Joca Marques/PI",
       "nfse-saatri201-exemplo.ini", "nfse-saatri201", "01", "E10"},
      {TnfseProvedor::proSaatri, TVersaoNFSe::ve203, false, "2205532", "Jurema/PI", "nfse-saatri203-exemplo.ini",
       "nfse-saatri203", "01", "E10"},
      {TnfseProvedor::proPronim, TVersaoNFSe::ve202, false, "2205557", "Lagoa Alegre/PI",
       "nfse-pronim202-exemplo.ini", "nfse-pronim202", "01", "E10"},
      {TnfseProvedor::proPronim, TVersaoNFSe::ve203, false, "2205607", "Landri Sales/PI",
       "nfse-pronim203-exemplo.ini", "nfse-pronim203", "01", "E10"},
      {TnfseProvedor::proSimplISS, TVersaoNFSe::ve203, false, "2205854", "Madeiro/PI",
       "nfse-simpliss203-exemplo.ini", "nfse-simpliss203", "10", "E10"},
      {TnfseProvedor::proRLZ, TVersaoNFSe::ve203, false, "2206001", "Marcos Parente/PI", "nfse-rlz203-exemplo.ini",
       "nfse-rlz203", "01", "E10"},
      {TnfseProvedor::proSilTecnologia, TVersaoNFSe::ve203, false, "2206209", "Miguel Alves/PI",
       "nfse-siltecnologia203-exemplo.ini", "nfse-siltecnologia203", "01", "E10"},
      {TnfseProvedor::proVirtual, TVersaoNFSe::ve202, false, "2206407", "Monsenhor Gil/PI",
       "nfse-virtual-exemplo.ini", "nfse-virtual", "01", "E10"},
      {TnfseProvedor::proAEG, TVersaoNFSe::ve202, false, "2100956", "Arame/MA", "nfse-aeg-exemplo.ini", "nfse-aeg", "01",
       "E10", nfse::teste::kChaveAcessoAEG, nfse::teste::kChaveAutorizAEG},
      // End of the ABRASF 2.0x D cities.
      // ABRASF 2.0x A cities: rows of the same generic city
      // (nfse/providers/cidades_abrasf2_linhas_a_test_support.h), each in a municipality the built-in
      // table gives its provider-version.
      {TnfseProvedor::proBetha, TVersaoNFSe::ve202, false, "1200203", "Cruzeiro do Sul/AC", "nfse-betha-exemplo.ini",
       "nfse-betha", "01", "E10"},
      {TnfseProvedor::proFiorilli, TVersaoNFSe::ve200, false, "1301902", "Itacoatiara/AM", "nfse-fiorilli-exemplo.ini",
       "nfse-fiorilli", "01", "E10"},
      {TnfseProvedor::proCoplan, TVersaoNFSe::ve201, false, "5105200", "Juscimeira/MT", "nfse-coplan-exemplo.ini",
       "nfse-coplan", "01", "E10"},
      {TnfseProvedor::proABase, TVersaoNFSe::ve201, false, "4303301", "Caibate/RS", "nfse-abase-exemplo.ini",
       "nfse-abase", "1", "E10"},
      {TnfseProvedor::proAdm, TVersaoNFSe::ve201, false, "2914703", "Itaberaba/BA", "nfse-adm-exemplo.ini", "nfse-adm",
       "01", "E10", nfse::teste::kChaveAcessoAdm, nfse::teste::kChaveAutorizAdm},
      {TnfseProvedor::proActcon, TVersaoNFSe::ve202, false, "3101508", "Alem Paraiba/MG", "nfse-actcon-exemplo.ini",
       "nfse-actcon", "01", "E10"},
      {TnfseProvedor::proAbaco, TVersaoNFSe::ve204, false, "3144805", "Nova Lima/MG", "nfse-abaco-exemplo.ini",
       "nfse-abaco", "1", "E10"},
      {TnfseProvedor::proDesenvolve, TVersaoNFSe::ve203, false, "1505502", "Paragominas/PA",
       "nfse-desenvolve-exemplo.ini", "nfse-desenvolve", "01", "E10"},
      {TnfseProvedor::proAsten, TVersaoNFSe::ve202, false, "4314407", "Pelotas/RS", "nfse-asten-exemplo.ini",
       "nfse-asten", "01", "E10", nullptr, nfse::teste::kChaveAutorizAsten},
      {TnfseProvedor::proEloTech, TVersaoNFSe::ve203, false, "4102109", "Astorga/PR", "nfse-elotech-exemplo.ini",
       "nfse-elotech", "01", "E10"},
      // End of the ABRASF 2.0x A cities.
      // ABRASF 2.0x B cities: rows of the same generic city
      // (nfse/providers/cidades_abrasf2_linhas_b_test_support.h), each in a municipality the built-in
      // table gives that provider-version, the version and addresses in the municipality's section.
      {TnfseProvedor::proISSVitoria, TVersaoNFSe::ve200, false, "3205309", "Vitoria/ES",
       "nfse-issvitoria-exemplo.ini", "nfse-issvitoria", "01", "E10"},
      {TnfseProvedor::proModernizacaoPublica, TVersaoNFSe::ve202, false, "2910727", "Eunapolis/BA",
       "nfse-modernizacaopublica-exemplo.ini", "nfse-modernizacaopublica", "01", "E10"},
      {TnfseProvedor::proSigCorp, TVersaoNFSe::ve203, false, "3145208", "Nova Serrana/MG", "nfse-sigcorp-exemplo.ini",
       "nfse-sigcorp", "01", "E10"},
      {TnfseProvedor::proSistemas4R, TVersaoNFSe::ve200, false, "3502101", "Andradina/SP",
       "nfse-sistemas4r-exemplo.ini", "nfse-sistemas4r", "0", "E10"},
      {TnfseProvedor::proSmarAPD, TVersaoNFSe::ve203, false, "3201308", "Cariacica/ES", "nfse-smarapd203-exemplo.ini",
       "nfse-smarapd203", "01", "E10"},
      {TnfseProvedor::proSmarAPD, TVersaoNFSe::ve204, false, "3551702", "Sertaozinho/SP",
       "nfse-smarapd204-exemplo.ini", "nfse-smarapd204", "01", "E10"},
      {TnfseProvedor::proSystemPro, TVersaoNFSe::ve201, false, "4301701", "Barao de Cotegipe/RS",
       "nfse-systempro-exemplo.ini", "nfse-systempro", "0", "E10"},
      {TnfseProvedor::proTributus, TVersaoNFSe::ve204, false, "2606408", "Gravata/PE", "nfse-tributus-exemplo.ini",
       "nfse-tributus", "01", "E10", nullptr, nfse::teste::kChaveAutorizacaoTributusB},
      {TnfseProvedor::proiiBrasil, TVersaoNFSe::ve204, false, "3526902", "Limeira/SP", "nfse-iibrasil-exemplo.ini",
       "nfse-iibrasil", "01", "E10"},
      // End of the ABRASF 2.0x B cities.
      // ABRASF 2.0x E cities: provider-versions the built-in table gives no municipality, each in a
      // municipality of Paraiba the built-in table serves with no provider, its section in the
      // service's table naming the provider and the version
      // (nfse/providers/cidades_abrasf2_linhas_e_test_support.h).
      {TnfseProvedor::proDSF, TVersaoNFSe::ve203, false, "2500775", "Aparecida/PB", "nfse-dsf203-exemplo.ini",
       "nfse-dsf203", "01", "E10"},
      {TnfseProvedor::proISSDSF, TVersaoNFSe::ve203, false, "2500908", "Arara/PB", "nfse-issdsf203-exemplo.ini",
       "nfse-issdsf203", "01", "E10"},
      {TnfseProvedor::proISSCampinas, TVersaoNFSe::ve203, false, "2501104", "Areia/PB",
       "nfse-isscampinas203-exemplo.ini", "nfse-isscampinas203", "01", "E10"},
      {TnfseProvedor::proActcon, TVersaoNFSe::ve201, false, "2500205", "Aguiar/PB", "nfse-actcon201-exemplo.ini",
       "nfse-actcon201", "01", "E10"},
      {TnfseProvedor::proInfisc, TVersaoNFSe::ve201, false, "2500502", "Alagoinha/PB", "nfse-infisc201-exemplo.ini",
       "nfse-infisc201", "01", "E10"},
      {TnfseProvedor::proInfisc, TVersaoNFSe::ve203, false, "2500536", "Alcantil/PB", "nfse-infisc203-exemplo.ini",
       "nfse-infisc203", "01", "E10"},
      {TnfseProvedor::proTcheInfo, TVersaoNFSe::ve204, false, "2500601", "Alhandra/PB", "nfse-tcheinfo-exemplo.ini",
       "nfse-tcheinfo", "0", "E10"},
      {TnfseProvedor::proISSGoiania, TVersaoNFSe::ve200, false, "2500734", "Amparo/PB", "nfse-issgoiania-exemplo.ini",
       "nfse-issgoiania", "0", "E10"},
      {TnfseProvedor::proSigCorp, TVersaoNFSe::ve204, false, "2501005", "Araruna/PB", "nfse-sigcorp204-exemplo.ini",
       "nfse-sigcorp204", "01", "E10"},
      // End of the ABRASF 2.0x E cities.
      // ABRASF 2.0x F cities: clients with a carrier of their own, each in a municipality of Piaui
      // the built-in table serves with no provider, its section in the service's table naming the
      // provider and the version (nfse/providers/cidades_abrasf2_linhas_f_test_support.h).
      {TnfseProvedor::proElmar, TVersaoNFSe::ve202, false, "2200053", "Acaua/PI", "nfse-elmar-exemplo.ini",
       "nfse-elmar", "10", "E10", nfse::teste::kChaveElmar},
      {TnfseProvedor::proPublicSoft, TVersaoNFSe::ve203, false, "2200103", "Agricolandia/PI",
       "nfse-publicsoft-exemplo.ini", "nfse-publicsoft", "01", "E10", nfse::teste::kChavePublicSoft},
      {TnfseProvedor::proDataSmart, TVersaoNFSe::ve202, false, "2200202", "Agua Branca/PI",
       "nfse-datasmart-exemplo.ini", "nfse-datasmart", "0", "E10"},
      {TnfseProvedor::proEL, TVersaoNFSe::ve204, false, "2200251", "Alagoinha do Piaui/PI", "nfse-el204-exemplo.ini",
       "nfse-el204", "01", "E10"},
      {TnfseProvedor::proCitta, TVersaoNFSe::ve203, false, "2200277", "Alegrete do Piaui/PI",
       "nfse-citta203-exemplo.ini", "nfse-citta203", "01", "E10"},
      // End of the ABRASF 2.0x F cities.
      // ABRASF 2.0x G cities: provider-versions the built-in table gives no municipality, each in a
      // municipality of Alagoas the built-in table serves with no provider, its section in the
      // service's table naming the provider, the version and the addresses
      // (nfse/providers/cidades_abrasf2_linhas_g_test_support.h).
      {TnfseProvedor::profintelISS, TVersaoNFSe::ve200, false, "2700102", "Agua Branca/AL",
       "nfse-finteliss200-exemplo.ini", "nfse-finteliss200", "01", "E10"},
      {TnfseProvedor::profintelISS, TVersaoNFSe::ve204, false, "2700201", "Anadia/AL",
       "nfse-finteliss204-exemplo.ini", "nfse-finteliss204", "01", "E10"},
      {TnfseProvedor::proNEAInformatica, TVersaoNFSe::ve200, false, "2700300", "Arapiraca/AL",
       "nfse-neainformatica-exemplo.ini", "nfse-neainformatica", "01", "E10"},
      {TnfseProvedor::proSiapNet, TVersaoNFSe::ve200, false, "2700409", "Atalaia/AL", "nfse-siapnet-exemplo.ini",
       "nfse-siapnet", "01", "E10"},
      {TnfseProvedor::proDSF, TVersaoNFSe::ve200, false, "2700805", "Belem/AL", "nfse-dsf200-exemplo.ini",
       "nfse-dsf200", "01", "E10"},
      // End of the ABRASF 2.0x G cities.
      // ABRASF 2.0x cities of Sergipe: provider-versions the built-in table gives no municipality,
      // each in a municipality of Sergipe it serves with no provider, its section in the service's
      // table naming the provider, the version and the addresses
      // (nfse/providers/cidades_abrasf2_linhas_se_test_support.h).
      {TnfseProvedor::proLink3, TVersaoNFSe::ve100, false, "2801009", "Campo do Brito/SE", "nfse-link3-exemplo.ini",
       "nfse-link3", "01", "E10"},
      {TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve200, false, "2805307", "Pirambu/SE",
       "nfse-versa200-exemplo.ini", "nfse-versa200", "01", "E10"},
      {TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve202, false, "2805604", "Porto da Folha/SE",
       "nfse-versa202-exemplo.ini", "nfse-versa202", "01", "E10"},
      {TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve204, false, "2805703", "Propria/SE",
       "nfse-versa204-exemplo.ini", "nfse-versa204", "01", "E10"},
      // End of the ABRASF 2.0x cities of Sergipe.
      // ABRASF 2.0x cities of schemas published for one municipality, and of provider-versions the
      // built-in table gives none (nfse/providers/cidades_abrasf2_linhas_h_test_support.h).
      {TnfseProvedor::proISSJoinville, TVersaoNFSe::ve204, false, "4209102", "Joinville/SC",
       "nfse-issjoinville-exemplo.ini", "nfse-issjoinville", "1", "E10"},
      {TnfseProvedor::proVersaTecnologia, TVersaoNFSe::ve201, false, "3169901", "Uba/MG", "nfse-versa201-exemplo.ini",
       "nfse-versa201", "01", "E10"},
      {TnfseProvedor::profintelISS, TVersaoNFSe::ve202, false, "2700508", "Barra de Santo Antonio/AL",
       "nfse-finteliss202-exemplo.ini", "nfse-finteliss202", "01", "E10"},
      {TnfseProvedor::proDBSeller, TVersaoNFSe::ve204, false, "4300455", "Alegria/RS", "nfse-dbseller204-exemplo.ini",
       "nfse-dbseller204", "1", "E10"},
      {TnfseProvedor::proTinus, TVersaoNFSe::ve203, false, "2402600", "Ceara-Mirim/RN", "nfse-tinus203-exemplo.ini",
       "nfse-tinus203", "01", "E10"},
      // End of the cities of schemas published for one municipality.
  };
  // Own APIs cities: the rows of the generic own-API city
  // (nfse/providers/cidades_api_propria_linhas_test_support.h), each sent one note at a time (and
  // in the asynchronous batch where its row says so).
  static const std::vector<CidadeNFSeDaHomologacao> todas = [] {
    std::vector<CidadeNFSeDaHomologacao> v = cidades;
    static std::deque<std::string> textos;  // the names composed here, kept as long as the rows
    const auto guardado = [](std::string s) { return textos.emplace_back(std::move(s)).c_str(); };
    const auto chave = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    for (const nfse::teste::LinhaCidadeApiPropria& l : nfse::teste::LinhasCidadesApiPropria())
      v.push_back({l.provedor, l.versao, true, l.codigoIBGE.c_str(), guardado(l.nome + "/" + l.uf),
                   guardado(l.Exemplo()), l.registros.c_str(), l.metodosEnvio.c_str(), l.rpsJaInformado.c_str(),
                   chave(l.chaveAcesso),
                   chave(l.chaveAutoriz), chave(l.fraseSecr), l.semDocumentoNoEnvio});
    // Own layouts cities (monitor/nfse/cidades_leiautes_proprios_test_support.h).
    for (const CidadeNFSeDaHomologacao& c : CidadesLeiautesProprios()) v.push_back(c);
    // More own layouts cities (monitor/nfse/cidades_leiautes_proprios_b_test_support.h).
    for (const CidadeNFSeDaHomologacao& c : CidadesLeiautesPropriosB()) v.push_back(c);
    // Monitor-road cities (monitor/nfse/cidades_estradas_homologacao_test_support.h).
    for (const CidadeNFSeDaHomologacao& c : CidadesEstradas()) v.push_back(c);
    return v;
  }();
  // End of the own APIs cities.
  return todas;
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
  if (c.cnpjPrefeitura) ajustes.emplace_back("CNPJPrefeitura", c.cnpjPrefeitura);
  return ajustes;
}

}  // namespace orvo::monitor::teste
