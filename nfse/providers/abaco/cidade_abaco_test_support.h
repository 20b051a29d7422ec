// nfse/providers/abaco/cidade_abaco_test_support.h — how an Abaco city on ABRASF 1.00 takes each
// operation: "e:<Operation>.Execute" with "e" declared on the envelope as Abaco's base, its action
// that base followed by "action/A<OPERATION>.Execute", header and message escaped in "Nfsecabecmsg"
// and "Nfsedadosmsg"; the answer escaped in "Outputxml". Shared by the provider's test and the city
// of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::abaco_cidade {

inline const std::string kBase = "http://www.e-nfs.com.br";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "e:RecepcionarLoteRPS.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://www.e-nfs.com.braction/ARECEPCIONARLOTERPS.Execute", {"Nfsedadosmsg", Embalagem::Escapado, ""},
     "Nfsecabecmsg"},
    {TMetodo::tmConsultarSituacao, "e:ConsultarSituacaoLoteRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://www.e-nfs.com.braction/ACONSULTARSITUACAOLOTERPS.Execute", {"Nfsedadosmsg", Embalagem::Escapado, ""},
     "Nfsecabecmsg"},
    {TMetodo::tmConsultarLote, "e:ConsultarLoteRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://www.e-nfs.com.braction/ACONSULTARLOTERPS.Execute", {"Nfsedadosmsg", Embalagem::Escapado, ""},
     "Nfsecabecmsg"},
    {TMetodo::tmConsultarNFSePorRps, "e:ConsultarNfsePorRps.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://www.e-nfs.com.braction/ACONSULTARNFSEPORRPS.Execute", {"Nfsedadosmsg", Embalagem::Escapado, ""},
     "Nfsecabecmsg"},
    {TMetodo::tmConsultarNFSe, "e:ConsultarNfse.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://www.e-nfs.com.braction/ACONSULTARNFSE.Execute", {"Nfsedadosmsg", Embalagem::Escapado, ""},
     "Nfsecabecmsg"},
    {TMetodo::tmCancelarNFSe, "e:CancelarNfse.Execute", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://www.e-nfs.com.braction/ACANCELARNFSE.Execute", {"Nfsedadosmsg", Embalagem::Escapado, ""},
     "Nfsecabecmsg"},
};

}  // namespace orvo::nfse::teste::abaco_cidade
