// nfse/codes/nfse_conversao.cpp — the code and caption tables of the NFS-e enumerations.
#include "nfse/codes/nfse_conversao.h"

#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

// ---- Note, RPS and their older municipal codes ------------------------------------------

constexpr auto kStatusNFSe = dfe::TabelaCompacta([] {
  using enum TStatusNFSe;
  return dfe::TabelaDeCodigos<TStatusNFSe>("TStatusNFSe", {{snNormal, "1"}, {snCancelado, "2"}, {snSubstituido, "3"}});
});

constexpr auto kTipoEmissao = dfe::TabelaCompacta([] {
  using enum TTipoEmissao;
  return dfe::TabelaDeCodigos<TTipoEmissao>("TTipoEmissao", {{teNormalNFSe, "N"}, {teContigenciaNFSe, "C"}});
});

constexpr auto kEmpreitadaGlobal = dfe::TabelaCompacta([] {
  using enum TEmpreitadaGlobal;
  return dfe::TabelaDeCodigos<TEmpreitadaGlobal>("TEmpreitadaGlobal", {{EgConstrucaoCivil, "1"}, {EgOutros, "2"}});
});

constexpr auto kVersaoNFSe = dfe::TabelaCompacta([] {
  using enum TVersaoNFSe;
  return dfe::TabelaDeCodigos<TVersaoNFSe>("TVersaoNFSe", {
      {ve100, "1.00"}, {ve101, "1.01"}, {ve102, "1.02"}, {ve103, "1.03"}, {ve200, "2.00"},
      {ve201, "2.01"}, {ve202, "2.02"}, {ve203, "2.03"}, {ve204, "2.04"}, {ve302, "3.02"},
  });
});

constexpr auto kFrete = dfe::TabelaCompacta([] {
  using enum TnfseFrete;
  return dfe::TabelaDeCodigos<TnfseFrete>("TnfseFrete", {{tfPrestador, "0"}, {tfTomador, "1"}});
});

constexpr auto kCanhoto = dfe::TabelaCompacta([] {
  using enum TnfseCanhoto;
  return dfe::TabelaDeCodigos<TnfseCanhoto>("TnfseCanhoto", {{tcNenhum, "0"}, {tcCabecalho, "1"}, {tcRodape, "2"}});
});

constexpr auto kRegRec = dfe::TabelaCompacta([] {
  using enum TRegRec;
  return dfe::TabelaDeCodigos<TRegRec>("TRegRec", {
      {regNenhum, ""}, {regMovimento, "00"}, {regCancelado, "02"}, {regIsento, "03"}, {regImune, "04"},
      {regNaoIncidencia, "07"}, {regEstimativa, "08"}, {regSocLiberal, "09"}, {regSimplesNacional, "11"},
      {regMEI, "12"},
  });
});

constexpr auto kFrmRec = dfe::TabelaCompacta([] {
  using enum TFrmRec;
  return dfe::TabelaDeCodigos<TFrmRec>("TFrmRec", {
      {frmNenhum, ""}, {frmNormal, "00"}, {frmRetidoNaFonte, "01"}, {frmSimplesNacional, "03"},
      {frmFixoAnual, "04"}, {frmSemRecolhimento, "05"}, {frmDevidoOutroMunicipio, "06"}, {frmFixoMensal, "07"},
  });
});

constexpr auto kOperacao = dfe::TabelaCompacta([] {
  using enum TOperacao;
  return dfe::TabelaDeCodigos<TOperacao>("TOperacao", {
      {toSemDeducao, "A"}, {toComDeducaoMateriais, "B"}, {toImuneIsenta, "C"},
      {toDevolucaoSimplesRemessa, "D"}, {toIntermediacao, "J"},
  });
});

constexpr auto kUnidade = dfe::TabelaCompacta([] {
  using enum TUnidade;
  return dfe::TabelaDeCodigos<TUnidade>("TUnidade", {
      {tuHora, "1"}, {tuQtde, "2"}, {tuMetroQuadrado, "3"}, {tuMetro, "4"}, {tuUnidadeMigrada5, "5"},
      {tuMetroCubico, "6"}, {tuQuilo, "7"},
  });
});

constexpr auto kTpConsulta = dfe::TabelaCompacta([] {
  using enum TtpConsulta;
  return dfe::TabelaDeCodigos<TtpConsulta>("TtpConsulta", {
      {tcPorNumero, "1"}, {tcPorFaixa, "2"}, {tcPorPeriodo, "3"}, {tcServicoPrestado, "4"},
      {tcServicoTomado, "5"}, {tcPorCodigoVerificacao, "6"}, {tcPorChave, "7"},
  });
});

constexpr auto kTpPeriodo = dfe::TabelaCompacta([] {
  using enum TtpPeriodo;
  return dfe::TabelaDeCodigos<TtpPeriodo>("TtpPeriodo", {{tpEmissao, "1"}, {tpCompetencia, "2"}});
});

constexpr auto kTpRetorno = dfe::TabelaCompacta([] {
  using enum TtpRetorno;
  return dfe::TabelaDeCodigos<TtpRetorno>("TtpRetorno", {{trXml, "XML"}, {trPDF, "PDF"}});
});

constexpr auto kTipoLancamento = dfe::TabelaCompacta([] {
  using enum TTipoLancamento;
  return dfe::TabelaDeCodigos<TTipoLancamento>("TTipoLancamento", {
      {tlDevidoNoMunicPrestador, "N"}, {tlDevidoNoMunicTomador, "T"}, {tlSimplesNacional, "P"},
      {tlIsentoImune, "R"}, {tlCancelado, "C"},
  });
});

// ---- National layout: parties, foreign trade, leases, tolls ------------------------------

constexpr auto kTpEmit = dfe::TabelaCompacta([] {
  using enum TtpEmit;
  return dfe::TabelaDeCodigos<TtpEmit>("TtpEmit", {{tePrestador, "1"}, {teTomador, "2"}, {teIntermediario, "3"}});
});

constexpr auto kOptanteSN = dfe::TabelaCompacta([] {
  using enum TOptanteSN;
  return dfe::TabelaDeCodigos<TOptanteSN>("TOptanteSN", {
      {osnNaoOptante, "1", "Não"}, {osnOptanteMEI, "2", "MEI"}, {osnOptanteMEEPP, "3", "ME/EPP"},
  });
});

constexpr auto kRegimeApuracaoSN = dfe::TabelaCompacta([] {
  using enum TRegimeApuracaoSN;
  return dfe::TabelaDeCodigos<TRegimeApuracaoSN>("TRegimeApuracaoSN", {
      {raFederaisMunicipalpeloSN, "1"}, {raFederaisSN, "2"}, {raFederaisMunicipalforaSN, "3"},
  });
});

constexpr auto kCMotivo = dfe::TabelaCompacta([] {
  using enum TcMotivo;
  return dfe::TabelaDeCodigos<TcMotivo>("TcMotivo", {
      {cmDesenquadramento, "01"}, {cmEnquadramento, "02"}, {cmInclusao, "03"}, {cmExclusao, "04"},
      {cmRejeicao, "05"}, {cmOutros, "99"},
  });
});

constexpr auto kMdPrestacao = dfe::TabelaCompacta([] {
  using enum TmdPrestacao;
  return dfe::TabelaDeCodigos<TmdPrestacao>("TmdPrestacao", {
      {mpDesconhecido, "0"}, {mpTransfronteirico, "1"}, {mpConsumoBrasil, "2"},
      {mpMovimentoTempPessoasFisicas, "3"}, {mpConsumoExterior, "4"}, {mpNenhum, ""},
  });
});

constexpr auto kVincPrest = dfe::TabelaCompacta([] {
  using enum TvincPrest;
  return dfe::TabelaDeCodigos<TvincPrest>("TvincPrest", {
      {vpSemVinculo, "0"}, {vpControlada, "1"}, {vpControladora, "2"}, {vpColigada, "3"}, {vpMatriz, "4"},
      {vpFilial, "5"}, {vpOutro, "6"}, {vpDesconhecido, "9"},
  });
});

constexpr auto kMecAFComexP = dfe::TabelaCompacta([] {
  using enum TmecAFComexP;
  return dfe::TabelaDeCodigos<TmecAFComexP>("TmecAFComexP", {
      {mapsDesconhecido, "00"}, {mapsNenhum, "01"}, {mapsACC, "02"}, {mapsACE, "03"}, {mapsBNDESPos,
      "04"}, {mapsBNDESPre, "05"}, {mapsFGE, "06"}, {mapsPROEXEqual, "07"}, {mapsPROEXFinanc, "08"},
  });
});

constexpr auto kMecAFComexT = dfe::TabelaCompacta([] {
  using enum TmecAFComexT;
  return dfe::TabelaDeCodigos<TmecAFComexT>("TmecAFComexT", {
      {matsDesconhecido, "00"}, {matsNenhum, "01"}, {matsAdmPublica, "02"}, {matsAlugueis, "03"},
      {matsArredondamento, "04"}, {matsComissao, "05"}, {matsDespesas, "06"},
      {matsEventosFIFASubsidiaria, "07"}, {matsEventosFIFA, "08"}, {matsFretes, "09"},
      {matsMaterialAeronautico, "10"}, {matsPromocaoBens, "11"}, {matsPromocaoTuristicos, "12"},
      {matsPromocaoBrasilExt, "13"}, {matsPromocaoServicoExt, "14"}, {matsRECINE, "15"},
      {matsRECOPA, "16"}, {matsPatentes, "17"}, {matsREICOMP, "18"}, {matsREIDI, "19"},
      {matsREPENEC, "20"}, {matsREPES, "21"}, {matsRETAERO, "22"}, {matsRETID, "23"},
      {matsRoyalties, "24"}, {matsServicosAvaliacao, "25"}, {matsZPE, "26"},
  });
});

constexpr auto kMovTempBens = dfe::TabelaCompacta([] {
  using enum TMovTempBens;
  return dfe::TabelaDeCodigos<TMovTempBens>("TMovTempBens", {
      {mtDesconhecido, "0"}, {mtNao, "1"}, {mtVincDeclImport, "2"}, {mtVincDeclExport, "3"},
  });
});

constexpr auto kCateg = dfe::TabelaCompacta([] {
  using enum Tcateg;
  return dfe::TabelaDeCodigos<Tcateg>("Tcateg", {
      {cLocacao, "1"}, {cSubLocacao, "2"}, {cArrendamento, "3"}, {cDireitoPassagem, "4"}, {cPermissao, "5"},
  });
});

constexpr auto kObjeto = dfe::TabelaCompacta([] {
  using enum Tobjeto;
  return dfe::TabelaDeCodigos<Tobjeto>("Tobjeto", {
      {oFerrovia, "1"}, {oRodovia, "2"}, {oPostes, "3"}, {oCabos, "4"}, {oDutos, "5"}, {oCondutos, "6"},
  });
});

constexpr auto kCategVeic = dfe::TabelaCompacta([] {
  using enum TcategVeic;
  return dfe::TabelaDeCodigos<TcategVeic>("TcategVeic", {
      {cvDesconhecido, "00"}, {cvAutomovel, "01"}, {cvCaminhao, "02"}, {cvAutomovelComSemiReboque,
      "03"}, {cvCaminhaoComSemiReboque, "04"}, {cvAutomovelComReboque, "05"}, {cvCaminhaoComReboque,
      "06"}, {cvCaminhaoTratorComSemiReboque, "07"}, {cvMotocicleta, "08"}, {cvVeiculoEspecial,
      "09"}, {cvVeiculoIsento, "10"},
  });
});

constexpr auto kRodagem = dfe::TabelaCompacta([] {
  using enum Trodagem;
  return dfe::TabelaDeCodigos<Trodagem>("Trodagem", {{trSimples, "1"}, {trDupla, "2"}});
});

// ---- National layout: ISSQN and federal taxes --------------------------------------------

constexpr auto kTribISSQN = dfe::TabelaCompacta([] {
  using enum TtribISSQN;
  return dfe::TabelaDeCodigos<TtribISSQN>("TtribISSQN", {
      {tiOperacaoTributavel, "1"}, {tiImunidade, "2"}, {tiExportacao, "3"}, {tiNaoIncidencia, "4"},
  });
});

constexpr auto kTpImunidade = dfe::TabelaCompacta([] {
  using enum TtpImunidade;
  return dfe::TabelaDeCodigos<TtpImunidade>("TtpImunidade", {
      {timNenhum, ""}, {timImunidade, "0"}, {timPatrimonio, "1"}, {timTemplos, "2"},
      {timPatrimonioPartidos, "3"}, {timLivros, "4"}, {timFonogramas, "5"},
  });
});

constexpr auto kTpRetISSQN = dfe::TabelaCompacta([] {
  using enum TtpRetISSQN;
  return dfe::TabelaDeCodigos<TtpRetISSQN>("TtpRetISSQN", {
      {trNaoRetido, "1"}, {trRetidoPeloTomador, "2"}, {trRetidoPeloIntermediario, "3"},
  });
});

constexpr auto kTpBM = dfe::TabelaCompacta([] {
  using enum TtpBM;
  return dfe::TabelaDeCodigos<TtpBM>("TtpBM", {
      {tbIsencao, "1"}, {tbReducaoBCperc, "2"}, {tbReducaoBCvalor, "3"}, {tbAliquota, "4"}, {tbNenhum, ""},
  });
});

constexpr auto kTpSusp = dfe::TabelaCompacta([] {
  using enum TtpSusp;
  return dfe::TabelaDeCodigos<TtpSusp>("TtpSusp", {{tsNenhum, ""}, {tsDecisaoJudicial, "1"}, {tsProcessoAdm, "2"}});
});

constexpr auto kCST = dfe::TabelaCompacta([] {
  using enum TCST;
  return dfe::TabelaDeCodigos<TCST>("TCST", {
      {cstVazio, ""},
      {cst00, "00"}, {cst01, "01"}, {cst02, "02"}, {cst03, "03"}, {cst04, "04"}, {cst05, "05"},
      {cst06, "06"}, {cst07, "07"}, {cst08, "08"}, {cst09, "09"}, {cst49, "49"}, {cst50, "50"},
      {cst51, "51"}, {cst52, "52"}, {cst53, "53"}, {cst54, "54"}, {cst55, "55"}, {cst56, "56"},
      {cst60, "60"}, {cst61, "61"}, {cst62, "62"}, {cst63, "63"}, {cst64, "64"}, {cst65, "65"},
      {cst66, "66"}, {cst67, "67"}, {cst70, "70"}, {cst71, "71"}, {cst72, "72"}, {cst73, "73"},
      {cst74, "74"}, {cst75, "75"}, {cst98, "98"}, {cst99, "99"},
  });
});

constexpr auto kCSTPis = dfe::TabelaCompacta([] {
  using enum TCSTPis;
  return dfe::TabelaDeCodigos<TCSTPis>("TCSTPis", {
      {cstPisVazio, ""},
      {cstPis00, "00"}, {cstPis01, "01"}, {cstPis02, "02"}, {cstPis03, "03"}, {cstPis04, "04"},
      {cstPis05, "05"}, {cstPis06, "06"}, {cstPis07, "07"}, {cstPis08, "08"}, {cstPis09, "09"},
      {cstPis49, "49"},
  });
});

constexpr auto kTpRetPisCofins = dfe::TabelaCompacta([] {
  using enum TtpRetPisCofins;
  return dfe::TabelaDeCodigos<TtpRetPisCofins>("TtpRetPisCofins", {
      {trpiscofinscsllNaoRetido, "0", "PIS/COFINS/CSLL Não Retidos"},
      {trpcRetido, "1", "PIS/COFINS Retidos"},
      {trpcNaoRetido, "2", "PIS/COFINS Não Retidos"},
      {trpiscofinscsllRetido, "3", "PIS/COFINS/CSLL Retidos"},
      {trpiscofinsRetidocsllNaoRetido, "4", "PIS/COFINS Retidos, CSLL Não Retido"},
      {trPisRetidoCofinsCsllNaoRetido, "5", "PIS Retido, COFINS/CSLL Não Retido"},
      {trCofinsRetidoPisCsllNaoRetido, "6", "COFINS Retido, PIS/CSLL Não Retido"},
      {trCofinsCsllRetidoPisNaoRetido, "7", "PIS Não Retido, COFINS/CSLL Retidos"},
      {trCsllRetidoPisCofinsNaoRetido, "8", "PIS/COFINS Não Retidos, CSLL Retido"},
      {trPisCsllRetidoCofinsNaoRetido, "9", "COFINS Não Retido, PIS/CSLL Retidos"},
  });
});

constexpr auto kIndTotTrib = dfe::TabelaCompacta([] {
  using enum TindTotTrib;
  return dfe::TabelaDeCodigos<TindTotTrib>("TindTotTrib", {{indNao, "0"}, {indSim, "1"}});
});

// ---- National layout: environment, emission, events, municipal parameters ----------------

constexpr auto kAmbGer = dfe::TabelaCompacta([] {
  using enum TambGer;
  return dfe::TabelaDeCodigos<TambGer>("TambGer", {
      {agPrefeitura, "1", "Prefeitura"}, {agSistemaNacional, "2", "Sistema Nacional"},
  });
});

constexpr auto kTpEmis = dfe::TabelaCompacta([] {
  using enum TtpEmis;
  return dfe::TabelaDeCodigos<TtpEmis>("TtpEmis", {{tePadraoNacional, "1"}, {teProprio, "2"}});
});

constexpr auto kProcEmi = dfe::TabelaCompacta([] {
  using enum TprocEmi;
  return dfe::TabelaDeCodigos<TprocEmi>("TprocEmi", {{peWebService, "1"}, {peWebFisco, "2"}, {peAppFisco, "3"}});
});

// teNenhum has no row: no code and no caption.
constexpr auto kTpEvento = dfe::TabelaCompacta([] {
  using enum TtpEvento;
  return dfe::TabelaDeCodigos<TtpEvento>("TtpEvento", {
      {teCancelamento, "e101101", "Cancelamento de NFS-e"},
      {teCancelamentoSubstituicao, "e105102", "Cancelamento de NFS-e por Substituição"},
      {teAnaliseParaCancelamento, "e101103", "Solicitação de Análise Fiscal para Cancelamento de NFS-e"},
      {teCancelamentoDeferido, "e105104", "Cancelamento de NFS-e Deferido por Análise Fiscal"},
      {teCancelamentoIndeferido, "e105105", "Cancelamento de NFS-e Indeferido por Análise Fiscal"},
      {teConfirmacaoPrestador, "e202201", "Manifestação de NFS-e - Confirmação do Prestador"},
      {teConfirmacaoTomador, "e203202", "Manifestação de NFS-e - Confirmação do Tomador"},
      {teConfirmacaoIntermediario, "e204203", "Manifestação de NFS-e - Confirmação do Intermediário"},
      {teConfirmacaoTacita, "e205204", "Confirmação Tácita"},
      {teRejeicaoPrestador, "e202205", "Manifestação de NFS-e - Rejeição do Prestador"},
      {teRejeicaoTomador, "e203206", "Manifestação de NFS-e - Rejeição do Tomador"},
      {teRejeicaoIntermediario, "e204207", "Manifestação de NFS-e - Rejeição do Intermediário"},
      {teAnulacaoRejeicao, "e205208", "Anulação da Rejeição"},
      {teCancelamentoPorOficio, "e305101", "Cancelamento de NFS-e por Ofício"},
      {teBloqueioPorOficio, "e305102", "Bloqueio de NFS-e por Ofício"},
      {teDesbloqueioPorOficio, "e305103", "Desbloqueio de NFS-e por Ofício"},
  });
});

constexpr auto kParamMunic = dfe::TabelaCompacta([] {
  using enum TParamMunic;
  return dfe::TabelaDeCodigos<TParamMunic>("TParamMunic", {
      {pmAliquota, "Aliquota"}, {pmHistoricoAliquota, "HistoricoAliquota"}, {pmConvenio, "Convenio"},
      {pmRegimesEspeciais, "RegimesEspeciais"}, {pmRetencoes, "Retencoes"}, {pmBeneficios, "Beneficios"},
  });
});

constexpr auto kNaoNIF = dfe::TabelaCompacta([] {
  using enum TNaoNIF;
  return dfe::TabelaDeCodigos<TNaoNIF>("TNaoNIF", {{tnnNaoInformado, "0"}, {tnnDispensado, "1"}, {tnnNaoExigencia, "2"}});
});

constexpr auto kLocalPrestacao = dfe::TabelaCompacta([] {
  using enum TLocalPrestacao;
  return dfe::TabelaDeCodigos<TLocalPrestacao>("TLocalPrestacao", {{lpMunicipio, "1"}, {lpForaMunicipio, "2"}});
});

// ---- Captions only ----------------------------------------------------------------------------

constexpr auto kMetodo = dfe::TabelaCompacta([] {
  using enum TMetodo;
  return dfe::TabelaDeCodigos<TMetodo>("TMetodo", {
      {tmRecepcionar, "", "Recepcionar Lote Assíncrono"},
      {tmConsultarSituacao, "", "Consultar a Situacao"},
      {tmConsultarLote, "", "Consultar o Lote de Rps"},
      {tmConsultarNFSePorRps, "", "Consultar NFSe Por Rps"},
      {tmConsultarNFSe, "", "Consultar NFSe"},
      {tmConsultarNFSePorFaixa, "", "Consultar NFSe Por Faixa"},
      {tmConsultarNFSeServicoPrestado, "", "Consultar NFSe Serviço Prestado"},
      {tmConsultarNFSeServicoTomado, "", "Consultar NFSe Serviço Tomado"},
      {tmCancelarNFSe, "", "Cancelar NFSe"},
      {tmGerar, "", "Gerar NFSe"},
      {tmGerarLote, "", "Gerar Lote de RPS"},
      {tmRecepcionarSincrono, "", "Recepcionar Lote Síncrono"},
      {tmSubstituirNFSe, "", "Substituir NFSe"},
      {tmAbrirSessao, "", "Abrir Sessão"},
      {tmFecharSessao, "", "Fechar Sessão"},
      {tmTeste, "", "Teste"},
      {tmTodos, "", "Todos"},
      {tmGerarToken, "", "Gerar Token"},
      {tmEnviarEvento, "", "Enviar Evento"},
      {tmConsultarEvento, "", "Consultar Evento"},
      {tmConsultarDFe, "", "Consultar DFe"},
      {tmConsultarParam, "", "Consultar Parâmetros"},
      {tmConsultarSeqRps, "", "Consultar Sequencia de Rps"},
      {tmConsultarLinkNFSe, "", "Consultar Link da NFSe"},
      {tmConsultarNFSePorChave, "", "Consultar NFSe Por Chave"},
      {tmObterDANFSE, "", "Obter DANFSE"},
  });
});

constexpr auto kModoEnvio = dfe::TabelaCompacta([] {
  using enum TmodoEnvio;
  return dfe::TabelaDeCodigos<TmodoEnvio>("TmodoEnvio", {
      {meAutomatico, "", "Automatico"},
      {meLoteAssincrono, "", "Enviar Lote Assíncrono"},
      {meLoteSincrono, "", "Enviar Lote Síncrono"},
      {meUnitario, "", "Gerar NFSe"},
      {meTeste, "", "Teste de Envio de Lote"},
  });
});

// ---- Fixed arrays -----------------------------------------------------------------------------

constexpr auto kNaturezaOperacao = dfe::TabelaCompacta([] {
  using enum TnfseNaturezaOperacao;
  return dfe::TabelaDeCodigos<TnfseNaturezaOperacao>("TnfseNaturezaOperacao", {
      {no0, "0"}, {no1, "1"}, {no2, "2"}, {no3, "3"}, {no4, "4"}, {no5, "5"}, {no6, "6"}, {no7,
      "7"}, {no8, "8"}, {no9, "9"}, {no10, "10"}, {no11, "11"}, {no12, "12"}, {no13, "13"}, {no14,
      "14"}, {no15, "15"}, {no17, "17"}, {no18, "18"}, {no50, "50"}, {no51, "51"}, {no52, "52"},
      {no53, "53"}, {no54, "54"}, {no55, "55"}, {no56, "56"}, {no57, "57"}, {no58, "58"}, {no59,
      "59"}, {no60, "60"}, {no61, "61"}, {no62, "62"}, {no63, "63"}, {no64, "64"}, {no65, "65"},
      {no66, "66"}, {no67, "67"}, {no68, "68"}, {no69, "69"}, {no70, "70"}, {no71, "71"}, {no72,
      "72"}, {no78, "78"}, {no79, "79"}, {no81, "81"}, {no91, "91"}, {no101, "101"}, {no102, "102"},
      {no103, "103"}, {no104, "104"}, {no105, "105"}, {no106, "106"}, {no107, "107"}, {no108,
      "108"}, {no109, "109"}, {no110, "110"}, {no111, "111"}, {no112, "112"}, {no113, "113"},
      {no114, "114"}, {no115, "115"}, {no116, "116"}, {no117, "117"}, {no118, "118"}, {no119,
      "119"}, {no121, "121"}, {no200, "200"}, {no201, "201"}, {no202, "202"}, {no203, "203"},
      {no300, "300"}, {no301, "301"}, {no302, "302"}, {no304, "304"}, {no305, "305"}, {no400,
      "400"}, {no401, "401"}, {no501, "501"}, {no511, "511"}, {no512, "512"}, {no515, "515"},
      {no521, "521"}, {no522, "522"}, {no539, "539"}, {no541, "541"}, {no549, "549"}, {no551,
      "551"}, {no601, "601"}, {no602, "602"}, {no603, "603"}, {no611, "611"}, {no612, "612"},
      {no613, "613"}, {no615, "615"}, {no616, "616"}, {no621, "621"}, {no622, "622"}, {no701,
      "701"}, {no702, "702"}, {no704, "704"}, {no705, "705"}, {no711, "711"}, {no712, "712"},
      {no901, "901"}, {no902, "902"}, {no911, "911"}, {no912, "912"}, {no921, "921"}, {no931,
      "931"}, {no951, "951"}, {no952, "952"}, {no971, "971"}, {no981, "981"}, {no991, "991"},
      {noNenhum, ""},
  });
});

constexpr auto kLogradouroLocalPrestacaoServico = dfe::TabelaCompacta([] {
  using enum TLogradouroLocalPrestacaoServico;
  return dfe::TabelaDeCodigos<TLogradouroLocalPrestacaoServico>("TLogradouroLocalPrestacaoServico",
                                                               {{llpTomador, "1"}, {llpPrestador, "2"}});
});

constexpr auto kCMotivoEmisTI = dfe::TabelaCompacta([] {
  using enum TcMotivoEmisTI;
  return dfe::TabelaDeCodigos<TcMotivoEmisTI>("TcMotivoEmisTI", {
      {meNenhum, ""}, {meImportacao, "1"}, {meObrigadoEmitir, "2"}, {meEmitidoPorRecusa, "3"},
      {meEmitidoPorRejeitar, "4"},
  });
});

constexpr auto kServicoAPIPadraoNacional = dfe::TabelaCompacta([] {
  using enum TServicoAPIPadraoNacional;
  return dfe::TabelaDeCodigos<TServicoAPIPadraoNacional>("TServicoAPIPadraoNacional", {
      {sapnConsultarNFSeRPS, "ConsultarNFSeRPS"}, {sapnConsultarNFSePorChave, "ConsultarNFSePorChave"},
      {sapnEnviarEvento, "EnviarEvento"}, {sapnConsultarEvento, "ConsultarEvento"},
      {sapnConsultarDFe, "ConsultarDFe"}, {sapnConsultarParam, "ConsultarParam"},
      {sapnObterDANFSE, "ObterDANFSE"},
  });
});

constexpr auto kIdLocalIncidencia = dfe::TabelaCompacta([] {
  using enum TIdLocalIncidencia;
  return dfe::TabelaDeCodigos<TIdLocalIncidencia>("TIdLocalIncidencia", {
      {liMunicipio, "0"}, {liMunicipioAdquirente, "1"}, {liLocalEntrega, "2"}, {liLocalPrestacao, "3"},
      {liLocalEvento, "4"}, {liLocalImovel, "5"}, {liLocalIncidenciaIBS, "6"}, {liViaExplorada, "7"},
  });
});

constexpr auto kFinNFSe = dfe::TabelaCompacta([] {
  using enum TfinNFSe;
  return dfe::TabelaDeCodigos<TfinNFSe>("TfinNFSe", {
      {fnfsRegular, "0", "Regular"}, {fnfsCredito, "1", "Crédito"}, {fnfsDebito, "2", "Débito"},
  });
});

constexpr auto kIndFinal = dfe::TabelaCompacta([] {
  using enum TindFinal;
  return dfe::TabelaDeCodigos<TindFinal>("TindFinal", {{ifSim, "1"}, {ifNao, "0"}});
});

constexpr auto kIndDest = dfe::TabelaCompacta([] {
  using enum TindDest;
  return dfe::TabelaDeCodigos<TindDest>("TindDest", {
      {idTomadorAdquirenteDestinatarioIguais, "0"}, {idTomadorAdquirenteIguais, "1"},
  });
});

constexpr auto kTipoChaveDFe = dfe::TabelaCompacta([] {
  using enum TtipoChaveDFe;
  return dfe::TabelaDeCodigos<TtipoChaveDFe>("TtipoChaveDFe", {{tcNFSe, "1"}, {tcNFe, "2"}, {tcCTe, "3"}, {tcOutro, "9"}});
});

constexpr auto kTpReeRepRes = dfe::TabelaCompacta([] {
  using enum TtpReeRepRes;
  return dfe::TabelaDeCodigos<TtpReeRepRes>("TtpReeRepRes", {
      {trrr01, "01"}, {trrr02, "02"}, {trrr03, "03"}, {trrr04, "04"}, {trrr99, "99"},
  });
});

constexpr auto kTpOperGovNFSe = dfe::TabelaCompacta([] {
  using enum TtpOperGovNFSe;
  return dfe::TabelaDeCodigos<TtpOperGovNFSe>("TtpOperGovNFSe", {
      {togNenhum, ""}, {togFornecimento, "1"}, {togRecebimentoPag, "2"}, {togFornecimentoRealizado, "3"},
      {togRecebimentoPagPosterior, "4"}, {togFornecimentoRecebimento, "5"},
  });
});

}  // namespace

// The converters of the enumerations, each a line over its table.
ORVO_CONVERSAO_LENIENTE(kStatusNFSe, StatusNFSeParaStr, StrParaStatusNFSe)
ORVO_CONVERSAO_LENIENTE(kTipoEmissao, TipoEmissaoParaStr, StrParaTipoEmissao)
ORVO_CONVERSAO_LENIENTE(kEmpreitadaGlobal, EmpreitadaGlobalParaStr, StrParaEmpreitadaGlobal)
ORVO_CONVERSAO_LENIENTE(kVersaoNFSe, VersaoNFSeParaStr, StrParaVersaoNFSe)
ORVO_CONVERSAO_LENIENTE(kFrete, FreteParaStr, StrParaFrete)
ORVO_CONVERSAO_LENIENTE(kCanhoto, CanhotoParaStr, StrParaCanhoto)
ORVO_CONVERSAO_LENIENTE(kRegRec, RegRecParaStr, StrParaRegRec)
ORVO_CONVERSAO_LENIENTE(kFrmRec, FrmRecParaStr, StrParaFrmRec)
ORVO_CONVERSAO_LENIENTE(kOperacao, OperacaoParaStr, StrParaOperacao)
ORVO_CONVERSAO_LENIENTE(kUnidade, UnidadeParaStr, StrParaUnidade)
ORVO_CONVERSAO_LENIENTE(kTpConsulta, tpConsultaParaStr, StrParatpConsulta)
TtpPeriodo StrParatpPeriodo(bool& ok, std::string_view texto) { return kTpPeriodo.Valor(ok, texto); }
TtpRetorno StrParatpRetorno(bool& ok, std::string_view texto) { return kTpRetorno.Valor(ok, texto); }
ORVO_CONVERSAO_LENIENTE(kTipoLancamento, TipoLancamentoParaStr, StrParaTipoLancamento)
ORVO_CONVERSAO_LENIENTE(kTpEmit, tpEmitParaStr, StrParatpEmit)
ORVO_CONVERSAO_LENIENTE(kOptanteSN, OptanteSNParaStr, StrParaOptanteSN)
ORVO_CONVERSAO_LENIENTE(kRegimeApuracaoSN, RegimeApuracaoSNParaStr, StrParaRegimeApuracaoSN)
ORVO_CONVERSAO_LENIENTE(kCMotivo, cMotivoParaStr, StrParacMotivo)
ORVO_CONVERSAO_LENIENTE(kMdPrestacao, mdPrestacaoParaStr, StrParamdPrestacao)
ORVO_CONVERSAO_LENIENTE(kVincPrest, vincPrestParaStr, StrParavincPrest)
ORVO_CONVERSAO_LENIENTE(kMecAFComexP, mecAFComexPParaStr, StrParamecAFComexP)
ORVO_CONVERSAO_LENIENTE(kMecAFComexT, mecAFComexTParaStr, StrParamecAFComexT)
ORVO_CONVERSAO_LENIENTE(kMovTempBens, MovTempBensParaStr, StrParaMovTempBens)
ORVO_CONVERSAO_LENIENTE(kCateg, categParaStr, StrParacateg)
ORVO_CONVERSAO_LENIENTE(kObjeto, objetoParaStr, StrParaobjeto)
ORVO_CONVERSAO_LENIENTE(kCategVeic, categVeicParaStr, StrParacategVeic)
ORVO_CONVERSAO_LENIENTE(kRodagem, rodagemParaStr, StrPararodagem)
ORVO_CONVERSAO_LENIENTE(kTribISSQN, tribISSQNParaStr, StrParatribISSQN)
ORVO_CONVERSAO_LENIENTE(kTpImunidade, tpImunidadeParaStr, StrParatpImunidade)
ORVO_CONVERSAO_LENIENTE(kTpRetISSQN, tpRetISSQNParaStr, StrParatpRetISSQN)
ORVO_CONVERSAO_LENIENTE(kTpBM, tpBMParaStr, StrParatpBM)
ORVO_CONVERSAO_LENIENTE(kTpSusp, tpSuspParaStr, StrParatpSusp)
ORVO_CONVERSAO_LENIENTE(kCST, CSTParaStr, StrParaCST)
ORVO_CONVERSAO_LENIENTE(kCSTPis, CSTPisParaStr, StrParaCSTPis)
ORVO_CONVERSAO_LENIENTE(kTpRetPisCofins, tpRetPisCofinsParaStr, StrParatpRetPisCofins)
ORVO_CONVERSAO_LENIENTE(kIndTotTrib, indTotTribParaStr, StrParaindTotTrib)
ORVO_CONVERSAO_LENIENTE(kAmbGer, ambGerParaStr, StrParaambGer)
ORVO_CONVERSAO_LENIENTE(kTpEmis, tpEmisParaStr, StrParatpEmis)
ORVO_CONVERSAO_LENIENTE(kProcEmi, procEmiParaStr, StrParaprocEmi)
ORVO_CONVERSAO_LENIENTE(kTpEvento, tpEventoParaStr, StrParatpEvento)
ORVO_CONVERSAO_LENIENTE(kNaoNIF, NaoNIFParaStr, StrParaNaoNIF)
ORVO_CONVERSAO_LENIENTE(kLocalPrestacao, LocalPrestacaoParaStr, StrParaLocalPrestacao)

std::string MetodoParaDescricao(TMetodo valor) { return kMetodo.Descricao(valor); }
std::string ModoEnvioParaDescricao(TmodoEnvio valor) { return kModoEnvio.Descricao(valor); }
std::string OptanteSNParaDescricao(TOptanteSN valor) { return kOptanteSN.Descricao(valor); }
std::string ambGerParaDescricao(TambGer valor) { return kAmbGer.Descricao(valor); }
std::string tpEventoParaDescricao(TtpEvento valor) { return kTpEvento.Descricao(valor); }
std::string ParamMunicParaStr(TParamMunic valor) { return kParamMunic.Codigo(valor); }

std::string tpRetPisCofinsParaDescricao(TtpRetPisCofins valor) {
  const std::string descricao = kTpRetPisCofins.Descricao(valor);
  return descricao.empty() ? "-" : descricao;
}

std::string cStatParaDescricao(int cStat) {
  switch (cStat) {
    case 100: return "NFS-e Gerada";
    case 101: return "NFS-e de Substituição Gerada";
    case 102: return "NFS-e de Decisão Judicial";
    case 103: return "NFS-e Avulsa";
    default: return std::to_string(cStat);
  }
}

// noNenhum's code is the empty text, so the empty text reads as noNenhum.
ORVO_CONVERSAO_ESTRITA(kNaturezaOperacao, NaturezaOperacaoParaStr, StrParaNaturezaOperacao)
TLogradouroLocalPrestacaoServico StrParaLogradouroLocalPrestacaoServico(std::string_view texto) { return kLogradouroLocalPrestacaoServico.Valor(texto); }
ORVO_CONVERSAO_ESTRITA(kCMotivoEmisTI, cMotivoEmisTIParaStr, StrParacMotivoEmisTI)
TServicoAPIPadraoNacional StrParaServicoAPIPadraoNacional(std::string_view texto) { return kServicoAPIPadraoNacional.Valor(texto); }
ORVO_CONVERSAO_ESTRITA(kIdLocalIncidencia, IdLocalIncidenciaParaStr, StrParaIdLocalIncidencia)
ORVO_CONVERSAO_ESTRITA(kFinNFSe, finNFSeParaStr, StrParafinNFSe)
std::string finNFSeParaDescricao(TfinNFSe valor) { return kFinNFSe.Descricao(valor); }
std::string indFinalParaStr(TindFinal valor) { return kIndFinal.Codigo(valor); }
ORVO_CONVERSAO_ESTRITA(kIndDest, indDestParaStr, StrParaindDest)
ORVO_CONVERSAO_ESTRITA(kTipoChaveDFe, tipoChaveDFeParaStr, StrParatipoChaveDFe)
ORVO_CONVERSAO_ESTRITA(kTpReeRepRes, tpReeRepResParaStr, StrParatpReeRepRes)
std::string tpOperGovNFSeParaStr(TtpOperGovNFSe valor) { return kTpOperGovNFSe.Codigo(valor); }

TindFinal StrParaindFinal(std::string_view texto) {
  if (rtl::TrimView(texto).empty()) return TindFinal::ifNao;
  return kIndFinal.Valor(texto);
}

bool TentarStrParatpOperGovNFSe(std::string_view texto, TtpOperGovNFSe& valor) {
  for (const auto& linha : kTpOperGovNFSe.Linhas())
    if (linha.codigo == texto) {
      valor = linha.valor;
      return true;
    }
  return false;
}

TtpOperGovNFSe StrParatpOperGovNFSe(std::string_view texto) {
  TtpOperGovNFSe valor{};
  if (TentarStrParatpOperGovNFSe(texto, valor)) return valor;
  return kTpOperGovNFSe.Valor(texto);  // no row holds the text: raises with the table's type name
}

}  // namespace orvo::nfse
