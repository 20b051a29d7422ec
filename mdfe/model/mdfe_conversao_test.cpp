// mdfe/model/mdfe_conversao_test.cpp — every MDF-e code table, row by row in both directions,
// the readings of unknown codes, the layout versions and the service and schema tables.
#include "mdfe/model/mdfe_conversao.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dfe/qzd_conversao.h"

namespace orvo::mdfe {
namespace {

template <class E>
struct Linha {
  E valor;
  const char* codigo;
};

std::string CaixaTrocada(std::string texto) {
  for (char& c : texto)
    c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return texto;
}

// The whole table: the rows list every value of the enumeration in declaration order; each value
// writes its code, and the code (also in the other letter case) reads back the value with ok true.
template <class E>
void ConfereTabela(const char* tipo, const std::vector<Linha<E>>& linhas, std::string (*para_texto)(E),
                   E (*texto_para)(bool&, std::string_view)) {
  SCOPED_TRACE(tipo);
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const Linha<E>& l = linhas[i];
    ASSERT_EQ(static_cast<std::size_t>(l.valor), i) << "the rows follow the declaration order";
    EXPECT_EQ(para_texto(l.valor), l.codigo) << i;
    for (const std::string& texto : {std::string(l.codigo), CaixaTrocada(l.codigo)}) {
      bool ok = false;
      EXPECT_EQ(texto_para(ok, texto), l.valor) << texto;
      EXPECT_TRUE(ok) << texto;
    }
  }
  // Past the last value nothing is written.
  EXPECT_EQ(para_texto(static_cast<E>(linhas.size())), "");
}

TEST(CodigosMDFe, EveryRowOfEveryTableConvertsBothWays) {
  {
    using enum TTpEmitenteMDFe;
    ConfereTabela<TTpEmitenteMDFe>(
        "TTpEmitenteMDFe", {{teTransportadora, "1"}, {teTranspCargaPropria, "2"}, {teTranspCTeGlobalizado, "3"}},
        TipoEmitenteMDFeParaTexto, TextoParaTipoEmitenteMDFe);
  }
  {
    using enum TModalMDFe;
    ConfereTabela<TModalMDFe>("TModalMDFe",
                              {{moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"}},
                              ModalMDFeParaTexto, TextoParaModalMDFe);
  }
  {
    using enum TTransportadorMDFe;
    ConfereTabela<TTransportadorMDFe>("TTransportadorMDFe", {{ttNenhum, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}},
                                      TransportadorMDFeParaTexto, TextoParaTransportadorMDFe);
  }
  {
    using enum TRspSegMDFe;
    ConfereTabela<TRspSegMDFe>("TRspSegMDFe", {{rsEmitente, "1"}, {rsTomadorServico, "2"}}, RspSegMDFeParaTexto,
                               TextoParaRspSegMDFe);
  }
  {
    using enum TCarga;
    ConfereTabela<TCarga>("TCarga",
                          {{tcGranelSolido, "01"},
                           {tcGranelLiquido, "02"},
                           {tcFrigorificada, "03"},
                           {tcConteinerizada, "04"},
                           {tcCargaGeral, "05"},
                           {tcNeogranel, "06"},
                           {tcPerigosaGranelSolido, "07"},
                           {tcPerigosaGranelLiquido, "08"},
                           {tcPerigosaCargaFrigorificada, "09"},
                           {tcPerigosaConteinerizada, "10"},
                           {tcPerigosaCargaGeral, "11"},
                           {tcGranelPressurizada, "12"}},
                          CargaParaTexto, TextoParaCarga);
  }
  {
    using enum TIndPag;
    ConfereTabela<TIndPag>("TIndPag", {{ipVista, "0"}, {ipPrazo, "1"}}, IndPagParaTexto, TextoParaIndPag);
  }
  {
    using enum TComp;
    ConfereTabela<TComp>(
        "TComp", {{tcValePedagio, "01"}, {tcImpostos, "02"}, {tcDespesas, "03"}, {tcFrete, "04"}, {tcOutros, "99"}},
        CompParaTexto, TextoParaComp);
  }
  {
    using enum TIndicador;
    ConfereTabela<TIndicador>("indAltoDesemp", {{tiSim, "1"}, {tiNao, ""}}, IndAltoDesempParaTexto,
                              TextoParaIndAltoDesemp);
  }
  {
    using enum TtpValePed;
    ConfereTabela<TtpValePed>(
        "TtpValePed", {{tvpNenhum, ""}, {tvpTAG, "01"}, {tvpCupom, "02"}, {tvpCartao, "03"}, {tvpLeituraPlaca, "04"}},
        TpValePedParaTexto, TextoParaTpValePed);
  }
  {
    using enum TcategCombVeic;
    ConfereTabela<TcategCombVeic>("TcategCombVeic",
                                  {{tcNenhum, ""},
                                   {tcVeicCom2Eixos, "02"},
                                   {tcVeicCom3Eixos, "04"},
                                   {tcVeicCom4Eixos, "06"},
                                   {tcVeicCom5Eixos, "07"},
                                   {tcVeicCom6Eixos, "08"},
                                   {tcVeicCom7Eixos, "10"},
                                   {tcVeicCom8Eixos, "11"},
                                   {tcVeicCom9Eixos, "12"},
                                   {tcVeicCom10Eixos, "13"},
                                   {tcVeicComAcima10Eixos, "14"}},
                                  CategCombVeicParaTexto, TextoParaCategCombVeic);
  }
  {
    using enum TtpAntecip;
    ConfereTabela<TtpAntecip>("TtpAntecip",
                              {{taNenhum, ""},
                               {taNaoPermiteAntecipar, "0"},
                               {taPermiteAntecipar, "1"},
                               {taPermiteAnteciparComConfirmacao, "2"}},
                              TpAntecipParaTexto, TextoParaTpAntecip);
  }
  {
    using enum TLayOutMDFe;
    // The two URL layouts have no service name; the empty name reads as the last of them.
    std::vector<Linha<TLayOutMDFe>> linhas = {
        {LayMDFeRecepcao, "MDFeRecepcao"},          {LayMDFeRetRecepcao, "MDFeRetRecepcao"},
        {LayMDFeConsulta, "MDFeConsultaProtocolo"}, {LayMDFeStatusServico, "MDFeStatusServico"},
        {LayMDFeEvento, "RecepcaoEvento"},          {LayMDFeConsNaoEnc, "MDFeConsNaoEnc"},
        {LayMDFeDistDFeInt, "MDFeDistDFeInt"},      {LayMDFeRecepcaoSinc, "MDFeRecepcaoSinc"},
    };
    ConfereTabela<TLayOutMDFe>("TLayOutMDFe", linhas, LayOutMDFeParaServico, ServicoParaLayOutMDFe);
    EXPECT_EQ(LayOutMDFeParaServico(LayMDFeURLQRCode), "");
    EXPECT_EQ(LayOutMDFeParaServico(LayURLConsultaMDFe), "");
  }
  EXPECT_EQ(VersaoMDFeParaTexto(TVersaoMDFe::ve100), "1.00");
  EXPECT_EQ(VersaoMDFeParaTexto(TVersaoMDFe::ve300), "3.00");
  EXPECT_EQ(VersaoMDFeParaTexto(static_cast<TVersaoMDFe>(2)), "");
}

// A code no row holds reads as the table's first value with ok false; the empty text is a code
// of its own where a value is written as nothing.
TEST(CodigosMDFe, UnknownCodesGiveTheFirstValueWithOkFalse) {
  // Each reading as (ordinal read, ok).
  auto lido = [](auto ler, const char* texto) {
    bool ok = true;
    const int valor = static_cast<int>(ler(ok, texto));
    return std::pair<int, bool>(valor, ok);
  };
  auto esperado = [](auto valor, bool ok) { return std::pair<int, bool>(static_cast<int>(valor), ok); };
  const struct {
    const char* rotina;
    std::pair<int, bool> lido, esperado;
  } casos[] = {
      {"TextoParaCarga(13)", lido(TextoParaCarga, "13"), esperado(TCarga::tcGranelSolido, false)},
      {"TextoParaTransportadorMDFe(9)", lido(TextoParaTransportadorMDFe, "9"),
       esperado(TTransportadorMDFe::ttNenhum, false)},
      {"TextoParaRspSegMDFe()", lido(TextoParaRspSegMDFe, ""), esperado(TRspSegMDFe::rsEmitente, false)},
      {"TextoParaModalMDFe(5)", lido(TextoParaModalMDFe, "5"), esperado(TModalMDFe::moRodoviario, false)},
      {"TextoParaTipoEmitenteMDFe(0)", lido(TextoParaTipoEmitenteMDFe, "0"),
       esperado(TTpEmitenteMDFe::teTransportadora, false)},
      {"TextoParaIndPag(2)", lido(TextoParaIndPag, "2"), esperado(TIndPag::ipVista, false)},
      {"TextoParaComp(05)", lido(TextoParaComp, "05"), esperado(TComp::tcValePedagio, false)},
      {"TextoParaCategCombVeic(03)", lido(TextoParaCategCombVeic, "03"), esperado(TcategCombVeic::tcNenhum, false)},
      {"TextoParaIndAltoDesemp(0)", lido(TextoParaIndAltoDesemp, "0"), esperado(TIndicador::tiSim, false)},
      {"TextoParaIndAltoDesemp()", lido(TextoParaIndAltoDesemp, ""), esperado(TIndicador::tiNao, true)},
      {"TextoParaTpAntecip()", lido(TextoParaTpAntecip, ""), esperado(TtpAntecip::taNenhum, true)},
      {"TextoParaTpAntecip(3)", lido(TextoParaTpAntecip, "3"), esperado(TtpAntecip::taNenhum, false)},
      {"TextoParaTpValePed()", lido(TextoParaTpValePed, ""), esperado(TtpValePed::tvpNenhum, true)},
      {"TextoParaTpValePed(05)", lido(TextoParaTpValePed, "05"), esperado(TtpValePed::tvpNenhum, false)},
      {"ServicoParaLayOutMDFe(mdferecepcaosinc)", lido(ServicoParaLayOutMDFe, "mdferecepcaosinc"),
       esperado(TLayOutMDFe::LayMDFeRecepcaoSinc, true)},
      {"ServicoParaLayOutMDFe(NFeAutorizacao)", lido(ServicoParaLayOutMDFe, "NFeAutorizacao"),
       esperado(TLayOutMDFe::LayMDFeRecepcao, false)},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(c.lido.first, c.esperado.first) << c.rotina;
    EXPECT_EQ(c.lido.second, c.esperado.second) << c.rotina;
  }
}

// The family's event codes, and the same code meaning another event in another family.
TEST(CodigosMDFe, EventCodesReadAsTheFamilysEventTypes) {
  using enum TOrvoTipoEvento;
  struct {
    const char* codigo;
    TOrvoTipoEvento tipo;
    bool ok;
  } casos[] = {
      {"-99999", teNaoMapeado, true},        {"110111", teCancelamento, true},
      {"110112", teEncerramento, true},      {"110114", teInclusaoCondutor, true},
      {"110115", teInclusaoDFe, true},       {"110116", tePagamentoOperacao, true},
      {"310112", teEncerramentoFisco, true}, {"510620", teRegistroPassagemBRId, true},
      {"110117", teConfirmaServMDFe, true},  {"110118", teAlteracaoPagtoServMDFe, true},
      {"110110", teNaoMapeado, false},       {"", teNaoMapeado, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(TextoParaTipoEventoMDFe(ok, c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(ok, c.ok) << c.codigo;
    // The converter the fiscal core finds under the family's name reads the same.
    bool okRegistro = !c.ok;
    EXPECT_EQ(dfe::CodigoParaTpEventoDFe(okRegistro, c.codigo, "MDFe"), c.tipo) << c.codigo;
    EXPECT_EQ(okRegistro, c.ok) << c.codigo;
  }
}

TEST(CodigosMDFe, LayoutVersionsAreComparedExactly) {
  struct {
    double numero;
    TVersaoMDFe versao;
    bool ok;
  } casos[] = {
      {1, TVersaoMDFe::ve100, true},     {3, TVersaoMDFe::ve300, true},  {3.0000001, TVersaoMDFe::ve100, false},
      {2.99, TVersaoMDFe::ve100, false}, {4, TVersaoMDFe::ve100, false}, {0, TVersaoMDFe::ve100, false},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    EXPECT_EQ(NumeroParaVersaoMDFe(ok, c.numero), c.versao) << c.numero;
    EXPECT_EQ(ok, c.ok) << c.numero;
  }
  EXPECT_EQ(VersaoMDFeParaNumero(TVersaoMDFe::ve100), 1.0);
  EXPECT_EQ(VersaoMDFeParaNumero(TVersaoMDFe::ve300), 3.0);
  EXPECT_EQ(VersaoMDFeParaNumero(static_cast<TVersaoMDFe>(7)), 0.0);
  for (TModalMDFe modal :
       {TModalMDFe::moRodoviario, TModalMDFe::moAereo, TModalMDFe::moAquaviario, TModalMDFe::moFerroviario}) {
    EXPECT_EQ(VersaoModalMDFeParaTexto(TVersaoMDFe::ve100, modal), "1.00");
    EXPECT_EQ(VersaoModalMDFeParaTexto(TVersaoMDFe::ve300, modal), "3.00");
    EXPECT_EQ(VersaoModalMDFeParaTexto(static_cast<TVersaoMDFe>(2), modal), "");
  }
}

TEST(CodigosMDFe, SchemaNamesAndTheSchemaOfEachLayout) {
  using enum TSchemaMDFe;
  const struct {
    TSchemaMDFe schema;
    const char* nome;
  } nomes[] = {
      {schErro, "Erro"},
      {schMDFe, "MDFe"},
      {schEventoMDFe, "EventoMDFe"},
      {schconsReciMDFe, "consReciMDFe"},
      {schconsSitMDFe, "consSitMDFe"},
      {schconsStatServMDFe, "consStatServMDFe"},
      {schmdfeModalAereo, "mdfeModalAereo"},
      {schmdfeModalAquaviario, "mdfeModalAquaviario"},
      {schmdfeModalFerroviario, "mdfeModalFerroviario"},
      {schmdfeModalRodoviario, "mdfeModalRodoviario"},
      {schevCancMDFe, "evCancMDFe"},
      {schevEncMDFe, "evEncMDFe"},
      {schevIncCondutorMDFe, "evIncCondutorMDFe"},
      {schdistDFeInt, "distDFeInt"},
      {schconsMDFeNaoEnc, "consMDFeNaoEnc"},
      {schevInclusaoDFeMDFe, "evInclusaoDFeMDFe"},
      {schevPagtoOperMDFe, "evPagtoOperMDFe"},
      {schevConfirmaServMDFe, "evConfirmaServMDFe"},
      {schevAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe"},
  };
  for (std::size_t i = 0; i < std::size(nomes); ++i) {
    ASSERT_EQ(static_cast<std::size_t>(nomes[i].schema), i);
    EXPECT_EQ(SchemaMDFeParaTexto(nomes[i].schema), nomes[i].nome);
  }
  EXPECT_EQ(SchemaMDFeParaTexto(static_cast<TSchemaMDFe>(std::size(nomes))), "");

  using enum TLayOutMDFe;
  const struct {
    TLayOutMDFe layout;
    TSchemaMDFe schema;
  } schemas[] = {
      {LayMDFeRecepcao, schMDFe},         {LayMDFeRetRecepcao, schconsReciMDFe},
      {LayMDFeConsulta, schconsSitMDFe},  {LayMDFeStatusServico, schconsStatServMDFe},
      {LayMDFeEvento, schEventoMDFe},     {LayMDFeConsNaoEnc, schconsMDFeNaoEnc},
      {LayMDFeDistDFeInt, schdistDFeInt}, {LayMDFeRecepcaoSinc, schMDFe},
      {LayMDFeURLQRCode, schErro},        {LayURLConsultaMDFe, schErro},
  };
  for (std::size_t i = 0; i < std::size(schemas); ++i) {
    ASSERT_EQ(static_cast<std::size_t>(schemas[i].layout), i);
    EXPECT_EQ(LayOutMDFeParaSchema(schemas[i].layout), schemas[i].schema) << i;
  }
  EXPECT_EQ(LayOutMDFeParaSchema(static_cast<TLayOutMDFe>(std::size(schemas))), schErro);
}

TEST(CodigosMDFe, InsuranceResponsibleAsPrinted) {
  EXPECT_EQ(RspSegMDFeParaDescricao(TRspSegMDFe::rsEmitente), "EMITENTE");
  EXPECT_EQ(RspSegMDFeParaDescricao(TRspSegMDFe::rsTomadorServico), "TOMADOR SERVICO");
  EXPECT_EQ(RspSegMDFeParaDescricao(static_cast<TRspSegMDFe>(2)), "");
}

}  // namespace
}  // namespace orvo::mdfe
