// reports/common/danfse_rl_comum.h — what the portrait DANFSe forms of both NFS-e components draw
// the same way, although each reads its own note model: the note's number in eleven digits, an
// address line closed by its masked CEP, the receipt stub with its summary line, the PDF
// document information of a note (title, keywords, creator), and a verification code fitted into
// its box.
#pragma once
#include <string>

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formulario_rl.h"

namespace orvo::reports {

// The creator every DANFSe PDF carries.
inline constexpr const char* kCriadorPDFNFSe = "Projeto Orvo (Componente NFS-e)";

// The note's number in eleven digits ("00000000000" when it is no number).
std::string NumeroOnzeDigitos(const std::string& ANumero);

// "<street>, <number> - <district> - CEP: 99999-999", each part trimmed.
std::string EnderecoComCEP(const std::string& ARua, const std::string& ANumero, const std::string& ABairro,
                           const std::string& ACEP);
// The printer's own address line (trimmed) + " - CEP: " + the note's masked CEP: the address of a
// note without a street.
std::string EnderecoAlternativoComCEP(const std::string& AEndereco, const std::string& ACEP);

// The stub's summary line: "Emissão:" + emission + "-Tomador:" + taker + "-Total:" + amount, the
// parts written as the form formats them.
std::string ResumoDoCanhoto(const std::string& AEmissao, const std::string& ATomador, const std::string& ATotal);

// The receipt stub, `L` wide (a summary band "rlbCanhoto"): "Recebi(emos) de" and the issuer
// ("rllPrestNomeEnt"), the receipt text, date and signature, the summary line
// ("rllResumoCanhotoRPS") and, at the right, "Número da Nota" over the number ("rllNumNF0Ent").
report::Band& NovoCanhoto(BandasDoFormulario& bandas, double L);

// The PDF's title "NFSe - <number>" and its keywords: number, emission date (dd/mm/yyyy), taker,
// the taker's CNPJ as stored and the service amount with the mask ",0.00" in the Brazilian
// format whatever the program's settings; the creator kCriadorPDFNFSe.
report::DocumentInfo InfoPDFDaNFSe(const std::string& ANumero, rtl::TDateTime ADataEmissao, const std::string& ATomador,
                                   const std::string& ACpfCnpjTomador, double AValorServicos);

// A verification code in its box: `caixa` is a memo without word wrap, as wide as the box and as
// tall as the room under its caption. The code prints on one line at `tamanho` (the box's own
// size, the form's scale applied) when it fits; otherwise in two even lines, never split inside a
// character, at the largest size no larger than `tamanho` at which both fit the box. Never cut off
// (a city answering in the national form gives its 50-digit access key as the code).
void CodigoNaCaixa(report::Memo& caixa, const std::string& codigo, double tamanho);

}  // namespace orvo::reports
