// boleto/boleto_conversao.h — the enumerations of the bank-slip model. The values stand in
// their ordinal order on purpose: the slip INI form stores the ordinal, so a value inserted in
// the middle would change the meaning of every file written before.
#pragma once
#include <cstdint>

namespace orvo::boleto {

// Who prints and sends the slip.
enum class TOrvoResponEmissao : uint8_t { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };
using enum TOrvoResponEmissao;

// Kind of collection portfolio.
enum class TOrvoCaracTitulo : uint8_t {
  tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta, tcSimplesRapComReg,
  tcCaucionadaRapComReg, tcDiretaEspecial
};
using enum TOrvoCaracTitulo;

// Person type of payer, guarantor and reply parties.
enum class TOrvoPessoa : uint8_t { pFisica, pJuridica, pOutras, pNenhum };
using enum TOrvoPessoa;

// The beneficiary's person type: the first two values of TOrvoPessoa, with the same ordinals.
// (Named through the type, TOrvoPessoaCedente::pFisica, since the payer's names are the same.)
enum class TOrvoPessoaCedente : uint8_t { pFisica, pJuridica };

// Print layouts of the slip print component.
enum class TOrvoBolLayOut : uint8_t {
  lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal, lTermica80mm,
  lPadraoPIX, lPrestaServicos, lCarneA5
};
using enum TOrvoBolLayOut;

enum class TOrvoAceiteTitulo : uint8_t { atSim, atNao };
using enum TOrvoAceiteTitulo;

// Whether protest and negativation days are calendar or working days.
enum class TOrvoTipoDiasIntrucao : uint8_t { diCorridos, diUteis };
using enum TOrvoTipoDiasIntrucao;

enum class TOrvoTipoImpressao : uint8_t { tipCarne, tipNormal };
using enum TOrvoTipoImpressao;

enum class TOrvoTipoCarteira : uint8_t { tctSimples, tctRegistrada, tctEletronica };
using enum TOrvoTipoCarteira;

// Who distributes the slip.
enum class TOrvoCarteiraEnvio : uint8_t { tceCedente, tceBanco, tceBancoEmail };
using enum TOrvoCarteiraEnvio;

enum class TOrvoCodigoDesconto : uint8_t { cdSemDesconto, cdValorFixo, cdPercentual };
using enum TOrvoCodigoDesconto;

// How ValorMoraJuros is meant: amount per day, percent per month, exempt, amount per month,
// percent per day.
enum class TOrvoCodigoJuros : uint8_t { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };
using enum TOrvoCodigoJuros;

enum class TOrvoCodigoMulta : uint8_t { cmValorFixo, cmPercentual, cmIsento };
using enum TOrvoCodigoMulta;

// Protest or negativation instruction of a title.
enum class TOrvoCodigoNegativacao : uint8_t {
  cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar,
  cnCancelamento, cnNegativarUteis
};
using enum TOrvoCodigoNegativacao;

// Operation of a bank web-service exchange.
enum class TOperacao : uint8_t {
  tpInclui, tpAltera, tpBaixa, tpConsulta, tpConsultaDetalhe, tpPIXCriar, tpPIXCancelar, tpPIXConsultar,
  tpCancelar, tpTicket
};
using enum TOperacao;

// Which paid amounts the bank accepts.
enum class TTipo_Pagamento : uint8_t {
  tpAceita_Qualquer_Valor, tpAceita_Valores_entre_Minimo_Maximo, tpNao_Aceita_Valor_Divergente,
  tpSomente_Valor_Minimo
};
using enum TTipo_Pagamento;

enum class TOrvoIndicadorSituacaoBoleto : uint8_t { isbNenhum, isbAberto, isbBaixado, isbCancelado };
using enum TOrvoIndicadorSituacaoBoleto;

enum class TOrvoIndicadorBoletoVencido : uint8_t { ibvNenhum, ibvNao, ibvSim };
using enum TOrvoIndicadorBoletoVencido;

enum class TMetodoHTTP : uint8_t { htPOST, htGET, htPATCH, htPUT, htDELETE };
using enum TMetodoHTTP;

enum class TTipoAmbienteWS : uint8_t { tawsProducao, tawsHomologacao, tawsSandBox };
using enum TTipoAmbienteWS;

// The bank layout chosen for the slips (the facade's TipoCobranca): one row each in the bank
// registry (boleto/bancos/registro_bancos.cpp), in this order; the index is what IndiceOrvo stores.
enum class TOrvoTipoCobranca : uint8_t {
  cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau,
  cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC, cobBancoDoNordeste, cobBRB,
  cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco, cobBancoCECRED, cobBancoDaAmazonia,
  cobBancoDoBrasilSICOOB, cobUniprime, cobUnicredRS, cobBanese, cobCrediSIS, cobUnicredES, cobBancoCresolSCRS,
  cobCitiBank, cobBancoABCBrasil, cobDaycoval, cobUniprimeNortePR, cobBancoPine, cobBancoPineBradesco,
  cobUnicredSC, cobBancoAlfa, cobBancoDoBrasilAPI, cobBancoDoBrasilWS, cobBancoCresol, cobMoneyPlus,
  cobBancoC6, cobBancoRendimento, cobBancoInter, cobBancoSofisaSantander, cobBS2, cobPenseBankAPI,
  cobBTGPactual, cobBancoOriginal, cobBancoVotorantim, cobBancoPefisa, cobBancoFibra, cobBancoSofisaItau,
  cobBancoIndustrialBrasil, cobBancoAthenaBradesco, cobBancoQITechSCD, cobBancoUY3, cobBancoBocomBBM,
  cobBancoSicoob, cobBancoSisprime, cobBancoAilos, cobBancoCora, cobBancoSulcredi, cobBancoCredisan,
  cobBancoSofisa, cobBancoVortx, cobBancoAsaas
};
using enum TOrvoTipoCobranca;
inline constexpr int kQuantidadeTiposCobranca = 66;

// Kind of each of a title's three discounts.
enum class TOrvoTipoDesconto : uint8_t {
  tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada, tdValorAntecipacaoDiaCorrido,
  tdValorAntecipacaoDiaUtil, tdPercentualSobreValorNominalDiaCorrido, tdPercentualSobreValorNominalDiaUtil,
  tdCancelamentoDesconto
};
using enum TOrvoTipoDesconto;

// CNAB layout of remittance and return files.
enum class TOrvoLayoutRemessa : uint8_t { c400, c240 };
using enum TOrvoLayoutRemessa;

enum class TOrvoIdentDistribuicao : uint8_t { tbBancoDistribui, tbClienteDistribui };
using enum TOrvoIdentDistribuicao;

// Complement of an occurrence of the kind "other data".
enum class TOrvoComplementoOcorrenciaOutrosDados : uint8_t {
  TCompDesconto, TCompJurosDia, TCompDescontoDiasAntecipacao, TCompDataLimiteDesconto,
  TCompCancelaProtestoAutomatico, TCompCarteiraCobranca, TCompCancelaNegativacaoAutomatica
};
using enum TOrvoComplementoOcorrenciaOutrosDados;

// Whether slips go through an integration service instead of the bank's own API.
enum class TOrvoIntegradoraBoleto : uint8_t { tibNenhum, tibKobana };
using enum TOrvoIntegradoraBoleto;

// Output filter of the slip print component.
enum class TOrvoBoletoFCFiltro : uint8_t { fiNenhum, fiPDF, fiHTML, fiJPG };
using enum TOrvoBoletoFCFiltro;

// Kind of the beneficiary's PIX key.
enum class TOrvoPIXTipoChave : uint8_t { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };
using enum TOrvoPIXTipoChave;

// Log level of the bank web services.
enum class TNivelLog : uint8_t { logNenhum, logSimples, logNormal, logCompleto, logParanoico };
using enum TNivelLog;

}  // namespace orvo::boleto
