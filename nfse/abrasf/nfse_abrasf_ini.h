// nfse/abrasf/nfse_abrasf_ini.h — the sections of the note's INI form that every ABRASF reader
// (layout 1.00 and layouts 2.0x) reads alike.
#pragma once
#include <functional>
#include <string>

#include "nfse/internal/nfse_ini_campos.h"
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
// "Itens001", "Itens002" ...: each a new service item (description with AQuebra made CR LF, codes,
// quantity, unit value, ISS, rate, base, total); the first missing number ends the list.
// ADepoisDoItem, when given, runs after each item with its index from 0.
void LerItens(const rtl::TMemIniFile& AINIRec, TNFSe& ANFSe, const std::string& AQuebra,
              const std::function<void(TItemServicoCollectionItem&, int)>& ADepoisDoItem = {});

// Keys of sections whose layouts differ only in what they add; a layout reads them in its order.
// "IdentificacaoRps": number, series, type, issue date-time and RPS date-time.
ini::Campos CamposIdentificacaoRps(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);
// "OutrasInformacoes" with AQuebra made CR LF.
ini::Campo CampoOutrasInformacoes(TNFSe& ANFSe, const std::string& AQuebra);
// "Prestador": the document ("CNPJ", else "CNPJCPF") and the municipal registration.
ini::Campos CamposDocumentoPrestador(TNFSe& ANFSe);
// "Prestador": special regime ("Regime", else "RegimeEspTrib"), Simples Nacional option and
// cultural incentive, as the provider's codes.
ini::Campos CamposRegimePrestador(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor);
// "Tomador": document, registrations, name, address and contact.
ini::Campos CamposTomador(TDadosTomador& ATomador);
// "Intermediario": document, municipal registration and name.
ini::Campos CamposIntermediario(TDadosIntermediario& AIntermediario);
// "Servico": "Discriminacao" with AQuebra made CR LF.
ini::Campo CampoDiscriminacao(TDadosServico& AServico, const std::string& AQuebra);

}  // namespace orvo::nfse::abrasf
