// nfse/orvo_nfsex.cpp — the NFS-e component: configuration, provider selection, status, the
// file identifier, the integrity hash, the public link and the DANFSe link. The operations on the
// provider are in orvo_nfsex_servicos.cpp.
#include "nfse/orvo_nfsex.h"

#include <mutex>

#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/providers/actcon/nfse_provider_actcon.h"
#include "nfse/providers/adm/nfse_provider_adm.h"
#include "nfse/providers/adpm/nfse_provider_adpm.h"
#include "nfse/providers/aeg/nfse_provider_aeg.h"
#include "nfse/providers/assessorpublico/nfse_provider_assessorpublico.h"
#include "nfse/providers/asten/nfse_provider_asten.h"
#include "nfse/providers/isaneto/nfse_provider_isaneto.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"
#include "nfse/providers/isslegal/nfse_provider_isslegal.h"
#include "nfse/providers/isse/nfse_provider_isse.h"
#include "nfse/providers/issjoinville/nfse_provider_issjoinville.h"
#include "nfse/providers/issportovelho/nfse_provider_issportovelho.h"
#include "nfse/providers/issvitoria/nfse_provider_issvitoria.h"
#include "nfse/providers/issgoiania/nfse_provider_issgoiania.h"
#include "nfse/providers/rlz/nfse_provider_rlz.h"
#include "nfse/providers/libre/nfse_provider_libre.h"
#include "nfse/providers/megasoft/nfse_provider_megasoft.h"
#include "nfse/providers/mitra/nfse_provider_mitra.h"
#include "nfse/providers/neainformatica/nfse_provider_neainformatica.h"
#include "nfse/providers/notainteligente/nfse_provider_notainteligente.h"
#include "nfse/providers/prodata/nfse_provider_prodata.h"
#include "nfse/providers/prodaub/nfse_provider_prodaub.h"
#include "nfse/providers/saatri/nfse_provider_saatri.h"
#include "nfse/providers/safeweb/nfse_provider_safeweb.h"
#include "nfse/providers/sh3/nfse_provider_sh3.h"
#include "nfse/providers/siam/nfse_provider_siam.h"
#include "nfse/providers/siapnet/nfse_provider_siapnet.h"
#include "nfse/providers/sintese/nfse_provider_sintese.h"
#include "nfse/providers/sispmjp/nfse_provider_sispmjp.h"
#include "nfse/providers/sistemas4r/nfse_provider_sistemas4r.h"
#include "nfse/providers/sysiss/nfse_provider_sysiss.h"
#include "nfse/providers/systempro/nfse_provider_systempro.h"
#include "nfse/providers/tcheinfo/nfse_provider_tcheinfo.h"
#include "nfse/providers/ssinformatica/nfse_provider_ssinformatica.h"
#include "nfse/providers/link3/nfse_provider_link3.h"
#include "nfse/providers/tributus/nfse_provider_tributus.h"
#include "nfse/providers/versatecnologia/nfse_provider_versatecnologia.h"
#include "nfse/providers/virtual/nfse_provider_virtual.h"
#include "nfse/providers/ereceita/nfse_provider_ereceita.h"
#include "nfse/providers/etherium/nfse_provider_etherium.h"
#include "nfse/providers/finteliss/nfse_provider_finteliss.h"
#include "nfse/providers/bwsistemas/nfse_provider_bwsistemas.h"
#include "nfse/providers/datasmart/nfse_provider_datasmart.h"
#include "nfse/providers/elotech/nfse_provider_elotech.h"
#include "nfse/providers/betha/nfse_provider_betha_api.h"
#include "nfse/providers/deiss/nfse_provider_deiss.h"
#include "nfse/providers/abaco/nfse_provider_abaco.h"
#include "nfse/providers/betha/nfse_provider_betha.h"
#include "nfse/providers/betha/nfse_provider_betha202.h"
#include "nfse/providers/conam/nfse_provider_conam.h"
#include "nfse/providers/contass/nfse_provider_contass.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller_api.h"
#include "nfse/providers/fiorilli/nfse_provider_fiorilli.h"
#include "nfse/providers/fiorilli/nfse_provider_fiorilli_api.h"
#include "nfse/providers/fisslex/nfse_provider_fisslex.h"
#include "nfse/providers/fisco/nfse_provider_fisco.h"
#include "nfse/providers/futurize/nfse_provider_futurize.h"
#include "nfse/providers/gestaoiss/nfse_provider_gestaoiss.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"
#include "nfse/providers/genfe/nfse_provider_genfe.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/govdigital/nfse_provider_govdigital.h"
#include "nfse/providers/coplan/nfse_provider_coplan.h"
#include "nfse/providers/coplan/nfse_provider_coplan_api.h"
#include "nfse/providers/digifred/nfse_provider_digifred.h"
#include "nfse/providers/digifred/nfse_provider_digifred_api.h"
#include "nfse/providers/desenvolve/nfse_provider_desenvolve.h"
#include "nfse/providers/iibrasil/nfse_provider_iibrasil.h"
#include "nfse/providers/dsf/nfse_provider_dsf.h"
#include "nfse/providers/pronim/nfse_provider_pronim_api.h"
#include "nfse/providers/bhiss/nfse_provider_bhiss.h"
#include "nfse/providers/ciga/nfse_provider_ciga.h"
#include "nfse/providers/isscuritiba/nfse_provider_isscuritiba.h"
#include "nfse/providers/issintel/nfse_provider_issintel.h"
#include "nfse/providers/issnatal/nfse_provider_issnatal.h"
#include "nfse/providers/speedgov/nfse_provider_speedgov.h"
#include "nfse/providers/speedgov/nfse_provider_speedgov_api.h"
#include "nfse/providers/pronim/nfse_provider_pronim_abrasf.h"
#include "nfse/providers/tecnos/nfse_provider_tecnos.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas.h"
#include "nfse/providers/isscampinas/nfse_provider_isscampinas203.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf.h"
#include "nfse/providers/issdsf/nfse_provider_issdsf203.h"
#include "nfse/providers/isslencois/nfse_provider_isslencois.h"
#include "nfse/providers/hm2/nfse_provider_hm2.h"
#include "nfse/providers/elmar/nfse_provider_elmar.h"
#include "nfse/providers/centi/nfse_provider_centi.h"
#include "nfse/providers/citta/nfse_provider_citta.h"
#include "nfse/providers/citta/nfse_provider_citta_api.h"
#include "nfse/providers/abase/nfse_provider_abase.h"
#include "nfse/providers/abase/nfse_provider_abase_api.h"
#include "nfse/providers/tiplan/nfse_provider_tiplan.h"
#include "nfse/providers/tiplan/nfse_provider_tiplan_api.h"
#include "nfse/providers/issdigital/nfse_provider_issdigital.h"
#include "nfse/providers/issdigital/nfse_provider_issdigital_api.h"
#include "nfse/providers/siapsistemas/nfse_provider_siapsistemas.h"
#include "nfse/providers/sigep/nfse_provider_sigep.h"
#include "nfse/providers/sudoeste/nfse_provider_sudoeste.h"
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica.h"
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica_api.h"
#include "nfse/providers/publicsoft/nfse_provider_publicsoft.h"
#include "nfse/providers/geisweb/nfse_provider_geisweb.h"
#include "nfse/providers/webfisco/nfse_provider_webfisco.h"
#include "nfse/providers/facundo/nfse_provider_facundo.h"
#include "nfse/providers/fgmaiss/nfse_provider_fgmaiss.h"
#include "nfse/providers/agili/nfse_provider_agili.h"
#include "nfse/providers/issfortaleza/nfse_provider_issfortaleza.h"
#include "nfse/providers/issrecife/nfse_provider_issrecife.h"
#include "nfse/providers/issrio/nfse_provider_issrio.h"
#include "nfse/providers/thema/nfse_provider_thema.h"
#include "nfse/providers/nfsebrasil/nfse_provider_nfsebrasil.h"
#include "nfse/providers/nfeletronica/nfse_provider_nfeletronica.h"
#include "nfse/providers/cta/nfse_provider_cta.h"
#include "nfse/providers/ctaconsult/nfse_provider_ctaconsult.h"
#include "nfse/providers/publica/nfse_provider_publica.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller204.h"
#include "nfse/providers/egoverneiss/nfse_provider_egoverneiss.h"
#include "nfse/providers/isscambe/nfse_provider_isscambe.h"
#include "nfse/providers/giap/nfse_provider_giap.h"
#include "nfse/providers/giap/nfse_provider_giap101.h"
#include "nfse/providers/intertec/nfse_provider_intertec.h"
#include "nfse/providers/governa/nfse_provider_governa.h"
#include "nfse/providers/issbarueri/nfse_provider_issbarueri.h"
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"
#include "nfse/providers/aspec/nfse_provider_aspec.h"
#include "nfse/providers/eiss/nfse_provider_eiss.h"
#include "nfse/providers/ipm/nfse_provider_ipm.h"
#include "nfse/providers/ipm/nfse_provider_ipm204.h"
#include "nfse/providers/infisc/nfse_provider_infisc.h"
#include "nfse/providers/infisc/nfse_provider_infisc_abrasf.h"
#include "nfse/providers/infisc/nfse_provider_infisc_api.h"
#include "nfse/providers/el/nfse_provider_el.h"
#include "nfse/providers/el/nfse_provider_el204.h"
#include "nfse/providers/el/nfse_provider_el_api.h"
#include "nfse/providers/govbr/nfse_provider_govbr.h"
#include "nfse/providers/horus/nfse_provider_horus.h"
#include "nfse/providers/isssalvador/nfse_provider_isssalvador.h"
#include "nfse/providers/isssjp/nfse_provider_isssjp.h"
#include "nfse/providers/kalana/nfse_provider_kalana.h"
#include "nfse/providers/lexsom/nfse_provider_lexsom.h"
#include "nfse/providers/metropolisweb/nfse_provider_metropolisweb.h"
#include "nfse/providers/tinus/nfse_provider_tinus.h"
#include "nfse/providers/tinus/nfse_provider_tinus203.h"
#include "nfse/providers/sigcorp/nfse_provider_sigcorp.h"
#include "nfse/providers/equiplano/nfse_provider_equiplano.h"
#include "nfse/providers/smarapd/nfse_provider_smarapd.h"
#include "nfse/providers/smarapd/nfse_provider_smarapd_v2.h"
#include "nfse/providers/issnet/nfse_provider_issnet.h"
#include "nfse/providers/issnet/nfse_provider_issnet204.h"
#include "nfse/providers/issnet/nfse_provider_issnet_api.h"
#include "nfse/providers/webiss/nfse_provider_webiss.h"
#include "nfse/providers/simpliss/nfse_provider_simpliss.h"
#include "nfse/providers/simpliss/nfse_provider_simpliss_api.h"
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia.h"
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia_api.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

foundation::TRegistroDeDrivers<TFabricaProvedorNFSe>& RegistroProvedoresNFSe() {
  static foundation::TRegistroDeDrivers<TFabricaProvedorNFSe> registro("provedores NFS-e");
  return registro;
}

namespace {

// The provider class T under its class name (a name registered before keeps its registration).
template <class T>
void RegistrarProvedor(const char* ANome) {
  RegistroProvedoresNFSe().RegistrarSeAusente(ANome, [](TOrvoNFSeX& c) { return TOrvoNFSeXProvider::Criar<T>(&c); });
}

}  // namespace

void RegistrarProvedoresNFSe() {
  static std::once_flag feito;
  std::call_once(feito, [] {
    // Each provider class registers here under its class name as it is built, e.g.
    //   RegistroProvedoresNFSe().RegistrarSeAusente("TOrvoNFSeProviderBetha202", [](TOrvoNFSeX& c) {
    //     return TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderBetha202>(&c); });
    // A name registered before (a test's recording provider in place of a city's provider) keeps
    // its first registration.
    RegistrarProvedor<TOrvoNFSeProviderPadraoNacional>("TOrvoNFSeProviderPadraoNacional");
    RegistrarProvedor<TOrvoNFSeProviderGinfes>("TOrvoNFSeProviderGinfes");
    RegistrarProvedor<TOrvoNFSeProviderGiss204>("TOrvoNFSeProviderGiss204");
    RegistrarProvedor<TOrvoNFSeProviderFiorilli200>("TOrvoNFSeProviderFiorilli200");
    RegistrarProvedor<TOrvoNFSeProviderFiorilliAPIPropria>("TOrvoNFSeProviderFiorilliAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderFiorilliAPIPropria101>("TOrvoNFSeProviderFiorilliAPIPropria101");
    RegistrarProvedor<TOrvoNFSeProviderGestaoISS202>("TOrvoNFSeProviderGestaoISS202");
    RegistrarProvedor<TOrvoNFSeProviderFuturize202>("TOrvoNFSeProviderFuturize202");
    RegistrarProvedor<TOrvoNFSeProviderFisco203>("TOrvoNFSeProviderFisco203");
    RegistrarProvedor<TOrvoNFSeProviderDBSeller>("TOrvoNFSeProviderDBSeller");
    RegistrarProvedor<TOrvoNFSeProviderContass>("TOrvoNFSeProviderContass");
    RegistrarProvedor<TOrvoNFSeProviderFISSLex>("TOrvoNFSeProviderFISSLex");
    RegistrarProvedor<TOrvoNFSeProvidergeNFe>("TOrvoNFSeProvidergeNFe");
    RegistrarProvedor<TOrvoNFSeProviderGovBr>("TOrvoNFSeProviderGovBr");
    RegistrarProvedor<TOrvoNFSeProviderHorus>("TOrvoNFSeProviderHorus");
    RegistrarProvedor<TOrvoNFSeProviderISSSalvador>("TOrvoNFSeProviderISSSalvador");
    RegistrarProvedor<TOrvoNFSeProviderISSSJP>("TOrvoNFSeProviderISSSJP");
    RegistrarProvedor<TOrvoNFSeProviderKalana>("TOrvoNFSeProviderKalana");
    RegistrarProvedor<TOrvoNFSeProviderLexsom>("TOrvoNFSeProviderLexsom");
    RegistrarProvedor<TOrvoNFSeProviderMetropolisWeb>("TOrvoNFSeProviderMetropolisWeb");
    RegistrarProvedor<TOrvoNFSeProviderBethaAPIPropria>("TOrvoNFSeProviderBethaAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderPronimAPIPropria>("TOrvoNFSeProviderPronimAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderSpeedGovAPIPropria>("TOrvoNFSeProviderSpeedGovAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderSpeedGov>("TOrvoNFSeProviderSpeedGov");
    RegistrarProvedor<TOrvoNFSeProviderBHISS>("TOrvoNFSeProviderBHISS");
    RegistrarProvedor<TOrvoNFSeProviderCIGA>("TOrvoNFSeProviderCIGA");
    RegistrarProvedor<TOrvoNFSeProviderISSCuritiba>("TOrvoNFSeProviderISSCuritiba");
    RegistrarProvedor<TOrvoNFSeProviderISSNatal>("TOrvoNFSeProviderISSNatal");
    RegistrarProvedor<TOrvoNFSeProviderISSIntel>("TOrvoNFSeProviderISSIntel");
    RegistrarProvedor<TOrvoNFSeProviderDBSellerAPIPropria>("TOrvoNFSeProviderDBSellerAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderTecnos201>("TOrvoNFSeProviderTecnos201");
    RegistrarProvedor<TOrvoNFSeProviderGoverna>("TOrvoNFSeProviderGoverna");
    RegistrarProvedor<TOrvoNFSeProviderISSLencois>("TOrvoNFSeProviderISSLencois");
    RegistrarProvedor<TOrvoNFSeProviderHM2203>("TOrvoNFSeProviderHM2203");
    RegistrarProvedor<TOrvoNFSeProviderElmar202>("TOrvoNFSeProviderElmar202");
    RegistrarProvedor<TOrvoNFSeProviderCenti202>("TOrvoNFSeProviderCenti202");
    RegistrarProvedor<TOrvoNFSeProviderCitta203>("TOrvoNFSeProviderCitta203");
    RegistrarProvedor<TOrvoNFSeProviderCittaAPIPropria>("TOrvoNFSeProviderCittaAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderABase201>("TOrvoNFSeProviderABase201");
    RegistrarProvedor<TOrvoNFSeProviderABaseAPIPropria>("TOrvoNFSeProviderABaseAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderTiplan>("TOrvoNFSeProviderTiplan");
    RegistrarProvedor<TOrvoNFSeProviderTiplan203>("TOrvoNFSeProviderTiplan203");
    RegistrarProvedor<TOrvoNFSeProviderTiplanAPIPropria>("TOrvoNFSeProviderTiplanAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderSudoeste202>("TOrvoNFSeProviderSudoeste202");
    RegistrarProvedor<TOrvoNFSeProviderSudoeste302>("TOrvoNFSeProviderSudoeste302");
    RegistrarProvedor<TOrvoNFSeProviderModernizacaoPublica202>("TOrvoNFSeProviderModernizacaoPublica202");
    RegistrarProvedor<TOrvoNFSeProviderModernizacaoPublicaAPIPropria>(
        "TOrvoNFSeProviderModernizacaoPublicaAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderPublicSoft203>("TOrvoNFSeProviderPublicSoft203");
    RegistrarProvedor<TOrvoNFSeProviderGeisWeb>("TOrvoNFSeProviderGeisWeb");
    RegistrarProvedor<TOrvoNFSeProviderSigep200>("TOrvoNFSeProviderSigep200");
    RegistrarProvedor<TOrvoNFSeProviderSiapSistemas203>("TOrvoNFSeProviderSiapSistemas203");
    RegistrarProvedor<TOrvoNFSeProviderISSDSF>("TOrvoNFSeProviderISSDSF");
    RegistrarProvedor<TOrvoNFSeProviderISSCampinas>("TOrvoNFSeProviderISSCampinas");
    RegistrarProvedor<TOrvoNFSeProviderISSDSF203>("TOrvoNFSeProviderISSDSF203");
    RegistrarProvedor<TOrvoNFSeProviderISSCampinas203>("TOrvoNFSeProviderISSCampinas203");
    RegistrarProvedor<TOrvoNFSeProviderISSFortaleza>("TOrvoNFSeProviderISSFortaleza");
    RegistrarProvedor<TOrvoNFSeProviderISSRecife>("TOrvoNFSeProviderISSRecife");
    RegistrarProvedor<TOrvoNFSeProviderISSRio>("TOrvoNFSeProviderISSRio");
    RegistrarProvedor<TOrvoNFSeProviderThema>("TOrvoNFSeProviderThema");
    RegistrarProvedor<TOrvoNFSeProviderNFSeBrasil>("TOrvoNFSeProviderNFSeBrasil");
    RegistrarProvedor<TOrvoNFSeProviderNFEletronica>("TOrvoNFSeProviderNFEletronica");
    RegistrarProvedor<TOrvoNFSeProviderISSDigital200>("TOrvoNFSeProviderISSDigital200");
    RegistrarProvedor<TOrvoNFSeProviderISSDigitalAPIPropria>("TOrvoNFSeProviderISSDigitalAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderISSBarueri>("TOrvoNFSeProviderISSBarueri");
    RegistrarProvedor<TOrvoNFSeProviderCTA200>("TOrvoNFSeProviderCTA200");
    RegistrarProvedor<TOrvoNFSeProviderCTAConsult>("TOrvoNFSeProviderCTAConsult");
    RegistrarProvedor<TOrvoNFSeProviderPublica>("TOrvoNFSeProviderPublica");
    RegistrarProvedor<TOrvoNFSeProviderDBSeller204>("TOrvoNFSeProviderDBSeller204");
    RegistrarProvedor<TOrvoNFSeProviderAssessorPublico>("TOrvoNFSeProviderAssessorPublico");
    RegistrarProvedor<TOrvoNFSeProvidereGoverneISS>("TOrvoNFSeProvidereGoverneISS");
    RegistrarProvedor<TOrvoNFSeProviderISSCambe>("TOrvoNFSeProviderISSCambe");
    RegistrarProvedor<TOrvoNFSeProviderGiap>("TOrvoNFSeProviderGiap");
    RegistrarProvedor<TOrvoNFSeProviderGiap101>("TOrvoNFSeProviderGiap101");
    RegistrarProvedor<TOrvoNFSeProviderAgili>("TOrvoNFSeProviderAgili");
    RegistrarProvedor<TOrvoNFSeProviderConam>("TOrvoNFSeProviderConam");
    RegistrarProvedor<TOrvoNFSeProviderIntertec>("TOrvoNFSeProviderIntertec");
    RegistrarProvedor<TOrvoNFSeProviderIPM>("TOrvoNFSeProviderIPM");
    RegistrarProvedor<TOrvoNFSeProviderIPM101>("TOrvoNFSeProviderIPM101");
    RegistrarProvedor<TOrvoNFSeProviderIPM204>("TOrvoNFSeProviderIPM204");
    RegistrarProvedor<TOrvoNFSeProviderEL>("TOrvoNFSeProviderEL");
    RegistrarProvedor<TOrvoNFSeProviderEL204>("TOrvoNFSeProviderEL204");
    RegistrarProvedor<TOrvoNFSeProviderELAPIPropria>("TOrvoNFSeProviderELAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderActcon201>("TOrvoNFSeProviderActcon201");
    RegistrarProvedor<TOrvoNFSeProviderActcon202>("TOrvoNFSeProviderActcon202");
    RegistrarProvedor<TOrvoNFSeProviderAdm201>("TOrvoNFSeProviderAdm201");
    RegistrarProvedor<TOrvoNFSeProviderADPM203>("TOrvoNFSeProviderADPM203");
    RegistrarProvedor<TOrvoNFSeProviderDeISS203>("TOrvoNFSeProviderDeISS203");
    RegistrarProvedor<TOrvoNFSeProviderAEG202>("TOrvoNFSeProviderAEG202");
    RegistrarProvedor<TOrvoNFSeProviderAsten202>("TOrvoNFSeProviderAsten202");
    RegistrarProvedor<TOrvoNFSeProviderTributus204>("TOrvoNFSeProviderTributus204");
    RegistrarProvedor<TOrvoNFSeProviderVersaTecnologia200>("TOrvoNFSeProviderVersaTecnologia200");
    RegistrarProvedor<TOrvoNFSeProviderVersaTecnologia201>("TOrvoNFSeProviderVersaTecnologia201");
    RegistrarProvedor<TOrvoNFSeProviderVersaTecnologia202>("TOrvoNFSeProviderVersaTecnologia202");
    RegistrarProvedor<TOrvoNFSeProviderVersaTecnologia204>("TOrvoNFSeProviderVersaTecnologia204");
    RegistrarProvedor<TOrvoNFSeProviderVirtual202>("TOrvoNFSeProviderVirtual202");
    RegistrarProvedor<TOrvoNFSeProviderIsaneto203>("TOrvoNFSeProviderIsaneto203");
    RegistrarProvedor<TOrvoNFSeProviderISSCamacari201>("TOrvoNFSeProviderISSCamacari201");
    RegistrarProvedor<TOrvoNFSeProviderISSLegal203>("TOrvoNFSeProviderISSLegal203");
    RegistrarProvedor<TOrvoNFSeProviderLink3200>("TOrvoNFSeProviderLink3200");
    RegistrarProvedor<TOrvoNFSeProviderISSVitoria200>("TOrvoNFSeProviderISSVitoria200");
    RegistrarProvedor<TOrvoNFSeProviderISSGoiania200>("TOrvoNFSeProviderISSGoiania200");
    RegistrarProvedor<TOrvoNFSeProviderRLZ>("TOrvoNFSeProviderRLZ");
    RegistrarProvedor<TOrvoNFSeProviderRLZ203>("TOrvoNFSeProviderRLZ203");
    RegistrarProvedor<TOrvoNFSeProviderRLZAPIPropria>("TOrvoNFSeProviderRLZAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderISSPortoVelho200>("TOrvoNFSeProviderISSPortoVelho200");
    RegistrarProvedor<TOrvoNFSeProviderLibre204>("TOrvoNFSeProviderLibre204");
    RegistrarProvedor<TOrvoNFSeProviderISSJoinville204>("TOrvoNFSeProviderISSJoinville204");
    RegistrarProvedor<TOrvoNFSeProviderISSe201>("TOrvoNFSeProviderISSe201");
    RegistrarProvedor<TOrvoNFSeProviderBetha>("TOrvoNFSeProviderBetha");
    RegistrarProvedor<TOrvoNFSeProviderGovDigital200>("TOrvoNFSeProviderGovDigital200");
    RegistrarProvedor<TOrvoNFSeProviderGovDigital201>("TOrvoNFSeProviderGovDigital201");
    RegistrarProvedor<TOrvoNFSeProviderCoplan201>("TOrvoNFSeProviderCoplan201");
    RegistrarProvedor<TOrvoNFSeProviderCoplanAPIPropria>("TOrvoNFSeProviderCoplanAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderDigifred200>("TOrvoNFSeProviderDigifred200");
    RegistrarProvedor<TOrvoNFSeProviderDigifredAPIPropria>("TOrvoNFSeProviderDigifredAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderDesenvolve203>("TOrvoNFSeProviderDesenvolve203");
    RegistrarProvedor<TOrvoNFSeProvideriiBrasil204>("TOrvoNFSeProvideriiBrasil204");
    RegistrarProvedor<TOrvoNFSeProviderDSF>("TOrvoNFSeProviderDSF");
    RegistrarProvedor<TOrvoNFSeProviderDSF200>("TOrvoNFSeProviderDSF200");
    RegistrarProvedor<TOrvoNFSeProviderDSF203>("TOrvoNFSeProviderDSF203");
    RegistrarProvedor<TOrvoNFSeProviderBetha202>("TOrvoNFSeProviderBetha202");
    RegistrarProvedor<TOrvoNFSeProviderAbaco>("TOrvoNFSeProviderAbaco");
    RegistrarProvedor<TOrvoNFSeProviderAbaco101>("TOrvoNFSeProviderAbaco101");
    RegistrarProvedor<TOrvoNFSeProviderAbaco204>("TOrvoNFSeProviderAbaco204");
    RegistrarProvedor<TOrvoNFSeProviderPronim>("TOrvoNFSeProviderPronim");
    RegistrarProvedor<TOrvoNFSeProviderPronim202>("TOrvoNFSeProviderPronim202");
    RegistrarProvedor<TOrvoNFSeProviderPronim203>("TOrvoNFSeProviderPronim203");
    RegistrarProvedor<TOrvoNFSeProviderBauhaus>("TOrvoNFSeProviderBauhaus");
    RegistrarProvedor<TOrvoNFSeProviderAspec>("TOrvoNFSeProviderAspec");
    RegistrarProvedor<TOrvoNFSeProvidereISS>("TOrvoNFSeProvidereISS");
    RegistrarProvedor<TOrvoNFSeProviderInfisc>("TOrvoNFSeProviderInfisc");
    RegistrarProvedor<TOrvoNFSeProviderInfisc101>("TOrvoNFSeProviderInfisc101");
    RegistrarProvedor<TOrvoNFSeProviderInfisc201>("TOrvoNFSeProviderInfisc201");
    RegistrarProvedor<TOrvoNFSeProviderInfisc203>("TOrvoNFSeProviderInfisc203");
    RegistrarProvedor<TOrvoNFSeProviderInfiscAPIPropria>("TOrvoNFSeProviderInfiscAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderWebFisco>("TOrvoNFSeProviderWebFisco");
    RegistrarProvedor<TOrvoNFSeProviderWebFisco101>("TOrvoNFSeProviderWebFisco101");
    RegistrarProvedor<TOrvoNFSeProviderFacundo>("TOrvoNFSeProviderFacundo");
    RegistrarProvedor<TOrvoNFSeProviderFacundo101>("TOrvoNFSeProviderFacundo101");
    RegistrarProvedor<TOrvoNFSeProviderFGMaiss>("TOrvoNFSeProviderFGMaiss");
    RegistrarProvedor<TOrvoNFSeProviderFGMaiss101>("TOrvoNFSeProviderFGMaiss101");
    RegistrarProvedor<TOrvoNFSeProviderTinus>("TOrvoNFSeProviderTinus");
    RegistrarProvedor<TOrvoNFSeProviderTinus102>("TOrvoNFSeProviderTinus102");
    RegistrarProvedor<TOrvoNFSeProviderTinus203>("TOrvoNFSeProviderTinus203");
    RegistrarProvedor<TOrvoNFSeProviderSigCorp203>("TOrvoNFSeProviderSigCorp203");
    RegistrarProvedor<TOrvoNFSeProviderSigCorp204>("TOrvoNFSeProviderSigCorp204");
    RegistrarProvedor<TOrvoNFSeProviderEquiplano>("TOrvoNFSeProviderEquiplano");
    RegistrarProvedor<TOrvoNFSeProviderSmarAPD>("TOrvoNFSeProviderSmarAPD");
    RegistrarProvedor<TOrvoNFSeProviderSmarAPD203>("TOrvoNFSeProviderSmarAPD203");
    RegistrarProvedor<TOrvoNFSeProviderSmarAPD204>("TOrvoNFSeProviderSmarAPD204");
    RegistrarProvedor<TOrvoNFSeProvidereReceita202>("TOrvoNFSeProvidereReceita202");
    RegistrarProvedor<TOrvoNFSeProviderEtherium203>("TOrvoNFSeProviderEtherium203");
    RegistrarProvedor<TOrvoNFSeProviderEtherium204>("TOrvoNFSeProviderEtherium204");
    RegistrarProvedor<TOrvoNFSeProviderfintelISS200>("TOrvoNFSeProviderfintelISS200");
    RegistrarProvedor<TOrvoNFSeProviderfintelISS202>("TOrvoNFSeProviderfintelISS202");
    RegistrarProvedor<TOrvoNFSeProviderfintelISS204>("TOrvoNFSeProviderfintelISS204");
    RegistrarProvedor<TOrvoNFSeProviderBWSistemas200>("TOrvoNFSeProviderBWSistemas200");
    RegistrarProvedor<TOrvoNFSeProviderDataSmart202>("TOrvoNFSeProviderDataSmart202");
    RegistrarProvedor<TOrvoNFSeProviderEloTech203>("TOrvoNFSeProviderEloTech203");
    RegistrarProvedor<TOrvoNFSeProviderISSNet>("TOrvoNFSeProviderISSNet");
    RegistrarProvedor<TOrvoNFSeProviderISSNet204>("TOrvoNFSeProviderISSNet204");
    RegistrarProvedor<TOrvoNFSeProviderISSNetAPIPropria>("TOrvoNFSeProviderISSNetAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderWebISS>("TOrvoNFSeProviderWebISS");
    RegistrarProvedor<TOrvoNFSeProviderWebISS202>("TOrvoNFSeProviderWebISS202");
    RegistrarProvedor<TOrvoNFSeProviderSimplISS>("TOrvoNFSeProviderSimplISS");
    RegistrarProvedor<TOrvoNFSeProviderSimplISS203>("TOrvoNFSeProviderSimplISS203");
    RegistrarProvedor<TOrvoNFSeProviderSimplISSAPIPropria>("TOrvoNFSeProviderSimplISSAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderSilTecnologia>("TOrvoNFSeProviderSilTecnologia");
    RegistrarProvedor<TOrvoNFSeProviderSilTecnologia203>("TOrvoNFSeProviderSilTecnologia203");
    RegistrarProvedor<TOrvoNFSeProviderSilTecnologiaAPIPropria>("TOrvoNFSeProviderSilTecnologiaAPIPropria");
    RegistrarProvedor<TOrvoNFSeProviderMegaSoft200>("TOrvoNFSeProviderMegaSoft200");
    RegistrarProvedor<TOrvoNFSeProviderMitra200>("TOrvoNFSeProviderMitra200");
    RegistrarProvedor<TOrvoNFSeProviderNEAInformatica200>("TOrvoNFSeProviderNEAInformatica200");
    RegistrarProvedor<TOrvoNFSeProviderNotaInteligente200>("TOrvoNFSeProviderNotaInteligente200");
    RegistrarProvedor<TOrvoNFSeProviderProdata201>("TOrvoNFSeProviderProdata201");
    RegistrarProvedor<TOrvoNFSeProviderPRODAUB204>("TOrvoNFSeProviderPRODAUB204");
    RegistrarProvedor<TOrvoNFSeProviderSaatri201>("TOrvoNFSeProviderSaatri201");
    RegistrarProvedor<TOrvoNFSeProviderSaatri203>("TOrvoNFSeProviderSaatri203");
    RegistrarProvedor<TOrvoNFSeProviderSafeWeb200>("TOrvoNFSeProviderSafeWeb200");
    RegistrarProvedor<TOrvoNFSeProviderSH3200>("TOrvoNFSeProviderSH3200");
    RegistrarProvedor<TOrvoNFSeProviderSiapNet200>("TOrvoNFSeProviderSiapNet200");
    RegistrarProvedor<TOrvoNFSeProviderSisPMJP202>("TOrvoNFSeProviderSisPMJP202");
    RegistrarProvedor<TOrvoNFSeProviderSSInformatica203>("TOrvoNFSeProviderSSInformatica203");
    RegistrarProvedor<TOrvoNFSeProviderSintese204>("TOrvoNFSeProviderSintese204");
    RegistrarProvedor<TOrvoNFSeProviderSiam200>("TOrvoNFSeProviderSiam200");
    RegistrarProvedor<TOrvoNFSeProvider4R200>("TOrvoNFSeProvider4R200");
    RegistrarProvedor<TOrvoNFSeProviderSystemPro201>("TOrvoNFSeProviderSystemPro201");
    RegistrarProvedor<TOrvoNFSeProviderSysISS202>("TOrvoNFSeProviderSysISS202");
    RegistrarProvedor<TOrvoNFSeProviderTcheInfo204>("TOrvoNFSeProviderTcheInfo204");
  });
}

TOrvoNFSeX::TOrvoNFSeX(foundation::TOrvoComponent* AOwner)
    : dfe::TOrvoDFe(AOwner), FWebService(std::make_unique<TWebServices>()) {
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
  RegistrarProvedoresNFSe();
}

TOrvoNFSeX::~TOrvoNFSeX() {
  SetDANFSE(nullptr);
  FNotasFiscais.reset();
  FWebService.reset();
  FProvider.reset();
}

std::unique_ptr<dfe::TConfiguracoes> TOrvoNFSeX::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoesNFSe>(this);
}

TConfiguracoesNFSe& TOrvoNFSeX::Configuracoes() {
  if (FConfiguracoesAtivas) return *FConfiguracoesAtivas;
  return static_cast<TConfiguracoesNFSe&>(dfe::TOrvoDFe::Configuracoes());
}

void TOrvoNFSeX::LerCidades() {
  // The table's text is loaded the first time only; its parsed form is the configuration's
  // (PIniParams), shared by the whole process, so nothing else is parsed here.
  dfe::TWebServicesConf& ws = Configuracoes().WebServices();
  if (ws.Params.Count() == 0) LerTabelaMunicipios(ws, Configuracoes().Arquivos().IniServicos());
}

void TOrvoNFSeX::SetProvider() {
  // The old provider goes before the new one is made.
  FProvider.reset();
  DefinirProvider(TOrvoNFSeXProviderManager::GetProvider(*this));
}

void TOrvoNFSeX::DefinirProvider(std::shared_ptr<IOrvoNFSeXProvider> AProvider) {
  FProvider = std::move(AProvider);
  if (!FProvider) return;
  TGeralConfNFSe& geral = Configuracoes().Geral();
  TConfigGeral& cg = FProvider->ConfigGeral();
  cg.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
  geral.Autenticacao = cg.Autenticacao;
  // The configuration has no place for the DANFSe service: it keeps its own value.
  const bool obterDANFSE = geral.ServicosDisponibilizados.ObterDANFSE;
  geral.ServicosDisponibilizados = cg.ServicosDisponibilizados;
  geral.ServicosDisponibilizados.ObterDANFSE = obterDANFSE;
  geral.Particularidades = cg.Particularidades;
}

void TOrvoNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao) {
  Configuracoes().Geral().Provedor = aProvedor;
  Configuracoes().Geral().SetVersao(aVersao);
  if (aProvedor != TnfseProvedor::proNenhum) SetProvider();
}

void TOrvoNFSeX::SetStatus(TStatusOrvoNFSe stNewStatus) {
  if (stNewStatus == FStatus) return;
  FStatus = stNewStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

std::string TOrvoNFSeX::GetNumID(const TNFSe* ANFSe) {
  if (!ANFSe) throw EOrvoNFSeException("Não foi informado o objeto TNFSe para gerar a chave!");
  const bool comNumero = !ANFSe->Numero.empty();
  const std::string& numero = comNumero ? ANFSe->Numero : ANFSe->IdentificacaoRps.Numero;
  const std::string& serie = comNumero ? ANFSe->SeriePrestacao : ANFSe->IdentificacaoRps.Serie;
  TConfiguracoesNFSe& conf = Configuracoes();
  if (conf.Geral().Provedor == TnfseProvedor::proPadraoNacional || conf.Geral().APIPropria() ||
      !ANFSe->infNFSe.nNFSe.empty()) {
    const std::string id = foundation::FiltrarDigitos(ANFSe->infNFSe.ID);
    if (!id.empty()) return id;
  }
  if (!conf.Arquivos().NomeLongoNFSe) return numero + serie;
  int64_t n = 0;
  if (!rtl::TryStrToInt64(numero, n)) n = 0;
  return ComporChaveDocumento(conf.WebServices().UFCodigo(),
                              foundation::FiltrarDigitos(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj), 56, n,
                              ANFSe->DataEmissao);
}

std::string TOrvoNFSeX::NomeArquivoNota(const TNFSe* ANFSe) {
  const std::string id = GetNumID(ANFSe);
  // No identifier, no name: the caller tells that the note cannot be saved.
  if (foundation::NomeArquivoSeguro(id).empty()) return "";
  // An access key (44 digits and more: the national note's has 50) names one note wherever it was
  // issued; the short Id a municipality gives its note ("1") does not.
  if (id.size() >= 44 && id == foundation::FiltrarDigitos(ANFSe->infNFSe.ID)) return foundation::NomeArquivoSeguro(id);
  std::string emissor = foundation::FiltrarDigitos(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj);
  if (emissor.empty()) emissor = foundation::FiltrarDigitos(Configuracoes().Geral().Emitente.CNPJ);
  std::string nome;
  if (!emissor.empty()) nome += emissor + "-";
  const int municipio = Configuracoes().Geral().CodigoMunicipio();
  if (municipio > 0) nome += std::to_string(municipio) + "-";
  return foundation::NomeArquivoSeguro(nome) + foundation::NomeArquivoSeguro(id);
}

std::string TOrvoNFSeX::GerarIntegridade(const std::string& AXML) {
  std::string texto;
  texto.reserve(AXML.size() + 64);
  for (char c : AXML) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 33 && b <= 126) texto += c;
  }
  // Only the key can hold characters outside ASCII: hashed as Windows-1252 bytes.
  texto += rtl::Utf8ToCp1252(Configuracoes().Geral().Emitente.WSChaveAcesso);
  return rtl::Utf8LowerCase(SSL().CalcHash(texto, dfe::dgstSHA512, dfe::outHexa, false));
}

std::string TOrvoNFSeX::LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                                 const std::string& AChaveAcesso, const std::string& AValorServico,
                                 const std::string& AID) {
  IOrvoNFSeXProvider& provedor = ProviderSelecionado();
  TConfiguracoesNFSe& conf = Configuracoes();
  TLinkNFSeParam param;
  param.Ambiente = conf.WebServices().AmbienteCodigo() - 1;
  param.ProLinkURL = provedor.ConfigWebServices().Producao.LinkURL;
  param.HomLinkURL = provedor.ConfigWebServices().Homologacao.LinkURL;
  param.NumNFSe = ANumNFSe;
  param.CodVerificacao = ACodVerificacao;
  param.ChaveAcesso = AChaveAcesso;
  param.ValorServico = AValorServico;
  param.ID = AID;
  param.CNPJ = conf.Geral().Emitente.CNPJ;
  param.InscMun = conf.Geral().Emitente.InscMun;
  param.xMunicipio = conf.Geral().xMunicipio();
  if (FNotasFiscais->Count() > 0) return FNotasFiscais->Items(0)->NFSe().LinkNFSe(&param);
  TNFSe vazia;
  return vazia.LinkNFSe(&param);
}

// ---- DANFSe link -----------------------------------------------------------------------------

void TOrvoNFSeX::SetDANFSE(TOrvoNFSeXDANFSeClass* AValue) {
  if (AValue == FDANFSE) return;
  TOrvoNFSeXDANFSeClass* anterior = FDANFSE;
  if (anterior) RemoveFreeNotification(anterior);
  FDANFSE = AValue;
  if (anterior && anterior->OrvoNFSe() == this) anterior->SetOrvoNFSe(nullptr);
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetOrvoNFSe(this);
  }
}

void TOrvoNFSeX::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFe::Notification(AComponent);
  // Compared with the linked printer itself: another printer going away leaves the link alone.
  if (FDANFSE && AComponent == FDANFSE) FDANFSE = nullptr;
}

}  // namespace orvo::nfse
