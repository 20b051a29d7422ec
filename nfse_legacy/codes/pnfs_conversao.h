// nfse_legacy/codes/pnfs_conversao.h — the coded fields of the older component's RPS and NFS-e
// (status, nature of the operation, exigibility, regimes, yes/no, RPS type, payment condition,
// batch situation, ISS withholding, units, taxation letters), their layout codes and the
// captions the DANFSe prints for them.
//
// Every enumeration has one code table (value, code, printed text) read through
// dfe/tabela_codigos.h, so a value, its code and its caption never drift apart. The readers and
// the DANFSe read the same rows through the routines below.
// - <Name>ParaTexto / <Name>ParaLetra / <Name>ParaCodigo: the code of a value; a value no row
//   holds gives the empty text.
// - TextoPara<Name> / LetraPara<Name>(ok, text): the code is compared whole, untrimmed and
//   ignoring letter case; the last matching row gives the value with ok true. A text no row holds
//   (the empty text included) gives the value of the table's FIRST row with ok false — and the
//   first row differs from table to table. Nothing raises; the readers keep the value they get,
//   and ok tells them whether the element held a known code.
// - <Name>ParaDescricao: the Portuguese caption the DANFSe prints; empty for a value without one.
//
// These enumerations share names with the multi-provider component's but not their values or
// codes: they belong to this component alone.
#pragma once
#include <string>
#include <string_view>

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy {

// ---- Enumerations ------------------------------------------------------------------------

enum TnfseStatusRPS { srNormal, srCancelado };

// The nature of the operation: each value's name is "no" followed by the code it stands for;
// the numbers between them are no codes.
enum TnfseNaturezaOperacao {
  no0, no1, no2, no3, no4, no5, no6, no7, no8, no9, no10, no11, no12, no13, no14, no15,
  no17, no18,
  no50, no51, no52, no53, no54, no55, no56, no57, no58, no59, no60, no61, no62, no63, no64, no65,
  no66, no67, no68, no69, no70, no71, no72,
  no78, no79,
  no101, no102, no103, no104, no105, no106, no107, no108, no109, no110, no111, no112, no113,
  no114, no115, no116, no117, no118,
  no121, no201, no301,
  no501, no511, no512, no515, no521, no522, no539, no541, no549, no551,
  no601, no611, no612, no613, no615, no621, no622,
  no701, no711, no712,
  no901, no902, no911, no912, no921, no931, no951, no952, no971, no981, no991
};

enum TnfseExigibilidadeISS {
  exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade,
  exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo, exiISSFixo
};

enum TnfseRegimeEspecialTributacao {
  retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
  retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido,
  retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario, retOutros
};

enum TnfseSimNao { snSim, snNao };

enum TnfseTipoRPS { trRPS, trNFConjugada, trCupom, trNone };

enum TnfseCondicaoPagamento { cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito };

// The situation of a sent RPS batch, as a batch-situation reply gives it.
enum TnfseSituacaoLote { slNaoRecebido, slNaoProcessado, slProcessadoComErro, slProcessadoComSucesso };

// The ISS withholding: withheld, not withheld, withheld by tax substitution.
enum TnfseSituacaoTributaria { stRetencao, stNormal, stSubstituicao };

// Who withholds the ISS: the taker, the provider, an intermediary.
enum TnfseResponsavelRetencao { ptTomador, rtPrestador, rtIntermediario };

enum TnfseTEmissao { teNormalNFSe, teContigenciaNFSe };

enum TnfseTEmpreitadaGlobal { EgConstrucaoCivil, EgOutros };

// Who pays the freight.
enum TnfseFrete { tfPrestador, tfTomador };

// The taxation of an RPS: in or outside the municipality, exempt, immune or suspended in or
// outside it, export of services.
enum TnfseTTributacaoRPS {
  ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune,
  ttTribforaMunImune, ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos
};

// Where the receipt stub is printed.
enum TnfseCanhoto { tcNenhum, tcCabecalho, tcRodape };

// The collection regime.
enum TnfseRegRec {
  regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa,
  regSocLiberal, regSimplesNacional, regMEI
};

// The collection form.
enum TnfseFrmRec {
  frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual, frmSemRecolhimento,
  frmDevidoOutroMunicipio, frmFixoMensal
};

// The kind of operation.
enum TOperacao {
  toSemDeducao, toComDeducaoMateriais, toImuneIsenta, toDevolucaoSimplesRemessa, toIntermediacao
};

// The kind of taxation.
enum TTributacao {
  ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel, ttTributavel,
  ttTributavelFixo, ttTributavelSN, ttMEI
};

// The unit of a quantity: hours or a count.
enum TUnidade { tuHora, tuQtde };

// Enumerations the document model holds without a layout code of their own here.
// A deduction by percentage or by value.
enum TnfseDeducaoPor { dpNenhum, dpPercentual, dpValor };
// The kind of a deduction.
enum TnfseTipoDeducao { tdNenhum, tdMateriais, tdSubEmpreitada, tdValor };
// Whether the place of the service is the taker's or the provider's address.
enum TnfseLogradouroLocalPrestacaoServico { llpTomador, llpPrestador };

// ---- Code tables -------------------------------------------------------------------------
// Row order matters: a code no row holds reads as the first row's value.

inline constexpr auto kStatusRPSNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseStatusRPS>(
    "TnfseStatusRPS", {{srNormal, "1"}, {srCancelado, "2"}}); });

// The code of each nature is the number ending its name; the text is the DANFSe caption (empty
// where the DANFSe prints none; a few providers print other texts, see
// NaturezaOperacaoNFSeParaDescricao). A caption's leading number is part of the printed text
// and is not always the code.
inline constexpr auto kNaturezaOperacaoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseNaturezaOperacao>(
    "TnfseNaturezaOperacao",
    {
        {no0, "0"},
        {no1, "1", "1 - Tributação no município"},
        {no2, "2", "2 - Tributação fora do município"},
        {no3, "3", "3 - Isenção"},
        {no4, "4", "4 - Imune"},
        {no5, "5", "5 - Exigibilidade susp. por decisão judicial"},
        {no6, "6", "6 - Exigibilidade susp. por proced. adm."},
        {no7, "7"},
        {no8, "8"},
        {no9, "9"},
        {no10, "10"},
        {no11, "11"},
        {no12, "12"},
        {no13, "13"},
        {no14, "14"},
        {no15, "15"},
        {no17, "17"},
        {no18, "18"},
        {no50, "50"},
        {no51, "51", "5.1 - Tributacao No Municipio com retenção de ISS"},
        {no52, "52", "9 - Tributacao No Municipio Sem Retenção de ISS"},
        {no53, "53"},
        {no54, "54"},
        {no55, "55"},
        {no56, "56"},
        {no57, "57"},
        {no58, "58", "5.8 - Não tributável"},
        {no59, "59", "7 - Simples Nacional (Dentro Estado)"},
        {no60, "60"},
        {no61, "61", "6.1 - Tributacao No Municipio Com Retenção de ISS"},
        {no62, "62", "6.2 - Tributacao No Municipio Sem Retenção de ISS"},
        {no63, "63", "6.3 - Tributação fora do municipio com retenção de ISS"},
        {no64, "64", "6.4 - Tributacao fora do municipio sem retenção de ISS"},
        {no65, "65"},
        {no66, "66"},
        {no67, "67"},
        {no68, "68", "6.8 - Não tributável"},
        {no69, "69", "8 - Simples Nacional (Fora Estado)"},
        {no70, "70"},
        {no71, "71"},
        {no72, "72"},
        {no78, "78", "7.8 - Não tributável"},
        {no79, "79", "7.9 - Imposto recolhido pelo regime único de arrecadação"},
        {no101, "101", "101 - ISS devido no município"},
        {no102, "102"},
        {no103, "103", "103 - ISENTO"},
        {no104, "104"},
        {no105, "105"},
        {no106, "106", "106 - ISS FIXO"},
        {no107, "107", "107 - ISS devido para o Municipio (Simples Nacional)"},
        {no108, "108", "108 - ISS devido para outro Muinicipio (Simples Nacional)"},
        {no109, "109"},
        {no110, "110", "110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)"},
        {no111, "111", "111 - ISS RECOLHIDO NO PROJETO"},
        {no112, "112", "112 - ISS NÃO TRIBUTÁVEL"},
        {no113, "113", "113 - Nota Eletronica Avulsa"},
        {no114, "114", "104 - ISS devido para origem prestado outro Município"},
        {no115, "115", "115 - ISS devido para municipio, prestado em outro municipio"},
        {no116, "116"},
        {no117, "117"},
        {no118, "118"},
        {no121, "121", "121 - ISS Fixo (Sociedade de Profissionais)"},
        {no201, "201", "201 - ISS retido pelo tomador ou intermediário do serviço"},
        {no301, "301", "301 - Operação imune, isenta ou não tributada"},
        {no501, "501", "501 - ISS devido no município (Simples Nacional)"},
        {no511, "511", "511 - Prestação de serviço no município - iss mensal sem retenção na fonte"},
        {no512, "512", "512 - Prestação de serviço no município - iss mensal com retenção na fonte"},
        {no515, "515", "515 - Prestação de serviço iss distribuido por rateio com retenção na fonte"},
        {no521, "521", "521 - Construção civil - no município - iss mensal sem retenção na fonte"},
        {no522, "522", "522 - Construção civil - no município - iss mensal com retenção na fonte"},
        {no539, "539", "539 - Prestacao de serviço - recolhimento antecipado"},
        {no541, "541", "541 - MEI (Simples Nacional)"},
        {no549, "549", "549 - Prestacao de serviço - isento ou imune - nao tributavel"},
        {no551, "551"},
        {no601, "601", "601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)"},
        {no611, "611", "611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte"},
        {no612, "612", "612 - Prestação de serviço em outro município - iss mensal com retenção na fonte"},
        {no613, "613",
         "613 - Prestação de serviço em outro município - iss mensal devido no local da prestaçâo"},
        {no615, "615",
         "615 - Prestação de serviço em outro município - devido em outro município - semretenção na fonte"},
        {no621, "621", "621 - Construção civil - outro município - iss mensal sem retenção na fonte"},
        {no622, "622", "622 - Construção civil - em outro município - iss mensal com retenção na fonte"},
        {no701, "701", "701 - Operação imune, isenta ou não tributada (Simples Nacional)"},
        {no711, "711", "711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte"},
        {no712, "712", "712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte"},
        {no901, "901", "901 - ISS retido ou sujeito à substituição tributária devido no município"},
        {no902, "902", "902 - ISS retido ou sujeito à substituição tributária devido para outro município"},
        {no911, "911", "911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção"},
        {no912, "912", "912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção"},
        {no921, "921", "921 - ISS a ser recolhido pelo prestador do serviço"},
        {no931, "931", "931 - Serviço imune, isento ou não tributado"},
        {no951, "951",
         "951 - ISS retido ou sujeito à substituição tributária no município (prestador optante pelo "
         "Simples Nacional)"},
        // The printed text has no closing parenthesis.
        {no952, "952",
         "952 - ISS retido ou sujeito à substituição tributária, devido para outro município "
         "(prestador optante pelo Simples"},
        {no971, "971", "971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples Nacional)"},
        {no981, "981", "981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)"},
        {no991, "991", "991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)"},
    }); });

// The providers whose DANFSe prints another text for a nature of the operation.
struct TNaturezaDescricaoProvedor {
  TnfseProvedor provedor;
  TnfseNaturezaOperacao valor;
  std::string_view descricao;
};
inline constexpr TNaturezaDescricaoProvedor kNaturezaDescricaoPorProvedor[] = {
    {proThema, no63, "6.3 - Tributação fora do municipio sem retenção de ISS"},
    {proThema, no64, "6.4 - Tributacao fora do municipio com retenção de ISS"},
    {proPublica, no511, "511 - ISS devido para outro município (Simples Nacional)"},
};

inline constexpr auto kExigibilidadeISSNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseExigibilidadeISS>(
    "TnfseExigibilidadeISS",
    {{exiExigivel, "1"}, {exiNaoIncidencia, "2"}, {exiIsencao, "3"}, {exiExportacao, "4"},
     {exiImunidade, "5"}, {exiSuspensaDecisaoJudicial, "6"}, {exiSuspensaProcessoAdministrativo, "7"},
     {exiISSFixo, "8"}}); });

inline constexpr auto kRegimeEspecialNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseRegimeEspecialTributacao>(
    "TnfseRegimeEspecialTributacao",
    {
        {retNenhum, "0", "0 - Nenhum"},
        {retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
        {retEstimativa, "2", "2 - Estimativa"},
        {retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
        {retCooperativa, "4", "4 - Cooperativa"},
        {retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
        {retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
        {retLucroReal, "7", "7 - Lucro Real"},
        {retLucroPresumido, "8", "8 - Lucro Presumido"},
        {retSimplesNacional, "9", "9 - Simples Nacional"},
        {retImune, "10", "10 - Imune"},
        {retEmpresaIndividualRELI, "11", "11 - Empresa Individual de Resp. Limitada (EIRELI)"},
        {retEmpresaPP, "12", "12 - Empresa de Pequeno Porte (EPP)"},
        {retMicroEmpresario, "13", "13 - Microempresário"},
        {retOutros, "14", "14 - Outros/Sem Vinculo"},
    }); });

// Yes/no as "1"/"2" (a miss reads as yes) and as "S"/"N" (a miss reads as no).
inline constexpr auto kSimNaoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSimNao>(
    "TnfseSimNao", {{snSim, "1", "Sim"}, {snNao, "2", "Não"}}); });
inline constexpr auto kSimNaoLetraNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSimNao>(
    "TnfseSimNao", {{snNao, "N"}, {snSim, "S"}}); });

// A missing or unknown type reads as an RPS, not as trNone.
inline constexpr auto kTipoRPSNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseTipoRPS>(
    "TnfseTipoRPS", {{trRPS, "1"}, {trNFConjugada, "2"}, {trCupom, "3"}, {trNone, "0"}}); });
// Agili 1.00's own codes of the RPS types.
inline constexpr auto kTipoRPSAgiliNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseTipoRPS>(
    "TnfseTipoRPS", {{trRPS, "-2"}, {trNFConjugada, "-4"}, {trCupom, "-5"}}); });

// Both payment-condition tables put the debit card before the credit card, so the debit card's
// number code is "4" and the credit card's "5".
inline constexpr auto kCondicaoPagamentoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseCondicaoPagamento>(
    "TnfseCondicaoPagamento",
    {{cpAVista, "A_VISTA"}, {cpNaApresentacao, "NA_APRESENTACAO"}, {cpAPrazo, "A_PRAZO"},
     {cpCartaoDebito, "CARTAO_DEBITO"}, {cpCartaoCredito, "CARTAO_CREDITO"}}); });
inline constexpr auto kCondicaoPagamentoNumeroNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseCondicaoPagamento>(
    "TnfseCondicaoPagamento",
    {{cpAVista, "1"}, {cpNaApresentacao, "2"}, {cpAPrazo, "3"}, {cpCartaoDebito, "4"}, {cpCartaoCredito, "5"}}); });

inline constexpr auto kSituacaoLoteNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSituacaoLote>(
    "TnfseSituacaoLote",
    {{slNaoRecebido, "1"}, {slNaoProcessado, "2"}, {slProcessadoComErro, "3"}, {slProcessadoComSucesso, "4"}}); });

// The ISS withholding of every provider but Centi (reading) and Adm; the text is the DANFSe's.
inline constexpr auto kSituacaoTributariaNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSituacaoTributaria>(
    "TnfseSituacaoTributaria",
    {{stRetencao, "1", "1 - Sim"}, {stNormal, "2", "2 - Não"}, {stSubstituicao, "3", "3 - Substituição"}}); });
// Centi's notes carry "0" for not withheld; a miss reads as not withheld. Centi is written with
// the common codes.
inline constexpr auto kSituacaoTributariaCentiLeituraNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSituacaoTributaria>(
    "TnfseSituacaoTributaria", {{stNormal, "0"}, {stRetencao, "1"}, {stSubstituicao, "2"}}); });
// Adm's "IssRetido" is a yes/no field that admits only "1" (withheld) and "2" (not withheld);
// a substitution is written as not withheld, and a miss reads as not withheld.
inline constexpr auto kSituacaoTributariaAdmEscritaNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSituacaoTributaria>(
    "TnfseSituacaoTributaria", {{stRetencao, "1"}, {stNormal, "2"}, {stSubstituicao, "2"}}); });
inline constexpr auto kSituacaoTributariaAdmLeituraNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseSituacaoTributaria>(
    "TnfseSituacaoTributaria", {{stNormal, "2"}, {stRetencao, "1"}}); });

// The intermediary has no code. Reading has one row more: an empty element reads as the
// provider withholding (kept out of the writing table, where it would make the provider's code
// empty).
inline constexpr auto kResponsavelRetencaoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseResponsavelRetencao>(
    "TnfseResponsavelRetencao", {{ptTomador, "1"}, {rtPrestador, "2"}}); });
inline constexpr auto kResponsavelRetencaoLeituraNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseResponsavelRetencao>(
    "TnfseResponsavelRetencao", {{ptTomador, "1"}, {rtPrestador, "2"}, {rtPrestador, ""}}); });

inline constexpr auto kTipoEmissaoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseTEmissao>(
    "TnfseTEmissao", {{teNormalNFSe, "N"}, {teContigenciaNFSe, "C"}}); });

inline constexpr auto kEmpreitadaGlobalNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseTEmpreitadaGlobal>(
    "TnfseTEmpreitadaGlobal", {{EgConstrucaoCivil, "1"}, {EgOutros, "2"}}); });

inline constexpr auto kFreteNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseFrete>(
    "TnfseFrete", {{tfPrestador, "0"}, {tfTomador, "1"}}); });

inline constexpr auto kTributacaoRPSNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseTTributacaoRPS>(
    "TnfseTTributacaoRPS",
    {{ttTribnoMun, "T"}, {ttTribforaMun, "F"}, {ttTribnoMunIsento, "A"}, {ttTribforaMunIsento, "B"},
     {ttTribnoMunImune, "M"}, {ttTribforaMunImune, "N"}, {ttTribnoMunSuspensa, "X"},
     {ttTribforaMunSuspensa, "V"}, {ttExpServicos, "P"}}); });

inline constexpr auto kCanhotoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseCanhoto>(
    "TnfseCanhoto", {{tcNenhum, "0"}, {tcCabecalho, "1"}, {tcRodape, "2"}}); });

// "01", "05", "06" and "10" are no collection regime.
inline constexpr auto kRegRecNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseRegRec>(
    "TnfseRegRec",
    {{regNenhum, ""}, {regMovimento, "00"}, {regCancelado, "02"}, {regIsento, "03"}, {regImune, "04"},
     {regNaoIncidencia, "07"}, {regEstimativa, "08"}, {regSocLiberal, "09"}, {regSimplesNacional, "11"},
     {regMEI, "12"}}); });

// "02" is no collection form.
inline constexpr auto kFrmRecNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TnfseFrmRec>(
    "TnfseFrmRec",
    {{frmNenhum, ""}, {frmNormal, "00"}, {frmRetidoNaFonte, "01"}, {frmSimplesNacional, "03"},
     {frmFixoAnual, "04"}, {frmSemRecolhimento, "05"}, {frmDevidoOutroMunicipio, "06"}, {frmFixoMensal, "07"}}); });

inline constexpr auto kOperacaoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOperacao>(
    "TOperacao",
    {{toSemDeducao, "A"}, {toComDeducaoMateriais, "B"}, {toImuneIsenta, "C"},
     {toDevolucaoSimplesRemessa, "D"}, {toIntermediacao, "J"}}); });

inline constexpr auto kTributacaoNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TTributacao>(
    "TTributacao",
    {{ttIsentaISS, "C"}, {ttNaoIncidencianoMunic, "E"}, {ttImune, "F"}, {ttExigibilidadeSusp, "K"},
     {ttNaoTributavel, "N"}, {ttTributavel, "T"}, {ttTributavelFixo, "G"}, {ttTributavelSN, "H"},
     {ttMEI, "M"}}); });

inline constexpr auto kUnidadeNFSe = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TUnidade>("TUnidade", {{tuHora, "1"}, {tuQtde, "2"}}); });

// ---- Conversions -------------------------------------------------------------------------

std::string StatusRPSNFSeParaTexto(TnfseStatusRPS t);
TnfseStatusRPS TextoParaStatusRPSNFSe(bool& ok, std::string_view s);

std::string NaturezaOperacaoNFSeParaTexto(TnfseNaturezaOperacao t);
TnfseNaturezaOperacao TextoParaNaturezaOperacaoNFSe(bool& ok, std::string_view s);

std::string ExigibilidadeISSNFSeParaTexto(TnfseExigibilidadeISS t);
TnfseExigibilidadeISS TextoParaExigibilidadeISSNFSe(bool& ok, std::string_view s);

std::string RegimeEspecialNFSeParaTexto(TnfseRegimeEspecialTributacao t);
TnfseRegimeEspecialTributacao TextoParaRegimeEspecialNFSe(bool& ok, std::string_view s);

// "1"/"2".
std::string SimNaoNFSeParaTexto(TnfseSimNao t);
TnfseSimNao TextoParaSimNaoNFSe(bool& ok, std::string_view s);
// "S"/"N".
std::string SimNaoNFSeParaLetra(TnfseSimNao t);
TnfseSimNao LetraParaSimNaoNFSe(bool& ok, std::string_view s);

std::string TipoRPSNFSeParaTexto(TnfseTipoRPS t);
TnfseTipoRPS TextoParaTipoRPSNFSe(bool& ok, std::string_view s);

// A batch-situation reply's code; "1" to "4".
TnfseSituacaoLote TextoParaSituacaoLoteNFSe(bool& ok, std::string_view s);

// "A_VISTA", "NA_APRESENTACAO", "A_PRAZO", "CARTAO_DEBITO", "CARTAO_CREDITO".
std::string CondicaoPagamentoNFSeParaTexto(TnfseCondicaoPagamento t);
TnfseCondicaoPagamento TextoParaCondicaoPagamentoNFSe(bool& ok, std::string_view s);
// The number code of an instalment's condition; there is no way back.
std::string CondicaoPagamentoNFSeParaCodigo(TnfseCondicaoPagamento t);

// The ISS withholding in the provider's codes ("IssRetido"). Every provider but Adm writes
// "1"/"2"/"3"; Centi reads "0"/"1"/"2"; Adm writes and reads "1" withheld, "2" not withheld.
std::string SituacaoTributariaNFSeParaTexto(TnfseSituacaoTributaria t, TnfseProvedor provedor = proNenhum);
TnfseSituacaoTributaria TextoParaSituacaoTributariaNFSe(bool& ok, std::string_view s,
                                                        TnfseProvedor provedor = proNenhum);

std::string ResponsavelRetencaoNFSeParaTexto(TnfseResponsavelRetencao t);
TnfseResponsavelRetencao TextoParaResponsavelRetencaoNFSe(bool& ok, std::string_view s);

std::string TipoEmissaoNFSeParaLetra(TnfseTEmissao t);
std::string EmpreitadaGlobalNFSeParaTexto(TnfseTEmpreitadaGlobal t);
std::string FreteNFSeParaTexto(TnfseFrete t);
std::string CanhotoNFSeParaTexto(TnfseCanhoto t);
std::string RegRecNFSeParaCodigo(TnfseRegRec t);
std::string FrmRecNFSeParaCodigo(TnfseFrmRec t);

std::string TributacaoRPSNFSeParaLetra(TnfseTTributacaoRPS t);
TnfseTTributacaoRPS LetraParaTributacaoRPSNFSe(bool& ok, std::string_view s);

std::string OperacaoNFSeParaLetra(TOperacao t);
TOperacao LetraParaOperacaoNFSe(bool& ok, std::string_view s);

std::string TributacaoNFSeParaLetra(TTributacao t);
TTributacao LetraParaTributacaoNFSe(bool& ok, std::string_view s);

std::string UnidadeNFSeParaTexto(TUnidade t);
TUnidade TextoParaUnidadeNFSe(bool& ok, std::string_view s);

// ---- DANFSe captions ---------------------------------------------------------------------

// The caption of the nature of the operation; Thema swaps "com"/"sem" in 6.3 and 6.4 and Publica
// prints its own 511. Empty for the natures the DANFSe prints none of (its title is then hidden).
std::string NaturezaOperacaoNFSeParaDescricao(TnfseNaturezaOperacao t, TnfseProvedor provedor);
std::string RegimeEspecialNFSeParaDescricao(TnfseRegimeEspecialTributacao t);
std::string SituacaoTributariaNFSeParaDescricao(TnfseSituacaoTributaria t);
std::string SimNaoNFSeParaDescricao(TnfseSimNao t);

}  // namespace orvo::nfse_legacy
