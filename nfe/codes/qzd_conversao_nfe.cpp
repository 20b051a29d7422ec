// nfe/codes/qzd_conversao_nfe.cpp — the code tables of the NF-e fields, their printed
// labels, and the service, schema and event-type tables of the family.
#include "nfe/codes/qzd_conversao_nfe.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <span>

#include "dfe/evento_nfe.h"
#include "dfe/qzd_conversao.h"
#include "foundation/base.h"

namespace orvo::nfe {

namespace {

// ---- The two forms of table ----------------------------------------------------------

// One pair of a code table, as the layout lists it: the code text and its value.
template <class E>
struct TPar {
  std::string_view codigo;
  E valor;
};

// A code table as the shared look-ups take it: two parallel arrays built from one list of
// pairs, so a code can never drift away from its value.
template <class E, std::size_t N>
struct TTabela {
  std::array<std::string_view, N> codigos{};
  std::array<E, N> valores{};
};

template <class E, std::size_t N>
constexpr TTabela<E, N> Tabela(const TPar<E> (&pares)[N]) {
  TTabela<E, N> tabela;
  for (std::size_t i = 0; i < N; ++i) {
    tabela.codigos[i] = pares[i].codigo;
    tabela.valores[i] = pares[i].valor;
  }
  return tabela;
}

// The "no code" value of the enumerations that allow it.
template <class E>
constexpr E Ausente() {
  return static_cast<E>(kAusente);
}

template <class E, std::size_t N>
std::string CodigoDe(const TTabela<E, N>& tabela, E valor) {
  return dfe::ProcurarCodigoPorEnumerado(valor, tabela.codigos, tabela.valores);
}

template <class E, std::size_t N>
E ValorDe(bool& ok, const TTabela<E, N>& tabela, std::string_view texto) {
  return dfe::ProcurarEnumeradoPorCodigo(ok, texto, tabela.codigos, tabela.valores);
}

// Indexed form: the entry at the value's ordinal; a value beyond the table (a corrupted or
// unchecked byte) gives the empty text instead of a read past the array.
template <class E, std::size_t N>
std::string TextoNaPosicao(const std::array<std::string_view, N>& textos, E valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < N ? std::string(textos[i]) : std::string();
}

// Indexed form: the ordinal of the first code exactly equal to the text.
template <class E, std::size_t N>
E ValorIndexado(const std::array<std::string_view, N>& codigos, std::string_view texto,
                std::string_view tipo) {
  for (std::size_t i = 0; i < N; ++i)
    if (codigos[i] == texto) return static_cast<E>(i);
  throw foundation::EOrvoException("Valor string inválido para " + std::string(tipo) + ": " +
                                   std::string(texto));
}

// ---- Identification and references ---------------------------------------------------

constexpr auto kFinNFe = [] {
  using enum TqzdFinalidadeNFe;
  return Tabela<TqzdFinalidadeNFe>({{"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste},
                                    {"4", fnDevolucao}, {"5", fnCredito}, {"6", fnDebito}});
}();

constexpr auto kIdDest = [] {
  using enum TqzdDestinoOperacao;
  return Tabela<TqzdDestinoOperacao>({{"1", doInterna}, {"2", doInterestadual}, {"3", doExterior}});
}();

constexpr auto kIndFinal = [] {
  using enum TqzdConsumidorFinal;
  return Tabela<TqzdConsumidorFinal>({{"0", cfNao}, {"1", cfConsumidorFinal}});
}();

constexpr auto kIndPres = [] {
  using enum TqzdPresencaComprador;
  return Tabela<TqzdPresencaComprador>({{"0", pcNao},
                                        {"1", pcPresencial},
                                        {"2", pcInternet},
                                        {"3", pcTeleatendimento},
                                        {"4", pcEntregaDomicilio},
                                        {"5", pcPresencialForaEstabelecimento},
                                        {"9", pcOutros}});
}();

constexpr auto kIndIntermed = [] {
  using enum TindIntermed;
  return Tabela<TindIntermed>({{"", iiSemOperacao},
                               {"0", iiOperacaoSemIntermediador},
                               {"1", iiOperacaoComIntermediador}});
}();

// One code array serves both forms of the payment indicator.
constexpr std::array<std::string_view, 4> kIndicadorPagamento{"0", "1", "2", ""};
constexpr auto kIndPag = [] {
  using enum TqzdIndicadorPagamento;
  TTabela<TqzdIndicadorPagamento, 4> tabela{kIndicadorPagamento, {ipVista, ipPrazo, ipOutras, ipNenhum}};
  return tabela;
}();

constexpr std::array<std::string_view, 9> kTpNFDebito{"", "01", "02", "03", "04", "05", "06", "07", "08"};
constexpr std::array<std::string_view, 7> kTpNFCredito{"", "01", "02", "03", "04", "05", "06"};

constexpr auto kModRefECF = [] {
  using enum TqzdECFModRef;
  return Tabela<TqzdECFModRef>(
      {{"", ECFModRefVazio}, {"2B", ECFModRef2B}, {"2C", ECFModRef2C}, {"2D", ECFModRef2D}});
}();

// ---- Issuer --------------------------------------------------------------------------

// The empty code comes first: an absent CRT reads as the normal regime, which is also the
// value of an unknown code.
constexpr auto kCRT = [] {
  using enum TqzdCRT;
  return Tabela<TqzdCRT>({{"", crtRegimeNormal},
                          {"1", crtSimplesNacional},
                          {"2", crtSimplesExcessoReceita},
                          {"3", crtRegimeNormal},
                          {"4", crtMEI}});
}();

// ---- Items and products --------------------------------------------------------------

constexpr auto kIndTot = [] {
  using enum TqzdIndicadorTotal;
  return Tabela<TqzdIndicadorTotal>({{"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}});
}();

constexpr auto kIndEscala = [] {
  using enum TqzdIndEscala;
  return Tabela<TqzdIndEscala>({{"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}});
}();

constexpr std::array<std::string_view, 6> kTpCredPresIBSZFM{"", "0", "1", "2", "3", "4"};

constexpr auto kTpViaTransp = [] {
  using enum TqzdTipoViaTransp;
  return Tabela<TqzdTipoViaTransp>({{"1", tvMaritima},
                                    {"2", tvFluvial},
                                    {"3", tvLacustre},
                                    {"4", tvAerea},
                                    {"5", tvPostal},
                                    {"6", tvFerroviaria},
                                    {"7", tvRodoviaria},
                                    {"8", tvConduto},
                                    {"9", tvMeiosProprios},
                                    {"10", tvEntradaSaidaFicta},
                                    {"11", tvCourier},
                                    {"12", tvEmMaos},
                                    {"13", tvPorReboque}});
}();

constexpr auto kTpIntermedio = [] {
  using enum TqzdTipoIntermedio;
  return Tabela<TqzdTipoIntermedio>({{"1", tiContaPropria}, {"2", tiContaOrdem}, {"3", tiEncomenda}});
}();

constexpr auto kTpOP = [] {
  using enum TqzdTipoOperacao;
  return Tabela<TqzdTipoOperacao>({{"1", toVendaConcessionaria},
                                   {"2", toFaturamentoDireto},
                                   {"3", toVendaDireta},
                                   {"0", toOutros}});
}();

constexpr auto kCondVeic = [] {
  using enum TqzdCondicaoVeiculo;
  return Tabela<TqzdCondicaoVeiculo>({{"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}});
}();

constexpr auto kTpArma = [] {
  using enum TqzdTipoArma;
  return Tabela<TqzdTipoArma>({{"0", taUsoPermitido}, {"1", taUsoRestrito}});
}();

constexpr auto kIndImport = [] {
  using enum TindImport;
  return Tabela<TindImport>({{"0", iiNacional}, {"1", iiImportado}});
}();

constexpr std::array<std::string_view, 8> kTpGuia{"", "1", "2", "3", "4", "5", "6", "7"};

// ---- Item taxes ----------------------------------------------------------------------

constexpr auto kModBC = [] {
  using enum TqzdDeterminacaoBaseIcms;
  return Tabela<TqzdDeterminacaoBaseIcms>({{"0", dbiMargemValorAgregado},
                                           {"1", dbiPauta},
                                           {"2", dbiPrecoTabelado},
                                           {"3", dbiValorOperacao},
                                           {"", dbiNenhum}});
}();

constexpr auto kModBCST = [] {
  using enum TqzdDeterminacaoBaseIcmsST;
  return Tabela<TqzdDeterminacaoBaseIcmsST>({{"0", dbisPrecoTabelado},
                                             {"1", dbisListaNegativa},
                                             {"2", dbisListaPositiva},
                                             {"3", dbisListaNeutra},
                                             {"4", dbisMargemValorAgregado},
                                             {"5", dbisPauta},
                                             {"6", dbisValordaOperacao},
                                             {"", Ausente<TqzdDeterminacaoBaseIcmsST>()}});
}();

constexpr auto kMotRedAdRem = [] {
  using enum TmotRedAdRem;
  return Tabela<TmotRedAdRem>({{"1", motTranspColetivo}, {"9", motOutros}});
}();

constexpr auto kIndSomaPISST = [] {
  using enum TIndSomaPISST;
  return Tabela<TIndSomaPISST>({{"", ispNenhum}, {"0", ispPISSTNaoCompoe}, {"1", ispPISSTCompoe}});
}();

constexpr auto kIndSomaCOFINSST = [] {
  using enum TIndSomaCOFINSST;
  return Tabela<TIndSomaCOFINSST>(
      {{"", iscNenhum}, {"0", iscCOFINSSTNaoCompoe}, {"1", iscCOFINSSTCompoe}});
}();

constexpr auto kCSitTribISSQN = [] {
  using enum TqzdISSQNcSitTrib;
  return Tabela<TqzdISSQNcSitTrib>({{"", ISSQNcSitTribVazio},
                                    {"N", ISSQNcSitTribNORMAL},
                                    {"R", ISSQNcSitTribRETIDA},
                                    {"S", ISSQNcSitTribSUBSTITUTA},
                                    {"I", ISSQNcSitTribISENTA}});
}();

constexpr auto kIndISS = [] {
  using enum TqzdindISS;
  return Tabela<TqzdindISS>({{"1", iiExigivel},
                             {"2", iiNaoIncidencia},
                             {"3", iiIsencao},
                             {"4", iiExportacao},
                             {"5", iiImunidade},
                             {"6", iiExigSuspDecisaoJudicial},
                             {"7", iiExigSuspProcessoAdm}});
}();

constexpr auto kMotDesICMS = [] {
  using enum TqzdMotivoDesoneracaoICMS;
  return Tabela<TqzdMotivoDesoneracaoICMS>({{"1", mdiTaxi},
                                            {"2", mdiDeficienteFisico},
                                            {"3", mdiProdutorAgropecuario},
                                            {"4", mdiFrotistaLocadora},
                                            {"5", mdiDiplomaticoConsular},
                                            {"6", mdiAmazoniaLivreComercio},
                                            {"7", mdiSuframa},
                                            {"8", mdiVendaOrgaosPublicos},
                                            {"9", mdiOutros},
                                            {"10", mdiDeficienteCondutor},
                                            {"11", mdiDeficienteNaoCondutor},
                                            {"12", mdiOrgaoFomento},
                                            {"16", mdiOlimpiadaRio2016},
                                            {"90", mdiSolicitadoFisco},
                                            {"", Ausente<TqzdMotivoDesoneracaoICMS>()}});
}();

constexpr auto kCSTIPI = [] {
  using enum TqzdCstIpi;
  return Tabela<TqzdCstIpi>({{"00", ipi00},
                             {"49", ipi49},
                             {"50", ipi50},
                             {"99", ipi99},
                             {"01", ipi01},
                             {"02", ipi02},
                             {"03", ipi03},
                             {"04", ipi04},
                             {"05", ipi05},
                             {"51", ipi51},
                             {"52", ipi52},
                             {"53", ipi53},
                             {"54", ipi54},
                             {"55", ipi55}});
}();

// ---- Transport, payment and additional information -----------------------------------

constexpr auto kModFrete = [] {
  using enum TqzdModalidadeFrete;
  return Tabela<TqzdModalidadeFrete>({{"0", mfContaEmitente},
                                      {"1", mfContaDestinatario},
                                      {"2", mfContaTerceiros},
                                      {"3", mfProprioRemetente},
                                      {"4", mfProprioDestinatario},
                                      {"9", mfSemFrete}});
}();

constexpr auto kIndProc = [] {
  using enum TqzdIndicadorProcesso;
  return Tabela<TqzdIndicadorProcesso>({{"0", ipSEFAZ},
                                        {"1", ipJusticaFederal},
                                        {"2", ipJusticaEstadual},
                                        {"3", ipSecexRFB},
                                        {"4", ipCONFAZ},
                                        {"9", ipOutros}});
}();

constexpr auto kTpAto = [] {
  using enum TtpAto;
  return Tabela<TtpAto>({{"", taNenhum},
                         {"08", taTermoAcordo},
                         {"10", taRegimeEspecial},
                         {"12", taAutorizacaoEspecifica},
                         {"14", taAjusteSNIEF},
                         {"15", taConvenioICMS}});
}();

constexpr auto kTPag = [] {
  using enum TqzdFormaPagamento;
  return Tabela<TqzdFormaPagamento>({{"01", fpDinheiro},
                                     {"02", fpCheque},
                                     {"03", fpCartaoCredito},
                                     {"04", fpCartaoDebito},
                                     {"05", fpCreditoLoja},
                                     {"10", fpValeAlimentacao},
                                     {"11", fpValeRefeicao},
                                     {"12", fpValePresente},
                                     {"13", fpValeCombustivel},
                                     {"14", fpDuplicataMercantil},
                                     {"15", fpBoletoBancario},
                                     {"16", fpDepositoBancario},
                                     {"17", fpPagamentoInstantaneo},
                                     {"18", fpTransfBancario},
                                     {"19", fpProgramaFidelidade},
                                     {"90", fpSemPagamento},
                                     {"98", fpRegimeEspecial},
                                     {"99", fpOutro},
                                     {"20", fpPagamentoInstantaneoEstatico},
                                     {"21", fpCreditoEmLojaPorDevolucao},
                                     {"22", fpFalhaHardware},
                                     {"91", fpPagamentoPosterior},
                                     {"23", fpPagInstantaneoPIXAutomatico},
                                     {"24", fpTEFBookTransfer}});
}();

constexpr auto kTBand = [] {
  using enum TqzdBandeiraCartao;
  return Tabela<TqzdBandeiraCartao>({{"01", bcVisa},
                                     {"02", bcMasterCard},
                                     {"03", bcAmericanExpress},
                                     {"04", bcSorocred},
                                     {"05", bcDinersClub},
                                     {"06", bcElo},
                                     {"07", bcHipercard},
                                     {"08", bcAura},
                                     {"09", bcCabal},
                                     {"10", bcAlelo},
                                     {"11", bcBanesCard},
                                     {"12", bcCalCard},
                                     {"13", bcCredz},
                                     {"14", bcDiscover},
                                     {"15", bcGoodCard},
                                     {"16", bcGreenCard},
                                     {"17", bcHiper},
                                     {"18", bcJcB},
                                     {"19", bcMais},
                                     {"20", bcMaxVan},
                                     {"21", bcPolicard},
                                     {"22", bcRedeCompras},
                                     {"23", bcSodexo},
                                     {"24", bcValeCard},
                                     {"25", bcVerocheque},
                                     {"26", bcVR},
                                     {"27", bcTicket},
                                     {"99", bcOutros},
                                     {"", Ausente<TqzdBandeiraCartao>()}});
}();

// ---- Events and the CSC administration message ---------------------------------------

constexpr auto kTpAutor = [] {
  using enum TqzdTipoAutor;
  return Tabela<TqzdTipoAutor>({{"1", taEmpresaEmitente},
                                {"2", taEmpresaDestinataria},
                                {"3", taEmpresa},
                                {"5", taFisco},
                                {"6", taRFB},
                                {"9", taOutros},
                                {"8", taEmpresaSucessora}});
}();

constexpr auto kTpAutorizacao = [] {
  using enum TAutorizacao;
  return Tabela<TAutorizacao>({{"0", taNaoPermite}, {"1", taPermite}, {"", taNaoInformar}});
}();

constexpr auto kTpMotivo = [] {
  using enum TtpMotivo;
  return Tabela<TtpMotivo>(
      {{"1", tmNaoEncontrado}, {"2", tmRecusa}, {"3", tmInexistente}, {"4", tmOutro}});
}();

constexpr auto kIndOp = [] {
  using enum TqzdIndOperacao;
  return Tabela<TqzdIndOperacao>({{"1", ioConsultaCSC}, {"2", ioNovoCSC}, {"3", ioRevogaCSC}});
}();

// ---- Document model and layout version -----------------------------------------------

constexpr auto kModeloDF = [] {
  using enum TqzdModeloDF;
  return Tabela<TqzdModeloDF>({{"55", moNFe}, {"65", moNFCe}});
}();

constexpr auto kVersaoDF = [] {
  using enum TqzdVersaoDF;
  return Tabela<TqzdVersaoDF>({{"2.00", ve200}, {"3.00", ve300}, {"3.10", ve310}, {"4.00", ve400}});
}();

constexpr std::array<double, 4> kVersaoDFNumero{2.0, 3.0, 3.1, 4.0};

constexpr auto kVersaoQrCode = [] {
  using enum TqzdVersaoQrCode;
  return Tabela<TqzdVersaoQrCode>({{"0", veqr000}, {"1", veqr100}, {"2", veqr200}, {"3", veqr300}});
}();

}  // namespace

// ---- Converters of the field codes ---------------------------------------------------

std::string FinNFeToText(TqzdFinalidadeNFe valor) { return CodigoDe(kFinNFe, valor); }
TqzdFinalidadeNFe TextToFinNFe(bool& ok, std::string_view texto) { return ValorDe(ok, kFinNFe, texto); }
std::string IdDestToText(TqzdDestinoOperacao valor) { return CodigoDe(kIdDest, valor); }
TqzdDestinoOperacao TextToIdDest(bool& ok, std::string_view texto) { return ValorDe(ok, kIdDest, texto); }
std::string IndFinalToText(TqzdConsumidorFinal valor) { return CodigoDe(kIndFinal, valor); }
TqzdConsumidorFinal TextToIndFinal(bool& ok, std::string_view texto) { return ValorDe(ok, kIndFinal, texto); }
std::string IndPresToText(TqzdPresencaComprador valor) { return CodigoDe(kIndPres, valor); }
TqzdPresencaComprador TextToIndPres(bool& ok, std::string_view texto) { return ValorDe(ok, kIndPres, texto); }
std::string IndIntermedToText(TindIntermed valor) { return CodigoDe(kIndIntermed, valor); }
TindIntermed TextToIndIntermed(bool& ok, std::string_view texto) { return ValorDe(ok, kIndIntermed, texto); }
std::string IndPagToText(TqzdIndicadorPagamento valor) { return CodigoDe(kIndPag, valor); }
TqzdIndicadorPagamento TextToIndPag(bool& ok, std::string_view texto) { return ValorDe(ok, kIndPag, texto); }
std::string IndicadorPagamentoToText(TqzdIndicadorPagamento valor) {
  return TextoNaPosicao(kIndicadorPagamento, valor);
}
TqzdIndicadorPagamento TextToIndicadorPagamento(std::string_view texto) {
  return ValorIndexado<TqzdIndicadorPagamento>(kIndicadorPagamento, texto, "TqzdIndicadorPagamento");
}
std::string TpNFDebitoToText(TtpNFDebito valor) { return TextoNaPosicao(kTpNFDebito, valor); }
TtpNFDebito TextToTpNFDebito(std::string_view texto) {
  return ValorIndexado<TtpNFDebito>(kTpNFDebito, texto, "TtpNFDebito");
}
std::string TpNFCreditoToText(TtpNFCredito valor) { return TextoNaPosicao(kTpNFCredito, valor); }
TtpNFCredito TextToTpNFCredito(std::string_view texto) {
  return ValorIndexado<TtpNFCredito>(kTpNFCredito, texto, "TtpNFCredito");
}
std::string ModRefECFToText(TqzdECFModRef valor) { return CodigoDe(kModRefECF, valor); }
TqzdECFModRef TextToModRefECF(bool& ok, std::string_view texto) { return ValorDe(ok, kModRefECF, texto); }

std::string CRTNFeToText(TqzdCRT valor) { return CodigoDe(kCRT, valor); }
TqzdCRT TextToCRTNFe(bool& ok, std::string_view texto) { return ValorDe(ok, kCRT, texto); }

std::string IndTotToText(TqzdIndicadorTotal valor) { return CodigoDe(kIndTot, valor); }
TqzdIndicadorTotal TextToIndTot(bool& ok, std::string_view texto) { return ValorDe(ok, kIndTot, texto); }
std::string IndEscalaToText(TqzdIndEscala valor) { return CodigoDe(kIndEscala, valor); }
TqzdIndEscala TextToIndEscala(bool& ok, std::string_view texto) { return ValorDe(ok, kIndEscala, texto); }
std::string TpCredPresIBSZFMToText(TTpCredPresIBSZFM valor) {
  return TextoNaPosicao(kTpCredPresIBSZFM, valor);
}
TTpCredPresIBSZFM TextToTpCredPresIBSZFM(std::string_view texto) {
  return ValorIndexado<TTpCredPresIBSZFM>(kTpCredPresIBSZFM, texto, "TTpCredPresIBSZFM");
}
std::string TpViaTranspToText(TqzdTipoViaTransp valor) { return CodigoDe(kTpViaTransp, valor); }
TqzdTipoViaTransp TextToTpViaTransp(bool& ok, std::string_view texto) {
  return ValorDe(ok, kTpViaTransp, texto);
}
std::string TpIntermedioToText(TqzdTipoIntermedio valor) { return CodigoDe(kTpIntermedio, valor); }
TqzdTipoIntermedio TextToTpIntermedio(bool& ok, std::string_view texto) {
  return ValorDe(ok, kTpIntermedio, texto);
}
std::string TpOPToText(TqzdTipoOperacao valor) { return CodigoDe(kTpOP, valor); }
TqzdTipoOperacao TextToTpOP(bool& ok, std::string_view texto) { return ValorDe(ok, kTpOP, texto); }
std::string CondVeicToText(TqzdCondicaoVeiculo valor) { return CodigoDe(kCondVeic, valor); }
TqzdCondicaoVeiculo TextToCondVeic(bool& ok, std::string_view texto) { return ValorDe(ok, kCondVeic, texto); }
std::string TpArmaToText(TqzdTipoArma valor) { return CodigoDe(kTpArma, valor); }
TqzdTipoArma TextToTpArma(bool& ok, std::string_view texto) { return ValorDe(ok, kTpArma, texto); }
std::string IndImportToText(TindImport valor) { return CodigoDe(kIndImport, valor); }
TindImport TextToIndImport(bool& ok, std::string_view texto) { return ValorDe(ok, kIndImport, texto); }
std::string TpGuiaToText(TtpGuia valor) { return TextoNaPosicao(kTpGuia, valor); }
TtpGuia TextToTpGuia(std::string_view texto) { return ValorIndexado<TtpGuia>(kTpGuia, texto, "TtpGuia"); }

std::string ModBCToText(TqzdDeterminacaoBaseIcms valor) { return CodigoDe(kModBC, valor); }
TqzdDeterminacaoBaseIcms TextToModBC(bool& ok, std::string_view texto) { return ValorDe(ok, kModBC, texto); }
std::string ModBCSTToText(TqzdDeterminacaoBaseIcmsST valor) { return CodigoDe(kModBCST, valor); }
TqzdDeterminacaoBaseIcmsST TextToModBCST(bool& ok, std::string_view texto) {
  return ValorDe(ok, kModBCST, texto);
}
std::string MotRedAdRemToText(TmotRedAdRem valor) { return CodigoDe(kMotRedAdRem, valor); }
TmotRedAdRem TextToMotRedAdRem(bool& ok, std::string_view texto) { return ValorDe(ok, kMotRedAdRem, texto); }
std::string IndSomaPISSTToText(TIndSomaPISST valor) { return CodigoDe(kIndSomaPISST, valor); }
TIndSomaPISST TextToIndSomaPISST(bool& ok, std::string_view texto) {
  return ValorDe(ok, kIndSomaPISST, texto);
}
std::string IndSomaCOFINSSTToText(TIndSomaCOFINSST valor) { return CodigoDe(kIndSomaCOFINSST, valor); }
TIndSomaCOFINSST TextToIndSomaCOFINSST(bool& ok, std::string_view texto) {
  return ValorDe(ok, kIndSomaCOFINSST, texto);
}
std::string CSitTribISSQNToText(TqzdISSQNcSitTrib valor) { return CodigoDe(kCSitTribISSQN, valor); }
TqzdISSQNcSitTrib TextToCSitTribISSQN(bool& ok, std::string_view texto) {
  return ValorDe(ok, kCSitTribISSQN, texto);
}
std::string IndISSToText(TqzdindISS valor) { return CodigoDe(kIndISS, valor); }
TqzdindISS TextToIndISS(bool& ok, std::string_view texto) { return ValorDe(ok, kIndISS, texto); }
std::string MotDesICMSToText(TqzdMotivoDesoneracaoICMS valor) { return CodigoDe(kMotDesICMS, valor); }
TqzdMotivoDesoneracaoICMS TextToMotDesICMS(bool& ok, std::string_view texto) {
  return ValorDe(ok, kMotDesICMS, texto);
}
std::string CSTIPIToText(TqzdCstIpi valor) { return CodigoDe(kCSTIPI, valor); }
TqzdCstIpi TextToCSTIPI(bool& ok, std::string_view texto) { return ValorDe(ok, kCSTIPI, texto); }

std::string ModFreteToText(TqzdModalidadeFrete valor) { return CodigoDe(kModFrete, valor); }
TqzdModalidadeFrete TextToModFrete(bool& ok, std::string_view texto) { return ValorDe(ok, kModFrete, texto); }
std::string IndProcToText(TqzdIndicadorProcesso valor) { return CodigoDe(kIndProc, valor); }
TqzdIndicadorProcesso TextToIndProc(bool& ok, std::string_view texto) { return ValorDe(ok, kIndProc, texto); }
std::string TpAtoToText(TtpAto valor) { return CodigoDe(kTpAto, valor); }
TtpAto TextToTpAto(bool& ok, std::string_view texto) { return ValorDe(ok, kTpAto, texto); }
std::string TPagToText(TqzdFormaPagamento valor) { return CodigoDe(kTPag, valor); }
TqzdFormaPagamento TextToTPag(bool& ok, std::string_view texto) { return ValorDe(ok, kTPag, texto); }
std::string TBandToText(TqzdBandeiraCartao valor) { return CodigoDe(kTBand, valor); }
TqzdBandeiraCartao TextToTBand(bool& ok, std::string_view texto) { return ValorDe(ok, kTBand, texto); }

std::string TpAutorToText(TqzdTipoAutor valor) { return CodigoDe(kTpAutor, valor); }
TqzdTipoAutor TextToTpAutor(bool& ok, std::string_view texto) { return ValorDe(ok, kTpAutor, texto); }
std::string TpAutorizacaoToText(TAutorizacao valor) { return CodigoDe(kTpAutorizacao, valor); }
TAutorizacao TextToTpAutorizacao(bool& ok, std::string_view texto) {
  return ValorDe(ok, kTpAutorizacao, texto);
}
std::string TpMotivoToText(TtpMotivo valor) { return CodigoDe(kTpMotivo, valor); }
TtpMotivo TextToTpMotivo(bool& ok, std::string_view texto) { return ValorDe(ok, kTpMotivo, texto); }
std::string IndOpToText(TqzdIndOperacao valor) { return CodigoDe(kIndOp, valor); }
TqzdIndOperacao TextToIndOp(bool& ok, std::string_view texto) { return ValorDe(ok, kIndOp, texto); }

std::string ModeloDFNFeToText(TqzdModeloDF valor) { return CodigoDe(kModeloDF, valor); }
TqzdModeloDF TextToModeloDFNFe(bool& ok, std::string_view texto) { return ValorDe(ok, kModeloDF, texto); }
std::string ModeloDFNFeToName(TqzdModeloDF valor) {
  return valor == TqzdModeloDF::moNFCe ? "NFCe" : "NFe";
}
std::string VersaoDFNFeToText(TqzdVersaoDF valor) { return CodigoDe(kVersaoDF, valor); }
TqzdVersaoDF TextToVersaoDFNFe(bool& ok, std::string_view texto) { return ValorDe(ok, kVersaoDF, texto); }
double VersaoDFNFeToFloat(TqzdVersaoDF valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kVersaoDFNumero.size() ? kVersaoDFNumero[i] : 0;
}
TqzdVersaoDF FloatToVersaoDFNFe(bool& ok, double versao) {
  ok = true;
  if (versao < 3) return TqzdVersaoDF::ve200;
  if (versao < 3.1) return TqzdVersaoDF::ve300;
  if (versao < 4) return TqzdVersaoDF::ve310;
  if (versao >= 4) return TqzdVersaoDF::ve400;
  ok = false;  // not a number: no comparison holds
  return TqzdVersaoDF::ve310;
}
std::string VersaoQrCodeNFeToText(TqzdVersaoQrCode valor) { return CodigoDe(kVersaoQrCode, valor); }
double VersaoQrCodeNFeToFloat(TqzdVersaoQrCode valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i <= static_cast<std::size_t>(TqzdVersaoQrCode::veqr300) ? static_cast<double>(i) : 0;
}

// ---- Printed labels ------------------------------------------------------------------

namespace {

constexpr auto kTPagDescricao = [] {
  using enum TqzdFormaPagamento;
  return Tabela<TqzdFormaPagamento>({{"Dinheiro", fpDinheiro},
                                     {"Cheque", fpCheque},
                                     {"Cartão de Crédito", fpCartaoCredito},
                                     {"Cartão de Débito", fpCartaoDebito},
                                     {"Cartão da Loja (Private Label)", fpCreditoLoja},
                                     {"Vale Alimentação", fpValeAlimentacao},
                                     {"Vale Refeição", fpValeRefeicao},
                                     {"Vale Presente", fpValePresente},
                                     {"Vale Combustível", fpValeCombustivel},
                                     {"Duplicata Mercantil", fpDuplicataMercantil},
                                     {"Boleto Bancário", fpBoletoBancario},
                                     {"Deposito Bancário", fpDepositoBancario},
                                     {"PIX - Dinâmico", fpPagamentoInstantaneo},
                                     {"Transferência Bancária", fpTransfBancario},
                                     {"Programa Fidelidade", fpProgramaFidelidade},
                                     {"Sem Pagamento", fpSemPagamento},
                                     {"Regime Especial NFF", fpRegimeEspecial},
                                     {"Outro", fpOutro},
                                     {"PIX - Estático", fpPagamentoInstantaneoEstatico},
                                     {"Crédito em Loja", fpCreditoEmLojaPorDevolucao},
                                     {"Falha de hardware do sistema emissor", fpFalhaHardware},
                                     {"Pagamento Posterior", fpPagamentoPosterior},
                                     {"PIX - Automatico", fpPagInstantaneoPIXAutomatico},
                                     {"TEF - Book Transfer", fpTEFBookTransfer}});
}();

constexpr std::array<std::string_view, 28> kTBandDescricao{
    "Visa",     "MasterCard", "AmericanExpress", "Sorocred",  "Diners Club", "Elo",
    "Hipercard", "Aura",      "Cabal",           "Alelo",     "BanesCard",   "CalCard",
    "Credz",    "Discover",   "GoodCard",        "GreenCard", "Hiper",       "JcB",
    "Mais",     "MaxVan",     "Policard",        "RedeCompras", "Sodexo",    "ValeCard",
    "Verocheque", "VR",       "Ticket",          "Outros"};

constexpr std::array<std::string_view, 6> kIndProcDescricao{
    "SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "CONFAZ", "OUTROS"};

// The freight wording up to layout 3.10 and from 4.00 on.
constexpr std::array<std::string_view, 6> kModFreteAte310{
    "0 - EMITENTE", "1 - DEST/REM", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"};
constexpr std::array<std::string_view, 6> kModFrete400{
    "0 - REMETENTE", "1 - DESTINATARIO", "2 - TERCEIROS", "3 - PROP/REMT", "4 - PROP/DEST", "9 - SEM FRETE"};

constexpr std::array<std::string_view, 4> kTpOPDescricao{
    "1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA", "0-OUTROS"};
constexpr std::array<std::string_view, 3> kCondVeicDescricao{"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"};
constexpr std::array<std::string_view, 2> kTpArmaDescricao{"0-USO PERMITIDO", "1-USO RESTRITO"};

// A label of a traffic-department code.
struct TRotulo {
  int numero;
  std::string_view texto;
};

constexpr TRotulo kTpRest[] = {{0, "0-NÃO HÁ"},
                               {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                               {2, "2-RESERVA DE DOMICÍLIO"},
                               {3, "3-RESERVA DE DOMÍNIO"},
                               {4, "4-PENHOR DE VEÍCULOS"},
                               {9, "9-OUTRAS"}};

constexpr TRotulo kEspVeic[] = {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"},    {3, "03-MISTO"},
                                {4, "04-CORRIDA"},    {5, "05-TRAÇÃO"},   {6, "06-ESPECIAL"},
                                {7, "07-COLEÇÃO"}};

constexpr TRotulo kTpVeic[] = {
    {1, "01-BICICLETA"},          {2, "02-CICLOMOTOR"},       {3, "03-MOTONETA"},
    {4, "04-MOTOCICLETA"},        {5, "05-TRICICLO"},         {6, "06-AUTOMÓVEL"},
    {7, "07-MICROONIBUS"},        {8, "08-ONIBUS"},           {9, "09-BONDE"},
    {10, "10-REBOQUE"},           {11, "11-SEMI-REBOQUE"},    {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"},         {14, "14-CAMINHÃO"},        {15, "15-CARROÇA"},
    {16, "16-CARRO DE MÃO"},      {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"},
    {19, "19-TRATOR DE ESTEIRAS"}, {20, "20-TRATOR MISTO"},   {21, "21-QUADRICICLO"},
    {22, "22-CHASSI/PLATAFORMA"}, {23, "23-CAMINHONETE"},     {24, "24-SIDE-CAR"},
    {25, "25-UTILITÁRIO"},        {26, "26-MOTOR-CASA"}};

constexpr TRotulo kCCorDENATRAN[] = {
    {1, "01-AMARELO"},  {2, "02-AZUL"},    {3, "03-BEGE"},    {4, "04-BRANCA"},
    {5, "05-CINZA"},    {6, "06-DOURADA"}, {7, "07-GRENÁ"},   {8, "08-LARANJA"},
    {9, "09-MARROM"},   {10, "10-PRATA"},  {11, "11-PRETA"},  {12, "12-ROSA"},
    {13, "13-ROXA"},    {14, "14-VERDE"},  {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};

constexpr TRotulo kTpComb[] = {
    {1, "01-ÁLCOOL"},
    {2, "02-GASOLINA"},
    {3, "03-DIESEL"},
    {4, "04-GASOGÊNIO"},
    {5, "05-GÁS METANO"},
    {6, "06-ELETRICO/F INTERNA"},
    {7, "07-ELETRICO/F EXTERNA"},
    {8, "08-GASOLINA/GNC"},
    {9, "09-ÁLCOOL/GNC"},
    {10, "10-DIESEL / GNC"},
    {11, "11-VIDE CAMPO OBSERVAÇÃO"},
    {12, "12-ÁLCOOL/GNV"},
    {13, "13-GASOLINA/GNV"},
    {14, "14-DIESEL/GNV"},
    {15, "15-GÁS NATURAL VEICULAR"},
    {16, "16-ÁLCOOL/GASOLINA"},
    {17, "17-GASOLINA/ÁLCOOL/GNV"},
    {18, "18-GASOLINA/ELÉTRICO"},
    {19, "19-GASOLINA/ÁLCOOL/ELÉTRICO"},
    {20, "20-GÁS/NATURAL/LIQUEFEITO"},
    {21, "21-DIESEL/ELÉTRICO"},
    {22, "22-HÍBRIDO"},
    {23, "23-HÍBRIDO PLUG-IN"},
    {24, "24-ELÉTRICO"},
    {25, "25-CÉLULA COMBUSTÍVEL"},
    {26, "26-HÍBRIDO/GÁS NATURAL VEICULAR"},
    {27, "27-ETANOL/ELÉTRICO"}};

// The label of the number; without one, `semRotulo` followed by the fixed word.
std::string Rotulo(std::span<const TRotulo> rotulos, int numero, std::string_view semRotulo,
                   std::string_view palavra) {
  for (const auto& r : rotulos)
    if (r.numero == numero) return std::string(r.texto);
  return std::string(semRotulo) + std::string(palavra);
}

constexpr std::string_view kNaoDefinido = "NÃO DEFINIDO";
constexpr std::string_view kNaoDefinida = "NÃO DEFINIDA";

}  // namespace

std::string TPagToDescription(TqzdFormaPagamento tPag, std::string_view xPag) {
  if (tPag == TqzdFormaPagamento::fpOutro && !xPag.empty()) return std::string(xPag);
  return CodigoDe(kTPagDescricao, tPag);
}
std::string TBandToDescription(TqzdBandeiraCartao valor) { return TextoNaPosicao(kTBandDescricao, valor); }
std::string IndProcToDescription(TqzdIndicadorProcesso valor) {
  return TextoNaPosicao(kIndProcDescricao, valor);
}
std::string ModFreteToDescription(TqzdModalidadeFrete valor, TqzdVersaoDF versao) {
  return TextoNaPosicao(versao == TqzdVersaoDF::ve400 ? kModFrete400 : kModFreteAte310, valor);
}
std::string TpOPToDescription(TqzdTipoOperacao valor) { return TextoNaPosicao(kTpOPDescricao, valor); }
std::string CondVeicToDescription(TqzdCondicaoVeiculo valor) {
  return TextoNaPosicao(kCondVeicDescricao, valor);
}
std::string TpArmaToDescription(TqzdTipoArma valor) { return TextoNaPosicao(kTpArmaDescricao, valor); }
std::string VINToDescription(std::string_view valor) {
  if (valor == "R") return "R-REMARCADO";
  if (valor == "N") return "N-NORMAL";
  return std::string(kNaoDefinida);
}
std::string TpRestToDescription(int valor) {
  return Rotulo(kTpRest, valor, std::to_string(valor), kNaoDefinido);
}
std::string EspVeicToDescription(int valor) {
  return Rotulo(kEspVeic, valor, std::to_string(valor), kNaoDefinida);
}
std::string TpVeicToDescription(int valor) {
  return Rotulo(kTpVeic, valor, std::to_string(valor), kNaoDefinido);
}
std::string CCorDENATRANToDescription(std::string_view valor) {
  return Rotulo(kCCorDENATRAN, detail::TextoParaInteiroOuZero(valor), valor, kNaoDefinida);
}
std::string TpCombToDescription(std::string_view valor) {
  return Rotulo(kTpComb, detail::TextoParaInteiroOuZero(valor), valor, kNaoDefinido);
}

// ---- Services, schemas and event types -----------------------------------------------

namespace {

// The first 17 layouts have a service name; three of them share the event service.
constexpr auto kLayOut = [] {
  using enum TLayOut;
  return Tabela<TLayOut>({{"NfeRecepcao", LayNfeRecepcao},
                          {"NfeRetRecepcao", LayNfeRetRecepcao},
                          {"NfeCancelamento", LayNfeCancelamento},
                          {"NfeInutilizacao", LayNfeInutilizacao},
                          {"NfeConsultaProtocolo", LayNfeConsulta},
                          {"NfeStatusServico", LayNfeStatusServico},
                          {"NfeConsultaCadastro", LayNfeCadastro},
                          {"RecepcaoEvento", LayNFeCCe},
                          {"RecepcaoEvento", LayNFeEvento},
                          {"RecepcaoEvento", LayNFeEventoAN},
                          {"NfeConsultaDest", LayNFeConsNFeDest},
                          {"NfeDownloadNF", LayNFeDownloadNFe},
                          {"NfeAutorizacao", LayNfeAutorizacao},
                          {"NfeRetAutorizacao", LayNfeRetAutorizacao},
                          {"AdministrarCSCNFCe", LayAdministrarCSCNFCe},
                          {"NFeDistribuicaoDFe", LayDistDFeInt},
                          {"EventoEPEC", LayNFCeEPEC}});
}();

// The schema of each layout, in layout order.
constexpr auto kLayOutSchema = [] {
  using enum TSchemaNFe;
  return std::array<TSchemaNFe, 20>{
      schNfe,         schconsReciNFe, schcancNFe,     schInutNFe,    schconsSitNFe,
      schconsStatServ, schconsCad,    schenvEvento,   schenvEvento,  schenvEvento,
      schconsNFeDest, schdownloadNFe, schNfe,         schretEnviNFe, schadmCscNFCe,
      schdistDFeInt,  scheventoEPEC,  schErro,        schErro,       schErro};
}();

// The names of the schema values, in value order.
constexpr std::array<std::string_view, 50> kNomesSchema{
    "schErro",
    "schNfe",
    "schcancNFe",
    "schInutNFe",
    "schEnvCCe",
    "schEnvEventoCancNFe",
    "schEnvConfRecebto",
    "schEnvEPEC",
    "schconsReciNFe",
    "schconsSitNFe",
    "schconsStatServ",
    "schconsCad",
    "schenvEvento",
    "schconsNFeDest",
    "schdownloadNFe",
    "schretEnviNFe",
    "schadmCscNFCe",
    "schdistDFeInt",
    "scheventoEPEC",
    "schCancSubst",
    "schPedProrrog1",
    "schPedProrrog2",
    "schCanPedProrrog1",
    "schCanPedProrrog2",
    "schManifDestConfirmacao",
    "schManifDestCiencia",
    "schManifDestDesconhecimento",
    "schManifDestOperNaoRealizada",
    "schCompEntrega",
    "schCancCompEntrega",
    "schAtorInteressadoNFe",
    "schInsucessoEntregaNFe",
    "schCancInsucessoEntregaNFe",
    "schConcFinanceira",
    "schCancConcFinanceira",
    "schCancGenerico",
    "schPagIntegLibCredPresAdq",
    "schImporALCZFM",
    "schPerecPerdaRouboFurtoTranspContratFornec",
    "schFornecNaoRealizPagAntec",
    "schSolicApropCredPres",
    "schDestItemConsPessoal",
    "schPerecPerdaRouboFurtoTranspContratAqu",
    "schAceiteDebitoApuracaoNotaCredito",
    "schImobilizacaoItem",
    "schSolicApropCredCombustivel",
    "schSolicApropCredBensServicos",
    "schManifPedTransfCredIBSSucessao",
    "schManifPedTransfCredCBSSucessao",
    "schAtualizacaoDataPrevisaoEntrega"};
static_assert(kNomesSchema.size() ==
              static_cast<std::size_t>(TSchemaNFe::schAtualizacaoDataPrevisaoEntrega) + 1);

constexpr auto kSchemaEvento = [] {
  using enum TSchemaNFe;
  return Tabela<TSchemaNFe>({{"e110001", schCancGenerico},
                             {"e110110", schEnvCCe},
                             {"e110111", schcancNFe},
                             {"e110112", schCancSubst},
                             {"e110140", schEnvEPEC},
                             {"e111500", schPedProrrog1},
                             {"e111501", schPedProrrog2},
                             {"e111502", schCanPedProrrog1},
                             {"e111503", schCanPedProrrog2},
                             {"e210200", schManifDestConfirmacao},
                             {"e210210", schManifDestCiencia},
                             {"e210220", schManifDestDesconhecimento},
                             {"e210240", schManifDestOperNaoRealizada},
                             {"e110130", schCompEntrega},
                             {"e110131", schCancCompEntrega},
                             {"e110150", schAtorInteressadoNFe},
                             {"e110192", schInsucessoEntregaNFe},
                             {"e110193", schCancInsucessoEntregaNFe},
                             {"e110750", schConcFinanceira},
                             {"e110751", schCancConcFinanceira},
                             {"e112110", schPagIntegLibCredPresAdq},
                             {"e112120", schImporALCZFM},
                             {"e112130", schPerecPerdaRouboFurtoTranspContratFornec},
                             {"e112140", schFornecNaoRealizPagAntec},
                             {"e211110", schSolicApropCredPres},
                             {"e211120", schDestItemConsPessoal},
                             {"e211124", schPerecPerdaRouboFurtoTranspContratAqu},
                             {"e211128", schAceiteDebitoApuracaoNotaCredito},
                             {"e211130", schImobilizacaoItem},
                             {"e211140", schSolicApropCredCombustivel},
                             {"e211150", schSolicApropCredBensServicos},
                             {"e212110", schManifPedTransfCredIBSSucessao},
                             {"e212120", schManifPedTransfCredCBSSucessao},
                             {"e112150", schAtualizacaoDataPrevisaoEntrega}});
}();

}  // namespace

std::string LayOutNFeToText(TLayOut valor) { return CodigoDe(kLayOut, valor); }
TLayOut TextToLayOutNFe(bool& ok, std::string_view texto) { return ValorDe(ok, kLayOut, texto); }
TSchemaNFe LayOutNFeToSchemaNFe(TLayOut valor) {
  const auto i = static_cast<std::size_t>(valor);
  return i < kLayOutSchema.size() ? kLayOutSchema[i] : TSchemaNFe::schErro;
}
std::string SchemaNFeToText(TSchemaNFe valor) {
  std::string nome = TextoNaPosicao(kNomesSchema, valor);
  return nome.empty() ? nome : nome.substr(3);  // without "sch"
}
std::string SchemaEventoNFeToText(TSchemaNFe valor) { return CodigoDe(kSchemaEvento, valor); }

// The NF-e event codes are those of the shared event table; the fiscal core holds the list.
TOrvoTipoEvento TextToTpEventoNFe(bool& ok, std::string_view texto) {
  return dfe::TextoParaTipoEventoNFe(ok, texto);
}

namespace {
// Registered once at program start, before any document is read; the registry keeps the
// first converter of a family, so this changes nothing when the NF-e one is there already.
[[maybe_unused]] const bool kConversorRegistrado =
    (dfe::RegistrarConversorTpEvento(TextToTpEventoNFe, "NFe"), true);
}  // namespace

namespace detail {
int TextoParaInteiroOuZero(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) ++i;
  if (i < texto.size() && texto[i] == '+') ++i;
  int numero = 0;
  const char* fim = texto.data() + texto.size();
  const auto [resto, erro] = std::from_chars(texto.data() + i, fim, numero);
  return erro == std::errc() && resto == fim ? numero : 0;
}
}  // namespace detail

}  // namespace orvo::nfe
