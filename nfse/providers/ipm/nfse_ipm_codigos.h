// nfse/providers/ipm/nfse_ipm_codigos.h — IPM's codes of yes/no, optional yes/no and payment
// condition, which its provider gives the layout in place of the framework's.
//
// Text to value compares without regard to case; a text not in a table gives its first value
// (with ok false).
#pragma once
#include <string>
#include <string_view>

#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

// snSim "1", snNao "0"; back: "0"/"N" snNao, "1"/"S" snSim.
std::string SimNaoParaStrIpm(TnfseSimNao AValor);
TnfseSimNao StrParaSimNaoIpm(bool& ok, std::string_view ATexto);
// snoSim "1", snoNao "0", snoNenhum empty; back: "0"/"N" snoNao, "1"/"S" snoSim, empty snoNenhum.
std::string SimNaoOpcParaStrIpm(TnfseSimNaoOpc AValor);
TnfseSimNaoOpc StrParaSimNaoOpcIpm(bool& ok, std::string_view ATexto);
// "1" cash, "2" on credit, "3" deposit, "4" on presentation, "5" debit card, "6" credit card,
// "7" cheque, "8" PIX.
std::string CondicaoPagParaStrIpm(TnfseCondicaoPagamento AValor);
TnfseCondicaoPagamento StrParaCondicaoPagIpm(bool& ok, std::string_view ATexto);

}  // namespace orvo::nfse
