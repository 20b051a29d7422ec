// The NFS-e code tables: every row of the parallel tables read both ways in either letter case,
// the captions, the exact readings that raise with their type's name, and the odd cases the
// layouts and the INI form meet (blanks, empty codes, lower-case codes, values without codes).
#include "nfse/codes/nfse_conversao.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

template <class E>
struct Linha {
  E valor;
  const char* codigo;  // null: the value has no code
  const char* descricao = nullptr;
};

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every value in declaration order: value -> code -> value and code (in either case) -> value ->
// code with ok true; a value past the last one gives no code; a code no row holds gives the
// first value with ok false.
template <class E>
void ConferirParalela(const char* tipo, const std::vector<Linha<E>>& linhas, std::string (*paraStr)(E),
                      E (*strPara)(bool&, std::string_view)) {
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const Linha<E>& l = linhas[i];
    const std::string caso = std::string(tipo) + " row " + std::to_string(i);
    ASSERT_EQ(static_cast<std::size_t>(l.valor), i) << caso << ": rows must follow the declaration order";
    EXPECT_EQ(paraStr(l.valor), l.codigo ? l.codigo : "") << caso;
    if (!l.codigo) continue;
    for (const std::string& texto : {std::string(l.codigo), Minusculas(l.codigo)}) {
      bool ok = false;
      const E valor = strPara(ok, texto);
      EXPECT_EQ(valor, l.valor) << caso << " reading \"" << texto << "\"";
      EXPECT_TRUE(ok) << caso << " reading \"" << texto << "\"";
      EXPECT_EQ(paraStr(valor), l.codigo) << caso;
    }
  }
  EXPECT_EQ(paraStr(static_cast<E>(linhas.size())), "") << tipo << ": a value past the last one";
  bool ok = true;
  EXPECT_EQ(strPara(ok, "?7"), linhas.front().valor) << tipo;
  EXPECT_FALSE(ok) << tipo;
}

TEST(CodigosNFSe, EveryRowOfTheParallelTablesReadsBothWays) {
  {
    using enum TStatusNFSe;
    ConferirParalela<TStatusNFSe>("TStatusNFSe", {{snNormal, "1"}, {snCancelado, "2"}, {snSubstituido, "3"}},
                                  StatusNFSeParaStr, StrParaStatusNFSe);
  }
  {
    using enum TTipoEmissao;
    ConferirParalela<TTipoEmissao>("TTipoEmissao", {{teNormalNFSe, "N"}, {teContigenciaNFSe, "C"}}, TipoEmissaoParaStr,
                                   StrParaTipoEmissao);
  }
  {
    using enum TEmpreitadaGlobal;
    ConferirParalela<TEmpreitadaGlobal>("TEmpreitadaGlobal", {{EgConstrucaoCivil, "1"}, {EgOutros, "2"}},
                                        EmpreitadaGlobalParaStr, StrParaEmpreitadaGlobal);
  }
  {
    using enum TVersaoNFSe;
    ConferirParalela<TVersaoNFSe>("TVersaoNFSe",
                                  {{ve100, "1.00"}, {ve101, "1.01"}, {ve102, "1.02"}, {ve103, "1.03"}, {ve200, "2.00"},
                                   {ve201, "2.01"}, {ve202, "2.02"}, {ve203, "2.03"}, {ve204, "2.04"}, {ve302, "3.02"}},
                                  VersaoNFSeParaStr, StrParaVersaoNFSe);
  }
  {
    using enum TnfseFrete;
    ConferirParalela<TnfseFrete>("TnfseFrete", {{tfPrestador, "0"}, {tfTomador, "1"}}, FreteParaStr, StrParaFrete);
  }
  {
    using enum TnfseCanhoto;
    ConferirParalela<TnfseCanhoto>("TnfseCanhoto", {{tcNenhum, "0"}, {tcCabecalho, "1"}, {tcRodape, "2"}},
                                   CanhotoParaStr, StrParaCanhoto);
  }
  {
    using enum TRegRec;
    ConferirParalela<TRegRec>("TRegRec",
                              {{regNenhum, ""}, {regMovimento, "00"}, {regCancelado, "02"}, {regIsento, "03"},
                               {regImune, "04"}, {regNaoIncidencia, "07"}, {regEstimativa, "08"},
                               {regSocLiberal, "09"}, {regSimplesNacional, "11"}, {regMEI, "12"}},
                              RegRecParaStr, StrParaRegRec);
  }
  {
    using enum TFrmRec;
    ConferirParalela<TFrmRec>("TFrmRec",
                              {{frmNenhum, ""}, {frmNormal, "00"}, {frmRetidoNaFonte, "01"}, {frmSimplesNacional, "03"},
                               {frmFixoAnual, "04"}, {frmSemRecolhimento, "05"}, {frmDevidoOutroMunicipio, "06"},
                               {frmFixoMensal, "07"}},
                              FrmRecParaStr, StrParaFrmRec);
  }
  {
    using enum TOperacao;
    ConferirParalela<TOperacao>("TOperacao",
                                {{toSemDeducao, "A"}, {toComDeducaoMateriais, "B"}, {toImuneIsenta, "C"},
                                 {toDevolucaoSimplesRemessa, "D"}, {toIntermediacao, "J"}},
                                OperacaoParaStr, StrParaOperacao);
  }
  {
    using enum TUnidade;
    ConferirParalela<TUnidade>("TUnidade",
                               {{tuHora, "1"}, {tuQtde, "2"}, {tuMetroQuadrado, "3"}, {tuMetro, "4"},
                                {tuUnidadeMigrada5, "5"}, {tuMetroCubico, "6"}, {tuQuilo, "7"}},
                               UnidadeParaStr, StrParaUnidade);
  }
  {
    using enum TtpConsulta;
    ConferirParalela<TtpConsulta>("TtpConsulta",
                                  {{tcPorNumero, "1"}, {tcPorFaixa, "2"}, {tcPorPeriodo, "3"}, {tcServicoPrestado, "4"},
                                   {tcServicoTomado, "5"}, {tcPorCodigoVerificacao, "6"}, {tcPorChave, "7"}},
                                  tpConsultaParaStr, StrParatpConsulta);
  }
  {
    using enum TTipoLancamento;
    ConferirParalela<TTipoLancamento>("TTipoLancamento",
                                      {{tlDevidoNoMunicPrestador, "N"}, {tlDevidoNoMunicTomador, "T"},
                                       {tlSimplesNacional, "P"}, {tlIsentoImune, "R"}, {tlCancelado, "C"}},
                                      TipoLancamentoParaStr, StrParaTipoLancamento);
  }
  {
    using enum TtpEmit;
    ConferirParalela<TtpEmit>("TtpEmit", {{tePrestador, "1"}, {teTomador, "2"}, {teIntermediario, "3"}}, tpEmitParaStr,
                              StrParatpEmit);
  }
  {
    using enum TOptanteSN;
    ConferirParalela<TOptanteSN>("TOptanteSN", {{osnNaoOptante, "1"}, {osnOptanteMEI, "2"}, {osnOptanteMEEPP, "3"}},
                                 OptanteSNParaStr, StrParaOptanteSN);
  }
  {
    using enum TRegimeApuracaoSN;
    ConferirParalela<TRegimeApuracaoSN>(
        "TRegimeApuracaoSN",
        {{raFederaisMunicipalpeloSN, "1"}, {raFederaisSN, "2"}, {raFederaisMunicipalforaSN, "3"}},
        RegimeApuracaoSNParaStr, StrParaRegimeApuracaoSN);
  }
  {
    using enum TcMotivo;
    ConferirParalela<TcMotivo>("TcMotivo",
                               {{cmDesenquadramento, "01"}, {cmEnquadramento, "02"}, {cmInclusao, "03"},
                                {cmExclusao, "04"}, {cmRejeicao, "05"}, {cmOutros, "99"}},
                               cMotivoParaStr, StrParacMotivo);
  }
  {
    using enum TmdPrestacao;
    ConferirParalela<TmdPrestacao>("TmdPrestacao",
                                   {{mpDesconhecido, "0"}, {mpTransfronteirico, "1"}, {mpConsumoBrasil, "2"},
                                    {mpMovimentoTempPessoasFisicas, "3"}, {mpConsumoExterior, "4"}, {mpNenhum, ""}},
                                   mdPrestacaoParaStr, StrParamdPrestacao);
  }
  {
    using enum TvincPrest;
    ConferirParalela<TvincPrest>("TvincPrest",
                                 {{vpSemVinculo, "0"}, {vpControlada, "1"}, {vpControladora, "2"}, {vpColigada, "3"},
                                  {vpMatriz, "4"}, {vpFilial, "5"}, {vpOutro, "6"}, {vpDesconhecido, "9"}},
                                 vincPrestParaStr, StrParavincPrest);
  }
  {
    using enum TmecAFComexP;
    ConferirParalela<TmecAFComexP>("TmecAFComexP",
                                   {{mapsDesconhecido, "00"}, {mapsNenhum, "01"}, {mapsACC, "02"}, {mapsACE, "03"},
                                    {mapsBNDESPos, "04"}, {mapsBNDESPre, "05"}, {mapsFGE, "06"},
                                    {mapsPROEXEqual, "07"}, {mapsPROEXFinanc, "08"}},
                                   mecAFComexPParaStr, StrParamecAFComexP);
  }
  {
    using enum TmecAFComexT;
    ConferirParalela<TmecAFComexT>(
        "TmecAFComexT",
        {{matsDesconhecido, "00"}, {matsNenhum, "01"}, {matsAdmPublica, "02"}, {matsAlugueis, "03"},
         {matsArredondamento, "04"}, {matsComissao, "05"}, {matsDespesas, "06"}, {matsEventosFIFASubsidiaria, "07"},
         {matsEventosFIFA, "08"}, {matsFretes, "09"}, {matsMaterialAeronautico, "10"}, {matsPromocaoBens, "11"},
         {matsPromocaoTuristicos, "12"}, {matsPromocaoBrasilExt, "13"}, {matsPromocaoServicoExt, "14"},
         {matsRECINE, "15"}, {matsRECOPA, "16"}, {matsPatentes, "17"}, {matsREICOMP, "18"}, {matsREIDI, "19"},
         {matsREPENEC, "20"}, {matsREPES, "21"}, {matsRETAERO, "22"}, {matsRETID, "23"}, {matsRoyalties, "24"},
         {matsServicosAvaliacao, "25"}, {matsZPE, "26"}},
        mecAFComexTParaStr, StrParamecAFComexT);
  }
  {
    using enum TMovTempBens;
    ConferirParalela<TMovTempBens>("TMovTempBens",
                                   {{mtDesconhecido, "0"}, {mtNao, "1"}, {mtVincDeclImport, "2"},
                                    {mtVincDeclExport, "3"}},
                                   MovTempBensParaStr, StrParaMovTempBens);
  }
  {
    using enum Tcateg;
    ConferirParalela<Tcateg>("Tcateg",
                             {{cLocacao, "1"}, {cSubLocacao, "2"}, {cArrendamento, "3"}, {cDireitoPassagem, "4"},
                              {cPermissao, "5"}},
                             categParaStr, StrParacateg);
  }
  {
    using enum Tobjeto;
    ConferirParalela<Tobjeto>("Tobjeto",
                              {{oFerrovia, "1"}, {oRodovia, "2"}, {oPostes, "3"}, {oCabos, "4"}, {oDutos, "5"},
                               {oCondutos, "6"}},
                              objetoParaStr, StrParaobjeto);
  }
  {
    using enum TcategVeic;
    ConferirParalela<TcategVeic>(
        "TcategVeic",
        {{cvDesconhecido, "00"}, {cvAutomovel, "01"}, {cvCaminhao, "02"}, {cvAutomovelComSemiReboque, "03"},
         {cvCaminhaoComSemiReboque, "04"}, {cvAutomovelComReboque, "05"}, {cvCaminhaoComReboque, "06"},
         {cvCaminhaoTratorComSemiReboque, "07"}, {cvMotocicleta, "08"}, {cvVeiculoEspecial, "09"},
         {cvVeiculoIsento, "10"}},
        categVeicParaStr, StrParacategVeic);
  }
  {
    using enum Trodagem;
    ConferirParalela<Trodagem>("Trodagem", {{trSimples, "1"}, {trDupla, "2"}}, rodagemParaStr, StrPararodagem);
  }
  {
    using enum TtribISSQN;
    ConferirParalela<TtribISSQN>("TtribISSQN",
                                 {{tiOperacaoTributavel, "1"}, {tiImunidade, "2"}, {tiExportacao, "3"},
                                  {tiNaoIncidencia, "4"}},
                                 tribISSQNParaStr, StrParatribISSQN);
  }
  {
    using enum TtpImunidade;
    ConferirParalela<TtpImunidade>("TtpImunidade",
                                   {{timNenhum, ""}, {timImunidade, "0"}, {timPatrimonio, "1"}, {timTemplos, "2"},
                                    {timPatrimonioPartidos, "3"}, {timLivros, "4"}, {timFonogramas, "5"}},
                                   tpImunidadeParaStr, StrParatpImunidade);
  }
  {
    using enum TtpRetISSQN;
    ConferirParalela<TtpRetISSQN>("TtpRetISSQN",
                                  {{trNaoRetido, "1"}, {trRetidoPeloTomador, "2"}, {trRetidoPeloIntermediario, "3"}},
                                  tpRetISSQNParaStr, StrParatpRetISSQN);
  }
  {
    using enum TtpBM;
    ConferirParalela<TtpBM>("TtpBM",
                            {{tbIsencao, "1"}, {tbReducaoBCperc, "2"}, {tbReducaoBCvalor, "3"}, {tbAliquota, "4"},
                             {tbNenhum, ""}},
                            tpBMParaStr, StrParatpBM);
  }
  {
    using enum TtpSusp;
    ConferirParalela<TtpSusp>("TtpSusp", {{tsNenhum, ""}, {tsDecisaoJudicial, "1"}, {tsProcessoAdm, "2"}},
                              tpSuspParaStr, StrParatpSusp);
  }
  {
    using enum TCST;
    ConferirParalela<TCST>("TCST",
                           {{cstVazio, ""},   {cst00, "00"}, {cst01, "01"}, {cst02, "02"}, {cst03, "03"},
                            {cst04, "04"},    {cst05, "05"}, {cst06, "06"}, {cst07, "07"}, {cst08, "08"},
                            {cst09, "09"},    {cst49, "49"}, {cst50, "50"}, {cst51, "51"}, {cst52, "52"},
                            {cst53, "53"},    {cst54, "54"}, {cst55, "55"}, {cst56, "56"}, {cst60, "60"},
                            {cst61, "61"},    {cst62, "62"}, {cst63, "63"}, {cst64, "64"}, {cst65, "65"},
                            {cst66, "66"},    {cst67, "67"}, {cst70, "70"}, {cst71, "71"}, {cst72, "72"},
                            {cst73, "73"},    {cst74, "74"}, {cst75, "75"}, {cst98, "98"}, {cst99, "99"}},
                           CSTParaStr, StrParaCST);
  }
  {
    using enum TCSTPis;
    ConferirParalela<TCSTPis>("TCSTPis",
                              {{cstPisVazio, ""}, {cstPis00, "00"}, {cstPis01, "01"}, {cstPis02, "02"},
                               {cstPis03, "03"}, {cstPis04, "04"}, {cstPis05, "05"}, {cstPis06, "06"},
                               {cstPis07, "07"}, {cstPis08, "08"}, {cstPis09, "09"}, {cstPis49, "49"}},
                              CSTPisParaStr, StrParaCSTPis);
  }
  {
    using enum TtpRetPisCofins;
    ConferirParalela<TtpRetPisCofins>(
        "TtpRetPisCofins",
        {{trpiscofinscsllNaoRetido, "0"}, {trpcRetido, "1"}, {trpcNaoRetido, "2"}, {trpiscofinscsllRetido, "3"},
         {trpiscofinsRetidocsllNaoRetido, "4"}, {trPisRetidoCofinsCsllNaoRetido, "5"},
         {trCofinsRetidoPisCsllNaoRetido, "6"}, {trCofinsCsllRetidoPisNaoRetido, "7"},
         {trCsllRetidoPisCofinsNaoRetido, "8"}, {trPisCsllRetidoCofinsNaoRetido, "9"}},
        tpRetPisCofinsParaStr, StrParatpRetPisCofins);
  }
  {
    using enum TindTotTrib;
    ConferirParalela<TindTotTrib>("TindTotTrib", {{indNao, "0"}, {indSim, "1"}}, indTotTribParaStr, StrParaindTotTrib);
  }
  {
    using enum TambGer;
    ConferirParalela<TambGer>("TambGer", {{agPrefeitura, "1"}, {agSistemaNacional, "2"}}, ambGerParaStr, StrParaambGer);
  }
  {
    using enum TtpEmis;
    ConferirParalela<TtpEmis>("TtpEmis", {{tePadraoNacional, "1"}, {teProprio, "2"}}, tpEmisParaStr, StrParatpEmis);
  }
  {
    using enum TprocEmi;
    ConferirParalela<TprocEmi>("TprocEmi", {{peWebService, "1"}, {peWebFisco, "2"}, {peAppFisco, "3"}},
                               procEmiParaStr, StrParaprocEmi);
  }
  {
    using enum TtpEvento;
    ConferirParalela<TtpEvento>(
        "TtpEvento",
        {{teCancelamento, "e101101"}, {teCancelamentoSubstituicao, "e105102"}, {teAnaliseParaCancelamento, "e101103"},
         {teCancelamentoDeferido, "e105104"}, {teCancelamentoIndeferido, "e105105"},
         {teConfirmacaoPrestador, "e202201"}, {teConfirmacaoTomador, "e203202"},
         {teConfirmacaoIntermediario, "e204203"}, {teConfirmacaoTacita, "e205204"}, {teRejeicaoPrestador, "e202205"},
         {teRejeicaoTomador, "e203206"}, {teRejeicaoIntermediario, "e204207"}, {teAnulacaoRejeicao, "e205208"},
         {teCancelamentoPorOficio, "e305101"}, {teBloqueioPorOficio, "e305102"}, {teDesbloqueioPorOficio, "e305103"},
         {teNenhum, nullptr}},
        tpEventoParaStr, StrParatpEvento);
  }
  {
    using enum TNaoNIF;
    ConferirParalela<TNaoNIF>("TNaoNIF", {{tnnNaoInformado, "0"}, {tnnDispensado, "1"}, {tnnNaoExigencia, "2"}},
                              NaoNIFParaStr, StrParaNaoNIF);
  }
  {
    using enum TLocalPrestacao;
    ConferirParalela<TLocalPrestacao>("TLocalPrestacao", {{lpMunicipio, "1"}, {lpForaMunicipio, "2"}},
                                      LocalPrestacaoParaStr, StrParaLocalPrestacao);
  }
}

// The tables read only from text: every code in either case, and a miss.
TEST(CodigosNFSe, TablesReadOnlyFromTextAcceptEveryCode) {
  struct Caso {
    const char* texto;
    int valor;  // -1: no row, the first value with ok false
  };
  const auto conferir = [](const char* tipo, auto strPara, std::initializer_list<Caso> casos) {
    for (const Caso& c : casos) {
      bool ok = c.valor < 0;
      const auto valor = strPara(ok, c.texto);
      EXPECT_EQ(static_cast<int>(valor), c.valor < 0 ? 0 : c.valor) << tipo << " \"" << c.texto << "\"";
      EXPECT_EQ(ok, c.valor >= 0) << tipo << " \"" << c.texto << "\"";
    }
  };
  conferir("TtpPeriodo", StrParatpPeriodo, {{"1", 0}, {"2", 1}, {"3", -1}, {"", -1}});
  conferir("TtpRetorno", StrParatpRetorno, {{"XML", 0}, {"xml", 0}, {"PDF", 1}, {"pdf", 1}, {" PDF", -1}});
}

TEST(CodigosNFSe, ParallelTablesCompareWholeUntrimmedTextIgnoringCase) {
  bool ok = false;
  EXPECT_EQ(StrParaTipoEmissao(ok, "c"), TTipoEmissao::teContigenciaNFSe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrParaStatusNFSe(ok, "4"), TStatusNFSe::snNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrParaStatusNFSe(ok, " 1"), TStatusNFSe::snNormal) << "a blank before the code misses";
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrParaStatusNFSe(ok, "1 "), TStatusNFSe::snNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrParatpEvento(ok, "e999999"), TtpEvento::teCancelamento) << "an unlisted event code";
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrParatpEvento(ok, "E105102"), TtpEvento::teCancelamentoSubstituicao);
  EXPECT_TRUE(ok);
  // The empty text is a code only where a row holds it.
  EXPECT_EQ(StrParaRegRec(ok, ""), TRegRec::regNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrParaCST(ok, ""), TCST::cstVazio);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrParamdPrestacao(ok, ""), TmdPrestacao::mpNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrParatpBM(ok, ""), TtpBM::tbNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrParaTipoLancamento(ok, ""), TTipoLancamento::tlDevidoNoMunicPrestador);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrParaVersaoNFSe(ok, "1.0"), TVersaoNFSe::ve100);
  EXPECT_FALSE(ok);
}

TEST(CodigosNFSe, Captions) {
  EXPECT_EQ(OptanteSNParaDescricao(TOptanteSN::osnNaoOptante), "Não");
  EXPECT_EQ(OptanteSNParaDescricao(TOptanteSN::osnOptanteMEI), "MEI");
  EXPECT_EQ(OptanteSNParaDescricao(TOptanteSN::osnOptanteMEEPP), "ME/EPP");
  EXPECT_EQ(ambGerParaDescricao(TambGer::agPrefeitura), "Prefeitura");
  EXPECT_EQ(ambGerParaDescricao(TambGer::agSistemaNacional), "Sistema Nacional");
  EXPECT_EQ(finNFSeParaDescricao(TfinNFSe::fnfsRegular), "Regular");
  EXPECT_EQ(finNFSeParaDescricao(TfinNFSe::fnfsCredito), "Crédito");
  EXPECT_EQ(finNFSeParaDescricao(TfinNFSe::fnfsDebito), "Débito");

  const char* eventos[] = {
      "Cancelamento de NFS-e",
      "Cancelamento de NFS-e por Substituição",
      "Solicitação de Análise Fiscal para Cancelamento de NFS-e",
      "Cancelamento de NFS-e Deferido por Análise Fiscal",
      "Cancelamento de NFS-e Indeferido por Análise Fiscal",
      "Manifestação de NFS-e - Confirmação do Prestador",
      "Manifestação de NFS-e - Confirmação do Tomador",
      "Manifestação de NFS-e - Confirmação do Intermediário",
      "Confirmação Tácita",
      "Manifestação de NFS-e - Rejeição do Prestador",
      "Manifestação de NFS-e - Rejeição do Tomador",
      "Manifestação de NFS-e - Rejeição do Intermediário",
      "Anulação da Rejeição",
      "Cancelamento de NFS-e por Ofício",
      "Bloqueio de NFS-e por Ofício",
      "Desbloqueio de NFS-e por Ofício",
      "",  // teNenhum
  };
  for (std::size_t i = 0; i < std::size(eventos); ++i)
    EXPECT_EQ(tpEventoParaDescricao(static_cast<TtpEvento>(i)), eventos[i]) << i;

  const char* metodos[] = {"Recepcionar Lote Assíncrono", "Consultar a Situacao", "Consultar o Lote de Rps",
                           "Consultar NFSe Por Rps", "Consultar NFSe", "Consultar NFSe Por Faixa",
                           "Consultar NFSe Serviço Prestado", "Consultar NFSe Serviço Tomado", "Cancelar NFSe",
                           "Gerar NFSe", "Gerar Lote de RPS", "Recepcionar Lote Síncrono", "Substituir NFSe",
                           "Abrir Sessão", "Fechar Sessão", "Teste", "Todos", "Gerar Token", "Enviar Evento",
                           "Consultar Evento", "Consultar DFe", "Consultar Parâmetros", "Consultar Sequencia de Rps",
                           "Consultar Link da NFSe", "Consultar NFSe Por Chave", "Obter DANFSE"};
  for (std::size_t i = 0; i < std::size(metodos); ++i)
    EXPECT_EQ(MetodoParaDescricao(static_cast<TMetodo>(i)), metodos[i]) << i;
  EXPECT_EQ(MetodoParaDescricao(static_cast<TMetodo>(std::size(metodos))), "");

  const char* modos[] = {"Automatico", "Enviar Lote Assíncrono", "Enviar Lote Síncrono", "Gerar NFSe",
                         "Teste de Envio de Lote"};
  for (std::size_t i = 0; i < std::size(modos); ++i)
    EXPECT_EQ(ModoEnvioParaDescricao(static_cast<TmodoEnvio>(i)), modos[i]) << i;

  const char* parametros[] = {"Aliquota", "HistoricoAliquota", "Convenio", "RegimesEspeciais", "Retencoes",
                              "Beneficios"};
  for (std::size_t i = 0; i < std::size(parametros); ++i)
    EXPECT_EQ(ParamMunicParaStr(static_cast<TParamMunic>(i)), parametros[i]) << i;

  const char* retencoes[] = {"PIS/COFINS/CSLL Não Retidos",         "PIS/COFINS Retidos",
                             "PIS/COFINS Não Retidos",              "PIS/COFINS/CSLL Retidos",
                             "PIS/COFINS Retidos, CSLL Não Retido", "PIS Retido, COFINS/CSLL Não Retido",
                             "COFINS Retido, PIS/CSLL Não Retido",  "PIS Não Retido, COFINS/CSLL Retidos",
                             "PIS/COFINS Não Retidos, CSLL Retido", "COFINS Não Retido, PIS/CSLL Retidos"};
  for (std::size_t i = 0; i < std::size(retencoes); ++i)
    EXPECT_EQ(tpRetPisCofinsParaDescricao(static_cast<TtpRetPisCofins>(i)), retencoes[i]) << i;
  EXPECT_EQ(tpRetPisCofinsParaDescricao(static_cast<TtpRetPisCofins>(10)), "-");

  EXPECT_EQ(cStatParaDescricao(100), "NFS-e Gerada");
  EXPECT_EQ(cStatParaDescricao(101), "NFS-e de Substituição Gerada");
  EXPECT_EQ(cStatParaDescricao(102), "NFS-e de Decisão Judicial");
  EXPECT_EQ(cStatParaDescricao(103), "NFS-e Avulsa");
  EXPECT_EQ(cStatParaDescricao(104), "104");
  EXPECT_EQ(cStatParaDescricao(-1), "-1");
}

// Every code of the fixed arrays reads back exactly; a value past the last ordinal writes "".
template <class E>
void ConferirFixa(const char* tipo, const std::vector<Linha<E>>& linhas, std::string (*paraStr)(E),
                  E (*strPara)(std::string_view)) {
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const Linha<E>& l = linhas[i];
    const std::string caso = std::string(tipo) + " row " + std::to_string(i);
    ASSERT_EQ(static_cast<std::size_t>(l.valor), i) << caso;
    if (paraStr) {
      EXPECT_EQ(paraStr(l.valor), l.codigo) << caso;
    }
    EXPECT_EQ(strPara(l.codigo), l.valor) << caso;
  }
  if (paraStr) {
    EXPECT_EQ(paraStr(static_cast<E>(linhas.size())), "") << tipo << ": a value past the last one";
  }
}

TEST(CodigosNFSe, FixedArraysReadEveryCodeExactly) {
  {
    using enum TLogradouroLocalPrestacaoServico;
    ConferirFixa<TLogradouroLocalPrestacaoServico>("TLogradouroLocalPrestacaoServico",
                                                   {{llpTomador, "1"}, {llpPrestador, "2"}}, nullptr,
                                                   StrParaLogradouroLocalPrestacaoServico);
  }
  {
    using enum TcMotivoEmisTI;
    ConferirFixa<TcMotivoEmisTI>("TcMotivoEmisTI",
                                 {{meNenhum, ""}, {meImportacao, "1"}, {meObrigadoEmitir, "2"},
                                  {meEmitidoPorRecusa, "3"}, {meEmitidoPorRejeitar, "4"}},
                                 cMotivoEmisTIParaStr, StrParacMotivoEmisTI);
  }
  {
    using enum TServicoAPIPadraoNacional;
    ConferirFixa<TServicoAPIPadraoNacional>(
        "TServicoAPIPadraoNacional",
        {{sapnConsultarNFSeRPS, "ConsultarNFSeRPS"}, {sapnConsultarNFSePorChave, "ConsultarNFSePorChave"},
         {sapnEnviarEvento, "EnviarEvento"}, {sapnConsultarEvento, "ConsultarEvento"},
         {sapnConsultarDFe, "ConsultarDFe"}, {sapnConsultarParam, "ConsultarParam"}, {sapnObterDANFSE, "ObterDANFSE"}},
        nullptr, StrParaServicoAPIPadraoNacional);
  }
  {
    using enum TIdLocalIncidencia;
    ConferirFixa<TIdLocalIncidencia>("TIdLocalIncidencia",
                                     {{liMunicipio, "0"}, {liMunicipioAdquirente, "1"}, {liLocalEntrega, "2"},
                                      {liLocalPrestacao, "3"}, {liLocalEvento, "4"}, {liLocalImovel, "5"},
                                      {liLocalIncidenciaIBS, "6"}, {liViaExplorada, "7"}},
                                     IdLocalIncidenciaParaStr, StrParaIdLocalIncidencia);
  }
  {
    using enum TfinNFSe;
    ConferirFixa<TfinNFSe>("TfinNFSe", {{fnfsRegular, "0"}, {fnfsCredito, "1"}, {fnfsDebito, "2"}}, finNFSeParaStr,
                           StrParafinNFSe);
  }
  {
    using enum TindFinal;
    ConferirFixa<TindFinal>("TindFinal", {{ifSim, "1"}, {ifNao, "0"}}, indFinalParaStr, StrParaindFinal);
  }
  {
    using enum TindDest;
    ConferirFixa<TindDest>("TindDest", {{idTomadorAdquirenteDestinatarioIguais, "0"}, {idTomadorAdquirenteIguais, "1"}},
                           indDestParaStr, StrParaindDest);
  }
  {
    using enum TtipoChaveDFe;
    ConferirFixa<TtipoChaveDFe>("TtipoChaveDFe", {{tcNFSe, "1"}, {tcNFe, "2"}, {tcCTe, "3"}, {tcOutro, "9"}},
                                tipoChaveDFeParaStr, StrParatipoChaveDFe);
  }
  {
    using enum TtpReeRepRes;
    ConferirFixa<TtpReeRepRes>("TtpReeRepRes",
                               {{trrr01, "01"}, {trrr02, "02"}, {trrr03, "03"}, {trrr04, "04"}, {trrr99, "99"}},
                               tpReeRepResParaStr, StrParatpReeRepRes);
  }
  {
    using enum TtpOperGovNFSe;
    ConferirFixa<TtpOperGovNFSe>("TtpOperGovNFSe",
                                 {{togNenhum, ""}, {togFornecimento, "1"}, {togRecebimentoPag, "2"},
                                  {togFornecimentoRealizado, "3"}, {togRecebimentoPagPosterior, "4"},
                                  {togFornecimentoRecebimento, "5"}},
                                 tpOperGovNFSeParaStr, StrParatpOperGovNFSe);
  }
}

// The nature of the operation: 113 numbered values coded by their digits, then noNenhum.
TEST(CodigosNFSe, NatureOfOperationIsCodedByTheDigitsOfItsName) {
  const int numeros[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  17,
                         18,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
                         66,  67,  68,  69,  70,  71,  72,  78,  79,  81,  91,  101, 102, 103, 104, 105, 106,
                         107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 121, 200, 201, 202,
                         203, 300, 301, 302, 304, 305, 400, 401, 501, 511, 512, 515, 521, 522, 539, 541, 549,
                         551, 601, 602, 603, 611, 612, 613, 615, 616, 621, 622, 701, 702, 704, 705, 711, 712,
                         901, 902, 911, 912, 921, 931, 951, 952, 971, 981, 991};
  ASSERT_EQ(std::size(numeros), 113u);
  for (std::size_t i = 0; i < std::size(numeros); ++i) {
    const auto valor = static_cast<TnfseNaturezaOperacao>(i);
    EXPECT_EQ(NaturezaOperacaoParaStr(valor), std::to_string(numeros[i])) << i;
    EXPECT_EQ(StrParaNaturezaOperacao(std::to_string(numeros[i])), valor) << numeros[i];
  }
  EXPECT_EQ(NaturezaOperacaoParaStr(TnfseNaturezaOperacao::noNenhum), "");
  EXPECT_EQ(static_cast<std::size_t>(TnfseNaturezaOperacao::noNenhum), 113u);
  EXPECT_EQ(StrParaNaturezaOperacao("101"), TnfseNaturezaOperacao::no101);
  EXPECT_EQ(StrParaNaturezaOperacao(""), TnfseNaturezaOperacao::noNenhum);
  EXPECT_EQ(testing::ExceptionMessage([] { StrParaNaturezaOperacao("16"); }),
            "Valor string inválido para TnfseNaturezaOperacao: 16");
  EXPECT_EQ(NaturezaOperacaoParaStr(static_cast<TnfseNaturezaOperacao>(114)), "");
}

// Every exact reading raises with its own type's name and the text it was given; nothing is
// trimmed and letter case counts.
TEST(CodigosNFSe, FixedArraysRaiseWithTheirTypeName) {
  struct Caso {
    const char* tipo;
    const char* texto;
    void (*ler)(std::string_view);
  };
  const Caso casos[] = {
      {"TnfseNaturezaOperacao", " 1", [](std::string_view t) { StrParaNaturezaOperacao(t); }},
      {"TLogradouroLocalPrestacaoServico", "3", [](std::string_view t) { StrParaLogradouroLocalPrestacaoServico(t); }},
      {"TcMotivoEmisTI", "5", [](std::string_view t) { StrParacMotivoEmisTI(t); }},
      {"TServicoAPIPadraoNacional", "consultarDFe", [](std::string_view t) { StrParaServicoAPIPadraoNacional(t); }},
      {"TIdLocalIncidencia", "8", [](std::string_view t) { StrParaIdLocalIncidencia(t); }},
      {"TfinNFSe", "3", [](std::string_view t) { StrParafinNFSe(t); }},
      {"TindFinal", "2", [](std::string_view t) { StrParaindFinal(t); }},
      {"TindFinal", " 1", [](std::string_view t) { StrParaindFinal(t); }},
      {"TindDest", "", [](std::string_view t) { StrParaindDest(t); }},
      {"TtipoChaveDFe", "4", [](std::string_view t) { StrParatipoChaveDFe(t); }},
      {"TtpReeRepRes", "1", [](std::string_view t) { StrParatpReeRepRes(t); }},
      {"TtpOperGovNFSe", "6", [](std::string_view t) { StrParatpOperGovNFSe(t); }},
  };
  for (const Caso& c : casos) {
    try {
      c.ler(c.texto);
      ADD_FAILURE() << c.tipo << " \"" << c.texto << "\" did not raise";
    } catch (const foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Valor string inválido para ") + c.tipo + ": " + c.texto);
    }
  }
}

TEST(CodigosNFSe, FinalConsumerAndGovernmentOperationReadings) {
  // The final-consumer flag: nothing but blanks and control characters means "no".
  for (const char* vazio : {"", "   ", "\t\r\n"}) EXPECT_EQ(StrParaindFinal(vazio), TindFinal::ifNao) << vazio;
  EXPECT_EQ(StrParaindFinal("1"), TindFinal::ifSim);

  TtpOperGovNFSe valor = TtpOperGovNFSe::togFornecimentoRecebimento;
  EXPECT_FALSE(TentarStrParatpOperGovNFSe("9", valor));
  EXPECT_EQ(valor, TtpOperGovNFSe::togFornecimentoRecebimento) << "a miss leaves the value untouched";
  EXPECT_TRUE(TentarStrParatpOperGovNFSe("", valor));
  EXPECT_EQ(valor, TtpOperGovNFSe::togNenhum);
  EXPECT_TRUE(TentarStrParatpOperGovNFSe("3", valor));
  EXPECT_EQ(valor, TtpOperGovNFSe::togFornecimentoRealizado);

  EXPECT_EQ(StrParatipoChaveDFe("9"), TtipoChaveDFe::tcOutro);
  EXPECT_EQ(tipoChaveDFeParaStr(TtipoChaveDFe::tcCTe), "3");
}

}  // namespace
}  // namespace orvo::nfse
