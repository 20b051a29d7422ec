#include "nfse_legacy/escrita/pnfs_nfse_w.h"

#include <array>

#include "dfe/exceptions.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v1.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v2.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_agili.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_assessorpublico.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_conam.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_egoverneiss.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_el.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_equiplano.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_geisweb.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_giap.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_governa.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_infisc.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_ipm.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_issdsf.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_lencois.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_sigiss.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_smarapd.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_sp.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_webfisco.h"

namespace orvo::nfse_legacy {

TNFSeWClass::TNFSeWClass(TNFSeW& AOwner) : FOwner(&AOwner) {
  Gerador.IgnorarTagNivel = "|?xml version|NFSe xmlns|infNFSe versao|obsCont|obsFisco|";
}

TNFSeWClass::~TNFSeWClass() = default;

std::string TNFSeWClass::ObterNomeArquivo() {
  throw dfe::EOrvoDFeException(ClassName() + ".ObterNomeArquivo, não implementado");
}

bool TNFSeWClass::GerarXml() { throw dfe::EOrvoDFeException(ClassName() + ".GerarXml, não implementado"); }

TNFSe& TNFSeWClass::Nota() const {
  if (NFSe == nullptr) throw dfe::EOrvoDFeException(ClassName() + ": nenhuma NFS-e informada");
  return *NFSe;
}

namespace {

template <class TEscritor>
std::unique_ptr<TNFSeWClass> CriarEscritorNFSe(TNFSeW& AOwner) {
  return std::make_unique<TEscritor>(AOwner);
}

// One row per layout, in the order of TLayOutXML. A layout whose writer is not built yet makes
// the base writer, which refuses to write.
constexpr std::array<TCriadorEscritorNFSe, loGeisWeb + 1> kCriadoresEscritorNFSe = {
    CriarEscritorNFSe<TNFSeWClass>,       // loNone
    CriarEscritorNFSe<TNFSeW_ABRASFv1>,   // loABRASFv1
    CriarEscritorNFSe<TNFSeW_ABRASFv2>,   // loABRASFv2
    CriarEscritorNFSe<TNFSeW_EGoverneISS>, // loEGoverneISS
    CriarEscritorNFSe<TNFSeW_EL>,         // loEL
    CriarEscritorNFSe<TNFSeW_Equiplano>,  // loEquiplano
    CriarEscritorNFSe<TNFSeW_Infisc>,     // loInfisc
    CriarEscritorNFSe<TNFSeW_ISSDSF>,     // loISSDSF
    CriarEscritorNFSe<TNFSeW_Governa>,    // loGoverna
    CriarEscritorNFSe<TNFSeW_SP>,         // loSP
    CriarEscritorNFSe<TNFSeW_CONAM>,      // loCONAM
    CriarEscritorNFSe<TNFSeW_Agili>,      // loAgili
    CriarEscritorNFSe<TNFSeW_SMARAPD>,    // loSMARAPD
    CriarEscritorNFSe<TNFSeW_IPM>,        // loIPM
    CriarEscritorNFSe<TNFSeW_Giap>,       // loGiap
    CriarEscritorNFSe<TNFSeW_AssesorPublico>,  // loAssessorPublico
    CriarEscritorNFSe<TNFSeW_SigISS>,     // loSigIss
    CriarEscritorNFSe<TNFSeWClass>,       // loElotech: no writer of its own, ever
    CriarEscritorNFSe<TNFSeW_WebFisco>,   // loWebFisco
    CriarEscritorNFSe<TNFSeW_Lencois>,    // loLencois
    CriarEscritorNFSe<TNFSeW_Siat>,       // loSiat
    CriarEscritorNFSe<TNFSeW_GeisWeb>,    // loGeisWeb
};

}  // namespace

TCriadorEscritorNFSe CriadorDoLayout(TLayOutXML Layout) {
  const auto i = static_cast<size_t>(Layout);
  return i < kCriadoresEscritorNFSe.size() ? kCriadoresEscritorNFSe[i] : CriarEscritorNFSe<TNFSeWClass>;
}

TNFSeW::TNFSeW(TNFSe* ANFSe) : FNFSe(ANFSe) { Clear(); }

TNFSeW::~TNFSeW() = default;

void TNFSeW::Clear() {
  FLayOutXML = loNone;
  FNFSeWClass.reset();
  FNFSeWClass = std::make_unique<TNFSeWClass>(*this);
}

void TNFSeW::SetLayOutXML(TLayOutXML Value) {
  if (Value == FLayOutXML) return;
  FNFSeWClass.reset();
  FNFSeWClass = CriadorDoLayout(Value)(*this);
  FNFSeWClass->NFSe = FNFSe;
  FLayOutXML = Value;
}

void TNFSeW::SetNFSe(TNFSe* Value) {
  FNFSe = Value;
  if (FNFSeWClass && FLayOutXML != loNone) FNFSeWClass->NFSe = Value;
}

bool TNFSeW::GerarXml() { return FNFSeWClass->GerarXml(); }

}  // namespace orvo::nfse_legacy
