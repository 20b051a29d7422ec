// monitor/nfse/ini_nfse_anterior.h — the NFSE handler's INI forms read into the older NFS-e
// component: the RPS form (the same form, value kinds and loading as the multi-provider reader's,
// formulario_ini_nfse.h) and the consult form that names the issuer of a batch query.
#pragma once

#include <string>

namespace orvo::nfse_legacy {
class TOrvoNFSe;
}

namespace orvo::monitor {

// Reads the RPS form into `nfse`: `Texto` is the name of a file holding it or the form itself.
// The note list is emptied, takes `NumeroLote` as its batch number, is marked as one transaction
// and gets exactly one RPS. The issuer's CNPJ, municipal registration, name, web user and
// password go into the component's configuration (the password both as the issuer's and as the
// general one) and stay there.
//
// The RPS number is the form's "Numero" as an integer (0 when absent), the series as written,
// both emission dates now (with the time, from the local clock); the nature of operation is 1, or
// Thema's 51 where the configured provider is Thema. The regime comes from
// "RegimeTributario" (R, default 0) and "SimplesNacional" (S, default 1): R = 0 is the ME/EPP
// regime under the Simples Nacional (S = 1) and no regime otherwise, R = 1 the municipal
// micro-company, R = 3 none, every other R the estimate. "IncentivadorCultural" declares a cultural
// incentive only when it is 1 (absent: none); "Producao" is set unless it is given and not 1. The
// provider's state code is 33 whatever the form's UF. Money is held at four decimals (rounded to
// the nearest ten-thousandth), the ISS rate as written; a rate is only taken (4 when the form gives
// none) when the ISS is above 0. The one service item carries the description (as written and
// trimmed), the list item and municipal codes, quantity 1, the base as unit value, total and base,
// the services' value and the ISS, so each layout's writer finds its item fields. The taker always withholds when ISS is withheld, and is named as
// responsible also when it is not.
//
// A key that is absent or empty keeps its default. One that is present and does not read — an
// integer key ("Numero", "RegimeTributario", "SimplesNacional", "IncentivadorCultural",
// "Producao", "Status" of "ide") that is not digits alone, an amount or rate of "ser" that is no
// number, negative or beyond 15 digits, a "CodMun" of "pre", "tom" or "ser" that is not a
// seven-digit IBGE code — raises an error naming the section, the key and the value
// ("[ser] ValorServicos="abc": não é um número") and leaves the note list empty; so does a
// malformed escape.
void LerIniNFSe(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& Texto, const std::string& NumeroLote);

// Reads the consult form (keys "Cnpj", "IM", "Razao" of "pre"; "UsuarioWeb", "SenhaWeb" of "ide")
// into the issuer of `nfse`'s configuration after emptying its note list. A key the form leaves
// out empties its setting; the settings stay for the later commands.
void LerIniConsultaNFSe(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& Texto);

}  // namespace orvo::monitor
