// The CT-e code tables: every row of every table read both ways, the DACTE captions, the exact
// pairs that raise, and the service, schema, version, model and event tables.
#include "cte/codes/qzte_conversao_cte.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"

namespace orvo::cte {
namespace {

// One row of a table as the layout gives it. A null code: the value has no code.
template <class E>
struct Linha {
  E valor;
  const char* codigo;
  const char* descricao = nullptr;
};

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every row, in declaration order of the enumeration (so no value is left out): the value
// writes its code (empty when it has none) and its caption, and the code, in any letter case,
// reads back as the value with ok true. A code no row holds gives the first row's value with ok
// false.
template <class E>
void ConferirTabela(const char* tabela, const std::vector<Linha<E>>& linhas, std::string (*paraTexto)(E),
                    E (*textoPara)(bool&, std::string_view), std::string (*paraDescricao)(E) = nullptr) {
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const Linha<E>& l = linhas[i];
    const std::string caso = std::string(tabela) + " row " + std::to_string(i);
    EXPECT_EQ(static_cast<std::size_t>(l.valor), i) << caso << ": rows must follow the declaration order";
    EXPECT_EQ(paraTexto(l.valor), l.codigo ? l.codigo : "") << caso;
    if (paraDescricao) {
      EXPECT_EQ(paraDescricao(l.valor), l.descricao ? l.descricao : "") << caso;
    }
    if (!l.codigo) continue;
    for (const std::string& texto : {std::string(l.codigo), Minusculas(l.codigo)}) {
      bool ok = false;
      EXPECT_EQ(textoPara(ok, texto), l.valor) << caso << " reading \"" << texto << "\"";
      EXPECT_TRUE(ok) << caso << " reading \"" << texto << "\"";
    }
  }
  bool ok = true;
  EXPECT_EQ(textoPara(ok, "?7"), linhas.front().valor) << tabela;
  EXPECT_FALSE(ok) << tabela;
}

TEST(CodigosCTe, EveryRowOfTheCodeAndCaptionTablesReadsBothWays) {
  {
    using enum TqzteFormaPagamento;
    ConferirTabela<TqzteFormaPagamento>("TqzteFormaPagamento",
                                        {{fpPago, "0", "PAGO"}, {fpAPagar, "1", "A PAGAR"}, {fpOutros, "2", "OUTROS"}},
                                        FormaPagamentoCTeParaTexto, TextoParaFormaPagamentoCTe,
                                        FormaPagamentoCTeParaDescricao);
  }
  {
    using enum TqzteTipoCTe;
    ConferirTabela<TqzteTipoCTe>("TqzteTipoCTe",
                                 {{tcNormal, "0", "NORMAL"},
                                  {tcComplemento, "1", "COMPLEMENTO"},
                                  {tcAnulacao, "2", "ANULAÇÃO"},
                                  {tcSubstituto, "3", "SUBSTITUTO"},
                                  {tcGTVe, "4", "GTVe"},
                                  {tcCTeSimp, "5", "CTe Simplificado"},
                                  {tcSubstCTeSimpl, "6", "CTe Simplificado Substituto"}},
                                 TipoCTeParaTexto, TextoParaTipoCTe, TipoCTeParaDescricao);
  }
  {
    using enum TqzteTipoServico;
    ConferirTabela<TqzteTipoServico>("TqzteTipoServico",
                                     {{tsNormal, "0", "NORMAL"},
                                      {tsSubcontratacao, "1", "SUBCONTRATAÇÃO"},
                                      {tsRedespacho, "2", "REDESPACHO"},
                                      {tsIntermediario, "3", "REDESP. INTERMEDIÁRIO"},
                                      {tsMultimodal, "4", "VINC. A MULTIMODAL"},
                                      {tsTranspPessoas, "6", "TRANSP. PESSOAS"},
                                      {tsTranspValores, "7", "TRANSP. VALORES"},
                                      {tsExcessoBagagem, "8", "EXCESSO BAGAGEM"},
                                      {tsGTV, "9", "GTV"}},
                                     TipoServicoCTeParaTexto, TextoParaTipoServicoCTe, TipoServicoCTeParaDescricao);
  }
  {
    using enum TqzteTomador;
    ConferirTabela<TqzteTomador>("TqzteTomador",
                                 {{tmRemetente, "0", "REMETENTE"},
                                  {tmExpedidor, "1", "EXPEDIDOR"},
                                  {tmRecebedor, "2", "RECEBEDOR"},
                                  {tmDestinatario, "3", "DESTINATARIO"},
                                  {tmOutros, "4", "OUTROS"}},
                                 TomadorCTeParaTexto, TextoParaTomadorCTe, TomadorCTeParaDescricao);
  }
  {
    using enum TqzteRspSeg;
    ConferirTabela<TqzteRspSeg>("TqzteRspSeg",
                                {{rsRemetente, "0", "REMETENTE"},
                                 {rsExpedidor, "1", "EXPEDIDOR"},
                                 {rsRecebedor, "2", "RECEBEDOR"},
                                 {rsDestinatario, "3", "DESTINATARIO"},
                                 {rsEmitenteCTe, "4", "EMITENTE"},
                                 {rsTomadorServico, "5", "TOMADOR SERVICO"}},
                                RespSeguroCTeParaTexto, TextoParaRespSeguroCTe, RespSeguroCTeParaDescricao);
  }
  {
    using enum TtpMotivo;
    ConferirTabela<TtpMotivo>("TtpMotivo",
                              {{tmNaoEncontrado, "1", "Não Encontrado"},
                               {tmRecusa, "2", "Recusa"},
                               {tmInexistente, "3", "Inexistente"},
                               {tmOutro, "4", "Outro"}},
                              MotivoInsucessoCTeParaTexto, TextoParaMotivoInsucessoCTe,
                              MotivoInsucessoCTeParaDescricao);
  }
}

TEST(CodigosCTe, EveryRowOfTheCodeOnlyTablesReadsBothWays) {
  {
    using enum TqzteModeloNF;
    ConferirTabela<TqzteModeloNF>("TqzteModeloNF", {{moNF011AAvulsa, "01"}, {moNFProdutor, "04"}},
                                  ModeloNFCTeParaTexto, TextoParaModeloNFCTe);
  }
  {
    using enum TqzteRetira;
    ConferirTabela<TqzteRetira>("TqzteRetira", {{rtSim, "0"}, {rtNao, "1"}}, RetiraCTeParaTexto, TextoParaRetiraCTe);
  }
  {
    using enum TqzteLotacao;
    ConferirTabela<TqzteLotacao>("TqzteLotacao", {{ltNao, "0"}, {ltSim, "1"}}, LotacaoCTeParaTexto,
                                 TextoParaLotacaoCTe);
  }
  {
    using enum TqzteDirecao;
    ConferirTabela<TqzteDirecao>("TqzteDirecao", {{drNorte, "N"}, {drLeste, "L"}, {drSul, "S"}, {drOeste, "O"}},
                                 DirecaoCTeParaTexto, TextoParaDirecaoCTe);
  }
  {
    using enum TqzteTipoTrafego;
    ConferirTabela<TqzteTipoTrafego>("TqzteTipoTrafego",
                                     {{ttProprio, "0"}, {ttMutuo, "1"}, {ttRodoferroviario, "2"}, {ttRodoviario, "3"}},
                                     TipoTrafegoCTeParaTexto, TextoParaTipoTrafegoCTe);
  }
  {
    using enum TqzteTipoDataPeriodo;
    ConferirTabela<TqzteTipoDataPeriodo>("TqzteTipoDataPeriodo",
                                         {{tdSemData, "0"},
                                          {tdNaData, "1"},
                                          {tdAteData, "2"},
                                          {tdApartirData, "3"},
                                          {tdNoPeriodo, "4"},
                                          {tdNaoInformado, "-1"}},
                                         TipoDataPeriodoCTeParaTexto, TextoParaTipoDataPeriodoCTe);
  }
  {
    using enum TqzteTipoHorarioIntervalo;
    ConferirTabela<TqzteTipoHorarioIntervalo>("TqzteTipoHorarioIntervalo",
                                              {{thSemHorario, "0"},
                                               {thNoHorario, "1"},
                                               {thAteHorario, "2"},
                                               {thApartirHorario, "3"},
                                               {thNoIntervalo, "4"},
                                               {thNaoInformado, "-1"}},
                                              TipoHorarioIntervaloCTeParaTexto, TextoParaTipoHorarioIntervaloCTe);
  }
  {
    using enum TqzteTipoDocumento;
    ConferirTabela<TqzteTipoDocumento>(
        "TqzteTipoDocumento",
        {{tdDeclaracao, "00"}, {tdDutoviario, "10"}, {tdCFeSAT, "59"}, {tdNFCe, "65"}, {tdOutros, "99"}},
        TipoDocumentoCTeParaTexto, TextoParaTipoDocumentoCTe);
  }
  {
    using enum TqzteTipoDocumentoAnterior;
    ConferirTabela<TqzteTipoDocumentoAnterior>(
        "TqzteTipoDocumentoAnterior",
        {{daCTRC, "00"}, {daCTAC, "01"}, {daACT, "02"}, {daNF7, "03"}, {daNF27, "04"}, {daCAN, "05"}, {daCTMC, "06"},
         {daATRE, "07"}, {daDTA, "08"}, {daCAI, "09"}, {daCCPI, "10"}, {daCA, "11"}, {daTIF, "12"}, {daBL, "13"},
         {daOutros, "99"}},
        TipoDocumentoAnteriorCTeParaTexto, TextoParaTipoDocumentoAnteriorCTe);
  }
  {
    using enum TqzteTipoPropriedade;
    ConferirTabela<TqzteTipoPropriedade>("TqzteTipoPropriedade", {{tpProprio, "P"}, {tpTerceiro, "T"}},
                                         TipoPropriedadeCTeParaTexto, TextoParaTipoPropriedadeCTe);
  }
  {
    using enum TqzteTrafegoMutuo;
    ConferirTabela<TqzteTrafegoMutuo>("TqzteTrafegoMutuo", {{tmOrigem, "1"}, {tmDestino, "2"}},
                                      TrafegoMutuoCTeParaTexto, TextoParaTrafegoMutuoCTe);
  }
  {
    using enum TqzdindNegociavel;
    ConferirTabela<TqzdindNegociavel>("TqzdindNegociavel", {{inNaoNegociavel, "0"}, {inNegociavel, "1"}},
                                      IndNegociavelCTeParaTexto, TextoParaIndNegociavelCTe);
  }
  {
    using enum TqzteTipoVeiculo;
    ConferirTabela<TqzteTipoVeiculo>("TqzteTipoVeiculo", {{tvTracao, "0"}, {tvReboque, "1"}},
                                     TipoVeiculoCTeParaTexto, TextoParaTipoVeiculoCTe);
  }
  {
    using enum TEspecie;
    ConferirTabela<TEspecie>("TEspecie", {{teNumerario, "1"}, {teCheque, "2"}, {teMoeda, "3"}, {teOutros, "4"}},
                             EspecieCTeParaTexto, TextoParaEspecieCTe);
  }
  {
    using enum TpUniMed;
    ConferirTabela<TpUniMed>("TpUniMed",
                             {{umKG, "1"}, {umKGG, "2"}, {umLitros, "3"}, {umTI, "4"}, {umUnidades, "5"}},
                             UniMedCTeParaTexto, TextoParaUniMedCTe);
  }
  {
    using enum TtpFretamento;
    ConferirTabela<TtpFretamento>("TtpFretamento", {{tfNenhum, ""}, {tfEventual, "1"}, {tpContinuo, "2"}},
                                  TipoFretamentoCTeParaTexto, TextoParaTipoFretamentoCTe);
  }
  {
    using enum TtpComp;
    ConferirTabela<TtpComp>("TtpComp",
                            {{tcCustodia, "1"}, {tcEmbarque, "2"}, {tcTempodeespera, "3"}, {tcMalote, "4"},
                             {tcAdValorem, "5"}, {tcOutros, "6"}},
                            ComponenteGTVeParaTexto, TextoParaComponenteGTVe);
  }
  {
    using enum TtpNumerario;
    ConferirTabela<TtpNumerario>("TtpNumerario", {{tnNacional, "1"}, {tnEstrangeiro, "2"}},
                                 TipoNumerarioCTeParaTexto, TextoParaTipoNumerarioCTe);
  }
  {
    using enum TCRT;
    ConferirTabela<TCRT>("TCRT",
                         {{crtNenhum, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"},
                          {crtRegimeNormal, "3"}, {crtSimplesNacionalMEI, "4"}},
                         CRTCTeParaTexto, TextoParaCRTCTe);
  }
  {
    using enum TtpPrest;
    ConferirTabela<TtpPrest>("TtpPrest", {{tpTotal, "1"}, {tpParcial, "2"}}, TipoPrestacaoCTeParaTexto,
                             TextoParaTipoPrestacaoCTe);
  }
  {
    using enum TVersaoCTe;
    ConferirTabela<TVersaoCTe>("TVersaoCTe", {{ve200, "2.00"}, {ve300, "3.00"}, {ve400, "4.00"}},
                               VersaoCTeParaTexto, TextoParaVersaoCTe);
  }
}

// The handling code of air cargo: the two-digit table knows every value, the one-digit table
// of layout 2.00 only the first nine and "other".
TEST(CodigosCTe, HandlingCodesHaveATwoDigitAndAOneDigitTable) {
  using enum TpInfManu;
  ConferirTabela<TpInfManu>("TpInfManu two digits",
                            {{imCEEAV, "01"}, {imAPCDEA, "02"}, {imSAC, "03"}, {imAPDENR, "04"}, {imAPQI, "05"},
                             {imGSR, "06"}, {imNR, "07"}, {imAPCC, "08"}, {imAAGA, "09"}, {imPI965, "10"},
                             {imPI966, "11"}, {imPI967, "12"}, {imPI968, "13"}, {imPI969, "14"}, {imPI970, "15"},
                             {imOUTRO, "99"}},
                            InfManuCTeParaTextoDoisDigitos, TextoParaInfManuCTe);
  ConferirTabela<TpInfManu>("TpInfManu one digit",
                            {{imCEEAV, "1"}, {imAPCDEA, "2"}, {imSAC, "3"}, {imAPDENR, "4"}, {imAPQI, "5"},
                             {imGSR, "6"}, {imNR, "7"}, {imAPCC, "8"}, {imAAGA, "9"}, {imPI965, nullptr},
                             {imPI966, nullptr}, {imPI967, nullptr}, {imPI968, nullptr}, {imPI969, nullptr},
                             {imPI970, nullptr}, {imOUTRO, "99"}},
                            InfManuCTeParaTexto, TextoCurtoParaInfManuCTe);
  // A one-digit code is no two-digit code.
  bool ok = true;
  EXPECT_EQ(TextoParaInfManuCTe(ok, "1"), imCEEAV);
  EXPECT_FALSE(ok);
}

// The simplified CT-e writes the CT-e's model code, which reads back as the CT-e.
TEST(CodigosCTe, ModelsWriteTheirCodeAndTheCodeReadsAsTheFullModel) {
  using enum TModeloCTe;
  struct {
    TModeloCTe modelo;
    const char* codigo;
    TModeloCTe lido;
    const char* raiz;
  } casos[] = {
      {moCTe, "57", moCTe, "CTe"},
      {moGTVe, "64", moGTVe, "GTVe"},
      {moCTeOS, "67", moCTeOS, "CTeOS"},
      {moCTeSimp, "57", moCTe, "CTeSimp"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ModeloCTeParaTexto(c.modelo), c.codigo) << c.raiz;
    bool ok = false;
    EXPECT_EQ(TextoParaModeloCTe(ok, c.codigo), c.lido) << c.raiz;
    EXPECT_TRUE(ok) << c.raiz;
    EXPECT_EQ(ModeloCTeParaRaiz(c.modelo), c.raiz);
  }
  bool ok = true;
  EXPECT_EQ(TextoParaModeloCTe(ok, "58"), moCTe);
  EXPECT_FALSE(ok);
}

TEST(CodigosCTe, ExactPairsReadTheFirstEqualCodeAndRaiseOnAnyOther) {
  struct {
    const char* caso;
    std::string texto;
    std::string (*ler)(std::string_view);  // the code of the value read, back through ParaStr
  } validos[] = {
      {"ModeloNF 01", "01", [](std::string_view t) { return ModeloNFCTeParaStr(StrParaModeloNFCTe(t)); }},
      {"ModeloNF 04", "04", [](std::string_view t) { return ModeloNFCTeParaStr(StrParaModeloNFCTe(t)); }},
      {"ClassDuto empty", "", [](std::string_view t) { return ClassDutoParaStr(StrParaClassDuto(t)); }},
      {"ClassDuto 1", "1", [](std::string_view t) { return ClassDutoParaStr(StrParaClassDuto(t)); }},
      {"ClassDuto 2", "2", [](std::string_view t) { return ClassDutoParaStr(StrParaClassDuto(t)); }},
      {"ClassDuto 3", "3", [](std::string_view t) { return ClassDutoParaStr(StrParaClassDuto(t)); }},
      {"Contratacao empty", "", [](std::string_view t) { return TipoContratacaoParaStr(StrParaTipoContratacao(t)); }},
      {"Contratacao 0", "0", [](std::string_view t) { return TipoContratacaoParaStr(StrParaTipoContratacao(t)); }},
      {"Contratacao 1", "1", [](std::string_view t) { return TipoContratacaoParaStr(StrParaTipoContratacao(t)); }},
      {"Contratacao 2", "2", [](std::string_view t) { return TipoContratacaoParaStr(StrParaTipoContratacao(t)); }},
  };
  for (const auto& c : validos) EXPECT_EQ(c.ler(c.texto), c.texto) << c.caso;
  EXPECT_EQ(StrParaClassDuto(""), TclassDuto::tcdNenhum);
  EXPECT_EQ(StrParaTipoContratacao(""), TtpContratacao::tcNenhum);
  EXPECT_EQ(StrParaModeloNFCTe("04"), TqzteModeloNF::moNFProdutor);
  EXPECT_EQ(StrParaClassDuto("3"), TclassDuto::tcdOleoduto);
  // The contract kinds carry the layout's codes: 0 point to point, 1 entry and 2 exit capacity.
  EXPECT_EQ(StrParaTipoContratacao("0"), TtpContratacao::tcPontaPonto);
  EXPECT_EQ(StrParaTipoContratacao("1"), TtpContratacao::tcCapacidadeEntrada);
  EXPECT_EQ(TipoContratacaoParaStr(TtpContratacao::tcCapacidadeSaida), "2");

  struct {
    void (*chamar)();
    const char* mensagem;
  } invalidos[] = {
      {[] { StrParaClassDuto("4"); }, "Valor string inválido para TclassDuto: 4"},
      {[] { StrParaClassDuto(" 1"); }, "Valor string inválido para TclassDuto:  1"},
      {[] { StrParaModeloNFCTe(""); }, "Valor string inválido para TqzteModeloNF: "},
      {[] { StrParaModeloNFCTe("1"); }, "Valor string inválido para TqzteModeloNF: 1"},
      {[] { StrParaTipoContratacao("x"); }, "Valor string inválido para TtpContratacao: x"},
      {[] { StrParaTipoContratacao("3"); }, "Valor string inválido para TtpContratacao: 3"},
  };
  for (const auto& c : invalidos) {
    try {
      c.chamar();
      ADD_FAILURE() << "no exception: " << c.mensagem;
    } catch (const foundation::EOrvoException& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(CodigosCTe, ServicesHaveTheirNameAndSchema) {
  using enum TLayOutCTe;
  using enum TSchemaCTe;
  struct {
    TLayOutCTe layout;
    const char* servico;  // null: no service name
    TSchemaCTe schema;
  } casos[] = {
      {LayCTeRecepcao, "CTeRecepcao", schCTe},
      {LayCTeRetRecepcao, "CTeRetRecepcao", schconsReciCTe},
      {LayCTeCancelamento, "CTeCancelamento", schcancCTe},
      {LayCTeInutilizacao, "CTeInutilizacao", schInutCTe},
      {LayCTeConsulta, "CTeConsultaProtocolo", schconsSitCTe},
      {LayCTeStatusServico, "CTeStatusServico", schconsStatServCTe},
      {LayCTeCadastro, "CTeConsultaCadastro", schconsCad},
      {LayCTeEvento, "RecepcaoEvento", schEventoCTe},
      {LayCTeEventoAN, "RecepcaoEventoAN", schEventoCTe},
      {LayCTeDistDFeInt, "CTeDistribuicaoDFe", schdistDFeInt},
      {LayCTeRecepcaoOS, "CTeRecepcaoOS", schCTeOS},
      {LayCTeRecepcaoSinc, "CTeRecepcaoSinc", schCTe},
      {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe", schGTVe},
      {LayCTeURLQRCode, nullptr, schErro},
      {LayURLConsultaCTe, nullptr, schErro},
      {LayCTeRecepcaoSimp, "CTeRecepcaoSimp", schCTeSimp},
  };
  std::size_t i = 0;
  for (const auto& c : casos) {
    EXPECT_EQ(static_cast<std::size_t>(c.layout), i++);
    EXPECT_EQ(LayOutCTeParaServico(c.layout), c.servico ? c.servico : "") << i;
    EXPECT_EQ(LayOutCTeParaSchema(c.layout), c.schema) << i;
    if (!c.servico) continue;
    for (const std::string& texto : {std::string(c.servico), Minusculas(c.servico)}) {
      bool ok = false;
      EXPECT_EQ(ServicoParaLayOutCTe(ok, texto), c.layout) << texto;
      EXPECT_TRUE(ok) << texto;
    }
  }
  bool ok = true;
  EXPECT_EQ(ServicoParaLayOutCTe(ok, "CTeURLQRCode"), LayCTeRecepcao);
  EXPECT_FALSE(ok);
}

TEST(CodigosCTe, SchemaTextIsTheValueNameWithoutItsPrefix) {
  const char* nomes[] = {
      "Erro", "CTe", "CTeOS", "GTVe", "cancCTe", "InutCTe", "EventoCTe", "CTeSimp", "consReciCTe", "consSitCTe",
      "consStatServCTe", "consCad", "cteModalAereo", "cteModalAquaviario", "cteModalDutoviario",
      "cteModalFerroviario", "cteModalRodoviario", "cteMultiModal", "evEPECCTe", "evCancCTe", "evRegMultimodal",
      "evCCeCTe", "distDFeInt", "cteModalRodoviarioOS", "evPrestDesacordo", "evGTV", "evCECTe", "evCancCECTe",
      "evCancPrestDesacordo", "evIECTe", "evCancIECTe", "evVincPgto", "evCancVincPgto",
  };
  static_assert(std::size(nomes) == static_cast<std::size_t>(TSchemaCTe::schevCancVincPgto) + 1);
  for (std::size_t i = 0; i < std::size(nomes); ++i)
    EXPECT_EQ(SchemaCTeParaTexto(static_cast<TSchemaCTe>(i)), nomes[i]) << i;
}

TEST(CodigosCTe, VersionsAsNumbersAndAsTheModeGroupsAttribute) {
  using enum TVersaoCTe;
  struct {
    double numero;
    TVersaoCTe versao;
    bool ok;
  } numeros[] = {{2, ve200, true}, {3, ve300, true}, {4, ve400, true}, {3.1, ve200, false},
                 {0, ve200, false}, {4.0001, ve200, false}};
  for (const auto& c : numeros) {
    bool ok = !c.ok;
    EXPECT_EQ(NumeroParaVersaoCTe(ok, c.numero), c.versao) << c.numero;
    EXPECT_EQ(ok, c.ok) << c.numero;
    if (c.ok) {
      EXPECT_EQ(VersaoCTeParaNumero(c.versao), c.numero);
    }
  }

  struct {
    TVersaoCTe versao;
    const char* texto;
  } modais[] = {{ve200, "2.00"}, {ve300, "3.00"}, {ve400, "4.00"}};
  for (const auto& c : modais)
    for (int modal = 0; modal <= static_cast<int>(TModal::mdMultimodal); ++modal)
      EXPECT_EQ(VersaoModalCTeParaTexto(c.versao, static_cast<TModal>(modal)), c.texto) << c.texto << " " << modal;
  EXPECT_EQ(VersaoModalCTeParaTexto(ve400, static_cast<TModal>(6)), "");
}

// The CT-e event codes, through the family's converter and through the shared registry.
TEST(CodigosCTe, EventCodesOfTheFamily) {
  using enum TOrvoTipoEvento;
  struct {
    const char* codigo;
    TOrvoTipoEvento tipo;
  } casos[] = {
      {"-99999", teNaoMapeado},
      {"110110", teCCe},
      {"110111", teCancelamento},
      {"110113", teEPEC},
      {"110160", teMultiModal},
      {"110170", teGTV},
      {"110180", teComprEntrega},
      {"110181", teCancComprEntrega},
      {"610110", tePrestDesacordo},
      {"310610", teMDFeAutorizado2},
      {"310611", teMDFeCancelado2},
      {"610111", teCancPrestDesacordo},
      {"110190", teInsucessoEntregaCTe},
      {"110191", teCancInsucessoEntregaCTe},
      {"510630", teRegistroPassagemMDFe},
      // The payment link and its cancellation, which the event message writes and reads.
      {"110300", teVinculoPgto},
      {"110301", teCancVinculoPgto},
  };
  dfe::RegistrarConversoresDeEvento();
  for (const auto& c : casos) {
    bool ok = false;
    EXPECT_EQ(TextoParaTipoEventoCTe(ok, c.codigo), c.tipo) << c.codigo;
    EXPECT_TRUE(ok) << c.codigo;
    for (const char* familia : {"CTe", "cte", "CTE"}) {
      ok = false;
      EXPECT_EQ(dfe::CodigoParaTpEventoDFe(ok, c.codigo, familia), c.tipo) << c.codigo << " " << familia;
      EXPECT_TRUE(ok) << c.codigo << " " << familia;
    }
  }
  // Codes of other families are not CT-e events.
  for (const char* codigo : {"110112", "110140", "210200", ""}) {
    bool ok = true;
    EXPECT_EQ(TextoParaTipoEventoCTe(ok, codigo), teNaoMapeado) << codigo;
    EXPECT_FALSE(ok) << codigo;
  }
  // A later converter under the same family name changes nothing.
  dfe::RegistrarConversorTpEvento([](bool& ok, std::string_view) {
    ok = true;
    return teCancGenerico;
  }, "cte");
  bool ok = false;
  EXPECT_EQ(dfe::CodigoParaTpEventoDFe(ok, "110110", "CTe"), teCCe);
  EXPECT_TRUE(ok);
}

// Readings the layout's fields rely on beyond the tables: a missing code and the "not
// informed" codes.
TEST(CodigosCTe, ReadingsOfMissingAndNotInformedCodes) {
  bool ok = true;
  EXPECT_EQ(TextoParaTipoServicoCTe(ok, "5"), TqzteTipoServico::tsNormal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaTipoDataPeriodoCTe(ok, "-1"), TqzteTipoDataPeriodo::tdNaoInformado);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaCRTCTe(ok, ""), TCRT::crtNenhum);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaTomadorCTe(ok, ""), TqzteTomador::tmRemetente);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace orvo::cte
