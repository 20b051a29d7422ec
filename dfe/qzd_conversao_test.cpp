// dfe/qzd_conversao_test.cpp — the older conversions, descriptions, state codes, schema names
// and the event converters per family.
#include "dfe/qzd_conversao.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/evento_nfe.h"
#include "foundation/base.h"

namespace orvo::dfe {
namespace {

std::string CaixaTrocada(std::string texto) {
  for (char& c : texto)
    c = (c >= 'a' && c <= 'z')   ? static_cast<char>(c - 32)
        : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32)
                                 : c;
  return texto;
}

// Checks one older pair: each value writes its code (in value order), each code reads back
// its value with ok true whatever its letter case, and an unknown code reads as `primeiro`
// with ok false.
template <class E>
void ConfereParAntigo(const std::string& tipo, const std::vector<std::string>& codigos,
                      std::string (*para_codigo)(E), E (*codigo_para)(bool&, std::string_view),
                      E primeiro) {
  SCOPED_TRACE(tipo);
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    const auto valor = static_cast<E>(i);
    EXPECT_EQ(para_codigo(valor), codigos[i]) << "value " << i;
    for (const auto& codigo : {codigos[i], CaixaTrocada(codigos[i])}) {
      bool ok = false;
      EXPECT_EQ(codigo_para(ok, codigo), valor) << "code \"" << codigo << '"';
      EXPECT_TRUE(ok) << "code \"" << codigo << '"';
    }
  }
  EXPECT_EQ(para_codigo(static_cast<E>(255)), "");
  bool ok = true;
  EXPECT_EQ(codigo_para(ok, "?"), primeiro);
  EXPECT_FALSE(ok);
}

// The codes a value-to-code function gives for the first n values.
template <class E>
std::vector<std::string> CodigosDe(std::string (*para_texto)(E), std::size_t n) {
  std::vector<std::string> codigos;
  for (std::size_t i = 0; i < n; ++i) codigos.push_back(para_texto(static_cast<E>(i)));
  return codigos;
}

// Tables shared with the fixed conversions, whose codes are checked in dfe_conversao_test.
TEST(ConversaoAntiga, PairsOverTheSharedTables) {
  ConfereParAntigo<TOrvoTipoImpressao>("TOrvoTipoImpressao", CodigosDe(TipoImpressaoParaTexto, 6),
                                       TipoImpressaoParaCodigo, CodigoParaTipoImpressao,
                                       TOrvoTipoImpressao::tiSemGeracao);
  ConfereParAntigo<TOrvoTipoEmissao>(
      "TOrvoTipoEmissao", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, TipoEmissaoParaCodigo,
      CodigoParaTipoEmissao, TOrvoTipoEmissao::teNormal);
  ConfereParAntigo<TOrvoTipoAmbiente>("TOrvoTipoAmbiente", CodigosDe(TipoAmbienteParaTexto, 2),
                                      TipoAmbienteParaCodigo, CodigoParaTipoAmbiente,
                                      TOrvoTipoAmbiente::taProducao);
  ConfereParAntigo<TOrvoProcessoEmissao>(
      "TOrvoProcessoEmissao", CodigosDe(ProcessoEmissaoParaTexto, 5), ProcessoEmissaoParaCodigo,
      CodigoParaProcessoEmissao, TOrvoProcessoEmissao::peAplicativoContribuinte);
  // oeVazio writes no code and "" reads as it, the last value.
  ConfereParAntigo<TOrigemMercadoria>("TOrigemMercadoria", CodigosDe(OrigemMercadoriaParaTexto, 11),
                                      OrigemMercadoriaParaCodigo, CodigoParaOrigemMercadoria,
                                      TOrigemMercadoria::oeNacional);
  ConfereParAntigo<TCSOSNIcms>("TCSOSNIcms", CodigosDe(CSOSNIcmsParaTexto, 11), CSOSNIcmsParaCodigo,
                               CodigoParaCSOSNIcms, TCSOSNIcms::csosnVazio);
  ConfereParAntigo<TCSTPis>("TCSTPis", CodigosDe(CSTPisParaTexto, 33), CSTPisParaCodigo,
                            CodigoParaCSTPis, TCSTPis::pis01);
  ConfereParAntigo<TCSTCofins>("TCSTCofins", CodigosDe(CSTCofinsParaTexto, 33), CSTCofinsParaCodigo,
                               CodigoParaCSTCofins, TCSTCofins::cof01);
  ConfereParAntigo<TTipoRodado>("TTipoRodado", CodigosDe(TipoRodadoParaTexto, 7),
                                TipoRodadoParaCodigo, CodigoParaTipoRodado,
                                TTipoRodado::trNaoAplicavel);
  ConfereParAntigo<TTipoCarroceria>("TTipoCarroceria", CodigosDe(TipoCarroceriaParaTexto, 6),
                                    TipoCarroceriaParaCodigo, CodigoParaTipoCarroceria,
                                    TTipoCarroceria::tcNaoAplicavel);
  ConfereParAntigo<TUnidTransp>("TUnidTransp", CodigosDe(UnidTranspParaTexto, 7),
                                UnidTranspParaCodigo, CodigoParaUnidTransp,
                                TUnidTransp::utRodoTracao);
  ConfereParAntigo<TUnidCarga>("TUnidCarga", CodigosDe(UnidCargaParaTexto, 4), UnidCargaParaCodigo,
                               CodigoParaUnidCarga, TUnidCarga::ucContainer);
  ConfereParAntigo<TindIEDest>("TindIEDest", CodigosDe(IndIEDestParaTexto, 3), IndIEDestParaCodigo,
                               CodigoParaIndIEDest, TindIEDest::inContribuinte);
  ConfereParAntigo<TindIncentivo>("TindIncentivo", CodigosDe(IndIncentivoParaTexto, 2),
                                  IndIncentivoParaCodigo, CodigoParaIndIncentivo,
                                  TindIncentivo::iiSim);
  ConfereParAntigo<TtpProp>("TtpProp", CodigosDe(TpPropParaTexto, 3), TpPropParaCodigo,
                            CodigoParaTpProp, TtpProp::tpTACAgregado);
  ConfereParAntigo<TUnidMed>("TUnidMed", CodigosDe(UnidMedParaTexto, 6), UnidMedParaCodigo,
                             CodigoParaUnidMed, TUnidMed::uM3);
  ConfereParAntigo<TModal>("TModal", CodigosDe(ModalParaTexto, 6), ModalParaCodigo, CodigoParaModal,
                           TModal::mdRodoviario);
  ConfereParAntigo<TTipoNavegacao>("TTipoNavegacao", CodigosDe(TipoNavegacaoParaTexto, 2),
                                   TipoNavegacaoParaCodigo, CodigoParaTipoNavegacao,
                                   TTipoNavegacao::tnInterior);
  ConfereParAntigo<TtpIntegra>("TtpIntegra", CodigosDe(TpIntegraParaTexto, 3), TpIntegraParaCodigo,
                               CodigoParaTpIntegra, TtpIntegra::tiNaoInformado);
  ConfereParAntigo<TIndicador>("TIndicador", CodigosDe(IndicadorParaTexto, 2), IndicadorParaCodigo,
                               CodigoParaIndicador, TIndicador::tiSim);
  ConfereParAntigo<TIndicadorEx>("TIndicadorEx", CodigosDe(IndicadorExParaTexto, 3),
                                 IndicadorExParaCodigo, CodigoParaIndicadorEx,
                                 TIndicadorEx::tieNenhum);
  ConfereParAntigo<TTipoNFe>("TTipoNFe", CodigosDe(TipoNFeParaTexto, 2), TipoNFeParaCodigo,
                             CodigoParaTipoNFe, TTipoNFe::tnEntrada);
  // The older regime table begins with "0", so an unknown code gives RTISSNenhum.
  ConfereParAntigo<TRegTribISSQN>("TRegTribISSQN", CodigosDe(RegTribISSQNParaTexto, 7),
                                  RegTribISSQNParaCodigo, CodigoParaRegTribISSQN,
                                  TRegTribISSQN::RTISSNenhum);
}

TEST(ConversaoAntiga, PairsOfTheirOwnTables) {
  ConfereParAntigo<TindRatISSQN>("TindRatISSQN", {"S", "N"}, IndRatISSQNParaCodigo,
                                 CodigoParaIndRatISSQN, TindRatISSQN::irSim);
  ConfereParAntigo<TindRegra>("TindRegra", {"A", "T"}, IndRegraParaCodigo, CodigoParaIndRegra,
                              TindRegra::irArredondamento);
  ConfereParAntigo<TSituacaoDFe>("TSituacaoDFe", {"1", "2", "3", "4"}, SituacaoDFeParaCodigo,
                                 CodigoParaSituacaoDFe, TSituacaoDFe::snAutorizado);
  ConfereParAntigo<TCodigoMP>("TCodigoMP",
                              {"01", "02", "03", "04", "05", "10", "11", "12", "13", "15", "16",
                               "17", "18", "19", "90", "99"},
                              MeioPagamentoParaCodigo, CodigoParaMeioPagamento,
                              TCodigoMP::mpDinheiro);
  // The normal regime is read from "0" and "3" and written "3".
  ConfereParAntigo<TRegTrib>("TRegTrib", {"3", "1"}, RegTribParaCodigo, CodigoParaRegTrib,
                             TRegTrib::RTRegimeNormal);
  bool ok = false;
  EXPECT_EQ(CodigoParaRegTrib(ok, "0"), TRegTrib::RTRegimeNormal);
  EXPECT_TRUE(ok);
}

TEST(ConversaoAntiga, CstIcmsKnowsTheOlderSituationsOnly) {
  struct {
    TCSTIcms valor;
    const char* codigo;   // written
    const char* leitura;  // read back
    const char* descricao;
  } casos[] = {
      {TCSTIcms::cstVazio, "", "", "VAZIO"},
      {TCSTIcms::cst00, "00", "00", "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
      {TCSTIcms::cst80, "80", "80",
       "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST"},
      {TCSTIcms::cstICMSOutraUF, "90", "91",
       "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
      {TCSTIcms::cstICMSSN, "SN", "sn", "90 - SIMPLES NACIONAL"},
      {TCSTIcms::cstPart10, "10", "10PART",
       "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
      {TCSTIcms::cstRep60, "60", "60rep",
       "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
      {TCSTIcms::cst61, "61", "61",
       "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
      {TCSTIcms::cstPart20, "20", "20part", "20 - COM REDUÇÃO DE BASE DE CÁLCULO - PARTILHA"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(CSTIcmsParaCodigo(c.valor), c.codigo) << c.descricao;
    EXPECT_EQ(CSTIcmsParaDescricao(c.valor), c.descricao);
    bool ok = false;
    EXPECT_EQ(CodigoParaCSTIcms(ok, c.leitura), c.valor) << c.leitura;
    EXPECT_TRUE(ok) << c.leitura;
  }
  // The situations added later have neither code nor description here.
  for (auto valor : {TCSTIcms::cst01, TCSTIcms::cst12, TCSTIcms::cst13, TCSTIcms::cst14,
                     TCSTIcms::cst21, TCSTIcms::cst72, TCSTIcms::cst73, TCSTIcms::cst74}) {
    EXPECT_EQ(CSTIcmsParaCodigo(valor), "");
    EXPECT_EQ(CSTIcmsParaDescricao(valor), "");
  }
  bool ok = true;
  EXPECT_EQ(CodigoParaCSTIcms(ok, "01"), TCSTIcms::cstVazio);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CodigoParaCSTIcms(ok, "20"), TCSTIcms::cst20);
  EXPECT_TRUE(ok);
}

TEST(ConversaoAntiga, Descriptions) {
  const std::vector<std::string> meios = {"Dinheiro",
                                          "Cheque",
                                          "Cartão de Crédito",
                                          "Cartão de Débito",
                                          "Crédito Loja",
                                          "Vale Alimentação",
                                          "Vale Refeição",
                                          "Vale Presente",
                                          "Vale Combustível",
                                          "Boleto Bancário",
                                          "Depósito Bancário",
                                          "Pagamento Instantâneo (PIX)",
                                          "Transferência Bancária",
                                          "Programa de Fidelidade",
                                          "Sem Pagamento",
                                          "Outros"};
  for (std::size_t i = 0; i < meios.size(); ++i)
    EXPECT_EQ(MeioPagamentoParaDescricao(static_cast<TCodigoMP>(i)), meios[i]);
  const std::vector<std::string> modais = {"RODOVIÁRIO",  "AÉREO",      "AQUAVIÁRIO",
                                           "FERROVIÁRIO", "DUTOVIÁRIO", "MULTIMODAL"};
  for (std::size_t i = 0; i < modais.size(); ++i)
    EXPECT_EQ(ModalParaDescricao(static_cast<TModal>(i)), modais[i]);
  const std::vector<std::string> siglas = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
  for (std::size_t i = 0; i < siglas.size(); ++i)
    EXPECT_EQ(UnidMedParaSigla(static_cast<TUnidMed>(i)), siglas[i]);
  EXPECT_EQ(MeioPagamentoParaDescricao(static_cast<TCodigoMP>(16)), "");
  EXPECT_EQ(ModalParaDescricao(static_cast<TModal>(6)), "");
}

TEST(EstadosIBGE, AbbreviationsAndCodes) {
  const std::vector<std::pair<const char*, int>> ufs = {
      {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
      {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
      {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
      {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};
  for (const auto& [sigla, codigo] : ufs) {
    EXPECT_EQ(SiglaUFPorCodigo(codigo), sigla);
    EXPECT_EQ(CodigoUFPorSigla(sigla), codigo);
  }
  EXPECT_EQ(SiglaUFPorCodigo(0), "");
  EXPECT_EQ(SiglaUFPorCodigo(34), "");
  EXPECT_EQ(CodigoUFPorSigla("sp"), -1);
  EXPECT_EQ(CodigoUFPorSigla(""), -1);
}

TEST(SchemaDFe, NamesWithOrWithoutVersionAndPrefix) {
  struct {
    const char* texto;
    TSchemaDFe schema;
  } casos[] = {
      {"resNFe_v1.01.xsd", TSchemaDFe::schresNFe},
      {"schresNFe", TSchemaDFe::schresNFe},
      {"RESNFE_v1.01.xsd", TSchemaDFe::schresNFe},
      {"procEventoNFe_v1.00.xsd", TSchemaDFe::schprocEventoNFe},
      {"procCTeOS_v4.00.xsd", TSchemaDFe::schprocCTeOS},
      {"schprocCTeSimp_v4.00_x.xsd", TSchemaDFe::schprocCTeSimp},
      {"resEvento", TSchemaDFe::schresEvento},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoParaSchemaDFe(c.texto), c.schema) << c.texto;

  struct {
    const char* texto;
    const char* mensagem;
  } rejeitados[] = {
      {"SCHresNFe", "\"schSCHresNFe\" não é um valor TSchemaDFe válido."},
      {"nfeProc_v4.00.xsd", "\"schnfeProc\" não é um valor TSchemaDFe válido."},
      {"", "\"sch\" não é um valor TSchemaDFe válido."},
  };
  for (const auto& r : rejeitados) {
    try {
      TextoParaSchemaDFe(r.texto);
      ADD_FAILURE() << r.texto << " was accepted";
    } catch (const foundation::EOrvoException&) {
      ADD_FAILURE() << r.texto << " raised the components' exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), r.mensagem);
    }
  }
}

using E = TOrvoTipoEvento;

TEST(TiposEvento, CodesAndNames) {
  EXPECT_EQ(TipoEventoParaCodigo(E::teCTeAutorizado), "000000");
  EXPECT_EQ(TipoEventoParaCodigo(E::teNaoMapeado), "-99999");
  EXPECT_EQ(TipoEventoParaCodigo(E::teautorizadoServMultimodal), "440160");
  struct {
    E tipo;
    const char* nome;
  } nomes[] = {
      {E::teCancSubst, "CancelamentoPorSubstituicao"},
      {E::teInclusaoDFe, ""},
      {E::teCCe, "CCe"},
      {E::teNaoMapeado, "NaoMapeado"},
      {E::teautorizadoRedespIntermed, "AutorizadoRedespIntermed"},
      {E::teVinculoPgto, "VinculoPagamento"},
      {E::teCancVinculoPgto, "CancVinculoPgto"},
      {E::teManifDestCiencia, "ManifDestCiencia"},
      {E::teInsucessoEntregaNFe, ""},
      {static_cast<E>(200), ""},
  };
  for (const auto& n : nomes) EXPECT_EQ(TipoEventoParaNome(n.tipo), n.nome) << n.nome;

  int com_nome = 0;
  for (int i = 0; i < 96; ++i) com_nome += TipoEventoParaNome(static_cast<E>(i)).empty() ? 0 : 1;
  EXPECT_EQ(com_nome, 85);
}

TEST(TiposEvento, NFeConverterReadsEveryNFeEventCode) {
  const std::vector<std::pair<const char*, E>> tabela = {
      {"-99999", E::teNaoMapeado},
      {"110110", E::teCCe},
      {"110111", E::teCancelamento},
      {"110112", E::teCancSubst},
      {"110140", E::teEPECNFe},
      {"111500", E::tePedProrrog1},
      {"111501", E::tePedProrrog2},
      {"111502", E::teCanPedProrrog1},
      {"111503", E::teCanPedProrrog2},
      {"210200", E::teManifDestConfirmacao},
      {"210210", E::teManifDestCiencia},
      {"210220", E::teManifDestDesconhecimento},
      {"210240", E::teManifDestOperNaoRealizada},
      {"610600", E::teRegistroCTe},
      {"610614", E::teMDFeAutorizadoComCTe},
      {"790700", E::teAverbacaoExportacao},
      {"990900", E::teVistoriaSuframa},
      {"990910", E::teConfInternalizacao},
      {"110180", E::teComprEntrega},
      {"610554", E::teRegPasAutMDFeComCte},
      {"610510", E::teRegPasNfeProMDFe},
      {"610615", E::teCancelamentoMDFeAutComCTe},
      {"610610", E::teMDFeAutorizado},
      {"110130", E::teComprEntregaNFe},
      {"110131", E::teCancComprEntregaNFe},
      {"110150", E::teAtorInteressadoNFe},
      {"610130", E::teComprEntregaCTe},
      {"610131", E::teCancComprEntregaCTe},
      {"610601", E::teCTeCancelado},
      {"110192", E::teInsucessoEntregaNFe},
      {"110193", E::teCancInsucessoEntregaNFe},
      {"610514", E::teRegPasNfeProMDFeCte},
      {"610500", E::teRegistroPassagemNFe},
      {"110750", E::teConcFinanceira},
      {"110751", E::teCancConcFinanceira},
      {"510630", E::teRegistroPassagemMDFe},
      {"110001", E::teCancGenerico},
      {"112110", E::tePagIntegLibCredPresAdq},
      {"112120", E::teImporALCZFM},
      {"112130", E::tePerecPerdaRouboFurtoTranspContratFornec},
      {"112140", E::teFornecNaoRealizPagAntec},
      {"211110", E::teSolicApropCredPres},
      {"211120", E::teDestItemConsPessoal},
      {"211124", E::tePerecPerdaRouboFurtoTranspContratAqu},
      {"211128", E::teAceiteDebitoApuracaoNotaCredito},
      {"211130", E::teImobilizacaoItem},
      {"211140", E::teSolicApropCredCombustivel},
      {"211150", E::teSolicApropCredBensServicos},
      {"212110", E::teManifPedTransfCredIBSSucessao},
      {"212120", E::teManifPedTransfCredCBSSucessao},
      {"112150", E::teAtualizacaoDataPrevisaoEntrega},
  };
  ASSERT_EQ(tabela.size(), 51u);
  for (const auto& [codigo, tipo] : tabela) {
    bool ok = false;
    EXPECT_EQ(TextoParaTipoEventoNFe(ok, codigo), tipo) << codigo;
    EXPECT_TRUE(ok) << codigo;
    EXPECT_EQ(TipoEventoParaCodigo(tipo), codigo);
  }
  for (const char* alheio : {"110113", "110300", "110301", "", "110111 "}) {
    bool ok = true;
    EXPECT_EQ(TextoParaTipoEventoNFe(ok, alheio), E::teNaoMapeado) << alheio;
    EXPECT_FALSE(ok) << alheio;
  }
}

// The converters that the CT-e and MDF-e modules register when they start, made here from
// their families' event types.
constexpr E kEventosCTe[] = {E::teNaoMapeado,          E::teCCe,
                             E::teCancelamento,        E::teEPEC,
                             E::teMultiModal,          E::teGTV,
                             E::teComprEntrega,        E::teCancComprEntrega,
                             E::tePrestDesacordo,      E::teMDFeAutorizado2,
                             E::teMDFeCancelado2,      E::teCancPrestDesacordo,
                             E::teInsucessoEntregaCTe, E::teCancInsucessoEntregaCTe,
                             E::teRegistroPassagemMDFe};
constexpr E kEventosMDFe[] = {E::teNaoMapeado,        E::teCancelamento,
                              E::teEncerramento,      E::teInclusaoCondutor,
                              E::teInclusaoDFe,       E::tePagamentoOperacao,
                              E::teEncerramentoFisco, E::teRegistroPassagemBRId,
                              E::teConfirmaServMDFe,  E::teAlteracaoPagtoServMDFe};

E ConversorCTe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosCTe);
}
E ConversorMDFe(bool& ok, std::string_view s) {
  return ProcurarTipoEventoPorCodigo(ok, s, kEventosMDFe);
}
E ConversorQueNuncaAcha(bool& ok, std::string_view) {
  ok = false;
  return E::teCCe;
}

class Registro : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegistrarConversorTpEvento(ConversorCTe, "CTe");
    RegistrarConversorTpEvento(ConversorMDFe, "MDFe");
  }
};

TEST_F(Registro, SharedCodesResolvePerFamily) {
  struct {
    const char* codigo;
    const char* familia;
    E tipo;
    bool ok;
  } casos[] = {
      {"110112", "NFe", E::teCancSubst, true},
      {"110112", "MDFe", E::teEncerramento, true},
      {"110115", "MDFe", E::teInclusaoDFe, true},
      {"110115", "BPe", E::teNaoEmbarque, true},
      {"110116", "BPe", E::teAlteracaoPoltrona, true},
      {"110116", "mdfe", E::tePagamentoOperacao, true},
      {"110117", "MDFe", E::teConfirmaServMDFe, true},
      {"110117", "BPe", E::teExcessoBagagem, true},
      {"110110", "mdfe", E::teNaoMapeado, false},
      {"110110", "CTe", E::teCCe, true},
      {"110110", "nfe", E::teCCe, true},
      {"110111", "NFSe", E::teNaoMapeado, false},
      {"110111", "", E::teNaoMapeado, false},
      {"-99999", "NFE", E::teNaoMapeado, true},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(CodigoParaTpEventoDFe(ok, c.codigo, c.familia), c.tipo)
        << c.codigo << " " << c.familia;
    EXPECT_EQ(ok, c.ok) << c.codigo << " " << c.familia;
  }
}

TEST_F(Registro, FirstRegistrationOfANameStays) {
  for (const char* nome : {"nfe", "NFe", "NFE", "bpe", "CTe", "mdfe"})
    RegistrarConversorTpEvento(ConversorQueNuncaAcha, nome);
  for (const char* familia : {"NFe", "BPe", "CTe", "MDFe"}) {
    bool ok = false;
    EXPECT_EQ(CodigoParaTpEventoDFe(ok, "110111", familia), E::teCancelamento) << familia;
    EXPECT_TRUE(ok) << familia;
  }
}

}  // namespace
}  // namespace orvo::dfe
