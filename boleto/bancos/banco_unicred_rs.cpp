// boleto/bancos/banco_unicred_rs.cpp — Unicred RS: nosso número, barcode, CNAB 400 detail and
// message record, CNAB 240 segments, the opening of the CNAB 240 return, occurrence and reason
// tables.
#include "boleto/bancos/banco_unicred_rs.h"
#include "boleto/bancos/codigos_familia_bradesco.h"

#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_unicred_rs.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_unicred_rs;

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The groups of reasons. Under CNAB 240 only the entry's confirmation and refusal have reasons;
// under CNAB 400 every occurrence has, an unlisted code getting the bank's "Outros Motivos".
const TGrupoMotivosBanco kMotivosUnicredRS[] = {
    {c240, {toRetornoRegistroConfirmado}, kMotivosUnicredRS240RegistroConfirmado},
    {c240, {toRetornoRegistroRecusado}, kMotivosUnicredRS240RegistroRecusado},
    {c400, {toRetornoAlteracaoOutrosDadosRejeitada}, kMotivosUnicredRS400AlteracaoOutrosDadosRejeitada},
    {c400, {toRetornoBaixadoInstAgencia}, kMotivosUnicredRS400BaixadoInstAgencia},
    {c400, {toRetornoBaixadoViaArquivo}, kMotivosUnicredRS400BaixadoViaArquivo},
    {c400, {toRetornoBaixaRejeitada}, kMotivosUnicredRS400BaixaRejeitada},
    {c400, {toRetornoEntradaRejeitaCEPIrregular}, kMotivosUnicredRS400EntradaRejeitaCEPIrregular},
    {c400, {toRetornoInstrucaoRejeitada}, kMotivosUnicredRS400InstrucaoRejeitada},
    {c400, {toRetornoLiquidado}, kMotivosUnicredRS400Liquidado},
    {c400, {toRetornoLiquidadoEmCartorio}, kMotivosUnicredRS400LiquidadoEmCartorio},
    {c400, {toRetornoRegistroConfirmado}, kMotivosUnicredRS400RegistroConfirmado},
    {c400, {toRetornoRegistroRecusado}, kMotivosUnicredRS400RegistroRecusado},
};

}  // namespace

TOrvoBancoUnicredRS::TOrvoBancoUnicredRS(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobUnicredRS).Valores);
  fpCodParametroMovimento = "113";
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 7;
}

std::string TOrvoBancoUnicredRS::UmCaractere(const std::string& Texto, const std::string& Banco,
                                             const std::string& Campo) {
  if (rtl::Utf8Length(Texto) > 1) throw EOrvoBoleto(Banco + ": " + Campo + " (" + Texto + ") não cabe em 1 posição");
  return Texto;
}

std::string TOrvoBancoUnicredRS::NumeroDosDigitos(std::string_view Texto, int Largura, const std::string& Banco,
                                                  const std::string& Campo) {
  const std::string digitos = FiltrarDigitos(Texto);
  const std::size_t primeiro = digitos.find_first_not_of('0');
  return DigitosNoCampo(primeiro == std::string::npos ? std::string() : digitos.substr(primeiro), Largura, Banco, Campo);
}

std::string TOrvoBancoUnicredRS::Rotulo() const { return fpNome + " (" + InteiroComZeros(fpNumero, 3) + ")"; }

std::string TOrvoBancoUnicredRS::CarteiraDoDigito(TOrvoTitulo& ATitulo) const {
  // The portfolio in three places, of which the last two: one of more digits is refused, never cut
  // to its first three.
  const std::string carteira = SignificativosNoCampo(rtl::Trim(ATitulo.Carteira()), 3, Rotulo(), "Carteira" + DoTitulo(ATitulo));
  return Copiar(carteira, 2, 2);
}

std::string TOrvoBancoUnicredRS::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  return CarteiraDoDigito(ATitulo) + ATitulo.NossoNumero();
}

std::string TOrvoBancoUnicredRS::DigitoModuloToTexto() {
  return fpModulo->ModuloFinal() == 1 ? std::string("0") : std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoUnicredRS::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string agencia = NumeroDosDigitos(cedente.Agencia(), 4, Rotulo(), "Agencia" + DoTitulo(ATitulo));
  const std::string conta = cedente.Conta() + cedente.ContaDigito;
  const std::string fim_conta = rtl::Utf8Length(conta) > 10 ? rtl::Utf8Copy(conta, rtl::Utf8Length(conta) - 9, 10) : conta;
  return agencia + foundation::PreencherComZeros(fim_conta, 10) + ATitulo.NossoNumero() +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUnicredRS::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return CarteiraDoDigito(ATitulo) + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUnicredRS::DefineCodigoJurosMora(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoMoraJuros) {
    case cjValorDia: return "1";
    case cjTaxaMensal: return "2";
    case cjTaxaDiaria: return "4";
    default: return "5";
  }
}

std::string TOrvoBancoUnicredRS::DefineCodigoTipoDesconto(TOrvoTitulo& ATitulo) {
  return ATitulo.CodigoDesconto == cdSemDesconto ? "0" : "1";
}

std::string TOrvoBancoUnicredRS::DefineCodigoTipoMulta(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoMulta) {
    case cmValorFixo: return "1";
    case cmPercentual: return "2";
    default: return "3";
  }
}

int TOrvoBancoUnicredRS::DefineTamanhoCampoConta() { return 12; }

std::string TOrvoBancoUnicredRS::DefineCodigoCedenteHeader240() { return Boleto().Cedente().CodigoCedente; }

std::string TOrvoBancoUnicredRS::NossoNumeroComDigito(TOrvoTitulo& ATitulo) {
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  return nosso_numero + digito;
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoUnicredRS::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, banco, campo + titulo);
  };
  const auto centavos = [&](Currency valor, int largura, const std::string& campo) {
    return numero(EmCentavosPar(valor), largura, campo);
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  const std::string agencia = NumeroDosDigitos(cedente.Agencia(), 5, banco, "Agencia");
  const std::string conta7 = NumeroDosDigitos(cedente.Conta(), 7, banco, "Conta");
  const std::string conta_digito = UmCaractere(cedente.ContaDigito, banco, "ContaDigito");
  // The instruction pair carries the days up to protest or write-off in two digits: more days
  // than that have no place (cut, they would be another count).
  const TDateTime vencimento = ATitulo.Vencimento();
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento))
    numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento), 2, "DiasDeProtesto");
  else if (ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento))
    numero(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 2, "DataBaixa");
  const std::string instrucoes = MontarCampoInstrucoes400(ATitulo);
  if (instrucoes.size() != 4)
    throw EOrvoBoleto(banco + ": instruções" + titulo + " (" + instrucoes + ") não cabem em 4 posições");

  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, agencia), CampoTexto(7, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
       CampoNumero(8, 12, conta7, "Conta"), CampoTexto(20, 1, conta_digito), CampoFixo(21, "0"),
       CampoFixo(22, NumeroDosDigitos(rtl::Trim(ATitulo.Carteira()), 3, banco, "Carteira" + titulo)),
       CampoFixo(25, agencia + conta7), CampoTexto(37, 1, conta_digito), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(66, "00"),
       CampoFixo(68, DigitosNoCampo(nosso_numero + digito, 15, banco, "NossoNumero" + titulo)),
       CampoFixo(83, centavos(ATitulo.ValorDescontoAntDia, 10, "ValorDescontoAntDia")), CampoFixo(93, "0"),
       CampoBrancos(94, 12), CampoFixo(106, "0"), CampoBrancos(107, 2),
       CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DataCnab(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, std::string(11, '0')),
       CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")), CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DataCnab(ATitulo.DataDesconto, "ddmmyy")),
       CampoFixo(180, centavos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, DigitosNoCampo(nosso_numero, 10, banco, "NossoNumero" + titulo)), CampoTexto(203, 1, digito),
       CampoFixo(204, "00"), CampoFixo(206, centavos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero),
       CampoTexto(315, 12, sacado.Bairro),
       CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, banco, "CEP" + titulo)),
       CampoTexto(335, 20, sacado.Cidade), CampoTexto(355, 2, sacado.UF), CampoBrancos(357, 38),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(rtl::Utf8UpperCase(linha));
  const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count());
  if (!mensagem.empty()) ARemessa.Add(rtl::Utf8UpperCase(mensagem));
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoUnicredRS::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  return TOrvoBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

std::vector<TCampoCnab> TOrvoBancoUnicredRS::InicioSegmento240(int Sequencia, const char* Segmento,
                                                               const std::string& Movimento) {
  return {CampoFixo(1, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(4, "0001"), CampoFixo(8, "3"),
          CampoFixo(9, NumeroNoCampo(Sequencia, 5, Rotulo(), "registros do lote")), CampoFixo(14, Segmento),
          CampoBrancos(15, 1), CampoFixo(16, Movimento)};
}

std::string TOrvoBancoUnicredRS::SegmentoP240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 15, banco, campo + titulo);
  };
  const bool protesto = ATitulo.DataProtesto() > 0 && ATitulo.DiasDeProtesto() > 0;
  // The nosso número and its digit from position 38, in the layout's width for them (10 and the
  // digit here; Unicred SC's 11 and the digit), blanks after them up to the carteira at 57.
  const int largura_nn = fpTamanhoMaximoNossoNum + 1;
  std::vector<TCampoCnab> p = InicioSegmento240(Sequencia, "P", Movimento);
  p.insert(p.end(),
           {CampoFixo(18, DigitosNoCampo(cedente.Agencia(), 5, banco, "Agencia")),
            CampoTexto(23, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
            CampoFixo(24, DigitosNoCampo(cedente.Conta(), 12, banco, "Conta")),
            CampoNumero(36, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito"), "ContaDigito"), CampoFixo(37, "0"),
            {38, largura_nn, TLadoPreenchimento::Direita, U'0',
             DigitosNoCampo(NossoNumeroComDigito(ATitulo), largura_nn, banco, "NossoNumero" + titulo)},
            CampoBrancos(38 + largura_nn, 19 - largura_nn), CampoFixo(57, Copiar(foundation::PreencherComZeros(ATitulo.Carteira(), 2), 1, 2)),
            CampoBrancos(59, 4), CampoTexto(63, 15, ATitulo.NumeroDocumento),
            CampoFixo(78, DataCnab(ATitulo.Vencimento(), "ddmmyyyy")),
            CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoBrancos(101, 6),
            CampoFixo(107, "N"), CampoBrancos(108, 1), CampoFixo(109, DefineLetraAceite(ATitulo)),
            CampoFixo(110, DataCnab(ATitulo.DataDocumento, "ddmmyyyy")), CampoFixo(118, DefineCodigoJurosMora(ATitulo)),
            CampoBrancos(119, 8),
            CampoFixo(127, NumeroNoCampo(ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0,
                                         15, banco, "ValorMoraJuros" + titulo)),
            CampoFixo(142, DefineCodigoTipoDesconto(ATitulo)), CampoFixo(143, DefineDataDesconto(ATitulo)),
            CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoBrancos(166, 15),
            CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
            CampoFixo(221, protesto ? DefineCodigoTipoDiasProtesto(ATitulo) : std::string("3")),
            CampoFixo(222, NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, banco, "DiasDeProtesto" + titulo)),
            CampoBrancos(224, 4), CampoFixo(228, "09"), CampoFixo(230, std::string(10, '0')), CampoBrancos(240, 1)});
  return MontarRegistroCnab(p, 240);
}

std::string TOrvoBancoUnicredRS::SegmentoQ240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  TOrvoSacado& sacado = ATitulo.Sacado();
  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string tipo_avalista = avalista.Pessoa == pJuridica ? "2" : !avalista.CNPJCPF.empty() ? "1" : "0";
  std::vector<TCampoCnab> q = InicioSegmento240(Sequencia, "Q", Movimento);
  q.insert(q.end(),
           {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
            CampoTexto(34, 40, sacado.NomeSacado),
            CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
            CampoTexto(114, 15, sacado.Bairro),
            CampoFixo(129, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, Rotulo(), "CEP" + DoTitulo(ATitulo))),
            CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, tipo_avalista),
            CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
            CampoBrancos(210, 31)});
  return MontarRegistroCnab(q, 240);
}

int64_t TOrvoBancoUnicredRS::ValorMulta240(TOrvoTitulo& ATitulo, const std::string& Codigo) {
  if (Codigo == "1")
    return ATitulo.MultaValorFixo
               ? CentesimosArredondados(ATitulo.PercentualMulta)
               : CentesimosArredondados(ATitulo.PercentualMulta / 100 * ATitulo.ValorDocumento().ToDouble());
  if (Codigo == "2") return CentesimosArredondados(ATitulo.PercentualMulta);
  return 0;
}

std::string TOrvoBancoUnicredRS::SegmentoR240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const std::string codigo = DefineCodigoTipoMulta(ATitulo);
  std::vector<TCampoCnab> r = InicioSegmento240(Sequencia, "R", Movimento);
  r.insert(r.end(), {CampoBrancos(18, 48), CampoFixo(66, codigo), CampoBrancos(67, 8),
                     CampoFixo(75, NumeroNoCampo(ValorMulta240(ATitulo, codigo), 15, Rotulo(),
                                                 "PercentualMulta" + DoTitulo(ATitulo))),
                     CampoBrancos(90, 151)});
  return MontarRegistroCnab(r, 240);
}

std::string TOrvoBancoUnicredRS::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  int sequencia = QtdRegsLote;
  std::string texto = SegmentoP240(ATitulo, ++sequencia, movimento);
  texto += "\r\n" + SegmentoQ240(ATitulo, ++sequencia, movimento);
  if (ATitulo.PercentualMulta > 0) texto += "\r\n" + SegmentoR240(ATitulo, ++sequencia, movimento);
  // Every segment was built: only now do the counters move.
  QtdRegsLote = sequencia;
  ++QtdRegsCobranca;
  VlrRegsCobranca += ATitulo.ValorDocumento().ToDouble();
  return texto;
}

void TOrvoBancoUnicredRS::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, InteiroComZeros(fpNumero, 3));
  TOrvoBancoClass::LerRetorno240(ARetorno);
}

void TOrvoBancoUnicredRS::DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  OcorrenciaRetorno(ALinha, 16);
  for (int posicao = 214; posicao <= 222; posicao += 2) {
    const int codigo = CodigoRetorno(ALinha, posicao, 2);
    const std::string texto = rtl::Trim(Copiar(ALinha, posicao, 2));
    if (texto.empty() || codigo == 0) continue;
    ATitulo.MotivoRejeicaoComando().Add(texto);
    ATitulo.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(ATitulo.OcorrenciaOriginal().Tipo, codigo));
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoUnicredRS::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrenciasUnicredRS, kOcorrenciasUnicredRS, CodOcorrencia);
}

std::string TOrvoBancoUnicredRS::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasUnicredRS, kOcorrenciasUnicredRS, TipoOcorrencia);
}

std::string TOrvoBancoUnicredRS::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kOcorrenciasUnicredRS, kOcorrenciasUnicredRS,
                                     InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoUnicredRS::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(familia_bradesco::kMovimentosLidos, CodOcorrencia);
}

std::string TOrvoBancoUnicredRS::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kMovimentos240UnicredRS, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kMovimentos400UnicredRS, TipoOcorrencia);
}

std::string TOrvoBancoUnicredRS::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  const TOrvoLayoutRemessa layout = Boleto().LayoutRemessa;
  const TGrupoMotivosBanco* grupo = GrupoDeMotivos(kMotivosUnicredRS, layout, TipoOcorrencia);
  if (const char* texto = grupo ? TextoDoMotivo(*grupo, CodMotivo) : nullptr) return texto;
  if (!grupo && layout == c240) return {};
  return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

}  // namespace orvo::boleto
