// nfse/providers/registro/nfse_registro_provedores.cpp — the NFS-e provider catalogue: every
// provider-version with the class that serves it, checked against the providers' names when it is
// compiled.
#include "nfse/providers/registro/nfse_registro_provedores.h"

#include <cstddef>
#include <iterator>
#include <memory>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/providers/abaco/nfse_provider_abaco.h"
#include "nfse/providers/abase/nfse_provider_abase.h"
#include "nfse/providers/abase/nfse_provider_abase_api.h"
#include "nfse/providers/actcon/nfse_provider_actcon.h"
#include "nfse/providers/adm/nfse_provider_adm.h"
#include "nfse/providers/adpm/nfse_provider_adpm.h"
#include "nfse/providers/aeg/nfse_provider_aeg.h"
#include "nfse/providers/agili/nfse_provider_agili.h"
#include "nfse/providers/aspec/nfse_provider_aspec.h"
#include "nfse/providers/assessorpublico/nfse_provider_assessorpublico.h"
#include "nfse/providers/asten/nfse_provider_asten.h"
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"
#include "nfse/providers/betha/nfse_provider_betha.h"
#include "nfse/providers/betha/nfse_provider_betha202.h"
#include "nfse/providers/betha/nfse_provider_betha_api.h"
#include "nfse/providers/bhiss/nfse_provider_bhiss.h"
#include "nfse/providers/bwsistemas/nfse_provider_bwsistemas.h"
#include "nfse/providers/centi/nfse_provider_centi.h"
#include "nfse/providers/ciga/nfse_provider_ciga.h"
#include "nfse/providers/citta/nfse_provider_citta.h"
#include "nfse/providers/citta/nfse_provider_citta_api.h"
#include "nfse/providers/conam/nfse_provider_conam.h"
#include "nfse/providers/contass/nfse_provider_contass.h"
#include "nfse/providers/coplan/nfse_provider_coplan.h"
#include "nfse/providers/coplan/nfse_provider_coplan_api.h"
#include "nfse/providers/cta/nfse_provider_cta.h"
#include "nfse/providers/ctaconsult/nfse_provider_ctaconsult.h"
#include "nfse/providers/datasmart/nfse_provider_datasmart.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller204.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller_api.h"
#include "nfse/providers/deiss/nfse_provider_deiss.h"
#include "nfse/providers/desenvolve/nfse_provider_desenvolve.h"
#include "nfse/providers/digifred/nfse_provider_digifred.h"
#include "nfse/providers/digifred/nfse_provider_digifred_api.h"
#include "nfse/providers/dsf/nfse_provider_dsf.h"
#include "nfse/providers/egoverneiss/nfse_provider_egoverneiss.h"
#include "nfse/providers/eiss/nfse_provider_eiss.h"
#include "nfse/providers/el/nfse_provider_el.h"
#include "nfse/providers/el/nfse_provider_el204.h"
#include "nfse/providers/el/nfse_provider_el_api.h"
#include "nfse/providers/elmar/nfse_provider_elmar.h"
#include "nfse/providers/elotech/nfse_provider_elotech.h"
#include "nfse/providers/equiplano/nfse_provider_equiplano.h"
#include "nfse/providers/ereceita/nfse_provider_ereceita.h"
#include "nfse/providers/etherium/nfse_provider_etherium.h"
#include "nfse/providers/facundo/nfse_provider_facundo.h"
#include "nfse/providers/fgmaiss/nfse_provider_fgmaiss.h"
#include "nfse/providers/finteliss/nfse_provider_finteliss.h"
#include "nfse/providers/fiorilli/nfse_provider_fiorilli.h"
#include "nfse/providers/fiorilli/nfse_provider_fiorilli_api.h"
#include "nfse/providers/fisco/nfse_provider_fisco.h"
#include "nfse/providers/fisslex/nfse_provider_fisslex.h"
#include "nfse/providers/futurize/nfse_provider_futurize.h"
#include "nfse/providers/geisweb/nfse_provider_geisweb.h"
#include "nfse/providers/genfe/nfse_provider_genfe.h"
#include "nfse/providers/gestaoiss/nfse_provider_gestaoiss.h"
#include "nfse/providers/giap/nfse_provider_giap.h"
#include "nfse/providers/giap/nfse_provider_giap101.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/govbr/nfse_provider_govbr.h"
#include "nfse/providers/govdigital/nfse_provider_govdigital.h"
#include "nfse/providers/governa/nfse_provider_governa.h"
#include "nfse/providers/hm2/nfse_provider_hm2.h"
#include "nfse/providers/horus/nfse_provider_horus.h"
#include "nfse/providers/iibrasil/nfse_provider_iibrasil.h"
#include "nfse/providers/infisc/nfse_provider_infisc.h"
#include "nfse/providers/infisc/nfse_provider_infisc_abrasf.h"
#include "nfse/providers/infisc/nfse_provider_infisc_api.h"
#include "nfse/providers/intertec/nfse_provider_intertec.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "nfse/providers/ipm/nfse_provider_ipm204.h"
#include "nfse/providers/isaneto/nfse_provider_isaneto.h"
#include "nfse/providers/issbarueri/nfse_provider_issbarueri.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"
#include "nfse/providers/isscambe/nfse_provider_isscambe.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas203.h"
#include "nfse/providers/isscuritiba/nfse_provider_isscuritiba.h"
#include "nfse/providers/issdigital/nfse_provider_issdigital.h"
#include "nfse/providers/issdigital/nfse_provider_issdigital_api.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf203.h"
#include "nfse/providers/isse/nfse_provider_isse.h"
#include "nfse/providers/issfortaleza/nfse_provider_issfortaleza.h"
#include "nfse/providers/issgoiania/nfse_provider_issgoiania.h"
#include "nfse/providers/issintel/nfse_provider_issintel.h"
#include "nfse/providers/issjoinville/nfse_provider_issjoinville.h"
#include "nfse/providers/isslegal/nfse_provider_isslegal.h"
#include "nfse/providers/isslencois/nfse_provider_isslencois.h"
#include "nfse/providers/issnatal/nfse_provider_issnatal.h"
#include "nfse/providers/issnet/nfse_provider_issnet.h"
#include "nfse/providers/issnet/nfse_provider_issnet204.h"
#include "nfse/providers/issnet/nfse_provider_issnet_api.h"
#include "nfse/providers/issportovelho/nfse_provider_issportovelho.h"
#include "nfse/providers/issrecife/nfse_provider_issrecife.h"
#include "nfse/providers/issrio/nfse_provider_issrio.h"
#include "nfse/providers/isssalvador/nfse_provider_isssalvador.h"
#include "nfse/providers/isssjp/nfse_provider_isssjp.h"
#include "nfse/providers/issvitoria/nfse_provider_issvitoria.h"
#include "nfse/providers/kalana/nfse_provider_kalana.h"
#include "nfse/providers/lexsom/nfse_provider_lexsom.h"
#include "nfse/providers/libre/nfse_provider_libre.h"
#include "nfse/providers/link3/nfse_provider_link3.h"
#include "nfse/providers/megasoft/nfse_provider_megasoft.h"
#include "nfse/providers/metropolisweb/nfse_provider_metropolisweb.h"
#include "nfse/providers/mitra/nfse_provider_mitra.h"
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica.h"
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica_api.h"
#include "nfse/providers/neainformatica/nfse_provider_neainformatica.h"
#include "nfse/providers/nfeletronica/nfse_provider_nfeletronica.h"
#include "nfse/providers/nfsebrasil/nfse_provider_nfsebrasil.h"
#include "nfse/providers/notainteligente/nfse_provider_notainteligente.h"
#include "nfse/providers/prodata/nfse_provider_prodata.h"
#include "nfse/providers/prodaub/nfse_provider_prodaub.h"
#include "nfse/providers/pronim/nfse_provider_pronim_abrasf.h"
#include "nfse/providers/pronim/nfse_provider_pronim_api.h"
#include "nfse/providers/publica/nfse_provider_publica.h"
#include "nfse/providers/publicsoft/nfse_provider_publicsoft.h"
#include "nfse/providers/rlz/nfse_provider_rlz.h"
#include "nfse/providers/saatri/nfse_provider_saatri.h"
#include "nfse/providers/safeweb/nfse_provider_safeweb.h"
#include "nfse/providers/sh3/nfse_provider_sh3.h"
#include "nfse/providers/siam/nfse_provider_siam.h"
#include "nfse/providers/siapnet/nfse_provider_siapnet.h"
#include "nfse/providers/siapsistemas/nfse_provider_siapsistemas.h"
#include "nfse/providers/sigcorp/nfse_provider_sigcorp.h"
#include "nfse/providers/sigep/nfse_provider_sigep.h"
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia.h"
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia_api.h"
#include "nfse/providers/simpliss/nfse_provider_simpliss.h"
#include "nfse/providers/simpliss/nfse_provider_simpliss_api.h"
#include "nfse/providers/sintese/nfse_provider_sintese.h"
#include "nfse/providers/sispmjp/nfse_provider_sispmjp.h"
#include "nfse/providers/sistemas4r/nfse_provider_sistemas4r.h"
#include "nfse/providers/smarapd/nfse_provider_smarapd.h"
#include "nfse/providers/smarapd/nfse_provider_smarapd_v2.h"
#include "nfse/providers/speedgov/nfse_provider_speedgov.h"
#include "nfse/providers/speedgov/nfse_provider_speedgov_api.h"
#include "nfse/providers/ssinformatica/nfse_provider_ssinformatica.h"
#include "nfse/providers/sudoeste/nfse_provider_sudoeste.h"
#include "nfse/providers/sysiss/nfse_provider_sysiss.h"
#include "nfse/providers/systempro/nfse_provider_systempro.h"
#include "nfse/providers/tcheinfo/nfse_provider_tcheinfo.h"
#include "nfse/providers/tecnos/nfse_provider_tecnos.h"
#include "nfse/providers/thema/nfse_provider_thema.h"
#include "nfse/providers/tinus/nfse_provider_tinus.h"
#include "nfse/providers/tinus/nfse_provider_tinus203.h"
#include "nfse/providers/tiplan/nfse_provider_tiplan.h"
#include "nfse/providers/tiplan/nfse_provider_tiplan_api.h"
#include "nfse/providers/tributus/nfse_provider_tributus.h"
#include "nfse/providers/versatecnologia/nfse_provider_versatecnologia.h"
#include "nfse/providers/virtual/nfse_provider_virtual.h"
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/webiss/nfse_provider_webiss.h"
#include "nfse/nfse_nomes_provedores.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse {
namespace {

// Makes a provider of class T for the component, configured.
template <class T>
std::shared_ptr<IOrvoNFSeXProvider> Criar(TOrvoNFSeX& AOwner) {
  return TOrvoNFSeXProvider::Criar<T>(&AOwner);
}

// How a row is chosen: by its version, or for every version of its provider (its version is then
// the layout its class implements); without or with the own-API switch.
struct TEscolha {
  bool todas;
  bool api;
};
constexpr TEscolha kVersao{false, false}, kTodas{true, false}, kVersaoAPI{false, true}, kTodasAPI{true, true};

// A row whose class the program builds (its name is the class's own), and a row the municipality
// table names whose class the program does not build (it gives no provider).
#define ORVO_NFSE(provedor, nome, versao, escolha, Classe)                                                \
  TLinhaProvedorNFSe {                                                                                   \
    TnfseProvedor::provedor, nome, TVersaoNFSe::versao, escolha.todas, escolha.api, #Classe, &Criar<Classe> \
  }
// A row whose provider is its family's serving the provider-version's row (linha).
#define ORVO_NFSE_LINHA(provedor, nome, versao, escolha, Classe, linha)                                       \
  TLinhaProvedorNFSe {                                                                                        \
    TnfseProvedor::provedor, nome, TVersaoNFSe::versao, escolha.todas, escolha.api, #Classe,                  \
        &CriarDaLinha<Classe, linha>                                                                          \
  }
#define ORVO_NFSE_SEM_CLASSE(provedor, nome, versao, escolha, classe)                               \
  TLinhaProvedorNFSe {                                                                             \
    TnfseProvedor::provedor, nome, TVersaoNFSe::versao, escolha.todas, escolha.api, classe, nullptr \
  }

constexpr TLinhaProvedorNFSe kLinhas[] = {
    ORVO_NFSE(proPadraoNacional, "PadraoNacional", ve100, kTodas, TOrvoNFSeProviderPadraoNacional),
    ORVO_NFSE_LINHA(proAbaco, "Abaco", ve100, kVersao, TOrvoNFSeProviderAbaco, kLinhaAbaco),
    ORVO_NFSE_LINHA(proAbaco, "Abaco", ve101, kVersao, TOrvoNFSeProviderAbaco101, kLinhaAbaco101),
    ORVO_NFSE_LINHA(proAbaco, "Abaco", ve204, kVersao, TOrvoNFSeProviderAbaco204, kLinhaAbaco204),
    ORVO_NFSE_LINHA(proABase, "ABase", ve201, kTodas, TOrvoNFSeProviderABase201, kLinhaABase201),
    ORVO_NFSE(proABase, "ABase", ve100, kTodasAPI, TOrvoNFSeProviderABaseAPIPropria),
    ORVO_NFSE_LINHA(proActcon, "Actcon", ve201, kVersao, TOrvoNFSeProviderActcon201, kLinhaActcon201),
    ORVO_NFSE_LINHA(proActcon, "Actcon", ve202, kVersao, TOrvoNFSeProviderActcon202, kLinhaActcon202),
    ORVO_NFSE_LINHA(proAdm, "Adm", ve201, kTodas, TOrvoNFSeProviderAdm201, kLinhaAdm201),
    ORVO_NFSE_LINHA(proADPM, "ADPM", ve203, kTodas, TOrvoNFSeProviderADPM203, kLinhaADPM203),
    ORVO_NFSE_LINHA(proAEG, "AEG", ve202, kTodas, TOrvoNFSeProviderAEG202, kLinhaAEG202),
    ORVO_NFSE(proAgili, "Agili", ve100, kTodas, TOrvoNFSeProviderAgili),
    ORVO_NFSE(proAspec, "Aspec", ve100, kTodas, TOrvoNFSeProviderAspec),
    ORVO_NFSE(proAssessorPublico, "AssessorPublico", ve100, kTodas, TOrvoNFSeProviderAssessorPublico),
    ORVO_NFSE_LINHA(proAsten, "Asten", ve202, kTodas, TOrvoNFSeProviderAsten202, kLinhaAsten202),
    ORVO_NFSE(proBauhaus, "Bauhaus", ve100, kTodas, TOrvoNFSeProviderBauhaus),
    ORVO_NFSE(proBetha, "Betha", ve100, kVersao, TOrvoNFSeProviderBetha),
    ORVO_NFSE_LINHA(proBetha, "Betha", ve202, kVersao, TOrvoNFSeProviderBetha202, kLinhaBetha202),
    ORVO_NFSE(proBetha, "Betha", ve100, kTodasAPI, TOrvoNFSeProviderBethaAPIPropria),
    ORVO_NFSE_LINHA(proBHISS, "BHISS", ve100, kTodas, TOrvoNFSeProviderBHISS, kLinhaBHISS),
    ORVO_NFSE_LINHA(proBWSistemas, "BWSistemas", ve200, kTodas, TOrvoNFSeProviderBWSistemas200, kLinhaBWSistemas200),
    ORVO_NFSE_LINHA(proCenti, "Centi", ve202, kTodas, TOrvoNFSeProviderCenti202, kLinhaCenti202),
    ORVO_NFSE_LINHA(proCIGA, "CIGA", ve100, kTodas, TOrvoNFSeProviderCIGA, kLinhaCIGA),
    ORVO_NFSE_LINHA(proCitta, "Citta", ve203, kTodas, TOrvoNFSeProviderCitta203, kLinhaCitta203),
    ORVO_NFSE(proCitta, "Citta", ve100, kTodasAPI, TOrvoNFSeProviderCittaAPIPropria),
    ORVO_NFSE(proConam, "Conam", ve100, kTodas, TOrvoNFSeProviderConam),
    ORVO_NFSE_LINHA(proContass, "Contass", ve100, kTodas, TOrvoNFSeProviderContass, kLinhaDBSeller),
    ORVO_NFSE_LINHA(proCoplan, "Coplan", ve201, kTodas, TOrvoNFSeProviderCoplan201, kLinhaCoplan201),
    ORVO_NFSE(proCoplan, "Coplan", ve100, kTodasAPI, TOrvoNFSeProviderCoplanAPIPropria),
    ORVO_NFSE(proCTA, "CTA", ve200, kTodas, TOrvoNFSeProviderCTA200),
    ORVO_NFSE(proCTAConsult, "CTAConsult", ve100, kTodas, TOrvoNFSeProviderCTAConsult),
    ORVO_NFSE_LINHA(proDataSmart, "DataSmart", ve202, kTodas, TOrvoNFSeProviderDataSmart202, kLinhaDataSmart202),
    ORVO_NFSE_LINHA(proDBSeller, "DBSeller", ve100, kVersao, TOrvoNFSeProviderDBSeller, kLinhaDBSeller),
    ORVO_NFSE(proDBSeller, "DBSeller", ve204, kVersao, TOrvoNFSeProviderDBSeller204),
    ORVO_NFSE(proDBSeller, "DBSeller", ve100, kTodasAPI, TOrvoNFSeProviderDBSellerAPIPropria),
    ORVO_NFSE_LINHA(proDeISS, "DeISS", ve203, kTodas, TOrvoNFSeProviderDeISS203, kLinhaDeISS203),
    ORVO_NFSE_LINHA(proDesenvolve, "Desenvolve", ve203, kTodas, TOrvoNFSeProviderDesenvolve203, kLinhaDesenvolve203),
    ORVO_NFSE_LINHA(proDigifred, "Digifred", ve200, kTodas, TOrvoNFSeProviderDigifred200, kLinhaDigifred200),
    ORVO_NFSE(proDigifred, "Digifred", ve100, kTodasAPI, TOrvoNFSeProviderDigifredAPIPropria),
    ORVO_NFSE_LINHA(proDSF, "DSF", ve100, kVersao, TOrvoNFSeProviderDSF, kLinhaDSF),
    ORVO_NFSE_LINHA(proDSF, "DSF", ve200, kVersao, TOrvoNFSeProviderDSF200, kLinhaDSF200),
    ORVO_NFSE_LINHA(proDSF, "DSF", ve203, kVersao, TOrvoNFSeProviderDSF203, kLinhaDSF203),
    ORVO_NFSE_LINHA(proeGoverneISS, "eGoverneISS", ve100, kTodas, TOrvoNFSeProvidereGoverneISS, kLinhaeGoverneISS),
    ORVO_NFSE(proeISS, "eISS", ve100, kTodas, TOrvoNFSeProvidereISS),
    ORVO_NFSE(proEL, "EL", ve100, kVersao, TOrvoNFSeProviderEL),
    ORVO_NFSE_LINHA(proEL, "EL", ve204, kVersao, TOrvoNFSeProviderEL204, kLinhaEL204),
    ORVO_NFSE(proEL, "EL", ve100, kTodasAPI, TOrvoNFSeProviderELAPIPropria),
    ORVO_NFSE(proElmar, "Elmar", ve202, kTodas, TOrvoNFSeProviderElmar202),
    ORVO_NFSE(proEloTech, "EloTech", ve203, kTodas, TOrvoNFSeProviderEloTech203),
    ORVO_NFSE(proEquiplano, "Equiplano", ve100, kTodas, TOrvoNFSeProviderEquiplano),
    ORVO_NFSE_LINHA(proeReceita, "eReceita", ve202, kTodas, TOrvoNFSeProvidereReceita202, kLinhaeReceita202),
    ORVO_NFSE_LINHA(proEtherium, "Etherium", ve203, kVersao, TOrvoNFSeProviderEtherium203, kLinhaEtherium203),
    ORVO_NFSE_LINHA(proEtherium, "Etherium", ve204, kVersao, TOrvoNFSeProviderEtherium204, kLinhaEtherium204),
    ORVO_NFSE_LINHA(proFacundo, "Facundo", ve100, kVersao, TOrvoNFSeProviderFacundo, kLinhaFacundo),
    ORVO_NFSE_LINHA(proFacundo, "Facundo", ve101, kVersao, TOrvoNFSeProviderFacundo101, kLinhaFacundo),
    ORVO_NFSE_LINHA(proFGMaiss, "FGMaiss", ve100, kVersao, TOrvoNFSeProviderFGMaiss, kLinhaFGMaiss),
    ORVO_NFSE_LINHA(proFGMaiss, "FGMaiss", ve101, kVersao, TOrvoNFSeProviderFGMaiss101, kLinhaFGMaiss),
    ORVO_NFSE_LINHA(profintelISS, "fintelISS", ve200, kVersao, TOrvoNFSeProviderfintelISS200, kLinhafintelISS200),
    ORVO_NFSE_LINHA(profintelISS, "fintelISS", ve202, kVersao, TOrvoNFSeProviderfintelISS202, kLinhafintelISS202),
    ORVO_NFSE_LINHA(profintelISS, "fintelISS", ve204, kVersao, TOrvoNFSeProviderfintelISS204, kLinhafintelISS204),
    ORVO_NFSE_LINHA(proFiorilli, "Fiorilli", ve200, kTodas, TOrvoNFSeProviderFiorilli200, kLinhaFiorilli200),
    ORVO_NFSE(proFiorilli, "Fiorilli", ve100, kVersaoAPI, TOrvoNFSeProviderFiorilliAPIPropria),
    ORVO_NFSE(proFiorilli, "Fiorilli", ve101, kVersaoAPI, TOrvoNFSeProviderFiorilliAPIPropria101),
    ORVO_NFSE_LINHA(proFisco, "Fisco", ve203, kTodas, TOrvoNFSeProviderFisco203, kLinhaFisco203),
    ORVO_NFSE_LINHA(proFISSLex, "FISSLex", ve100, kTodas, TOrvoNFSeProviderFISSLex, kLinhaFISSLex),
    ORVO_NFSE_LINHA(proFuturize, "Futurize", ve202, kTodas, TOrvoNFSeProviderFuturize202, kLinhaFuturize202),
    ORVO_NFSE(proGeisWeb, "GeisWeb", ve100, kTodas, TOrvoNFSeProviderGeisWeb),
    ORVO_NFSE_LINHA(progeNFe, "geNFe", ve100, kTodas, TOrvoNFSeProvidergeNFe, kLinhageNFe),
    ORVO_NFSE_LINHA(proGestaoISS, "GestaoISS", ve202, kTodas, TOrvoNFSeProviderGestaoISS202, kLinhaGestaoISS202),
    ORVO_NFSE(proGiap, "Giap", ve100, kVersao, TOrvoNFSeProviderGiap),
    ORVO_NFSE(proGiap, "Giap", ve101, kVersao, TOrvoNFSeProviderGiap101),
    ORVO_NFSE_LINHA(proGinfes, "Ginfes", ve100, kTodas, TOrvoNFSeProviderGinfes, kLinhaGinfes),
    ORVO_NFSE(proGiss, "Giss", ve204, kTodas, TOrvoNFSeProviderGiss204),
    ORVO_NFSE_LINHA(proGovBR, "GovBR", ve100, kTodas, TOrvoNFSeProviderGovBr, kLinhaGovBr),
    ORVO_NFSE_LINHA(proGovDigital, "GovDigital", ve200, kVersao, TOrvoNFSeProviderGovDigital200, kLinhaGovDigital200),
    ORVO_NFSE_LINHA(proGovDigital, "GovDigital", ve201, kVersao, TOrvoNFSeProviderGovDigital201, kLinhaGovDigital201),
    ORVO_NFSE(proGoverna, "Governa", ve100, kTodas, TOrvoNFSeProviderGoverna),
    ORVO_NFSE_LINHA(proHM2, "HM2", ve100, kTodas, TOrvoNFSeProviderHM2203, kLinhaHM2203),
    ORVO_NFSE_LINHA(proHorus, "Horus", ve100, kTodas, TOrvoNFSeProviderHorus, kLinhaHorus),
    ORVO_NFSE(proiiBrasil, "iiBrasil", ve204, kTodas, TOrvoNFSeProvideriiBrasil204),
    ORVO_NFSE(proInfisc, "Infisc", ve100, kVersao, TOrvoNFSeProviderInfisc),
    ORVO_NFSE(proInfisc, "Infisc", ve101, kVersao, TOrvoNFSeProviderInfisc101),
    ORVO_NFSE_LINHA(proInfisc, "Infisc", ve201, kVersao, TOrvoNFSeProviderInfisc201, kLinhaInfisc201),
    ORVO_NFSE_LINHA(proInfisc, "Infisc", ve203, kVersao, TOrvoNFSeProviderInfisc203, kLinhaInfisc203),
    ORVO_NFSE(proInfisc, "Infisc", ve100, kTodasAPI, TOrvoNFSeProviderInfiscAPIPropria),
    ORVO_NFSE_LINHA(proIntertec, "Intertec", ve100, kTodas, TOrvoNFSeProviderIntertec, kLinhaIntertec),
    ORVO_NFSE(proIPM, "IPM", ve100, kVersao, TOrvoNFSeProviderIPM),
    ORVO_NFSE(proIPM, "IPM", ve101, kVersao, TOrvoNFSeProviderIPM101),
    ORVO_NFSE(proIPM, "IPM", ve204, kVersao, TOrvoNFSeProviderIPM204),
    ORVO_NFSE_LINHA(proIsaneto, "Isaneto", ve203, kTodas, TOrvoNFSeProviderIsaneto203, kLinhaIsaneto203),
    ORVO_NFSE(proISSBarueri, "ISSBarueri", ve100, kTodas, TOrvoNFSeProviderISSBarueri),
    ORVO_NFSE_LINHA(proISSCamacari, "ISSCamacari", ve201, kTodas, TOrvoNFSeProviderISSCamacari201, kLinhaISSCamacari201),
    ORVO_NFSE(proISSCambe, "ISSCambe", ve100, kTodas, TOrvoNFSeProviderISSCambe),
    ORVO_NFSE(proISSCampinas, "ISSCampinas", ve100, kVersao, TOrvoNFSeProviderISSCampinas),
    ORVO_NFSE_LINHA(proISSCampinas, "ISSCampinas", ve203, kVersao, TOrvoNFSeProviderISSCampinas203, kLinhaISSCampinas203),
    ORVO_NFSE_LINHA(proISSCuritiba, "ISSCuritiba", ve100, kTodas, TOrvoNFSeProviderISSCuritiba, kLinhaISSCuritiba),
    ORVO_NFSE_LINHA(proISSDigital, "ISSDigital", ve200, kTodas, TOrvoNFSeProviderISSDigital200, kLinhaISSDigital200),
    ORVO_NFSE(proISSDigital, "ISSDigital", ve100, kTodasAPI, TOrvoNFSeProviderISSDigitalAPIPropria),
    ORVO_NFSE(proISSDSF, "ISSDSF", ve100, kVersao, TOrvoNFSeProviderISSDSF),
    ORVO_NFSE_LINHA(proISSDSF, "ISSDSF", ve203, kVersao, TOrvoNFSeProviderISSDSF203, kLinhaISSDSF203),
    ORVO_NFSE_LINHA(proISSe, "ISSe", ve201, kTodas, TOrvoNFSeProviderISSe201, kLinhaISSe201),
    ORVO_NFSE_LINHA(proISSFortaleza, "ISSFortaleza", ve100, kTodas, TOrvoNFSeProviderISSFortaleza, kLinhaISSFortaleza),
    ORVO_NFSE_LINHA(proISSGoiania, "ISSGoiania", ve200, kTodas, TOrvoNFSeProviderISSGoiania200, kLinhaISSGoiania200),
    ORVO_NFSE_LINHA(proISSIntel, "ISSIntel", ve100, kTodas, TOrvoNFSeProviderISSIntel, kLinhaISSIntel),
    ORVO_NFSE_LINHA(proISSJoinville, "ISSJoinville", ve204, kTodas, TOrvoNFSeProviderISSJoinville204, kLinhaISSJoinville204),
    ORVO_NFSE_LINHA(proISSLegal, "ISSLegal", ve203, kTodas, TOrvoNFSeProviderISSLegal203, kLinhaISSLegal203),
    ORVO_NFSE(proISSLencois, "ISSLencois", ve100, kTodas, TOrvoNFSeProviderISSLencois),
    ORVO_NFSE_SEM_CLASSE(proISSMap, "ISSMap", ve100, kTodas, "TOrvoNFSeProviderISSMap"),
    ORVO_NFSE_LINHA(proISSNatal, "ISSNatal", ve100, kTodas, TOrvoNFSeProviderISSNatal, kLinhaISSNatal),
    ORVO_NFSE_LINHA(proISSNet, "ISSNet", ve100, kVersao, TOrvoNFSeProviderISSNet, kLinhaISSNet),
    ORVO_NFSE_LINHA(proISSNet, "ISSNet", ve204, kVersao, TOrvoNFSeProviderISSNet204, kLinhaISSNet204),
    ORVO_NFSE(proISSNet, "ISSNet", ve100, kTodasAPI, TOrvoNFSeProviderISSNetAPIPropria),
    ORVO_NFSE_LINHA(proISSPortoVelho, "ISSPortoVelho", ve200, kTodas, TOrvoNFSeProviderISSPortoVelho200, kLinhaISSPortoVelho200),
    ORVO_NFSE_LINHA(proISSRecife, "ISSRecife", ve100, kTodas, TOrvoNFSeProviderISSRecife, kLinhaISSRecife),
    ORVO_NFSE_LINHA(proISSRio, "ISSRio", ve100, kTodas, TOrvoNFSeProviderISSRio, kLinhaISSRio),
    ORVO_NFSE_LINHA(proISSSalvador, "ISSSalvador", ve100, kTodas, TOrvoNFSeProviderISSSalvador, kLinhaISSSalvador),
    ORVO_NFSE_SEM_CLASSE(proISSSaoPaulo, "ISSSaoPaulo", ve100, kTodas, "TOrvoNFSeProviderISSSaoPaulo"),
    ORVO_NFSE_LINHA(proISSSJP, "ISSSJP", ve100, kTodas, TOrvoNFSeProviderISSSJP, kLinhaISSSJP),
    ORVO_NFSE_LINHA(proISSVitoria, "ISSVitoria", ve200, kTodas, TOrvoNFSeProviderISSVitoria200, kLinhaISSVitoria200),
    ORVO_NFSE_LINHA(proKalana, "Kalana", ve100, kTodas, TOrvoNFSeProviderKalana, kLinhaKalana),
    ORVO_NFSE_LINHA(proLexsom, "Lexsom", ve100, kTodas, TOrvoNFSeProviderLexsom, kLinhaLexsom),
    ORVO_NFSE_LINHA(proLibre, "Libre", ve204, kTodas, TOrvoNFSeProviderLibre204, kLinhaLibre204),
    ORVO_NFSE_LINHA(proLink3, "Link3", ve100, kTodas, TOrvoNFSeProviderLink3200, kLinhaLink3200),
    ORVO_NFSE_LINHA(proMegaSoft, "MegaSoft", ve200, kTodas, TOrvoNFSeProviderMegaSoft200, kLinhaMegaSoft200),
    ORVO_NFSE_LINHA(proMetropolisWeb, "MetropolisWeb", ve100, kTodas, TOrvoNFSeProviderMetropolisWeb, kLinhaMetropolisWeb),
    ORVO_NFSE_LINHA(proMitra, "Mitra", ve200, kTodas, TOrvoNFSeProviderMitra200, kLinhaMitra200),
    ORVO_NFSE_LINHA(proModernizacaoPublica, "ModernizacaoPublica", ve202, kTodas, TOrvoNFSeProviderModernizacaoPublica202, kLinhaModernizacaoPublica202),
    ORVO_NFSE(proModernizacaoPublica, "ModernizacaoPublica", ve100, kTodasAPI, TOrvoNFSeProviderModernizacaoPublicaAPIPropria),
    ORVO_NFSE_LINHA(proNEAInformatica, "NEAInformatica", ve200, kTodas, TOrvoNFSeProviderNEAInformatica200, kLinhaNEAInformatica200),
    ORVO_NFSE(proNFEletronica, "NFEletronica", ve100, kTodas, TOrvoNFSeProviderNFEletronica),
    ORVO_NFSE(proNFSeBrasil, "NFSeBrasil", ve100, kTodas, TOrvoNFSeProviderNFSeBrasil),
    ORVO_NFSE_LINHA(proNotaInteligente, "NotaInteligente", ve200, kTodas, TOrvoNFSeProviderNotaInteligente200, kLinhaNotaInteligente200),
    ORVO_NFSE_SEM_CLASSE(proPrescon, "Prescon", ve100, kTodas, "TOrvoNFSeProviderPrescon"),
    ORVO_NFSE_SEM_CLASSE(proPriMax, "PriMax", ve100, kVersao, "TOrvoNFSeProviderPriMax"),
    ORVO_NFSE_SEM_CLASSE(proPriMax, "PriMax", ve101, kVersao, "TOrvoNFSeProviderPriMax101"),
    ORVO_NFSE_LINHA(proProdata, "Prodata", ve201, kTodas, TOrvoNFSeProviderProdata201, kLinhaProdata201),
    ORVO_NFSE_LINHA(proPRODAUB, "PRODAUB", ve204, kTodas, TOrvoNFSeProviderPRODAUB204, kLinhaPRODAUB204),
    ORVO_NFSE_LINHA(proPronim, "Pronim", ve100, kVersao, TOrvoNFSeProviderPronim, kLinhaPronim),
    ORVO_NFSE_LINHA(proPronim, "Pronim", ve202, kVersao, TOrvoNFSeProviderPronim202, kLinhaPronim202),
    ORVO_NFSE_LINHA(proPronim, "Pronim", ve203, kVersao, TOrvoNFSeProviderPronim203, kLinhaPronim203),
    ORVO_NFSE(proPronim, "Pronim", ve100, kTodasAPI, TOrvoNFSeProviderPronimAPIPropria),
    ORVO_NFSE(proPublica, "Publica", ve100, kTodas, TOrvoNFSeProviderPublica),
    ORVO_NFSE(proPublicSoft, "PublicSoft", ve203, kTodas, TOrvoNFSeProviderPublicSoft203),
    ORVO_NFSE_LINHA(proRLZ, "RLZ", ve100, kVersao, TOrvoNFSeProviderRLZ, kLinhaRLZ),
    ORVO_NFSE_LINHA(proRLZ, "RLZ", ve203, kVersao, TOrvoNFSeProviderRLZ203, kLinhaRLZ203),
    ORVO_NFSE(proRLZ, "RLZ", ve100, kTodasAPI, TOrvoNFSeProviderRLZAPIPropria),
    ORVO_NFSE_SEM_CLASSE(proSam, "Sam", ve100, kVersao, "TOrvoNFSeProviderSam"),
    ORVO_NFSE_SEM_CLASSE(proSam, "Sam", ve101, kVersao, "TOrvoNFSeProviderSam101"),
    ORVO_NFSE_LINHA(proSaatri, "Saatri", ve201, kVersao, TOrvoNFSeProviderSaatri201, kLinhaSaatri201),
    ORVO_NFSE_LINHA(proSaatri, "Saatri", ve203, kVersao, TOrvoNFSeProviderSaatri203, kLinhaSaatri203),
    ORVO_NFSE_LINHA(proSafeWeb, "SafeWeb", ve200, kTodas, TOrvoNFSeProviderSafeWeb200, kLinhaSafeWeb200),
    ORVO_NFSE_LINHA(proSH3, "SH3", ve100, kTodas, TOrvoNFSeProviderSH3200, kLinhaSH3200),
    ORVO_NFSE_LINHA(proSiam, "Siam", ve200, kTodas, TOrvoNFSeProviderSiam200, kLinhaSiam200),
    ORVO_NFSE_LINHA(proSiapNet, "SiapNet", ve200, kTodas, TOrvoNFSeProviderSiapNet200, kLinhaSiapNet200),
    ORVO_NFSE_SEM_CLASSE(proSiappa, "Siappa", ve100, kTodas, "TOrvoNFSeProviderSiappa"),
    ORVO_NFSE_LINHA(proSiapSistemas, "SiapSistemas", ve203, kTodas, TOrvoNFSeProviderSiapSistemas203, kLinhaSiapSistemas203),
    ORVO_NFSE_SEM_CLASSE(proSiat, "Siat", ve100, kTodas, "TOrvoNFSeProviderSiat"),
    ORVO_NFSE_LINHA(proSigCorp, "SigCorp", ve203, kVersao, TOrvoNFSeProviderSigCorp203, kLinhaSigCorp203),
    ORVO_NFSE_LINHA(proSigCorp, "SigCorp", ve204, kVersao, TOrvoNFSeProviderSigCorp204, kLinhaSigCorp204),
    ORVO_NFSE_LINHA(proSigep, "Sigep", ve200, kTodas, TOrvoNFSeProviderSigep200, kLinhaSigep200),
    ORVO_NFSE_SEM_CLASSE(proSigISS, "SigISS", ve100, kVersao, "TOrvoNFSeProviderSigISS"),
    ORVO_NFSE_SEM_CLASSE(proSigISS, "SigISS", ve101, kVersao, "TOrvoNFSeProviderSigISS101"),
    ORVO_NFSE_SEM_CLASSE(proSigISS, "SigISS", ve103, kVersao, "TOrvoNFSeProviderSigISS103"),
    ORVO_NFSE_SEM_CLASSE(proSigISSWeb, "SigISSWeb", ve100, kTodas, "TOrvoNFSeProviderSigISSWeb"),
    ORVO_NFSE_LINHA(proSilTecnologia, "SilTecnologia", ve100, kVersao, TOrvoNFSeProviderSilTecnologia, kLinhaSilTecnologia),
    ORVO_NFSE_LINHA(proSilTecnologia, "SilTecnologia", ve203, kVersao, TOrvoNFSeProviderSilTecnologia203, kLinhaSilTecnologia203),
    ORVO_NFSE(proSilTecnologia, "SilTecnologia", ve100, kTodasAPI, TOrvoNFSeProviderSilTecnologiaAPIPropria),
    ORVO_NFSE_SEM_CLASSE(proSimple, "Simple", ve100, kTodas, "TOrvoNFSeProviderSimple"),
    ORVO_NFSE(proSimplISS, "SimplISS", ve100, kVersao, TOrvoNFSeProviderSimplISS),
    ORVO_NFSE_LINHA(proSimplISS, "SimplISS", ve203, kVersao, TOrvoNFSeProviderSimplISS203, kLinhaSimplISS203),
    ORVO_NFSE_LINHA(proSimplISS, "SimplISS", ve100, kTodasAPI, TOrvoNFSeProviderSimplISSAPIPropria, kLinhaSimplISSAPIPropria),
    ORVO_NFSE_LINHA(proSintese, "Sintese", ve204, kTodas, TOrvoNFSeProviderSintese204, kLinhaSintese204),
    ORVO_NFSE_LINHA(proSisPMJP, "SisPMJP", ve202, kTodas, TOrvoNFSeProviderSisPMJP202, kLinhaSisPMJP202),
    ORVO_NFSE_LINHA(proSistemas4R, "Sistemas4R", ve200, kTodas, TOrvoNFSeProvider4R200, kLinha4R200),
    ORVO_NFSE(proSmarAPD, "SmarAPD", ve100, kVersao, TOrvoNFSeProviderSmarAPD),
    ORVO_NFSE_LINHA(proSmarAPD, "SmarAPD", ve203, kVersao, TOrvoNFSeProviderSmarAPD203, kLinhaSmarAPD203),
    ORVO_NFSE_LINHA(proSmarAPD, "SmarAPD", ve204, kVersao, TOrvoNFSeProviderSmarAPD204, kLinhaSmarAPD204),
    ORVO_NFSE_SEM_CLASSE(proSmart4, "Smart4", ve100, kTodas, "TOrvoNFSeProviderSmart4"),
    ORVO_NFSE_SEM_CLASSE(proSoftPlan, "SoftPlan", ve100, kTodas, "TOrvoNFSeProviderSoftPlan"),
    ORVO_NFSE_LINHA(proSpeedGov, "SpeedGov", ve100, kTodas, TOrvoNFSeProviderSpeedGov, kLinhaSpeedGov),
    ORVO_NFSE(proSpeedGov, "SpeedGov", ve100, kTodasAPI, TOrvoNFSeProviderSpeedGovAPIPropria),
    ORVO_NFSE_LINHA(proSSInformatica, "SSInformatica", ve203, kTodas, TOrvoNFSeProviderSSInformatica203, kLinhaSSInformatica203),
    ORVO_NFSE_LINHA(proSudoeste, "Sudoeste", ve202, kVersao, TOrvoNFSeProviderSudoeste202, kLinhaSudoeste202),
    ORVO_NFSE_LINHA(proSudoeste, "Sudoeste", ve302, kVersao, TOrvoNFSeProviderSudoeste302, kLinhaSudoeste302),
    ORVO_NFSE_LINHA(proSysISS, "SysISS", ve202, kTodas, TOrvoNFSeProviderSysISS202, kLinhaSysISS202),
    ORVO_NFSE_LINHA(proSystemPro, "SystemPro", ve201, kTodas, TOrvoNFSeProviderSystemPro201, kLinhaSystemPro201),
    ORVO_NFSE_LINHA(proTcheInfo, "TcheInfo", ve204, kTodas, TOrvoNFSeProviderTcheInfo204, kLinhaTcheInfo204),
    ORVO_NFSE(proTecnos, "Tecnos", ve201, kTodas, TOrvoNFSeProviderTecnos201),
    ORVO_NFSE_LINHA(proThema, "Thema", ve100, kTodas, TOrvoNFSeProviderThema, kLinhaThema),
    ORVO_NFSE_LINHA(proTinus, "Tinus", ve100, kVersao, TOrvoNFSeProviderTinus, kLinhaTinus),
    ORVO_NFSE_LINHA(proTinus, "Tinus", ve101, kVersao, TOrvoNFSeProviderTinus, kLinhaTinus),
    ORVO_NFSE_LINHA(proTinus, "Tinus", ve102, kVersao, TOrvoNFSeProviderTinus102, kLinhaTinus102),
    ORVO_NFSE(proTinus, "Tinus", ve203, kVersao, TOrvoNFSeProviderTinus203),
    ORVO_NFSE_LINHA(proTiplan, "Tiplan", ve100, kVersao, TOrvoNFSeProviderTiplan, kLinhaTiplan),
    ORVO_NFSE_LINHA(proTiplan, "Tiplan", ve203, kVersao, TOrvoNFSeProviderTiplan203, kLinhaTiplan203),
    ORVO_NFSE(proTiplan, "Tiplan", ve100, kTodasAPI, TOrvoNFSeProviderTiplanAPIPropria),
    ORVO_NFSE_LINHA(proTributus, "Tributus", ve204, kTodas, TOrvoNFSeProviderTributus204, kLinhaTributus204),
    ORVO_NFSE_LINHA(proVersaTecnologia, "VersaTecnologia", ve200, kVersao, TOrvoNFSeProviderVersaTecnologia200, kLinhaVersaTecnologia200),
    ORVO_NFSE_LINHA(proVersaTecnologia, "VersaTecnologia", ve201, kVersao, TOrvoNFSeProviderVersaTecnologia201, kLinhaVersaTecnologia201),
    ORVO_NFSE_LINHA(proVersaTecnologia, "VersaTecnologia", ve202, kVersao, TOrvoNFSeProviderVersaTecnologia202, kLinhaVersaTecnologia202),
    ORVO_NFSE_LINHA(proVersaTecnologia, "VersaTecnologia", ve204, kVersao, TOrvoNFSeProviderVersaTecnologia204, kLinhaVersaTecnologia204),
    ORVO_NFSE_LINHA(proVirtual, "Virtual", ve202, kTodas, TOrvoNFSeProviderVirtual202, kLinhaVirtual202),
    ORVO_NFSE(proWebFisco, "WebFisco", ve100, kVersao, TOrvoNFSeProviderWebFisco),
    ORVO_NFSE(proWebFisco, "WebFisco", ve101, kVersao, TOrvoNFSeProviderWebFisco101),
    ORVO_NFSE_LINHA(proWebISS, "WebISS", ve100, kVersao, TOrvoNFSeProviderWebISS, kLinhaWebISS),
    ORVO_NFSE_LINHA(proWebISS, "WebISS", ve202, kVersao, TOrvoNFSeProviderWebISS202, kLinhaWebISS202),
    ORVO_NFSE_SEM_CLASSE(proXTRTecnologia, "XTRTecnologia", ve100, kTodas, "TOrvoNFSeProviderXTRTecnologia"),
};

#undef ORVO_NFSE
#undef ORVO_NFSE_SEM_CLASSE

constexpr std::size_t Ordinal(TnfseProvedor p) { return static_cast<std::size_t>(p); }

// Each row's name is its provider's in the name table the municipality table is read with.
constexpr bool NomesConferem() {
  for (const TLinhaProvedorNFSe& l : kLinhas)
    if (Ordinal(l.Provedor) >= kNomesProvedoresNFSe.Linhas().size() ||
        kNomesProvedoresNFSe.Linhas()[Ordinal(l.Provedor)].codigo != l.Nome)
      return false;
  return true;
}
static_assert(kNomesProvedoresNFSe.EmOrdem(), "the name table follows the enumeration");
static_assert(NomesConferem(), "a row's name differs from its provider's name in the name table");

// Every provider of the name table but proNenhum has rows, in the table's order; within a provider
// the rows without the own-API switch come first, each group in version order, and a row serving
// every version is alone in its group: one row at most for any combination.
constexpr bool EmOrdem() {
  std::size_t anterior = 0;
  for (std::size_t i = 0; i < std::size(kLinhas); ++i) {
    const TLinhaProvedorNFSe& l = kLinhas[i];
    const std::size_t p = Ordinal(l.Provedor);
    if (p == 0 || (p != anterior && p != anterior + 1)) return false;
    anterior = p;
    if (i == 0 || kLinhas[i - 1].Provedor != l.Provedor) continue;
    const TLinhaProvedorNFSe& a = kLinhas[i - 1];
    if (a.APIPropria && !l.APIPropria) return false;
    if (a.APIPropria != l.APIPropria) continue;
    if (a.TodasAsVersoes || l.TodasAsVersoes || a.Versao >= l.Versao) return false;
  }
  return anterior + 1 == kNomesProvedoresNFSe.Linhas().size();
}
static_assert(EmOrdem(), "the rows do not follow the providers' order, or two rows serve one combination");

}  // namespace

std::span<const TLinhaProvedorNFSe> LinhasProvedoresNFSe() { return kLinhas; }

void RegistrarProvedoresNFSe() { DefinirCatalogoProvedoresNFSe(kLinhas); }

}  // namespace orvo::nfse
