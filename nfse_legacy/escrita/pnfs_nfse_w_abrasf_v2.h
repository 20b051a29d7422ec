// nfse_legacy/escrita/pnfs_nfse_w_abrasf_v2.h — the writer of the ABRASF 2.0x layout: one RPS as
// the "Rps" element holding the declaration of service provision (InfDeclaracaoPrestacaoServico),
// with the deviations of every provider on this layout family: the identifiers, the inner RPS, the
// competence, the parties, the service groups and the closing flags.
//
// Every provider rule names one set below (abrasf_v2::k...), so the providers of a rule are read in
// one place. Each run rebuilds Atributo, NFSe.InfID.ID and, for some providers, DefTipos from the
// writer's settings. Values are never cut: a missing or ill-sized value is an alert line of Gerador
// and GerarXml returns false with the XML complete. The one stop: a competence text that a
// provider takes as a date and that is no date in the program's date format (dd/mm/yyyy) raises
// rtl::EConvertError naming the text. For one provider the writer switches the generator's
// decimal suppression on, and it stays on for the writer's later runs.
#pragma once
#include <string>
#include <string_view>

#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

namespace abrasf_v2 {

// ---- Root, identifier and declaration --------------------------------------------------------
// DefTipos becomes ServicoEnviar.
inline constexpr TConjuntoProvedores kDefTiposDoServicoEnviar = {
    proDigifred, proSaatri, proGoiania, proISSDigital, pro4R, proGovDigital, proFiorilli, proCoplan, proProdata,
    proAgili, proVirtual, proPVH, proLink3, proVitoria, ProTecnos, proActcon, proSisPMJP, proSystemPro,
    proNFSeBrasil, proNEAInformatica, proNotaInteligente, proABase, proSH3, proSIAPNet, proAdm};
// With a batch number, the root carries Id = the RPS number instead of the namespace.
inline constexpr TConjuntoProvedores kRaizComIdDoLote = {proISSDigital, proNotaInteligente};
// The root without attributes.
inline constexpr TConjuntoProvedores kRaizSemAtributo = {proNotaInteligente, proPronimv2, proTiplanv2, proElotech,
                                                         proiiBrasilv2};
// InfID.ID: "rps" + number + series.
inline constexpr TConjuntoProvedores kIdRpsNumeroSerie = {proDigifred, proISSe,   proFiorilli,      proPVH,
                                                          proMitra,    proSisPMJP, proNEAInformatica};
// InfID.ID: "Rps" + number.
inline constexpr TConjuntoProvedores kIdRpsMaiusculoNumero = {proGovDigital, proABase, proSiam};
// InfID.ID: empty.
inline constexpr TConjuntoProvedores kIdVazio = {proVirtual, proPronimv2, proSigep};
// InfID.ID: "rps" + number.
inline constexpr TConjuntoProvedores kIdRpsNumero = {proBethav2, proSIAPNet, proMegaSoft};
// The declaration carries Identificador = InfID.ID. The generic ABRASF 2.0x provider is one: its RPS
// signature references the declaration, and without an identifier the reference would be the whole
// document, which no longer holds once the RPS joins its batch.
inline constexpr TConjuntoProvedores kDeclaracaoComId = {
    proWebISSv2, proDigifred, proISSe, proGovDigital, proFiorilli, proCoplan, proPVH, proVitoria, proMitra,
    proSisPMJP, proSystemPro, proEReceita, proNEAInformatica, proNotaInteligente, proABase, proBethav2,
    proActconv204, proSIAPNet, proBelford, proISSJoinville, proDesenvolve, proMegaSoft, proModernizacaoPublica,
    proSiapSistemas, proAbacov2, proABRASFv2};
// The declaration carries Identificador = "Declaracao_" + the provider's CNPJ digits.
inline constexpr TConjuntoProvedores kDeclaracaoComIdCnpj = {proSaatri, proSiam};
// The declaration carries Identificador = "declaracao_" + InfID.ID.
inline constexpr TConjuntoProvedores kDeclaracaoComIdDeclaracao = {proSmarAPDABRASF, proSmarAPDv23};
// The declaration carries Identificador = "dec" + InfID.ID.
inline constexpr TConjuntoProvedores kDeclaracaoComIdDec = {proDeISS, proRLZ, proSigCorp, proSimplISSv2};

// ---- Inner RPS -------------------------------------------------------------------------------
// The inner "Rps" opens without attributes.
inline constexpr TConjuntoProvedores kRpsInternoSemAtributo = {
    proDigifred, proISSe, proGovDigital, proFiorilli, proCoplan, proPVH, proVitoria, proMitra, ProTecnos,
    proSisPMJP, proSystemPro, proEReceita, proNEAInformatica, proNotaInteligente, proPronimv2, proABase,
    proBethav2, proSigep, proSIAPNet, proTiplanv2, proDesenvolve, proCenti, proElotech, proMegaSoft,
    proSiapSistemas, proAbacov2};
// The inner "Rps" carries Identificador = InfID.ID.
inline constexpr TConjuntoProvedores kRpsInternoComId = {proSaatri, proSiam};
// DataEmissao written as a date. The generic ABRASF 2.0x provider is one: every ABRASF 2.0x schema
// types the RPS issue date as a date, and a city of the generic model refuses a date-time there.
inline constexpr TConjuntoProvedores kDataEmissaoData = {
    proWebISSv2, proSaatri, proISSDigital, proISSe, proGovDigital, proFiorilli, proCoplan, proProdata, proAgili,
    proVirtual, proPVH, proVitoria, proMitra, proActcon, proSisPMJP, proSystemPro, proEReceita, proNEAInformatica,
    proNotaInteligente, proPronimv2, proABase, proVersaTecnologia, proSiam, proBethav2, proActconv2, proFriburgo,
    proSmarAPDABRASF, proActconv201, proActconv204, proSH3, proSIAPNet, proBelford, proISSJoinville, proAsten,
    proELv2, proTiplanv2, proGiss, proDeISS, proTcheInfov2, proDataSmart, proDesenvolve, proRLZ, proSigCorp,
    proElotech, proiiBrasilv2, proSimplISSv2, proModernizacaoPublica, proFuturize, proAEG, proSiapSistemas, proAdm,
    proSmarAPDv23, proAbacov2, proABRASFv2};

// ---- Competence ------------------------------------------------------------------------------
// Competencia as a date (the text converted), required.
inline constexpr TConjuntoProvedores kCompetenciaData = {
    proWebISSv2, proGovDigital, proNotaInteligente, proPronimv2, proABase, proVersaTecnologia, proBethav2,
    proFriburgo, proSmarAPDABRASF, proActconv202, proActconv204, proSH3, proSIAPNet, proBelford, proISSJoinville,
    proAsten, proELv2, proTiplanv2, proGiss, proDeISS, proTcheInfov2, proDataSmart, proDesenvolve, proRLZ,
    proSigCorp, proElotech, proiiBrasilv2, proSimplISSv2, proModernizacaoPublica, proFuturize, proSiapSistemas,
    proAdm, proSmarAPDv23, proAbacov2};
// Competencia as a date and time (the text converted), optional.
inline constexpr TConjuntoProvedores kCompetenciaDataHora = {proDigifred, ProTecnos, proCenti};
// Competencia: the text as given (19 characters), else the issue date and time, optional.
inline constexpr TConjuntoProvedores kCompetenciaTextoOuDataHora = {pro4R, proActconv2, proSafeWeb};
// No Competencia.
inline constexpr TConjuntoProvedores kSemCompetencia = {proGoiania, proSigep, proMegaSoft};
// Competencia: the text as given in 10 characters, else the issue date.
inline constexpr TConjuntoProvedores kCompetenciaTexto10 = {proISSDigital, proVirtual, proPVH,     proMitra,
                                                            proActcon,     proSisPMJP, proSystemPro, proEReceita,
                                                            proNEAInformatica};

// ---- Closing flags ---------------------------------------------------------------------------
// No RegimeEspecialTributacao.
inline constexpr TConjuntoProvedores kSemRegimeEspecial = {proSigep, proiiBrasilv2, proMegaSoft, proSiapSistemas};
// No Simples Nacional and incentive flags at the common place.
inline constexpr TConjuntoProvedores kSemOptanteEIncentivo = {proGoiania, ProTecnos, proSigep, proiiBrasilv2,
                                                              proMegaSoft};
// InformacoesComplementares.
inline constexpr TConjuntoProvedores kInformacoesComplementares = {proPublica,      proSmarAPDABRASF, proActconv204,
                                                                   proISSJoinville, proELv2,          proSmarAPDv23};
// Producao, and the provider's password and secret phrase.
inline constexpr TConjuntoProvedores kProducaoESenha = {proISSDigital, proAgili};

// ---- Parties ---------------------------------------------------------------------------------
// An empty taker is an empty "TomadorServico".
inline constexpr TConjuntoProvedores kTomadorServicoVazio = {proActcon, proVersaTecnologia, proSmarAPDABRASF, proAdm,
                                                             proSmarAPDv23};
// The taker's group is named "TomadorServico".
inline constexpr TConjuntoProvedores kTomadorServico = {
    proActcon,     proNotaInteligente, proSmarAPDABRASF, proActconv204, proISSJoinville, proELv2,
    proGiss,       proTcheInfov2,      proiiBrasilv2,    proSiapSistemas, proAdm,        proAbacov2};
// The taker's identification also without a UF.
inline constexpr TConjuntoProvedores kIdentificacaoTomadorSemUF = {proGoiania, proMegaSoft};
// A foreign taker: NifTomador and EnderecoExterior.
inline constexpr TConjuntoProvedores kTomadorExterior = {proSmarAPDABRASF, proISSJoinville};
// The taker's address has no CodigoPais.
inline constexpr TConjuntoProvedores kEnderecoSemCodigoPais = {
    proDigifred, proNFSeBrasil, proSmarAPDABRASF, proActconv204, proSigep,      proISSJoinville, proELv2,
    proGiss,     proTcheInfov2, proiiBrasilv2,    proMegaSoft,   proSiapSistemas, proSmarAPDv23, proAbacov2};
// The taker's address has CodigoPais only for the foreign municipality code 9999999.
inline constexpr TConjuntoProvedores kEnderecoCodigoPaisExterior = {proPronimv2, proElotech, proModernizacaoPublica};
// The taker's CEP is required.
inline constexpr TConjuntoProvedores kCepObrigatorio = {proActconv204, proELv2};
// The intermediary's name is required.
inline constexpr TConjuntoProvedores kRazaoIntermediarioObrigatoria = {proVirtual, proVersaTecnologia, proAdm};

// ---- Service ---------------------------------------------------------------------------------
// The seven retentions required, right after ValorServicos.
inline constexpr TConjuntoProvedores kRetencoesGrupoA = {proCoplan,          proVirtual, proActcon,  proPronimv2, proABase,
                                                         proVersaTecnologia, proDeISS,   proSigCorp, proAdm};
// The five federal retentions required and OutrasRetencoes optional.
inline constexpr TConjuntoProvedores kRetencoesObrigatorias = {proISSe, proProdata, proVitoria, proSystemPro,
                                                               proNEAInformatica};
// The five federal retentions required and no OutrasRetencoes at that place.
inline constexpr TConjuntoProvedores kRetencoesSemOutras = {proSimplISSv2, proMegaSoft};
// No ValorIss after the retentions.
inline constexpr TConjuntoProvedores kSemValorIss = {proGoiania, proProdata,    proSigep,   proCenti,
                                                     proiiBrasilv2, proSimplISSv2, proMegaSoft};
// ValorIss after the retentions, required.
inline constexpr TConjuntoProvedores kValorIssObrigatorio = {proSaatri, proISSDigital, proISSe, pro4R, proFiorilli,
                                                             proLink3,  proSystemPro,  proNEAInformatica, proSH3};
// BaseCalculo after the retentions.
inline constexpr TConjuntoProvedores kBaseCalculo = {proAgili, proActcon};
// ValorIss at the later place, optional.
inline constexpr TConjuntoProvedores kValorIssAdianteOpcional = {proCoplan, proDeISS};
// ValorIss at the later place, required.
inline constexpr TConjuntoProvedores kValorIssAdianteObrigatorio = {
    proVirtual, proActcon, proPronimv2, proABase, proVersaTecnologia, proSimplISSv2, proAdm};
// Aliquota with 2 decimals, optional.
inline constexpr TConjuntoProvedores kAliquotaDe2Opcional = {
    proDigifred, proCoplan, proVitoria, ProTecnos, proSisPMJP, proNEAInformatica, proNotaInteligente, proFriburgo,
    proSmarAPDABRASF, proISSJoinville, proELv2, proGiss, proDeISS, proTcheInfov2, proCenti, proRLZ, proSigCorp,
    proiiBrasilv2, proSiapSistemas, proSmarAPDv23, proAbacov2};
// Aliquota with 4 decimals, required.
inline constexpr TConjuntoProvedores kAliquotaDe4Obrigatoria = {proSaatri, proISSDigital, proISSe,
                                                                pro4R,     proVirtual,    proLink3,
                                                                proSystemPro, proVersaTecnologia, proSH3,
                                                                proAdm};
// Aliquota with 2 decimals, required.
inline constexpr TConjuntoProvedores kAliquotaDe2Obrigatoria = {proProdata, proEReceita,    proABase,
                                                                proSafeWeb, proDesenvolve, proSimplISSv2};
// Both discounts required, unconditional first.
inline constexpr TConjuntoProvedores kDescontosObrigatorios = {
    proCoplan, proVirtual, ProTecnos, proActcon, proPronimv2, proABase, proVersaTecnologia, proDeISS, proSigCorp,
    proSimplISSv2, proAdm};
// Both discounts optional, unconditional first.
inline constexpr TConjuntoProvedores kDescontosOpcionais = {
    proSaatri, proGoiania, proISSDigital, proISSe, pro4R, proFiorilli, proPVH, proLink3, proVitoria, proSystemPro,
    proNEAInformatica, proNotaInteligente, proSH3, proSIAPNet};
// Only the unconditional discount, required.
inline constexpr TConjuntoProvedores kSoDescontoIncondicionado = {proProdata, proMegaSoft};
// ResponsavelRetencao always.
inline constexpr TConjuntoProvedores kResponsavelRetencaoSempre = {proProdata, proVirtual, ProTecnos,
                                                                   proVersaTecnologia, proAdm};
// ResponsavelRetencao never.
inline constexpr TConjuntoProvedores kSemResponsavelRetencao = {proGoiania, proSigep, proElotech, proMegaSoft};
// No ItemListaServico and CodigoCnae.
inline constexpr TConjuntoProvedores kSemItemListaServico = {proGoiania, proElotech, proMegaSoft};
// ItemListaServico: its digits.
inline constexpr TConjuntoProvedores kItemListaDigitos = {proVirtual, proSisPMJP, proBethav2};
// ItemListaServico: without its leading "0".
inline constexpr TConjuntoProvedores kItemListaSemZero = {proVitoria, proISSJoinville};
// CodigoCnae required.
inline constexpr TConjuntoProvedores kCnaeObrigatorio = {proVersaTecnologia, proDesenvolve, proAdm};
// CodigoTributacaoMunicipio: digits, required.
inline constexpr TConjuntoProvedores kTributacaoDigitosObrigatoria = {proGoiania, proVirtual, proVersaTecnologia,
                                                                      proAdm};
// CodigoTributacaoMunicipio: unchanged, optional.
inline constexpr TConjuntoProvedores kTributacaoSemFiltro = {proSIAPNet, proSimplISSv2};
// No CodigoPais of the service.
inline constexpr TConjuntoProvedores kServicoSemCodigoPais = {proDigifred, proSigep, proMegaSoft, proSiapSistemas};
// CodigoPais of the service required.
inline constexpr TConjuntoProvedores kServicoCodigoPaisObrigatorio = {proVirtual, proVersaTecnologia, proSimplISSv2,
                                                                      proAdm};
// No exigibility and incidence.
inline constexpr TConjuntoProvedores kSemExigibilidade = {proGoiania, proMegaSoft};
// MunicipioIncidencia required.
inline constexpr TConjuntoProvedores kIncidenciaObrigatoria = {proProdata, proVirtual};

// Every set above with its name, for the tests that show each rule is exercised.
struct TConjuntoNomeado {
  std::string_view Nome;
  const TConjuntoProvedores* Conjunto;
};
inline constexpr TConjuntoNomeado kConjuntos[] = {
    {"kDefTiposDoServicoEnviar", &kDefTiposDoServicoEnviar},
    {"kRaizComIdDoLote", &kRaizComIdDoLote},
    {"kRaizSemAtributo", &kRaizSemAtributo},
    {"kIdRpsNumeroSerie", &kIdRpsNumeroSerie},
    {"kIdRpsMaiusculoNumero", &kIdRpsMaiusculoNumero},
    {"kIdVazio", &kIdVazio},
    {"kIdRpsNumero", &kIdRpsNumero},
    {"kDeclaracaoComId", &kDeclaracaoComId},
    {"kDeclaracaoComIdCnpj", &kDeclaracaoComIdCnpj},
    {"kDeclaracaoComIdDeclaracao", &kDeclaracaoComIdDeclaracao},
    {"kDeclaracaoComIdDec", &kDeclaracaoComIdDec},
    {"kRpsInternoSemAtributo", &kRpsInternoSemAtributo},
    {"kRpsInternoComId", &kRpsInternoComId},
    {"kDataEmissaoData", &kDataEmissaoData},
    {"kCompetenciaData", &kCompetenciaData},
    {"kCompetenciaDataHora", &kCompetenciaDataHora},
    {"kCompetenciaTextoOuDataHora", &kCompetenciaTextoOuDataHora},
    {"kSemCompetencia", &kSemCompetencia},
    {"kCompetenciaTexto10", &kCompetenciaTexto10},
    {"kSemRegimeEspecial", &kSemRegimeEspecial},
    {"kSemOptanteEIncentivo", &kSemOptanteEIncentivo},
    {"kInformacoesComplementares", &kInformacoesComplementares},
    {"kProducaoESenha", &kProducaoESenha},
    {"kTomadorServicoVazio", &kTomadorServicoVazio},
    {"kTomadorServico", &kTomadorServico},
    {"kIdentificacaoTomadorSemUF", &kIdentificacaoTomadorSemUF},
    {"kTomadorExterior", &kTomadorExterior},
    {"kEnderecoSemCodigoPais", &kEnderecoSemCodigoPais},
    {"kEnderecoCodigoPaisExterior", &kEnderecoCodigoPaisExterior},
    {"kCepObrigatorio", &kCepObrigatorio},
    {"kRazaoIntermediarioObrigatoria", &kRazaoIntermediarioObrigatoria},
    {"kRetencoesGrupoA", &kRetencoesGrupoA},
    {"kRetencoesObrigatorias", &kRetencoesObrigatorias},
    {"kRetencoesSemOutras", &kRetencoesSemOutras},
    {"kSemValorIss", &kSemValorIss},
    {"kValorIssObrigatorio", &kValorIssObrigatorio},
    {"kBaseCalculo", &kBaseCalculo},
    {"kValorIssAdianteOpcional", &kValorIssAdianteOpcional},
    {"kValorIssAdianteObrigatorio", &kValorIssAdianteObrigatorio},
    {"kAliquotaDe2Opcional", &kAliquotaDe2Opcional},
    {"kAliquotaDe4Obrigatoria", &kAliquotaDe4Obrigatoria},
    {"kAliquotaDe2Obrigatoria", &kAliquotaDe2Obrigatoria},
    {"kDescontosObrigatorios", &kDescontosObrigatorios},
    {"kDescontosOpcionais", &kDescontosOpcionais},
    {"kSoDescontoIncondicionado", &kSoDescontoIncondicionado},
    {"kResponsavelRetencaoSempre", &kResponsavelRetencaoSempre},
    {"kSemResponsavelRetencao", &kSemResponsavelRetencao},
    {"kSemItemListaServico", &kSemItemListaServico},
    {"kItemListaDigitos", &kItemListaDigitos},
    {"kItemListaSemZero", &kItemListaSemZero},
    {"kCnaeObrigatorio", &kCnaeObrigatorio},
    {"kTributacaoDigitosObrigatoria", &kTributacaoDigitosObrigatoria},
    {"kTributacaoSemFiltro", &kTributacaoSemFiltro},
    {"kServicoSemCodigoPais", &kServicoSemCodigoPais},
    {"kServicoCodigoPaisObrigatorio", &kServicoCodigoPaisObrigatorio},
    {"kSemExigibilidade", &kSemExigibilidade},
    {"kIncidenciaObrigatoria", &kIncidenciaObrigatoria},
};

// The namespace of the published ABRASF 2.0x schema, which some declarations carry.
inline constexpr std::string_view kNamespaceAbrasf = "http://www.abrasf.org.br/nfse.xsd";

}  // namespace abrasf_v2

class TNFSeW_ABRASFv2 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_ABRASFv2"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarDeclaracao();
  void AbrirDeclaracao();
  void GerarRpsInterno();
  void GerarCompetenciaEServico();
  void GerarPrestador();
  void GerarTomador();
  void GerarEnderecoTomador();
  void GerarContatoTomador();
  void GerarIntermediario();
  void GerarConstrucaoCivil();
  void GerarFlagsFinais();
  void GerarCpfCnpj(std::string_view id, std::string_view documento);
  void GerarCampoSecreto(std::string_view id, std::string_view tag, const std::string& valor,
                         std::string_view descricao);
  // The service groups.
  void GerarServico();
  void GerarValoresDoServico();
  void GerarListaServicos();
  void GerarValoresServico();
  void GerarListaItensServico();
};

}  // namespace orvo::nfse_legacy
