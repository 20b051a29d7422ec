// ecf/modelos/registrar_modelos_ecf.cpp — the makers' drivers put into the fiscal printer model
// registry. It names every driver, so it stands above them all, apart from the component.
#include "ecf/modelos_ecf.h"

#include <memory>
#include <mutex>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/epson/orvo_ecf_epson.h"
#include "ecf/escecf/orvo_ecf_escecf.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/icash/orvo_ecf_icash.h"
#include "ecf/mecaf/orvo_ecf_mecaf.h"
#include "ecf/naofiscal/ecf_nao_fiscal.h"
#include "ecf/ncr/orvo_ecf_ncr.h"
#include "ecf/quattro/orvo_ecf_quattro.h"
#include "ecf/schalter/orvo_ecf_schalter.h"
#include "ecf/sweda/orvo_ecf_sweda.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/urano/orvo_ecf_urano.h"
#include "ecf/yanco/orvo_ecf_yanco.h"
#include "ecf/orvo_ecf.h"

namespace orvo::ecf {

void RegistrarModelosECF() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    // The makers' drivers register here as they are built; a model without one gets the base
    // driver, which answers each printer operation with its "not implemented" error.
    RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfEpson), [](TOrvoECF& ecf) {
      return std::unique_ptr<TOrvoECFClass>(new TOrvoECFEpson(&ecf));
    });
    RegistrarDriverBematech();
    RegistrarDriverEscECF();
    RegistrarDriverDaruma();
    RegistrarECFNaoFiscal();
    RegistrarDriverSweda();
    RegistrarDriverQuattro();
    RegistrarDriverSchalter();
    RegistrarDriverMecaf();
    RegistrarDriverUrano();
    RegistrarDriverFiscNET();
    RegistrarDriverDataRegis();
    RegistrarDriverYanco();
    RegistrarDriverICash();
    RegistrarDriverNCR();
    RegistrarDriverSwedaSTX();
  });
}

}  // namespace orvo::ecf
