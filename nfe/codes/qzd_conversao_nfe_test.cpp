// nfe/codes/qzd_conversao_nfe_test.cpp — the NF-e code tables in both forms, the printed
// labels and the service, schema and event-type tables.
#include "nfe/codes/qzd_conversao_nfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"

namespace orvo::nfe {
namespace {

std::string CaixaTrocada(std::string texto) {
  for (char& c : texto)
    c = (c >= 'a' && c <= 'z')   ? static_cast<char>(c - 32)
        : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32)
                                 : c;
  return texto;
}

template <class E>
E Ordinal(int i) {
  return static_cast<E>(i);
}

// A table-form pair: value i writes codigos[i]; that code, in either letter case, reads back
// value i with ok true; the first value past the enumeration writes nothing (or, where the
// type allows it, 255 writes nothing and the empty text reads 255); an unknown code reads
// as `falha` with ok false.
template <class E>
void ConfereTabela(const std::string& tipo, const std::vector<std::string>& codigos,
                   std::string (*para_texto)(E), E (*texto_para)(bool&, std::string_view), E falha,
                   bool aceita_ausente = false) {
  SCOPED_TRACE(tipo);
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    const E valor = Ordinal<E>(static_cast<int>(i));
    EXPECT_EQ(para_texto(valor), codigos[i]) << "value " << i;
    for (const auto& codigo : {codigos[i], CaixaTrocada(codigos[i])}) {
      bool ok = false;
      EXPECT_EQ(texto_para(ok, codigo), valor) << "code \"" << codigo << '"';
      EXPECT_TRUE(ok) << "code \"" << codigo << '"';
    }
  }
  EXPECT_EQ(para_texto(Ordinal<E>(static_cast<int>(codigos.size()))), "") << "value past the type";
  EXPECT_EQ(para_texto(Ordinal<E>(kAusente)), "") << "value 255";
  bool ok = false;
  if (aceita_ausente) {
    EXPECT_EQ(texto_para(ok, ""), Ordinal<E>(kAusente)) << "the empty code stands for 255";
    EXPECT_TRUE(ok) << "the empty code stands for 255";
  }
  ok = true;
  EXPECT_EQ(texto_para(ok, "?x"), falha) << "unknown code";
  EXPECT_FALSE(ok) << "unknown code";
}

// An indexed pair: value i writes codigos[i] and the code reads back exactly; a value past
// the table writes nothing; an unknown or differently written code raises naming the type.
template <class E>
void ConfereIndexado(const std::string& tipo, const std::vector<std::string>& codigos,
                     std::string (*para_texto)(E), E (*texto_para)(std::string_view),
                     const std::vector<std::string>& invalidos) {
  SCOPED_TRACE(tipo);
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    const E valor = Ordinal<E>(static_cast<int>(i));
    EXPECT_EQ(para_texto(valor), codigos[i]) << "value " << i;
    EXPECT_EQ(texto_para(codigos[i]), valor) << "code \"" << codigos[i] << '"';
  }
  EXPECT_EQ(para_texto(Ordinal<E>(static_cast<int>(codigos.size()))), "");
  EXPECT_EQ(para_texto(Ordinal<E>(kAusente)), "");
  for (const auto& invalido : invalidos) {
    try {
      texto_para(invalido);
      ADD_FAILURE() << "no exception for \"" << invalido << '"';
    } catch (const foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), "Valor string inválido para " + tipo + ": " + invalido);
    }
  }
}

TEST(CodigosNFe, EveryTableFormPair) {
  using enum TqzdCRT;
  ConfereTabela<TqzdFinalidadeNFe>("TqzdFinalidadeNFe", {"1", "2", "3", "4", "5", "6"}, FinNFeToText,
                                   TextToFinNFe, TqzdFinalidadeNFe::fnNormal);
  ConfereTabela<TqzdDestinoOperacao>("TqzdDestinoOperacao", {"1", "2", "3"}, IdDestToText, TextToIdDest,
                                     TqzdDestinoOperacao::doInterna);
  ConfereTabela<TqzdConsumidorFinal>("TqzdConsumidorFinal", {"0", "1"}, IndFinalToText, TextToIndFinal,
                                     TqzdConsumidorFinal::cfNao);
  ConfereTabela<TqzdPresencaComprador>("TqzdPresencaComprador", {"0", "1", "2", "3", "4", "5", "9"},
                                       IndPresToText, TextToIndPres, TqzdPresencaComprador::pcNao);
  ConfereTabela<TindIntermed>("TindIntermed", {"", "0", "1"}, IndIntermedToText, TextToIndIntermed,
                              TindIntermed::iiSemOperacao);
  ConfereTabela<TqzdIndicadorPagamento>("TqzdIndicadorPagamento", {"0", "1", "2", ""}, IndPagToText,
                                        TextToIndPag, TqzdIndicadorPagamento::ipVista);
  ConfereTabela<TqzdECFModRef>("TqzdECFModRef", {"", "2B", "2C", "2D"}, ModRefECFToText, TextToModRefECF,
                               TqzdECFModRef::ECFModRefVazio);
  ConfereTabela<TqzdCRT>("TqzdCRT", {"1", "2", "3", "4"}, CRTNFeToText, TextToCRTNFe, crtRegimeNormal);
  ConfereTabela<TqzdIndicadorTotal>("TqzdIndicadorTotal", {"1", "0"}, IndTotToText, TextToIndTot,
                                    TqzdIndicadorTotal::itNaoSomaTotalNFe);
  ConfereTabela<TqzdIndEscala>("TqzdIndEscala", {"S", "N", ""}, IndEscalaToText, TextToIndEscala,
                               TqzdIndEscala::ieRelevante);
  ConfereTabela<TqzdTipoViaTransp>("TqzdTipoViaTransp",
                                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
                                   TpViaTranspToText, TextToTpViaTransp, TqzdTipoViaTransp::tvMaritima);
  ConfereTabela<TqzdTipoIntermedio>("TqzdTipoIntermedio", {"1", "2", "3"}, TpIntermedioToText,
                                    TextToTpIntermedio, TqzdTipoIntermedio::tiContaPropria);
  ConfereTabela<TqzdTipoOperacao>("TqzdTipoOperacao", {"1", "2", "3", "0"}, TpOPToText, TextToTpOP,
                                  TqzdTipoOperacao::toVendaConcessionaria);
  ConfereTabela<TqzdCondicaoVeiculo>("TqzdCondicaoVeiculo", {"1", "2", "3"}, CondVeicToText, TextToCondVeic,
                                     TqzdCondicaoVeiculo::cvAcabado);
  ConfereTabela<TqzdTipoArma>("TqzdTipoArma", {"0", "1"}, TpArmaToText, TextToTpArma,
                              TqzdTipoArma::taUsoPermitido);
  ConfereTabela<TindImport>("TindImport", {"0", "1"}, IndImportToText, TextToIndImport, TindImport::iiNacional);
  ConfereTabela<TqzdDeterminacaoBaseIcms>("TqzdDeterminacaoBaseIcms", {"0", "1", "2", "3", ""}, ModBCToText,
                                          TextToModBC, TqzdDeterminacaoBaseIcms::dbiMargemValorAgregado);
  ConfereTabela<TqzdDeterminacaoBaseIcmsST>("TqzdDeterminacaoBaseIcmsST", {"0", "1", "2", "3", "4", "5", "6"},
                                            ModBCSTToText, TextToModBCST,
                                            TqzdDeterminacaoBaseIcmsST::dbisPrecoTabelado, true);
  ConfereTabela<TmotRedAdRem>("TmotRedAdRem", {"1", "9"}, MotRedAdRemToText, TextToMotRedAdRem,
                              TmotRedAdRem::motTranspColetivo);
  ConfereTabela<TIndSomaPISST>("TIndSomaPISST", {"", "0", "1"}, IndSomaPISSTToText, TextToIndSomaPISST,
                               TIndSomaPISST::ispNenhum);
  ConfereTabela<TIndSomaCOFINSST>("TIndSomaCOFINSST", {"", "0", "1"}, IndSomaCOFINSSTToText,
                                  TextToIndSomaCOFINSST, TIndSomaCOFINSST::iscNenhum);
  ConfereTabela<TqzdISSQNcSitTrib>("TqzdISSQNcSitTrib", {"", "N", "R", "S", "I"}, CSitTribISSQNToText,
                                   TextToCSitTribISSQN, TqzdISSQNcSitTrib::ISSQNcSitTribVazio);
  ConfereTabela<TqzdindISS>("TqzdindISS", {"1", "2", "3", "4", "5", "6", "7"}, IndISSToText, TextToIndISS,
                            TqzdindISS::iiExigivel);
  ConfereTabela<TqzdMotivoDesoneracaoICMS>(
      "TqzdMotivoDesoneracaoICMS", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"},
      MotDesICMSToText, TextToMotDesICMS, TqzdMotivoDesoneracaoICMS::mdiTaxi, true);
  ConfereTabela<TqzdCstIpi>("TqzdCstIpi",
                            {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"},
                            CSTIPIToText, TextToCSTIPI, TqzdCstIpi::ipi00);
  ConfereTabela<TqzdModalidadeFrete>("TqzdModalidadeFrete", {"0", "1", "2", "3", "4", "9"}, ModFreteToText,
                                     TextToModFrete, TqzdModalidadeFrete::mfContaEmitente);
  ConfereTabela<TqzdIndicadorProcesso>("TqzdIndicadorProcesso", {"0", "1", "2", "3", "4", "9"}, IndProcToText,
                                       TextToIndProc, TqzdIndicadorProcesso::ipSEFAZ);
  ConfereTabela<TtpAto>("TtpAto", {"", "08", "10", "12", "14", "15"}, TpAtoToText, TextToTpAto,
                        TtpAto::taNenhum);
  ConfereTabela<TqzdFormaPagamento>("TqzdFormaPagamento",
                                    {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16",
                                     "17", "18", "19", "90", "98", "99", "20", "21", "22", "91", "23", "24"},
                                    TPagToText, TextToTPag, TqzdFormaPagamento::fpDinheiro);
  ConfereTabela<TqzdBandeiraCartao>("TqzdBandeiraCartao",
                                    {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
                                     "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                     "21", "22", "23", "24", "25", "26", "27", "99"},
                                    TBandToText, TextToTBand, TqzdBandeiraCartao::bcVisa, true);
  ConfereTabela<TqzdTipoAutor>("TqzdTipoAutor", {"1", "2", "3", "5", "6", "9", "8"}, TpAutorToText,
                               TextToTpAutor, TqzdTipoAutor::taEmpresaEmitente);
  ConfereTabela<TAutorizacao>("TAutorizacao", {"0", "1", ""}, TpAutorizacaoToText, TextToTpAutorizacao,
                              TAutorizacao::taNaoPermite);
  ConfereTabela<TtpMotivo>("TtpMotivo", {"1", "2", "3", "4"}, TpMotivoToText, TextToTpMotivo,
                           TtpMotivo::tmNaoEncontrado);
  ConfereTabela<TqzdIndOperacao>("TqzdIndOperacao", {"1", "2", "3"}, IndOpToText, TextToIndOp,
                                 TqzdIndOperacao::ioConsultaCSC);
  ConfereTabela<TqzdModeloDF>("TqzdModeloDF", {"55", "65"}, ModeloDFNFeToText, TextToModeloDFNFe,
                              TqzdModeloDF::moNFe);
  ConfereTabela<TqzdVersaoDF>("TqzdVersaoDF", {"2.00", "3.00", "3.10", "4.00"}, VersaoDFNFeToText,
                              TextToVersaoDFNFe, TqzdVersaoDF::ve200);
}

TEST(CodigosNFe, EveryIndexedPair) {
  ConfereIndexado<TqzdIndicadorPagamento>("TqzdIndicadorPagamento", {"0", "1", "2", ""},
                                          IndicadorPagamentoToText, TextToIndicadorPagamento, {"V", "3", " 0"});
  ConfereIndexado<TtpNFDebito>("TtpNFDebito", {"", "01", "02", "03", "04", "05", "06", "07", "08"},
                               TpNFDebitoToText, TextToTpNFDebito, {"1", "09"});
  ConfereIndexado<TtpNFCredito>("TtpNFCredito", {"", "01", "02", "03", "04", "05", "06"}, TpNFCreditoToText,
                                TextToTpNFCredito, {"1", "07"});
  ConfereIndexado<TTpCredPresIBSZFM>("TTpCredPresIBSZFM", {"", "0", "1", "2", "3", "4"}, TpCredPresIBSZFMToText,
                                     TextToTpCredPresIBSZFM, {"5", "00"});
  ConfereIndexado<TtpGuia>("TtpGuia", {"", "1", "2", "3", "4", "5", "6", "7"}, TpGuiaToText, TextToTpGuia,
                           {"01", "8"});
}

// The cases where a pair's table differs from the declared order or from the plain round trip.
TEST(CodigosNFe, TablesWithOwnOrder) {
  bool ok = false;
  EXPECT_EQ(TextToCRTNFe(ok, ""), TqzdCRT::crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextToCRTNFe(ok, "5"), TqzdCRT::crtRegimeNormal);
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(TextToIndTot(ok, ""), TqzdIndicadorTotal::itNaoSomaTotalNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToIndTot(ok, "2"), TqzdIndicadorTotal::itNaoSomaTotalNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToIndPag(ok, "V"), TqzdIndicadorPagamento::ipVista);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToIndicadorPagamento(""), TqzdIndicadorPagamento::ipNenhum);
  EXPECT_EQ(TextToTBand(ok, "28"), TqzdBandeiraCartao::bcVisa);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToTPag(ok, "91"), TqzdFormaPagamento::fpPagamentoPosterior);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextToModeloDFNFe(ok, "57"), TqzdModeloDF::moNFe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToVersaoDFNFe(ok, "4.0"), TqzdVersaoDF::ve200);
  EXPECT_FALSE(ok);
}

TEST(CodigosNFe, LayoutVersionsAndModels) {
  struct {
    double numero;
    TqzdVersaoDF versao;
  } casos[] = {{1, TqzdVersaoDF::ve200},    {2.5, TqzdVersaoDF::ve200},  {3, TqzdVersaoDF::ve300},
               {3.05, TqzdVersaoDF::ve300}, {3.1, TqzdVersaoDF::ve310},  {3.99, TqzdVersaoDF::ve310},
               {4, TqzdVersaoDF::ve400},    {5, TqzdVersaoDF::ve400}};
  for (const auto& c : casos) {
    bool ok = false;
    EXPECT_EQ(FloatToVersaoDFNFe(ok, c.numero), c.versao) << c.numero;
    EXPECT_TRUE(ok) << c.numero;
  }
  bool ok = true;
  EXPECT_EQ(FloatToVersaoDFNFe(ok, std::nan("")), TqzdVersaoDF::ve310);
  EXPECT_FALSE(ok);

  EXPECT_EQ(VersaoDFNFeToFloat(TqzdVersaoDF::ve310), 3.1);
  EXPECT_EQ(VersaoDFNFeToFloat(Ordinal<TqzdVersaoDF>(4)), 0);
  EXPECT_EQ(ModeloDFNFeToName(TqzdModeloDF::moNFe), "NFe");
  EXPECT_EQ(ModeloDFNFeToName(TqzdModeloDF::moNFCe), "NFCe");
  EXPECT_EQ(ModeloDFNFeToName(Ordinal<TqzdModeloDF>(9)), "NFe");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(VersaoQrCodeNFeToText(Ordinal<TqzdVersaoQrCode>(i)), std::to_string(i));
    EXPECT_EQ(VersaoQrCodeNFeToFloat(Ordinal<TqzdVersaoQrCode>(i)), i);
  }
  EXPECT_EQ(VersaoQrCodeNFeToText(Ordinal<TqzdVersaoQrCode>(4)), "");
  EXPECT_EQ(VersaoQrCodeNFeToFloat(Ordinal<TqzdVersaoQrCode>(4)), 0);
}

// ---- Printed labels ------------------------------------------------------------------

TEST(RotulosNFe, PaymentMeansAndCardBrand) {
  using enum TqzdFormaPagamento;
  EXPECT_EQ(TPagToDescription(fpOutro, "Cashback"), "Cashback");
  EXPECT_EQ(TPagToDescription(fpOutro, ""), "Outro");
  EXPECT_EQ(TPagToDescription(fpDinheiro, "Cashback"), "Dinheiro");
  EXPECT_EQ(TPagToDescription(fpCreditoLoja, ""), "Cartão da Loja (Private Label)");
  EXPECT_EQ(TPagToDescription(fpPagamentoInstantaneo, ""), "PIX - Dinâmico");
  EXPECT_EQ(TPagToDescription(fpTEFBookTransfer, ""), "TEF - Book Transfer");
  EXPECT_EQ(TPagToDescription(Ordinal<TqzdFormaPagamento>(24), ""), "");
  for (int i = 0; i < 24; ++i)
    EXPECT_NE(TPagToDescription(Ordinal<TqzdFormaPagamento>(i), ""), "") << i;

  EXPECT_EQ(TBandToDescription(TqzdBandeiraCartao::bcDinersClub), "Diners Club");
  EXPECT_EQ(TBandToDescription(TqzdBandeiraCartao::bcAmericanExpress), "AmericanExpress");
  EXPECT_EQ(TBandToDescription(TqzdBandeiraCartao::bcOutros), "Outros");
  EXPECT_EQ(TBandToDescription(Ordinal<TqzdBandeiraCartao>(kAusente)), "");
}

TEST(RotulosNFe, FreightModeByLayoutVersion) {
  using enum TqzdModalidadeFrete;
  using enum TqzdVersaoDF;
  EXPECT_EQ(ModFreteToDescription(mfContaEmitente, ve310), "0 - EMITENTE");
  EXPECT_EQ(ModFreteToDescription(mfContaEmitente, ve400), "0 - REMETENTE");
  EXPECT_EQ(ModFreteToDescription(mfContaDestinatario, ve200), "1 - DEST/REM");
  EXPECT_EQ(ModFreteToDescription(mfContaDestinatario, ve400), "1 - DESTINATARIO");
  EXPECT_EQ(ModFreteToDescription(mfSemFrete, ve300), "9 - SEM FRETE");
  EXPECT_EQ(ModFreteToDescription(mfSemFrete, ve400), "9 - SEM FRETE");
}

TEST(RotulosNFe, ValueLabels) {
  EXPECT_EQ(IndProcToDescription(TqzdIndicadorProcesso::ipSecexRFB), "SECEX / RFB");
  EXPECT_EQ(IndProcToDescription(TqzdIndicadorProcesso::ipJusticaFederal), "JUSTIÇA FEDERAL");
  EXPECT_EQ(TpOPToDescription(TqzdTipoOperacao::toOutros), "0-OUTROS");
  EXPECT_EQ(TpOPToDescription(TqzdTipoOperacao::toFaturamentoDireto), "2-FAT. DIRETO CONS. FINAL");
  EXPECT_EQ(CondVeicToDescription(TqzdCondicaoVeiculo::cvSemiAcabado), "3-SEMI-ACABADO");
  EXPECT_EQ(TpArmaToDescription(TqzdTipoArma::taUsoRestrito), "1-USO RESTRITO");
  EXPECT_EQ(TpArmaToDescription(Ordinal<TqzdTipoArma>(2)), "");
  EXPECT_EQ(VINToDescription("R"), "R-REMARCADO");
  EXPECT_EQ(VINToDescription("N"), "N-NORMAL");
  EXPECT_EQ(VINToDescription("r"), "NÃO DEFINIDA");
  EXPECT_EQ(VINToDescription(""), "NÃO DEFINIDA");
}

TEST(RotulosNFe, TrafficDepartmentCodes) {
  struct {
    std::string obtido;
    const char* esperado;
  } casos[] = {
      {TpRestToDescription(0), "0-NÃO HÁ"},
      {TpRestToDescription(9), "9-OUTRAS"},
      {TpRestToDescription(5), "5NÃO DEFINIDO"},
      {EspVeicToDescription(7), "07-COLEÇÃO"},
      {EspVeicToDescription(0), "0NÃO DEFINIDA"},
      {TpVeicToDescription(6), "06-AUTOMÓVEL"},
      {TpVeicToDescription(26), "26-MOTOR-CASA"},
      {TpVeicToDescription(27), "27NÃO DEFINIDO"},
      {CCorDENATRANToDescription("01"), "01-AMARELO"},
      {CCorDENATRANToDescription("1"), "01-AMARELO"},
      {CCorDENATRANToDescription("16"), "16-FANTASIA"},
      {CCorDENATRANToDescription("17"), "17NÃO DEFINIDA"},
      {CCorDENATRANToDescription(""), "NÃO DEFINIDA"},
      {CCorDENATRANToDescription("azul"), "azulNÃO DEFINIDA"},
      {TpCombToDescription("27"), "27-ETANOL/ELÉTRICO"},
      {TpCombToDescription("10"), "10-DIESEL / GNC"},
      {TpCombToDescription("02"), "02-GASOLINA"},
      {TpCombToDescription("28"), "28NÃO DEFINIDO"},
      {TpCombToDescription("2x"), "2xNÃO DEFINIDO"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

// ---- Services, schemas and event types -----------------------------------------------

TEST(ServicosNFe, ServiceNamesAndSchemas) {
  using enum TLayOut;
  bool ok = false;
  EXPECT_EQ(TextToLayOutNFe(ok, "RecepcaoEvento"), LayNFeEventoAN);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextToLayOutNFe(ok, "nfeautorizacao"), LayNfeAutorizacao);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextToLayOutNFe(ok, "NfeConsulta"), LayNfeRecepcao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToLayOutNFe(ok, ""), LayNfeRecepcao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(LayOutNFeToText(LayNFeCCe), "RecepcaoEvento");
  EXPECT_EQ(LayOutNFeToText(LayNfeConsulta), "NfeConsultaProtocolo");
  EXPECT_EQ(LayOutNFeToText(LayDistDFeInt), "NFeDistribuicaoDFe");
  for (auto semNome : {LayNFeURLQRCode, LayURLConsultaNFe, LayURLConsultaNFCe}) {
    EXPECT_EQ(LayOutNFeToText(semNome), "");
    EXPECT_EQ(LayOutNFeToSchemaNFe(semNome), TSchemaNFe::schErro);
  }
  // Every service name reads back to a layout of the same schema.
  for (int i = 0; i < 17; ++i) {
    const auto layout = Ordinal<TLayOut>(i);
    const auto lido = TextToLayOutNFe(ok, LayOutNFeToText(layout));
    EXPECT_TRUE(ok) << i;
    EXPECT_EQ(LayOutNFeToSchemaNFe(lido), LayOutNFeToSchemaNFe(layout)) << i;
  }
  EXPECT_EQ(LayOutNFeToSchemaNFe(LayNfeAutorizacao), TSchemaNFe::schNfe);
  EXPECT_EQ(LayOutNFeToSchemaNFe(LayNfeRetRecepcao), TSchemaNFe::schconsReciNFe);
  EXPECT_EQ(LayOutNFeToSchemaNFe(LayNFeEvento), TSchemaNFe::schenvEvento);
  EXPECT_EQ(LayOutNFeToSchemaNFe(LayNFCeEPEC), TSchemaNFe::scheventoEPEC);
  EXPECT_EQ(LayOutNFeToSchemaNFe(Ordinal<TLayOut>(20)), TSchemaNFe::schErro);

  // The schema answer of the component: service name, then layout, then schema name.
  EXPECT_EQ(SchemaNFeToText(LayOutNFeToSchemaNFe(TextToLayOutNFe(ok, "NfeRetAutorizacao"))), "retEnviNFe");
  EXPECT_EQ(SchemaNFeToText(TSchemaNFe::schdistDFeInt), "distDFeInt");
  EXPECT_EQ(SchemaNFeToText(TSchemaNFe::schManifDestCiencia), "ManifDestCiencia");
  EXPECT_EQ(SchemaNFeToText(TSchemaNFe::schNfe), "Nfe");
  EXPECT_EQ(SchemaNFeToText(TSchemaNFe::schErro), "Erro");
  EXPECT_EQ(SchemaNFeToText(TSchemaNFe::schAtualizacaoDataPrevisaoEntrega), "AtualizacaoDataPrevisaoEntrega");
  EXPECT_EQ(SchemaNFeToText(Ordinal<TSchemaNFe>(50)), "");
}

TEST(ServicosNFe, EventSchemaStems) {
  using enum TSchemaNFe;
  struct {
    TSchemaNFe schema;
    const char* raiz;
  } casos[] = {{schCancGenerico, "e110001"},
               {schEnvCCe, "e110110"},
               {schcancNFe, "e110111"},
               {schManifDestOperNaoRealizada, "e210240"},
               {schAtorInteressadoNFe, "e110150"},
               {schPerecPerdaRouboFurtoTranspContratAqu, "e211124"},
               {schManifPedTransfCredCBSSucessao, "e212120"},
               {schAtualizacaoDataPrevisaoEntrega, "e112150"},
               {schNfe, ""},
               {schenvEvento, ""},
               {schEnvEventoCancNFe, ""}};
  for (const auto& c : casos) EXPECT_EQ(SchemaEventoNFeToText(c.schema), c.raiz) << SchemaNFeToText(c.schema);
  int comRaiz = 0;
  for (int i = 0; i < 50; ++i) comRaiz += SchemaEventoNFeToText(Ordinal<TSchemaNFe>(i)).empty() ? 0 : 1;
  EXPECT_EQ(comRaiz, 34);
}

TEST(ServicosNFe, EventTypesAndTheirRegistration) {
  using enum TOrvoTipoEvento;
  struct {
    const char* codigo;
    TOrvoTipoEvento tipo;
    bool ok;
  } casos[] = {{"110110", teCCe, true},         {"-99999", teNaoMapeado, true},
               {"999999", teNaoMapeado, false}, {"610600", teRegistroCTe, true},
               {"610601", teCTeCancelado, true}, {"112150", teAtualizacaoDataPrevisaoEntrega, true},
               {"", teNaoMapeado, false}};
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(TextToTpEventoNFe(ok, c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
    ok = !c.ok;
    EXPECT_EQ(dfe::CodigoParaTpEventoDFe(ok, c.codigo, "nfe"), c.tipo) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
  }
  // Every code the table gives for an NF-e event reads back to it.
  int eventos = 0;
  for (int i = 0; i <= static_cast<int>(teCancVinculoPgto); ++i) {
    const auto tipo = Ordinal<TOrvoTipoEvento>(i);
    bool ok = false;
    if (TextToTpEventoNFe(ok, dfe::TipoEventoParaCodigo(tipo)) == tipo && ok) ++eventos;
  }
  EXPECT_EQ(eventos, 51);
}

}  // namespace
}  // namespace orvo::nfe
