// boleto/bancos/banco_bocom_bbm.cpp — Bocom BBM: CNAB 400 records, the return read as bank 107,
// and its code tables over Bradesco's layout.
#include "boleto/bancos/banco_bocom_bbm.h"
#include "boleto/bancos/codigos_familia_bradesco.h"

#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_bocom_bbm.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_bocom_bbm;

using foundation::FiltrarDigitos;

constexpr const char* kNaoPermitidoBocom = "Não permitido para o layout deste banco.";

// The digits of a text read as a number (0 when there are none).
int64_t numero_dos_digitos_bocom(std::string_view texto) {
  const std::string digitos = FiltrarDigitos(texto);
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

std::string ddmmyy_bocom(TDateTime data) { return DataCnab(data, "ddmmyy"); }

bool so_digitos_bocom(const std::string& texto) { return !texto.empty() && FiltrarDigitos(texto) == texto; }

}  // namespace

TOrvoBancoBocomBBM::TOrvoBancoBocomBBM(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoBocomBBM).Valores);
  fpDensidadeGravacao = "01600000";
  fpOrientacoesBanco->Clear();
  fpOrientacoesBanco->Add("Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.");
}

std::string TOrvoBancoBocomBBM::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

int64_t TOrvoBancoBocomBBM::CalcularPercentualMulta(TOrvoTitulo& ATitulo) {
  double multa = ATitulo.PercentualMulta;
  if (ATitulo.MultaValorFixo) {
    const double face = ATitulo.ValorDocumento().ToDouble();
    multa = face > 0 ? ATitulo.PercentualMulta / face * 100 : 0;
  }
  return CentesimosArredondados(multa);
}

// ---- code tables ---------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBocomBBM::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasBocomBBM, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoBocomBBM::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return kOcorrenciasBocomBBM.Codigo(TipoOcorrencia);
}

std::string TOrvoBancoBocomBBM::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return foundation::TextoNativo(kOcorrenciasBocomBBM.Descricao(TipoOcorrencia));
}

std::string TOrvoBancoBocomBBM::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return FTabelas.CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

std::string TOrvoBancoBocomBBM::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                             const std::string& CodMotivo) {
  // A code that is not a number is listed nowhere: it is named as the file gives it.
  if (!so_digitos_bocom(CodMotivo)) return foundation::TextoNativo(CodMotivo + " - Outros Motivos");
  return FTabelas.CodMotivoRejeicaoToDescricao(TipoOcorrencia, InteiroOuZero(CodMotivo));
}

TOrvoTipoOcorrencia TOrvoBancoBocomBBM::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return FTabelas.CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

std::string TOrvoBancoBocomBBM::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, TipoOcorrencia);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoBocomBBM::GerarRegistroHeader240(int) { throw EOrvoBoleto(kNaoPermitidoBocom); }

void TOrvoBancoBocomBBM::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  // The name of the file is the first title's guarantor when it has one.
  std::string nome = cedente.Nome;
  if (boleto.ListadeBoletos().Count() > 0) {
    const std::string& avalista = boleto.ListadeBoletos().GetObject(0)->Sacado().SacadoAvalista().NomeAvalista;
    if (!avalista.empty()) nome = avalista;
  }
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(cedente.CodigoCedente, 20, fpNome, "CodigoCedente")), CampoTexto(47, 30, nome),
       CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, fpNome),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 8),
       {109, 2, TLadoPreenchimento::Esquerda, U' ', fpCodParametroMovimento},
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoBocomBBM::MontarLinhaRegistro1(TOrvoTitulo& ATitulo, const rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  const std::string instrucoes = MontarCampoInstrucoes400(ATitulo);
  if (instrucoes.size() != 4)
    throw EOrvoBoleto(fpNome + ": instruções" + titulo + " (" + instrucoes + ") não cabem em 4 posições");
  const TDateTime desconto = ATitulo.DataDesconto;
  const bool com_desconto = DiaCivil(desconto) >= DiaCivil(rtl::EncodeDate(2000, 1, 1));
  const bool com_nfe = ATitulo.ListaDadosNFe().Count() > 0;
  const std::string endereco = sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento + " " + sacado.Bairro;

  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoFixo(2, std::string(19, '0')), CampoFixo(21, "0"),
      CampoFixo(22, numero(numero_dos_digitos_bocom(rtl::Trim(ATitulo.Carteira())), 3, "Carteira")),
      CampoFixo(25, numero(numero_dos_digitos_bocom(cedente.Agencia()), 5, "Agencia")),
      CampoFixo(30, numero(numero_dos_digitos_bocom(cedente.Conta()), 7, "Conta")),
      CampoFixo(37, DigitosNoCampo(rtl::Trim(cedente.ContaDigito), 1, fpNome, "ContaDigito" + titulo)),
      CampoTexto(38, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
      CampoFixo(63, "237"), CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoFixo(67, numero(CalcularPercentualMulta(ATitulo), 4, "PercentualMulta")),
      CampoFixo(71, DigitosNoCampo(nosso_numero, 11, fpNome, "NossoNumero" + titulo)), CampoTexto(82, 1, digito),
      CampoFixo(83, numero(EmCentavosPar(ATitulo.ValorDescontoAntDia), 10, "ValorDescontoAntDia")),
      CampoFixo(93, ATitulo.CarteiraEnvio == tceCedente ? "2" : "1"), CampoFixo(94, "N"), CampoBrancos(95, 14),
      CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
      CampoTexto(111, 10, ATitulo.NumeroDocumento.empty() ? ATitulo.SeuNumero : ATitulo.NumeroDocumento),
      CampoFixo(121, ddmmyy_bocom(ATitulo.Vencimento())),
      CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
      CampoFixo(140, "000" "00000"), CampoTexto(148, 2, DefineEspecieDoc(ATitulo)), CampoFixo(150, "N"),
      CampoFixo(151, ddmmyy_bocom(ATitulo.DataDocumento)), CampoFixo(157, instrucoes),
      CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
      CampoFixo(174, com_desconto ? ddmmyy_bocom(desconto) : std::string("000000")),
      CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
      CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
      CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
      CampoTexto(219, 2, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
      CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, endereco), CampoTexto(315, 12, sacado.Mensagem),
      // The CEP's digits, zeros on the left: a hyphen would push its last digit out of the 8 places.
      CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, fpNome, "CEP" + titulo)),
      CampoFixo(335, DocumentoCnab(avalista.CNPJCPF, 15)), CampoBrancos(350, 2),
      CampoTexto(352, 43, avalista.NomeAvalista), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))};
  if (com_nfe) campos.push_back(CampoTexto(401, 44, ATitulo.ListaDadosNFe().GetObject(0)->ChaveNFe));
  return MaiusculasAscii(MontarRegistroCnab(campos, com_nfe ? 444 : 400));
}

std::string TOrvoBancoBocomBBM::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() <= 1) return {};
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  const auto data = [](TDateTime d) { return d > 0 ? ddmmyy_bocom(d) : std::string("000000"); };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  return MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)), CampoTexto(162, 80, linha(3)),
       CampoTexto(242, 80, linha(4)), CampoFixo(322, data(ATitulo.DataDesconto2)),
       CampoFixo(328, numero(EmCentavosPar(ATitulo.ValorDesconto2), 13, "ValorDesconto2")),
       CampoFixo(341, data(ATitulo.DataDesconto3)),
       CampoFixo(347, numero(EmCentavosPar(ATitulo.ValorDesconto3), 13, "ValorDesconto3")), CampoBrancos(360, 7),
       CampoFixo(367, numero(numero_dos_digitos_bocom(rtl::Trim(ATitulo.Carteira())), 3, "Carteira")),
       CampoFixo(370, numero(numero_dos_digitos_bocom(cedente.Agencia()), 5, "Agencia")),
       CampoFixo(375, numero(numero_dos_digitos_bocom(cedente.Conta()), 7, "Conta")),
       CampoTexto(382, 1, cedente.ContaDigito), CampoFixo(383, DigitosNoCampo(nosso_numero, 11, fpNome, "NossoNumero")),
       CampoTexto(394, 1, digito), CampoFixo(395, NumeroNoCampo(nRegistro + 1, 6, "sequencial do registro"))},
      400);
}

void TOrvoBancoBocomBBM::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const std::string detalhe = MontarLinhaRegistro1(ATitulo, ARemessa);
  const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count() + 1);
  std::string registro7;
  if (!avalista.NomeAvalista.empty()) {
    const TOrvoCedente& cedente = Boleto().Cedente();
    std::string nosso_numero, digito;
    DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
    const int sequencia = ARemessa.Count() + (mensagem.empty() ? 2 : 3);
    registro7 = MontarRegistroCnab(
        {CampoFixo(1, "7"), CampoTexto(2, 45, rtl::Trim(avalista.Logradouro + " " + avalista.Numero + " " + avalista.Bairro)),
         // The guarantor's CEP by its digits, zeros on the left (zeros on the right are another CEP).
         CampoFixo(47, DigitosNoCampo(FiltrarDigitos(avalista.CEP), 8, fpNome, "CEP do avalista" + titulo)),
         CampoTexto(55, 20, avalista.Cidade), CampoTexto(75, 2, avalista.UF), CampoBrancos(77, 290),
         CampoNumero(367, 3, ATitulo.Carteira(), "Carteira"), CampoNumero(370, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"),
         CampoNumero(375, 7, cedente.Conta(), "Conta"), {382, 1, TLadoPreenchimento::Esquerda, U' ', cedente.ContaDigito},
         CampoNumero(383, 11, nosso_numero, "NossoNumero"), {394, 1, TLadoPreenchimento::Esquerda, U' ', digito},
         CampoFixo(395, NumeroNoCampo(sequencia, 6, "sequencial do registro"))},
        400);
  }
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(MaiusculasAscii(mensagem));
  if (!registro7.empty()) ARemessa.Add(MaiusculasAscii(registro7));
}

// ---- returns -------------------------------------------------------------------------------------

void TOrvoBancoBocomBBM::LerRetorno400(rtl::TStringList& ARetorno) {
  // The file is the correspondent's: read under its number and name, both put back however the
  // reading ends.
  const std::string nome = fpNome;
  rtl::ScopeExit restaurar([this, nome]() noexcept {
    fpNome = nome;
    fpNumero = 237;
  });
  fpNome = "BoComBBM";
  fpNumero = 107;
  TOrvoBancoBradesco::LerRetorno400(ARetorno);
}

void TOrvoBancoBocomBBM::LerRetorno240(rtl::TStringList&) { throw EOrvoBoleto(kNaoPermitidoBocom); }

}  // namespace orvo::boleto
