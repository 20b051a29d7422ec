// nfse/abrasf/nfse_abrasf_ini.h — the sections of the note's INI form that every ABRASF reader
// (layout 1.00 and layouts 2.0x) reads alike.
#pragma once
#include "nfse/model/nfse_classes.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse::abrasf {

// "IdentificacaoNFSe": with "TipoXML" "NFSE" or "NFSe" the note becomes an NFS-e with the
// section's number, situation, codes, credit and link ("ID" and "Link" kept when absent); any other
// value makes it an RPS. Nothing without the section.
void LerIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe);
// "RpsSubstituido": number, series and type of the replaced RPS.
void LerRpsSubstituido(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);
// "NFSeCancelamento": the NFS-e cancelled, the cancellation code and its date-time.
void LerNFSeCancelamento(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe);
// "ConstrucaoCivil": work code and ART.
void LerConstrucaoCivil(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe);
// "OrgaoGerador": municipality and state.
void LerOrgaoGerador(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe);

}  // namespace orvo::nfse::abrasf
