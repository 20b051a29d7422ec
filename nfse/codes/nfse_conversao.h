// nfse/codes/nfse_conversao.h — the closed sets of choices of the NFS-e component (note
// states, codes of the national layout, tax situations, layout options, providers) and the
// converters between each value and the text that stands for it in the layouts, the INI form
// and the printouts.
//
// Every code table is one list of rows read through dfe/tabela_codigos.h. Two kinds of converter:
// - <Name>ParaStr / StrPara<Name>(ok, text), the parallel tables: a value gives its code (empty
//   for a value no row holds); a code is matched whole and untrimmed, ignoring letter case, and
//   the last matching row wins with ok true; a code no row holds gives the enumeration's first
//   value with ok false. They never raise. <Name>ParaDescricao gives the printed caption.
// - The fixed arrays (natureza da operação and the groups of the national layout and of the
//   tax reform): a value gives the code at its ordinal (empty for a value outside the
//   enumeration); StrPara<Name>(text) compares exactly (letter case and blanks count) in value
//   order and a code no row holds raises foundation::EOrvoConversaoEnumeradoException (an
//   EOrvoException) "Valor string inválido para <type>: <text>".
//
// The enumerations whose codes each provider chooses (yes/no, tax situation, RPS type...) are
// declared here; their codes belong to the providers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::nfse {

// ---- Enumerations with codes common to every provider --------------------------------

enum class TStatusNFSe : std::uint8_t { snNormal, snCancelado, snSubstituido };
enum class TTipoEmissao : std::uint8_t { teNormalNFSe, teContigenciaNFSe };
enum class TEmpreitadaGlobal : std::uint8_t { EgConstrucaoCivil, EgOutros };
enum class TVersaoNFSe : std::uint8_t { ve100, ve101, ve102, ve103, ve200, ve201, ve202, ve203, ve204, ve302 };
enum class TnfseFrete : std::uint8_t { tfPrestador, tfTomador };
enum class TnfseCanhoto : std::uint8_t { tcNenhum, tcCabecalho, tcRodape };
enum class TRegRec : std::uint8_t {
  regNenhum, regMovimento, regCancelado, regIsento, regImune, regNaoIncidencia, regEstimativa,
  regSocLiberal, regSimplesNacional, regMEI
};
enum class TFrmRec : std::uint8_t {
  frmNenhum, frmNormal, frmRetidoNaFonte, frmSimplesNacional, frmFixoAnual, frmSemRecolhimento,
  frmDevidoOutroMunicipio, frmFixoMensal
};
enum class TOperacao : std::uint8_t {
  toSemDeducao, toComDeducaoMateriais, toImuneIsenta, toDevolucaoSimplesRemessa, toIntermediacao
};
enum class TUnidade : std::uint8_t {
  tuHora, tuQtde, tuMetroQuadrado, tuMetro, tuUnidadeMigrada5, tuMetroCubico, tuQuilo
};
enum class TtpConsulta : std::uint8_t {
  tcPorNumero, tcPorFaixa, tcPorPeriodo, tcServicoPrestado, tcServicoTomado, tcPorCodigoVerificacao,
  tcPorChave
};
enum class TtpPeriodo : std::uint8_t { tpEmissao, tpCompetencia };
enum class TtpRetorno : std::uint8_t { trXml, trPDF };
enum class TTipoLancamento : std::uint8_t {
  tlDevidoNoMunicPrestador, tlDevidoNoMunicTomador, tlSimplesNacional, tlIsentoImune, tlCancelado
};
enum class TtpEmit : std::uint8_t { tePrestador, teTomador, teIntermediario };
enum class TOptanteSN : std::uint8_t { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
enum class TRegimeApuracaoSN : std::uint8_t {
  raFederaisMunicipalpeloSN, raFederaisSN, raFederaisMunicipalforaSN
};
enum class TcMotivo : std::uint8_t {
  cmDesenquadramento, cmEnquadramento, cmInclusao, cmExclusao, cmRejeicao, cmOutros
};
enum class TmdPrestacao : std::uint8_t {
  mpDesconhecido, mpTransfronteirico, mpConsumoBrasil, mpMovimentoTempPessoasFisicas,
  mpConsumoExterior, mpNenhum
};
enum class TvincPrest : std::uint8_t {
  vpSemVinculo, vpControlada, vpControladora, vpColigada, vpMatriz, vpFilial, vpOutro, vpDesconhecido
};
enum class TmecAFComexP : std::uint8_t {
  mapsDesconhecido, mapsNenhum, mapsACC, mapsACE, mapsBNDESPos, mapsBNDESPre, mapsFGE,
  mapsPROEXEqual, mapsPROEXFinanc
};
enum class TmecAFComexT : std::uint8_t {
  matsDesconhecido, matsNenhum, matsAdmPublica, matsAlugueis, matsArredondamento, matsComissao,
  matsDespesas, matsEventosFIFASubsidiaria, matsEventosFIFA, matsFretes, matsMaterialAeronautico,
  matsPromocaoBens, matsPromocaoTuristicos, matsPromocaoBrasilExt, matsPromocaoServicoExt,
  matsRECINE, matsRECOPA, matsPatentes, matsREICOMP, matsREIDI, matsREPENEC, matsREPES,
  matsRETAERO, matsRETID, matsRoyalties, matsServicosAvaliacao, matsZPE
};
enum class TMovTempBens : std::uint8_t { mtDesconhecido, mtNao, mtVincDeclImport, mtVincDeclExport };
enum class Tcateg : std::uint8_t { cLocacao, cSubLocacao, cArrendamento, cDireitoPassagem, cPermissao };
enum class Tobjeto : std::uint8_t { oFerrovia, oRodovia, oPostes, oCabos, oDutos, oCondutos };
enum class TcategVeic : std::uint8_t {
  cvDesconhecido, cvAutomovel, cvCaminhao, cvAutomovelComSemiReboque, cvCaminhaoComSemiReboque,
  cvAutomovelComReboque, cvCaminhaoComReboque, cvCaminhaoTratorComSemiReboque, cvMotocicleta,
  cvVeiculoEspecial, cvVeiculoIsento
};
enum class Trodagem : std::uint8_t { trSimples, trDupla };
enum class TtribISSQN : std::uint8_t { tiOperacaoTributavel, tiImunidade, tiExportacao, tiNaoIncidencia };
enum class TtpImunidade : std::uint8_t {
  timNenhum, timImunidade, timPatrimonio, timTemplos, timPatrimonioPartidos, timLivros, timFonogramas
};
enum class TtpRetISSQN : std::uint8_t { trNaoRetido, trRetidoPeloTomador, trRetidoPeloIntermediario };
enum class TtpBM : std::uint8_t { tbIsencao, tbReducaoBCperc, tbReducaoBCvalor, tbAliquota, tbNenhum };
enum class TtpSusp : std::uint8_t { tsNenhum, tsDecisaoJudicial, tsProcessoAdm };
enum class TCST : std::uint8_t {
  cstVazio, cst00, cst01, cst02, cst03, cst04, cst05, cst06, cst07, cst08, cst09, cst49, cst50,
  cst51, cst52, cst53, cst54, cst55, cst56, cst60, cst61, cst62, cst63, cst64, cst65, cst66, cst67,
  cst70, cst71, cst72, cst73, cst74, cst75, cst98, cst99
};
enum class TCSTPis : std::uint8_t {
  cstPisVazio, cstPis00, cstPis01, cstPis02, cstPis03, cstPis04, cstPis05, cstPis06, cstPis07,
  cstPis08, cstPis09, cstPis49
};
enum class TtpRetPisCofins : std::uint8_t {
  trpiscofinscsllNaoRetido, trpcRetido, trpcNaoRetido, trpiscofinscsllRetido,
  trpiscofinsRetidocsllNaoRetido, trPisRetidoCofinsCsllNaoRetido, trCofinsRetidoPisCsllNaoRetido,
  trCofinsCsllRetidoPisNaoRetido, trCsllRetidoPisCofinsNaoRetido, trPisCsllRetidoCofinsNaoRetido
};
enum class TindTotTrib : std::uint8_t { indNao, indSim };
enum class TambGer : std::uint8_t { agPrefeitura, agSistemaNacional };
enum class TtpEmis : std::uint8_t { tePadraoNacional, teProprio };
enum class TprocEmi : std::uint8_t { peWebService, peWebFisco, peAppFisco };
enum class TtpEvento : std::uint8_t {
  teCancelamento, teCancelamentoSubstituicao, teAnaliseParaCancelamento, teCancelamentoDeferido,
  teCancelamentoIndeferido, teConfirmacaoPrestador, teConfirmacaoTomador, teConfirmacaoIntermediario,
  teConfirmacaoTacita, teRejeicaoPrestador, teRejeicaoTomador, teRejeicaoIntermediario,
  teAnulacaoRejeicao, teCancelamentoPorOficio, teBloqueioPorOficio, teDesbloqueioPorOficio, teNenhum
};
enum class TParamMunic : std::uint8_t {
  pmAliquota, pmHistoricoAliquota, pmConvenio, pmRegimesEspeciais, pmRetencoes, pmBeneficios
};
enum class TNaoNIF : std::uint8_t { tnnNaoInformado, tnnDispensado, tnnNaoExigencia };
enum class TLocalPrestacao : std::uint8_t { lpMunicipio, lpForaMunicipio };
// The nature of the operation: every value but the last is "no" followed by its code.
enum class TnfseNaturezaOperacao : std::uint8_t {
  no0, no1, no2, no3, no4, no5, no6, no7, no8, no9, no10, no11, no12, no13, no14, no15, no17, no18,
  no50, no51, no52, no53, no54, no55, no56, no57, no58, no59, no60, no61, no62, no63, no64, no65,
  no66, no67, no68, no69, no70, no71, no72, no78, no79, no81, no91, no101, no102, no103, no104,
  no105, no106, no107, no108, no109, no110, no111, no112, no113, no114, no115, no116, no117, no118,
  no119, no121, no200, no201, no202, no203, no300, no301, no302, no304, no305, no400, no401, no501,
  no511, no512, no515, no521, no522, no539, no541, no549, no551, no601, no602, no603, no611, no612,
  no613, no615, no616, no621, no622, no701, no702, no704, no705, no711, no712, no901, no902, no911,
  no912, no921, no931, no951, no952, no971, no981, no991, noNenhum
};
enum class TLogradouroLocalPrestacaoServico : std::uint8_t { llpTomador, llpPrestador };
enum class TcMotivoEmisTI : std::uint8_t {
  meNenhum, meImportacao, meObrigadoEmitir, meEmitidoPorRecusa, meEmitidoPorRejeitar
};
enum class TServicoAPIPadraoNacional : std::uint8_t {
  sapnConsultarNFSeRPS, sapnConsultarNFSePorChave, sapnEnviarEvento, sapnConsultarEvento,
  sapnConsultarDFe, sapnConsultarParam, sapnObterDANFSE
};
enum class TIdLocalIncidencia : std::uint8_t {
  liMunicipio, liMunicipioAdquirente, liLocalEntrega, liLocalPrestacao, liLocalEvento, liLocalImovel,
  liLocalIncidenciaIBS, liViaExplorada
};
enum class TfinNFSe : std::uint8_t { fnfsRegular, fnfsCredito, fnfsDebito };
enum class TindFinal : std::uint8_t { ifSim, ifNao };
enum class TindDest : std::uint8_t { idTomadorAdquirenteDestinatarioIguais, idTomadorAdquirenteIguais };
enum class TtipoChaveDFe : std::uint8_t { tcNFSe, tcNFe, tcCTe, tcOutro };
enum class TtpReeRepRes : std::uint8_t { trrr01, trrr02, trrr03, trrr04, trrr99 };
enum class TtpOperGovNFSe : std::uint8_t {
  togNenhum, togFornecimento, togRecebimentoPag, togFornecimentoRealizado, togRecebimentoPagPosterior,
  togFornecimentoRecebimento
};

// ---- Enumerations with captions only ---------------------------------------------------

// The web-service operations of the NFS-e component.
enum class TMetodo : std::uint8_t {
  tmRecepcionar, tmConsultarSituacao, tmConsultarLote, tmConsultarNFSePorRps, tmConsultarNFSe,
  tmConsultarNFSePorFaixa, tmConsultarNFSeServicoPrestado, tmConsultarNFSeServicoTomado,
  tmCancelarNFSe, tmGerar, tmGerarLote, tmRecepcionarSincrono, tmSubstituirNFSe, tmAbrirSessao,
  tmFecharSessao, tmTeste, tmTodos, tmGerarToken, tmEnviarEvento, tmConsultarEvento, tmConsultarDFe,
  tmConsultarParam, tmConsultarSeqRps, tmConsultarLinkNFSe, tmConsultarNFSePorChave, tmObterDANFSE
};
// How an emission is sent.
enum class TmodoEnvio : std::uint8_t { meAutomatico, meLoteAssincrono, meLoteSincrono, meUnitario, meTeste };

// ---- Enumerations whose codes each provider chooses ------------------------------------

enum class TnfseSimNao : std::uint8_t { snSim, snNao };
enum class TnfseSimNaoOpc : std::uint8_t { snoSim, snoNao, snoNenhum };
enum class TnfseRegimeEspecialTributacao : std::uint8_t {
  retNenhum, retMicroempresaMunicipal, retEstimativa, retSociedadeProfissionais, retCooperativa,
  retMicroempresarioIndividual, retMicroempresarioEmpresaPP, retLucroReal, retLucroPresumido,
  retSimplesNacional, retImune, retEmpresaIndividualRELI, retEmpresaPP, retMicroEmpresario, retOutros,
  retMovimentoMensal, retISSQNAutonomos, retISSQNSociedade, retNotarioRegistrador,
  retTribFaturamentoVariavel, retFixo, retIsencao, retExigibSuspensaJudicial, retExigibSuspensaAdm
};
enum class TnfseSituacaoTributaria : std::uint8_t {
  stRetencao, stNormal, stSubstituicao, stNenhum, stRetidoForaMunicipio, stDevidoForaMunicipioNaoRetido
};
enum class TnfseResponsavelRetencao : std::uint8_t { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
enum class TnfseExigibilidadeISS : std::uint8_t {
  exiExigivel, exiNaoIncidencia, exiIsencao, exiExportacao, exiImunidade, exiSuspensaDecisaoJudicial,
  exiSuspensaProcessoAdministrativo, exiISSFixo
};
enum class TnfseCondicaoPagamento : std::uint8_t {
  cpAVista, cpNaApresentacao, cpAPrazo, cpCartaoCredito, cpCartaoDebito, cpDeposito, cpCheque, cpPIX
};
enum class TTipoRPS : std::uint8_t { trRPS, trNFConjugada, trCupom, trNone };
enum class TStatusRPS : std::uint8_t { srNormal, srCancelado };
enum class TSituacaoLoteRps : std::uint8_t {
  sLoteNaoRecibo, sLoteNaoProcessado, sLoteProcessadoErro, sLoteProcessadoSucesso, sLoteProcessadoAviso,
  sLoteEmProcessamento, sLoteValidado, sLoteImportado
};
enum class TDeducaoPor : std::uint8_t { dpNenhum, dpPercentual, dpValor };
enum class TTipoDeducao : std::uint8_t {
  tdNenhum, tdMateriais, tdSubEmpreitada, tdValor, tdVeiculacao, tdPercentual, tdPercMateriais,
  tdIntermediacao, tdEquipamento, tdServicos, tdConstrucaoCivil, tdMercadorias, tdDeducaoVal,
  tdDecisJudicial, tdDeducaoIncentivoFiscal
};
enum class TTipoTributacaoRPS : std::uint8_t {
  ttTribnoMun, ttTribforaMun, ttTribnoMunIsento, ttTribforaMunIsento, ttTribnoMunImune,
  ttTribforaMunImune, ttTribnoMunSuspensa, ttTribforaMunSuspensa, ttExpServicos, ttSimplesNacional,
  ttRetidonoMun
};
enum class TTributacao : std::uint8_t {
  ttIsentaISS, ttNaoIncidencianoMunic, ttImune, ttExigibilidadeSusp, ttNaoTributavel, ttTributavel,
  ttTributavelFixo, ttTributavelSN, ttMEI
};
enum class TSituacaoTrib : std::uint8_t {
  tsTributadaNoPrestador, tsTibutadaNoTomador, tsIsenta, tsImune, tsNaoTributada, tsFixo, tsOutroMunicipio
};
enum class TTipoPessoa : std::uint8_t {
  tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais
};
enum class TtpDedRed : std::uint8_t {
  drAlimentacao, drMateriais, drProducaoExt, drReembolso, drRepasseConsorciado, drRepassePlanoSaude,
  drServicos, drSubEmpreitada, drProfissionalParceiro, drOutrasDeducoes
};

// ---- Enumerations of configuration and state --------------------------------------------

enum class TStatusOrvoNFSe : std::uint8_t {
  stNFSeIdle, stNFSeRecepcao, stNFSeConsultaSituacao, stNFSeConsulta, stNFSeCancelamento,
  stNFSeSubstituicao, stNFSeImprimir, stNFSeEmail, stNFSeAbrirSessao, stNFSeFecharSessao,
  stNFSeAguardaProcesso, stNFSeEnvioWebService, stNFSeGerarToken, stNFSeConsultarEvento,
  stNFSeConsultarDFe, stNFSeConsultarParam, stNFSeConsultarSeqRps, stNFSeConsultarLinkNFSe,
  stNFSEObterDANFSE
};
enum class TtpXML : std::uint8_t { txmlRPS, txmlNFSe, txmlEspelho };
enum class TFormatoArq : std::uint8_t { tfaXml, tfaJson, tfaTxt };
enum class TAssinaturas : std::uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum class TTipoDANFSE : std::uint8_t { tpGeral, tpPadraoNacional };
enum class TLayout : std::uint8_t { loABRASF, loProprio, loPadraoNacional };
enum class TLayoutNFSe : std::uint8_t { lnfsProvedor, lnfsPadraoNacionalv1, lnfsPadraoNacionalv101 };
enum class TFormatoItemListaServico : std::uint8_t {
  filsComFormatacao, filsSemFormatacao, filsComFormatacaoSemZeroEsquerda,
  filsSemFormatacaoSemZeroEsquerda, filsNaoSeAplica
};
enum class TFormatoDiscriminacao : std::uint8_t { fdNenhum, fdConsolidado, fdTabulado, fdJson };
// The providers: proNenhum (no provider), then "pro" followed by each provider's name.
enum class TnfseProvedor : std::uint8_t {
  proNenhum,
  proPadraoNacional, proAbaco, proABase, proActcon, proAdm, proADPM, proAEG, proAgili, proAspec,
  proAssessorPublico, proAsten, proBauhaus, proBetha, proBHISS, proBWSistemas, proCenti, proCIGA,
  proCitta, proConam, proContass, proCoplan, proCTA, proCTAConsult, proDataSmart, proDBSeller,
  proDeISS, proDesenvolve, proDigifred, proDSF, proeGoverneISS, proeISS, proEL, proElmar,
  proEloTech, proEquiplano, proeReceita, proEtherium, proFacundo, proFGMaiss, profintelISS,
  proFiorilli, proFisco, proFISSLex, proFuturize, proGeisWeb, progeNFe, proGestaoISS, proGiap,
  proGinfes, proGiss, proGovBR, proGovDigital, proGoverna, proHM2, proHorus, proiiBrasil, proInfisc,
  proIntertec, proIPM, proIsaneto, proISSBarueri, proISSCamacari, proISSCambe, proISSCampinas,
  proISSCuritiba, proISSDigital, proISSDSF, proISSe, proISSFortaleza, proISSGoiania, proISSIntel,
  proISSJoinville, proISSLegal, proISSLencois, proISSMap, proISSNatal, proISSNet, proISSPortoVelho,
  proISSRecife, proISSRio, proISSSalvador, proISSSaoPaulo, proISSSJP, proISSVitoria, proKalana,
  proLexsom, proLibre, proLink3, proMegaSoft, proMetropolisWeb, proMitra, proModernizacaoPublica,
  proNEAInformatica, proNFEletronica, proNFSeBrasil, proNotaInteligente, proPrescon, proPriMax,
  proProdata, proPRODAUB, proPronim, proPublica, proPublicSoft, proRLZ, proSam, proSaatri,
  proSafeWeb, proSH3, proSiam, proSiapNet, proSiappa, proSiapSistemas, proSiat, proSigCorp,
  proSigep, proSigISS, proSigISSWeb, proSilTecnologia, proSimple, proSimplISS, proSintese,
  proSisPMJP, proSistemas4R, proSmarAPD, proSmart4, proSoftPlan, proSpeedGov, proSSInformatica,
  proSudoeste, proSysISS, proSystemPro, proTcheInfo, proTecnos, proThema, proTinus, proTiplan,
  proTributus, proVersaTecnologia, proVirtual, proWebFisco, proWebISS, proXTRTecnologia
};

// ---- Parallel tables: value to code and code to value (never raise) ---------------------

std::string StatusNFSeParaStr(TStatusNFSe valor);
TStatusNFSe StrParaStatusNFSe(bool& ok, std::string_view texto);
std::string TipoEmissaoParaStr(TTipoEmissao valor);
TTipoEmissao StrParaTipoEmissao(bool& ok, std::string_view texto);
std::string EmpreitadaGlobalParaStr(TEmpreitadaGlobal valor);
TEmpreitadaGlobal StrParaEmpreitadaGlobal(bool& ok, std::string_view texto);
std::string VersaoNFSeParaStr(TVersaoNFSe valor);
TVersaoNFSe StrParaVersaoNFSe(bool& ok, std::string_view texto);
std::string FreteParaStr(TnfseFrete valor);
TnfseFrete StrParaFrete(bool& ok, std::string_view texto);
std::string CanhotoParaStr(TnfseCanhoto valor);
TnfseCanhoto StrParaCanhoto(bool& ok, std::string_view texto);
std::string RegRecParaStr(TRegRec valor);
TRegRec StrParaRegRec(bool& ok, std::string_view texto);
std::string FrmRecParaStr(TFrmRec valor);
TFrmRec StrParaFrmRec(bool& ok, std::string_view texto);
std::string OperacaoParaStr(TOperacao valor);
TOperacao StrParaOperacao(bool& ok, std::string_view texto);
std::string UnidadeParaStr(TUnidade valor);
TUnidade StrParaUnidade(bool& ok, std::string_view texto);
std::string tpConsultaParaStr(TtpConsulta valor);
TtpConsulta StrParatpConsulta(bool& ok, std::string_view texto);
TtpPeriodo StrParatpPeriodo(bool& ok, std::string_view texto);
TtpRetorno StrParatpRetorno(bool& ok, std::string_view texto);
std::string TipoLancamentoParaStr(TTipoLancamento valor);
TTipoLancamento StrParaTipoLancamento(bool& ok, std::string_view texto);
std::string tpEmitParaStr(TtpEmit valor);
TtpEmit StrParatpEmit(bool& ok, std::string_view texto);
std::string OptanteSNParaStr(TOptanteSN valor);
TOptanteSN StrParaOptanteSN(bool& ok, std::string_view texto);
std::string RegimeApuracaoSNParaStr(TRegimeApuracaoSN valor);
TRegimeApuracaoSN StrParaRegimeApuracaoSN(bool& ok, std::string_view texto);
std::string cMotivoParaStr(TcMotivo valor);
TcMotivo StrParacMotivo(bool& ok, std::string_view texto);
std::string mdPrestacaoParaStr(TmdPrestacao valor);
TmdPrestacao StrParamdPrestacao(bool& ok, std::string_view texto);
std::string vincPrestParaStr(TvincPrest valor);
TvincPrest StrParavincPrest(bool& ok, std::string_view texto);
std::string mecAFComexPParaStr(TmecAFComexP valor);
TmecAFComexP StrParamecAFComexP(bool& ok, std::string_view texto);
std::string mecAFComexTParaStr(TmecAFComexT valor);
TmecAFComexT StrParamecAFComexT(bool& ok, std::string_view texto);
std::string MovTempBensParaStr(TMovTempBens valor);
TMovTempBens StrParaMovTempBens(bool& ok, std::string_view texto);
std::string categParaStr(Tcateg valor);
Tcateg StrParacateg(bool& ok, std::string_view texto);
std::string objetoParaStr(Tobjeto valor);
Tobjeto StrParaobjeto(bool& ok, std::string_view texto);
std::string categVeicParaStr(TcategVeic valor);
TcategVeic StrParacategVeic(bool& ok, std::string_view texto);
std::string rodagemParaStr(Trodagem valor);
Trodagem StrPararodagem(bool& ok, std::string_view texto);
std::string tribISSQNParaStr(TtribISSQN valor);
TtribISSQN StrParatribISSQN(bool& ok, std::string_view texto);
std::string tpImunidadeParaStr(TtpImunidade valor);
TtpImunidade StrParatpImunidade(bool& ok, std::string_view texto);
std::string tpRetISSQNParaStr(TtpRetISSQN valor);
TtpRetISSQN StrParatpRetISSQN(bool& ok, std::string_view texto);
std::string tpBMParaStr(TtpBM valor);
TtpBM StrParatpBM(bool& ok, std::string_view texto);
std::string tpSuspParaStr(TtpSusp valor);
TtpSusp StrParatpSusp(bool& ok, std::string_view texto);
std::string CSTParaStr(TCST valor);
TCST StrParaCST(bool& ok, std::string_view texto);
std::string CSTPisParaStr(TCSTPis valor);
TCSTPis StrParaCSTPis(bool& ok, std::string_view texto);
std::string tpRetPisCofinsParaStr(TtpRetPisCofins valor);
TtpRetPisCofins StrParatpRetPisCofins(bool& ok, std::string_view texto);
std::string indTotTribParaStr(TindTotTrib valor);
TindTotTrib StrParaindTotTrib(bool& ok, std::string_view texto);
std::string ambGerParaStr(TambGer valor);
TambGer StrParaambGer(bool& ok, std::string_view texto);
std::string tpEmisParaStr(TtpEmis valor);
TtpEmis StrParatpEmis(bool& ok, std::string_view texto);
std::string procEmiParaStr(TprocEmi valor);
TprocEmi StrParaprocEmi(bool& ok, std::string_view texto);
// The event codes ("e101101"...); teNenhum has none.
std::string tpEventoParaStr(TtpEvento valor);
TtpEvento StrParatpEvento(bool& ok, std::string_view texto);
std::string NaoNIFParaStr(TNaoNIF valor);
TNaoNIF StrParaNaoNIF(bool& ok, std::string_view texto);
std::string LocalPrestacaoParaStr(TLocalPrestacao valor);
TLocalPrestacao StrParaLocalPrestacao(bool& ok, std::string_view texto);

// ---- Captions ------------------------------------------------------------------------------

std::string MetodoParaDescricao(TMetodo valor);
std::string ModoEnvioParaDescricao(TmodoEnvio valor);
std::string OptanteSNParaDescricao(TOptanteSN valor);
std::string ambGerParaDescricao(TambGer valor);
// Empty for teNenhum.
std::string tpEventoParaDescricao(TtpEvento valor);
// The name of a municipal parameter the national service is asked for ("Aliquota"...).
std::string ParamMunicParaStr(TParamMunic valor);
// The ten captions of the retention; "-" for any other ordinal.
std::string tpRetPisCofinsParaDescricao(TtpRetPisCofins valor);
// The caption of the status of a national-layout NFS-e (100 to 103); any other number as its
// decimal text.
std::string cStatParaDescricao(int cStat);

// ---- Fixed arrays: value to code, exact code to value (raise on a code no row holds) -------

std::string NaturezaOperacaoParaStr(TnfseNaturezaOperacao valor);
// The empty text gives noNenhum.
TnfseNaturezaOperacao StrParaNaturezaOperacao(std::string_view texto);
TLogradouroLocalPrestacaoServico StrParaLogradouroLocalPrestacaoServico(std::string_view texto);
std::string cMotivoEmisTIParaStr(TcMotivoEmisTI valor);
TcMotivoEmisTI StrParacMotivoEmisTI(std::string_view texto);
TServicoAPIPadraoNacional StrParaServicoAPIPadraoNacional(std::string_view texto);
std::string IdLocalIncidenciaParaStr(TIdLocalIncidencia valor);
TIdLocalIncidencia StrParaIdLocalIncidencia(std::string_view texto);
std::string finNFSeParaStr(TfinNFSe valor);
TfinNFSe StrParafinNFSe(std::string_view texto);
std::string finNFSeParaDescricao(TfinNFSe valor);
std::string indFinalParaStr(TindFinal valor);
// A text of blanks and control characters only (or none) gives ifNao; any other text is
// compared untrimmed.
TindFinal StrParaindFinal(std::string_view texto);
std::string indDestParaStr(TindDest valor);
TindDest StrParaindDest(std::string_view texto);
std::string tipoChaveDFeParaStr(TtipoChaveDFe valor);
TtipoChaveDFe StrParatipoChaveDFe(std::string_view texto);
std::string tpReeRepResParaStr(TtpReeRepRes valor);
TtpReeRepRes StrParatpReeRepRes(std::string_view texto);
std::string tpOperGovNFSeParaStr(TtpOperGovNFSe valor);
TtpOperGovNFSe StrParatpOperGovNFSe(std::string_view texto);
// The exact reading without raising: false (the value untouched) when no row holds the text.
bool TentarStrParatpOperGovNFSe(std::string_view texto, TtpOperGovNFSe& valor);

}  // namespace orvo::nfse
